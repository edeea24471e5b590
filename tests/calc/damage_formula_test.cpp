// The shared terms of the damage formula and the kernel that combines them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calc/engine/damage.h"

namespace {

using namespace calc;
using namespace calc::engine;

// An enemy resistance in percent and the share of the damage that gets through.
struct ResCase {
    int r;
    double multiplier;
};

TEST(ResistanceRule, EachBandAndItsBounds) {
    // clang-format off
    const ResCase cases[] = {
        {10, 0.9},
        {-20, 1.1},
        {-50, 1.25},
        {0, 1.0},
        {75, 0.25},
        {76, 1 / 4.04},
        {110, 1 / 5.4},
        {799, 1 / 32.96},
        {800, 0.0},
        {999, 0.0},
        {-100, 1.5},
    };
    // clang-format on
    for (const ResCase& c : cases) EXPECT_DOUBLE_EQ(enemyresvtores(c.r), c.multiplier) << c.r;
}

TEST(ResistanceRule, FallsAtTheStepFrom75To76) {
    // 75 is the last linear value; 76 starts the hyperbola below it.
    EXPECT_GT(enemyresvtores(75), enemyresvtores(76));
}

// With A = level + 100 and E = enemy level + 100, the factor is A / (E * (1 - reduction / 100) *
// (1 - ignore) + A). The reduction is in percent, ignore is a fraction. 60 % ignored at levels 90
// and 100 gives 190 / (200 * 0.4 + 190) = 190 / 270.
struct DefCase {
    int level, enemyLevel, reduction;
    double ignore;
    double factor;
};

TEST(DefFactor, TableOfCases) {
    const DefCase cases[] = {
        {90, 100, 0, 0.0, 190.0 / 390.0},
        {90, 100, 30, 0.0, 190.0 / (0.7 * 200 + 190)},  // Ayaka's constellation 4
        {80, 80, 0, 0.0, 0.5},
        {90, 90, 0, 0.0, 0.5},
        {100, 100, 100, 0.0, 1.0},                     // the enemy term vanishes
        {90, 100, 0, 0.6, 190.0 / (200 * 0.4 + 190)},  // 60 % DEF ignored
        {90, 100, 130, 0.0, 1.0},                      // slider 100 + constellation 30: capped
        {1, 100, 130, 0.6, 1.0},
    };
    for (const DefCase& c : cases)
        EXPECT_DOUBLE_EQ(enemydeffactor(c.level, c.enemyLevel, c.reduction, c.ignore), c.factor)
            << c.level << " " << c.enemyLevel << " " << c.reduction << " " << c.ignore;
}

TEST(DefFactor, NeverAboveOneWhateverTheReduction) {
    // Without the cap a reduction of 130 would turn the enemy term negative: 200 * -0.3 * 0.4 =
    // -24, and 190 / 166 is about 1.14, more damage than against no DEF at all.
    for (int reduction : {100, 101, 130, 1000}) EXPECT_LE(enemydeffactor(90, 100, reduction, 0.6), 1.0) << reduction;
}

TEST(DefFactor, StateOverloadReadsLevelsAndDebuff) {
    MyHomePageState s;
    // Same numbers as the Ayaka row of the table, now read from the state: 190 / (140 + 190). The
    // cap at 100 must hold on this path too, as the 130 below shows.
    s.level = 90;
    s.enemylv = 100;
    s.enemydefdebuff = 30;
    EXPECT_DOUBLE_EQ(enemydeffactor(s), 190.0 / (0.7 * 200 + 190));
    s.enemydefdebuff = 130;
    EXPECT_DOUBLE_EQ(enemydeffactor(s), 1.0);
}

// CRIT DMG and CRIT Rate in percent, and the mean factor 1 + rate * CRIT DMG that they give.
struct ExpCase {
    double cd, cr, factor;
};

TEST(ExpectationFactor, CritRateCappedAt100NotBelowZero) {
    // NaN stands for a rate that could not be worked out. It lands on the cap, so 141 CRIT DMG
    // gives 1 + 1.41 = 2.41, the same as a rate of 120. There is no matching lower bound: -20
    // gives 1 - 0.2 = 0.8.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // clang-format off
    const ExpCase cases[] = {
        {100, 50, 1.5},
        {100, 100, 2.0},
        {141, 120, 2.41},  // 120 counts as 100: 1 + CD/100
        {141, nan, 2.41},  // not a number counts as 100
        {100, -20, 0.8},   // a negative rate lowers the expectation
        {0, 80, 1.0},
    };
    // clang-format on
    for (const ExpCase& c : cases) EXPECT_DOUBLE_EQ(dmgexpfactor(c.cd, c.cr), c.factor) << c.cd << " " << c.cr;
}

TEST(ExpectationFactor, CappedRateEqualsTheCritFactorExactly) {
    // Compared bit for bit on purpose: at the cap the expected damage must equal the critical
    // damage, with no rounding gap between two displayed numbers.
    for (double cd : {50.0, 62.2, 88.4, 141.0, 233.3}) EXPECT_EQ(dmgexpfactor(cd, 130), 1 + cd / 100);
}

TEST(BonusFactor, AddsThePercentagesOnce) {
    // The percentages are summed before the division: 1 + (61.6 + 20 + 0) / 100 = 1.816.
    // Multiplying separate factors would give more.
    EXPECT_DOUBLE_EQ(dmgbonusfactor(61.6, 20, 0), 1.816);
    EXPECT_EQ(dmgbonusfactor(0, -12, 12), 1.0);
}

TEST(Kernel, AppliesFactorsAndKeepsPerKindBases) {
    // Bases differ per kind, as with the echoes 4-piece.
    const Triple r = damage({.base = {1000, 1352.8, 1700},
                             .bonusFactor = 1.5,
                             .defFactor = 0.5,
                             .resMultiplier = 0.9,
                             .critDmg = 100,
                             .critRate = 50});
    // The factors shared by the three kinds come to 1.5 * 0.5 * 0.9 = 0.675. That makes nc 675, c
    // 1700 * 0.675 * 2 = 2295 and exp 1352.8 * 0.675 * 1.5 = 1369.71. The base triple is ordered
    // nc, exp, c, so a mix-up of the last two would show.
    EXPECT_DOUBLE_EQ(r.nc, 1000 * 1.5 * 0.5 * 0.9);
    EXPECT_DOUBLE_EQ(r.c, 1700 * 1.5 * 0.5 * 0.9 * 2);
    EXPECT_DOUBLE_EQ(r.exp, 1352.8 * 1.5 * 0.5 * 0.9 * 1.5);
}

TEST(Kernel, ImmuneElementGivesZero) {
    const Triple r = damage({.base = {1000, 1000, 1000},
                             .bonusFactor = 1.5,
                             .defFactor = 0.5,
                             .resMultiplier = enemyresvtores(999),
                             .critDmg = 100,
                             .critRate = 50});
    // A resistance of 999 gives a multiplier of exactly 0, so the zeros can be compared without a
    // tolerance.
    EXPECT_EQ(r.nc, 0.0);
    EXPECT_EQ(r.exp, 0.0);
    EXPECT_EQ(r.c, 0.0);
}

TEST(Kernel, TotalsBelowZeroDealNoneBelowZero) {
    // Typed values may bring ATK, a DMG bonus or CRIT DMG below zero.
    struct Case {
        const char* name;
        HitTerms terms;
        Triple expected;
    };
    // Each kind is held at zero on its own. With CRIT DMG -300 and rate 100 the critical factor is
    // 1 - 3 = -2, so c and exp become 0 while nc stays 1000 * 0.5 = 500. With rate -200 the mean
    // factor is 1 - 2 = -1, so only exp becomes 0 and c keeps 500 * 2 = 1000.
    const Case cases[] = {
        {"ATK below zero",
         {.base = {-1000, -1000, -1000},
          .bonusFactor = 1.5,
          .defFactor = 0.5,
          .resMultiplier = 1,
          .critDmg = 100,
          .critRate = 50},
         {0, 0, 0}},
        {"DMG bonus below -100 %",
         {.base = {1000, 1000, 1000},
          .bonusFactor = -2,
          .defFactor = 0.5,
          .resMultiplier = 1,
          .critDmg = 100,
          .critRate = 50},
         {0, 0, 0}},
        {"CRIT DMG below -100 %: only the critical kinds",
         {.base = {1000, 1000, 1000},
          .bonusFactor = 1,
          .defFactor = 0.5,
          .resMultiplier = 1,
          .critDmg = -300,
          .critRate = 100},
         {500, 0, 0}},
        {"a negative CRIT Rate in the expectation",
         {.base = {1000, 1000, 1000},
          .bonusFactor = 1,
          .defFactor = 0.5,
          .resMultiplier = 1,
          .critDmg = 100,
          .critRate = -200},
         {500, 0, 1000}},
        {"an immune enemy: no minus sign on a zero",
         {.base = {-1000, -1000, -1000},
          .bonusFactor = 1,
          .defFactor = 0.5,
          .resMultiplier = 0,
          .critDmg = 100,
          .critRate = 50},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Triple r = damage(c.terms);
        EXPECT_EQ(r.nc, c.expected.nc) << c.name;
        EXPECT_EQ(r.exp, c.expected.exp) << c.name;
        EXPECT_EQ(r.c, c.expected.c) << c.name;
        // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign needs its own check. A negative base
        // times a multiplier of 0 yields -0.0, which would be printed with a minus sign.
        EXPECT_FALSE(std::signbit(r.nc) || std::signbit(r.exp) || std::signbit(r.c)) << c.name;
    }
    // Not a number stays one: the caller's business, never hidden as 0.
    const Triple nan = damage({.base = {NAN, NAN, NAN},
                               .bonusFactor = 1,
                               .defFactor = 1,
                               .resMultiplier = 1,
                               .critDmg = 100,
                               .critRate = 50});
    // NaN is unequal to itself, so an equality check could not confirm it. A clamp written the
    // wrong way round would turn it into 0 here.
    EXPECT_TRUE(std::isnan(nan.nc) && std::isnan(nan.exp) && std::isnan(nan.c));
}

// A state with the stats the flat terms read, every condition off.
class FlatTerms : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so what one test switches on does not reach
    // the next. The numbers are present while the conditions are not: the weapon is not redhorn
    // and the character is not zhongli.
    void SetUp() override {
        s.allatk = 2000;
        s.alldef = 1500;
        s.allHP = 40000;
        s.weapon = "amos";
        s.currentcharacter = "ganyu";
        s.shenheatk = 2700;
        s.shenheelv = 8;
        s.yunjindef = 2000;
        s.yunjinqlv = 8;
        s.yunjinpartynum = 3;
    }
    MyHomePageState s;
};

TEST_F(FlatTerms, NothingWithoutTheirConditions) {
    // The mask names the terms an attack may use; each named term still has to meet its own
    // condition. Naming all five with no condition met must add nothing.
    const Triple t = flatdmg(s, kQuill | kYunJin | kEchoes | kRedhorn | kZhongliHp);
    EXPECT_EQ(t.nc, 0.0);
    EXPECT_EQ(t.exp, 0.0);
    EXPECT_EQ(t.c, 0.0);
}

TEST_F(FlatTerms, QuillOnceWithEitherOrBothShenheSkills) {
    const double quill = 2700 * 73.05 / 100;  // shenheemap[8]
    // Press and hold are two switches for the same bonus, so the third pair must give 2700 *
    // 0.7305 = 1972.35 once, not twice.
    for (auto [press, hold] : {std::pair{true, false}, {false, true}, {true, true}}) {
        s.shenheepressOn = press;
        s.shenheeholdOn = hold;
        const Triple t = flatdmg(s, kQuill);
        EXPECT_DOUBLE_EQ(t.nc, quill);
        EXPECT_DOUBLE_EQ(t.exp, quill);
        EXPECT_DOUBLE_EQ(t.c, quill);
    }
    // The hold switch is still on from the last round, so the zero below comes from the level
    // alone.
    s.shenheelv = 16;  // no such level: no quill rather than a stale value
    EXPECT_EQ(flatdmg(s, kQuill).nc, 0.0);
}

TEST_F(FlatTerms, EachTermUnderItsOwnCondition) {
    s.yunjinqOn = true;
    // 2000 * 58.96 / 100 = 1179.2: the two percentages are added before DEF is applied.
    EXPECT_DOUBLE_EQ(flatdmg(s, kYunJin).nc, 2000 * (51.46 + 7.5) / 100);
    EXPECT_EQ(flatdmg(s, kRedhorn).nc, 0.0);
    // Switched on one after the other, with nothing switched off again. Redhorn gave 0 with amos
    // in hand; at refinement 2 it adds half of 1500 DEF, 750.
    s.weapon = "redhorn";
    s.weaponref = 2;
    EXPECT_DOUBLE_EQ(flatdmg(s, kRedhorn).c, 1500 * 50.0 / 100);
    s.currentcharacter = "zhongli";
    // By now the Yun Jin and redhorn conditions hold as well, yet the result is just 40000 * 1.39
    // / 100 = 556, because the mask names a single term.
    EXPECT_DOUBLE_EQ(flatdmg(s, kZhongliHp).exp, 40000 * 1.39 / 100);
    // A term the attack does not list is never added.
    EXPECT_DOUBLE_EQ(flatdmg(s, kZhongliHp).nc, 40000 * 1.39 / 100);
}

TEST_F(FlatTerms, EchoesOnlyInCriticalAndExpectation) {
    s.echo4pOn = true;
    const Triple t = flatdmg(s, kEchoes);
    // A non-critical hit gets nothing from this term, which is why flat damage is kept as a triple
    // and not as one number.
    EXPECT_EQ(t.nc, 0.0);
    EXPECT_DOUBLE_EQ(t.c, 2000 * 70.0 / 100);
    // With 2000 ATK the critical kind gains 1400 and the expectation 705.6. At 1000 ATK that would
    // be 700 and 352.8, the same spread as the bases 1000, 1352.8 and 1700 used for the kernel
    // above.
    EXPECT_DOUBLE_EQ(t.exp, 2000 * 35.28 / 100);
}

}  // namespace
