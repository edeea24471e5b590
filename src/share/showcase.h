#pragma once
// The player-showcase service: the request address, the reading of a reply into
// eight character slots, and the import of one showcased character (the main
// stats of the sands, goblet and circlet and the sub stats of all five pieces).
// Like the build text, an entry is checked whole before anything is stored.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/state/buildmap.h"
#include "calc/state/registry.h"
#include "share/message.h"

namespace share {

inline constexpr std::size_t kShowcaseSlots = 8;

struct AvatarId {
    long long avatarId;
    std::string_view character;
};
// avatarIdMap: the fifteen characters of the calculator by their showcase id.
std::span<const AvatarId> avatarIdMap();
std::optional<std::string_view> characterOfAvatar(long long avatarId);

// base + "/u/" + uid + "/__data.json?key=" + the key percent-encoded; trailing
// slashes of the base are dropped so that the path never doubles one.
std::string showcaseUrl(std::string_view base, std::string_view uid, std::string_view key);
// Every byte but a letter, a digit and - . _ ~ as %XX.
std::string percentEncoded(std::string_view text);
// The text with every occurrence of the secret, as it is and percent-encoded,
// replaced by `mark`, for logs and messages.
std::string withoutSecret(std::string text, std::string_view secret, std::string_view mark);
// withoutSecret with "***".
std::string redactKey(std::string text, std::string_view key);

using ShowcaseSlots = std::vector<std::optional<std::string>>;

struct ShowcaseReply {
    bool ok = false;
    std::string error;         // why the body was not taken ("" when ok)
    Message why;               // the same, for the player's language
    ShowcaseSlots characters;  // the eight slots when ok
};
// The slots of a reply body: slot i names the character of entry i of
// `avatarInfoList` when that entry has exactly six `equipList` entries and an
// `avatarId` of the table; a body without that list gives eight empty slots. A
// body that is no JSON object is refused.
ShowcaseReply fillshowcaseslots(std::string_view body);

struct FieldWrite {
    const calc::FieldInfo* field = nullptr;
    calc::BuildValue value;
};
struct CheckedShowcase {
    std::string character;
    int themeIndex = 0;
    std::vector<FieldWrite> writes;  // in the order they are stored
};
struct ShowcaseCheck {
    std::optional<CheckedShowcase> entry;
    std::string error;  // names the piece and the member: "circlet: flat missing"
    Message why;        // the same, for the player's language
};
// Checks entry `slot` of the stored reply against the slot list it was shown
// with: every member the import reads must be there and of its kind. A main
// stat that is no name of its piece's column (another name, a number, none)
// leaves that category as it was; a sub stat whose id is missing, null, no text
// or outside the table is passed over; a whole number on a percent stem is taken
// as a double.
ShowcaseCheck checkShowcaseEntry(std::string_view showcasedata, const ShowcaseSlots& slots, std::size_t slot);

// Stores a checked entry (`currentcharacter`, each piece's ten sub stats cleared
// and then filled, the main-stat categories), then the tick counts. Sets no
// `manualset`; the caller sets the theme index in the same state update.
void applyShowcase(calc::MyHomePageState& s, const CheckedShowcase& c);

}  // namespace share
