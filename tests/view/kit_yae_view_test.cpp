// Yae's damage rows and her option controls: the level slider whose range follows
// Constellation 2, and the chip that resets the level.
#include <gtest/gtest.h>

#include "kit_view_support.h"

#include "calc/format.h"
#include "panels_support.h"
#include "texts_support.h"
#include "view/kits/kit_view.h"
#include "view/testing/harness.h"

using namespace panels_test;
using view::kits::DamageCard;
using view::kits::DamageRow;
using view::kits::PanelItem;

namespace {

// The store is driven by this index and computed() takes the same one.
// LevelSliderAndConstellationTwo asserts that it selects "yae", so a reordered character list
// stops that test before its steps run.
constexpr int kYae = 9;

// Builds the rows with the English environment, which is why the tests can compare labels with
// English literals.
std::vector<PanelItem> items(DamageCard card, const S& s) {
    return view::kits::kitDamageItems(card, s, englishEnv());
}

// Shades are compared as a whole with a row's bars, so the order of the three counts as well as
// their values.
const view::kits::Shades kPurple{view::purple(500), view::purple(700), view::purple(900)};

}  // namespace

TEST(KitYaeView, DamageRowsWithTheirClosingTexts) {
    const S s = computed(
        [](S& s) {
            // The percentages in the expected labels belong to these levels. Changing a level here
            // means new expected texts below.
            s.normalatklv = 1;
            s.eskilllv = 10;
            s.eburstlv = 10;
            s.sesshousakuralv = 2;
        },
        kYae);
    const auto normal = items(DamageCard::NormalAttack, s);
    // The assert ends the test on a wrong count, so normal[0] is not read from an empty list.
    ASSERT_EQ(normal.size(), 1u);
    EXPECT_EQ(normal[0].kind, PanelItem::Kind::Tile);
    EXPECT_EQ(normal[0].row.label, "Charged Attack Damage:(152.89% )");
    EXPECT_EQ(normal[0].row.nc, s.yaechargedatkdmgnc);
    // Labels are gathered first and compared as one list, so a missing, extra or swapped row
    // fails, and the failure prints both lists in full.
    std::vector<std::string> labels;
    for (const DamageRow& r : normal[0].children) {
        labels.push_back(r.label);
        EXPECT_EQ(r.bars, kPurple);
    }
    const std::vector<std::string> want = {
        "1-Hit Damage:(39.66% × 2)", "2-Hit Damage:(38.52%)",       "3-Hit Damage:(56.89%)",
        "Plunge Damage:(56.83%)",    "Low Plunge Damage:(113.63%)", "High Plunge Damage:(141.93%)",
    };
    EXPECT_EQ(labels, want);
    EXPECT_EQ(normal[0].children[0].exp, s.yaehit1dmgexp);  // her own Electro copy
    EXPECT_EQ(normal[0].children[5].crit, s.yaehplungedmgc);

    const auto skill = items(DamageCard::Skill, s);
    ASSERT_EQ(skill.size(), 1u);
    // The skill panel has a single entry, and its percentage goes with the Sesshou Sakura level of
    // 2 set above.
    EXPECT_EQ(skill[0].row.label, "Yakan Evocation: Sesshou Sakura DMG:(136.51%)");
    EXPECT_EQ(skill[0].row.bars, kPurple);
    EXPECT_EQ(skill[0].row.nc, s.sesshousakuradmgnc);

    const auto burst = items(DamageCard::Burst, s);
    ASSERT_EQ(burst.size(), 2u);
    EXPECT_EQ(burst[0].row.label, "Great Secret Art:Tenko Kenshin DMG:(468.0%)");
    EXPECT_EQ(burst[1].row.label, "Tenko Thunderbolt DMG:(600.87%)");
    EXPECT_EQ(burst[1].row.exp, s.tenkothunderboltdmgexp);
}

TEST(KitYaeView, LevelSliderAndConstellationTwo) {
    // From here on the controls are tested through the harness: an event is fired by key, then
    // both the store's state and the node tree are read back.
    view::testing::Harness h(panelsLayout);
    h.store.setThemeIndex(kYae);
    ASSERT_EQ(h.store.state().currentcharacter, "yae");

    // One event with the state expected after it. A null key fires nothing and checks the state as
    // it stands.
    struct Step {
        const char* key;
        view::Value value;
        int level;
        bool c2;
        double min, max;
    };
    // The steps share one harness, so each starts from the state the one before it left and their
    // order matters. Switching yaec2 on at level 2 must give 3: merely clamping 2 into the new
    // range of 2 to 4 would leave it at 2.
    const Step steps[] = {
        {nullptr, {}, 1, false, 1, 3},  // defaults
        {"sesshousakuralv", 2.0, 2, false, 1, 3},
        {"yaec2", true, 3, true, 2, 4},  // on: level 3, range 2 to 4
        {"sesshousakuralv", 4.0, 4, true, 2, 4},
        {"yaec2", false, 3, false, 1, 3},  // off: level 3 again
    };
    for (const Step& st : steps) {
        if (st.key) {
            ASSERT_TRUE(h.fire(st.key, st.value)) << st.key;
        }
        EXPECT_EQ(h.store.state().sesshousakuralv, st.level);
        EXPECT_EQ(h.store.state().yaec2On, st.c2);
        // The slider is looked up again in each round, so the checks read the tree as it is after
        // the event and not through a pointer taken before it.
        const view::Node* slider = h.find("talents/sesshousakuralv");
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->value, st.level);
        EXPECT_EQ(slider->min, st.min);
        EXPECT_EQ(slider->max, st.max);
        // The level text is searched for in all the text of the talents section, so the check does
        // not depend on which node holds it.
        EXPECT_NE(allText(*h.find("talents")).find("Sesshou Sakura LV: " + std::to_string(st.level)),
                  std::string::npos);
    }
}

TEST(KitYaeView, ChipsShowAndWriteTheirFlags) {
    view::testing::Harness h(panelsLayout);
    h.store.setThemeIndex(kYae);
    const view::Node* blessing = h.find("talents/enlightenedblessing");
    ASSERT_NE(blessing, nullptr);
    // The bonus is derived from the state's own allEM at 0.15 per point, so 100 would give 15. The
    // expected text follows the starting stats and is not a fixed number.
    const std::string label =
        "Enlightened Blessing:Elemental Skill DMG +" + calc::fmt::one(h.store.state().allEM * 0.15) + "%";
    EXPECT_EQ(blessing->text, label);
    EXPECT_EQ(blessing->text2, label);
    EXPECT_TRUE(blessing->selected);
    EXPECT_EQ(blessing->bg, view::purple(300));
    // The event is accepted, since fire returns true, yet the chip still shows as selected
    // afterwards: firing false does not turn it off.
    ASSERT_TRUE(h.fire("enlightenedblessing", false));
    EXPECT_TRUE(h.find("enlightenedblessing")->selected);

    // The pointer to member lets one loop read a different flag of the state for each chip.
    struct Case {
        const char* key;
        const char* label;
        bool S::*flag;
    };
    const Case cases[] = {
        {"yaec4", "Constellation4: When Sesshou Sakura hits, Electro DMG + 20% for 5s", &S::yaec4On},
        {"yaec6", "Constellation6: Sesshou Sakura ignore 60% DEF", &S::yaec6On},
    };
    for (const Case& c : cases) {
        // The section is part of the path, so a chip placed outside the constellation section is
        // not found here.
        const view::Node* chip = h.find(std::string("constellation/") + c.key);
        ASSERT_NE(chip, nullptr) << c.key;
        EXPECT_EQ(chip->text, c.label);
        EXPECT_EQ(chip->text2, c.label);
        EXPECT_EQ(chip->bg, view::purple(300));
        // Both directions are fired, because a chip that could only set its flag would pass a test
        // of true alone.
        ASSERT_TRUE(h.fire(c.key, true));
        EXPECT_TRUE(h.store.state().*c.flag);
        EXPECT_TRUE(h.find(c.key)->selected);
        ASSERT_TRUE(h.fire(c.key, false));
        EXPECT_FALSE(h.store.state().*c.flag);
    }
    // With another character chosen her controls leave the tree altogether: find returns null, not
    // a hidden or disabled node.
    h.store.setThemeIndex(3);
    EXPECT_EQ(h.find("yaec6"), nullptr);
    EXPECT_EQ(h.find("sesshousakuralv"), nullptr);
}

TEST(KitYaeView, EveryShownTextIsInEachTable) {
    kit_view_test::expectEveryTextInTables(computed([](S&) {}, kYae));
}
