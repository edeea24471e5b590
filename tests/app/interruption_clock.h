#pragma once
// The clock the file calls time the system's interruptions by, the test's own
// while one of these lasts (set for the whole process, given back at its end):
// a bound of its own on the steady clock, or a clock whose every pause passes
// at once and is counted. No Qt.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <stdexcept>

#include "files/system_calls.h"

namespace app::testing {

// A bound of the test's own: an interrupted call is given up after `giveUpAfter`.
class InterruptionBound {
public:
    explicit InterruptionBound(std::chrono::milliseconds giveUpAfter)
        : was_(io::setInterruptionClock({nullptr, nullptr, giveUpAfter})) {}
    ~InterruptionBound() { io::setInterruptionClock(was_); }
    InterruptionBound(const InterruptionBound&) = delete;
    InterruptionBound& operator=(const InterruptionBound&) = delete;

private:
    io::InterruptionClock was_;
};

// A clock whose pauses pass at once: how many there were, the longest, and the
// time they took together (the clock's own). A call asked again far past any
// bound is ended with Endless.
class InstantInterruptions {
public:
    struct Endless : std::runtime_error {
        Endless() : std::runtime_error("an interrupted call is asked again without end") {}
    };
    InstantInterruptions() : was_(io::setInterruptionClock({now, pause, io::kGiveUpAfter})) {
        nowMs = pauses = longestMs = 0;
    }
    ~InstantInterruptions() { io::setInterruptionClock(was_); }
    InstantInterruptions(const InstantInterruptions&) = delete;
    InstantInterruptions& operator=(const InstantInterruptions&) = delete;

    static inline std::atomic<std::int64_t> nowMs{0}, pauses{0}, longestMs{0};

private:
    static std::chrono::steady_clock::time_point now() {
        return std::chrono::steady_clock::time_point(std::chrono::milliseconds(nowMs.load()));
    }
    static void pause(std::chrono::milliseconds p) {
        nowMs += p.count();
        longestMs = std::max<std::int64_t>(longestMs, p.count());
        // Far past any bound: a call asked again without end, ended here.
        if (++pauses > 20000) throw Endless();
    }
    io::InterruptionClock was_;
};

}  // namespace app::testing
