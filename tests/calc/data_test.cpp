/*
 * Checks the constant tables behind the calculator and the lookups that read them: character
 * records, base stats by level, image paths, talent rows and the stat tables held by a new state.
 * Each lookup family has its own way to report a miss, and the tests pin it beside the stored
 * values: a null pointer, an empty optional, an empty string, a zero or a fallback passed by the
 * caller. No pass of the engine runs here, so a state is looked at just as its constructor leaves
 * it. Expected values are typed in separately, so changing a table entry means changing its
 * expectation too.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "calc/data/characters.h"
#include "calc/kits/talents.h"
#include "calc/state/state.h"

using namespace calc;
using namespace calc::data;

namespace {

// Keeps the table's own order and any duplicates, which the order and uniqueness checks below
// depend on. The returned views do not own their text and stay valid only as long as the table's
// storage does.
std::vector<std::string_view> keysOf(std::span<const ImageEntry> t) {
    std::vector<std::string_view> keys;
    for (const auto& e : t) keys.push_back(e.key);
    return keys;
}

}  // namespace

// ---- characters and themes ----

TEST(CharacterInfo, TableOrderAndRecords) {
    // The whole sequence is compared, so inserting, dropping or moving a character fails here.
    // Position is not the colour number: eula has index 4 and hutao index 5, while their colours
    // are 5 and 4.
    const std::vector<std::string_view> order = {"ganyu", "yoimiya", "ayaka",     "raiden",  "eula",
                                                 "hutao", "itto",    "xiao",      "zhongli", "yae",
                                                 "ayato", "xingqiu", "xiangling", "yelan",   "tartaglia"};
    std::vector<std::string_view> keys;
    for (const auto& c : characterinfo()) keys.push_back(c.key);
    EXPECT_EQ(keys, order);

    // The pointer is asserted before its fields are read, so a missing record ends the test
    // instead of dereferencing null.
    const CharacterInfo* r = findCharacter("raiden");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->en, "Raiden Shogun");
    EXPECT_EQ(r->element, "electro");
    EXPECT_EQ(r->wtype, "polearm");
    EXPECT_EQ(r->energy, 90);
    EXPECT_EQ(r->color, 3);
    EXPECT_EQ(r->tcolor, "purple");
    EXPECT_EQ(r->iconimage, "images/raiden.png");
    EXPECT_EQ(r->splashimage, "images/Character_Raiden_Shogun_Portrait.png");

    const CharacterInfo* y = findCharacter("yae");
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->iconimage, "images/yaemiko.png");
    EXPECT_EQ(y->wtype, "catalyst");
    EXPECT_EQ(findCharacter("ganyu")->energy, 40);
    EXPECT_EQ(findCharacter("ayato")->tcolor, "indigo");

    // Keys match by exact case, and an unknown or empty key gives null rather than a first or
    // default record.
    EXPECT_EQ(findCharacter("Ganyu"), nullptr);
    EXPECT_EQ(findCharacter(""), nullptr);
}

// Each character's colour is used as a theme index and must lead back to the same key. With 15
// themes and 15 characters this makes the mapping one to one, so two characters can't share a
// colour. Indexes run from 0 to 14, and one step outside at either end gives an empty view.
TEST(ThemeCharacters, InverseOfColourAndMissesAreEmpty) {
    ASSERT_EQ(themecharacters().size(), 15u);
    for (const auto& c : characterinfo()) EXPECT_EQ(themecharacter(c.color), c.key) << c.key;
    EXPECT_EQ(themecharacter(4), "hutao");
    EXPECT_EQ(themecharacter(5), "eula");  // eula stands before hutao in the table
    EXPECT_EQ(themecharacter(0), "ganyu");
    EXPECT_EQ(themecharacter(14), "tartaglia");
    EXPECT_EQ(themecharacter(-1), "");
    EXPECT_EQ(themecharacter(15), "");
}

// ---- base stats ----

struct BaseCase {
    // Which table to read; the same character and level can hit in one table and miss in another.
    BaseStat table;
    std::string_view character;
    int level;
    // Empty means that the lookup must report a miss, which is a different result from a stored or
    // default 0.
    std::optional<double> expected;
};

// Two kinds of table are told apart. HP, DEF and ATK have no default, so an unknown character or
// level is a miss. The others list only some characters: an unlisted one gets the default whatever
// the level, as ganyu at 85 gets ER 100, but a listed one with an unknown level is a miss, as
// raiden at 85 shows.
TEST(BaseStats, SpotValuesDefaultsAndMisses) {
    const BaseCase cases[] = {
        // the values that break their row's pattern, kept as stored
        {BaseStat::Hp, "ganyu", 30, 2632},
        {BaseStat::Hp, "ganyu", 20, 1978},
        {BaseStat::Def, "ganyu", 30, 169},
        {BaseStat::Def, "zhongli", 10, 557},
        {BaseStat::Def, "zhongli", 1, 57},
        {BaseStat::Def, "yae", 60, 220},
        {BaseStat::Atk, "yoimiya", 10, 65},
        {BaseStat::Atk, "ayaka", 70, 238},
        {BaseStat::Atk, "eula", 70, 262},
        // ordinary values at both ends and in the middle
        {BaseStat::Hp, "hutao", 90, 15552},
        {BaseStat::Hp, "itto", 80, 11345},  // itto's HP row equals ayaka's
        {BaseStat::Hp, "tartaglia", 1, 1020},
        {BaseStat::Def, "itto", 90, 959},
        {BaseStat::Atk, "hutao", 1, 8},
        {BaseStat::Atk, "xiao", 90, 349},
        // partial tables: listed characters
        {BaseStat::LevelAtkPercent, "xingqiu", 90, 24},
        {BaseStat::ER, "raiden", 90, 132},
        {BaseStat::ER, "raiden", 50, 108},
        {BaseStat::CD, "ganyu", 90, 88.4},
        {BaseStat::CR, "yelan", 80, 19.4},
        {BaseStat::CR, "itto", 1, 5},
        {BaseStat::LevelHydro, "tartaglia", 90, 28.8},
        {BaseStat::LevelGeo, "zhongli", 60, 14.4},
        // partial tables: defaults for the others
        {BaseStat::CR, "ganyu", 90, 5},
        {BaseStat::CD, "yoimiya", 90, 50},
        {BaseStat::ER, "ganyu", 90, 100},
        {BaseStat::LevelAtkPercent, "ayato", 90, 0},
        {BaseStat::LevelHydro, "yelan", 90, 0},
        {BaseStat::LevelGeo, "itto", 90, 0},
        {BaseStat::CR, "nobody", 90, 5},
        {BaseStat::ER, "ganyu", 85, 100},  // an unlisted character never looks at the level
        // misses
        {BaseStat::Hp, "ganyu", 85, std::nullopt},
        {BaseStat::Atk, "ganyu", 0, std::nullopt},
        {BaseStat::Def, "nobody", 90, std::nullopt},
        {BaseStat::ER, "raiden", 85, std::nullopt},
        {BaseStat::CD, "eula", 91, std::nullopt},
    };
    // Optionals are compared, so a default of 0 and a miss can't pass for each other. The
    // comparison is exact because the values are stored, not calculated.
    for (const auto& c : cases)
        EXPECT_EQ(baseStat(c.table, c.character, c.level), c.expected)
            << c.character << " level " << c.level << " table " << static_cast<int>(c.table);
}

// HP, DEF and ATK have no default to fall back on, so a gap in a row would surface as a miss. This
// covers 15 characters, 10 levels and 3 tables, or 450 lookups, and tests presence only; the
// values are sampled in the test before.
TEST(BaseStats, HpDefAtkCoverEveryCharacterAtEveryLevelKey) {
    for (const auto& c : characterinfo())
        for (int lv : {1, 10, 20, 30, 40, 50, 60, 70, 80, 90})
            for (BaseStat t : {BaseStat::Hp, BaseStat::Def, BaseStat::Atk})
                EXPECT_TRUE(baseStat(t, c.key, lv).has_value()) << c.key << " " << lv;
}

// ---- image tables ----

TEST(ImageTables, ElementIcons) {
    // Six icons are enough as long as each character's element is among them. An element without
    // an icon, such as dendro, is a miss and not an empty path.
    EXPECT_EQ(elementiconmap().size(), 6u);
    for (const auto& c : characterinfo()) EXPECT_TRUE(elementicon(c.element).has_value()) << c.element;
    EXPECT_EQ(elementicon("cryo"), "images/2020060220525531988.png");
    EXPECT_EQ(elementicon("hydro"), "images/2020032418103378010.png");
    EXPECT_EQ(elementicon("dendro"), std::nullopt);
}

TEST(ImageTables, WeaponImages) {
    const auto table = weaponimagemap();
    EXPECT_EQ(table.size(), 62u);
    const auto keys = keysOf(table);
    // A set drops repeated keys, so a duplicate would leave fewer than 62 here even though the
    // table size above still matched.
    EXPECT_EQ(std::set<std::string_view>(keys.begin(), keys.end()).size(), 62u);
    EXPECT_EQ(keys.front(), "amos");
    EXPECT_EQ(keys.back(), "aqua");
    // The prefix images/weapon/ is 14 characters long, hence the length passed to substr.
    for (const auto& e : table) EXPECT_EQ(e.path.substr(0, 14), "images/weapon/") << e.key;

    // Samples include file names that can't be derived from the key, such as redhorn and
    // ittobis.png, so paths have to be stored and not built.
    const std::pair<std::string_view, std::string_view> spots[] = {
        {"amos", "images/weapon/Weapon_Amos.png"},
        {"jadecutter", "images/weapon/Weapon_Primordial_Jade_Cutter.png"},
        {"sealord", "images/weapon/Weapon_Luxurious_Sea-Lord.png"},
        {"redhorn", "images/weapon/ittobis.png"},
        {"kagura", "images/weapon/yaebis.png"},
        {"haran", "images/weapon/ayatobis.png"},
        {"aqua", "images/weapon/yelanbis.png"},
        {"alleyhunter", "images/weapon/Weapon_Alley_Hunter.png"},
        {"bow", "images/weapon/Icon_Bow.png"},
        {"catalyst", "images/weapon/Icon_Catalyst.png"},
        {"sacrificial", "images/weapon/Weapon_Sacrificial_Sword.png"},
    };
    for (const auto& [key, path] : spots) EXPECT_EQ(weaponimage(key), path) << key;
    EXPECT_EQ(weaponimage("nosuchweapon"), std::nullopt);
    EXPECT_EQ(weaponimage(""), std::nullopt);
}

// The comparison covers order as well as content: these 20 keys must come in the same sequence
// from the image table and from the separate key list. A set added to one of them alone, or at a
// different position, fails one of the two checks.
TEST(ImageTables, SetImagesInPickerOrder) {
    const std::vector<std::string_view> picker = {"blizzard", "troupe",      "royal",          "gladiator",
                                                  "maiden",   "thunderbird", "thundersoother", "reminiscenceofshime",
                                                  "tsuba",    "witch",       "echo",           "vermillion",
                                                  "pale",     "husk",        "blood",          "viridescent",
                                                  "archaic",  "tenacity",    "bolide",         "heartofdepth"};
    EXPECT_EQ(keysOf(artifactsetimagemap()), picker);
    EXPECT_EQ(std::vector<std::string_view>(artifactsetkeys().begin(), artifactsetkeys().end()), picker);
    EXPECT_EQ(artifactsetimage("blizzard"), "images/Item_Snowswept_Memory.png");
    EXPECT_EQ(artifactsetimage("maiden"), "images/Item_Maiden's_Distant_Love.png");
    EXPECT_EQ(artifactsetimage("heartofdepth"), "images/Item_Gilded_Corsage.png");
    EXPECT_EQ(artifactsetimage("Blizzard"), std::nullopt);
}

// ---- talent rows used before the kits ----

TEST(TalentRows, SharedRowsAndMisses) {
    // The row name is matched as text, including its spaces and punctuation.
    struct Case {
        std::string_view character, row;
        int level;
        double expected;
    };
    // Levels run from 1 to 15, so 0 and 16 are the nearest misses. A row belongs to its character:
    // the Namisen row has a value for ayato but gives 0 when asked for under eula.
    const Case cases[] = {
        {"itto", "Royal Descent:Behold, Itto the Evil DEF2ATK", 1, 57.6},
        {"itto", "Royal Descent:Behold, Itto the Evil DEF2ATK", 15, 136.8},
        {"xiao", "Bane of All Evil DMG Bonus", 13, 108.85},
        {"ayato", "Namisen DMG Bonus", 10, 1.11},
        {"ayato", "Suiyuu NormalATK DMG Bonus", 15, 20},
        {"hutao", "paramita atk increase", 12, 6.85},
        {"raiden", "transcendencebuff", 9, 0.3},
        {"eula", "Icetide RES Decrease", 1, 16},
        {"eula", "Icetide RES Decrease", 15, 25},
        // misses: level, row, character
        {"eula", "Icetide RES Decrease", 0, 0},
        {"eula", "Icetide RES Decrease", 16, 0},
        {"eula", "Namisen DMG Bonus", 5, 0},
        {"nobody", "transcendencebuff", 5, 0},
    };
    // A miss returns 0, which a caller can't tell from a stored 0. Code that must know whether a
    // row exists has to use findTalentRow, which returns null instead.
    for (const auto& c : cases) EXPECT_EQ(kits::talent(c.character, c.row, c.level), c.expected) << c.row;
    EXPECT_EQ(kits::findTalentRow("raiden", "nosuchrow"), nullptr);
    EXPECT_TRUE(kits::talentmap("nobody").empty());
}

// ---- the state's tables ----

TEST(StateTables, RarityFourLevelTwentyRepeatsLevelSixteen) {
    const MyHomePageState s;
    // These are pointers to members of the state above, so it must outlive both arrays. Two arrays
    // are needed because the tables hold int or double values.
    const MainStatTable<int>* ints[] = {&s.a1hpmap, &s.a2atkmap, &s.a3EMmainmap, &s.a4EMmainmap, &s.a5EMmainmap};
    const MainStatTable<double>* doubles[] = {&s.a3HPpercentMainmap,
                                              &s.a3atkpercentMainmap,
                                              &s.a3defpercentMainmap,
                                              &s.a3ERpercentMainmap,
                                              &s.a4HPpercentMainmap,
                                              &s.a4atkpercentMainmap,
                                              &s.a4defpercentMainmap,
                                              &s.a4PhysicalDMGpercentMainmap,
                                              &s.a4ElementalDMGpercentMainmap,
                                              &s.a5HPpercentMainmap,
                                              &s.a5atkpercentMainmap,
                                              &s.a5defpercentMainmap,
                                              &s.a5CRmainmap,
                                              &s.a5CDmainmap};
    // Generic so that one body serves both value types. A failed ASSERT leaves only this lambda,
    // so the loops below still go on to the next table. The null checks come first because the
    // comparison after them dereferences the entries.
    auto check = [](const auto& t) {
        ASSERT_NE(find2(t, 4, 16), nullptr);
        ASSERT_NE(find2(t, 4, 20), nullptr);
        EXPECT_EQ(*find2(t, 4, 20), *find2(t, 4, 16));
        EXPECT_GT(*find2(t, 5, 20), *find2(t, 5, 16));  // rarity 5 keeps climbing
        // Rarity 3 has no rows, and level 2 is not a key at rarity 5: lookups neither interpolate
        // nor round to a neighbouring level.
        EXPECT_EQ(find2(t, 3, 20), nullptr);
        EXPECT_EQ(find2(t, 5, 2), nullptr);
    };
    for (const auto* t : ints) check(*t);
    for (const auto* t : doubles) check(*t);
    // Together with the check above this fixes the value at rarity 4 level 16 as 34.8 too.
    EXPECT_EQ(*find2(s.a3HPpercentMainmap, 4, 20), 34.8);
    EXPECT_EQ(*find2(s.a1hpmap, 5, 20), 4780);
    EXPECT_EQ(*find2(s.a4PhysicalDMGpercentMainmap, 5, 20), 58.3);
    EXPECT_EQ(*find2(s.a3ERpercentMainmap, 5, 20), 51.8);
    EXPECT_EQ(*find2(s.a5CDmainmap, 4, 1), 10.8);
}

TEST(StateTables, ReactionBaseHasNinetyLevels) {
    const MyHomePageState s;
    // A size of 90 with all of 1 to 90 found leaves no room for another key, so 0 and 91 must
    // miss.
    EXPECT_EQ(s.reactionbasemap.size(), 90u);
    for (int lv = 1; lv <= 90; ++lv) EXPECT_NE(s.reactionbasemap.find(lv), nullptr) << lv;
    EXPECT_EQ(*s.reactionbasemap.find(1), 8);
    EXPECT_EQ(*s.reactionbasemap.find(15), 27);
    EXPECT_EQ(*s.reactionbasemap.find(85), 627);  // a level only an import can give
    EXPECT_EQ(*s.reactionbasemap.find(86), 644);
    EXPECT_EQ(*s.reactionbasemap.find(90), 723);
    EXPECT_EQ(s.reactionbasemap.find(0), nullptr);
    EXPECT_EQ(s.reactionbasemap.find(91), nullptr);
}

TEST(StateTables, LevelEmOnlyForXiangling) {
    const MyHomePageState s;
    EXPECT_EQ(s.levelEMmap.size(), 1u);
    // The fallback of -1 makes a miss visible: level 40 gives 0, which is therefore a stored
    // value, while level 85 has no entry at all.
    const auto* x = s.levelEMmap.find("xiangling");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->value(90, -1), 96);
    EXPECT_EQ(x->value(40, -1), 0);
    EXPECT_EQ(x->value(50, -1), 24);
    EXPECT_EQ(x->find(85), nullptr);
    for (const auto& c : characterinfo()) EXPECT_EQ(s.levelEMmap.contains(c.key), c.key == "xiangling") << c.key;
}

TEST(StateTables, TeamBuffTables) {
    const MyHomePageState s;
    // The table goes flat here: 14 at level 9, then 15 from level 10 to level 15. The fallback of
    // -1 can't be mistaken for any of these values.
    for (int lv = 10; lv <= 15; ++lv) EXPECT_EQ(s.shenheqmap.value(lv, -1), 15) << lv;
    EXPECT_EQ(s.shenheqmap.value(9, -1), 14);
    EXPECT_EQ(s.shenheqmap.find(16), nullptr);
    EXPECT_EQ(s.raidenemap.value(1, -1), 0.22);
    EXPECT_EQ(s.bennetqmap.value(13, -1), 119);
    EXPECT_EQ(s.kujoemap.value(15, -1), 102.03);
    EXPECT_EQ(s.gorouemap.value(1, -1), 206);
    EXPECT_EQ(s.shenheemap.value(15, -1), 108.43);
    EXPECT_EQ(s.yunjinqmap.value(11, -1), 61.1);
    EXPECT_EQ(s.monaqmap.value(15, -1), 60);
    // The key is a number from 1 to 4, not a talent level, so this table is left out of the
    // 15-entry check below.
    EXPECT_EQ(s.yunjinpartymap.size(), 4u);
    EXPECT_EQ(s.yunjinpartymap.value(4, -1), 11.5);
    EXPECT_EQ(s.yunjinpartymap.find(5), nullptr);
    for (const auto* t : {&s.raidenemap, &s.bennetqmap, &s.kujoemap, &s.shenheemap, &s.shenheqmap, &s.yunjinqmap})
        EXPECT_EQ(t->size(), 15u);
}

TEST(StateTables, DefaultWeaponTablesAreAmos) {
    const MyHomePageState s;
    // A new state already carries one weapon's tables, before any weapon is chosen. ATK and ATK%
    // are filled and the other sub stat tables must be empty, since an entry there would be a
    // second sub stat.
    EXPECT_EQ(s.weaponatkmap.size(), 19u);
    EXPECT_EQ(s.weaponatkmap.value(1, -1), 46);
    EXPECT_EQ(s.weaponatkmap.value(90, -1), 608);
    EXPECT_EQ(s.weaponatkpercentmap.value(90, -1), 49.6);
    EXPECT_EQ(s.weaponatkpercentmap.find(91), nullptr);
    EXPECT_TRUE(s.weaponCRmap.empty());
    EXPECT_TRUE(s.weaponCDmap.empty());
    EXPECT_TRUE(s.weaponEMmap.empty());
    EXPECT_TRUE(s.weapondefpercentmap.empty());
    EXPECT_TRUE(s.weaponERpercentmap.empty());
    EXPECT_TRUE(s.weaponHPpercentmap.empty());
    EXPECT_TRUE(s.weaponPhysicalDMGpercentmap.empty());
}
