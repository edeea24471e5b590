#pragma once
// The settings store's file, in the INI form QSettings keeps it in (its IniFormat,
// and its native format on Linux and Android), read and changed without Qt: the
// application reads and saves it so, and the leftover watcher, which runs
// without Qt, finishes with it a save the application could not. A save changes
// only the lines of the keys it sets; on a file QSettings wrote, the bytes are
// those QSettings writes for the same values.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/settings_entry.h"
#include "share/file_errors.h"

namespace app::settings_file {

// A store holds a few lines; one far larger is not the application's.
inline constexpr long kMostBytes = 1 << 20;

// A text (UTF-8) as QSettings writes a string value, escaped and quoted.
std::string iniText(std::string_view utf8);
// A number as QSettings writes an int value.
std::string iniNumber(long long n);

// What QSettings reads from the store's text: each key ("group/key"; one of
// General without a group) and its value where that is one text; nullopt for
// one it reads as another type (a list, where a comma stands outside quotes;
// "@Variant(…)" and the like).
std::map<std::string, std::optional<std::string>> valuesIn(std::string_view text);

// `text` with each entry set in its section (a key "group/key" in [group], any
// other in General): the line that holds the key (the last, the one read)
// replaced, or a line added among the section's keys where their order puts
// it, or the section added where QSettings writes it (General at the top, the
// others by their names); every other byte kept, and a line added ends as the
// text's lines do (CR LF or LF).
std::string withEntries(std::string_view text, const std::vector<Entry>& entries);

// Sets the entries in the store's file at `path` (after its links) as it is
// now: locked against the saves of other processes (an advisory lock on the
// file itself, for the time of the save), its text read, changed (withEntries),
// and replaced whole as an export is (file_replace.h: written beside it, synced
// and renamed over it, its mode and owner kept), never written where it is; a
// store that another save replaced meanwhile is read again and changed anew, so
// that neither save drops the other's keys. A file that was not there is made,
// with its folders. No failure once the values are there; else why not, and the
// old file is as it was, with nothing left beside it, unless the failure says
// that what became of it cannot be told (OldFile::Unknown).
share::FileFailure save(const std::string& path, const std::vector<Entry>& entries);
// The same save where nobody is left to be told how it went: the leftover
// watcher's (startLeftoverWatcher), once the application has gone.
void saveUntold(const std::string& path, const std::vector<Entry>& entries);

}  // namespace app::settings_file
