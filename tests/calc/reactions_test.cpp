// Amplifying and transformative reactions.
#include <gtest/gtest.h>

#include <climits>

#include "calc/engine/stages.h"

namespace {

using namespace calc;

// All resistance multipliers 1, so the damages show the reaction alone.
class ReactionStage : public ::testing::Test {
protected:
    // Runs before each test on a newly built fixture, so no switch carries over from one test to
    // the next. Level 90 is fixed because the expected damages are multiples of that level's base,
    // 723. The constructor starts enemyCryores at 10.0, so leaving it alone would scale the cryo
    // damages.
    void SetUp() override {
        s.level = 90;
        s.allEM = 0;
        s.enemyPhysicalres = s.enemyPyrores = s.enemyHydrores = s.enemyElectrores = s.enemyCryores = 1.0;
    }
    MyHomePageState s;
};

// With no mastery share, each damage is 723 times the factor of its reaction: superconduct 1,
// overload 4 (2892), electrocharged 2.4 (1735.2), shattered 3 (2169) and swirl 1.2 (867.6).
TEST_F(ReactionStage, AtLevel90WithoutMasteryTheBaseDamages) {
    engine::reactions(s);
    EXPECT_EQ(s.basicmeltpercent, 0.0);
    EXPECT_EQ(s.basicsuperconductpercent, 0.0);
    for (double p : {s.vaporizeDMGpercent, s.meltDMGpercent, s.superconductDMGpercent, s.overloadDMGpercent,
                     s.electrochargedDMGpercent, s.shatteredDMGpercent, s.swirlDMGpercent})
        EXPECT_EQ(p, 100.0);
    EXPECT_DOUBLE_EQ(s.superconductDMG, 723);
    EXPECT_DOUBLE_EQ(s.overloadDMG, 2892);
    EXPECT_DOUBLE_EQ(s.electrochargedDMG, 1735.2);
    EXPECT_DOUBLE_EQ(s.shatteredDMG, 2169);
    for (double d : {s.swirlDMGonHydro, s.swirlDMGonPyro, s.swirlDMGonElectro, s.swirlDMGonCryo})
        EXPECT_DOUBLE_EQ(d, 867.6);
}

TEST_F(ReactionStage, MasteryHundred) {
    s.allEM = 100;
    engine::reactions(s);
    // 25 * 100 / (9 * (100 + 1400)) = 0.185 for vaporize and melt; the other reactions use 16 *
    // 100 / (100 + 2000) = 0.762. Each percent is 100 * (1 + share).
    EXPECT_DOUBLE_EQ(s.basicmeltpercent, 2500.0 / 13500);
    EXPECT_DOUBLE_EQ(s.basicsuperconductpercent, 1600.0 / 2100);
    EXPECT_NEAR(s.vaporizeDMGpercent, 118.5, 0.05);  // shown as 118.5
    EXPECT_EQ(s.meltDMGpercent, s.vaporizeDMGpercent);
    EXPECT_NEAR(s.superconductDMGpercent, 176.2, 0.05);
    EXPECT_DOUBLE_EQ(s.overloadDMG, 723 * 4 * (1 + 1600.0 / 2100));
}

// One row per switch combination. The vaporize column is also the expected melt percent.
struct SetCase {
    const char* name;
    bool thunderbird, witch;
    double vaporize, superconduct, overload, electrocharged, shattered, swirl;
};

TEST_F(ReactionStage, SetBonusesReachOnlyTheirReactions) {
    const SetCase cases[] = {
        {"none", false, false, 100, 100, 100, 100, 100, 100},
        {"witch", false, true, 115, 100, 140, 100, 100, 100},
        {"thunderbird", true, false, 100, 140, 140, 140, 100, 100},
        {"both", true, true, 115, 140, 180, 140, 100, 100},
    };
    // The same state is reused without a reset, so a pass has to derive each percent from the
    // switches alone: vaporize must fall from 115 back to 100 when witch gives way to thunderbird.
    // Bonuses add up, so overload with both sets is 100 + 40 + 40 = 180.
    for (const SetCase& c : cases) {
        s.thunderbird4pOn = c.thunderbird;
        s.witch4pOn = c.witch;
        engine::reactions(s);
        EXPECT_DOUBLE_EQ(s.vaporizeDMGpercent, c.vaporize) << c.name;
        EXPECT_DOUBLE_EQ(s.meltDMGpercent, c.vaporize) << c.name;
        EXPECT_DOUBLE_EQ(s.superconductDMGpercent, c.superconduct) << c.name;
        EXPECT_DOUBLE_EQ(s.overloadDMGpercent, c.overload) << c.name;
        EXPECT_DOUBLE_EQ(s.electrochargedDMGpercent, c.electrocharged) << c.name;
        EXPECT_DOUBLE_EQ(s.shatteredDMGpercent, c.shattered) << c.name;
        EXPECT_DOUBLE_EQ(s.swirlDMGpercent, c.swirl) << c.name;
    }
}

// Five different multipliers, so a damage scaled by the wrong element gives a wrong number.
// Superconduct follows cryo, overload pyro, electrocharged electro and shattered physical.
TEST_F(ReactionStage, ResistanceMultiplierOfEachReactionsElement) {
    s.enemyCryores = 0.0;  // immune to cryo
    s.enemyPyrores = 1.25;
    s.enemyElectrores = 0.5;
    s.enemyPhysicalres = 0.9;
    s.enemyHydrores = 0.25;
    engine::reactions(s);
    EXPECT_EQ(s.superconductDMG, 0.0);
    EXPECT_EQ(s.swirlDMGonCryo, 0.0);
    EXPECT_DOUBLE_EQ(s.overloadDMG, 2892 * 1.25);
    EXPECT_DOUBLE_EQ(s.swirlDMGonPyro, 867.6 * 1.25);
    EXPECT_DOUBLE_EQ(s.electrochargedDMG, 1735.2 * 0.5);
    EXPECT_DOUBLE_EQ(s.swirlDMGonElectro, 867.6 * 0.5);
    EXPECT_DOUBLE_EQ(s.shatteredDMG, 2169 * 0.9);
    EXPECT_DOUBLE_EQ(s.swirlDMGonHydro, 867.6 * 0.25);
}

TEST_F(ReactionStage, MasteryBelowZeroReadsAsNone) {
    // Manual values and sub stats may bring the total below zero; at -1400 and
    // -2000 the shares' denominators are zero, beyond them the shares turn.
    s.witch4pOn = s.thunderbird4pOn = true;
    engine::reactions(s);
    // Reference copy at zero mastery with both sets on, taken before the loop overwrites s.
    const MyHomePageState none = s;
    // Unclamped, -1500 would give a positive ratio, -1500 / (-1500 + 1400) = 15, and so a huge
    // bonus. The last value is multiplied as long long because six times INT_MIN does not fit an
    // int.
    for (long long em : {-1LL, -1400LL, -1500LL, -2000LL, -2001LL, 6LL * INT_MIN}) {
        s.allEM = em;
        engine::reactions(s);
        EXPECT_EQ(s.basicmeltpercent, 0.0) << em;
        EXPECT_EQ(s.basicsuperconductpercent, 0.0) << em;
        for (double MyHomePageState::*f :
             {&MyHomePageState::vaporizeDMGpercent, &MyHomePageState::meltDMGpercent,
              &MyHomePageState::superconductDMGpercent, &MyHomePageState::overloadDMGpercent,
              &MyHomePageState::electrochargedDMGpercent, &MyHomePageState::shatteredDMGpercent,
              &MyHomePageState::swirlDMGpercent, &MyHomePageState::superconductDMG, &MyHomePageState::overloadDMG,
              &MyHomePageState::electrochargedDMG, &MyHomePageState::shatteredDMG, &MyHomePageState::swirlDMGonHydro,
              &MyHomePageState::swirlDMGonPyro, &MyHomePageState::swirlDMGonElectro,
              &MyHomePageState::swirlDMGonCryo})
            EXPECT_EQ(s.*f, none.*f) << em;
    }
}

TEST_F(ReactionStage, LevelWithoutABaseDealsNothing) {
    s.level = 0;  // refused on import; here it must not read past the table
    engine::reactions(s);
    EXPECT_EQ(s.overloadDMG, 0.0);
    EXPECT_EQ(s.swirlDMGonPyro, 0.0);
    // The percents hold only the mastery and set shares, so a missing level base leaves them at
    // 100.
    EXPECT_EQ(s.vaporizeDMGpercent, 100.0);
}

}  // namespace
