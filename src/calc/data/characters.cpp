/*
 * Answers questions about a character key from constant tables: its display data, its place in the
 * theme order and its base stats at a level. baseStat chooses between two kinds of table: full
 * ones, with a row for each of the fifteen characters, and partial ones, with one shared row and a
 * fallback for everyone else. Both kinds go through atLevel, which turns a level into a column by
 * exact match, so a row has meaning only beside kLevels. The tables are constants with static
 * storage, so returned pointers and spans stay valid for the whole run.
 */
#include "calc/data/characters.h"

#include <array>

namespace calc::data {
namespace {

// clang-format off
constexpr CharacterInfo kCharacters[] = {
    {"ganyu", "Ganyu", "cryo", "bow", 40, 0, "blue", "images/ganyu.png", "images/2021010519290354247.png"},
    {"yoimiya", "Yoimiya", "pyro", "bow", 60, 1, "red", "images/yoimiya.png", "images/yoimiyalarge.png"},
    {"ayaka", "Kamisato Ayaka", "cryo", "sword", 80, 2, "blue", "images/ayaka.png", "images/ayakalarge.png"},
    {"raiden", "Raiden Shogun", "electro", "polearm", 90, 3, "purple", "images/raiden.png", "images/Character_Raiden_Shogun_Portrait.png"},
    {"eula", "Eula", "cryo", "claymore", 80, 5, "blue", "images/eula.png", "images/2021051011361876265.png"},
    {"hutao", "Hu Tao", "pyro", "polearm", 60, 4, "red", "images/hutao.png", "images/2021022415001674243.png"},
    {"itto", "Arataki Itto", "geo", "claymore", 70, 6, "brown", "images/itto.png", "images/Arataki-Itto-Splash-Art.png"},
    {"xiao", "Xiao", "anemo", "polearm", 70, 7, "green", "images/xiao.png", "images/2021012215472837805.png"},
    {"zhongli", "Zhongli", "geo", "polearm", 40, 8, "brown", "images/zhongli.png", "images/2020112310525611957.png"},
    {"yae", "Yae Miko", "electro", "catalyst", 90, 9, "purple", "images/yaemiko.png", "images/yaemiko_splash.png"},
    {"ayato", "Kamisato Ayato", "hydro", "sword", 80, 10, "indigo", "images/ayato.png", "images/ayato_gacha_splash.png"},
    {"xingqiu", "Xingqiu", "hydro", "sword", 80, 11, "indigo", "images/xingqiu.png", "images/xingqiu_splash.png"},
    {"xiangling", "Xiangling", "pyro", "polearm", 80, 12, "red", "images/xiangling.png", "images/xiangling_splash.png"},
    {"yelan", "Yelan", "hydro", "bow", 70, 13, "indigo", "images/yelan.png", "images/yelan_splash.png"},
    {"tartaglia", "Tartaglia", "hydro", "bow", 70, 14, "indigo", "images/tartaglia.png", "images/tartaglia_gacha_splash.png"},
};
// clang-format on

constexpr std::string_view kThemeCharacters[kThemeCount] = {
    "ganyu",   "yoimiya", "ayaka", "raiden",  "hutao",     "eula",  "itto",      "xiao",
    "zhongli", "yae",     "ayato", "xingqiu", "xiangling", "yelan", "tartaglia",
};

// Fixes the column order of each LevelRow: values[i] belongs to kLevels[i], so a level added or
// moved here must be matched in every row. Level 60 is at index 6, so raiden's HP there is the
// seventh number of its row, 8373.
constexpr std::array<int, 10> kLevels = {1, 10, 20, 30, 40, 50, 60, 70, 80, 90};
using LevelRow = std::array<double, 10>;  // at kLevels

// Each row carries its own key and is found by it, so the order of rows within a table does not
// matter.
struct FullRow {
    std::string_view character;
    LevelRow values;
};

// Kept exactly as stored, also where a value breaks its row's pattern (ganyu HP and DEF
// at 30, zhongli DEF at 10, yae DEF at 60, yoimiya ATK at 10, ayaka ATK at 70): the
// engine uses them as they are.
constexpr FullRow kHp[] = {
    {"ganyu", {763, 763, 1978, 2632, 3939, 5066, 6355, 7495, 8643, 9797}},
    {"yoimiya", {791, 791, 2053, 2053, 4086, 5256, 6593, 7777, 8968, 10164}},
    {"ayaka", {1001, 1001, 2597, 2597, 5170, 6649, 8341, 9838, 11345, 12858}},
    {"raiden", {1005, 1005, 2606, 2606, 5189, 6675, 8373, 9875, 11388, 12907}},
    {"hutao", {1211, 1211, 3141, 3141, 6253, 8042, 10089, 11899, 13721, 15552}},
    {"eula", {1030, 1030, 2671, 2671, 5317, 6839, 8579, 10119, 11669, 13226}},
    {"itto", {1001, 1001, 2597, 2597, 5170, 6649, 8341, 9838, 11345, 12858}},
    {"xiao", {991, 991, 2572, 2572, 5120, 6586, 8262, 9744, 11236, 12736}},
    {"zhongli", {1144, 1144, 2967, 2967, 5908, 7599, 9533, 11243, 12965, 14695}},
    {"yae", {807, 807, 2095, 2095, 4170, 5364, 6729, 7936, 9151, 10372}},
    {"ayato", {1068, 1068, 2770, 2770, 5514, 7092, 8897, 10494, 12101, 13715}},
    {"xingqiu", {857, 857, 2202, 2202, 4257, 5420, 6735, 7897, 9060, 10222}},
    {"xiangling", {912, 912, 2342, 2342, 4529, 5766, 7164, 8401, 9638, 10875}},
    {"yelan", {1125, 1125, 2918, 2918, 5810, 7472, 9374, 11056, 12749, 14450}},
    {"tartaglia", {1020, 1020, 2646, 2646, 5268, 6776, 8500, 10025, 11561, 13103}},
};
constexpr FullRow kDef[] = {
    {"ganyu", {49, 49, 127, 169, 253, 326, 409, 482, 556, 630}},
    {"yoimiya", {48, 48, 124, 124, 247, 318, 399, 470, 542, 615}},
    {"ayaka", {61, 61, 158, 158, 315, 405, 509, 600, 692, 784}},
    {"raiden", {61, 61, 159, 159, 317, 408, 512, 604, 696, 789}},
    {"hutao", {68, 68, 177, 177, 352, 453, 568, 670, 773, 876}},
    {"eula", {58, 58, 152, 152, 302, 388, 487, 574, 662, 751}},
    {"itto", {75, 75, 194, 194, 386, 496, 622, 734, 846, 959}},
    {"xiao", {62, 62, 161, 161, 321, 413, 519, 612, 705, 799}},
    {"zhongli", {57, 557, 149, 149, 297, 382, 479, 564, 651, 738}},
    {"yae", {44, 44, 115, 115, 229, 294, 220, 435, 502, 569}},
    {"ayato", {60, 60, 155, 155, 309, 397, 499, 588, 678, 769}},
    {"xingqiu", {64, 64, 163, 163, 316, 402, 499, 585, 671, 758}},
    {"xiangling", {56, 56, 144, 144, 279, 355, 441, 517, 593, 669}},
    {"yelan", {43, 43, 111, 111, 220, 283, 355, 419, 483, 548}},
    {"tartaglia", {63, 63, 165, 165, 328, 421, 528, 623, 719, 815}},
};
constexpr FullRow kAtk[] = {
    {"ganyu", {26, 26, 68, 68, 135, 173, 217, 256, 295, 335}},
    {"yoimiya", {25, 65, 65, 65, 130, 167, 209, 247, 285, 323}},
    {"ayaka", {27, 27, 69, 69, 138, 177, 222, 238, 302, 342}},
    {"raiden", {26, 26, 68, 68, 136, 174, 219, 258, 298, 337}},
    {"hutao", {8, 8, 21, 21, 43, 55, 69, 81, 94, 106}},
    {"eula", {27, 27, 69, 69, 138, 177, 222, 262, 302, 342}},
    {"itto", {18, 18, 46, 46, 91, 117, 147, 174, 200, 227}},
    {"xiao", {27, 27, 71, 71, 140, 181, 227, 267, 308, 349}},
    {"zhongli", {20, 20, 51, 51, 101, 130, 163, 192, 222, 251}},
    {"yae", {26, 26, 69, 69, 137, 176, 220, 260, 300, 340}},
    {"ayato", {23, 23, 60, 60, 120, 155, 194, 229, 264, 299}},
    {"xingqiu", {17, 17, 43, 43, 84, 107, 133, 156, 179, 202}},
    {"xiangling", {19, 19, 48, 48, 94, 119, 148, 174, 200, 225}},
    {"yelan", {19, 19, 49, 49, 98, 126, 158, 187, 215, 244}},
    {"tartaglia", {23, 23, 61, 61, 121, 156, 195, 231, 266, 301}},
};

// A partial table: one row of values shared by the characters it lists; the others
// get the fallback.
struct PartialTable {
    std::array<std::string_view, 5> characters;  // unused slots stay empty
    LevelRow values;
    double fallback;
};
// clang-format off
constexpr PartialTable kBaseEr = {{"raiden"}, {100, 100, 100, 100, 100, 108, 116, 116, 124, 132}, 100};  // baseermap
// The first five values of each partial row equal its fallback, so up to level 40 a listed
// character reads the same as an unlisted one. Here xingqiu gets 6 at 50, 12 at both 60 and 70, 18
// at 80 and 24 at 90.
constexpr PartialTable kLevelAtkPercent = {{"xingqiu"}, {0, 0, 0, 0, 0, 6, 12, 12, 18, 24}, 0};  // levelatkpercentmap
// The row holds totals with the common 5 already in it: 24.2 at level 90 is 5 plus four steps of
// 4.8. All five slots are taken, so a sixth character needs a larger array in PartialTable.
constexpr PartialTable kBaseCr = {{"yoimiya", "itto", "xiao", "yae", "yelan"}, {5, 5, 5, 5, 5, 9.8, 14.6, 14.6, 19.4, 24.2}, 5};  // basecrmap
constexpr PartialTable kBaseCd = {{"ganyu", "ayaka", "hutao", "eula", "ayato"}, {50, 50, 50, 50, 50, 59.6, 69.2, 69.2, 78.8, 88.4}, 50};  // basecdmap
// The numbers match kLevelGeo but the listed character does not: at level 90 zhongli reads 0 here
// and 28.8 there.
constexpr PartialTable kLevelHydro = {{"tartaglia"}, {0, 0, 0, 0, 0, 7.2, 14.4, 14.4, 21.6, 28.8}, 0};  // levelhydromap
constexpr PartialTable kLevelGeo = {{"zhongli"}, {0, 0, 0, 0, 0, 7.2, 14.4, 14.4, 21.6, 28.8}, 0};  // levelgeomap
// clang-format on

const FullRow* findRow(std::span<const FullRow> table, std::string_view character) {
    for (const FullRow& r : table)
        if (r.character == character) return &r;
    return nullptr;
}

// Neither interpolates nor rounds: 80 is found at index 8 and gives values[8], while 45 or 0 gives
// nullopt.
std::optional<double> atLevel(const LevelRow& values, int level) {
    for (std::size_t i = 0; i < kLevels.size(); ++i)
        if (kLevels[i] == level) return values[i];
    return std::nullopt;
}

// An empty result has two causes that the caller cannot tell apart: no row for the character, or a
// level that is not in kLevels.
std::optional<double> fullLookup(std::span<const FullRow> table, std::string_view character, int level) {
    const FullRow* r = findRow(table, character);
    return r ? atLevel(r->values, level) : std::nullopt;
}

// The level is looked at only for a listed character. From kBaseEr at level 45, raiden gives
// nullopt but ganyu gives 100, and so does a key that names no character at all.
std::optional<double> partialLookup(const PartialTable& t, std::string_view character, int level) {
    // Unused slots are empty strings. Without the first test an empty character would match one
    // and get the shared row, for example 132 instead of 100 from kBaseEr at level 90.
    for (std::string_view c : t.characters)
        if (!c.empty() && c == character) return atLevel(t.values, level);
    return t.fallback;
}

}  // namespace

std::span<const CharacterInfo> characterinfo() { return kCharacters; }

// Compares the whole key, case included: "ayaka" is found, "Ayaka" and the English name "Kamisato
// Ayaka" are not. The pointer leads into the static table, so the caller must not free it.
const CharacterInfo* findCharacter(std::string_view key) {
    for (const CharacterInfo& c : kCharacters)
        if (c.key == key) return &c;
    return nullptr;
}

std::string_view themecharacter(int themeIndex) {
    // Both bounds are tested before the array is indexed. The order here has to agree with the
    // color field in kCharacters: index 4 gives hutao, whose color is 4, although eula stands
    // before hutao in that table.
    return themeIndex >= 0 && themeIndex < kThemeCount ? kThemeCharacters[themeIndex] : std::string_view{};
}

std::span<const std::string_view> themecharacters() { return kThemeCharacters; }

std::optional<double> baseStat(BaseStat table, std::string_view character, int level) {
    switch (table) {
    case BaseStat::Hp: return fullLookup(kHp, character, level);
    case BaseStat::Def: return fullLookup(kDef, character, level);
    case BaseStat::Atk: return fullLookup(kAtk, character, level);
    case BaseStat::ER: return partialLookup(kBaseEr, character, level);
    case BaseStat::LevelAtkPercent: return partialLookup(kLevelAtkPercent, character, level);
    case BaseStat::CR: return partialLookup(kBaseCr, character, level);
    case BaseStat::CD: return partialLookup(kBaseCd, character, level);
    case BaseStat::LevelHydro: return partialLookup(kLevelHydro, character, level);
    case BaseStat::LevelGeo: return partialLookup(kLevelGeo, character, level);
    }
    // Reached only with a value that is no named enumerator, for example from a cast. With no
    // default label, compilers that check switches can warn when a new enumerator lacks a case.
    return std::nullopt;
}

}  // namespace calc::data
