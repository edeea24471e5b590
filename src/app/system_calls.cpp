/*
 * Opens a file without waiting on a pipe, reads it at a size given by the caller, and writes a
 * buffer out in full. A write interrupted by a signal is tried again after a growing pause, until
 * the abandoned flag is set.
 */
#include "app/system_calls.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "share/file_errors.h"

namespace app::io {

std::string errnoWords() { return share::fileErrorWords(errno); }

bool askAgain(int& interruptions, const std::atomic<bool>& abandoned) {
    if (abandoned) return false;
    // The pause doubles from 1 ms to 128, then stays at 250 from the ninth interruption on (1 << 8
    // is 256); the inner cap keeps the shift from overflowing.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(250, 1 << std::min(interruptions, 8))));
    ++interruptions;
    return !abandoned;
}

std::string writeAll(int fd, std::string_view data, const std::atomic<bool>& abandoned, int* error) {
    std::size_t done = 0;
    int interruptions = 0;
    while (done < data.size()) {
        if (abandoned) return kNoAnswer;
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        // Copied at once, as later calls may change errno.
        const int code = errno;
        if (n < 0 && code == EINTR && askAgain(interruptions, abandoned)) continue;
        if (n < 0 && code == EINTR) return kNoAnswer;
        if (n < 0) {
            if (error) *error = code;
            return share::fileErrorWords(code);
        }
        // A short write is no failure: the next round goes on from here.
        done += static_cast<std::size_t>(n);
    }
    return {};
}

// Leaves the descriptor's own position alone; a file that ends before size gives false, with
// *bytes only partly filled.
bool readWhole(int fd, std::string* bytes, off_t size) {
    bytes->resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < bytes->size()) {
        const ssize_t n = ::pread(fd, bytes->data() + done, bytes->size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

int openWithoutWaiting(const char* name, int flags, bool (*plain)(const struct stat&), std::string* why) {
    struct stat st {};
    // Asked first as well: a pipe with no reader refuses a write open with a
    // reason of its own.
    if (::stat(name, &st) == 0 && !plain(st)) {
        *why = kNotPlain;
        return -1;
    }
    // A terminal opened here never becomes the process's own.
    const int fd = ::open(name, flags | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        *why = errnoWords();
        return -1;
    }
    // Asked again of the descriptor, since the name may have been given to another file after the
    // stat.
    if (::fstat(fd, &st) != 0 || !plain(st)) {
        *why = kNotPlain;
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace app::io
