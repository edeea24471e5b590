#pragma once
// Reading a build text back: the whole text is checked against the key table
// first, and only a text with no fault is stored. A refused text changes nothing.
//
// Rules: the top level is one JSON object; keys 1..124 are required, keys
// 125..190 optional (missing or null keeps the field); an integer key takes an
// integer literal that fits an int (80, not 80.0, 8e1 or 3000000000); a
// floating-point key takes any number within -1e9..1e9 (5 is stored as 5.0); a
// switch takes true or false; values the engine looks up must lie in their
// tables, the enemy level within 1..100, the manual base ATK within
// -1000000..1000000 (keytables.h).
// Unknown weapon and set keys are allowed, and so are members the table does not
// name. A number beyond the double range is refused, named by its key (by its
// line and column where it is no member of the build). When a key appears twice,
// the last member counts.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/state/buildmap.h"
#include "calc/state/registry.h"
#include "share/message.h"

namespace share {

struct CheckedBuild {
    struct Entry {
        const calc::FieldInfo* field;
        std::optional<calc::BuildValue> value;  // none: an optional key the text leaves out
    };
    std::string character;
    int themeIndex = 0;
    std::vector<Entry> entries;  // keys 2..190 in read order
};

struct BuildCheck {
    std::optional<CheckedBuild> build;
    // Names the key and the problem ("level: expected an integer, got a string");
    // never repeats a string of the text. "" when the build is sound.
    std::string error;
    Message why;  // the same, for the player's language
};

BuildCheck checkBuildText(std::string_view text);

// Strict UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool isUtf8(std::string_view bytes);

// The order the keys are stored in: the table's, except that the manual HP%,
// DEF% and Energy Recharge% pairs come right after the ATK% pair.
std::span<const calc::FieldInfo* const> buildReadOrder();

using LogLine = std::function<void(const std::string&)>;

// Stores a checked build: `currentcharacter`, `manualset`, then every entry in
// read order, with the weapon catalog right after `weapon`, the set flags right
// after `artifactBselect` and the text field of each typed value that is given;
// last the tick counts. The caller sets the theme index in the same state update.
// `log` gets the console lines (level, set A, Bennet's base ATK).
void applyBuild(calc::MyHomePageState& s, const CheckedBuild& b, const LogLine& log = {});

}  // namespace share
