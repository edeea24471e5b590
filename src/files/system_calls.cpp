#include "files/system_calls.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "share/file_errors.h"

namespace app::io {

share::FileFailure lastError() { return share::FileFailure::system(errno); }

bool askAgain(int& interruptions, const std::atomic<bool>& abandoned) {
    if (abandoned) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(250, 1 << std::min(interruptions, 8))));
    ++interruptions;
    return !abandoned;
}

share::FileFailure writeAll(int fd, std::string_view data, const std::atomic<bool>& abandoned) {
    std::size_t done = 0;
    int interruptions = 0;
    while (done < data.size()) {
        if (abandoned) return share::FileFailure::noAnswer();
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        const int code = errno;
        if (n < 0 && code == EINTR && askAgain(interruptions, abandoned)) continue;
        if (n < 0 && code == EINTR) return share::FileFailure::noAnswer();
        if (n < 0) return share::FileFailure::system(code);
        done += static_cast<std::size_t>(n);
    }
    return {};
}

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

int openWithoutWaiting(const char* name, int flags, bool (*plain)(const struct stat&), share::FileFailure* why) {
    struct stat st {};
    // Asked first as well: a pipe with no reader refuses a write open with a
    // reason of its own.
    if (::stat(name, &st) == 0 && !plain(st)) {
        *why = share::FileFailure::notPlain();
        return -1;
    }
    // A terminal opened here never becomes the process's own.
    const int fd = ::open(name, flags | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        *why = lastError();
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !plain(st)) {
        *why = share::FileFailure::notPlain();
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace app::io
