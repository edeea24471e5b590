#pragma once
// The settings store's file, read and saved without Qt: the application reads
// and saves it so, and the leftover watcher, which runs without Qt, finishes
// with it a save the application could not. Its text is ini_text.h's.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include "files/settings_entry.h"
#include "files/system_calls.h"
#include "share/file_errors.h"

namespace app::settings_file {

// A store holds a few lines; one far larger is not the application's.
inline constexpr long kMostBytes = 1 << 20;

// Sets the entries in the store's file at `path` (after its links) as it is
// now: locked against the saves of other processes (an advisory lock on the
// file itself, for the time of the save), its text read, changed (ini_text.h),
// and replaced whole as an export is (file_replace.h: written beside it, synced
// and renamed over it, its mode and owner kept), never written where it is; a
// store that another save replaced meanwhile is read again and changed anew, so
// that neither save drops the other's keys. A file that was not there is made,
// with its folders. No failure once the values are there; else why not, and the
// old file is as it was, with nothing left beside it, unless the failure says
// that what became of it cannot be told (OldFile::Unknown). While the save waits
// for a lock another process holds, `lockWait` is told (true, then false once
// it has the lock), on the saving thread. The leftover watcher is told what the
// save found (settingsFound) before it writes.
using LockWait = std::function<void(bool waiting)>;
share::FileFailure save(const std::string& path, const std::vector<Entry>& entries, const LockWait& lockWait = {});
// The same, its calls going as `going` allows: told, an interrupted one is asked
// again at a slow pace; given up, the save ends where it may.
share::FileFailure save(const std::string& path, const std::vector<Entry>& entries, const LockWait& lockWait,
                        io::Abandon& going);
// The same save where nobody is left to be told how it went: the leftover
// watcher's (startLeftoverWatcher), once the application has gone. With
// `found`, only where the store is still what the application's save found
// (Found); else the newer store stays. Where the choices are not written, the
// console says which, and why.
void saveUntold(const std::string& path, const std::vector<Entry>& entries, const Found* found, io::Abandon& going);

// Tells the leftover watcher the store at `path` as this process has read it
// (`text`, "" where there is none) and the file it was read from (`read`, the
// file as it was when it was read; null where none was there): what its later
// saves are based on until one of them finds the store itself.
void storeRead(const std::string& path, std::string_view text, const struct stat* read);
// Reads the store's file at `path` whole (no more than kMostBytes), as it is at
// the read's answer: one that another program replaced or wrote while the read
// was held is read again. The watcher is told what was read (storeRead).
io::WholeFile read(const std::string& path, const io::Abandon& going);
// A hash of a store's text (FNV-1a), the same in every process.
std::uint64_t textHash(std::string_view text);

}  // namespace app::settings_file
