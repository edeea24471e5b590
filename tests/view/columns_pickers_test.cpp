// The weapon and set pickers, opened from the equipment column's cards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/data/characters.h"
#include "view/columns/columns.h"
#include "view/dialogs/pickers.h"
#include "view/home/home.h"
#include "view/testing/harness.h"
#include "view/columns_support.h"

namespace view {
namespace {

using calc::MyHomePageState;
using testing::Harness;

using columns_test::columnsHome;
using columns_test::table;

// Keeps the order and any duplicates, so comparing the result with a list checks the sequence as
// well as the contents.
std::vector<std::string> keysOf(const std::vector<PickerOption>& options) {
    std::vector<std::string> out;
    for (const auto& o : options) out.push_back(o.key);
    return out;
}

// Reads the dialog's direct children only, one key per option, in drawing order. The result has
// the same form as that of keysOf, so a drawn dialog and an option list can be held against the
// same expected keys.
std::vector<std::string> optionKeys(const Node& dialogRoot) {
    std::vector<std::string> out;
    for (const Node& n : dialogRoot.children) out.push_back(n.key);
    return out;
}

// Gives the first image that findAll meets in the subtree. A node without an image yields an empty
// string, so a comparison fails normally instead of calling front() on an empty vector.
std::string imageOf(const Node& n) {
    auto images = findAll(n, Kind::Image);
    return images.empty() ? std::string() : images.front()->image;
}

// The tests switch character through the theme index, which is the character's color field. An
// unknown name gives -1.
int themeOf(std::string_view character) {
    const auto* info = calc::data::findCharacter(character);
    return info ? info->color : -1;
}

// The counts include the closing Custom entry, whose key is the weapon type itself: 14 for bow
// means 13 real weapons from "amos" on, then "bow". Over the five types that is 53 entries, or 48
// weapons.
TEST(ColumnsPickers, WeaponOptionsByTypeEndWithCustom) {
    struct Case {
        const char* type;
        std::size_t count;
        const char* first;
    };
    const Case cases[] = {
        {"bow", 14, "amos"},
        {"sword", 9, "mistsplitterreforged"},
        {"claymore", 10, "brokenpines"},
        {"polearm", 14, "engulfinglightning"},
        {"catalyst", 6, "kagura"},
    };
    for (const Case& c : cases) {
        auto options = weaponPickerOptions(c.type);
        // Must stop the test on a mismatch, because front() and back() below are undefined on an
        // empty vector.
        ASSERT_EQ(options.size(), c.count) << c.type;
        EXPECT_EQ(options.front().key, c.first) << c.type;
        EXPECT_EQ(options.back().key, c.type) << c.type;
        EXPECT_EQ(options.back().name, "Custom") << c.type;
    }
    // An unknown or empty type gives no options at all, not even a lone Custom entry.
    EXPECT_TRUE(weaponPickerOptions("spear").empty());
    EXPECT_TRUE(weaponPickerOptions("").empty());
}

// Samples the first, the thirteenth and the last entry. Together with the exact size this notices
// a set added, removed or moved past one of these places, though a swap between two other sets
// would pass.
TEST(ColumnsPickers, SetOptionsAreTheTwentySetsInOrder) {
    auto options = setPickerOptions();
    ASSERT_EQ(options.size(), 20u);
    EXPECT_EQ(options.front().key, "blizzard");
    EXPECT_EQ(options.front().name, "Blizzard Strayer");
    EXPECT_EQ(options[12].key, "pale");
    EXPECT_EQ(options.back().key, "heartofdepth");
}

// Follows the path from the selected character to the drawn dialog: the theme index picks the
// character, the character's wtype picks the list, and the dialog shows that list with translated
// texts.
TEST(ColumnsPickers, WeaponCardOpensTheListOfTheCharactersType) {
    struct Case {
        const char* character;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"raiden",
         {"engulfinglightning", "skywardspine", "catch", "homa", "primordialjadewingedspear", "deathmatch",
          "dragonsbane", "vortex", "favoniuslance", "blacktassel", "dragonspine", "crescentpike", "whitetassel",
          "polearm"}},
        {"yae", {"kagura", "memoryofdust", "skywardatlas", "lostprayer", "widsith", "catalyst"}},
    };
    for (const Case& c : cases) {
        // Only the title and the Custom label have a translation here. The expected keys stay as
        // they are, since keys do not go through the table.
        Harness h(columnsHome, 1280, 800, table({{"Select Weapon:", "选择武器："}, {"Custom", "自定义"}}));
        h.store.setThemeIndex(themeOf(c.character));
        // Confirms that the theme index really selected this character; otherwise the card would
        // open another type's list and the failures below would mislead.
        ASSERT_EQ(h.store.state().currentcharacter, c.character);
        ASSERT_TRUE(h.fire("weaponcard"));
        // The picker is a second root above the home screen, and top() reads that one.
        ASSERT_EQ(h.store.roots().size(), 2u);
        const Node& d = h.top();
        EXPECT_EQ(d.kind, Kind::Dialog);
        EXPECT_EQ(d.text, "选择武器：");
        EXPECT_EQ(optionKeys(d), c.keys) << c.character;
        // Ties the drawn dialog to the option function: both must equal the same list, so the
        // dialog neither drops nor reorders options.
        EXPECT_EQ(keysOf(weaponPickerOptions(calc::data::findCharacter(c.character)->wtype)), c.keys);
        EXPECT_FALSE(findText(d.children.back(), "自定义").empty());
        for (const Node& o : d.children) EXPECT_TRUE(bool(o.action)) << o.key;
    }
}

TEST(ColumnsPickers, ChoosingAWeaponAppliesTheCatalogClosesAndRebuildsHome) {
    Harness h(columnsHome);
    h.store.setThemeIndex(themeOf("raiden"));
    const std::string before = h.store.state().weapon;
    // The choice below proves something only if another weapon was selected before.
    ASSERT_NE(before, "homa");
    const unsigned requests = h.store.state().rebuildRequests;

    ASSERT_TRUE(h.fire("weaponcard"));
    // Taken after the dialog has opened, so the passes spent on opening it are not counted against
    // the choice.
    const unsigned passes = h.store.passCount();
    ASSERT_TRUE(h.fire("homa"));
    EXPECT_EQ(h.store.roots().size(), 1u);
    EXPECT_EQ(h.store.state().weapon, "homa");
    EXPECT_EQ(h.store.state().dialoglabel, "user1");
    EXPECT_EQ(h.store.state().rebuildRequests, requests + 1);
    EXPECT_EQ(h.store.passCount(), passes + 1);  // catalog, close and trigger make one pass
    EXPECT_EQ(imageOf(*h.find("weaponcard")), calc::data::weaponimage("homa").value());
    // An attack value above zero shows that the weapon's data was applied too, not just its name
    // stored.
    EXPECT_GT(h.store.state().weaponatk, 0);
}

// Uses the real home screen, where the columns sit among other parts, so the lookups name the
// column first, as in "equipmentcolumn/weaponcard".
TEST(ColumnsPickers, TheHomeScreenCarriesTheColumnsAndFollowsAChoice) {
    Harness h(buildHome);
    ASSERT_NE(h.find("charactercolumn/levelcard"), nullptr);
    ASSERT_NE(h.find("equipmentcolumn/piece5summary"), nullptr);
    ASSERT_TRUE(h.fire("weaponcard"));
    ASSERT_TRUE(h.fire("skywardharp"));
    EXPECT_EQ(h.store.roots().size(), 1u);
    EXPECT_EQ(imageOf(*h.find("equipmentcolumn/weaponcard")), calc::data::weaponimage("skywardharp").value());
}

// The type name doubles as the key of the custom weapon. It has a picture of its own, but its
// attack value is 0.
TEST(ColumnsPickers, CustomWeaponHasNoStats) {
    Harness h(columnsHome);  // ganyu, a bow user
    ASSERT_TRUE(h.fire("weaponcard"));
    ASSERT_TRUE(h.fire("bow"));
    EXPECT_EQ(h.store.state().weapon, "bow");
    EXPECT_EQ(h.store.state().weaponatk, 0);
    EXPECT_EQ(imageOf(*h.find("weaponcard")), "images/weapon/Icon_Bow.png");
}

// One slot holding "pale" turns on the two-piece bonus alone; the four-piece bonus needs the same
// set in both slots. The order A then B lets the test see the state in between.
TEST(ColumnsPickers, SetPickerBCompletesTheFourPieceSet) {
    Harness h(columnsHome, 1280, 800, table({{"Select Artifact 2-Set B:", "选择圣遗物2件套B："}}));
    ASSERT_TRUE(h.fire("setA"));
    // The table has no entry for the title of picker A, so the English text is shown as it stands.
    EXPECT_EQ(h.top().text, "Select Artifact 2-Set A:");
    EXPECT_EQ(h.top().children.size(), 20u);
    ASSERT_TRUE(h.fire("pale"));
    EXPECT_EQ(h.store.state().artifactAselect, "pale");
    EXPECT_TRUE(h.store.state().pale2pOn);
    EXPECT_FALSE(h.store.state().pale4pOn);

    ASSERT_TRUE(h.fire("setB"));
    EXPECT_EQ(h.top().text, "选择圣遗物2件套B：");
    ASSERT_TRUE(h.fire("pale"));
    EXPECT_EQ(h.store.roots().size(), 1u);
    EXPECT_EQ(h.store.state().artifactBselect, "pale");
    EXPECT_TRUE(h.store.state().pale4pOn);
    // With both slots on "pale", no two-piece bonus of another set may stay on.
    EXPECT_FALSE(h.store.state().blizzard2pOn);
    EXPECT_EQ(h.store.state().dialoglabel, "user1");
    EXPECT_EQ(imageOf(*h.find("setB")), calc::data::artifactsetimage("pale").value());
}

TEST(ColumnsPickers, DismissalChangesNothingAndCallsNoTrigger) {
    for (const char* card : {"weaponcard", "setA", "setB"}) {
        Harness h(columnsHome);
        // A copy, not a reference: a reference would follow the store, and every comparison below
        // would hold trivially.
        const MyHomePageState before = h.store.state();
        ASSERT_TRUE(h.fire(card));
        ASSERT_EQ(h.store.roots().size(), 2u);
        // Closing with std::nullopt ends the dialog without a chosen key, which is how a dismissal
        // differs from a choice.
        h.store.closeRoot(h.store.roots().back().id, std::nullopt);
        EXPECT_EQ(h.store.roots().size(), 1u);
        const MyHomePageState& after = h.store.state();
        EXPECT_EQ(after.weapon, before.weapon) << card;
        EXPECT_EQ(after.artifactAselect, before.artifactAselect) << card;
        EXPECT_EQ(after.artifactBselect, before.artifactBselect) << card;
        EXPECT_EQ(after.blizzard4pOn, before.blizzard4pOn) << card;
        EXPECT_EQ(after.amos1On, before.amos1On) << card;
        EXPECT_EQ(after.dialoglabel, before.dialoglabel) << card;
        // An unchanged counter shows that the trigger did not run, which equal selections alone
        // could not prove.
        EXPECT_EQ(after.rebuildRequests, before.rebuildRequests) << card;
    }
}

TEST(ColumnsPickers, ChoosingTheSelectedWeaponRunsTheCatalogAgain) {
    Harness h(columnsHome);
    h.store.setThemeIndex(themeOf("eula"));
    ASSERT_TRUE(h.fire("weaponcard"));
    ASSERT_TRUE(h.fire("wolf"));
    // Prepares two separate signs: the flag is on, so a reset would show, and the map is emptied,
    // so only a fresh run of the catalog can fill it.
    h.store.update([](MyHomePageState& s) { s.wolfOn = true, s.weaponatkmap = {}; });
    ASSERT_TRUE(h.fire("weaponcard"));
    ASSERT_TRUE(h.fire("wolf"));
    EXPECT_TRUE(h.store.state().wolfOn);                 // kept when wolf is chosen again
    EXPECT_FALSE(h.store.state().weaponatkmap.empty());  // the tables are filled anew
}

}  // namespace
}  // namespace view
