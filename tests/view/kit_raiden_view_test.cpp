// Raiden's damage rows (labels, colours, the Resolve pieces) and her option controls.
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

// Pins the wording of the damage rows at chosen talent levels and stack counts, and ties their
// numbers to fields of the computed state. The controls are then worked through a harness: firing
// a key updates the store, and the tree is searched again for the result. One of the controls is
// for display and must ignore its press, while the others must write their field. Levels are set
// in the tests wherever a label's percentage depends on them.
constexpr int kRaiden = 3;

// A helper of the same name lives in kit_view_test. It is not brought in by a using here, and
// doing so would clash with this one.
std::vector<PanelItem> items(DamageCard card, const S& s) {
    return view::kits::kitDamageItems(card, s, englishEnv());
}

// Takes any callable and forwards it, so a lambda is passed on without being wrapped here first.
template <class Edit>
S raiden(Edit&& edit) {
    return computed(std::forward<Edit>(edit), kRaiden);
}

std::vector<std::string> labels(const std::vector<DamageRow>& rows) {
    std::vector<std::string> out;
    for (const DamageRow& r : rows) out.push_back(r.label);
    return out;
}

const view::kits::Shades kPurple{view::purple(500), view::purple(700), view::purple(900)};

}  // namespace

TEST(KitRaidenView, NormalAttackTileHeadsTheLoopOverTheGenericHits) {
    // Level 1 is what the literal percentages below belong to.
    const S s = raiden([](S& s) { s.normalatklv = 1; });
    const auto normal = items(DamageCard::NormalAttack, s);
    ASSERT_EQ(normal.size(), 1u);
    EXPECT_EQ(normal[0].kind, PanelItem::Kind::Tile);
    EXPECT_EQ(normal[0].row.label, "Normal Attack Damage/per loop:(100%)");
    EXPECT_EQ(normal[0].row.nc, s.natkalldmgnc);
    EXPECT_EQ(normal[0].row.crit, s.natkalldmgc);
    // Nine rows in display order: five hits, the charged attack, then three plunges.
    const std::vector<std::string> want = {
        "1-Hit Damage:(39.65%)",     "2-Hit Damage:(39.73%)",       "3-Hit Damage:(49.88%)",
        "4-Hit Damage:(28.98% × 2)", "5-Hit Damage:(65.45%)",       "Charged Attack Damage:(99.59%)",
        "Plunge Damage:(63.93%)",    "Low Plunge Damage:(127.84%)", "High Plunge Damage:(159.68%)",
    };
    EXPECT_EQ(labels(normal[0].children), want);
    for (const DamageRow& r : normal[0].children) EXPECT_EQ(r.bars, view::kits::greyBars()) << r.label;
    // Index 3 is the 4-hit. Its number comes from the shared hit fields, which carry no character
    // name.
    EXPECT_EQ(normal[0].children[3].exp, s.hit4dmgexp);
}

TEST(KitRaidenView, SkillRowsShowTheBurstBuffPerEnergy) {
    struct Case {
        int skill;
        const char* omen;
        const char* co;
    };
    // Going from level 1 to 10 multiplies both attack percentages by 1.8 (117.2 to 210.96, 42.0 to
    // 75.6), while the bonus per energy goes from 0.22 to 0.3. Whole values keep one decimal, as
    // in 42.0.
    const Case cases[] = {
        {1, "Transcendence: Baleful Omen:(117.2%) 0.22% Per energy E-Burst DMG Bonus",
         "Transcendence: Baleful Omen Coordinated Atk:(42.0%)"},
        {10, "Transcendence: Baleful Omen:(210.96%) 0.3% Per energy E-Burst DMG Bonus",
         "Transcendence: Baleful Omen Coordinated Atk:(75.6%)"},
    };
    for (const Case& c : cases) {
        const S s = raiden([&](S& s) { s.eskilllv = c.skill; });
        const auto skill = items(DamageCard::Skill, s);
        ASSERT_EQ(skill.size(), 2u);
        EXPECT_EQ(skill[0].row.label, c.omen);
        EXPECT_EQ(skill[1].row.label, c.co);
        EXPECT_EQ(skill[0].row.bars, kPurple);
        EXPECT_EQ(skill[1].row.exp, s.transcendencecodmgexp);
    }
}

// Each label joins two numbers in different formats: the base percentage with all digits of its
// double, as in 61.870000000000005, and the Resolve part rounded to two decimals. Zero stacks
// still print the bonus, as 0.00.
TEST(KitRaidenView, BurstLabelsCarryTheResolveBonusToTwoDecimals) {
    struct Case {
        int burst, stacks;
        const char* head;
        const char* hit1;
        const char* hit4;
    };
    const Case cases[] = {
        {1, 0, "Musounohitotachi:(400.8%) + Resolve Bonus:(0.00%)", "1-Hit Damage:(44.74%) + Resolve Bonus:(0.00%)",
         "4-Hit Damage:(61.870000000000005%) + Resolve Bonus:(0.00%)"},
        // 7 x 60 = 420; 1.31 x 60 = 78.6
        {10, 60, "Musounohitotachi:(721.44%) + Resolve Bonus:(420.00%)",
         "1-Hit Damage:(79.82%) + Resolve Bonus:(78.60%)", "4-Hit Damage:(107.37%) + Resolve Bonus:(78.60%)"},
    };
    for (const Case& c : cases) {
        // Level and stacks are set in the same edit, as the bonus is the product of a factor for
        // the level and the stack count.
        const S s = raiden([&](S& s) {
            s.eburstlv = c.burst;
            s.resolvestacks = c.stacks;
        });
        const auto burst = items(DamageCard::Burst, s);
        ASSERT_EQ(burst.size(), 1u);
        EXPECT_EQ(burst[0].kind, PanelItem::Kind::Tile);
        EXPECT_EQ(burst[0].row.label, c.head);
        EXPECT_EQ(burst[0].row.bars, kPurple);
        EXPECT_EQ(burst[0].row.nc, s.musounohitotachidmgnc);
        // Guards the fixed indices below, of which 8 is the last.
        ASSERT_EQ(burst[0].children.size(), 9u);
        EXPECT_EQ(burst[0].children[0].label, c.hit1);
        // Index 3 is the 4-hit, which uses the same bonus per stack as the 1-hit: both show 78.60
        // at 60 stacks.
        EXPECT_EQ(burst[0].children[3].label, c.hit4);
        EXPECT_EQ(burst[0].children[8].crit, s.musoushinsetsuhplungedmgc);
    }
}

TEST(KitRaidenView, OptionControlsWriteTheirFields) {
    view::testing::Harness h(panelsLayout);
    h.store.setThemeIndex(kRaiden);
    ASSERT_EQ(h.store.state().currentcharacter, "raiden");

    const view::Node* chip = h.find("talents/enlightenedone");
    ASSERT_NE(chip, nullptr);
    // Refers to the live state, so the expected label is built before any control is fired and
    // matches the text of the same moment.
    const S& s = h.store.state();
    // The last figure counts just what allER has above 100: a value of 150 gives (150 - 100) × 0.4
    // = 20.0.
    const std::string label = "Enlightened One:Musou Isshin Energy restoration +" +
                              calc::fmt::one(s.musouisshinenergyrestorationpercent) + "%(" +
                              calc::fmt::one(s.musouisshinenergyrestorationvalue) + ") & Electro DMG +" +
                              calc::fmt::one((s.allER - 100) * 0.4) + "%";
    EXPECT_EQ(chip->text, label);
    EXPECT_EQ(chip->text2, label);
    EXPECT_TRUE(chip->selected);
    ASSERT_TRUE(h.fire("enlightenedone", false));  // changes nothing
    // The press was accepted, yet the chip must still be selected: it shows a passive and has no
    // switch behind it.
    EXPECT_TRUE(h.find("enlightenedone")->selected);

    ASSERT_NE(h.find("talents/resolvestacks"), nullptr);
    // The control is fired with a double, while the field is compared as the whole number 42.
    ASSERT_TRUE(h.fire("resolvestacks", 42.0));
    EXPECT_EQ(h.store.state().resolvestacks, 42);
    // Searches the joined text of the panel, so the check does not depend on which node holds the
    // stack count.
    EXPECT_NE(allText(*h.find("talents")).find("Resolve Stack: 42"), std::string::npos);

    const view::Node* c2 = h.find("constellation/raidenc2");
    ASSERT_NE(c2, nullptr);
    EXPECT_EQ(c2->text, "Constellation2: Musou no Hitotachi and Musou Isshin ignore 60% of opponents' DEF");
    ASSERT_TRUE(h.fire("raidenc2", true));
    EXPECT_TRUE(h.store.state().raidenc2On);

    // Leaving the character must take her controls out of the tree, or they would appear under
    // someone else.
    h.store.setThemeIndex(0);
    EXPECT_EQ(h.find("raidenc2"), nullptr);
    EXPECT_EQ(h.find("resolvestacks"), nullptr);
}

TEST(KitRaidenView, EveryShownTextIsInEachTable) {
    // Ten stacks give the Resolve texts a bonus other than zero while the tables are checked.
    kit_view_test::expectEveryTextInTables(raiden([](S& s) { s.resolvestacks = 10; }));
}
