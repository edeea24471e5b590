// Ayaka's option chips and her rows in the three damage panels.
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

namespace {

// Checks Ayaka's kit from two sides. The panel tests compute a state for her theme index, ask for
// the items of one damage card and compare labels, bar colours and the state fields behind the
// figures. The chip test drives the laid-out controls through a Harness, firing events by key and
// reading the store afterwards. The constant is the theme index that both routes need to select
// her kit.
constexpr int kAyaka = 2;

std::vector<PanelItem> items(DamageCard card, const S& s) {
    return view::kits::kitDamageItems(card, s, englishEnv());
}

std::vector<std::string> labels(const std::vector<DamageRow>& rows) {
    std::vector<std::string> out;
    for (const DamageRow& r : rows) out.push_back(r.label);
    return out;
}

TEST(AyakaView, NormalAttackPanelPhysicalAndCryoTiles) {
    // The empty setup leaves the inputs at their defaults, and the percentages in the labels below
    // hold only for those.
    const S s = computed([](S&) {}, kAyaka);
    const auto normal = items(DamageCard::NormalAttack, s);
    ASSERT_EQ(normal.size(), 2u);

    const PanelItem& physical = normal[0];
    EXPECT_EQ(physical.kind, PanelItem::Kind::Tile);
    EXPECT_EQ(physical.row.label, "Normal Attack Damage/per loop:(100%)");
    EXPECT_EQ(physical.row.bars, view::kits::greyBars());
    EXPECT_EQ(physical.row.nc, s.natkalldmgnc);
    EXPECT_EQ(physical.row.crit, s.natkalldmgc);
    const std::vector<std::string> wantPhysical = {
        "1-Hit Damage:(78.16%)",     "2-Hit Damage:(83.22%)",       "3-Hit Damage:(107.04%)",
        "4-Hit Damage:(38.71% × 3)", "5-Hit Damage:(133.64%)",      "Charged Attack Damage:(94.23% × 3)",
        "Plunge Damage:(109.28%)",   "Low Plunge Damage:(218.51%)", "High Plunge Damage:(272.93%)",
    };
    EXPECT_EQ(labels(physical.children), wantPhysical);
    for (const DamageRow& r : physical.children) EXPECT_EQ(r.bars, view::kits::greyBars()) << r.label;
    // Children are addressed by position, so index 5 relies on the label order checked above,
    // where the charged attack comes sixth.
    EXPECT_EQ(physical.children[5].exp, s.chargedatkdmgexp);

    const PanelItem& cryo = normal[1];
    EXPECT_EQ(cryo.row.label, "SenhoCharged Attack Damage:(94.23% × 3)");
    EXPECT_EQ(cryo.row.bars, view::kits::lightBlueBars());
    EXPECT_EQ(cryo.row.nc, s.cyrochargedatkdmgnc);
    // The charged attack is the head of this tile and not one of its children, so the list has
    // eight entries against nine in the physical tile, and index 7 is the high plunge.
    const std::vector<std::string> wantCryo = {
        "1-Hit Damage:(78.16%)",       "2-Hit Damage:(83.22%)",        "3-Hit Damage:(107.04%)",
        "4-Hit Damage:(38.71% × 3)",   "5-Hit Damage:(133.64%)",       "Plunge Damage:(109.28%)",
        "Low Plunge Damage:(218.51%)", "High Plunge Damage:(272.93%)",
    };
    EXPECT_EQ(labels(cryo.children), wantCryo);  // no Melt rows
    for (const DamageRow& r : cryo.children) EXPECT_EQ(r.bars, view::kits::lightBlueBars()) << r.label;
    EXPECT_EQ(cryo.children[0].crit, s.cyrohit1dmgc);
    EXPECT_EQ(cryo.children[3].exp, s.cyrohit4dmgexp);
    EXPECT_EQ(cryo.children[7].nc, s.cyrohplungedmgnc);
}

TEST(AyakaView, SkillAndBurstTilesWithTheirMeltRows) {
    struct Case {
        DamageCard card;
        std::size_t index;
        const char* label;
        double S::*nc;
    };
    const Case cases[] = {
        {DamageCard::Skill, 0, "Hyouka:(382.72%)", &S::hyoukadmgnc},
        {DamageCard::Burst, 0, "Soumetsu(Cutting):(179.68%)", &S::soumetsucuttingdmgnc},
        {DamageCard::Burst, 1, "Soumetsu(Bloom):(269.52%)", &S::soumetsubloomdmgnc},
    };
    const S s = computed([](S&) {}, kAyaka);
    EXPECT_EQ(items(DamageCard::Skill, s).size(), 1u);
    EXPECT_EQ(items(DamageCard::Burst, s).size(), 2u);
    // The reaction factor as a plain multiplier: the label's 150.0% corresponds to a
    // meltDMGpercent of 100, which gives 1.5 * 100 / 100 = 1.5.
    const double k = 1.5 * s.meltDMGpercent / 100;
    for (const Case& c : cases) {
        // The item is copied because items() returns a temporary vector, which is gone at the end
        // of this statement.
        const PanelItem item = items(c.card, s)[c.index];
        EXPECT_EQ(item.kind, PanelItem::Kind::Tile);
        EXPECT_EQ(item.row.label, c.label);
        EXPECT_EQ(item.row.bars, view::kits::lightBlueBars());
        // The dot binds tighter than .*, so this reads as s.*(c.nc): the field of s that the case
        // points to.
        EXPECT_EQ(item.row.nc, s.*c.nc);
        ASSERT_EQ(item.children.size(), 1u);
        EXPECT_EQ(item.children[0].label, "Melt:(150.0%)");
        EXPECT_EQ(item.children[0].labelColor, view::red());
        EXPECT_DOUBLE_EQ(item.children[0].nc, s.*c.nc * k);
    }
}

TEST(AyakaView, ChipsToggleTheirFlags) {
    view::testing::Harness h(panelsLayout);
    h.store.setThemeIndex(kAyaka);
    struct Case {
        const char* path;
        const char* key;
        const char* label;
        bool S::*flag;
        view::Color selected, fill;
    };
    // Talent chips carry their own selected and fill colours, while both constellation chips
    // expect 0 for each. The path also fixes the section in which a chip must appear.
    const Case cases[] = {
        {"talents/amatsumi", "amatsumi", "Amatsumi Kunitsumi Sanctification:Normal & Charged Atk DMG +30%",
         &S::amatsumiOn, view::blue(), view::blue(200)},
        {"talents/katen", "katen", "Kanten Senmyou Blessing:Cryo DMG +18%", &S::katenOn, view::blue(),
         view::blue(200)},
        {"constellation/ayakac4", "ayakac4", "Constellation4: Enemy DEF -30%", &S::ayakac4On, 0, 0},
        {"constellation/ayakac6", "ayakac6", "Constellation6: Charged Atk DMG +298%", &S::ayakac6On, 0, 0},
    };
    for (const Case& c : cases) {
        // This pointer is read only before the first fire; afterwards the chip is looked up again
        // to see its new selection.
        const view::Node* chip = h.find(c.path);
        ASSERT_NE(chip, nullptr) << c.path;
        EXPECT_EQ(chip->kind, view::Kind::Chip);
        EXPECT_EQ(chip->text, c.label);
        EXPECT_EQ(chip->text2, c.label);
        EXPECT_EQ(chip->bg, c.selected);
        EXPECT_EQ(chip->fg2, c.fill);
        ASSERT_TRUE(h.fire(c.key, true));
        EXPECT_TRUE(h.store.state().*c.flag) << c.key;
        EXPECT_TRUE(h.find(c.key)->selected);
        ASSERT_TRUE(h.fire(c.key, false));
        EXPECT_FALSE(h.store.state().*c.flag) << c.key;
    }
    // The loop above left each flag off, so the constellation is switched on again before the
    // theme changes.
    ASSERT_TRUE(h.fire("ayakac4", true));
    h.store.setThemeIndex(0);
    // Leaving her theme removes the controls but doesn't reset the state behind them, which is why
    // the defence debuff of 30 is still there afterwards.
    EXPECT_EQ(h.find("ayakac4"), nullptr);
    EXPECT_EQ(h.find("amatsumi"), nullptr);
    EXPECT_EQ(h.store.state().enemydefdebuff, 30);  // still in force
}

TEST(AyakaView, EveryShownTextIsInEachTable) {
    kit_view_test::expectEveryTextInTables(computed([](S&) {}, kAyaka));
}

}  // namespace
