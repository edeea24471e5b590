#pragma once
// One choice of the settings store, as its file and the leftover watcher carry it.
#include <string>

namespace app::settings_file {

// A key of the store's General section (a plain name: letters, digits, '_') and
// its value as the file holds it (iniText, iniNumber).
struct Entry {
    std::string key, value;
};

}  // namespace app::settings_file
