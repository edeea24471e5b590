// The file calls of the file dialogs on threads of their own: the reads and
// writes as the system makes them (interruptions, pipes, a replace done whole),
// the unfinished files an ending process leaves, and the wait for an answer.
#include "app/file_work.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "app/qt_services.h"
#include "share/file_errors.h"
#include "share/shown_text.h"

namespace app {
namespace {

// The file calls below run on a thread of their own: a file on a share that
// does not answer holds that thread, never the window. Each gives its failure in
// the words of share/file_errors.h.
constexpr const char* kNotPlain = "it is not a plain file";
constexpr const char* kNoAnswer = "the file does not answer";

#ifdef Q_OS_UNIX

std::string errnoWords() { return share::fileErrorWords(errno); }

// Whether a call the system interrupted (EINTR) is made again: never once the
// player has been told the file does not answer, and each time after a longer
// pause (1 ms, doubling, then every quarter second): a share that answers every
// call so would otherwise be asked as fast as it can answer, for good.
bool askAgain(int& interruptions, const std::atomic<bool>& abandoned) {
    if (abandoned) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(250, 1 << std::min(interruptions, 8))));
    ++interruptions;
    return !abandoned;
}

// Every byte written, or the reason not (and the system's, in `error`).
std::string writeAll(int fd, const QByteArray& data, const std::atomic<bool>& abandoned, int* error = nullptr) {
    qsizetype done = 0;
    int interruptions = 0;
    while (done < data.size()) {
        if (abandoned) return kNoAnswer;
        const ssize_t n = ::write(fd, data.constData() + done, static_cast<std::size_t>(data.size() - done));
        const int code = errno;
        if (n < 0 && code == EINTR && askAgain(interruptions, abandoned)) continue;
        if (n < 0 && code == EINTR) return kNoAnswer;
        if (n < 0) {
            if (error) *error = code;
            return share::fileErrorWords(code);
        }
        done += n;
    }
    return {};
}

// The files an export makes beside the one it replaces, while they are on their
// way, told to the watcher (startLeftoverWatcher): a process that ends while one
// is (a quit while a slow share holds the write, which the system lets go only
// when the share answers; a signal; a crash) cannot remove it itself.
class Leftovers {
public:
    static Leftovers& get() {
        // Never destroyed: a writer may outlive the destructors of the end.
        static Leftovers* const leftovers = new Leftovers;
        return *leftovers;
    }
    void watchedBy(int socket) {
        std::lock_guard<std::mutex> hold(m_);
        socket_ = socket;
    }
    // Told before the file is made: a create the share holds makes it later.
    void add(const QByteArray& path) { tell('+', path); }
    // The file at `path` is gone, renamed, or was never made.
    void remove(const QByteArray& path) { tell('-', path); }

private:
    void tell(char what, QByteArray path) {
        if (!path.startsWith('/')) {
            char here[PATH_MAX];
            if (!::getcwd(here, sizeof here)) return;
            path.prepend(QByteArray(here) + '/');
        }
        path.prepend(what);
        std::lock_guard<std::mutex> hold(m_);
        if (socket_ < 0) return;
        ssize_t sent;
        do sent = ::send(socket_, path.constData(), static_cast<std::size_t>(path.size()), MSG_NOSIGNAL);
        while (sent < 0 && errno == EINTR);
    }

    std::mutex m_;
    int socket_ = -1;
};

// The watcher: a process of its own from the start, which keeps the names it is
// told and, once the application's end of the socket closes (the whole process
// has gone, however it ended: its last held write has returned), removes those
// still on their way, then ends.
[[noreturn]] void watchLeftovers(int from) {
    // A terminal's Ctrl+C or hang-up, a logout's SIGTERM are the application's
    // to answer; this one ends with it.
    ::setsid();
    for (int s : {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGPIPE}) ::signal(s, SIG_IGN);
    // Nothing of the application kept open: its console, its files.
    if (from > 0) ::close_range(0, static_cast<unsigned>(from - 1), 0);
    ::close_range(static_cast<unsigned>(from + 1), ~0U, 0);
    std::set<std::string> paths;
    std::vector<char> message(PATH_MAX + 2);
    for (;;) {
        const ssize_t n = ::recv(from, message.data(), message.size(), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        const std::string path(message.data() + 1, static_cast<std::size_t>(n - 1));
        if (message[0] == '+') paths.insert(path);
        else paths.erase(path);
    }
    for (const std::string& p : paths) ::unlink(p.c_str());
    ::_exit(0);
}

// Opens the file without waiting on it: a named pipe, a socket or a terminal,
// which no build is kept in, would hold the thread until another process came
// to it or let go of it; then takes only what `plain` allows, waiting again.
int openWithoutWaiting(const QByteArray& name, int flags, bool (*plain)(const struct stat&), std::string* why) {
    struct stat st {};
    // Asked first as well: a pipe with no reader refuses a write open with a
    // reason of its own.
    if (::stat(name.constData(), &st) == 0 && !plain(st)) {
        *why = kNotPlain;
        return -1;
    }
    // A terminal opened here never becomes the process's own.
    const int fd = ::open(name.constData(), flags | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        *why = errnoWords();
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !plain(st)) {
        *why = kNotPlain;
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool readable(const struct stat& st) { return S_ISREG(st.st_mode); }

// The file's bytes, or why not: only a regular file (after links) is read; a
// file longer than maxBytes is not.
view::PickResult readPicked(const QString& path, std::uint64_t maxBytes, const std::atomic<bool>& abandoned) {
    using S = view::PickResult::Status;
    view::PickResult r;
    r.path = path.toStdString();
    r.status = S::Failed;
    const int fd = openWithoutWaiting(QFile::encodeName(path), O_RDONLY, readable, &r.error);
    if (fd < 0) return r;
    struct stat st {};
    ::fstat(fd, &st);
    r.size = static_cast<std::uint64_t>(std::max<off_t>(0, st.st_size));
    if (r.size > maxBytes) {
        ::close(fd);
        r.status = S::TooLarge;
        return r;
    }
    // A file that grows, or one of /proc, may hold more than its size said.
    std::string bytes;
    char buffer[1 << 16];
    int interruptions = 0;
    while (bytes.size() <= maxBytes) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        const int error = errno;
        if (n < 0 && error == EINTR && askAgain(interruptions, abandoned)) continue;
        if (n < 0 || abandoned) {
            r.error = n < 0 && error != EINTR ? share::fileErrorWords(error) : kNoAnswer;
            ::close(fd);
            return r;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    r.size = std::max<std::uint64_t>(r.size, bytes.size());
    r.status = bytes.size() > maxBytes ? S::TooLarge : S::Read;
    if (r.status == S::Read) r.bytes = std::move(bytes);
    return r;
}

// What lies at a path a save writes, after its links: the file they end at, or
// nothing there (the save makes the file where they end).
struct Spot {
    bool link = false;   // a link stands at the path
    bool there = false;  // something is where the links end
    dev_t dev = 0;
    ino_t ino = 0;
    // A file's last change (a file made where one was removed may get its
    // inode number); a folder's changes with every name made in it.
    timespec changed{};
    mode_t mode = 0;
    QByteArray where;  // where the links end: the path itself without one
    bool same(const Spot& o) const {
        return link == o.link && there == o.there &&
               (!there || (dev == o.dev && ino == o.ino &&
                           (!S_ISREG(mode) || (changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec))));
    }
};

// What lies at the path now; why it cannot tell in `why`.
Spot spotAt(const QByteArray& name, std::string* why) {
    Spot s;
    s.where = name;
    struct stat st {};
    for (int links = 0;; ++links) {
        if (::lstat(s.where.constData(), &st) != 0) {
            if (errno != ENOENT) *why = errnoWords();
            return s;
        }
        if (!S_ISLNK(st.st_mode)) break;
        if (links == 40) {
            *why = share::fileErrorWords(ELOOP);
            return s;
        }
        s.link = true;
        char to[PATH_MAX];
        const ssize_t n = ::readlink(s.where.constData(), to, sizeof to);
        if (n < 0) {
            *why = errnoWords();
            return s;
        }
        QByteArray next(to, n);
        if (!next.startsWith('/')) next.prepend(s.where.left(s.where.lastIndexOf('/') + 1));
        s.where = next;
    }
    s.there = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.changed = st.st_ctim;
    s.mode = st.st_mode;
    return s;
}

// What lies at a path a save is to write: nothing, a file (after links: the
// save asks before it replaces one) or something else; or why it cannot tell.
struct Found {
    bool file = false;
    std::string error;
    Spot spot;
};
Found found(const Spot& spot, std::string error = {}) { return {spot.there && S_ISREG(spot.mode), std::move(error), spot}; }
Found lookAt(const QString& path) {
    std::string why;
    const Spot spot = spotAt(QFile::encodeName(path), &why);
    return found(spot, why);
}

// What became of a write: "" once the bytes are there, or why not; or what lies
// at the path now, when that is no longer what the player said yes to.
struct Written {
    std::string why;
    std::optional<Found> changed;
};

// A device (/dev/null) is written where it is; a pipe, a socket or a folder is not.
bool device(const struct stat& st) { return S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode); }
std::string writeDevice(const QByteArray& name, const QByteArray& data, const std::atomic<bool>& abandoned) {
    std::string why;
    const int fd = openWithoutWaiting(name, O_WRONLY, device, &why);
    if (fd < 0) return why;
    why = writeAll(fd, data, abandoned);
    if (::close(fd) != 0 && why.empty() && errno != EINTR) why = errnoWords();
    return why;
}

// A file made beside `target` for the new bytes (registered with the watcher
// before it is made), or the error of the last try. Its name is the target's
// with ".<pid>-N"; a name too long with that tail is cut short.
struct Beside {
    int fd = -1;
    QByteArray path;
    int error = 0;
};
Beside makeBeside(const QByteArray& target, mode_t mode) {
    static std::atomic<unsigned> made{0};
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = target.left(slash + 1), base = target.mid(slash + 1);
    Beside b;
    std::size_t longest = NAME_MAX;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray tail = '.' + QByteArray::number(::getpid()) + '-' + QByteArray::number(made++);
        std::size_t keep = std::min<std::size_t>(base.size(), longest - std::min<std::size_t>(longest, tail.size()));
        // Cut between letters, never inside one.
        while (keep > 0 && keep < static_cast<std::size_t>(base.size()) && (base[keep] & 0xC0) == 0x80) --keep;
        b.path = folder + base.left(static_cast<qsizetype>(keep)) + tail;
        // A file of the player's by that name is never the watcher's to remove.
        struct stat st {};
        if (::lstat(b.path.constData(), &st) == 0) {
            b.error = EEXIST;
            continue;
        }
        Leftovers::get().add(b.path);
        b.fd = ::open(b.path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        b.error = errno;
        if (b.fd >= 0) return b;
        Leftovers::get().remove(b.path);
        // A file system whose names are shorter: once more with a short one.
        if (b.error == ENAMETOOLONG && longest > 32) longest = 32;
        else if (b.error != EEXIST) break;
    }
    return b;
}

// Why a failure of the file beside sends the write to the file itself: the
// folder takes no new file, or the disk has no room for a second copy.
bool noRoomBeside(int error) {
#ifdef EDQUOT
    if (error == EDQUOT) return true;
#endif
    return error == ENOSPC || error == EACCES || error == EPERM;
}

// Reads the whole file from its start; false when it cannot.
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

// Where no file can be made beside it, the file is written where it is, but only
// once the room for the new bytes has been taken without cutting it (so that no
// byte of it changes before they all fit), and put back as it was when a write
// fails all the same. A file that holds more than kMostPutBack, or a system that
// cannot take the room first, keeps its file and `besideWhy`.
constexpr off_t kMostPutBack = 64 << 20;
Written writeOver(const Spot& spot, const QByteArray& data, const std::string& besideWhy,
                  const std::atomic<bool>& abandoned) {
    auto kept = [](const std::string& why) { return Written{share::keptFileWords(why), {}}; };
    const int fd = ::open(spot.where.constData(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return kept(errno == ELOOP ? besideWhy : errnoWords());
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_dev != spot.dev || st.st_ino != spot.ino || !S_ISREG(st.st_mode)) {
        ::close(fd);
        std::string why;
        const Spot now = spotAt(spot.where, &why);
        return {{}, found(now, why)};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string old;
    bool room = st.st_size <= kMostPutBack && readWhole(fd, &old, st.st_size) && !abandoned;
#ifdef Q_OS_LINUX
    room = room && (data.isEmpty() || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, data.size()) == 0);
#else
    room = false;
#endif
    if (!room) {
        ::close(fd);
        return kept(abandoned ? kNoAnswer : besideWhy);
    }
    std::string why = writeAll(fd, data, abandoned);
    if (why.empty() && data.size() < st.st_size && ::ftruncate(fd, data.size()) != 0) why = errnoWords();
    if (why.empty() && ::fsync(fd) != 0) why = errnoWords();
    if (!why.empty()) {
        // Back as it was: its own blocks take its bytes again.
        const std::atomic<bool> never{false};
        if (::lseek(fd, 0, SEEK_SET) == 0 && writeAll(fd, QByteArray::fromRawData(old.data(), old.size()), never).empty())
            (void)!::ftruncate(fd, st.st_size);
        ::fsync(fd);
        ::close(fd);
        return kept(why);
    }
    if (::close(fd) != 0 && errno != EINTR) return kept(errnoWords());
    return {};
}

// Moves the file beside to where the links end, if what lies there is still
// what the player said yes to; a file that was not there is never replaced.
Written putInPlace(const QByteArray& name, const QByteArray& beside, const Spot& spot) {
    std::string why;
    const Spot now = spotAt(name, &why);
    if (!why.empty()) return {why};
    if (!now.same(spot) || now.where != spot.where) return {{}, found(now)};
    if (!spot.there) {
        if (::renameat2(AT_FDCWD, beside.constData(), AT_FDCWD, spot.where.constData(), RENAME_NOREPLACE) == 0)
            return {};
        if (errno == EEXIST) {
            const Spot appeared = spotAt(name, &why);
            return {{}, found(appeared, why)};
        }
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return {errnoWords()};
        // (A file system that cannot tell: the look just above has to do.)
    }
    if (::rename(beside.constData(), spot.where.constData()) != 0) return {errnoWords()};
    return {};
}

// Saves the bytes where the player said, if what lies there is still `expected`
// (what the player was asked about): "" once they are there. A file is replaced
// whole or not at all: written beside it, then renamed over it; a link is
// followed and the file it ends at replaced so. Where no file can be made beside
// it, writeOver. Whatever fails, a file that was there is left as it was, and
// the reason says so. A device is written where it is; a pipe, a socket or a
// folder is refused. Nothing goes on once the player has been told the file does
// not answer, or the window has gone: the file beside is removed.
Written writeFile(const QString& path, const QByteArray& data, const Spot& expected,
                  const std::atomic<bool>& abandoned) {
    const QByteArray name = QFile::encodeName(path);
    std::string why;
    const Spot spot = spotAt(name, &why);
    if (!why.empty()) return {why};
    // Another file or a link where there was none: the player is asked again.
    // Nothing there at all: nothing can be lost.
    if (!spot.same(expected) && (spot.there || spot.link)) return {{}, found(spot)};
    if (abandoned) return {kNoAnswer};
    if (spot.there && !S_ISREG(spot.mode)) return {writeDevice(spot.where, data, abandoned)};
    auto kept = [&](const std::string& w) { return Written{spot.there ? share::keptFileWords(w) : w, {}}; };
    // A file the player may not write is not replaced either.
    if (spot.there && ::access(spot.where.constData(), W_OK) != 0) return kept(errnoWords());
    Beside beside = makeBeside(spot.where, spot.there ? 0600 : 0666);
    if (beside.fd < 0) {
        const std::string besideWhy = share::fileErrorWords(beside.error);
        if (spot.there && noRoomBeside(beside.error)) return writeOver(spot, data, besideWhy, abandoned);
        return kept(besideWhy);
    }
    int error = 0;       // the system's reason a step failed
    std::string failed;  // or the player was told the file does not answer
    auto going = [&] {
        if (!error && failed.empty() && abandoned) failed = kNoAnswer;
        return !error && failed.empty();
    };
    if (going() && spot.there && ::fchmod(beside.fd, spot.mode & 07777) != 0) error = errno;
    if (going()) failed = writeAll(beside.fd, data, abandoned, &error);
    if (going() && ::fsync(beside.fd) != 0) error = errno;
    if (::close(beside.fd) != 0 && !error && failed.empty() && errno != EINTR) error = errno;
    const bool written = going();
    Written done;
    if (written) done = putInPlace(name, beside.path, spot);
    if (!written || !done.why.empty() || done.changed) ::unlink(beside.path.constData());
    Leftovers::get().remove(beside.path);
    if (written) return done.why.empty() ? done : kept(done.why);
    if (error && spot.there && noRoomBeside(error)) return writeOver(spot, data, share::fileErrorWords(error), abandoned);
    return kept(error ? share::fileErrorWords(error) : failed);
}

#else

view::PickResult readPicked(const QString& path, std::uint64_t maxBytes, const std::atomic<bool>&) {
    view::PickResult r;
    r.path = path.toStdString();
    r.status = view::PickResult::Status::Failed;
    QFile f(path);
    if (QFileInfo(path).exists() && !QFileInfo(path).isFile()) {
        r.error = kNotPlain;
    } else if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString().toStdString();
    } else {
        r.size = static_cast<std::uint64_t>(std::max<qint64>(0, f.size()));
        const QByteArray bytes = r.size > maxBytes ? QByteArray() : f.read(static_cast<qint64>(maxBytes) + 1);
        r.size = std::max<std::uint64_t>(r.size, bytes.size());
        r.status = r.size > maxBytes ? view::PickResult::Status::TooLarge : view::PickResult::Status::Read;
        if (r.status == view::PickResult::Status::Read) r.bytes = bytes.toStdString();
    }
    return r;
}

struct Spot {};
struct Found {
    bool file = false;
    std::string error;
    Spot spot;
};
Found found(const Spot&) { return {}; }
Found lookAt(const QString& path) { return {QFileInfo(path).isFile(), {}, {}}; }
struct Written {
    std::string why;
    std::optional<Found> changed;
};

Written writeFile(const QString& path, const QByteArray& data, const Spot&, const std::atomic<bool>&) {
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.commit()) return {};
    return {f.errorString().toStdString(), {}};
}

#endif

}  // namespace

void startLeftoverWatcher() {
#ifdef Q_OS_UNIX
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return;
    const pid_t pid = ::fork();
    if (pid == 0) watchLeftovers(ends[1]);
    ::close(ends[1]);
    if (pid < 0) ::close(ends[0]);
    else Leftovers::get().watchedBy(ends[0]);
#endif
}

// One file call on a thread of its own. The thread is never waited for: a
// call that the file system does not answer holds it until the process ends.
struct FileCalls::FileWork {
    std::mutex m;
    QtServices* services = nullptr;  // under m: none once the services have gone
    bool settled = false;            // answered, or given up on (UI thread)
    bool ended = false;              // under m: the call has returned
    std::atomic<bool> abandoned{false};
};

template <class T>
void FileCalls::offThread(std::function<T(const std::atomic<bool>& abandoned)> call,
                          std::function<void(std::optional<T>)> done) {
    auto work = std::make_shared<FileWork>();
    work->services = &services_;
    // A call given up on may still return: its services must know where they went.
    std::erase_if(fileWork_, [](const std::shared_ptr<FileWork>& w) {
        std::lock_guard<std::mutex> hold(w->m);
        return w->settled && w->ended;
    });
    fileWork_.push_back(work);
    auto settle = [work, done](std::optional<T> result) {
        if (work->settled) return;  // a late answer changes nothing
        work->settled = true;
        if (!result) work->abandoned = true;
        done(std::move(result));
    };
    QTimer::singleShot(services_.fileAnswerMs, &services_, [settle] { settle(std::nullopt); });
    std::thread([work, call = std::move(call), settle]() mutable {
        T result = call(work->abandoned);
        std::lock_guard<std::mutex> hold(work->m);
        work->ended = true;
        if (work->services)
            QMetaObject::invokeMethod(
                work->services, [settle, result = std::move(result)]() mutable { settle(std::move(result)); },
                Qt::QueuedConnection);
    }).detach();
}

FileCalls::~FileCalls() {
    for (const auto& work : fileWork_) {
        // The window has gone: every file call still on its way is given up.
        work->abandoned = true;
        std::lock_guard<std::mutex> hold(work->m);
        work->services = nullptr;
    }
}

int FileCalls::fileWorkInFlight() const {
    return static_cast<int>(
        std::count_if(fileWork_.begin(), fileWork_.end(), [](const auto& w) { return !w->settled; }));
}

void FileCalls::read(const QString& file, std::uint64_t maxBytes, std::function<void(view::PickResult)> done) {
    offThread<view::PickResult>(
        [file, maxBytes](const std::atomic<bool>& abandoned) { return readPicked(file, maxBytes, abandoned); },
        [this, file, done](std::optional<view::PickResult> r) {
            if (!r) {
                r.emplace();
                r->path = file.toStdString();
                r->status = view::PickResult::Status::Failed;
                r->error = kNoAnswer;
            }
            if (r->status == view::PickResult::Status::Failed)
                services_.log("cannot read " + share::visibleControls(r->path) + ": " + r->error);
            if (done) done(std::move(*r));
        });
}

// One save: what lies at the path, the player's yes to replace a file, the
// write; asked again when what lies there has changed by the write.
struct FileCalls::Save : std::enable_shared_from_this<Save> {
    FileCalls* calls;
    QPointer<QtServices> services;
    QString file;
    QByteArray data;
    view::ReplaceQuestion askReplace;
    std::function<void(view::SaveResult)> done;

    void finish(view::SaveResult r) {
        if (done) done(std::move(r));
    }
    void failed(std::string why) {
        if (services) services->log("cannot save " + share::visibleControls(file.toStdString()) + ": " + why);
        finish({view::SaveResult::Status::Failed, std::move(why), file.toStdString()});
    }
    // Nothing is replaced without a yes.
    void ask(const Spot& spot) {
        if (!askReplace) return finish({view::SaveResult::Status::Cancelled, {}, {}});
        askReplace(QFileInfo(file).fileName().toStdString(), [run = shared_from_this(), spot](bool go) {
            if (go) run->write(spot);
            else run->finish({view::SaveResult::Status::Cancelled, {}, {}});
        });
    }
    void write(const Spot& spot) {
        if (!services) return finish({view::SaveResult::Status::Cancelled, {}, {}});
        calls->offThread<Written>(
            [file = file, data = data, spot](const std::atomic<bool>& abandoned) {
                return writeFile(file, data, spot, abandoned);
            },
            [run = shared_from_this(), kept = found(spot).file](std::optional<Written> w) {
                if (!w) return run->failed(kept ? share::keptFileWords(kNoAnswer) : kNoAnswer);
                if (w->changed && !w->changed->error.empty()) return run->failed(w->changed->error);
                if (w->changed) return run->ask(w->changed->spot);
                if (!w->why.empty()) return run->failed(w->why);
                run->finish({view::SaveResult::Status::Saved, {}, run->file.toStdString()});
            });
    }
};

void FileCalls::save(const QString& file, const QByteArray& data, bool platformAsked, view::ReplaceQuestion askReplace,
                     std::function<void(view::SaveResult)> done) {
    auto run = std::make_shared<Save>();
    run->calls = this;  // (its services own these calls)
    run->services = &services_;
    run->file = file;
    run->data = data;
    run->askReplace = std::move(askReplace);
    run->done = std::move(done);
    // What is there is asked off the window's thread as well.
    offThread<Found>([file](const std::atomic<bool>&) { return lookAt(file); },
                     [run, platformAsked](std::optional<Found> found) {
                         if (!found) return run->failed(kNoAnswer);
                         if (!found->error.empty()) return run->failed(found->error);
                         if (found->file && !platformAsked) return run->ask(found->spot);
                         run->write(found->spot);
                     });
}

}  // namespace app
