// Damage bonuses by attack type and by element: the cases with a catch.
#include <gtest/gtest.h>

#include <functional>

#include "engine_support.h"

using namespace engine_test;
using calc::recompute;

namespace {

// The 4-piece bonus needs the same set in both slots; each call also derives the set flags again.
void bothSlots(MyHomePageState& s, const char* set) {
    calc::artifactstatcontrol(s, "A", set);
    calc::artifactstatcontrol(s, "B", set);
}

// A full pass: fresh state for the theme, no set bonus, the weapon (when given),
// then the user's changes; the field is read afterwards.
struct FieldCase {
    // Shown by SCOPED_TRACE when the case fails.
    const char* name;
    int theme;
    const char* weapon;  // nullptr: the character's default weapon
    // An empty function when the case is written with nullptr; the loop tests for that before
    // calling it.
    std::function<void(MyHomePageState&)> setup;
    double MyHomePageState::*field;
    double expected;
};

// Each row isolates one rule. The gladiator rows give 35 for claymore and sword but 0 for bow and
// catalyst, while troupe counts with a bow too. Both bloom totals fit 12 + 8 per stack at three
// stacks more than the arrow, held at five: 4 stacks give 12 + 40 = 52, 1 stack gives 12 + 32 =
// 44.
const FieldCase kFieldCases[] = {
    {"rust lowers the charged bonus", kGanyu, "rust", nullptr, &MyHomePageState::bonusChargedATKDMGpercent, -10},
    {"rust raises the normal bonus", kGanyu, "rust", nullptr, &MyHomePageState::bonusNormalATKDMGpercent, 40},
    {"gladiator 4-piece, bow", kGanyu, "bow", [](auto& s) { bothSlots(s, "gladiator"); },
     &MyHomePageState::bonusNormalATKDMGpercent, 0},
    {"gladiator 4-piece, catalyst", kYae, "catalyst", [](auto& s) { bothSlots(s, "gladiator"); },
     &MyHomePageState::bonusNormalATKDMGpercent, 0},
    {"gladiator 4-piece, claymore", kEula, "claymore", [](auto& s) { bothSlots(s, "gladiator"); },
     &MyHomePageState::bonusNormalATKDMGpercent, 35},
    {"gladiator 4-piece, sword", kAyaka, "sword", [](auto& s) { bothSlots(s, "gladiator"); },
     &MyHomePageState::bonusNormalATKDMGpercent, 35},
    {"troupe 4-piece, any weapon type", kGanyu, "bow", [](auto& s) { bothSlots(s, "troupe"); },
     &MyHomePageState::bonusChargedATKDMGpercent, 35},
    // 10 + 30
    {"thundering pulse, 3 stacks", kYoimiya, nullptr, [](auto& s) { s.thunderingpulsestacks = 3; },
     &MyHomePageState::bonusNormalATKDMGpercent, 40},
    // 3 + 9
    {"thundering pulse, 1 stack", kYoimiya, nullptr, [](auto& s) { s.thunderingpulsestacks = 1; },
     &MyHomePageState::bonusNormalATKDMGpercent, 12},
    // ER 100 + tsuba 2-piece 20 + 200 = 320: 320 / 4 = 80, capped at 75
    {"emblem 4-piece at ER 320", kGanyu, "bow",
     [](auto& s) {
         bothSlots(s, "tsuba");
         s.manualERpercentOn = true;
         // 320 / 4 would be 80, so this row reaches the cap, while the next one stays under it and
         // shows the plain quarter.
         s.manualERpercent = 200;
     },
     &MyHomePageState::bonusBurstDMGpercent, 75},
    // ER 100 + 20 + 80 = 200: 50
    {"emblem 4-piece at ER 200", kGanyu, "bow",
     [](auto& s) {
         bothSlots(s, "tsuba");
         s.manualERpercentOn = true;
         s.manualERpercent = 80;
     },
     &MyHomePageState::bonusBurstDMGpercent, 50},
    // 12 + 8 * 4 = 44
    {"amos, 4 stacks, charged", kGanyu, nullptr, [](auto& s) { s.amosstacks = 4; },
     &MyHomePageState::bonusChargedATKDMGpercent, 44},
    // 44 - 32 + 40 = 52
    {"amos, 4 stacks, bloom", kGanyu, nullptr, [](auto& s) { s.amosstacks = 4; },
     &MyHomePageState::bloomBonusChargedATKDMGpercent, 52},
    {"amos, 1 stack, charged", kGanyu, nullptr, [](auto& s) { s.amosstacks = 1; },
     &MyHomePageState::bonusChargedATKDMGpercent, 20},
    // 20 + 24 = 44
    {"amos, 1 stack, bloom", kGanyu, nullptr, [](auto& s) { s.amosstacks = 1; },
     &MyHomePageState::bloomBonusChargedATKDMGpercent, 44},
    // without the stack switch the bloom is the arrow's bonus: 12
    {"amos, stacks switched off, bloom", kGanyu, nullptr,
     [](auto& s) {
         s.amosstacks = 4;
         // Four stacks are set but count for nothing without their switch: neither the arrow's 32
         // nor the bloom's 40 is added to the 12.
         s.amos2On = false;
     },
     &MyHomePageState::bloomBonusChargedATKDMGpercent, 12},
    // amos 20 + 298: the option stays in force after leaving Ayaka
    {"Ayaka constellation 6 on Ganyu", kGanyu, nullptr, [](auto& s) { s.ayakac6On = true; },
     &MyHomePageState::bonusChargedATKDMGpercent, 318},
    // two stacks at refinement 1: 25 + 25
    {"pale 4-piece, two stacks", kEula, "claymore", [](auto& s) { bothSlots(s, "pale"); },
     &MyHomePageState::bonusPhysicalDMGpercent, 50},
    {"pale 4-piece, one stack", kEula, "claymore",
     [](auto& s) {
         bothSlots(s, "pale");
         // The row before this one does not set the count and gets 50, the value of two stacks;
         // here a single stack gives half.
         s.palestacks = 1;
     },
     &MyHomePageState::bonusPhysicalDMGpercent, 25},
    // 15 + 7.5 * 2
    {"witch, two stacks", kHutao, "polearm",
     [](auto& s) {
         bothSlots(s, "witch");
         s.witchstacks = 2;
     },
     &MyHomePageState::bonusPyroDMGpercent, 30},
    // Yae's passive reads the EM total: 0.15 * 100, plus kagura (3 + 9) * 3 = 36
    {"Yae's passive", kYae, nullptr,
     [](auto& s) {
         s.stat1EMOn = true;
         s.stat1EM = 100;
     },
     &MyHomePageState::bonusSkillDMGpercent, 51},
};

TEST(DamageBonus, EdgeCases) {
    for (const FieldCase& c : kFieldCases) {
        SCOPED_TRACE(c.name);
        auto s = firstPass(c.theme);
        // The start state wears sets of its own, and their bonuses would add to the expected
        // values.
        clearSets(*s);
        // The weapon goes before the setup because picking one rewrites the passive toggles and
        // would undo what the setup switched.
        if (c.weapon) calc::weaponstatcontrol(*s, c.weapon);
        if (c.setup) c.setup(*s);
        // The picks and the setup change inputs; the bonus field holds its new total only after
        // this pass.
        recompute(*s, c.theme);
        // The totals are sums of products such as 0.15 * 100, so a small tolerance absorbs
        // rounding.
        EXPECT_NEAR((*s).*c.field, c.expected, 1e-9);
    }
}

TEST(DamageBonus, MistsplitterEmblemOnlyForTheOwnElement) {
    auto s = firstPass(kAyaka);  // mistsplitterreforged, 3 emblem stacks
    // Both passive switches must be on, or the missing emblem in the loop below would prove
    // nothing about the element.
    ASSERT_TRUE(s->mistsplitter1On && s->mistsplitter2On);
    for (Stat e : {Stat::Pyro, Stat::Hydro, Stat::Cryo, Stat::Electro, Stat::Anemo, Stat::Geo}) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(contribution(e, *s, Label::Mistsplitter1), 12.0);                       // 3 + 9
        // A bonus that does not apply is absent from the contributions, not listed as 0. Ayaka's
        // own element, Cryo, gets 12 + 28 = 40 from the sword, the other five get 12.
        if (e == Stat::Cryo) EXPECT_EQ(contribution(e, *s, Label::Mistsplitter2), 28.0);  // 7 + 21
        else EXPECT_FALSE(contribution(e, *s, Label::Mistsplitter2).has_value());
    }
    EXPECT_FALSE(contribution(Stat::Physical, *s, Label::Mistsplitter1).has_value());

    // The same sword on Xingqiu adds the emblem to Hydro.
    s->manualset = true;
    // The same state goes through a pass for another character, so the sword has to stay in place
    // for the comparison to mean anything. The assertion that follows stops the test if it was
    // exchanged.
    recompute(*s, kXingqiu);
    ASSERT_EQ(s->weapon, "mistsplitterreforged");
    EXPECT_EQ(contribution(Stat::Hydro, *s, Label::Mistsplitter2), 28.0);
    // The emblem moves with the character: Cryo had it under Ayaka and loses it here.
    EXPECT_FALSE(contribution(Stat::Cryo, *s, Label::Mistsplitter2).has_value());
}

TEST(DamageBonus, HaranAddsToTheSixElementsAndItsStacksToNormalAttacks) {
    auto s = firstPass(kAyato);
    for (Stat e : {Stat::Pyro, Stat::Hydro, Stat::Cryo, Stat::Electro, Stat::Anemo, Stat::Geo})
        EXPECT_EQ(contribution(e, *s, Label::Haran), 12.0) << static_cast<int>(e);
    // Physical is not one of the six elements and gets no entry.
    EXPECT_FALSE(contribution(Stat::Physical, *s, Label::Haran).has_value());
    // (5 + 15) * 2 stacks
    EXPECT_EQ(contribution(Stat::NormalATK, *s, Label::Haran), 40.0);
}

TEST(DamageBonus, KazuhaOnlyForFourElements) {
    auto s = firstPass(kGanyu);
    s->kazuhatOn = true;
    // The switch takes effect in the pass that follows it. 0.04 * 800 = 32 for each of the four
    // elements.
    recompute(*s, kGanyu);
    // 0.04 * 800
    for (Stat e : {Stat::Pyro, Stat::Hydro, Stat::Cryo, Stat::Electro})
        EXPECT_EQ(contribution(e, *s, Label::Kazuha), 32.0);
    // These three must have no entry at all; a listed 0 would fail too.
    for (Stat e : {Stat::Physical, Stat::Anemo, Stat::Geo})
        EXPECT_FALSE(contribution(e, *s, Label::Kazuha).has_value());
}

TEST(DamageBonus, XiaoTermsNeedXiao) {
    auto s = firstPass(kXiao);
    // Both inputs stay set for the rest of the test, through the change of character below.
    s->baneofallevilOn = true;
    s->dissolutioneonpercent = 10;
    recompute(*s, kXiao);
    // burst level 8: 86.1 on normal, charged and plunge; Conqueror of Evil 25 on all damage
    EXPECT_EQ(contribution(Stat::NormalATK, *s, Label::BaneOfAllEvil), 86.1);
    EXPECT_EQ(contribution(Stat::PlungeATK, *s, Label::BaneOfAllEvil), 86.1);
    EXPECT_EQ(contribution(Stat::AllDMG, *s, Label::ConquerorOfEvil), 25.0);
    // The typed percentage is passed on unchanged: 10 gives 10.
    EXPECT_EQ(contribution(Stat::Skill, *s, Label::DissolutionEon), 10.0);

    // Just the character changes; the switch and the typed 10 are still there. The three terms
    // vanish because they depend on the character, not because their inputs were cleared.
    recompute(*s, kZhongli);
    EXPECT_FALSE(contribution(Stat::NormalATK, *s, Label::BaneOfAllEvil).has_value());
    EXPECT_FALSE(contribution(Stat::AllDMG, *s, Label::ConquerorOfEvil).has_value());
    EXPECT_FALSE(contribution(Stat::Skill, *s, Label::DissolutionEon).has_value());
}

}  // namespace
