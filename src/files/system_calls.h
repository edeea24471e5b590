#pragma once
// The system's file calls as the file work makes them, off the window's thread:
// a whole file read, every byte written, a folder synced. A call the system
// interrupted (EINTR) is made again after a growing pause, and never once the
// call has been given up on; a file is opened without waiting on it. Plain
// POSIX, no Qt.
#include <atomic>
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

private:
    enum { kGoing, kGivenUp, kChanging };
    bool take(int to) {
        int was = kGoing;
        return state_.compare_exchange_strong(was, to) || was == to;
    }
    std::atomic<int> state_{kGoing};
};

// The failure errno tells now.
share::FileFailure lastError();

// Whether a call the system interrupted is made again: never once it has been
// given up on, and each time after a longer pause (1 ms, doubling, then every
// quarter second): a share that answers every call so would otherwise be asked
// as fast as it can answer, for good.
bool askAgain(int& interruptions, const Abandon& abandoned);

// Every byte written (no failure), or why not.
share::FileFailure writeAll(int fd, std::string_view data, const Abandon& abandoned);

// A whole file as it was read, or why not.
struct WholeFile {
    std::string bytes;
    std::uint64_t size = 0;  // its size, or what it gave when that was more
    bool tooLarge = false;   // more than the bytes asked for: not read (or no further)
    share::FileFailure failure;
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
int openWithoutWaiting(const char* name, int flags, bool (*plain)(const struct stat&), share::FileFailure* why);

// Syncs the folder that holds `path`, so that a name made or renamed in it
// lasts through a power cut as the file's synced bytes do. A file system that
// cannot sync a folder, or a folder the process may not open (a drop box), is no
// failure of the file's. An interrupted open or sync is made again until it answers.
share::FileFailure syncFolderOf(const std::string& path);

}  // namespace app::io
