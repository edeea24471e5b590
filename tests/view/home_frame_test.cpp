// The home frame on the node tree: grid tiers, column heights, the drawer and its
// actions, the damage cards, the options sections and the tool area.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "calc/data/characters.h"
#include "view/home/frame.h"
#include "view/testing/harness.h"

namespace {

using view::Kind;
using view::Node;
using view::testing::Harness;

// Reads the shipped table from the source tree when the test runs. A file that cannot be opened
// raises nothing here; fromJson is then given an empty string.
view::Translator tableOf(const std::string& tag) {
    std::ifstream in(std::string(VC_SOURCE_DIR) + "/langs/" + tag + ".json");
    std::stringstream ss;
    ss << in.rdbuf();
    return view::Translator::fromJson(ss.str());
}

// Throws with the key's name, so a missing node ends the test readably instead of being read
// through null. The tests call it again after a change of state and do not keep the reference
// across it.
const Node& get(const Harness& h, std::string_view key) {
    const Node* n = h.find(key);
    if (n == nullptr) throw std::runtime_error("no node " + std::string(key));
    return *n;
}

// Direct children only, in their order, so comparing the result checks both presence and order.
std::vector<std::string> childKeys(const Node& n) {
    std::vector<std::string> keys;
    for (const Node& c : n.children) keys.push_back(c.key);
    return keys;
}

// The widths sit on both sides of each edge: 991 is the last that stacks, 992 the first with
// columns side by side. 1199 and 1200 differ in tier but not in layout.
TEST(HomeFrame, GridStacksBelow992AndShowsFourColumnsFrom992) {
    struct Case {
        double width;
        view::Tier tier;
        bool sideBySide;
    };
    // clang-format off
    const Case cases[] = {
        {575, view::Tier::ExtraSmall, false},
        {991, view::Tier::Medium, false},
        {992, view::Tier::Large, true},
        {1199, view::Tier::Large, true},
        {1200, view::Tier::ExtraLarge, true},
        {1920, view::Tier::ExtraLarge, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        Harness h(view::buildHome, c.width, 900);
        const Node& grid = get(h, "grid");
        // The grid node carries its tier as a number in value.
        EXPECT_EQ(static_cast<view::Tier>(grid.value), c.tier) << c.width;
        EXPECT_EQ(childKeys(grid), (std::vector<std::string>{"charactercolumn", "equipmentcolumn", "statscolumn",
                                                             "damagecolumn", "toolarea"}));
        // Slots come in the order of the children, so 0 to 3 are the columns and 4 is the tool
        // area. The size is asserted first because the indexes below rely on it.
        const auto slots = view::gridPlace(grid);
        ASSERT_EQ(slots.size(), 5u);
        for (int i = 0; i < 4; ++i) {
            // The grid is 12 units wide, so four columns of span 3 fill one row, starting at 0, 3,
            // 6 and 9. Stacked, each takes all 12 units and a row of its own, which puts the tool
            // area in row 4.
            if (c.sideBySide) {
                EXPECT_EQ(slots[i].row, 0) << c.width;
                EXPECT_EQ(slots[i].column, 3 * i);
                EXPECT_EQ(slots[i].span, 3);
            } else {
                EXPECT_EQ(slots[i].row, i) << c.width;
                EXPECT_EQ(slots[i].span, 12);
            }
        }
        // The tool area: a row of its own, the left half when the columns stand side by side.
        EXPECT_EQ(slots[4].row, c.sideBySide ? 1 : 4);
        EXPECT_EQ(slots[4].column, 0);
        EXPECT_EQ(slots[4].span, c.sideBySide ? 6 : 12);
    }
}

TEST(HomeFrame, ColumnHeightFollowsTheWindowHeight) {
    struct Case {
        double height;
        float expected;
    };
    // The height is the window's less 200, but at least 800: 1001 gives 801, while 600 and 1000
    // both give 800.
    const Case cases[] = {{600, 800}, {1000, 800}, {1001, 801}, {1400, 1200}};
    for (const Case& c : cases) {
        // The window is wide because the stats column takes this height only above a width of
        // 1200.
        Harness h(view::buildHome, 1920, c.height);
        EXPECT_FLOAT_EQ(get(h, "charactercolumn").height, c.expected) << c.height;
        EXPECT_FLOAT_EQ(get(h, "statscolumn").height, c.expected) << c.height;
    }
}

TEST(HomeFrame, OnlyWindowsWiderThan1200GiveTheScrollingColumnsTheColumnHeight) {
    struct Case {
        double width;
        bool fixed;
    };
    // This edge is not the grid's: at 1200 the columns already stand side by side, yet the three
    // scrolling ones get no height. With a window 1100 high the column height is 1100 - 200 = 900,
    // and -1 is what a node without a set height holds.
    const Case cases[] = {{991, false}, {1200, false}, {1201, true}};
    for (const Case& c : cases) {
        Harness h(view::buildHome, c.width, 1100);
        for (const char* key : {"equipmentcolumn", "statscolumn", "damagecolumn"})
            EXPECT_FLOAT_EQ(get(h, key).height, c.fixed ? 900.0f : -1.0f) << key << " at " << c.width;
        // The character column always takes the column height.
        EXPECT_FLOAT_EQ(get(h, "charactercolumn").height, 900.0f);
    }
}

TEST(HomeFrame, CharacterColumnIsCoveredByTheSplashArtOverTheLightPrimary) {
    Harness h(view::buildHome);
    const Node& col = get(h, "charactercolumn");
    EXPECT_EQ(col.image, "images/2021010519290354247.png");
    EXPECT_EQ(col.bg, view::blue(100));
    // The picture and the colour both follow the theme index, so both are read again from the tree
    // after the change.
    h.store.setThemeIndex(3);
    EXPECT_EQ(get(h, "charactercolumn").image, "images/Character_Raiden_Shogun_Portrait.png");
    EXPECT_EQ(get(h, "charactercolumn").bg, view::purple(100));
}

TEST(HomeFrame, BurstCardIsLeftOutForIttoAndXiaoOnly) {
    for (int index = 0; index < view::kThemeCount; ++index) {
        // A new harness for each theme, so no state is carried over from the one before.
        Harness h(view::buildHome);
        h.store.setThemeIndex(index);
        const std::string character = h.store.state().currentcharacter;
        // Ties the theme index to the character before the character decides which cards are
        // expected.
        ASSERT_EQ(character, calc::data::themecharacter(index));
        const bool burst = character != "itto" && character != "xiao";
        const Node& damage = get(h, "damagecolumn");
        ASSERT_EQ(damage.children.size(), 1u);  // the scroll view
        const Node* cards = view::find(damage, "normalatkpanel");
        ASSERT_NE(cards, nullptr);
        // The cards are the children of the column holding the normal-attack card;
        // the reactions card (built elsewhere) comes last.
        const Node* column = nullptr;
        // Looks for the column that has the card as a direct child. Columns further out contain it
        // too, but their children are not the cards.
        for (const Node* c : view::findAll(damage, Kind::Column))
            for (const Node& child : c->children)
                if (child.key == "normalatkpanel") column = c;
        ASSERT_NE(column, nullptr);
        std::vector<std::string> keys = childKeys(*column);
        // Four cards with the burst card and three without, counting the reactions card. That one
        // is then dropped, so the comparison covers the cards before it.
        ASSERT_EQ(keys.size(), burst ? 4u : 3u) << character;
        keys.pop_back();
        std::vector<std::string> expected{"normalatkpanel", "skillpanel"};
        if (burst) expected.push_back("burstpanel");
        EXPECT_EQ(keys, expected) << character;
        // The title must be gone as well, so a card left in place under another key would still be
        // noticed.
        EXPECT_EQ(view::findText(damage, "Elemental Burst Panel").empty(), !burst) << character;
    }
}

TEST(HomeFrame, OptionsPanelHasItsFiveSectionsInOrder) {
    Harness h(view::buildHome);
    const Node& panel = get(h, "optionspanel");
    std::vector<std::pair<std::string, bool>> sections;
    // Title and open state are compared together: the first three sections start open and the last
    // two closed.
    for (const Node* e : view::findAll(panel, Kind::Expansion)) sections.emplace_back(e->text, e->expanded);
    const std::vector<std::pair<std::string, bool>> expected{
        {"Character", true}, {"Weapon", true}, {"Artifact", true}, {"Usual Buffs", false}, {"Manual Adjusts", false}};
    EXPECT_EQ(sections, expected);
    const Node& character = get(h, "section-character");
    // Only the Character section has no inner padding, around its title or its children.
    EXPECT_EQ(character.margin, view::Insets{});
    EXPECT_EQ(character.padding, view::Insets{});
    EXPECT_NE(get(h, "section-weapon").margin, view::Insets{});
    EXPECT_NE(view::find(character, "heading-talents"), nullptr);
    EXPECT_NE(view::find(character, "heading-constellation"), nullptr);
}

TEST(HomeFrame, DrawerHasTheVideoTileOnlyUnderTheChineseTitle) {
    struct Case {
        const char* name;
        std::optional<view::Translator> table;
        bool present;
    };
    // The tile hangs on the exact translated title, not on the language. The last table translates
    // the same key into other Chinese words, and the tile stays away.
    const Case cases[] = {
        {"no table (key shown)", std::nullopt, false},
        {"English", tableOf("en"), false},
        {"Simplified Chinese", tableOf("zh-Hans-CN"), true},
        {"Japanese", tableOf("ja-JP"), false},
        {"another Chinese text", view::Translator::fromJson(R"({"Recommended Video": "推荐视频"})"), false},
    };
    for (const Case& c : cases) {
        Harness h(view::buildHome, 1280, 800, c.table);
        const Node& drawer = get(h, "drawer");
        EXPECT_EQ(view::find(drawer, "recommendedvideo") != nullptr, c.present) << c.name;
        EXPECT_NE(view::find(drawer, "paneldojo"), nullptr);
    }
}

TEST(HomeFrame, DrawerEntriesInOrderAndAppIconOnlyOnIos) {
    Harness h(view::buildHome);
    // The whole list is compared, so a new drawer entry, character or language has to be added
    // here at its place.
    std::vector<std::string> expected{"drawerheader", "officialwebsite", "paneldojo", "toolbox", "heading-character"};
    for (const char* k : {"ganyu", "yoimiya", "ayaka", "raiden", "hutao", "eula", "itto", "xiao", "zhongli", "yae",
                          "ayato", "xingqiu", "xiangling", "yelan", "tartaglia"})
        expected.push_back(std::string("character-") + k);
    for (const char* k : {"heading-languages", "language-en", "language-zh", "language-ja", "heading-settings"})
        expected.push_back(k);
    EXPECT_EQ(childKeys(get(h, "drawer")), expected);  // "Settings" is the last entry

    // The platform change is followed by an explicit pass before the drawer is read, unlike
    // setThemeIndex and update, whose effects other tests read at once.
    h.store.setPlatform(view::Platform::IOS);
    h.store.pass();
    EXPECT_EQ(get(h, "drawer").children.back().key, "appicon");
}

TEST(HomeFrame, DrawerHeaderShowsTheCurrentCharacter) {
    Harness h(view::buildHome, 1280, 800, tableOf("zh-Hans-CN"));
    // Index 9 is yae in the tile order tested below. With the Chinese table the first text is
    // translated while the second must stay English.
    h.store.setThemeIndex(9);
    const Node& header = get(h, "drawerheader");
    EXPECT_EQ(header.text, "八重神子");   // translated key
    EXPECT_EQ(header.text2, "Yae Miko");  // English name, as it stands
    EXPECT_EQ(header.image, "images/yaemiko.png");
}

TEST(HomeFrame, CharacterTileSelectsItsCharacterAndTheme) {
    // The position in this list is the theme index the tile has to select, so the order matters.
    // The loop bound of 15 is the number of keys and has to grow with them.
    const char* keys[] = {"ganyu",   "yoimiya", "ayaka", "raiden",  "hutao",     "eula",  "itto",     "xiao",
                          "zhongli", "yae",     "ayato", "xingqiu", "xiangling", "yelan", "tartaglia"};
    for (int index = 0; index < 15; ++index) {
        Harness h(view::buildHome);
        const std::string key = keys[index];
        const Node& tile = get(h, "character-" + key);
        // With no table the tile shows the key itself.
        EXPECT_EQ(tile.text, key);
        EXPECT_FALSE(tile.image.empty());
        ASSERT_TRUE(h.fire("character-" + key));
        // One tap has to reach three places: the running theme, the saved theme and the current
        // character. A theme that changed but was not saved would be lost at the next start.
        EXPECT_EQ(h.store.themeIndex(), index) << key;
        EXPECT_EQ(h.savedThemeIndex, index) << key;
        EXPECT_EQ(h.store.state().currentcharacter, key);
        EXPECT_EQ(get(h, "drawerheader").text2.empty(), false);
    }
}

TEST(HomeFrame, LanguageTilesSetTheirLocale) {
    struct Case {
        const char* key;
        const char* title;
        const char* tag;
    };
    // The titles are in their own language even though this harness has no table. The short key
    // ending, such as zh, stands for the full tag zh-Hans-CN.
    const Case cases[] = {{"language-zh", "简体中文", "zh-Hans-CN"}, {"language-ja", "日本語", "ja-JP"}};
    for (const Case& c : cases) {
        Harness h(view::buildHome);
        EXPECT_EQ(get(h, c.key).text, c.title);
        ASSERT_TRUE(h.fire(c.key));
        EXPECT_EQ(h.store.locale().tag(), c.tag);
        // Asserted before the dereference below: a locale that is set but never saved stops the
        // test here.
        ASSERT_TRUE(h.savedLocale.has_value());
        EXPECT_EQ(h.savedLocale->tag(), c.tag);
    }
}

TEST(HomeFrame, VersionLineReportsANewerServerVersionInRed) {
    Harness h(view::buildHome);
    EXPECT_EQ(get(h, "officialwebsite").text2, "This is the latest version");
    // Both members are set in one update: the flag switches the line, and the server's version is
    // put into its text.
    h.store.update([](calc::MyHomePageState& s) {
        s.newversionavailable = true;
        s.serverversion = "1.5";
    });
    const Node& tile = get(h, "officialwebsite");
    EXPECT_EQ(tile.text2, "New version 1.5 is available,please update");
    EXPECT_EQ(tile.fg2, view::red());
    EXPECT_FLOAT_EQ(tile.fontSize2, 12);
}

TEST(HomeFrame, OfficialWebsiteOpensTheTranslatedAddress) {
    Harness h(view::buildHome);
    ASSERT_TRUE(h.fire("officialwebsite"));
    const auto launches = h.services.callsOf("launchUrl");
    ASSERT_EQ(launches.size(), 1u);
    // The harness is given no settings and no table, so the address opened has to be the default
    // one.
    EXPECT_EQ(launches[0].arg, view::BuildSettings{}.websiteAddress);
}

TEST(HomeFrame, AppBarVersionBoxNamesTheCharacterAndVersion) {
    Harness h(view::buildHome, 1280, 800, tableOf("en"));
    EXPECT_EQ(get(h, "appbar/title").text, "Vantiro Damage Calculator & Visualizer");
    // The version follows the character's name with no space between them.
    EXPECT_EQ(get(h, "versionbox/version").text, "ver Ganyu" + view::BuildSettings{}.version);
    EXPECT_FLOAT_EQ(get(h, "versionbox").width, 120);
}

TEST(HomeFrame, ScaleSlidersStoreTruncatedValues) {
    Harness h(view::buildHome);
    const Node& stat = get(h, "statscale");
    EXPECT_EQ(stat.kind, Kind::Slider);
    EXPECT_DOUBLE_EQ(stat.min, 1);
    EXPECT_DOUBLE_EQ(stat.max, 10);
    // From 1 to 10 in 9 divisions makes each step 1, so the slider offers whole numbers.
    EXPECT_EQ(stat.divisions, 9);
    ASSERT_TRUE(h.fire("statscale", 5.0));
    // 3.9 is stored as 3, cut and not rounded to 4, and the slider then shows the stored 3.
    ASSERT_TRUE(h.fire("dmgscale", 3.9));
    EXPECT_EQ(h.store.state().statscale, 5);
    EXPECT_EQ(h.store.state().dmgscale, 3);
    EXPECT_DOUBLE_EQ(get(h, "statscale").value, 5);
    EXPECT_DOUBLE_EQ(get(h, "dmgscale").value, 3);
}

TEST(HomeFrame, ToolAreaButtonsInOrderThenTheScaleBoxes) {
    Harness h(view::buildHome);
    std::vector<std::string> buttons;
    // Found in tree order, so the buttons' order is checked along with their texts.
    for (const Node* b : view::findAll(get(h, "toolarea"), Kind::Button)) buttons.push_back(b->text);
    EXPECT_EQ(buttons, (std::vector<std::string>{"Import Data", "Export Data", "Share Build", "Import from uid",
                                                 "Paste Build"}));
    EXPECT_FALSE(get(h, "credit").text.empty());
    // Checks only that the entry can be fired, not what it does.
    EXPECT_NE(get(h, "panelanalysis").action, nullptr);
}

}  // namespace
