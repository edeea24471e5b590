#include "files/system_calls.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "share/file_errors.h"

namespace app::io {
namespace {

bool plainFile(const struct stat& st) { return S_ISREG(st.st_mode); }

}  // namespace

share::FileFailure lastError() { return share::FileFailure::system(errno); }

bool askAgain(int& interruptions, const Abandon& abandoned) {
    if (abandoned) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(250, 1 << std::min(interruptions, 8))));
    ++interruptions;
    return !abandoned;
}

share::FileFailure writeAll(int fd, std::string_view data, const Abandon& abandoned) {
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

WholeFile readAll(int fd, std::uint64_t most, const Abandon& abandoned) {
    WholeFile f;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        f.failure = lastError();
        return f;
    }
    f.size = static_cast<std::uint64_t>(std::max<off_t>(0, st.st_size));
    f.tooLarge = f.size > most;
    char chunk[1 << 16];
    int interruptions = 0;
    while (!f.tooLarge) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        const int code = errno;
        if (n < 0 && code == EINTR && askAgain(interruptions, abandoned)) continue;
        if (n < 0 || abandoned) {
            f.failure = n < 0 && code != EINTR ? share::FileFailure::system(code) : share::FileFailure::noAnswer();
            return f;
        }
        if (n == 0) break;
        f.bytes.append(chunk, static_cast<std::size_t>(n));
        f.tooLarge = f.bytes.size() > most;
    }
    f.size = std::max<std::uint64_t>(f.size, f.bytes.size());
    if (f.tooLarge) f.bytes.clear();
    return f;
}

WholeFile readFile(const char* name, std::uint64_t most, const Abandon& abandoned) {
    WholeFile f;
    const int fd = openWithoutWaiting(name, O_RDONLY, plainFile, &f.failure);
    if (fd < 0) return f;
    f = readAll(fd, most, abandoned);
    ::close(fd);
    return f;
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

share::FileFailure syncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    // Made after the rename, which is not undone: an interrupted call is made
    // again until it answers.
    int interruptions = 0;
    int fd;
    while ((fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) < 0 && errno == EINTR &&
           askAgain(interruptions, Abandon::none())) {}
    // A folder that may be written in but not read (a drop box) cannot be
    // opened to be synced: it is one that cannot be synced.
    if (fd < 0) return errno == EACCES || errno == EPERM ? share::FileFailure() : lastError();
    share::FileFailure why;
    int synced;
    while ((synced = ::fsync(fd)) != 0 && errno == EINTR && askAgain(interruptions, Abandon::none())) {}
    if (synced != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP && errno != EOPNOTSUPP)
        why = lastError();
    ::close(fd);
    return why;
}

}  // namespace app::io
