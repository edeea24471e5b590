/*
 * Makes POSIX file calls under one policy for EINTR: an interrupted call comes back to askAgain,
 * which sleeps and decides whether it is tried again. The clock, pause and bound behind that
 * decision are process-wide atomics, loaded at each interruption, while the row of interruptions
 * belongs to a single call. Failures are returned as values built from errno, so they have to be
 * taken before another call changes it. Opening yields a blocking descriptor that the caller must
 * close; reading by name closes its own.
 */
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

using Clock = std::chrono::steady_clock;

bool plainFile(const struct stat& st) { return S_ISREG(st.st_mode); }

Clock::time_point steadyNow() { return Clock::now(); }
void sleepFor(std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }

// The process's interruption clock (setInterruptionClock): read by every thread
// that makes a file call.
std::atomic<Clock::time_point (*)()> clockNow{steadyNow};
std::atomic<void (*)(std::chrono::milliseconds)> clockPause{sleepFor};
std::atomic<std::chrono::milliseconds::rep> clockBound{kGiveUpAfter.count()};

}  // namespace

// A null function brings back the default, so passing the returned clock in again restores what
// was set before.
InterruptionClock setInterruptionClock(const InterruptionClock& clock) {
    InterruptionClock was{clockNow.load(), clockPause.load(), std::chrono::milliseconds(clockBound.load())};
    clockNow = clock.now ? clock.now : steadyNow;
    clockPause = clock.pause ? clock.pause : sleepFor;
    clockBound = clock.giveUpAfter.count();
    return was;
}

// The pause is 2^count_ ms up to the cap: 1, 2, 4 and so on to 128, then 250; once told, it grows
// to 4096, then stays at 5000. Limiting the exponent to 16 keeps the shift in range however long
// the row gets, and 65536 ms is already above both caps.
bool Interruptions::askAgain(const Abandon& abandoned) {
    if (abandoned) return false;
    const Clock::time_point now = clockNow.load()();
    if (count_ == 0) first_ = now;
    // Measured from the row's first interruption, so the pauses themselves count towards the
    // bound.
    if (now - first_ >= std::chrono::milliseconds(clockBound.load())) return false;
    const std::chrono::milliseconds most = abandoned.told() ? kToldPause : kQuickPause;
    clockPause.load()(std::min(most, std::chrono::milliseconds(1LL << std::min(count_, 16))));
    ++count_;
    // Looked at again because the call may have been given up during the sleep.
    return !abandoned;
}

share::FileFailure lastError() { return share::FileFailure::system(errno); }

share::FileFailure failureOf(const Abandon& abandoned) {
    return errno == EINTR && abandoned ? share::FileFailure::noAnswer() : lastError();
}

share::FileFailure writeAll(int fd, std::string_view data, const Abandon& abandoned) {
    std::size_t done = 0;
    while (done < data.size()) {
        // again() heeds abandonment only after an interruption, so a write that keeps succeeding
        // in parts is stopped here.
        if (abandoned) return share::FileFailure::noAnswer();
        const ssize_t n = again(abandoned, [&] { return ::write(fd, data.data() + done, data.size() - done); });
        if (n < 0) return failureOf(abandoned);
        done += static_cast<std::size_t>(n);
    }
    return {};
}

WholeFile readAll(int fd, std::uint64_t most, const Abandon& abandoned) {
    WholeFile f;
    if (again(abandoned, [&] { return ::fstat(fd, &f.before); }) != 0) {
        f.failure = failureOf(abandoned);
        return f;
    }
    // Only a first estimate: a /proc file may report 0 and still give bytes, which is why the loop
    // counts too.
    f.size = static_cast<std::uint64_t>(std::max<off_t>(0, f.before.st_size));
    f.tooLarge = f.size > most;
    char chunk[1 << 16];
    while (!f.tooLarge) {
        const ssize_t n = again(abandoned, [&] { return ::read(fd, chunk, sizeof chunk); });
        if (n < 0 || abandoned) {
            f.failure = n < 0 ? failureOf(abandoned) : share::FileFailure::noAnswer();
            return f;
        }
        if (n == 0) break;
        f.bytes.append(chunk, static_cast<std::size_t>(n));
        // Checked after the append, so bytes can pass the limit by up to one chunk before reading
        // stops; they are cleared below.
        f.tooLarge = f.bytes.size() > most;
    }
    f.size = std::max<std::uint64_t>(f.size, f.bytes.size());
    if (f.tooLarge) f.bytes.clear();
    return f;
}

WholeFile readFile(const char* name, std::uint64_t most, const Abandon& abandoned) {
    WholeFile f;
    const int fd = openWithoutWaiting(name, O_RDONLY, plainFile, &f.failure, abandoned);
    if (fd < 0) return f;
    f = readAll(fd, most, abandoned);
    ::close(fd);
    return f;
}

// A failed first stat is not an error here: the open that follows reports the reason, or makes the
// file if the flags ask for it.
int openWithoutWaiting(const char* name, int flags, bool (*plain)(const struct stat&), share::FileFailure* why,
                       const Abandon& abandoned) {
    struct stat st {};
    // Asked first as well: a pipe with no reader refuses a write open with a
    // reason of its own.
    if (again(abandoned, [&] { return ::stat(name, &st); }) == 0 && !plain(st)) {
        *why = share::FileFailure::notPlain();
        return -1;
    }
    // A terminal opened here never becomes the process's own.
    const int fd = again(abandoned, [&] { return ::open(name, flags | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666); });
    if (fd < 0) {
        *why = failureOf(abandoned);
        return -1;
    }
    // The name may have come to mean another file since the stat, so the descriptor itself is
    // checked before O_NONBLOCK is taken off.
    if (again(abandoned, [&] { return ::fstat(fd, &st); }) != 0 || !plain(st)) {
        *why = share::FileFailure::notPlain();
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

share::FileFailure syncFolderOf(const std::string& path, const Abandon& abandoned) {
    const std::size_t slash = path.rfind('/');
    // "a/b" gives "a", "b" gives ".", and "/b" gives "/", where cutting at the slash would leave
    // an empty name.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = again(abandoned, [&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    // A folder that may be written in but not read (a drop box) cannot be
    // opened to be synced: it is one that cannot be synced.
    if (fd < 0) return errno == EACCES || errno == EPERM ? share::FileFailure() : lastError();
    share::FileFailure why;
    // These codes mean the file system cannot sync a folder; others are kept in why before close
    // can change errno.
    if (again(abandoned, [&] { return ::fsync(fd); }) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP &&
        errno != EOPNOTSUPP)
        why = lastError();
    ::close(fd);
    return why;
}

}  // namespace app::io
