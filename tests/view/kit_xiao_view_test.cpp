// Xiao's damage rows (labels, colours by the burst) and his talent options.
#include <gtest/gtest.h>

#include "kit_view_support.h"

#include "panels_support.h"
#include "texts_support.h"
#include "view/kits/kit_view.h"
#include "view/testing/harness.h"

using namespace panels_test;
using view::kits::DamageCard;
using view::kits::DamageRow;
using view::kits::PanelItem;
using view::kits::Shades;

namespace {

// Checks damage rows against a computed state and talent chips against a live store. The burst
// flag is the thread through both: it colours the normal attack rows, and in the panel one chip
// sets it while another merely mirrors it. Numbers are compared with fields of the state and
// labels with literals, which is why levels are fixed first. The choice chips form groups in which
// pressing one stores its number.
constexpr int kXiao = 7;

// Shortens the call by fixing the English environment, on which the literal labels depend.
std::vector<PanelItem> items(DamageCard card, const S& s) {
    return view::kits::kitDamageItems(card, s, englishEnv());
}

const Shades kGreen{view::green(200), view::green(400), view::green(600)};

}  // namespace

// Goes through the flag off and on; the bars change from grey to green, while labels and fields
// stay the same.
TEST(KitXiaoView, HighPlungeHeadsTheNormalAttackTileInTheBurstsColours) {
    struct Case {
        bool bane;
        Shades bars;
    };
    const Case cases[] = {{false, view::kits::greyBars()}, {true, kGreen}};
    for (const Case& c : cases) {
        const S s = computed(
            [&](S& s) {
                // The percentages in the labels below are those of level 1.
                s.normalatklv = 1;
                s.baneofallevilOn = c.bane;
            },
            kXiao);
        const auto normal = items(DamageCard::NormalAttack, s);
        ASSERT_EQ(normal.size(), 1u);
        EXPECT_EQ(normal[0].kind, PanelItem::Kind::Tile);
        EXPECT_EQ(normal[0].row.label, "High Plunge Damage:(204.39%)");
        EXPECT_EQ(normal[0].row.bars, c.bars);
        EXPECT_EQ(normal[0].row.exp, s.xiaohplungedmgexp);
        // Filled in the same loop that checks the colours. The High Plunge label is absent from
        // the expected list, as that row has moved up to be the tile's head.
        std::vector<std::string> labels;
        for (const DamageRow& r : normal[0].children) {
            labels.push_back(r.label);
            EXPECT_EQ(r.bars, c.bars) << r.label;
        }
        const std::vector<std::string> want = {
            "1-Hit Damage:(27.54% × 2)",        "2-Hit Damage:(56.94%)",  "3-Hit Damage:(68.55%)",
            "4-Hit Damage:(37.66% × 2)",        "5-Hit Damage:(71.54%)",  "6-Hit Damage:(95.83%)",
            "Charged Attack Damage:(121.09% )", "Plunge Damage:(81.83%)", "Low Plunge Damage:(163.63%)",
        };
        EXPECT_EQ(labels, want);
        EXPECT_EQ(normal[0].children[0].crit, s.xiaohit1dmgc);  // his own hits, not the generic ones
        // Six hits take the indices 0 to 5, so the charged attack is at 6.
        EXPECT_EQ(normal[0].children[6].nc, s.xiaochargedatkdmgnc);
    }
}

// The row is green although the burst flag is not set: unlike the normal attacks, its colour does
// not depend on it.
TEST(KitXiaoView, SkillRowIsAnemoAndThereIsNoBurstRow) {
    const S s = computed([](S& s) { s.eskilllv = 4; }, kXiao);
    const auto skill = items(DamageCard::Skill, s);
    ASSERT_EQ(skill.size(), 1u);
    EXPECT_EQ(skill[0].row.label, "Lemniscatic Wind Cycling DMG:(316.0%)");
    EXPECT_EQ(skill[0].row.bars, kGreen);
    EXPECT_EQ(skill[0].row.nc, s.lemniscaticwindcyclingdmgnc);
    EXPECT_TRUE(items(DamageCard::Burst, s).empty());
}

TEST(KitXiaoView, BaneChipTogglesAndConquerorFollowsIt) {
    view::testing::Harness h(panelsLayout);
    h.store.setThemeIndex(kXiao);
    // Goes through the store, so the tree is looked up with the new level in place; level 4 gives
    // the 70.0 in the text below.
    h.store.update([](S& s) { s.eburstlv = 4; });
    const view::Node* bane = h.find("talents/baneofallevil");
    ASSERT_NE(bane, nullptr);
    EXPECT_EQ(bane->text, "Bane of All Evil: Normal/Charged/Plunging Attack DMG + 70.0%");
    EXPECT_EQ(bane->text2, bane->text);
    EXPECT_EQ(bane->bg, view::green());
    // Read before the press, to show that the later selection comes from the burst chip.
    EXPECT_FALSE(h.find("conquerorofevil")->selected);
    ASSERT_TRUE(h.fire("baneofallevil", true));
    EXPECT_TRUE(h.store.state().baneofallevilOn);
    // Pressing one chip must select the other, since both show the same flag.
    EXPECT_TRUE(h.find("conquerorofevil")->selected);
    // The display chips change nothing.
    ASSERT_TRUE(h.fire("conquerorofevil", false));
    EXPECT_TRUE(h.store.state().baneofallevilOn);
    ASSERT_TRUE(h.fire("dissolutioneon", false));
    // The press was accepted but the chip stays selected, as there is no flag it could clear.
    EXPECT_TRUE(h.find("dissolutioneon")->selected);
    EXPECT_EQ(h.find("constellation/baneofallevil"), nullptr);
}

TEST(KitXiaoView, ChoiceChipsSetTheirNumber) {
    view::testing::Harness h(panelsLayout);
    h.store.setThemeIndex(kXiao);
    EXPECT_TRUE(h.find("conquerorofevil25")->selected);  // the defaults
    EXPECT_TRUE(h.find("dissolutioneon0")->selected);
    struct Case {
        const char* key;
        // A pointer to an int member, as these chips store a number, not a switch.
        int S::*field;
        int stored;
        const char* shown;
        const char* chip;
    };
    // The first two cases are the same on purpose: the second presses a chip that is already
    // selected. The last does likewise with the default of 0.
    const Case cases[] = {
        {"conquerorofevil15", &S::conquerorofevilpercent, 15, "Conqueror of Evil: DMG + 15%", "conquerorofevil"},
        {"conquerorofevil15", &S::conquerorofevilpercent, 15, "Conqueror of Evil: DMG + 15%", "conquerorofevil"},
        {"dissolutioneon45", &S::dissolutioneonpercent, 45, "Dissolution Eon: Skill DMG + 45%", "dissolutioneon"},
        {"dissolutioneon0", &S::dissolutioneonpercent, 0, "Dissolution Eon: Skill DMG + 0%", "dissolutioneon"},
    };
    for (const Case& c : cases) {  // pressing the selected chip keeps it
        // Fired with false, and the chip's number must be stored all the same: the value sent does
        // not clear the choice.
        ASSERT_TRUE(h.fire(c.key, false)) << c.key;
        EXPECT_EQ(h.store.state().*c.field, c.stored) << c.key;
        EXPECT_TRUE(h.find(c.key)->selected);
        // The display chip is a different node from the one pressed; its text must pick up the
        // stored number.
        EXPECT_EQ(h.find(c.chip)->text, c.shown);
    }
    // Choosing 15 has to release the default of 25, so one group never shows both as selected.
    EXPECT_FALSE(h.find("conquerorofevil25")->selected);
    EXPECT_TRUE(h.find("conquerorofevil15")->choice);
}

TEST(KitXiaoView, EveryShownTextIsInEachTable) {
    // Both positions of the burst flag are laid out, so a text shown in just one of them is still
    // looked up.
    kit_view_test::expectTextsInEachTable({computed([](S& s) { s.baneofallevilOn = false; }, kXiao),
                                           computed([](S& s) { s.baneofallevilOn = true; }, kXiao)});
}
