#pragma once
// Characters, theme order, base stats by level and image tables: read-only constants.
#include <optional>
#include <span>
#include <string_view>

namespace calc::data {

struct CharacterInfo {
    std::string_view key;
    std::string_view en;       // English name
    std::string_view element;  // cryo, pyro, hydro, electro, anemo, geo
    std::string_view wtype;    // bow, sword, claymore, polearm, catalyst
    int energy;                // burst energy cost
    int color;                 // theme index 0..14
    std::string_view tcolor;   // material colour name
    std::string_view iconimage;
    std::string_view splashimage;
};

// In the table's own order (not theme order).
std::span<const CharacterInfo> characterinfo();
// nullptr for a key that is no character.
const CharacterInfo* findCharacter(std::string_view key);
inline constexpr int kThemeCount = 15;
// Theme index -> character key; "" outside 0..14.
std::string_view themecharacter(int themeIndex);
// The fifteen keys in theme order (index 0..14).
std::span<const std::string_view> themecharacters();

enum class BaseStat { Hp, Def, Atk, ER, LevelAtkPercent, CR, CD, LevelHydro, LevelGeo };
// The base stat of a character at a level key (1, 10, 20, ..., 90). A character that
// a partial table does not list gets that table's default at any level (ER 100, CR 5,
// CD 50, else 0). nullopt when a listed character's level is no key, and for a key that
// HP, DEF or ATK do not list.
std::optional<double> baseStat(BaseStat table, std::string_view character, int level);

struct ImageEntry {
    std::string_view key;
    std::string_view path;
};
// The image tables in their listed order; the set images in picker order.
std::span<const ImageEntry> elementiconmap();
std::span<const ImageEntry> weaponimagemap();       // 62 entries
std::span<const ImageEntry> artifactsetimagemap();  // 20 entries

// Lookups in the image tables; nullopt for a key they do not hold.
std::optional<std::string_view> elementicon(std::string_view element);
std::optional<std::string_view> weaponimage(std::string_view weapon);       // "images/weapon/..."
std::optional<std::string_view> artifactsetimage(std::string_view setKey);  // "images/..."
// The 20 set keys in picker order.
std::span<const std::string_view> artifactsetkeys();

}  // namespace calc::data
