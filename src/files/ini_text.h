#pragma once
// The settings store's text, in the INI form QSettings keeps it in (its
// IniFormat, and its native format on Linux and Android): read and changed as
// text, no file call. A change touches only the lines of the keys it sets; on a
// text QSettings wrote, the bytes are those QSettings writes for the same values.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/settings_entry.h"

namespace app::settings_file {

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

}  // namespace app::settings_file
