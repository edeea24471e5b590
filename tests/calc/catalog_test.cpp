/*
 * Checks what picking a weapon or an artifact set does to the page state. weaponstatcontrol must
 * replace the stat tables and toggles of the previous weapon, and artifactstatcontrol must store a
 * slot and derive the set flags again from both slots. The helpers reach fields by name through
 * the field registry, so expectations are written as sets of names. Side effects are caught by
 * comparing a state before and after a call, field by field. The start state matters throughout,
 * because it already holds the tables of amos and blizzard in both slots.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "calc/catalog/catalog.h"
#include "calc/data/characters.h"
#include "calc/data/weapon_curves.h"
#include "calc/state/registry.h"

using namespace calc;

namespace {

using Names = std::set<std::string_view>;

// Resolves a name through the registry to a pointer to member and applies it to the given state.
// The result is a reference into that state, which lets setAll write through it and trueAmong read
// it. std::get throws when the named field is not a bool, so a wrong name in the lists below
// cannot pass unnoticed.
bool& flag(MyHomePageState& s, std::string_view name) {
    const FieldInfo* f = findField(name);
    EXPECT_NE(f, nullptr) << name;
    return s.*std::get<bool MyHomePageState::*>(f->member);
}

// clang-format off
const std::vector<std::string_view> kToggles = {
    "amos1On", "amos2On", "skywardharpOn", "prototypecrescentOn", "rustOn", "jadecutterOn",
    "thunderingpulse1On", "thunderingpulse2On", "mistsplitter1On", "mistsplitter2On", "skywardblade1On",
    "skywardblade2On", "amenomakageuchiOn", "blackcliffOn", "theblackswordOn", "engulfing1On", "engulfing2On",
    "wolfOn", "skywardspine1On", "skywardspine2On", "primordialjadewingedspear1On",
    "primordialjadewingedspear2On", "deathmatch1On", "deathmatch2On", "dragonsbaneOn", "brokenpinesOn"};

// The flags a set can own. There is no entry for maiden and only a 4-piece one for thundersoother,
// which is why some cases below expect fewer names than there are slots filled.
const std::vector<std::string_view> kSetFlags = {
    "blizzard2pOn", "blizzard4pOn", "blizzardfrozenOn", "troupe2pOn", "troupe4pOn", "royal2pOn", "royal4pOn",
    "gladiator2pOn", "gladiator4pOn", "thunderbird2pOn", "thunderbird4pOn", "thundersoother4pOn",
    "reminiscenceofshime2pOn", "reminiscenceofshime4pOn", "tsuba2pOn", "tsuba4pOn", "witch2pOn", "witch4pOn",
    "echo2pOn", "echo4pOn", "vermillion2pOn", "vermillion4pOn", "pale2pOn", "pale4pOn", "husk2pOn", "husk4pOn",
    "blood2pOn", "viridescent2pOn", "archaic2pOn", "tenacity2pOn", "tenacity4pOn", "bolide2pOn", "bolide4pOn",
    "heartofdepth2pOn", "heartofdepth4pOn"};
// clang-format on

Names trueAmong(MyHomePageState& s, const std::vector<std::string_view>& names) {
    // A set rather than a vector, so expectations can be written in any order and still compare
    // equal.
    Names on;
    for (auto n : names)
        if (flag(s, n)) on.insert(n);
    return on;
}

// Used to start from all on or all off: a call that should clear a flag proves nothing if the flag
// was already off.
void setAll(MyHomePageState& s, const std::vector<std::string_view>& names, bool v) {
    for (auto n : names) flag(s, n) = v;
}

// Gives every scalar field a value unlike its default, so a stray write shows.
void scramble(MyHomePageState& s) {
    // Walks the registry rather than a handwritten list, so a newly registered int, double, bool
    // or string field is covered without a change here.
    for (const auto& f : fieldRegistry()) {
        std::visit(
            [&](auto m) {
                using M = decltype(m);
                // The member's type is known at compile time in each instantiation, so just the
                // matching statement is compiled. An entry without a member pointer matches none
                // of the four and is left as it is. Text gets a letter appended, which makes even
                // an empty string differ.
                if constexpr (std::is_same_v<M, int MyHomePageState::*>) s.*m += 7;
                if constexpr (std::is_same_v<M, double MyHomePageState::*>) s.*m += 1.5;
                if constexpr (std::is_same_v<M, bool MyHomePageState::*>) s.*m = !(s.*m);
                if constexpr (std::is_same_v<M, std::string MyHomePageState::*>) s.*m += "x";
            },
            f.member);
    }
}

// A number field's value, whether it is held as an int or a double.
double numberOf(const MyHomePageState& s, std::string_view name) {
    // get_if yields a pointer to the stored pointer to member, hence the two stars: one to reach
    // the member pointer, one to apply it to the state. An int is widened to double, so callers
    // can compare with 0.0 either way. A bool or string field makes std::get throw.
    const auto& m = findField(name)->member;
    if (auto i = std::get_if<int MyHomePageState::*>(&m)) return s.**i;
    return s.*std::get<double MyHomePageState::*>(m);
}

// The names of the scalar fields whose values differ.
std::vector<std::string_view> changedFields(const MyHomePageState& a, const MyHomePageState& b) {
    // The names come back in registry order and are views, so nothing is copied from the registry.
    std::vector<std::string_view> changed;
    for (const auto& f : fieldRegistry()) {
        const bool same = std::visit(
            [&](auto m) {
                // A registry entry without a member pointer has nothing to compare and counts as
                // the same. Differences in such fields are therefore not reported; the weapon
                // tables get their own tests through subTableSizes and value.
                if constexpr (std::is_same_v<decltype(m), std::monostate>) return true;
                else return a.*m == b.*m;
            },
            f.member);
        if (!same) changed.push_back(f.name);
    }
    return changed;
}

// The eight sub-stat tables by name, with their size.
std::map<std::string_view, std::size_t> subTableSizes(const MyHomePageState& s) {
    // clang-format off
    return {{"atkpercent", s.weaponatkpercentmap.size()}, {"defpercent", s.weapondefpercentmap.size()},
            {"ER", s.weaponERpercentmap.size()},          {"Physical", s.weaponPhysicalDMGpercentmap.size()},
            {"HPpercent", s.weaponHPpercentmap.size()},   {"CR", s.weaponCRmap.size()},
            {"CD", s.weaponCDmap.size()},                 {"EM", s.weaponEMmap.size()}};
    // clang-format on
}

}  // namespace

// ---- weapon catalog ----

TEST(WeaponCatalog, FortyEightWeaponsInPickerOrder) {
    // The counts per type add up to the whole: 13 + 8 + 9 + 13 + 5 = 48. Grouping appends in
    // catalog order, so the first, last and third entries checked below pin the order inside a
    // type.
    const auto cat = weaponCatalog();
    ASSERT_EQ(cat.size(), 48u);
    std::map<std::string_view, std::vector<std::string_view>> byType;
    for (const auto& w : cat) byType[w.type].push_back(w.key);
    EXPECT_EQ(byType["bow"].size(), 13u);
    EXPECT_EQ(byType["sword"].size(), 8u);
    EXPECT_EQ(byType["claymore"].size(), 9u);
    EXPECT_EQ(byType["polearm"].size(), 13u);
    EXPECT_EQ(byType["catalyst"].size(), 5u);
    EXPECT_EQ(byType["bow"].front(), "amos");
    EXPECT_EQ(byType["bow"].back(), "sacrificialbow");
    EXPECT_EQ(byType["claymore"][2], "wolf");
    EXPECT_EQ(byType["polearm"].back(), "whitetassel");
    EXPECT_EQ(byType["catalyst"].front(), "kagura");

    // A catalog key must also be known to the image lookup, or the weapon would have no picture.
    for (const auto& w : cat) EXPECT_TRUE(data::weaponimage(w.key).has_value()) << w.key;
    ASSERT_NE(findWeapon("primordialjadewingedspear"), nullptr);
    EXPECT_EQ(findWeapon("primordialjadewingedspear")->name, "Primordial Jade Winged-Spear");
    EXPECT_EQ(findWeapon("amos")->name, "Amos' Bow");
    EXPECT_EQ(findWeapon("lostprayer")->name, "Lost Prayer to the Sacred Winds");
    // The lookup is exact and case-sensitive: "Amos" misses although "amos" is a key. The bare
    // type names and the two bows listed here can be picked but have no catalog entry.
    for (std::string_view miss : {"bow", "catalyst", "alleyhunter", "ebonybow", "", "Amos"})
        EXPECT_EQ(findWeapon(miss), nullptr) << miss;
}

TEST(WeaponCatalog, EveryWeaponFillsBaseAtkAndExactlyOneSubTable) {
    // One state serves for the whole loop on purpose. If a pick left the previous weapon's
    // sub-stat table in place, two tables would be filled and the count of one would fail.
    MyHomePageState s;
    for (const auto& w : weaponCatalog()) {
        weaponstatcontrol(s, w.key);
        EXPECT_EQ(s.weapon, w.key);
        EXPECT_EQ(s.weaponatkmap.size(), 19u) << w.key;
        // The second argument of value is what comes back when the level is absent. With 0 as that
        // fallback, a result above 0 shows that level 1 exists and has a real ATK.
        EXPECT_GT(s.weaponatkmap.value(1, 0), 0) << w.key;
        int filled = 0;
        for (const auto& [name, size] : subTableSizes(s)) {
            // A table is either empty or complete with one entry per weapon level; a partly filled
            // one is an error even if the count below still came to one.
            EXPECT_TRUE(size == 0 || size == 19) << w.key << " " << name;
            filled += size == 19;
        }
        EXPECT_EQ(filled, 1) << w.key;
    }
}

// One reading off a weapon's curves: its ATK and its sub-stat at a level. subTable uses the short
// names of the map built in the test, and a name not in that map makes at() throw.
struct WeaponStatCase {
    std::string_view key;
    int level;
    int atk;
    std::string_view subTable;
    double sub;
};

TEST(WeaponCatalog, CurveValuesAtLevels) {
    // Some rows come in pairs that only differ in one column, to catch two similar curves being
    // swapped. prototypecrescent and rust both have 431 ATK at level 75 but 35.7 against 35.9 in
    // the sub-stat; at level 55 they share 28.6 but have 306 against 309 ATK.
    const WeaponStatCase cases[] = {
        {"amos", 90, 608, "atkpercent", 49.6},
        {"skywardharp", 90, 674, "CR", 22.1},
        {"deathmatch", 1, 41, "CR", 9.0},  // S9 starts a step above S8
        {"deathmatch", 5, 54, "CR", 9.3},
        {"skywardpride", 1, 48, "ER", 8.0},
        {"prototypecrescent", 75, 431, "atkpercent", 35.7},
        {"rust", 75, 431, "atkpercent", 35.9},
        {"prototypecrescent", 55, 306, "atkpercent", 28.6},
        {"rust", 55, 309, "atkpercent", 28.6},
        {"brokenpines", 90, 741, "Physical", 20.7},
        {"blacktassel", 1, 38, "HPpercent", 10.2},
        {"whiteblind", 90, 510, "defpercent", 51.7},
        {"thestringless", 90, 510, "EM", 165},
        {"dragonsbane", 90, 454, "EM", 221},
        {"aqua", 90, 542, "CD", 88.2},
        {"whitetassel", 50, 216, "CR", 15.2},
        {"widsith", 20, 109, "CD", 21.2},
    };
    for (const auto& c : cases) {
        MyHomePageState s;
        weaponstatcontrol(s, c.key);
        // The fallback of -1 matches no expected value, so a missing level fails instead of
        // passing for a small number.
        EXPECT_EQ(s.weaponatkmap.value(c.level, -1), c.atk) << c.key << " " << c.level;
        const std::map<std::string_view, double> sub = {
            {"atkpercent", s.weaponatkpercentmap.value(c.level, -1)},
            {"defpercent", s.weapondefpercentmap.value(c.level, -1)},
            {"ER", s.weaponERpercentmap.value(c.level, -1)},
            {"Physical", s.weaponPhysicalDMGpercentmap.value(c.level, -1)},
            {"HPpercent", s.weaponHPpercentmap.value(c.level, -1)},
            {"CR", s.weaponCRmap.value(c.level, -1)},
            {"CD", s.weaponCDmap.value(c.level, -1)},
            {"EM", s.weaponEMmap.value(c.level, -1)}};
        // Exact comparison is right here: the tables hold these very decimals and no arithmetic
        // lies between them and the expected value.
        EXPECT_EQ(sub.at(c.subTable), c.sub) << c.key << " " << c.level;
        EXPECT_EQ(s.weaponatkmap.find(c.level + 1), nullptr);  // only the 19 level keys
    }
}

// Custom weapons, unknown names, empty text and no key at all are treated alike: the text is
// stored, ATK is zero at each level, and no sub-stat table or toggle remains.
TEST(WeaponCatalog, CustomAndUnknownKeysHaveNothing) {
    const std::optional<std::string_view> keys[] = {"bow",         "sword",    "claymore", "polearm", "catalyst",
                                                    "alleyhunter", "ebonybow", "nosuch",   "",        std::nullopt};
    for (const auto& key : keys) {
        MyHomePageState s;
        setAll(s, kToggles, true);
        weaponstatcontrol(s, key);
        const std::string label(key.value_or("<absent>"));
        // An absent key is stored as empty text, so afterwards it cannot be told from an empty
        // key.
        EXPECT_EQ(s.weapon, std::string(key.value_or(""))) << label;
        EXPECT_EQ(s.weaponatkmap.size(), 19u) << label;
        // The levels are present with the value 0, not missing. The fallback -1 tells the two
        // apart, and code that looks up a level still finds an entry.
        for (int lv : data::kWeaponLevels) EXPECT_EQ(s.weaponatkmap.value(lv, -1), 0) << label << " " << lv;
        for (const auto& [name, size] : subTableSizes(s)) EXPECT_EQ(size, 0u) << label << " " << name;
        EXPECT_EQ(trueAmong(s, kToggles), Names{}) << label;
    }
}

// One pick and the toggles expected after it. Starting from true shows what the pick switches off,
// starting from false what it switches on; a toggle left alone keeps the start value in both.
struct ToggleCase {
    std::string_view key;
    bool before;  // every toggle's value before the call
    Names on;     // the toggles that are on afterwards
};

TEST(WeaponCatalog, TogglesOfTheChosenWeaponOnOthersOff) {
    // The rows for wolf are the reason for the two start values: it ends on from true and off from
    // false, so its pick writes nothing to its own toggle. For primordialjadewingedspear and
    // deathmatch, starting from true shows the second toggle being cleared while the first stays
    // on.
    const ToggleCase cases[] = {
        {"amos", false, {"amos1On", "amos2On"}},
        {"skywardharp", true, {"skywardharpOn"}},
        {"thunderingpulse", false, {"thunderingpulse1On", "thunderingpulse2On"}},
        {"mistsplitterreforged", true, {"mistsplitter1On", "mistsplitter2On"}},
        {"skywardblade", false, {"skywardblade1On", "skywardblade2On"}},
        {"amenomakageuchi", false, {"amenomakageuchiOn"}},
        {"engulfinglightning", true, {"engulfing1On", "engulfing2On"}},
        {"brokenpines", false, {"brokenpinesOn"}},
        {"dragonsbane", true, {"dragonsbaneOn"}},
        // second toggles switched off by their own weapon
        {"primordialjadewingedspear", true, {"primordialjadewingedspear1On"}},
        {"deathmatch", true, {"deathmatch1On"}},
        // wolf leaves its toggle as it was
        {"wolf", true, {"wolfOn"}},
        {"wolf", false, {}},
        // weapons without passive toggles switch every toggle off
        {"polarstar", true, {}},
        {"homa", true, {}},
    };
    for (const auto& c : cases) {
        MyHomePageState s;
        setAll(s, kToggles, c.before);
        weaponstatcontrol(s, c.key);
        EXPECT_EQ(trueAmong(s, kToggles), c.on) << c.key << " from " << c.before;
    }
}

TEST(WeaponCatalog, WolfToggleSurvivesOnlyReselection) {
    MyHomePageState s;
    s.wolfOn = true;
    // Any other pick clears the toggle, and coming back to wolf does not restore it. Only picking
    // wolf again while it is already chosen keeps what the user set.
    weaponstatcontrol(s, "amos");
    EXPECT_FALSE(s.wolfOn);
    weaponstatcontrol(s, "wolf");
    EXPECT_FALSE(s.wolfOn);
    s.wolfOn = true;  // the user switches it on
    weaponstatcontrol(s, "wolf");
    EXPECT_TRUE(s.wolfOn);
    // A custom claymore counts as another weapon too, even though wolf is itself a claymore.
    weaponstatcontrol(s, "claymore");
    EXPECT_FALSE(s.wolfOn);
}

TEST(WeaponCatalog, TablesAreReplacedNotMerged) {
    MyHomePageState s;
    weaponstatcontrol(s, "amos");
    // amos fills the ATK percent table and skywardharp the CRIT Rate table. After the second pick
    // the first table must be empty, or both sub-stats would count.
    weaponstatcontrol(s, "skywardharp");
    EXPECT_TRUE(s.weaponatkpercentmap.empty());
    EXPECT_EQ(s.weaponCRmap.value(90, -1), 22.1);
    EXPECT_FALSE(s.amos1On);
    EXPECT_FALSE(s.amos2On);
    EXPECT_TRUE(s.skywardharpOn);
    // Going on to a custom bow must also drop the tables, leaving zero ATK and an empty CRIT Rate
    // table.
    weaponstatcontrol(s, "bow");
    EXPECT_EQ(s.weaponatkmap.value(90, -1), 0);
    EXPECT_TRUE(s.weaponCRmap.empty());
    EXPECT_FALSE(s.skywardharpOn);
}

TEST(WeaponCatalog, ZeroesDerivedStatsAndChangesNothingElse) {
    // The stats worked out from the weapon tables. They belong to the weapon just replaced, so a
    // pick sets them to zero until they are computed again.
    const Names zeroed = {"weaponHPpercent",
                          "weaponHPpercentstat",
                          "weaponatkpercent",
                          "weaponatkpercentstat",
                          "weapondefpercent",
                          "weapondefpercentstat",
                          "weaponERpercent",
                          "weaponCR",
                          "weaponCD",
                          "weaponEM",
                          "weaponPhysicalDMGpercent"};
    // Fields a pick is allowed to touch, not fields it has to touch: wolf, for one, leaves its own
    // toggle alone. A registry field outside this set that differs after the call fails the test.
    Names mayChange(kToggles.begin(), kToggles.end());
    mayChange.insert("weapon");
    mayChange.insert(zeroed.begin(), zeroed.end());
    // A mix of keys: one weapon without toggles, one with two, a custom type, one that clears its
    // second toggle, and one that leaves its toggle alone.
    for (std::string_view key : {"homa", "amos", "bow", "primordialjadewingedspear", "wolf"}) {
        MyHomePageState s;
        scramble(s);
        // The copy is taken after scrambling, so just the effects of the pick show up as
        // differences.
        const MyHomePageState before = s;
        weaponstatcontrol(s, key);
        for (auto name : changedFields(before, s)) EXPECT_TRUE(mayChange.contains(name)) << key << ": " << name;
        for (auto name : zeroed) EXPECT_EQ(numberOf(s, name), 0.0) << name;
    }
}

TEST(WeaponCatalog, AmosCallReproducesTheConstructedTables) {
    // A new state already carries the amos tables. Picking amos must produce the same ones, so the
    // start values and the catalog cannot drift apart.
    const MyHomePageState fresh;
    MyHomePageState s;
    weaponstatcontrol(s, "amos");
    EXPECT_EQ(s.weaponatkmap, fresh.weaponatkmap);
    EXPECT_EQ(s.weaponatkpercentmap, fresh.weaponatkpercentmap);
    EXPECT_EQ(trueAmong(s, kToggles), (Names{"amos1On", "amos2On"}));
}

// ---- set catalog ----

TEST(SetCatalog, TwentySetsInPickerOrder) {
    // The catalog must follow the key list of the data layer index by index; the three names then
    // tie positions to the displayed text.
    const auto cat = setCatalog();
    ASSERT_EQ(cat.size(), 20u);
    const auto keys = data::artifactsetkeys();
    for (std::size_t i = 0; i < cat.size(); ++i) EXPECT_EQ(cat[i].key, keys[i]) << i;
    EXPECT_EQ(cat[0].name, "Blizzard Strayer");
    EXPECT_EQ(cat[8].name, "Emblem of Severed Fate");
    EXPECT_EQ(cat[19].name, "Heart of Depth");
}

// The picks for slots A and B and the flags expected from the pair.
struct SetCase {
    std::string_view a, b;
    Names on;
};

TEST(SetCatalog, FlagsFollowTheTwoSlots) {
    // The same set in both slots gives its 2-piece and 4-piece flags, two different sets give one
    // 2-piece flag each. A set contributes just the flags it has, so thundersoother with royal
    // leaves royal2pOn alone, and maiden twice gives none. Keys are case-sensitive: "Blizzard"
    // with "blizzard" counts as one matching slot and yields no 4-piece flag.
    const SetCase cases[] = {
        {"blizzard", "blizzard", {"blizzard2pOn", "blizzard4pOn", "blizzardfrozenOn"}},
        {"blizzard", "witch", {"blizzard2pOn", "witch2pOn"}},
        {"pale", "pale", {"pale2pOn", "pale4pOn"}},
        {"thundersoother", "royal", {"royal2pOn"}},
        {"thundersoother", "thundersoother", {"thundersoother4pOn"}},
        {"maiden", "tsuba", {"tsuba2pOn"}},
        {"maiden", "maiden", {}},
        {"blood", "blood", {"blood2pOn"}},
        {"viridescent", "viridescent", {"viridescent2pOn"}},
        {"archaic", "archaic", {"archaic2pOn"}},
        {"heartofdepth", "tenacity", {"heartofdepth2pOn", "tenacity2pOn"}},
        {"echo", "echo", {"echo2pOn", "echo4pOn"}},
        {"nosuchset", "", {}},
        {"Blizzard", "blizzard", {"blizzard2pOn"}},
    };
    for (const auto& c : cases) {
        MyHomePageState s;
        // With each flag on at the start, a flag missing from the expected set must have been
        // cleared by the picks.
        setAll(s, kSetFlags, true);
        // After this first call slot B still holds blizzard, so the flags are those of a mixed
        // pair. The second call has to replace them, which is why the check comes after both.
        artifactstatcontrol(s, "A", c.a);
        artifactstatcontrol(s, "B", c.b);
        EXPECT_EQ(s.artifactAselect, c.a);
        EXPECT_EQ(s.artifactBselect, c.b);
        EXPECT_EQ(trueAmong(s, kSetFlags), c.on) << c.a << " + " << c.b;
    }
}

TEST(SetCatalog, EverySetInBothSlotsSetsOnlyItsOwnFlags) {
    for (const auto& set : setCatalog()) {
        MyHomePageState s;
        artifactstatcontrol(s, "A", set.key);
        artifactstatcontrol(s, "B", set.key);
        // Flag names begin with their set's key: the first 8 letters of "blizzard4pOn" are
        // "blizzard". The check runs over the flags that are on, so a set without flags, such as
        // maiden, passes with nothing to compare.
        for (auto name : trueAmong(s, kSetFlags)) EXPECT_EQ(name.substr(0, set.key.size()), set.key) << name;
    }
}

TEST(SetCatalog, StartStateIsWhatTheCatalogDerives) {
    MyHomePageState s;
    const Names start = trueAmong(s, kSetFlags);
    EXPECT_EQ(start, (Names{"blizzard2pOn", "blizzard4pOn", "blizzardfrozenOn"}));
    // Deriving without a pick must leave the start flags as they are, which shows that the initial
    // flags agree with the initial slots.
    deriveSetFlags(s);
    EXPECT_EQ(trueAmong(s, kSetFlags), start);
}

TEST(SetCatalog, PickingAnySetRederivesEveryFlag) {
    MyHomePageState s;
    // A flag switched off by hand lasts just until the next pick. Any pick in either slot derives
    // the flags from both slots again, so blizzard2pOn comes back even though slot A was not
    // touched.
    s.blizzard2pOn = false;  // switched off by its chip
    artifactstatcontrol(s, "B", "witch");
    EXPECT_TRUE(s.blizzard2pOn);  // slot A still holds blizzard
    EXPECT_FALSE(s.blizzard4pOn);
    EXPECT_FALSE(s.blizzardfrozenOn);
    EXPECT_TRUE(s.witch2pOn);
}

TEST(SetCatalog, OtherSlotLettersStoreNothingButRederive) {
    MyHomePageState s;
    artifactstatcontrol(s, "A", "pale");
    artifactstatcontrol(s, "B", "pale");
    // Turned off so that its return shows the derivation ran, although the slot name was rejected.
    // Slot names are exact: "a" is not "A".
    s.pale4pOn = false;
    for (std::string_view slot : {"a", "C", "", "pale"}) {
        artifactstatcontrol(s, slot, "witch");
        EXPECT_EQ(s.artifactAselect, "pale") << slot;
        EXPECT_EQ(s.artifactBselect, "pale") << slot;
        EXPECT_EQ(trueAmong(s, kSetFlags), (Names{"pale2pOn", "pale4pOn"})) << slot;
    }
}

TEST(SetCatalog, ImportedSlotsThatLookLikeLettersAreNotStored) {
    // A build text can carry any text as a slot; deriving must not treat it as a letter.
    MyHomePageState s;
    // "B" is here a stored value, not a slot name, and it matches no set. That leaves husk in one
    // slot, hence its 2-piece flag without the 4-piece one.
    s.artifactAselect = "B";
    s.artifactBselect = "husk";
    deriveSetFlags(s);
    EXPECT_EQ(s.artifactAselect, "B");
    EXPECT_EQ(s.artifactBselect, "husk");
    EXPECT_EQ(trueAmong(s, kSetFlags), (Names{"husk2pOn"}));
}

TEST(SetCatalog, NothingButSlotsAndFlagsChanges) {
    Names mayChange(kSetFlags.begin(), kSetFlags.end());
    mayChange.insert({"artifactAselect", "artifactBselect"});
    // The state is carried from key to key, with a new copy before each pair of picks, so changes
    // are judged against the state just before them.
    MyHomePageState s;
    scramble(s);  // stack counts and team-buff switches included
    // witch appears twice with maiden between, so that leaving a set and returning to it is
    // covered as well.
    for (std::string_view key : {"witch", "maiden", "witch", "pale", "husk"}) {
        const MyHomePageState before = s;
        artifactstatcontrol(s, "A", key);
        artifactstatcontrol(s, "B", key);
        for (auto name : changedFields(before, s)) EXPECT_TRUE(mayChange.contains(name)) << key << ": " << name;
    }
}
