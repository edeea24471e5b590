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
void lockStore(const std::string& path, const replace::Spot& spot, const LockWait& lockWait, Locked& l) {
    l.spot = spot;
    if (!spot.exists) return;
    // Opened for writing where it may be (a share that keeps such locks on its
    // server takes an exclusive one only so), else for reading.
    l.fd = io::openWithoutWaiting(spot.resolved.c_str(), O_RDWR, plainFile, &l.failure);
    if (l.fd < 0 && l.failure.cause == share::FileFailure::Cause::System &&
        (l.failure.code == EACCES || l.failure.code == EROFS || l.failure.code == EPERM)) {
        l.failure = {};
        l.fd = io::openWithoutWaiting(spot.resolved.c_str(), O_RDONLY, plainFile, &l.failure);
    }
    if (l.fd < 0) return;
    // Held by another (a backup or sync tool, another instance's save): waited
    // for, and the caller told while it waits.
    if (::flock(l.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        if (lockWait) lockWait(true);
        while (::flock(l.fd, LOCK_EX) != 0 && errno == EINTR) {}
        if (lockWait) lockWait(false);
    }
    if (::fstat(l.fd, &l.st) != 0) {
        l.failure = io::lastError();
        return;
    }
    l.spot = replace::spotAt(path);
    l.moved = !l.spot.error.failed() && (!l.spot.exists || l.spot.dev != l.st.st_dev || l.spot.ino != l.st.st_ino);
    if (l.spot.error.failed() || l.moved) return;
    io::WholeFile f = io::readAll(l.fd, kMostBytes, io::Abandon::none());
    l.failure = f.tooLarge ? share::FileFailure::system(EFBIG) : f.failure;
    l.text = std::move(f.bytes);
}

// The folders that lead to `file`, made where they are missing (as QSettings
// makes them for the platform's store on the first save), each synced in the
// folder that holds it.
void makeFolders(const std::string& file) {
    const std::size_t last = file.rfind('/');
    struct stat st {};
    if (last == std::string::npos || last == 0 || ::stat(file.substr(0, last).c_str(), &st) == 0) return;
    for (std::size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1))
        if (::mkdir(file.substr(0, slash).c_str(), 0777) == 0) io::syncFolderOf(file.substr(0, slash));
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
                                  const LockWait& lockWait, const Found* onlyOn, bool* newer) {
    using Old = share::FileFailure::OldFile;
    // Another process's save waits for the lock; one that lands all the same
    // between the read and the rename (a store made meanwhile, a system without
    // locks) stops the rename, and the store is read again, this save's keys
    // set in what the other left.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const replace::Spot spot = replace::spotAt(path);
        if (spot.error.failed()) return spot.error;
        Locked store;
        lockStore(path, spot, lockWait, store);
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
        // Never given up: a save the share holds lands when it answers.
        io::Abandon untimed = io::Abandon::none();
        const replace::Written w =
            replace::writeFile(path, changed, store.spot, untimed, replace::WhereNoRoom::Refuse);
        if (w.nowThere && w.nowThere->error.failed()) return w.nowThere->error;
        if (w.nowThere) continue;
        // The store's own words say what became of the choices: a store that
        // was not replaced is as it was, unless that cannot be told.
        return w.failure.old == Old::Unknown ? w.failure : w.failure.with(Old::None);
    }
    return share::FileFailure::system(EBUSY);
}

}  // namespace

share::FileFailure save(const std::string& path, const std::vector<Entry>& entries, const LockWait& lockWait) {
    return saveWhereFound(path, entries, lockWait, nullptr, nullptr);
}

void saveUntold(const std::string& path, const std::vector<Entry>& entries, const Found* found) {
    bool newer = false;
    saveWhereFound(path, entries, {}, found, &newer);
    if (!newer) return;
    std::string line = "leftover watcher: the settings " + share::visibleControls(path) +
                       " were saved by another program since these choices were made: the newer file stays, and "
                       "these are not written:";
    for (const Entry& e : entries) line += ' ' + e.key + '=' + share::visibleControls(e.value);
    line += '\n';
    std::fputs(line.c_str(), stderr);
}

void storeRead(const std::string& path, std::string_view text) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) settingsFound(path, foundAt(&st, text));
    else if (errno == ENOENT) settingsFound(path, foundAt(nullptr, text));
}

std::uint64_t textHash(std::string_view text) {
    std::uint64_t h = 14695981039346656037ULL;
    for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return h;
}


}  // namespace app::settings_file
