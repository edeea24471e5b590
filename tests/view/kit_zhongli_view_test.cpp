// Zhongli's damage rows (labels, colours, the shield line) and his talent options.
#include <gtest/gtest.h>

#include "kit_view_support.h"

#include "calc/format.h"
#include "panels_support.h"
#include "texts_support.h"
#include "view/home/bars.h"
#include "view/kits/kit_view.h"
#include "view/testing/harness.h"

using namespace panels_test;
using view::kits::DamageCard;
using view::kits::DamageRow;
using view::kits::PanelItem;
using view::kits::Shades;

namespace {

// Passed to computed() and to the store, so the row tests and the control tests look at the same
// character.
constexpr int kZhongli = 8;

std::vector<PanelItem> items(DamageCard card, const S& s) {
    return view::kits::kitDamageItems(card, s, englishEnv());
}

// The order is normal attack, skill, burst. All three are plain ints, so swapped arguments would
// compile and show up only as wrong percentages.
S atLevels(int normal, int skill, int burst) {
    return computed(
        [&](S& s) {
            s.normalatklv = normal;
            s.eskilllv = skill;
            s.eburstlv = burst;
        },
        kZhongli);
}

// Expected on his skill and burst rows; the normal attack tile and its children stay grey.
const Shades kYellow{view::yellow(600), view::yellow(700), view::yellow(800)};

}  // namespace

TEST(KitZhongliView, NormalAttackTileIsTheLoopOverEveryHit) {
    const S s = atLevels(1, 1, 1);
    const auto normal = items(DamageCard::NormalAttack, s);
    ASSERT_EQ(normal.size(), 1u);
    EXPECT_EQ(normal[0].kind, PanelItem::Kind::Tile);
    // The head row names the whole loop at 100% and takes its values from the natkall fields,
    // while the children show each hit's own multiplier.
    EXPECT_EQ(normal[0].row.label, "Normal Attack Damage/per loop:(100%)");
    EXPECT_EQ(normal[0].row.bars, view::kits::greyBars());
    EXPECT_EQ(normal[0].row.nc, s.natkalldmgnc);
    EXPECT_EQ(normal[0].row.crit, s.natkalldmgc);
    std::vector<std::string> labels;
    for (const DamageRow& r : normal[0].children) {
        labels.push_back(r.label);
        EXPECT_EQ(r.bars, view::kits::greyBars()) << r.label;
        // None of these rows is a reaction row, so the label colour stays black throughout.
        EXPECT_EQ(r.labelColor, view::kBlack);
    }
    // Texts are compared to the character, including the space before the closing bracket in the
    // charged attack label.
    const std::vector<std::string> want = {
        "1-Hit Damage:(30.77% × 2)",
        "2-Hit Damage:(31.15%)",
        "3-Hit Damage:(38.58%)",
        "4-Hit Damage:(42.94%)",
        "5-Hit Damage:(10.75% × 4)",
        "6-Hit Damage:(54.5%)",
        "Charged Attack Damage:(111.03% )",
        "Plunge Damage:(63.93%)",
        "Low Plunge Damage:(127.84%)",
        "High Plunge Damage:(159.68%)",
    };
    EXPECT_EQ(labels, want);
    EXPECT_EQ(normal[0].children[4].exp, s.hit5dmgexp);  // one strike's values
    // The six hits take indexes 0 to 5, so the charged attack is at 6.
    EXPECT_EQ(normal[0].children[6].nc, s.chargedatkdmgnc);
}

TEST(KitZhongliView, SkillRowsThenTheShieldOnTheDamageScale) {
    const S s = atLevels(8, 10, 10);
    const auto skill = items(DamageCard::Skill, s);
    ASSERT_EQ(skill.size(), 4u);
    const char* labels[] = {"Stone Stele Press DMG:(28.8%)", "Stone Stele Hold DMG:(144.0%)",
                            "Resonance DMG:(57.6%)"};
    // The loop covers the first three items only. The fourth is a Line, checked through its text,
    // barWidth and barColor and not through a row.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(skill[i].kind, PanelItem::Kind::Row);
        EXPECT_EQ(skill[i].row.label, labels[i]);
        EXPECT_EQ(skill[i].row.bars, kYellow);
    }
    EXPECT_EQ(skill[1].row.exp, s.stonesteleholddmgexp);
    // An absorption of 0 would make the text and width checks below say very little, so the test
    // stops here in that case.
    ASSERT_GT(s.jadeshieldabsorption, 0);
    EXPECT_EQ(skill[3].kind, PanelItem::Kind::Line);
    EXPECT_EQ(skill[3].text, "Jade Shield Absorption:(" + calc::fmt::one(s.jadeshieldabsorption) + ")");
    // The width comes from damageBarWidth with the state's dmgscale, so the shield bar can be
    // compared by length with damage bars drawn on that scale.
    EXPECT_DOUBLE_EQ(skill[3].barWidth, view::home::damageBarWidth(s.jadeshieldabsorption, s.dmgscale));
    EXPECT_EQ(skill[3].barColor, view::grey(900));

    const auto burst = items(DamageCard::Burst, s);
    ASSERT_EQ(burst.size(), 1u);
    EXPECT_EQ(burst[0].row.label, "Planet Befall DMG:(899.72%)");
    EXPECT_EQ(burst[0].row.bars, kYellow);
    EXPECT_EQ(burst[0].row.crit, s.planetbefalldmgc);
}

TEST(KitZhongliView, BothShieldChipsWriteTheOneFlag) {
    view::testing::Harness h(panelsLayout);
    h.store.setThemeIndex(kZhongli);
    // Each key is fired in turn and both chips are read afterwards, so either one has to move the
    // other. The round ends with false, which lets the second key start from an unset flag.
    for (const char* key : {"jadeshield", "resonantwaves"}) {
        ASSERT_TRUE(h.fire(key, true)) << key;
        EXPECT_TRUE(h.store.state().zhonglieOn);
        EXPECT_TRUE(h.find("talents/jadeshield")->selected);
        EXPECT_TRUE(h.find("talents/resonantwaves")->selected);
        EXPECT_EQ(h.find("jadeshield")->bg, view::amber());
        EXPECT_EQ(h.find("jadeshield")->fg2, view::amber(200));
        ASSERT_TRUE(h.fire(key, false));
        EXPECT_FALSE(h.find("jadeshield")->selected);
        EXPECT_FALSE(h.find("resonantwaves")->selected);
    }
    EXPECT_EQ(h.find("resonantwaves")->text2, "Resonant Waves: When Jade Shield takes DMG + 5% Shield Strengh");
    // The chip is found under talents above, and this shows that it has no second place in the
    // constellation section.
    EXPECT_EQ(h.find("constellation/jadeshield"), nullptr);
}

TEST(KitZhongliView, DominanceChipIsFixedAndTheStackSliderStoresWholeStacks) {
    view::testing::Harness h(panelsLayout);
    h.store.setThemeIndex(kZhongli);
    const view::Node* dominance = h.find("dominanceofearth");
    ASSERT_NE(dominance, nullptr);
    EXPECT_TRUE(dominance->selected);
    // Copied before the event, so the flag can be compared afterwards. The chip accepts false but
    // stays selected and leaves zhonglieOn alone.
    const S before = h.store.state();
    ASSERT_TRUE(h.fire("dominanceofearth", false));
    EXPECT_TRUE(h.find("dominanceofearth")->selected);
    EXPECT_EQ(h.store.state().zhonglieOn, before.zhonglieOn);

    struct Case {
        double stop;
        int stored;
    };
    // With 30 divisions from 1 to 5 a step is 4 / 30 = 2 / 15, so most stops are fractions. The
    // stored stack drops the fraction: stop 7 is about 1.93 and gives 1, stop 8 is about 2.07 and
    // gives 2, stop 22 is about 3.93 and gives 3. Rounding to nearest would fail the first and
    // third cases.
    const Case cases[] = {{1 + 2.0 * 7 / 15, 1}, {1 + 2.0 * 8 / 15, 2}, {1 + 2.0 * 22 / 15, 3}, {5, 5}};
    for (const Case& c : cases) {
        ASSERT_TRUE(h.fire("resonantwavesstacks", c.stop));
        EXPECT_EQ(h.store.state().resonantwavesstacks, c.stored) << c.stop;
        EXPECT_EQ(h.find("resonantwavesstackscaption")->text, "Resonant Waves Stack: " + std::to_string(c.stored));
    }
    const view::Node* slider = h.find("resonantwavesstacks");
    EXPECT_EQ(slider->min, 1);
    EXPECT_EQ(slider->max, 5);
    EXPECT_EQ(slider->divisions, 30);
    // This is the value left by the last case above, so the slider has to be read after the loop.
    EXPECT_EQ(slider->value, 5);
}

TEST(KitZhongliView, EveryShownTextIsInEachTable) {
    kit_view_test::expectEveryTextInTables(computed([](S&) {}, kZhongli));
}
