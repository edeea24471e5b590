// The launcher-icon page: reached from the drawer on iOS only, two square tiles
// side by side, and a tap that asks the platform for that icon and nothing else.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "texts_support.h"
#include "view/home/home.h"
#include "view/pages/app_icon_page.h"
#include "view/testing/harness.h"

using view::Node;
using view::Platform;
using view::testing::Harness;

namespace {

// The home screen laid out as on the platform, with the icon page opened from the drawer.
void openOn(Harness& h, Platform p) {
    // The empty update changes no field. It runs a layout pass after the platform is set, so that
    // the drawer is built for that platform before its entry is fired.
    h.store.setPlatform(p);
    h.store.update({});
    // A failed ASSERT returns from this helper only, and the calling test carries on with its next
    // line.
    ASSERT_TRUE(h.fire("appicon"));
    ASSERT_EQ(h.store.roots().size(), 2u);
    ASSERT_EQ(h.top().key, "appiconpage");
}

// Keeps the recorded order and any repeats, so comparing the result with a list checks which icons
// were asked for, how often and in what order.
std::vector<std::string> iconCalls(const Harness& h) {
    std::vector<std::string> out;
    for (const auto& c : h.services.callsOf("appIcon")) out.push_back(c.arg);
    return out;
}

}  // namespace

TEST(AppIconPage, TwoSquareTilesSideBySideInTableOrder) {
    for (double width : {390.0, 1280.0}) {
        SCOPED_TRACE(width);
        Harness h(view::buildHome, width, 844);
        openOn(h, Platform::IOS);
        const Node* grid = h.find("iconsgrid");
        ASSERT_NE(grid, nullptr);
        auto tiles = view::findAll(*grid, view::Kind::Card);
        // The loop below indexes the row by tile number, so a table longer than two entries needs
        // the row check and the width sum changed with it.
        ASSERT_EQ(tiles.size(), view::appiconmap.size());
        // One row: left then right, the margin around and between them.
        const Node& row = grid->children.front().children.front();
        ASSERT_EQ(row.kind, view::Kind::Row);
        ASSERT_EQ(row.children.size(), 2u);
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_EQ(row.children[i].key, view::appiconmap[i].key);
            EXPECT_EQ(tiles[i]->width, tiles[i]->height);
            ASSERT_EQ(tiles[i]->children.size(), 1u);
            EXPECT_EQ(tiles[i]->children[0].image, view::appiconmap[i].image);
            EXPECT_EQ(tiles[i]->children[0].fit, view::Fit::Cover);
            EXPECT_GT(tiles[i]->radius, 0);
        }
        // Two tiles and three gaps of 10 fill the width: at 390 each tile is 180 wide, at 1280 it
        // is 625.
        EXPECT_FLOAT_EQ(2 * tiles[0]->width + 3 * 10, static_cast<float>(width));
    }
}

TEST(AppIconPage, ATapAsksForThatIconOnIosOnly) {
    struct Case {
        const char* what;
        Platform platform;
        std::vector<std::string> taps;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"left tile", Platform::IOS, {"icon1"}, {"icon1"}},
        {"right tile", Platform::IOS, {"icon2"}, {"icon2"}},
        {"two quick taps, in their order", Platform::IOS, {"icon2", "icon1"}, {"icon2", "icon1"}},
        {"the same tile twice", Platform::IOS, {"icon1", "icon1"}, {"icon1", "icon1"}},
        {"Android sends nothing", Platform::Android, {"icon1", "icon2"}, {}},
        {"a desktop sends nothing", Platform::Linux, {"icon2"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h(view::buildHome, 390, 844);
        // The drawer offers the page on iOS alone; the page itself is the same everywhere.
        h.store.setPlatform(c.platform);
        h.store.update({});
        if (c.platform != Platform::IOS) {
            EXPECT_EQ(h.find("appicon"), nullptr);
            // With no drawer entry to fire, the page is opened straight through the store. That
            // way the taps below test the tile's own platform check and not just the absent entry.
            h.store.openPage(view::appIconPage);
        } else {
            ASSERT_TRUE(h.fire("appicon"));
        }
        h.services.appIconAvailable = true;
        // Counted after the page has opened, so the comparison at the end covers the taps alone:
        // asking for an icon must not cause a layout pass.
        const unsigned passes = h.store.passCount();
        // The tiles accept the tap on every platform in the table. Where nothing should be sent,
        // the difference shows only in the recorded calls.
        for (const std::string& tap : c.taps) ASSERT_TRUE(h.fire(tap));
        EXPECT_EQ(iconCalls(h), c.calls);
        // The page shows nothing and stays.
        EXPECT_EQ(h.store.roots().size(), 2u);
        EXPECT_TRUE(h.services.callsOf("snack").empty());
        EXPECT_TRUE(h.services.callsOf("log").empty());
        EXPECT_EQ(h.store.passCount(), passes);
    }
}

TEST(AppIconPage, ARefusedIconOnlyReachesTheConsole) {
    Harness h(view::buildHome, 390, 844);
    openOn(h, Platform::IOS);
    h.services.appIconAvailable = false;  // no handler on the platform side
    ASSERT_TRUE(h.fire("icon2"));
    ASSERT_TRUE(h.fire("icon1"));
    // The request is recorded even when it is refused, and the first refusal does not block the
    // second tap.
    EXPECT_EQ(iconCalls(h), (std::vector<std::string>{"icon2", "icon1"}));
    auto logs = h.services.callsOf("log");
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[0].arg.find("changeIcon icon2 failed"), std::string::npos);
    EXPECT_TRUE(h.services.callsOf("snack").empty());
    EXPECT_EQ(h.store.roots().size(), 2u);
}

TEST(AppIconPage, EveryTextIsTranslated) {
    for (const char* tag : {"en", "zh-Hans-CN", "ja-JP"}) {
        SCOPED_TRACE(tag);
        const auto table = texts_test::langTable(tag);
        // The title check at the end of the loop looks this key up, so it has to be present in
        // each language.
        ASSERT_TRUE(table.contains("Change App Icon"));
        Harness h(view::buildHome, 390, 844, texts_test::markedTranslator(table));
        openOn(h, Platform::IOS);
        std::set<std::string> unmarked;
        texts_test::collectUnmarked(h.top(), unmarked);
        // The streamed part is evaluated only when the check fails, so begin() is never
        // dereferenced on an empty set.
        EXPECT_TRUE(unmarked.empty()) << *unmarked.begin();
        const Node* title = view::find(h.top(), "appbar/title");
        ASSERT_NE(title, nullptr);
        // The double brackets are the mark left by the marking translator. They show that the
        // title went through translation, even in English where the text itself may not change.
        EXPECT_EQ(title->text, "[[" + table["Change App Icon"].get<std::string>() + "]]");
    }
}
