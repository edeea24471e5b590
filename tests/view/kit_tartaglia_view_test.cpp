// Tartaglia's view: no options, one loop tile in the normal and skill panels, three
// vaporize tiles in the burst panel, and every text he shows in the three tables.
#include <gtest/gtest.h>

#include "kit_view_support.h"

#include <set>

#include "panels_support.h"
#include "texts_support.h"
#include "view/kits/kit_view.h"
#include "view/testing/harness.h"

using namespace panels_test;
using view::kits::DamageCard;
using view::kits::DamageRow;
using view::kits::PanelItem;

namespace {

// Checks the rows of the three damage cards against the computed state, with the loop totals and
// reaction rows recalculated here from the neighbouring rows. A harness is needed for the last
// part alone, which looks at the laid out tree before and after a change of theme. Since this
// character has no options, most states come from an empty edit, and just the skill test varies a
// level.
constexpr int kTartaglia = 14;

std::vector<PanelItem> items(DamageCard card, const S& s) {
    return view::kits::kitDamageItems(card, s, englishEnv());
}

// Gives the texts in row order, so one vector comparison also catches a missing or misplaced row.
std::vector<std::string> labelsOf(const std::vector<DamageRow>& rows) {
    std::vector<std::string> out;
    for (const DamageRow& r : rows) out.push_back(r.label);
    return out;
}

const view::kits::Shades kBlue = {view::blue(200), view::blue(400), view::blue(600)};

}  // namespace

TEST(KitTartagliaView, NormalAttackLoopTile) {
    const S s = computed([](S&) {}, kTartaglia);
    const auto normal = items(DamageCard::NormalAttack, s);
    ASSERT_EQ(normal.size(), 1u);
    EXPECT_EQ(normal[0].kind, PanelItem::Kind::Tile);
    EXPECT_EQ(normal[0].row.label, "Normal Attack Damage/per loop:(100%)");
    EXPECT_EQ(normal[0].row.bars, view::kits::greyBars());
    EXPECT_EQ(normal[0].row.exp, s.natkalldmgexp);
    // Order matters beyond the texts: the first ten rows are expected in grey and the last three
    // in blue, and the loops below rely on those positions.
    const std::vector<std::string> want = {
        "1-Hit Damage:(70.56%)",
        "2-Hit Damage:(79.09%)",
        "3-Hit Damage:(94.67%)",
        "4-Hit Damage:(97.46%)",
        "5-Hit Damage:(104.08%)",
        "6-Hit Damage:(124.36%)",
        "Aim Shoot Damage:(74.97%)",
        "Plunge Damage:(109.28%)",
        "Low Plunge Damage:(218.51%)",
        "High Plunge Damage:(272.93%)",
        "Charged Aim Shoot Damage:(198.4%)",
        "Riptide Flash Damage:(19.84% × 3)",
        "Riptide Burst Damage:(99.2%)",
    };
    EXPECT_EQ(labelsOf(normal[0].children), want);
    // The range ends at the High Plunge row, index 9. On failure want[i] names the row.
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(normal[0].children[i].bars, view::kits::greyBars()) << want[i];
    for (std::size_t i = 10; i < 13; ++i) EXPECT_EQ(normal[0].children[i].bars, kBlue) << want[i];
    EXPECT_EQ(normal[0].children[11].nc, s.riptideflashdmgnc);  // one arrow
}

// Adds up the hits at three skill levels and compares the sum with the tile's head, so the head
// cannot drift from its rows.
TEST(KitTartagliaView, SkillLoopHeadIsTheSumOfItsSixHits) {
    struct Case {
        int skill;
        const char* hit6;
        const char* charged;
    };
    const Case cases[] = {
        {8, "6-Hit Damage:(124.95%)", "Charged Attack Damage:(225.9%)"},
        {10, "6-Hit Damage:(144.5%)", "Charged Attack Damage:(261.3%)"},
        {13, "6-Hit Damage:(175.10000000000002%)", "Charged Attack Damage:(316.6%)"},
    };
    for (const Case& c : cases) {
        const int lv = c.skill;
        S s;
        calc::recompute(s, kTartaglia);
        // Set between two passes: the first settles the state for this theme, the second carries
        // the new level into the damage fields. Without the second, those fields would date from
        // before the change.
        s.eskilllv = lv;
        calc::recompute(s, kTartaglia);
        const auto skill = items(DamageCard::Skill, s);
        ASSERT_EQ(skill.size(), 1u);
        const PanelItem& loop = skill[0];
        EXPECT_EQ(loop.row.label, "Raging Tide Normal Attack Damage/per loop:(100%)");
        EXPECT_EQ(loop.row.bars, kBlue);
        // The positions used below: 0 the stance change, 1 to 6 the hits, 7 the charged attack, 8
        // the slash.
        ASSERT_EQ(loop.children.size(), 9u);
        EXPECT_EQ(loop.children[0].key, "ragingtidestancechange");
        EXPECT_EQ(loop.children[6].label, c.hit6);
        EXPECT_EQ(loop.children[7].label, c.charged);
        EXPECT_EQ(loop.children[8].key, "riptideslash");
        // Separate sums for the three numbers of a row: nc, exp and crit.
        double nc = 0, exp = 0, crit = 0;
        // Starts at 1 and stops after 6, because the stance change, the charged attack and the
        // slash are not part of the loop.
        for (std::size_t i = 1; i <= 6; ++i) {
            nc += loop.children[i].nc, exp += loop.children[i].exp, crit += loop.children[i].crit;
            EXPECT_EQ(loop.children[i].bars, kBlue);
        }
        // An exact comparison of doubles. Adding in another order can change the last bit, so the
        // hits are summed here from first to last.
        EXPECT_EQ(loop.row.nc, nc);
        EXPECT_EQ(loop.row.exp, exp);
        EXPECT_EQ(loop.row.crit, crit);
    }
}

TEST(KitTartagliaView, BurstTilesWithTheirVaporizeRows) {
    const S s = computed([](S&) {}, kTartaglia);
    const auto burst = items(DamageCard::Burst, s);
    ASSERT_EQ(burst.size(), 3u);
    const char* labels[] = {"Havoc:Obliteration Melee Damage:(742.4%)", "Havoc:Obliteration Ranged Damage:(605.44%)",
                            "Riptide Blast Damage:(192.0%)"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(burst[i].row.label, labels[i]);
        // Must hold before children[0] is bound to a reference.
        ASSERT_EQ(burst[i].children.size(), 1u);
        const DamageRow& vap = burst[i].children[0];
        EXPECT_EQ(vap.label, "Vaporize:(200.0%)");
        EXPECT_EQ(vap.labelColor, view::blue());
        EXPECT_EQ(vap.bars, kBlue);
        // The factor is 2 times the percentage over 100. The label's 200.0 implies a percentage of
        // 100, so a row of 1000 would vaporize for 2000.
        EXPECT_DOUBLE_EQ(vap.exp, burst[i].row.exp * 2 * s.vaporizeDMGpercent / 100);
    }
    EXPECT_EQ(burst[2].row.crit, s.riptideblastdmgc);
}

TEST(KitTartagliaView, NoOptionsAndNothingLeftForAnotherCharacter) {
    view::testing::Harness h(panelsLayout);
    h.store.setThemeIndex(kTartaglia);
    ASSERT_EQ(h.store.state().currentcharacter, "tartaglia");
    // The option cards hold their title and its gap only.
    for (const char* card : {"talents", "constellation"}) {
        ASSERT_EQ(h.find(card)->children.size(), 1u);
        // An option chip would add to these two children, so the count shows that none slipped in.
        EXPECT_EQ(h.find(card)->children[0].children.size(), 2u) << card;
    }
    // Found under the skill panel, so it also shows that the tile is laid out there and not just
    // returned as an item.
    EXPECT_NE(h.find("skillpanel/ragingtidenatkall"), nullptr);
    const view::Node* tile = h.find("normalatkpanel/natkall");
    ASSERT_NE(tile, nullptr);
    // The tile starts closed, with its rows folded away.
    EXPECT_FALSE(tile->expanded);
    h.store.setThemeIndex(0);
    // After the change of theme his tile must be gone from the same panel.
    EXPECT_EQ(h.find("skillpanel/ragingtidenatkall"), nullptr);
}

TEST(KitTartagliaView, EveryShownTextIsInEachTable) {
    // The unedited state is enough, as there are no option flags that could bring up further
    // texts.
    kit_view_test::expectEveryTextInTables(computed([](S&) {}, kTartaglia));
}
