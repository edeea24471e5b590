// Yoimiya's damage rows (labels, colours, reaction rows), her slider and chip, and
// their texts in the three tables.
#include <gtest/gtest.h>

#include "kit_view_support.h"
#include "view/testing/harness.h"

using namespace panels_test;
using view::kits::DamageCard;
using view::kits::DamageRow;
using view::kits::PanelItem;
using kit_view_test::childLabels;
using kit_view_test::items;

namespace {

// The first test asserts that this index gives "yoimiya", and the slider test asserts the same for
// the store.
constexpr int kTheme = 1;

// No edits, so the percentages expected in this suite are those of the default talent levels.
S yoimiya() {
    return computed([](S&) {}, kTheme);
}

}  // namespace

TEST(KitYoimiyaView, NormalPanelTileThenKindlingArrow) {
    const S s = yoimiya();
    ASSERT_EQ(s.currentcharacter, "yoimiya");
    const auto normal = items(DamageCard::NormalAttack, s);
    // The gap counts as an item of its own, which puts the Kindling Arrow at index 2 and not at 1.
    ASSERT_EQ(normal.size(), 3u);
    EXPECT_EQ(normal[0].kind, PanelItem::Kind::Tile);
    EXPECT_EQ(normal[0].row.label, "Charged Aim Shoot Damage:(198.4%)");
    // This tile uses the lighter set that starts at shade 200; the rows inside the skill tile
    // start at 500.
    const view::kits::Shades red200{view::red(200), view::red(400), view::red(600)};
    EXPECT_EQ(normal[0].row.bars, red200);
    std::vector<std::string> labels;
    // All the rows inside the tile are grey, the plain aimed shot included. Only the tile's own
    // row is red.
    for (const DamageRow& r : normal[0].children) {
        labels.push_back(r.label);
        EXPECT_EQ(r.bars, view::kits::greyBars());
    }
    const std::vector<std::string> want = {
        "1-Hit Damage:(56.29% × 2)", "2-Hit Damage:(108.0%)",       "3-Hit Damage:(140.4%)",
        "4-Hit Damage:(73.32% × 2)", "5-Hit Damage:(167.22%)",      "Aim Shoot Damage:(74.97%)",
        "Plunge Damage:(97.14%)",    "Low Plunge Damage:(194.23%)", "High Plunge Damage:(242.61%)",
    };
    EXPECT_EQ(labels, want);
    EXPECT_EQ(normal[1].kind, PanelItem::Kind::Gap);
    EXPECT_EQ(normal[1].gap, 10);
    EXPECT_EQ(normal[2].kind, PanelItem::Kind::Row);
    EXPECT_EQ(normal[2].row.label, "Kindling Arrow:(26.24% × 3)");
    EXPECT_EQ(normal[2].row.crit, s.kindlingarrowdmgc);
}

TEST(KitYoimiyaView, TeikaTileLabelsShowBothMultipliers) {
    const S s = yoimiya();
    const auto skill = items(DamageCard::Skill, s);
    ASSERT_EQ(skill.size(), 1u);
    EXPECT_EQ(skill[0].row.label, "Teika Fire Dance/per loop:(155.84%)Normal Attack Damage");
    // The head row carries the values of the whole loop, while the children hold the single hits,
    // so children[3] further down is the fourth hit.
    EXPECT_EQ(skill[0].row.nc, s.teikafiredanceallhitdmgnc);
    std::vector<std::string> labels;
    for (const DamageRow& r : skill[0].children) {
        labels.push_back(r.label);
        // The extra parentheses keep the commas inside the braces from being read as separators
        // between macro arguments.
        EXPECT_EQ(r.bars, (view::kits::Shades{view::red(500), view::red(700), view::red(900)}));
    }
    // The skill's factor stands in two places: inside the brackets for the hits with two strikes
    // (1 and 4), after them for the others. The first percentages are those of the normal attack
    // panel.
    const std::vector<std::string> want = {
        "1-Hit Damage:(56.29% × 155.84% × 2)", "2-Hit Damage:(108.0%)×155.84%",  "3-Hit Damage:(140.4%)×155.84%",
        "4-Hit Damage:(73.32% × 155.84% × 2)", "5-Hit Damage:(167.22%)×155.84%",
    };
    EXPECT_EQ(labels, want);
    EXPECT_EQ(skill[0].children[3].exp, s.teikafiredancehit4dmgexp);
}

TEST(KitYoimiyaView, BurstTilesCarryVaporizeThenMelt) {
    const S s = yoimiya();
    // Both reaction percents must be 100 for the fixed numbers below. Vaporize is then 1.5 * 100 =
    // 150.0% and Melt 2 * 100 = 200.0%; any reaction bonus would change the labels and the
    // factors.
    ASSERT_EQ(s.vaporizeDMGpercent, 100);
    ASSERT_EQ(s.meltDMGpercent, 100);
    const auto burst = items(DamageCard::Burst, s);
    ASSERT_EQ(burst.size(), 2u);
    EXPECT_EQ(burst[0].row.label, "Ryukin Saxifrage:(203.52%)");
    EXPECT_EQ(burst[1].row.label, "Aurous Blaze:(195.2%)");
    for (const PanelItem& t : burst) {
        // Checked for each tile before its two children are read. Their order is fixed, with
        // Vaporize first.
        ASSERT_EQ(t.children.size(), 2u);
        EXPECT_EQ(t.children[0].label, "Vaporize:(150.0%)");
        EXPECT_EQ(t.children[1].label, "Melt:(200.0%)");
        EXPECT_EQ(t.children[0].labelColor, view::red());
        // The expected value is computed from the tile's own row. EXPECT_DOUBLE_EQ leaves room for
        // the last-bit differences that another order of multiplication can cause.
        EXPECT_DOUBLE_EQ(t.children[0].crit, t.row.crit * 1.5);
        EXPECT_DOUBLE_EQ(t.children[1].exp, t.row.exp * 2);
    }
}

TEST(KitYoimiyaView, SliderAndChipWriteTheirFields) {
    view::testing::Harness h(panelsLayout);
    h.store.setThemeIndex(kTheme);
    ASSERT_EQ(h.store.state().currentcharacter, "yoimiya");
    // The full path pins the caption to its row in the talents section.
    const view::Node* caption = h.find("talents/troublemakerrow/caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, "Tricks of the Trouble-Maker:2% pryo per stack");
    const view::Node* slider = h.find("troublemakerstacks");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->fg, view::red());
    EXPECT_EQ(slider->fg2, view::red(200));
    // Zero comes last, after 10, so that storing it is a real change and not a value that was
    // there already.
    for (double v : {7.0, 10.0, 0.0}) {
        ASSERT_TRUE(h.fire("troublemakerstacks", v));
        EXPECT_EQ(h.store.state().troublemakerstacks, int(v));
    }
    const view::Node* chip = h.find("constellation/processionofbonfires");
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->text2, "A Procession of Bonfires: Pyro DMG +25%");
    ASSERT_TRUE(h.fire("processionofbonfires", true));
    EXPECT_TRUE(h.store.state().processionofbonfiresOn);
    const view::Node* tile = h.find("normalatkpanel/yoimiyacaim");
    ASSERT_NE(tile, nullptr);
    // The tile is in the tree but starts collapsed.
    EXPECT_FALSE(tile->expanded);
    EXPECT_NE(h.find("normalatkpanel/kindling"), nullptr);
    // The same harness moves to another character, and both her damage rows and her controls must
    // be gone from the tree.
    h.store.setThemeIndex(0);
    EXPECT_EQ(h.find("normalatkpanel/yoimiyacaim"), nullptr);
    EXPECT_EQ(h.find("processionofbonfires"), nullptr);
    EXPECT_EQ(h.find("troublemakerstacks"), nullptr);
}

TEST(KitYoimiyaView, EveryShownTextIsInEachTable) { kit_view_test::expectEveryTextInTables(yoimiya()); }
