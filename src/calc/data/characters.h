#pragma once
// Characters, theme order, base stats by level and image tables: read-only constants.
#include <optional>
#include <span>
#include <string_view>

namespace calc::data {

struct CharacterInfo {
    std::string_view key;
    std::string_view en;           // English name
    std::string_view element;      // cryo, pyro, hydro, electro, anemo, geo
    std::string_view wtype;        // bow, sword, claymore, polearm, catalyst
    int energy;                    // burst energy cost
    int color;                     // theme index 0..14
    std::string_view tcolor;       // material colour name
    std::string_view iconimage;
    std::string_view splashimage;
};

// In the table's own order (not theme order).
std::span<const CharacterInfo> characterinfo();
// nullptr for a key that is no character.
const CharacterInfo* findCharacter(std::string_view key);
// Theme index -> character key; "" outside 0..14.
std::string_view themecharacter(int themeIndex);
inline constexpr int kThemeCount = 15;

enum class BaseStat { Hp, Def, Atk, ER, LevelAtkPercent, CR, CD, LevelHydro, LevelGeo };
// The base stat of a character at a level key (1, 10, 20, ..., 90). Characters a
// partial table does not list get that table's default (ER 100, CR 5, CD 50, else 0).
// nullopt when the level is no key, or for an unknown character in HP/DEF/ATK.
std::optional<double> baseStat(BaseStat table, std::string_view character, int level);

// Image tables; nullopt for a key they do not hold.
std::optional<std::string_view> elementicon(std::string_view element);
std::optional<std::string_view> weaponimage(std::string_view weapon);       // "images/weapon/..."
std::optional<std::string_view> artifactsetimage(std::string_view setKey);  // "images/..."
std::span<const std::string_view> artifactsetkeys();  // the 20 sets in picker order

}  // namespace calc::data
