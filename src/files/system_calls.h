#pragma once
// The system's file calls as the file work makes them, off the window's thread:
// a call the system interrupted (EINTR) is made again after a growing pause, and
// never once the player has been told the file does not answer; a file is
// opened without waiting on it. Plain POSIX, no Qt.
#include <atomic>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <sys/types.h>

#include "share/file_errors.h"

namespace app::io {

// The failure errno tells now.
share::FileFailure lastError();

// Whether a call the system interrupted is made again: never once the player
// has been told the file does not answer, and each time after a longer pause
// (1 ms, doubling, then every quarter second): a share that answers every call
// so would otherwise be asked as fast as it can answer, for good.
bool askAgain(int& interruptions, const std::atomic<bool>& abandoned);

// Every byte written (no failure), or why not.
share::FileFailure writeAll(int fd, std::string_view data, const std::atomic<bool>& abandoned);

// Reads the whole file of `size` bytes from its start; false when it cannot.
bool readWhole(int fd, std::string* bytes, off_t size);

// Opens the file without waiting on it: a named pipe, a socket or a terminal,
// which no build is kept in, would hold the thread until another process came
// to it or let go of it; then takes only what `plain` allows, waiting again.
// -1 and the reason in `why` when it cannot.
int openWithoutWaiting(const char* name, int flags, bool (*plain)(const struct stat&), share::FileFailure* why);

}  // namespace app::io
