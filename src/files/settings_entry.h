#pragma once
// One choice of the settings store, as its file and the leftover watcher carry
// it, and the store as a save found it.
#include <cstdint>
#include <string>

namespace app::settings_file {

// A key of the store's General section (a plain name: letters, digits, '_') and
// its value as the file holds it (iniText, iniNumber).
struct Entry {
    std::string key, value;
};

// The store's file as a save of this process found it (or its read, before any
// save): the file there, or none, and the text the save leaves there. A save
// that the leftover watcher finishes once the process has gone is written only
// where the store is still that file or holds that text (this process's own
// save, landed late); anything else was saved since by another program, and is
// newer.
struct Found {
    bool exists = false;
    std::uint64_t dev = 0, ino = 0, size = 0;
    std::int64_t mtime = 0, ctime = 0;  // in nanoseconds
    std::uint64_t leavesHash = 0;       // textHash of the text it leaves there
    bool operator==(const Found&) const = default;
};

}  // namespace app::settings_file
