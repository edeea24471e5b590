// Ganyu's damage rows (labels, colours, melt rows) and her option chips, and the
// label rule every kit shares.
#include <gtest/gtest.h>

#include "calc/format.h"
#include "panels_support.h"
#include "view/kits/kit_view.h"
#include "view/testing/harness.h"

using namespace panels_test;
using view::kits::DamageCard;
using view::kits::DamageRow;
using view::kits::PanelItem;

namespace {

// Fixes the English environment so that the tests compare plain labels. They address the result by
// position, so the order in which the kit lists its items is part of what they check.
std::vector<PanelItem> items(DamageCard card, const S& s) {
    return view::kits::kitDamageItems(card, s, englishEnv());
}

}  // namespace

// The multiplier goes in as a pointer and the closing text as a string, so one function serves
// plain, multiplied and bare labels.
TEST(PanelsGanyu, AttackLabelUsesTheShortestFormOfTheMultiplier) {
    struct Case {
        double m;
        const char* close;
        const char* expected;
    };
    // The shortest form has just enough digits to read back as the same double, and at least one
    // decimal: 124 shows as 124.0, while 0.1 + 0.2 keeps its 0.30000000000000004. Rounding to a
    // fixed number of places would break the last two cases.
    const Case cases[] = {
        {223.2, "%)", "Frostflake Arrow:(223.2%)"},
        {124, "%)", "Frostflake Arrow:(124.0%)"},
        {175.10000000000002, "%)", "Frostflake Arrow:(175.10000000000002%)"},
        {0.1 + 0.2, "% × 2)", "Frostflake Arrow:(0.30000000000000004% × 2)"},
    };
    const view::Env env = englishEnv();
    for (const Case& c : cases)
        EXPECT_EQ(view::kits::attackLabel(env, "Frostflake Arrow", &c.m, c.close), c.expected);
    // A null multiplier leaves out the colon and the brackets. The "All" row uses this form, as
    // the tile test below expects.
    EXPECT_EQ(view::kits::attackLabel(env, "Frostflake Arrow All", nullptr), "Frostflake Arrow All");
}

TEST(PanelsGanyu, LabelsFollowTheTalentLevel) {
    struct Case {
        int normal, skill, burst;
        const char* caim;
        const char* qilin;
        const char* shower;
    };
    // The second case uses three different levels, 10, 8 and 13, so a card that read another
    // talent's level would show a wrong number.
    const Case cases[] = {
        {1, 1, 1, "Charged Aim Shoot Damage:(124.0%)", "Trail of the Qilin DMG:(132.0%)",
         "Celestial Shower/per Ice Shard:(70.27%)"},
        {10, 8, 13, "Charged Aim Shoot Damage:(223.2%)", "Trail of the Qilin DMG:(211.2%)",
         "Celestial Shower/per Ice Shard:(149.33%)"},
    };
    for (const Case& c : cases) {
        const S s = computed([&](S& s) {
            s.normalatklv = c.normal;
            s.eskilllv = c.skill;
            s.eburstlv = c.burst;
        });
        EXPECT_EQ(items(DamageCard::NormalAttack, s)[0].row.label, c.caim);
        // Index 1, because the skill card opens with the Lotus HP line, which is not a damage row.
        EXPECT_EQ(items(DamageCard::Skill, s)[1].row.label, c.qilin);
        EXPECT_EQ(items(DamageCard::Burst, s)[0].row.label, c.shower);
    }
}

TEST(PanelsGanyu, NormalAttackPanelTilesAndTheirChildren) {
    const S s = computed([](S& s) { s.normalatklv = 1; });
    const auto normal = items(DamageCard::NormalAttack, s);
    ASSERT_EQ(normal.size(), 4u);
    const char* titles[] = {"caim", "frostflake", "frostflakebloom", "frostflakeall"};
    // The melt row must come last in each tile; other checks rely on this by taking
    // children.back() or stopping one short of the end.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(normal[i].kind, PanelItem::Kind::Tile);
        EXPECT_EQ(normal[i].row.key, titles[i]);
        EXPECT_EQ(normal[i].row.labelColor, view::kBlack);
        EXPECT_EQ(normal[i].row.bars, view::kits::lightBlueBars());
        ASSERT_FALSE(normal[i].children.empty());
        EXPECT_EQ(normal[i].children.back().key, std::string(titles[i]) + "-melt");
    }
    EXPECT_EQ(normal[3].row.label, "Frostflake Arrow All");
    // The combined row is the sum of arrow and bloom. The comparison is exact, so it must be added
    // from the same two figures.
    EXPECT_EQ(normal[3].row.exp, s.frostflakedmgexp + s.frostflakebloomdmgexp);

    // Collected first and compared as a list, so a missing, extra or moved row shows up in one
    // failure.
    std::vector<std::string> labels;
    for (const DamageRow& r : normal[0].children) labels.push_back(r.label);
    const std::vector<std::string> want = {
        "1-Hit Damage:(31.73%)",        "2-Hit Damage:(35.6%)",   "3-Hit Damage:(45.49%)",
        "4-Hit Damage:(45.49%)",        "5-Hit Damage:(48.25%)",  "6-Hit Damage:(57.62%)",
        "Aim Shoot Damage:(43.86%)",    "Plunge Damage:(56.83%)", "Low Plunge Damage:(113.63%)",
        "High Plunge Damage:(141.93%)", "Melt:(150.0%)",
    };
    EXPECT_EQ(labels, want);
    // The bound i + 1 leaves out the last child, the melt row, whose bars are light blue instead
    // of grey.
    for (std::size_t i = 0; i + 1 < normal[0].children.size(); ++i)
        EXPECT_EQ(normal[0].children[i].bars, view::kits::greyBars()) << labels[i];
    // Samples the first and the tenth row, with a different figure each time, to catch values
    // bound to the wrong row.
    EXPECT_EQ(normal[0].children[0].nc, s.hit1dmgnc);
    EXPECT_EQ(normal[0].children[9].crit, s.hplungedmgc);
}

TEST(PanelsGanyu, MeltRowsScaleTheirAttack) {
    struct Case {
        int em;
        const char* label;
    };
    // Without EM the factor is the bare 1.5, shown as 150.0%. With 100 EM the label reads 177.8%,
    // so meltDMGpercent is about 118.5, since 1.5 * 118.5 / 100 is roughly 1.778.
    const Case cases[] = {{0, "Melt:(150.0%)"}, {100, "Melt:(177.8%)"}};
    for (const Case& c : cases) {
        const S s = computed([&](S& s) {
            s.manualEMOn = c.em != 0;
            s.manualEM = c.em;
        });
        // meltDMGpercent is a percentage of the base reaction, 100 meaning no bonus, hence the
        // division by 100.
        const double k = 1.5 * s.meltDMGpercent / 100;
        // Kept as a named copy because items() returns a temporary; the reference to the melt row
        // below points into it.
        const PanelItem shower = items(DamageCard::Burst, s)[0];
        const DamageRow& melt = shower.children.back();
        EXPECT_EQ(melt.label, c.label);
        EXPECT_EQ(melt.labelColor, view::red());
        EXPECT_EQ(melt.bars, view::kits::lightBlueBars());
        // Compared with a tolerance of a few last digits, as the order of the multiplications may
        // round differently.
        EXPECT_DOUBLE_EQ(melt.nc, s.celestialshowerdmgnc * k);
        EXPECT_DOUBLE_EQ(melt.exp, s.celestialshowerdmgexp * k);
        EXPECT_DOUBLE_EQ(melt.crit, s.celestialshowerdmgc * k);
    }
}

TEST(PanelsGanyu, SkillPanelStartsWithTheLotusHp) {
    const S s = computed();
    const auto skill = items(DamageCard::Skill, s);
    ASSERT_EQ(skill.size(), 2u);
    EXPECT_EQ(skill[0].kind, PanelItem::Kind::Line);
    // A zero HP would let the text and width checks below pass without showing much, so the test
    // stops here in that case.
    ASSERT_GT(s.trailoftheqilinhp, 0);
    EXPECT_EQ(skill[0].text, "Trail of the Qilin HP:(" + calc::fmt::shortest(s.trailoftheqilinhp) + ")");
    // The bar is one unit wide per 500 HP: 10000 HP would give 20.
    EXPECT_DOUBLE_EQ(skill[0].barWidth, s.trailoftheqilinhp / 500);
    EXPECT_EQ(skill[0].barColor, view::grey(900));
    EXPECT_EQ(skill[1].kind, PanelItem::Kind::Tile);
}

TEST(PanelsGanyu, TilesStartCollapsedWithTheirOwnRowInView) {
    view::testing::Harness h(panelsLayout);
    const view::Node* tile = h.find("normalatkpanel/caim");
    ASSERT_NE(tile, nullptr);
    const view::Node* title = view::find(*tile, "title");
    ASSERT_NE(title, nullptr);
    // Searches the title's own texts, not the whole tile, so the label has to be visible while the
    // tile is collapsed.
    EXPECT_NE(allText(*title).find("Charged Aim Shoot Damage:("), std::string::npos);
    // The tile is a collapsed section whose title is the attack's own row.
    EXPECT_EQ(tile->kind, view::Kind::Expansion);
    EXPECT_FALSE(tile->expanded);
    ASSERT_TRUE(tile->titleChild);
    ASSERT_FALSE(tile->children.empty());
    // Compares addresses: the title must be the very first child, not merely a node with the same
    // contents.
    EXPECT_EQ(&tile->children[0], title);
    // Each child row is followed by a 10 spacer.
    ASSERT_EQ(tile->children.size(), 23u);
    // Caim has ten hit rows and a melt row. With a spacer after each and the title in front, that
    // makes 1 + 11 * 2 = 23 children, and index 2 is the first spacer.
    EXPECT_EQ(tile->children[2].kind, view::Kind::Gap);
    EXPECT_EQ(tile->children[2].height, 10);
}

TEST(PanelsGanyu, OptionChipsToggleTheirFlags) {
    view::testing::Harness h(panelsLayout);
    struct Case {
        const char* key;
        const char* label;
        // A pointer to member lets a single loop check a different flag of the state for each
        // chip.
        bool S::*flag;
        view::Color selected;
    };
    const Case cases[] = {
        {"undividedheart", "Undivided Heart: CRIT Rate + 20%", &S::undividedheartOn, view::amber()},
        {"harmonyheavenearth", "Harmony between Heaven and Earth: Cryo DMG + 20%", &S::harmonyheavenearthOn,
         view::amber()},
        {"ganyuc1", "Constellation1: Enemy Cryo Res -15%", &S::ganyuc1On, 0},
    };
    for (const Case& c : cases) {
        const view::Node* chip = h.find(c.key);
        ASSERT_NE(chip, nullptr) << c.key;
        EXPECT_EQ(chip->kind, view::Kind::Chip);
        EXPECT_EQ(chip->text, c.label);
        EXPECT_EQ(chip->text2, c.label);  // the tooltip repeats the label
        EXPECT_EQ(chip->bg, c.selected);
        EXPECT_FALSE(chip->selected);
        // The chip reports its new value, and the flag must follow it. The chip is then looked up
        // again, so that the check reads the view as it stands after the press.
        ASSERT_TRUE(h.fire(c.key, true));
        EXPECT_TRUE(h.store.state().*c.flag) << c.key;
        EXPECT_TRUE(h.find(c.key)->selected);
        // Switching off again proves that the value is stored rather than just set, and leaves the
        // flag clear for the next chip.
        ASSERT_TRUE(h.fire(c.key, false));
        EXPECT_FALSE(h.store.state().*c.flag) << c.key;
    }
    // The path prefix names the card, so these lines check that the constellation chip sits in its
    // own card and not among the talents.
    EXPECT_NE(h.find("talents/undividedheart"), nullptr);
    EXPECT_EQ(h.find("talents/ganyuc1"), nullptr);
    EXPECT_NE(h.find("constellation/ganyuc1"), nullptr);
}

TEST(PanelsGanyu, AnotherCharacterShowsNoneOfHerControlsOrRows) {
    view::testing::Harness h(panelsLayout);
    // Switched on first so that the end of the test can tell a kept flag from a reset one.
    ASSERT_TRUE(h.fire("ganyuc1", true));
    h.store.setThemeIndex(1);  // yoimiya
    ASSERT_EQ(h.store.state().currentcharacter, "yoimiya");
    EXPECT_EQ(h.find("ganyuc1"), nullptr);
    EXPECT_EQ(h.find("undividedheart"), nullptr);
    EXPECT_EQ(h.find("normalatkpanel/caim"), nullptr);
    h.store.setThemeIndex(0);
    // Changing the theme hides her controls but leaves the flag in the state, so the chip comes
    // back selected. The ASSERT guards the dereference that follows.
    ASSERT_NE(h.find("ganyuc1"), nullptr);
    EXPECT_TRUE(h.find("ganyuc1")->selected);  // as it was left
}
