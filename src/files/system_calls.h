#pragma once
// The system's file calls as the file work makes them, off the window's thread:
// a whole file read, every byte written, a folder synced. Every call goes
// through again(): one the system interrupted (EINTR) is made again after a
// growing pause, slower once the player has been told the file does not answer,
// never once the call has been given up on, and no more once it has been
// interrupted for kGiveUpAfter in a row; a file is opened without waiting on it.
// Plain POSIX, no Qt.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <sys/types.h>

#include "share/file_errors.h"

namespace app::io {

// Whether a file call goes on. The side that waits for it gives it up (the
// player has been told the file does not answer, or the window has gone),
// unless the call has begun the step that changes the file for good (a rename,
// a write in place): that step is finished, and its late answer told.
class Abandon {
public:
    // One that nobody gives up on: the call goes on until it is done.
    static Abandon none() { return {}; }
    // Whether it has been given up on.
    explicit operator bool() const { return state_.load() == kGivenUp; }
    // Gives it up; false when the change has begun (it goes on).
    bool giveUp() { return take(kGivenUp); }
    // The change begins; false when it was given up on first.
    bool beginChange() { return take(kChanging); }
    bool changing() const { return state_.load() == kChanging; }
    // The player has been told that the file does not answer (or nobody is
    // left to tell): an interrupted call is asked again at a slow pace.
    void tell() { told_.store(true); }
    bool told() const { return told_.load(); }

private:
    enum { kGoing, kGivenUp, kChanging };
    bool take(int to) {
        int was = kGoing;
        return state_.compare_exchange_strong(was, to) || was == to;
    }
    std::atomic<int> state_{kGoing};
    std::atomic<bool> told_{false};
};

// The pause after an interruption doubles from 1 ms up to kQuickPause, or up to
// kToldPause once the player has been told: a share that answers every call so
// would otherwise be asked as fast as it can answer. A call interrupted for
// kGiveUpAfter in a row is given up, its failure EINTR's own.
inline constexpr std::chrono::milliseconds kQuickPause{250};
inline constexpr std::chrono::milliseconds kToldPause{5000};
inline constexpr std::chrono::milliseconds kGiveUpAfter = std::chrono::minutes(2);

// The clock the interruptions are timed by and the pause between them: the
// steady clock, a sleep and kGiveUpAfter, unless a test has set its own for the
// whole process (those before it are given back).
struct InterruptionClock {
    std::chrono::steady_clock::time_point (*now)() = nullptr;
    void (*pause)(std::chrono::milliseconds) = nullptr;
    std::chrono::milliseconds giveUpAfter = kGiveUpAfter;
};
InterruptionClock setInterruptionClock(const InterruptionClock& clock);

// One call's interruptions in a row.
class Interruptions {
public:
    // Whether the call is made again, after a pause: never once it has been
    // given up on or has been interrupted for the bound.
    bool askAgain(const Abandon& abandoned);
    // It answered: the next interruption begins a new row.
    void answered() { count_ = 0; }

private:
    int count_ = 0;
    std::chrono::steady_clock::time_point first_;
};

// Makes a system call (one that answers -1 and errno on failure) again while
// the system interrupts it and `abandoned` allows: its last answer, with its
// errno (EINTR where it was given up interrupted).
template <class Call>
auto again(const Abandon& abandoned, Call call) {
    Interruptions interrupted;
    for (;;) {
        const auto answer = call();
        if (answer != -1 || errno != EINTR) return answer;
        if (!interrupted.askAgain(abandoned)) {
            errno = EINTR;
            return answer;
        }
    }
}
template <class Call>
auto again(Call call) {
    return again(Abandon::none(), call);
}

// The failure errno tells now.
share::FileFailure lastError();
// The failure errno tells of a call made through again(): one given up on by
// the side that waits for it is one that does not answer.
share::FileFailure failureOf(const Abandon& abandoned);

// Every byte written (no failure), or why not.
share::FileFailure writeAll(int fd, std::string_view data, const Abandon& abandoned);

// A whole file as it was read, or why not.
struct WholeFile {
    std::string bytes;
    std::uint64_t size = 0;  // its size, or what it gave when that was more
    bool tooLarge = false;   // more than the bytes asked for: not read (or no further)
    share::FileFailure failure;
    struct stat before {};  // the file as it was before it was read
};
// Reads an open file from where it stands to its end, no more than `most` bytes
// (a file that grows, or one of /proc, may hold more than its size said).
WholeFile readAll(int fd, std::uint64_t most, const Abandon& abandoned);
// Reads the plain file (after links) at `name` whole: opened without waiting,
// refused unread when its size is more than `most`.
WholeFile readFile(const char* name, std::uint64_t most, const Abandon& abandoned);

// Opens the file without waiting on it: a named pipe, a socket or a terminal,
// which no build is kept in, would hold the thread until another process came
// to it or let go of it; then takes only what `plain` allows, waiting again.
// -1 and the reason in `why` when it cannot.
int openWithoutWaiting(const char* name, int flags, bool (*plain)(const struct stat&), share::FileFailure* why,
                       const Abandon& abandoned = Abandon::none());

// Syncs the folder that holds `path`, so that a name made or renamed in it
// lasts through a power cut as the file's synced bytes do. A file system that
// cannot sync a folder, or a folder the process may not open (a drop box), is no
// failure of the file's. Made after a rename, which is not undone: `abandoned`
// only tells the pace of its interruptions.
share::FileFailure syncFolderOf(const std::string& path, const Abandon& abandoned = Abandon::none());

}  // namespace app::io
