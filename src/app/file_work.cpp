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
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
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

// Every byte written, or the reason not.
std::string writeAll(int fd, const QByteArray& data, const std::atomic<bool>& abandoned) {
    qsizetype done = 0;
    int interruptions = 0;
    while (done < data.size()) {
        if (abandoned) return kNoAnswer;
        const ssize_t n = ::write(fd, data.constData() + done, static_cast<std::size_t>(data.size() - done));
        const int error = errno;
        if (n < 0 && error == EINTR && askAgain(interruptions, abandoned)) continue;
        if (n < 0) return error == EINTR ? kNoAnswer : share::fileErrorWords(error);
        done += n;
    }
    return {};
}

// The files an export writes beside the one it replaces, while they are on
// their way. A process that ends while one is (its write held by a slow share:
// the system lets the thread go only when the share answers, and then ends it
// before it can remove its file) leaves a small process of its own behind,
// which removes them once the whole process has gone.
class Leftovers {
public:
    static Leftovers& get() {
        // Never destroyed: a writer may outlive the destructors of the end.
        static Leftovers* const leftovers = [] {
            auto* l = new Leftovers;
            std::atexit([] { get().atEnd(); });
            return l;
        }();
        return *leftovers;
    }
    // Whether a file may be made at `path`: not once the process is ending.
    bool add(const QByteArray& path) {
        std::lock_guard<std::mutex> hold(m_);
        if (ending_) return false;
        paths_.push_back(path.toStdString());
        return true;
    }
    // The file at `path` is gone, renamed, or was never made.
    void remove(const QByteArray& path) {
        std::lock_guard<std::mutex> hold(m_);
        if (auto p = std::find(paths_.begin(), paths_.end(), path.toStdString()); p != paths_.end()) paths_.erase(p);
    }

private:
    void atEnd() {
        std::vector<std::string> paths;
        {
            std::lock_guard<std::mutex> hold(m_);
            ending_ = true;
            paths = paths_;
        }
        if (paths.empty()) return;
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        const pid_t pid = ::fork();
        if (pid < 0) {
            for (int end : ends) ::close(end);
            return;
        }
        if (pid == 0) {
            // Only calls that are safe in the child of a process with threads.
            // It keeps nothing of the process open (a console's pipe, the file
            // itself) but the pipe's reading end, which ends when the last
            // thread of the process has gone.
            ::setsid();
            if (ends[0] > 0) ::close_range(0, static_cast<unsigned>(ends[0] - 1), 0);
            ::close_range(static_cast<unsigned>(ends[0] + 1), ~0U, 0);
            char c;
            while (::read(ends[0], &c, 1) != 0 && errno == EINTR) {}
            for (const std::string& p : paths) ::unlink(p.c_str());
            ::_exit(0);
        }
        ::close(ends[0]);  // the writing end stays open until the process has gone
    }

    std::mutex m_;
    std::vector<std::string> paths_;
    bool ending_ = false;
};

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
// A device is written as a file is (/dev/null); a pipe, a socket or a folder is not.
bool writable(const struct stat& st) { return !S_ISFIFO(st.st_mode) && !S_ISSOCK(st.st_mode) && !S_ISDIR(st.st_mode); }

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

// What lies at a path a save is to write: nothing, a file (after links: the
// save asks before it replaces one) or something else; or why it cannot tell.
struct Found {
    bool file = false;
    std::string error;
};
Found lookAt(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) return {S_ISREG(st.st_mode), {}};
    // (A dangling link or nothing: the write makes the file.)
    return {false, errno == ENOENT ? std::string() : errnoWords()};
}

// Writes the bytes where the file is: a device, a link, a file the folder
// would not let be replaced.
std::string writeInPlace(const QByteArray& name, const QByteArray& data, const std::atomic<bool>& abandoned) {
    std::string why;
    const int fd = openWithoutWaiting(name, O_WRONLY | O_CREAT | O_TRUNC, writable, &why);
    if (fd < 0) return why;
    why = writeAll(fd, data, abandoned);
    struct stat st {};
    if (why.empty() && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fsync(fd) != 0) why = errnoWords();
    if (::close(fd) != 0 && why.empty() && errno != EINTR) why = errnoWords();
    return why;
}

// Saves the bytes; "" once they are there. A file is replaced whole or not at
// all: written beside it, then renamed over it. A device or a link is written
// where it is, as a rename would replace it (a pipe or a socket is refused); so
// is a file that cannot be written, for the system's own reason, and a folder
// that takes no new file. Nothing goes on once the player has been told the
// file does not answer, or the window has gone: the file beside is removed.
std::string writeFile(const QString& path, const QByteArray& data, const std::atomic<bool>& abandoned) {
    const QByteArray name = QFile::encodeName(path);
    struct stat link {};
    const bool there = ::lstat(name.constData(), &link) == 0;
    const bool replaceable = !there || (S_ISREG(link.st_mode) && ::access(name.constData(), W_OK) == 0);
    if (!replaceable) return writeInPlace(name, data, abandoned);
    if (abandoned) return kNoAnswer;
    int fd = -1;
    QByteArray beside;
    static std::atomic<unsigned> made{0};
    Leftovers& leftovers = Leftovers::get();
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        beside = name + '.' + QByteArray::number(::getpid()) + '-' + QByteArray::number(made++);
        // Known before it is made: a create the share holds makes it later.
        if (!leftovers.add(beside)) return kNoAnswer;
        fd = ::open(beside.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, there ? 0600 : 0666);
        const int error = errno;
        if (fd < 0) leftovers.remove(beside);
        if (fd < 0 && error != EEXIST) break;
    }
    if (fd < 0) return writeInPlace(name, data, abandoned);
    std::string why;
    // Whether to go no further: a step failed, or the export was given up.
    auto stop = [&] {
        if (why.empty() && abandoned) why = kNoAnswer;
        return !why.empty();
    };
    if (!stop() && there && ::fchmod(fd, link.st_mode & 07777) != 0) why = errnoWords();
    if (!stop()) why = writeAll(fd, data, abandoned);
    if (!stop() && ::fsync(fd) != 0) why = errnoWords();
    if (::close(fd) != 0 && why.empty() && errno != EINTR) why = errnoWords();
    if (!stop() && ::rename(beside.constData(), name.constData()) != 0) why = errnoWords();
    if (!why.empty()) ::unlink(beside.constData());
    leftovers.remove(beside);
    return why;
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

struct Found {
    bool file = false;
    std::string error;
};
Found lookAt(const QString& path) { return {QFileInfo(path).isFile(), {}}; }

std::string writeFile(const QString& path, const QByteArray& data, const std::atomic<bool>&) {
    QSaveFile f(path);
    f.setDirectWriteFallback(true);
    if (f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.commit()) return {};
    return f.errorString().toStdString();
}

#endif

}  // namespace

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

void FileCalls::save(const QString& file, const QByteArray& data, bool platformAsked, view::ReplaceQuestion askReplace,
                     std::function<void(view::SaveResult)> done) {
    QPointer<QtServices> self(&services_);  // (it owns these calls)
    auto finish = [done](view::SaveResult r) {
        if (done) done(std::move(r));
    };
    auto failed = [self, file, finish](const std::string& why) {
        if (self) self->log("cannot save " + share::visibleControls(file.toStdString()) + ": " + why);
        finish({view::SaveResult::Status::Failed, why, file.toStdString()});
    };
    auto write = [this, self, data, file, finish, failed](bool go) {
        if (!go || !self) return finish({view::SaveResult::Status::Cancelled, {}, {}});
        offThread<std::string>(
            [file, data](const std::atomic<bool>& abandoned) { return writeFile(file, data, abandoned); },
            [file, finish, failed](std::optional<std::string> why) {
                if (!why) return failed(kNoAnswer);
                if (!why->empty()) return failed(*why);
                finish({view::SaveResult::Status::Saved, {}, file.toStdString()});
            });
    };
    // What is there is asked off the window's thread as well.
    offThread<Found>([file](const std::atomic<bool>&) { return lookAt(file); },
                     [file, platformAsked, askReplace, write, failed](std::optional<Found> found) {
                         if (!found) return failed(kNoAnswer);
                         if (!found->error.empty()) return failed(found->error);
                         if (found->file && !platformAsked) {
                             // Nothing is replaced without a yes.
                             if (askReplace) askReplace(QFileInfo(file).fileName().toStdString(), write);
                             else write(false);
                             return;
                         }
                         write(true);
                     });
}

}  // namespace app
