#include "files/settings_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/file_replace.h"
#include "files/ini_text.h"
#include "files/leftover_watcher.h"
#include "files/system_calls.h"

#include "share/file_errors.h"
#include "share/shown_text.h"

namespace app::settings_file {
namespace {

bool plainFile(const struct stat& st) { return S_ISREG(st.st_mode); }

// The store's file, locked against the saves of other processes while one is
// made (an advisory lock on the file itself: no file is left for it, and
// QSettings' readers do not heed it), and what it holds. A store replaced while
// the lock was waited for is not the store any more: `moved`, and the next one
// is locked. Where the system keeps no such locks the save goes on without.
struct Locked {
    Locked() = default;
    Locked(const Locked&) = delete;
    ~Locked() {
        if (fd >= 0) ::close(fd);
    }
    int fd = -1;
    struct stat st {};  // the file locked
    bool moved = false;
    replace::Spot spot;  // what lies at the path, locked
    std::string text;
    share::FileFailure failure;
};
void lockStore(const std::string& path, const replace::Spot& spot, const LockWait& lockWait, const io::Abandon& going,
               Locked& l) {
    l.spot = spot;
    if (!spot.exists) return;
    // Opened for writing where it may be (a share that keeps such locks on its
    // server takes an exclusive one only so), else for reading.
    l.fd = io::openWithoutWaiting(spot.resolved.c_str(), O_RDWR, plainFile, &l.failure, going);
    if (l.fd < 0 && l.failure.cause == share::FileFailure::Cause::System &&
        (l.failure.code == EACCES || l.failure.code == EROFS || l.failure.code == EPERM)) {
        l.failure = {};
        l.fd = io::openWithoutWaiting(spot.resolved.c_str(), O_RDONLY, plainFile, &l.failure, going);
    }
    if (l.fd < 0) return;
    // Held by another (a backup or sync tool, another instance's save): waited
    // for, and the caller told while it waits.
    if (io::again(going, [&] { return ::flock(l.fd, LOCK_EX | LOCK_NB); }) != 0 && errno == EWOULDBLOCK) {
        if (lockWait) lockWait(true);
        const int locked = io::again(going, [&] { return ::flock(l.fd, LOCK_EX); });
        if (lockWait) lockWait(false);
        if (locked != 0 && errno == EINTR) {
            l.failure = io::failureOf(going);
            return;
        }
    }
    if (io::again(going, [&] { return ::fstat(l.fd, &l.st); }) != 0) {
        l.failure = io::failureOf(going);
        return;
    }
    l.spot = replace::spotAt(path);
    l.moved = !l.spot.error.failed() && (!l.spot.exists || l.spot.dev != l.st.st_dev || l.spot.ino != l.st.st_ino);
    if (l.spot.error.failed() || l.moved) return;
    io::WholeFile f = io::readAll(l.fd, kMostBytes, going);
    l.failure = f.tooLarge ? share::FileFailure::system(EFBIG) : f.failure;
    l.text = std::move(f.bytes);
}

// The folders that lead to `file`, made where they are missing (as QSettings
// makes them for the platform's store on the first save), each synced in the
// folder that holds it.
void makeFolders(const std::string& file) {
    const std::size_t last = file.rfind('/');
    struct stat st {};
    if (last == std::string::npos || last == 0 ||
        io::again([&] { return ::stat(file.substr(0, last).c_str(), &st); }) == 0)
        return;
    for (std::size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1))
        if (io::again([&] { return ::mkdir(file.substr(0, slash).c_str(), 0777); }) == 0)
            io::syncFolderOf(file.substr(0, slash));
}

std::int64_t nanoseconds(const timespec& t) { return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec; }

// The file at a store's path (none where `st` is null) and the text a save leaves there.
Found foundAt(const struct stat* st, std::string_view leaves) {
    Found f;
    f.leavesHash = textHash(leaves);
    if (!st) return f;
    f.exists = true;
    f.dev = st->st_dev;
    f.ino = st->st_ino;
    f.size = static_cast<std::uint64_t>(st->st_size);
    f.mtime = nanoseconds(st->st_mtim);
    f.ctime = nanoseconds(st->st_ctim);
    return f;
}

// Whether the store, locked, is still what a save found: the same file, not
// written since, or the text that save left there.
bool stillFound(const Found& found, const Locked& store) {
    Found now = foundAt(store.fd >= 0 ? &store.st : nullptr, store.text);
    if (now.exists && now.leavesHash == found.leavesHash) return true;
    now.leavesHash = found.leavesHash;
    return now == found;
}

// save, and where `onlyOn` is given, only where the store is still that:
// else nothing is written and `newer` is set.
share::FileFailure saveWhereFound(const std::string& path, const std::vector<Entry>& entries,
                                  const LockWait& lockWait, io::Abandon& going, const Found* onlyOn, bool* newer) {
    using Old = share::FileFailure::OldFile;
    // Another process's save waits for the lock; one that lands all the same
    // between the read and the rename (a store made meanwhile, a system without
    // locks) stops the rename, and the store is read again, this save's keys
    // set in what the other left.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const replace::Spot spot = replace::spotAt(path);
        if (spot.error.failed()) return spot.error;
        Locked store;
        lockStore(path, spot, lockWait, going, store);
        if (store.spot.error.failed()) return store.spot.error;
        if (store.failure.failed()) return store.failure;
        if (store.moved) continue;
        const std::string changed = withEntries(store.text, entries);
        if (onlyOn && !stillFound(*onlyOn, store)) {
            *newer = true;
            return {};
        }
        if (!onlyOn) settingsFound(path, foundAt(store.fd >= 0 ? &store.st : nullptr, changed));
        if (changed == store.text) return {};
        if (!spot.exists) makeFolders(spot.resolved);
        const replace::Written w = replace::writeFile(path, changed, store.spot, going, replace::WhereNoRoom::Refuse);
        if (w.nowThere && w.nowThere->error.failed()) return w.nowThere->error;
        if (w.nowThere) continue;
        // The store's own words say what became of the choices: a store that
        // was not replaced is as it was, unless that cannot be told.
        return w.failure.old == Old::Unknown ? w.failure : w.failure.with(Old::None);
    }
    return share::FileFailure::system(EBUSY);
}

}  // namespace

share::FileFailure save(const std::string& path, const std::vector<Entry>& entries, const LockWait& lockWait,
                        io::Abandon& going) {
    return saveWhereFound(path, entries, lockWait, going, nullptr, nullptr);
}

share::FileFailure save(const std::string& path, const std::vector<Entry>& entries, const LockWait& lockWait) {
    // Never given up: a save the share holds lands when it answers.
    io::Abandon untimed;
    return save(path, entries, lockWait, untimed);
}

void saveUntold(const std::string& path, const std::vector<Entry>& entries, const Found* found, io::Abandon& going) {
    bool newer = false;
    const share::FileFailure failure = saveWhereFound(path, entries, {}, going, found, &newer);
    if (!newer && !failure.failed()) return;
    std::string line = "leftover watcher: the settings " + share::visibleFormats(path) +
                       (newer ? " were saved by another program since these choices were made: the newer file stays"
                              : " cannot be saved: " + share::fileFailureMessage(failure).english()) +
                       ", and these are not written:";
    for (const Entry& e : entries) line += ' ' + e.key + '=' + share::visibleFormats(e.value);
    line += '\n';
    std::fputs(line.c_str(), stderr);
}

void storeRead(const std::string& path, std::string_view text, const struct stat* read) {
    settingsFound(path, foundAt(read, text));
}

io::WholeFile read(const std::string& path, const io::Abandon& going) {
    io::WholeFile f;
    for (int attempt = 0; attempt < 16; ++attempt) {
        f = io::readFile(path.c_str(), kMostBytes, going);
        if (f.failure.failed() || f.tooLarge) break;
        // The store at the read's answer: another program's save may have
        // replaced it (or written it) while the read was held.
        struct stat now {};
        const bool there = io::again(going, [&] { return ::stat(path.c_str(), &now); }) == 0;
        if (!there && errno != ENOENT) break;
        if (foundAt(&f.before, "") == foundAt(there ? &now : nullptr, "")) break;
    }
    const bool none = f.failure.cause == share::FileFailure::Cause::System && f.failure.code == ENOENT;
    if (none) storeRead(path, "", nullptr);
    else if (!f.failure.failed() && !f.tooLarge) storeRead(path, f.bytes, &f.before);
    return f;
}

std::uint64_t textHash(std::string_view text) {
    std::uint64_t h = 14695981039346656037ULL;
    for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return h;
}


}  // namespace app::settings_file
