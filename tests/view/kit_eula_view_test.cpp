// Eula's option chips and sliders and her rows in the three damage panels.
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

// Checks Eula's rows and controls for the theme index given here. Panel tests compute a state from
// chosen burst levels and stack counts and compare the items with literal labels, which also pins
// how derived multipliers are rounded. Control tests run one Harness through a series of events,
// so values set by an earlier event stay in the store and later checks build on them. Chips and
// sliders are addressed by bare key or by a path that includes their section.
constexpr int kEula = 5;

std::vector<PanelItem> items(DamageCard card, const S& s) {
    return view::kits::kitDamageItems(card, s, englishEnv());
}

TEST(EulaView, NormalAttackPanelIsOneGreyTile) {
    const S s = computed([](S&) {}, kEula);
    const auto normal = items(DamageCard::NormalAttack, s);
    ASSERT_EQ(normal.size(), 1u);
    EXPECT_EQ(normal[0].row.label, "Normal Attack Damage/per loop:(100%)");
    EXPECT_EQ(normal[0].row.exp, s.natkalldmgexp);
    std::vector<std::string> labels;
    for (const DamageRow& r : normal[0].children) {
        labels.push_back(r.label);
        EXPECT_EQ(r.bars, view::kits::greyBars()) << r.label;
    }
    // The charged attack takes two rows here, spinning and final, so the list has ten entries and
    // the plunge rows start at index 7. The space before the bracket in the 4-Hit label is part of
    // the expected text.
    const std::vector<std::string> want = {
        "1-Hit Damage:(153.38%)",
        "2-Hit Damage:(159.91%)",
        "3-Hit Damage:(97.09% × 2)",
        "4-Hit Damage:(192.54% )",
        "5-Hit Damage:(122.79% × 2)",
        "Charged Attack Spinning Damage:(117.6%)",
        "Charged Attack Final Damage:(212.64%)",
        "Plunge Damage:(127.49%)",
        "Low Plunge Damage:(254.93%)",
        "High Plunge Damage:(318.42%)",
    };
    EXPECT_EQ(labels, want);
    // Positions 5 and 6 are the two charged rows; checking a field of each guards against their
    // figures being swapped while the labels stay right.
    EXPECT_EQ(normal[0].children[5].nc, s.chargedattackspinningdmgnc);
    EXPECT_EQ(normal[0].children[6].crit, s.chargedattackfinaldmgc);
}

TEST(EulaView, SkillAndBurstRowsWithRoundedMultipliers) {
    struct Case {
        int burst, stacks;
        const char* rime;
        const char* sword;
    };
    // Roiling Rime is half of the sword's base multiplier and ignores the stacks, so the first two
    // rows share 313.7 while the sword climbs from 627.4 to 4472.8. Sums like these are rarely
    // exact in binary, so the labels depend on rounding to at most two decimals, with trailing
    // zeros dropped.
    const Case cases[] = {
        // 627.4 / 2 = 313.7; 627.4 + 0
        {8, 0, "Roiling Rime:(313.7%)", "Lightfall Sword:(627.4%)"},
        // 627.4 + 30 x 128.18 = 4472.8
        {8, 30, "Roiling Rime:(313.7%)", "Lightfall Sword:(4472.8%)"},
        // 367.05 / 2 = 183.525 -> 183.53 (the binary value is just above the half); 367.05 + 3 x 74.99 = 592.02
        {1, 3, "Roiling Rime:(183.53%)", "Lightfall Sword:(592.02%)"},
        // 426.8 / 2 = 213.4; 426.8 + 7 x 87.2 = 1037.2
        {3, 7, "Roiling Rime:(213.4%)", "Lightfall Sword:(1037.2%)"},
    };
    for (const Case& c : cases) {
        // Both inputs are set inside the setup function because the multipliers and damage fields
        // are derived from them when the state is computed.
        const S s = computed(
            [&](S& s) {
                s.eburstlv = c.burst;
                s.glacialilluminationstacks = c.stacks;
            },
            kEula);
        const auto skill = items(DamageCard::Skill, s);
        ASSERT_EQ(skill.size(), 2u);
        EXPECT_EQ(skill[0].kind, PanelItem::Kind::Tile);
        // The press, hold and brand figures stay the same in each case: neither the burst level
        // nor the burst's stacks may reach them.
        EXPECT_EQ(skill[0].row.label, "IceTide Vortex(press):(234.24%)");
        EXPECT_EQ(skill[0].row.bars, view::kits::lightBlueBars());
        ASSERT_EQ(skill[0].children.size(), 2u);
        EXPECT_EQ(skill[0].children[0].label, "IceTide Vortex(hold):(392.96%)");
        EXPECT_EQ(skill[0].children[1].label, "Icewhirl Brand:(153.6%)");
        EXPECT_EQ(skill[0].children[1].nc, s.icewhirlbranddmgnc);
        // This is a plain row, although it stands beside a tile; its grey bars set it apart from
        // the light blue ones above.
        EXPECT_EQ(skill[1].kind, PanelItem::Kind::Row);
        EXPECT_EQ(skill[1].row.label, c.rime);
        EXPECT_EQ(skill[1].row.bars, view::kits::greyBars());
        EXPECT_EQ(skill[1].row.crit, s.roilingrimedmgc);

        const auto burst = items(DamageCard::Burst, s);
        ASSERT_EQ(burst.size(), 2u);
        EXPECT_EQ(burst[0].kind, PanelItem::Kind::Row);
        EXPECT_EQ(burst[0].row.bars, view::kits::lightBlueBars());
        EXPECT_EQ(burst[0].row.nc, s.glacialilluminationdmgnc);
        EXPECT_EQ(burst[1].row.label, c.sword);
        EXPECT_EQ(burst[1].row.bars, view::kits::greyBars());
        EXPECT_EQ(burst[1].row.exp, s.lightfallsworddmgexp);
        // A rule for both panels: an item with children has to be a Tile, so a Row never carries
        // any.
        for (const auto& list : {skill, burst})
            for (const PanelItem& i : list) EXPECT_TRUE(i.children.empty() || i.kind == PanelItem::Kind::Tile);
    }
}

TEST(EulaView, ChipsShowTheirFiguresAndToggle) {
    view::testing::Harness h(panelsLayout);
    h.store.setThemeIndex(kEula);
    const view::Node* g1 = h.find("talents/grimheart1");
    ASSERT_NE(g1, nullptr);
    EXPECT_EQ(g1->text, "Grimheart1: Physical RES & Cyro RES - 23%");
    // The second text stops before the figure, so it isn't a copy of the first; both have to be
    // checked separately.
    EXPECT_EQ(g1->text2, "Grimheart1: Physical RES & Cyro RES - ");
    EXPECT_EQ(g1->bg, view::amber());
    EXPECT_EQ(g1->fg2, view::amber(200));
    const view::Node* g2 = h.find("talents/grimheart2");
    ASSERT_NE(g2, nullptr);
    EXPECT_EQ(g2->text, "Grimheart2: Increase resistance & DEF + 30%");
    EXPECT_EQ(g2->text2, "Grimheart2: Increase resistance & DEF + ");

    struct Case {
        const char* key;
        bool S::*flag;
    };
    // Each flag is switched on and off again, so all four are off when the loop ends and the
    // labels below are read with nothing selected.
    for (const Case& c : {Case{"grimheart1", &S::grimheart1On}, Case{"grimheart2", &S::grimheart2On},
                          Case{"eulac1", &S::eulac1On}, Case{"eulac4", &S::eulac4On}}) {
        ASSERT_TRUE(h.fire(c.key, true)) << c.key;
        EXPECT_TRUE(h.store.state().*c.flag) << c.key;
        EXPECT_TRUE(h.find(c.key)->selected);
        ASSERT_TRUE(h.fire(c.key, false));
        EXPECT_FALSE(h.store.state().*c.flag);
    }
    EXPECT_EQ(h.find("constellation/eulac1")->text, "Constellation1: Physical DMG +30%");
    EXPECT_EQ(h.find("constellation/eulac4")->text,
              "Constellation4: Lightfall SwordsDMG +25% (enemy less than 50% HP)");
    // Zero is expected as the constellation chip's colour, in contrast to the amber of the talent
    // chips.
    EXPECT_EQ(h.find("constellation/eulac4")->bg, 0u);
}

TEST(EulaView, SlidersStoreWholeStops) {
    view::testing::Harness h(panelsLayout);
    h.store.setThemeIndex(kEula);
    const view::Node* grim = h.find("grimheartstacks");
    ASSERT_NE(grim, nullptr);
    EXPECT_EQ(grim->kind, view::Kind::Slider);
    EXPECT_EQ(grim->min, 1);
    EXPECT_EQ(grim->max, 2);
    // Thirty divisions across a range of 1 put the stops 1/30 apart, although only the whole
    // values 1 and 2 can be stored.
    EXPECT_EQ(grim->divisions, 30);
    EXPECT_EQ(grim->fg, view::blue());
    EXPECT_EQ(grim->fg2, view::blue(200));
    struct Case {
        const char* key;
        double value;
        int S::*field;
        int stored;
        const char* caption;
    };
    // The first row is the last stop before the right end: 1 + 29/30 is about 1.967 and is stored
    // as 1, so only the end itself gives 2. The other slider is tried at a middle value and at 30.
    const Case cases[] = {
        {"grimheartstacks", 1 + 29.0 / 30, &S::grimheartstacks, 1, "Grimheart Stack: 1"},
        {"grimheartstacks", 2, &S::grimheartstacks, 2, "Grimheart Stack: 2"},
        {"glacialilluminationstacks", 17, &S::glacialilluminationstacks, 17, "Glacial Illumination Stack: 17"},
        {"glacialilluminationstacks", 30, &S::glacialilluminationstacks, 30, "Glacial Illumination Stack: 30"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(h.fire(c.key, c.value)) << c.key;
        EXPECT_EQ(h.store.state().*c.field, c.stored) << c.key;
        // The row's key is the slider's key followed by "row"; the caption is then searched inside
        // that row, because both sliders have a node called "caption".
        const view::Node* row = h.find(std::string(c.key) + "row");
        ASSERT_NE(row, nullptr);
        const view::Node* caption = view::find(*row, "caption");
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text, c.caption);
        // The slider is drawn from the stored number and not from the fired one, so after 1.967 it
        // stands at 1.
        EXPECT_EQ(h.find(c.key)->value, c.stored);
    }
    // Two stacks: the chip reads 60.
    EXPECT_EQ(h.find("grimheart2")->text, "Grimheart2: Increase resistance & DEF + 60%");
    // The burst row is part of the same layout as the controls, and its path names the panel that
    // holds it.
    EXPECT_NE(h.find("burstpanel/lightfallsword"), nullptr);
    // Another theme takes her controls out of the layout, so find() returns null for the slider
    // and the chip alike.
    h.store.setThemeIndex(0);
    EXPECT_EQ(h.find("grimheartstacks"), nullptr);
    EXPECT_EQ(h.find("eulac4"), nullptr);
}

TEST(EulaView, EveryShownTextIsInEachTable) {
    // The default state is enough here, as her row labels in the tests above appear without
    // switching on an option.
    kit_view_test::expectEveryTextInTables(computed([](S&) {}, kEula));
}

}  // namespace
