// Xiangling's damage rows (labels, colours, vaporize rows, the Oil Meets Fire rows
// behind their chip), her four chips, and their texts in the three tables.
#include <gtest/gtest.h>

#include "calc/format.h"
#include "kit_view_support.h"
#include "view/testing/harness.h"

using namespace panels_test;
using view::kits::DamageCard;
using view::kits::DamageRow;
using view::kits::PanelItem;
using kit_view_test::childLabels;
using kit_view_test::items;

namespace {

// Compares rows with the computed state in two ways: with the vaporize percentage pinned, so
// labels can be literals, and with the computed percentage, so the expected text is worked out
// from it. The second constellation's flag decides whether two extra rows follow the normal hits,
// though their damage is computed regardless. The chip test switches flags on, moves to another
// character and back, and relies on the store keeping what was set.
constexpr int kTheme = 12;

S xiangling(bool c2 = false) {
    return computed([&](S& s) { s.xianglingc2On = c2; }, kTheme);
}
// Her ascension brings Elemental Mastery; the rows read the percentage as it stands,
// so the label tests pin it at 100.
S atPlainVaporize(bool c2 = false) {
    S s = xiangling(c2);
    // Written after the computation and not followed by another, which would replace it. The
    // damage fields keep their values; what changes is the factor the vaporize rows apply to them.
    s.vaporizeDMGpercent = 100;
    return s;
}
const view::kits::Shades kRed{view::red(500), view::red(700), view::red(900)};

}  // namespace

TEST(KitXianglingView, NormalPanelLoopTileAndOilMeetsFireBehindItsChip) {
    const S s = xiangling();
    ASSERT_EQ(s.currentcharacter, "xiangling");
    const auto normal = items(DamageCard::NormalAttack, s);
    // One tile is expected, and its children are read through normal[0] below.
    ASSERT_EQ(normal.size(), 1u);
    EXPECT_EQ(normal[0].row.label, "Normal Attack Damage/per loop:(100%)");
    EXPECT_EQ(normal[0].row.bars, view::kits::greyBars());
    EXPECT_EQ(normal[0].row.nc, s.natkalldmgnc);
    // Nine rows with the chip off. The length of this list also serves below as the index of the
    // first extra row.
    const std::vector<std::string> want = {
        "1-Hit Damage:(71.88%)",     "2-Hit Damage:(72.03%)",       "3-Hit Damage:(44.54% × 2)",
        "4-Hit Damage:(24.11% × 4)", "5-Hit Damage:(121.42%)",      "Charged Attack Damage:(208.01% × 3)",
        "Plunge Damage:(109.28%)",   "Low Plunge Damage:(218.51%)", "High Plunge Damage:(272.93%)",
    };
    EXPECT_EQ(childLabels(normal[0]), want);

    const S on = atPlainVaporize(true);
    const auto withOil = items(DamageCard::NormalAttack, on)[0].children;
    // 9 + 2 = 11 rows: the Oil Meets Fire row at index 9 and its vaporize row last.
    ASSERT_EQ(withOil.size(), want.size() + 2);
    const DamageRow& oil = withOil[want.size()];
    EXPECT_EQ(oil.label, "Oil Meets Fire Damage:(75%)");
    EXPECT_EQ(oil.labelColor, view::kBlack);
    EXPECT_EQ(oil.bars, kRed);
    EXPECT_EQ(oil.crit, on.oilmeetsfiredmgc);
    EXPECT_EQ(withOil.back().label, "Vaporize:(150.0%)");
    EXPECT_DOUBLE_EQ(withOil.back().nc, on.oilmeetsfiredmgnc * 1.5);
    // With her own Elemental Mastery the row follows the computed percentage.
    const S em = xiangling(true);
    // Without a percentage above 100 the checks below would repeat the pinned case and prove
    // nothing about following the computed one.
    ASSERT_GT(em.vaporizeDMGpercent, 100);
    // Copied, because the vector returned by items() is gone at the end of the statement.
    const DamageRow emRow = items(DamageCard::NormalAttack, em)[0].children.back();
    // A percentage of 120 would read 1.5 × 120 = 180.0.
    EXPECT_EQ(emRow.label, "Vaporize:(" + calc::fmt::one(1.5 * em.vaporizeDMGpercent) + "%)");
    EXPECT_DOUBLE_EQ(emRow.crit, em.oilmeetsfiredmgc * 1.5 * em.vaporizeDMGpercent / 100);
    // Computed either way; only the rows depend on the chip.
    EXPECT_EQ(s.oilmeetsfiredmgnc, on.oilmeetsfiredmgnc);
}

TEST(KitXianglingView, SkillAndBurstTilesWithTheirVaporizeRows) {
    // The pinned state makes each vaporize label read 150.0.
    const S s = atPlainVaporize();
    const auto skill = items(DamageCard::Skill, s);
    ASSERT_EQ(skill.size(), 1u);
    EXPECT_EQ(skill[0].row.label, "Guoba Attack Damage:(178.05%)");
    EXPECT_EQ(skill[0].row.bars, kRed);
    EXPECT_EQ(childLabels(skill[0]), std::vector<std::string>{"Vaporize:(150.0%)"});

    const auto burst = items(DamageCard::Burst, s);
    ASSERT_EQ(burst.size(), 1u);
    EXPECT_EQ(burst[0].row.label, "Pyronado Damage:(179.2%)");
    // The first entry belongs to the tile's own row. After it come pairs: swings at 1, 3 and 5,
    // each followed by its vaporize row at 2, 4 and 6.
    const std::vector<std::string> want = {
        "Vaporize:(150.0%)", "Pyronado 1hit Swing Damage:(115.2%)",
        "Vaporize:(150.0%)", "Pyronado 2hit Swing Damage:(140.8%)",
        "Vaporize:(150.0%)", "Pyronado 3hit Swing Damage:(175.36%)",
        "Vaporize:(150.0%)",
    };
    EXPECT_EQ(childLabels(burst[0]), want);
    for (const DamageRow& r : burst[0].children) EXPECT_EQ(r.bars, kRed);
    EXPECT_EQ(burst[0].children[3].exp, s.pyronado2hitswingdmgexp);
    // Index 4 must scale the 2-hit swing just above it, not the tile's head, although the labels
    // of all the vaporize rows are alike.
    EXPECT_DOUBLE_EQ(burst[0].children[4].exp, s.pyronado2hitswingdmgexp * 1.5);
}

TEST(KitXianglingView, ChipsToggleTheirFlags) {
    view::testing::Harness h(panelsLayout);
    h.store.setThemeIndex(kTheme);
    ASSERT_EQ(h.store.state().currentcharacter, "xiangling");
    struct Case {
        // The path checks the panel the chip stands in, while the bare key is what gets fired.
        const char* path;
        const char* key;
        const char* label;
        bool S::*flag;
    };
    const Case cases[] = {
        {"talents/superhot", "superhot", "Beware,It's Super Hot:Picking up a chili pepper ATK + 10% for 10s",
         &S::superhotOn},
        {"constellation/xianglingc1", "xianglingc1",
         "Constellation1: Enemies hit by Guoba Attack Pyro RES - 15% for 6s", &S::xianglingc1On},
        {"constellation/xianglingc2", "xianglingc2",
         "Constellation2: Last Normal Attack applies 75% ATK AoE Pyro DMG", &S::xianglingc2On},
        {"constellation/xianglingc6", "xianglingc6",
         "Constellation6:For the duration of Pyronado all member + 15% Pyro DMG Bonus", &S::xianglingc6On},
    };
    // Switches each flag on and leaves it so. The last check of the test needs this: pressing the
    // chips off again here would break it.
    for (const Case& c : cases) {
        const view::Node* chip = h.find(c.path);
        ASSERT_NE(chip, nullptr) << c.path;
        EXPECT_EQ(chip->text, c.label);
        EXPECT_EQ(chip->text2, c.label);
        EXPECT_EQ(chip->bg, view::red(300));
        ASSERT_TRUE(h.fire(c.key, true));
        EXPECT_TRUE(h.store.state().*c.flag) << c.key;
        // Searches again, as the node found before the press may be out of date.
        EXPECT_TRUE(h.find(c.key)->selected);
    }
    EXPECT_NE(h.find("normalatkpanel/natkall"), nullptr);
    // Her chips must leave the tree with her, though their flags stay in the state.
    h.store.setThemeIndex(0);
    EXPECT_EQ(h.find("superhot"), nullptr);
    EXPECT_EQ(h.find("xianglingc2"), nullptr);
    h.store.setThemeIndex(kTheme);
    EXPECT_TRUE(h.find("xianglingc6")->selected);  // as it was left
}

// Computed with the second constellation on, so that the Oil Meets Fire text is among those looked
// up.
TEST(KitXianglingView, EveryShownTextIsInEachTable) { kit_view_test::expectEveryTextInTables(xiangling(true)); }
