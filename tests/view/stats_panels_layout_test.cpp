// The three stat panels on the real home tree: their lines and blocks in order,
// one legend node and one bar per model entry and segment, keys unique among
// siblings, and every text from the translation tables.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "calc/catalog/catalog.h"
#include "calc/data/characters.h"
#include "stats_panels_support.h"
#include "texts_support.h"
#include "view/home/home.h"
#include "view/panels/stats_basic.h"
#include "view/panels/stats_crit.h"
#include "view/panels/stats_damage.h"
#include "view/testing/harness.h"

using namespace stats_test;
using view::Kind;
using view::Node;
using view::testing::Harness;

namespace {

const Node& get(const Node& root, std::string_view key) {
    const Node* n = view::find(root, key);
    if (n == nullptr) throw std::runtime_error("no node " + std::string(key));
    return *n;
}

std::vector<std::string> childKeys(const Node& n) {
    std::vector<std::string> keys;
    for (const Node& c : n.children)
        if (!c.key.empty()) keys.push_back(c.key);
    return keys;
}

// The panel card's rows: under the card's column, after the title and its gap.
const Node& cardColumn(const Node& card) { return card.children.at(0); }

void expectUniqueSiblingKeys(const Node& n, const std::string& path) {
    std::set<std::string> seen;
    for (const Node& c : n.children) {
        if (!c.key.empty()) {
            EXPECT_TRUE(seen.insert(c.key).second) << path << ": key " << c.key << " twice";
        }
        expectUniqueSiblingKeys(c, path + "/" + c.key);
    }
}

// The legend and bar of a block as laid out match the model's entries and segments.
void expectBlockMatchesModel(const Node& blockNode, const StatBlock& b, const std::string& where) {
    const auto bars = view::findAll(blockNode, Kind::Bar);
    EXPECT_EQ(bars.size(), b.showRows ? b.segments.size() : 0u) << where;
    for (const StatEntry& e : b.legend) {
        const Node* n = view::find(blockNode, e.key);
        ASSERT_NE(n, nullptr) << where << " " << e.key;
        EXPECT_FALSE(view::findText(*n, e.label).empty()) << where << " " << e.key;
        EXPECT_FALSE(view::findText(*n, e.valueText).empty()) << where << " " << e.key;
    }
}

}  // namespace

TEST(StatsPanelsLayout, TheThreePanelsOnTheHomeTree) {
    Harness h(view::buildHome);
    h.store.update([](S& s) {
        calc::weaponstatcontrol(s, "rust");
        s.tenacity4pOn = true;
    });
    const Node& home = h.home();
    const S& s = h.store.state();
    const view::Env& env = h.store.env();

    const Node& basic = get(home, "statscolumn/basicpanel");
    EXPECT_EQ(get(basic, "title").text, "Basic Panel");
    EXPECT_EQ(childKeys(cardColumn(basic)), (std::vector<std::string>{"title", "atk", "hp", "def", "er", "shield"}));
    EXPECT_EQ(get(basic, "atk/line").text.rfind("ATK:", 0), 0u);
    EXPECT_EQ(get(basic, "shield/line").text, "Shield Strength:30.0%");
    for (const StatBlock& b : view::panels::basicPanelModel(s, env))
        expectBlockMatchesModel(get(basic, b.key), b, "basic " + b.key);

    const Node& crit = get(home, "statscolumn/critpanel");
    EXPECT_EQ(childKeys(cardColumn(crit)), (std::vector<std::string>{"title", "cr", "cd", "burstcr", "catch"}));
    EXPECT_EQ(get(crit, "cr/line").text.rfind("Critical Rate:", 0), 0u);
    EXPECT_EQ(view::find(get(crit, "burstcr"), "line"), nullptr) << "no Catch, no burst rate line";
    for (const StatBlock& b : view::panels::critPanelModel(s, env))
        expectBlockMatchesModel(get(crit, b.key), b, "crit " + b.key);

    const Node& damage = get(home, "statscolumn/damagepluspanel");
    EXPECT_EQ(childKeys(cardColumn(damage)),
              (std::vector<std::string>{"title", "normal", "charged", "plunge", "physical", "pyro", "hydro", "cryo",
                                        "electro", "anemo", "geo", "skill", "burst", "all"}));
    // Rust alone drives the charged bonus below 0: its heading, legend, bar and the gap.
    EXPECT_EQ(childKeys(get(damage, "charged")), (std::vector<std::string>{"line", "legend", "bar", "gap"}));
    EXPECT_EQ(get(damage, "normal/line").text, "Normal Attack Damage:40.0%");
    for (const StatBlock& b : view::panels::damageplusPanelModel(s, env))
        expectBlockMatchesModel(get(damage, b.key), b, "damage " + b.key);

    for (const Node* panel : {&basic, &crit, &damage}) expectUniqueSiblingKeys(*panel, panel->key);
}

TEST(StatsPanelsLayout, BarWidthsFollowTheirSegmentMethods) {
    Harness h(view::buildHome);
    h.store.setThemeIndex(3);
    h.store.update([](S& s) {
        calc::weaponstatcontrol(s, "catch");
        s.statscale = 5;
    });
    const Node& crit = get(h.home(), "critpanel");
    // The Catch at r1: 6 % drawn twice as wide, whatever the stat scale.
    const auto catchBars = view::findAll(get(crit, "catch"), Kind::Bar);
    ASSERT_EQ(catchBars.size(), 1u);
    EXPECT_DOUBLE_EQ(catchBars[0]->width, 12);
    EXPECT_EQ(get(crit, "burstcr/line").text, "Elemental Burst Critical Rate:6.0%");

    // Flat ATK segments are value / 7 x scale / 10; HP segments value / 75 x scale / 10.
    const S& s = h.store.state();
    // The level segment opens each bar.
    const auto atkBars = view::findAll(get(h.home(), "basicpanel/atk"), Kind::Bar);
    ASSERT_FALSE(atkBars.empty());
    EXPECT_NEAR(atkBars[0]->width, s.levelatk / 7.0 * 5 / 10, 1e-4);
    const auto hpBars = view::findAll(get(h.home(), "basicpanel/hp"), Kind::Bar);
    ASSERT_FALSE(hpBars.empty());
    EXPECT_NEAR(hpBars[0]->width, s.lvlhp / 75.0 * 5 / 10, 1e-4);
}


TEST(StatsPanelsLayout, EveryTextIsInEachTable) {
    for (const char* tag : {"en", "zh-Hans-CN", "ja-JP"}) {
        const nlohmann::json table = texts_test::langTable(tag);
        for (auto it = table.begin(); it != table.end(); ++it)
            EXPECT_FALSE(it.value().get<std::string>().empty()) << tag << " " << it.key();
        const view::Translator tr = texts_test::markedTranslator(table);
        view::Env env = panels_test::englishEnv();
        env.translator = &tr;
        std::set<std::string> missing;
        // Each weapon once, the characters in turn, everything switched on.
        int i = 0;
        for (const calc::WeaponEntry& w : calc::weaponCatalog()) {
            const int theme = i++ % calc::data::kThemeCount;
            const S s = panels_test::computed(
                [&](S& s) {
                    calc::weaponstatcontrol(s, w.key);
                    everythingOn(s, i);
                },
                theme);
            texts_test::collectUnmarked(view::home::basicPanel(s, env), missing);
            texts_test::collectUnmarked(view::home::critPanel(s, env), missing);
            texts_test::collectUnmarked(view::home::damageplusPanel(s, env), missing);
        }
        EXPECT_TRUE(missing.empty()) << tag << ": " << missing.size() << " texts, first: " << *missing.begin();
    }
}
