#pragma once
// A file replaced whole, in plain POSIX calls (no Qt, no event loop): Export
// Data's write and the settings store's. A file is replaced whole or not at
// all, and only if what lies at the path is still what the player was asked
// about (or what the store's text was read from).
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <sys/types.h>

#include "files/system_calls.h"
#include "share/file_errors.h"

namespace app::replace {

// What lies at a path, after its links: the file they end at, or nothing there
// (a save makes the file where they end); or why it cannot be told.
struct Spot {
    bool link = false;    // a link stands at the path
    bool exists = false;  // something is where the links end
    dev_t dev = 0;
    ino_t ino = 0;
    // A file's last change (a file made where one was removed may get its
    // inode number); a folder's changes with every name made in it.
    timespec ctime{};
    mode_t mode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    std::string resolved;      // where the links end: the path itself without one
    share::FileFailure error;  // why it cannot be told; none when it can

    // A plain file (after links): a save asks before it replaces one.
    bool isFile() const { return exists && S_ISREG(mode); }
    // The same file where the links end (or nothing there, as before), unchanged:
    // a plain file's last change is the same too.
    bool sameFile(const Spot& o) const;
    // That, reached the same way: a link there as before, ending at the same name.
    bool sameSpot(const Spot& o) const;
};

// What lies at the path now.
Spot spotAt(const std::string& path);

// What became of a write: no failure once the bytes are there, or why not and
// what became of the file that was there; or what lies at the path now, when
// that is no longer what the player said yes to (nothing written).
struct Written {
    share::FileFailure failure;
    std::optional<Spot> nowThere;
};

// What a save does where no file can be made beside the file it replaces.
enum class WhereNoRoom {
    WriteInPlace,  // writes the file where it is, as below
    Refuse,        // keeps the file as it is
};

// Saves the bytes where the player said, if what lies there is still `expected`
// (what the player was asked about). A file is replaced whole or not at all:
// written beside it (a file the leftover watcher is told of), then renamed over
// it; a link is followed and the file it ends at replaced so. The new file has
// the old one's mode, and its owner where the process may give it. Where no file
// can be made beside it (WriteInPlace), the file is written where it is, once the
// room for the new bytes is taken, and put back when a write fails; where the
// put-back fails too, its old bytes are saved in a file beside it ("NAME.old"),
// which the watcher leaves. Whatever fails, the failure says what became of a file that was there
// (kept, put back, or not put back and where its bytes are). A device is written where
// it is; a pipe, a socket or a folder is refused. Nothing goes on once
// `abandoned` is set (the player has been told the file does not answer, or the
// window has gone): the file beside is removed.
Written writeFile(const std::string& path, std::string_view data, const Spot& expected, io::Abandon& abandoned,
                  WhereNoRoom noRoom = WhereNoRoom::WriteInPlace);

}  // namespace app::replace
