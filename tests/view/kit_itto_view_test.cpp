// Arataki Itto's option chips and damage rows: labels, the Royal Descent colours,
// the skill panel's HP line, no burst rows, and the texts of the three tables.
#include <gtest/gtest.h>

#include <functional>

#include "calc/format.h"
#include "kit_view_support.h"
#include "view/testing/harness.h"

using namespace panels_test;
using view::kits::DamageCard;
using view::kits::DamageRow;
using view::kits::PanelItem;
using view::kits::Shades;

namespace {

// Compares the rows built from a computed state with literal labels and with that state's own
// damage fields, then drives the option chips through a harness and reads the store back. The row
// tests need no harness, since the items come straight from the state. Damage values are never
// written out here, so a change of formula leaves these tests alone while a row wired to the wrong
// field fails.
constexpr int kItto = 6;

S itto(const std::function<void(S&)>& edit = [](S&) {}) { return computed(edit, kItto); }

using kit_view_test::items;

// The three shades in bar order; rows are compared with the whole set at once.
const Shades kYellow = {view::yellow(600), view::yellow(700), view::yellow(800)};

}  // namespace

// The flag changes colours and nothing else here: labels and fields are expected to be the same in
// both cases.
TEST(KitIttoView, NormalAttackRowsFollowRoyalDescent) {
    struct Case {
        bool on;
        Shades bars;
    };
    const Case cases[] = {{false, view::kits::greyBars()}, {true, kYellow}};
    for (const Case& c : cases) {
        const S s = itto([&](S& s) {
            s.royaldescentOn = c.on;
            // The labels carry percentages that depend on the talent level, so the level is fixed
            // to match the literals below.
            s.normalatklv = 1;
        });
        const auto normal = items(DamageCard::NormalAttack, s);
        // Two items must exist before normal[0] and normal[1] are read.
        ASSERT_EQ(normal.size(), 2u);
        // The combo slash stands over the tile whose title is the final slash.
        EXPECT_EQ(normal[0].kind, PanelItem::Kind::Row);
        EXPECT_EQ(normal[0].row.label, "Arataki Kesagiri Combo Slash:(91.16%)");
        EXPECT_EQ(normal[0].row.nc, s.aratakikesagiricomboslashdmgnc);
        EXPECT_EQ(normal[1].kind, PanelItem::Kind::Tile);
        EXPECT_EQ(normal[1].row.label, "Arataki Kesagiri Final Slash:(190.92% )");
        EXPECT_EQ(normal[1].row.crit, s.aratakikesagirifinalslashdmgc);
        // Collected in display order, so that a missing, extra or swapped row fails the single
        // comparison with want.
        std::vector<std::string> labels;
        for (const DamageRow& r : normal[1].children) labels.push_back(r.label);
        const std::vector<std::string> want = {
            "Saichimonji Slash:(90.47% )", "1-Hit Damage:(79.23%)",        "2-Hit Damage:(76.37%)",
            "3-Hit Damage:(91.64%)",       "4-Hit Damage:(117.22%)",       "Plunge Damage:(81.83%)",
            "Low Plunge Damage:(163.63%)", "High Plunge Damage:(204.39%)",
        };
        EXPECT_EQ(labels, want);
        EXPECT_EQ(normal[0].row.bars, c.bars);
        EXPECT_EQ(normal[1].row.bars, c.bars);
        // Covers the child rows one by one, naming the label on failure, since a single row left
        // in the other colours would not show in the label check.
        for (const DamageRow& r : normal[1].children) {
            EXPECT_EQ(r.bars, c.bars) << r.label;
            EXPECT_EQ(r.labelColor, view::kBlack);
        }
        EXPECT_EQ(normal[1].children[0].exp, s.saichimonjislashdmgexp);
        // The Saichimonji row takes index 0, so hit n stands at index n and the 4-hit is
        // children[4].
        EXPECT_EQ(normal[1].children[4].nc, s.ittohit4dmgnc);
    }
}

TEST(KitIttoView, SkillPanelWithTheHpLineAndNoBurstRows) {
    const S s = itto([](S& s) {
        s.manualhppercentOn = true;
        // The expectations below are built from s.allHP, so they hold for whatever HP this
        // percentage leads to.
        s.manualhppercent = 7;
    });
    const auto skill = items(DamageCard::Skill, s);
    ASSERT_EQ(skill.size(), 2u);
    EXPECT_EQ(skill[0].row.label, "Masatsu Zetsugi: Akaushi Burst DMG:(491.52%)");
    EXPECT_EQ(skill[0].row.bars, kYellow);  // Geo whatever the burst state
    EXPECT_EQ(skill[0].row.nc, s.masatsuzetsugiakaushiburstdmgnc);
    // A line item is read through its own text and bar fields, not through row as the damage items
    // are.
    EXPECT_EQ(skill[1].kind, PanelItem::Kind::Line);
    // All the decimals of the HP, not one.
    EXPECT_EQ(skill[1].text, "Masatsu Zetsugi: Akaushi Burst HP:(" + calc::fmt::shortest(s.allHP) + ")");
    // The bar is scaled by 500: an HP of 20000 would give a width of 40.
    EXPECT_DOUBLE_EQ(skill[1].barWidth, s.allHP / 500);
    EXPECT_EQ(skill[1].barColor, view::grey(900));
    EXPECT_TRUE(items(DamageCard::Burst, s).empty());
}

TEST(KitIttoView, ChipsWriteTheirFlags) {
    view::testing::Harness h(panelsLayout);
    h.store.setThemeIndex(kItto);
    // Confirms that the theme number selects the intended character before his chips are looked
    // up.
    ASSERT_EQ(h.store.state().currentcharacter, "itto");
    struct Case {
        const char* key;
        const char* panel;
        const char* label;
        // Names the state field a chip should write, so that one loop can serve all three chips.
        bool S::*flag;
    };
    const Case cases[] = {
        {"royaldescent", "talents", "Royal Descent:Behold, Itto the Evil", &S::royaldescentOn},
        {"crimsononi", "talents", "Bloodline of the Crimson Oni: Arataki Kesagiri DMG increased by 35% of Itto's DEF",
         &S::crimsononiOn},
        {"ittoc6", "constellation", "Constellation6: Charged Attacks Crit DMG +70%", &S::ittoc6On},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Joins panel and key, as in "talents/royaldescent", so a chip placed in the wrong panel
        // is not found.
        const view::Node* chip = h.find(std::string(c.panel) + "/" + c.key);
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->text, c.label);
        EXPECT_EQ(chip->text2, c.label);
        EXPECT_EQ(chip->bg, 0u);  // default colours
        ASSERT_TRUE(h.fire(c.key, true));
        EXPECT_TRUE(h.store.state().*c.flag);
        // Fetches the node afresh, because the one found before the press may no longer describe
        // the current tree.
        EXPECT_TRUE(h.find(c.key)->selected);
        ASSERT_TRUE(h.fire(c.key, false));
        EXPECT_FALSE(h.store.state().*c.flag);
    }
    // Two wraps, one chip each, 10 apart.
    const view::Node* talents = h.find("talents");
    ASSERT_NE(talents, nullptr);
    EXPECT_EQ(view::findAll(*talents, view::Kind::Wrap).size(), 2u);
    // The gap is a node of its own between the wraps, which is why its height is checked here
    // instead of a wrap's spacing.
    const view::Node* gap = h.find("talents/ittotalentsgap");
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->height, 10);
}

TEST(KitIttoView, EveryShownTextIsInEachTable) {
    // One state with the defaults and one with all three flags on, so texts that depend on a flag
    // are looked up in the tables too.
    const std::vector<kit_view_test::Edit> edits = {
        [](S&) {},
        [](S& s) { s.royaldescentOn = s.crimsononiOn = s.ittoc6On = true; },
    };
    kit_view_test::expectTextsInEachTable(kItto, edits);
}
