#pragma once
// The clock the file calls time the system's interruptions by, the test's own
// while one of these lasts (set for the whole process, given back at its end):
// one that stands still until the test lets it go, or one whose every pause
// passes at once and is counted. No Qt.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <thread>

#include "files/system_calls.h"

namespace app::testing {

// A clock that stands still until the test lets it go (once the player has
// been told, say), then moves on by each pause, which passes at once: what
// happens after the bound, in the order it must.
class HeldInterruptions {
public:
    HeldInterruptions() : was_(io::setInterruptionClock({now, pause, io::kGiveUpAfter})) {
        nowMs = 0;
        going = false;
    }
    ~HeldInterruptions() { io::setInterruptionClock(was_); }
    HeldInterruptions(const HeldInterruptions&) = delete;
    HeldInterruptions& operator=(const HeldInterruptions&) = delete;
    void letGo() { going = true; }

private:
    static inline std::atomic<std::int64_t> nowMs{0};
    static inline std::atomic<bool> going{false};
    static std::chrono::steady_clock::time_point now() {
        return std::chrono::steady_clock::time_point(std::chrono::milliseconds(nowMs.load()));
    }
    static void pause(std::chrono::milliseconds p) {
        // (A moment of the machine's, so that a held call is not asked as fast as it answers.)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (going) nowMs += p.count();
    }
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
