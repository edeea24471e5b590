// The enemy cards: the drop-down in menu order, the resistances after reductions
// and the two sliders, with their effect on the damage rows.
#include <gtest/gtest.h>

#include <set>

#include "panels_support.h"
#include "view/panels/enemy.h"
#include "view/testing/harness.h"

using namespace panels_test;

TEST(PanelsEnemy, DropDownListsEveryTypeOnceInMenuOrder) {
    view::testing::Harness h(panelsLayout);
    const view::Node* dd = h.find("enemyresistancepanel/enemytype");
    ASSERT_NE(dd, nullptr);
    ASSERT_EQ(dd->kind, view::Kind::DropDown);
    EXPECT_EQ(dd->value, 1);  // the default type is the selected item
    const std::vector<view::Item>& items = dd->items;
    ASSERT_EQ(items.size(), 113u);
    const std::pair<int, const char*> pinned[] = {
        {1, "Hilichurl"},
        {2, "Ruin Guard"},
        {74, "Ruin Grader"},
        {3, "Treasure Hoarder"},
        {4, "Andrius, Dominator of Wolves"},
    };
    for (std::size_t i = 0; i < std::size(pinned); ++i) {
        EXPECT_EQ(items[i].value, pinned[i].first) << i;
        EXPECT_EQ(items[i].label, pinned[i].second) << i;
    }
    EXPECT_EQ(items.back().value, 113);
    EXPECT_EQ(items.back().label, "Shadowy Husk: Standard Bearer");
    std::set<int> types;
    for (const view::Item& it : items) types.insert(it.value);
    EXPECT_EQ(types.size(), 113u);
    EXPECT_EQ(*types.begin(), 1);
    EXPECT_EQ(*types.rbegin(), 113);
}

TEST(PanelsEnemy, DropDownLabelsAreTranslated) {
    view::Env env = englishEnv();
    const view::Translator zh(std::map<std::string, std::string, std::less<>>{{"Hilichurl", "丘丘人"}});
    env.translator = &zh;
    const auto items = view::panels::enemyTypeItems(env);
    EXPECT_EQ(items[0].label, "丘丘人");
    EXPECT_EQ(items[1].label, "Ruin Guard");  // a missing translation shows its key
}

TEST(PanelsEnemy, PickingAnEnemyShowsItsResistancesAfterReductions) {
    view::testing::Harness h(panelsLayout);
    auto shown = [&](const char* element) {
        const view::Node* n = h.find(std::string("enemyresistancepanel/") + element + "/value");
        return n ? n->text : std::string("missing");
    };
    for (const char* e : {"physical", "pyro", "hydro", "dendro", "electro", "anemo", "cryo", "geo"})
        EXPECT_EQ(shown(e), "10") << e;

    ASSERT_TRUE(h.fire("enemytype", 4));  // Andrius: immune to anemo and cryo
    EXPECT_EQ(h.store.state().enemytype, 4);
    EXPECT_EQ(shown("anemo"), "999");
    EXPECT_EQ(shown("cryo"), "999");
    EXPECT_EQ(shown("physical"), "10");

    h.store.update([](S& s) { s.ganyuc1On = true; });
    EXPECT_EQ(shown("cryo"), "984");  // still immune: its cryo damage stays 0
    EXPECT_EQ(h.store.state().ganyucaimdmgnc, 0.0);
}

TEST(PanelsEnemy, ResistanceColumnsInOrderWithTheirColours) {
    const auto entries = view::panels::resistanceEntries(computed(), englishEnv());
    // clang-format off
    const std::pair<const char*, view::Color> want[] = {
        {"Physical", view::kBlack},
        {"Pyro", view::red()},
        {"Hydro", view::blue()},
        {"Dendro", view::green()},
        {"Electro", view::purple()},
        {"Anemo", view::green(700)},
        {"Cryo", view::blue(100)},
        {"Geo", view::yellow()},
    };
    // clang-format on
    ASSERT_EQ(entries.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(entries[i].name, want[i].first);
        EXPECT_EQ(entries[i].color, want[i].second) << entries[i].name;
    }
}

TEST(PanelsEnemy, SlidersStoreTruncatedValues) {
    struct Case {
        const char* key;
        double value;
        int S::*field;
        int expected;
    };
    const Case cases[] = {
        {"enemylv", 99.9, &S::enemylv, 99},
        {"enemylv", 100.0, &S::enemylv, 100},
        {"enemydefinput", 0.4, &S::enemydefinput, 0},
        {"enemydefinput", 35.7, &S::enemydefinput, 35},
    };
    for (const Case& c : cases) {
        view::testing::Harness h(panelsLayout);
        ASSERT_TRUE(h.fire(c.key, c.value)) << c.key;
        EXPECT_EQ(h.store.state().*c.field, c.expected) << c.key << " " << c.value;
        const view::Node* sl = h.find(c.key);
        ASSERT_NE(sl, nullptr);
        EXPECT_EQ(sl->value, c.expected);
    }
}

TEST(PanelsEnemy, MovingTheEnemyLevelChangesTheDamageRows) {
    view::testing::Harness h(panelsLayout);
    const view::Node* before = h.find("normalatkpanel/caim/title");
    ASSERT_NE(before, nullptr);
    const double ncBefore = ncBarWidth(*before);
    const double valueBefore = h.store.state().ganyucaimdmgnc;
    ASSERT_GT(ncBefore, 0);

    ASSERT_TRUE(h.fire("enemylv", 100.0));
    EXPECT_EQ(h.find("enemylvrow/caption")->text, "EnemyLv: 100");
    const double ncAfter = ncBarWidth(*h.find("normalatkpanel/caim/title"));
    EXPECT_LT(ncAfter, ncBefore);  // a stronger enemy takes less damage
    // The bar follows the value: level 90 Ganyu, level 80 vs level 100 enemy.
    const double level = h.store.state().level;
    EXPECT_NEAR(ncAfter / ncBefore, (level + 100) / (200 + level + 100) / ((level + 100) / (180 + level + 100)),
                1e-9);
    EXPECT_NE(h.store.state().ganyucaimdmgnc, valueBefore);

    // Enemy level 100 and a full DEF reduction: the enemy term vanishes.
    ASSERT_TRUE(h.fire("enemydefinput", 100.0));
    const double full = ncBarWidth(*h.find("normalatkpanel/caim/title"));
    EXPECT_GT(full, ncBefore);
}

TEST(PanelsEnemy, DefenceCaptionShowsTheReductionInForce) {
    view::testing::Harness h(panelsLayout);
    EXPECT_EQ(h.find("enemydefinputrow/caption")->text, "EnemyDefenceDebuff%: 0%");
    h.store.update([](S& s) { s.ayakac4On = true; });
    EXPECT_EQ(h.find("enemydefinputrow/caption")->text, "EnemyDefenceDebuff%: 30%");
    EXPECT_EQ(h.find("enemydefinput")->value, 0);  // the slider keeps the user's own input
}

TEST(PanelsEnemy, ReductionsAsLargeAsAnIntHoldsShowTheirWholeSum) {
    // A build text may carry any int in the typed reductions; what the cards show
    // goes past the int range and stays exact.
    struct Case {
        int typed;
        const char* reduction;  // the DEF reduction with Ayaka's 30
        const char* physical;   // 10, less Zhongli's 20 and the typed RES reduction
    };
    const Case cases[] = {
        {2147483647, "2147483677%", "-2147483657"},
        {-2147483647 - 1, "-2147483618%", "2147483638"},
    };
    for (const Case& c : cases) {
        view::testing::Harness h(panelsLayout);
        h.store.update([&](S& s) {
            s.ayakac4On = s.zhonglieOn = s.manualresdebuffOn = true;
            s.enemydefinput = s.manualresdebuff = c.typed;
        });
        EXPECT_EQ(h.find("enemydefinputrow/caption")->text, std::string("EnemyDefenceDebuff%: ") + c.reduction);
        EXPECT_EQ(h.find("enemyresistancepanel/physical/value")->text, c.physical);
    }
}
