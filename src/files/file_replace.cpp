#include "files/file_replace.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include "files/leftover_watcher.h"
#include "files/system_calls.h"
#include "share/file_errors.h"

namespace app::replace {
namespace {

using share::FileFailure;
using Old = FileFailure::OldFile;

// A failure that leaves what lay at the name as it was.
Written asItWas(const FileFailure& why, const Spot& spot) {
    return {why.with(spot.exists ? Old::Kept : Old::None), {}};
}

// A device (/dev/null) is written where it is; a pipe, a socket or a folder is not.
bool device(const struct stat& st) { return S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode); }
FileFailure writeDevice(const std::string& name, std::string_view data, const io::Abandon& abandoned) {
    FileFailure why;
    const int fd = io::openWithoutWaiting(name.c_str(), O_WRONLY, device, &why, abandoned);
    if (fd < 0) return why;
    why = io::writeAll(fd, data, abandoned);
    if (::close(fd) != 0 && !why.failed() && errno != EINTR) why = io::lastError();
    return why;
}

// A file made beside `target` (told to the watcher before it is made), or the
// error of the last try. Its name is the target's with the tail `tail` gives for
// each try; a name too long with its tail is cut short.
struct Beside {
    int fd = -1;
    std::string path;
    int error = 0;
    dev_t dev = 0;  // the file made
    ino_t ino = 0;
};
Beside makeBeside(const std::string& target, mode_t mode, std::string (*tailOf)(int attempt),
                  const io::Abandon& abandoned) {
    const std::size_t slash = target.rfind('/');
    const std::size_t baseAt = slash == std::string::npos ? 0 : slash + 1;
    const std::string folder = target.substr(0, baseAt), base = target.substr(baseAt);
    Beside b;
    std::size_t longest = NAME_MAX;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string tail = tailOf(attempt);
        std::size_t keep = std::min<std::size_t>(base.size(), longest - std::min<std::size_t>(longest, tail.size()));
        // Cut between letters, never inside one.
        while (keep > 0 && keep < base.size() && (base[keep] & 0xC0) == 0x80) --keep;
        b.path = folder + base.substr(0, keep) + tail;
        // A file of the player's by that name is never the watcher's to remove.
        struct stat st {};
        if (io::again(abandoned, [&] { return ::lstat(b.path.c_str(), &st); }) == 0) {
            b.error = EEXIST;
            continue;
        }
        // (None once the process, with no watcher left, has removed those itself at its end.)
        if (!watchLeftover(b.path)) {
            b.error = ECANCELED;
            break;
        }
        bool interrupted = false;
        b.fd = io::again(abandoned, [&] {
            const int fd = ::open(b.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            interrupted = interrupted || (fd < 0 && errno == EINTR);
            return fd;
        });
        b.error = errno;
        struct stat made {};
        if (b.fd >= 0 && io::again([&] { return ::fstat(b.fd, &made); }) == 0) {
            b.dev = made.st_dev;
            b.ino = made.st_ino;
        }
        if (b.fd >= 0) return b;
        // The name was free just above: an interrupted create made it all the same.
        if (b.error == EEXIST && interrupted) io::again([&] { return ::unlink(b.path.c_str()); });
        forgetLeftover(b.path);
        // A file system whose names are shorter: once more with a short one.
        if (b.error == ENAMETOOLONG && longest > 32) longest = 32;
        else if (b.error != EEXIST) break;
    }
    return b;
}

// The file beside for the new bytes: "<name>.<pid>-N".
std::string newTail(int) {
    static std::atomic<unsigned> made{0};
    return '.' + std::to_string(::getpid()) + '-' + std::to_string(made++);
}
// The file beside that keeps a spoilt file's old bytes, named for the player:
// "<name>.old", else "<name>.old-2" and on.
std::string oldTail(int attempt) { return attempt == 0 ? ".old" : ".old-" + std::to_string(attempt + 1); }

// Saves a file's old bytes beside it, when it could not be given them back:
// where they are, or "" when no file could take them. Once whole and synced the
// file is the player's, never the watcher's to remove.
std::string keepBeside(const Spot& spot, std::string_view old) {
    const Beside b = makeBeside(spot.resolved, spot.mode & 07777, oldTail, io::Abandon::none());
    if (b.fd < 0) return {};
    const bool whole =
        !io::writeAll(b.fd, old, io::Abandon::none()).failed() && io::again([&] { return ::fsync(b.fd); }) == 0;
    if (::close(b.fd) == 0 && whole) {
        forgetLeftover(b.path);
        // Its name lasts too, as far as the folder can be synced: it is there now.
        io::syncFolderOf(b.path);
        return b.path;
    }
    io::again([&] { return ::unlink(b.path.c_str()); });
    forgetLeftover(b.path);
    return {};
}

// Why a failure of the file beside sends the write to the file itself: the
// folder takes no new file, or the disk has no room for a second copy.
bool noRoomBeside(int error) {
#ifdef EDQUOT
    if (error == EDQUOT) return true;
#endif
    return error == ENOSPC || error == EACCES || error == EPERM;
}

// Where no file can be made beside it, the file is written where it is, but only
// once the room for the new bytes has been taken without cutting it (so that no
// byte of it changes before they all fit), and put back as it was when a write
// fails all the same (or, where that fails too, its old bytes saved beside it).
// A file that holds more than kMostPutBack, or a system that cannot take the room
// first, keeps its file and `besideWhy`.
constexpr off_t kMostPutBack = 64 << 20;
Written writeOver(const Spot& spot, std::string_view data, const FileFailure& besideWhy, io::Abandon& abandoned) {
    const int fd = io::again(abandoned, [&] {
        return ::open(spot.resolved.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    });
    if (fd < 0) return asItWas(errno == ELOOP ? besideWhy : io::failureOf(abandoned), spot);
    struct stat st {};
    if (io::again(abandoned, [&] { return ::fstat(fd, &st); }) != 0 || st.st_dev != spot.dev ||
        st.st_ino != spot.ino || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {{}, spotAt(spot.resolved)};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    io::WholeFile old;
    if (st.st_size <= kMostPutBack) old = io::readAll(fd, kMostPutBack, abandoned);
    bool room = st.st_size <= kMostPutBack && !old.failure.failed() && !old.tooLarge && !abandoned &&
                io::again(abandoned, [&] { return ::lseek(fd, 0, SEEK_SET); }) == 0;
#ifdef __linux__
    room =
        room && (data.empty() || io::again(abandoned, [&] {
                                     return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(data.size()));
                                 }) == 0);
#else
    room = false;
#endif
    if (!room || !abandoned.beginChange()) {
        ::close(fd);
        return asItWas(abandoned ? FileFailure::noAnswer() : besideWhy, spot);
    }
    FileFailure why = io::writeAll(fd, data, abandoned);
    if (!why.failed() && static_cast<off_t>(data.size()) < st.st_size &&
        io::again(abandoned, [&] { return ::ftruncate(fd, static_cast<off_t>(data.size())); }) != 0)
        why = io::lastError();
    if (!why.failed() && io::again(abandoned, [&] { return ::fsync(fd); }) != 0) why = io::lastError();
    if (why.failed()) {
        // Back as it was: its own blocks take its bytes again. Only a put-back
        // whose every step succeeded says so; else its old bytes go beside it.
        const bool back = io::again([&] { return ::lseek(fd, 0, SEEK_SET); }) == 0 &&
                          !io::writeAll(fd, old.bytes, io::Abandon::none()).failed() &&
                          io::again([&] { return ::ftruncate(fd, static_cast<off_t>(old.bytes.size())); }) == 0 &&
                          io::again([&] { return ::fsync(fd); }) == 0;
        ::close(fd);
        return {why.with(back ? Old::PutBack : Old::NotPutBack, back ? std::string() : keepBeside(spot, old.bytes)),
                {}};
    }
    // Written and synced, yet the system reports a failure at the end: what the
    // file holds now is not known.
    if (::close(fd) != 0 && errno != EINTR)
        return {io::lastError().with(Old::NotPutBack, keepBeside(spot, old.bytes)), {}};
    return {};
}

// The file beside given the old one's owner, where the process may (run as
// root, a player's file stays the player's; else at least its group, where the
// player is in it), then its mode, which a change of owner may clear.
FileFailure ownedAsBefore(int fd, const Spot& spot, const io::Abandon& abandoned) {
    struct stat st {};
    if (io::again(abandoned, [&] { return ::fstat(fd, &st); }) != 0) return io::failureOf(abandoned);
    if ((st.st_uid != spot.uid || st.st_gid != spot.gid) &&
        io::again(abandoned, [&] { return ::fchown(fd, spot.uid, spot.gid); }) != 0) {
        if (errno != EPERM) return io::failureOf(abandoned);
        if (st.st_gid != spot.gid &&
            io::again(abandoned, [&] { return ::fchown(fd, static_cast<uid_t>(-1), spot.gid); }) != 0 &&
            errno != EPERM)
            return io::failureOf(abandoned);
    }
    if (io::again(abandoned, [&] { return ::fchmod(fd, spot.mode & 07777); }) != 0) return io::failureOf(abandoned);
    return {};
}

// A rename made: its folder synced, so that the new name lasts through a power
// cut as the bytes do; where that fails, whether it lasts is not known.
Written renamed(const Spot& spot, const io::Abandon& abandoned) {
    const FileFailure why = io::syncFolderOf(spot.resolved, abandoned);
    if (why.failed()) return {why.with(Old::Unknown), {}};
    return {};
}

// A rename answered with an error may have been made all the same (a share
// that made it, then answered an error, as an NFS retransmit answers ENOENT):
// what lies at the name tells what became of it. The file written beside:
// saved; what lay there before: as it was; anything else, or nothing that can
// be told: not known.
Written afterFailedRename(const FileFailure& why, const Beside& beside, const Spot& spot,
                          const io::Abandon& abandoned) {
    const Spot there = spotAt(spot.resolved);
    if (there.error.failed()) return {why.with(Old::Unknown), {}};
    if (there.exists && there.dev == beside.dev && there.ino == beside.ino) return renamed(spot, abandoned);
    if (there.sameFile(spot)) return asItWas(why, spot);
    return {why.with(Old::Unknown), {}};
}

// Moves the file beside to where the links end, if what lies there is still
// what the player said yes to; a file that was not there is never replaced.
// Nothing is renamed once the call has been given up on; a rename begun is
// finished, however late its answer.
Written putInPlace(const std::string& name, const Beside& beside, const Spot& spot, io::Abandon& abandoned) {
    const Spot now = spotAt(name);
    if (now.error.failed()) return asItWas(now.error, spot);
    if (!now.sameSpot(spot)) return {{}, now};
    if (!abandoned.beginChange()) return asItWas(FileFailure::noAnswer(), spot);
    if (!spot.exists) {
        if (io::again(abandoned, [&] {
                return ::renameat2(AT_FDCWD, beside.path.c_str(), AT_FDCWD, spot.resolved.c_str(), RENAME_NOREPLACE);
            }) == 0)
            return renamed(spot, abandoned);
        if (errno == EEXIST) {
            // (An interrupted rename may have been made: then the file there is the one written.)
            const Spot there = spotAt(name);
            if (there.exists && there.dev == beside.dev && there.ino == beside.ino) return renamed(spot, abandoned);
            return {{}, there};
        }
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return afterFailedRename(io::lastError(), beside, spot, abandoned);
        // (A file system that cannot tell: the look just above has to do.)
    }
    if (io::again(abandoned, [&] { return ::rename(beside.path.c_str(), spot.resolved.c_str()); }) != 0)
        return afterFailedRename(io::lastError(), beside, spot, abandoned);
    return renamed(spot, abandoned);
}

}  // namespace

bool Spot::sameFile(const Spot& o) const {
    return exists == o.exists &&
           (!exists || (dev == o.dev && ino == o.ino &&
                        (!S_ISREG(mode) || (ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec))));
}

bool Spot::sameSpot(const Spot& o) const { return link == o.link && resolved == o.resolved && sameFile(o); }

Spot spotAt(const std::string& path) {
    Spot s;
    s.resolved = path;
    struct stat st {};
    for (int links = 0;; ++links) {
        if (io::again([&] { return ::lstat(s.resolved.c_str(), &st); }) != 0) {
            if (errno != ENOENT) s.error = io::lastError();
            return s;
        }
        if (!S_ISLNK(st.st_mode)) break;
        if (links == 40) {
            s.error = FileFailure::system(ELOOP);
            return s;
        }
        s.link = true;
        char to[PATH_MAX];
        const ssize_t n = io::again([&] { return ::readlink(s.resolved.c_str(), to, sizeof to); });
        if (n < 0) {
            s.error = io::lastError();
            return s;
        }
        std::string next(to, static_cast<std::size_t>(n));
        if (!next.starts_with('/')) {
            const std::size_t slash = s.resolved.rfind('/');
            next.insert(0, slash == std::string::npos ? std::string() : s.resolved.substr(0, slash + 1));
        }
        s.resolved = next;
    }
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.ctime = st.st_ctim;
    s.mode = st.st_mode;
    s.uid = st.st_uid;
    s.gid = st.st_gid;
    return s;
}

Written writeFile(const std::string& path, std::string_view data, const Spot& expected, io::Abandon& abandoned,
                  WhereNoRoom noRoom) {
    const Spot spot = spotAt(path);
    if (spot.error.failed()) return {spot.error};
    // Another file or a link where there was none: the player is asked again.
    // Nothing there at all: nothing can be lost.
    if (!spot.sameSpot(expected) && (spot.exists || spot.link)) return {{}, spot};
    if (abandoned) return {FileFailure::noAnswer()};
    if (spot.exists && !S_ISREG(spot.mode)) return {writeDevice(spot.resolved, data, abandoned)};
    // A file the player may not write is not replaced either.
    if (spot.exists && io::again(abandoned, [&] { return ::access(spot.resolved.c_str(), W_OK); }) != 0)
        return asItWas(io::failureOf(abandoned), spot);
    Beside beside = makeBeside(spot.resolved, spot.exists ? 0600 : 0666, newTail, abandoned);
    const bool inPlace = spot.exists && noRoom == WhereNoRoom::WriteInPlace;
    if (beside.fd < 0) {
        if (beside.error == EINTR && abandoned) return asItWas(FileFailure::noAnswer(), spot);
        const FileFailure besideWhy = FileFailure::system(beside.error);
        if (inPlace && noRoomBeside(beside.error)) return writeOver(spot, data, besideWhy, abandoned);
        return asItWas(besideWhy, spot);
    }
    FileFailure failed;  // the first step that failed, or the player was told the file does not answer
    auto going = [&] {
        if (!failed.failed() && abandoned) failed = FileFailure::noAnswer();
        return !failed.failed();
    };
    if (going() && spot.exists) failed = ownedAsBefore(beside.fd, spot, abandoned);
    if (going()) failed = io::writeAll(beside.fd, data, abandoned);
    if (going() && io::again(abandoned, [&] { return ::fsync(beside.fd); }) != 0) failed = io::failureOf(abandoned);
    if (::close(beside.fd) != 0 && !failed.failed() && errno != EINTR) failed = io::lastError();
    const bool written = going();
    Written done;
    if (written) done = putInPlace(path, beside, spot, abandoned);
    if (!written || done.failure.failed() || done.nowThere) io::again([&] { return ::unlink(beside.path.c_str()); });
    forgetLeftover(beside.path);
    if (written) return done;
    using Cause = FileFailure::Cause;
    if (failed.cause == Cause::System && inPlace && noRoomBeside(failed.code))
        return writeOver(spot, data, failed, abandoned);
    return asItWas(failed, spot);
}

}  // namespace app::replace
