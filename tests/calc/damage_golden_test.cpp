// DamageGolden pass of the default state: Ganyu 80, Amos' Bow 80 r1, two blizzard pieces,
// talents 8/8/8, enemy type 1 at level 80. Every expectation below is worked out by
// hand from the tables; the test only repeats the arithmetic.
#include <gtest/gtest.h>

#include "kit_triple_support.h"

#include <cmath>
#include <memory>

#include "calc/engine/pipeline.h"

namespace {

using namespace calc;

using kit_test::near;

// Stats as the tables give them:
//   ATK  = 295 (level 80) + 532 (amos 80) = 827 base; + 45.3 % (amos) + 46.6 % (sands) + 311 (plume)
//   HP   = 8643 + 4780 (flower);  CR = 5 + 20 + 20 (blizzard 4-piece, frozen)
//   CD   = 50 + 28.8 (level 80) + 62.2 (circlet);  Cryo = 46.6 (goblet) + 15 (blizzard 2-piece)
//   normal and charged = 12 + 8 (amos, one stack); bloom = 20 + 24 (amos, stacks <= 2)
constexpr double kAtk = 827 + 827 * 45.3 / 100 + 827 * 46.6 / 100 + 311;  // 1898.013
constexpr double kHp = 8643 + 4780;
constexpr double kCrit = 1 + 141.0 / 100;     // critical factor 2.41
constexpr double kExp = 1 + 1.41 * 0.45;      // expectation factor 1.6345
constexpr double kDef = 180.0 / (180 + 180);  // level 80 against 80: 0.5
constexpr double kRes = 0.9;                  // 10 % everywhere

class DamageGolden : public ::testing::Test {
protected:
    void SetUp() override { recompute(s, 0); }
    // One triple: base x bonus x DEF x RES, then the crit and expectation factors.
    void triple(double nc, double exp, double c, double base, double bonus) {
        const double plain = base * bonus * kDef * kRes;
        near(nc, plain);
        near(exp, plain * kExp);
        near(c, plain * kCrit);
    }
    MyHomePageState s;
};

TEST_F(DamageGolden, StatsTheDamageReads) {
    near(s.allatk, kAtk);
    near(s.allHP, kHp);
    near(s.allCR, 45);
    near(s.allCD, 141);
    EXPECT_EQ(s.burstCR, 0.0);
    near(s.bonusCryoDMGpercent, 61.6);
    near(s.bonusNormalATKDMGpercent, 20);
    near(s.bonusChargedATKDMGpercent, 20);
    near(s.bloomBonusChargedATKDMGpercent, 44);
    EXPECT_EQ(s.bonusPhysicalDMGpercent, 0.0);
    EXPECT_EQ(s.bonusDMGpercent, 0.0);
    EXPECT_EQ(s.enemydefdebuff, 0);
    EXPECT_EQ(s.enemyPhysicalres, kRes);
    EXPECT_EQ(s.enemyCryores, kRes);
}

TEST_F(DamageGolden, GenericAttacks) {
    // Physical; normal and charged +20 %, plunges +0.
    triple(s.hit1dmgnc, s.hit1dmgexp, s.hit1dmgc, kAtk * 54.24 / 100, 1.2);
    triple(s.hit2dmgnc, s.hit2dmgexp, s.hit2dmgc, kAtk * 60.86 / 100, 1.2);
    triple(s.hit3dmgnc, s.hit3dmgexp, s.hit3dmgc, kAtk * 77.76 / 100, 1.2);
    triple(s.hit4dmgnc, s.hit4dmgexp, s.hit4dmgc, kAtk * 77.76 / 100, 1.2);
    triple(s.hit5dmgnc, s.hit5dmgexp, s.hit5dmgc, kAtk * 82.47 / 100, 1.2);
    triple(s.hit6dmgnc, s.hit6dmgexp, s.hit6dmgc, kAtk * 98.49 / 100, 1.2);
    triple(s.aimdmgnc, s.aimdmgexp, s.aimdmgc, kAtk * 74.97 / 100, 1.2);
    triple(s.plungedmgnc, s.plungedmgexp, s.plungedmgc, kAtk * 97.14 / 100, 1.0);
    triple(s.lplungedmgnc, s.lplungedmgexp, s.lplungedmgc, kAtk * 194.23 / 100, 1.0);
    triple(s.hplungedmgnc, s.hplungedmgexp, s.hplungedmgc, kAtk * 242.61 / 100, 1.0);
    // No character has loaded a charged-attack multiplier yet: 0 %.
    for (double v : {s.chargedatkdmgnc, s.chargedatkdmgexp, s.chargedatkdmgc, s.chargedattackspinningdmgnc,
                     s.chargedattackfinaldmgc})
        EXPECT_EQ(v, 0.0);
    near(s.hit1dmgnc, 555.920415648);
}

TEST_F(DamageGolden, ComboOfSixHits) {
    const double sum = kAtk * (54.24 + 60.86 + 77.76 + 77.76 + 82.47 + 98.49) / 100 * 1.2 * kDef * kRes;
    near(s.natkalldmgnc, sum);
    near(s.natkalldmgexp, sum * kExp);
    near(s.natkalldmgc, sum * kCrit);
}

TEST_F(DamageGolden, GanyuAttacks) {
    // Cryo 61.6 % plus the type bonus; no quill.
    triple(s.ganyucaimdmgnc, s.ganyucaimdmgexp, s.ganyucaimdmgc, kAtk * 198.4 / 100, 1.816);
    triple(s.frostflakedmgnc, s.frostflakedmgexp, s.frostflakedmgc, kAtk * 204.8 / 100, 1.816);
    triple(s.frostflakebloomdmgnc, s.frostflakebloomdmgexp, s.frostflakebloomdmgc, kAtk * 348.16 / 100, 2.056);
    triple(s.frostflakealldmgnc, s.frostflakealldmgexp, s.frostflakealldmgc,
           kAtk * 204.8 / 100 * 1.816 + kAtk * 348.16 / 100 * 2.056, 1.0);
    triple(s.trailoftheqilindmgnc, s.trailoftheqilindmgexp, s.trailoftheqilindmgc, kAtk * 211.2 / 100, 1.616);
    triple(s.celestialshowerdmgnc, s.celestialshowerdmgexp, s.celestialshowerdmgc, kAtk * 112.44 / 100, 1.616);
    near(s.trailoftheqilinhp, kHp * 192 / 100);  // 25772.16
    near(s.ganyucaimdmgnc, 3077.2955476224);
}

TEST_F(DamageGolden, ReactionsAndProcs) {
    near(s.meltDMGpercent, 100);
    near(s.superconductDMG, 538 * 0.9);  // reaction base at level 80
    near(s.overloadDMG, 538 * 4 * 0.9);
    triple(s.echoingballaddmgnc, s.echoingballaddmgexp, s.echoingballaddmgc, kAtk * 125 / 100, 1.0);
    triple(s.skypiercingfangdmgnc, s.skypiercingfangdmgexp, s.skypiercingfangdmgc, kAtk * 20 / 100, 1.0);
    triple(s.blackwingdmgnc, s.blackwingdmgexp, s.blackwingdmgc, kAtk * 40 / 100, 1.0);
    EXPECT_EQ(s.tunadmgnc, 0.0);  // no sea-lord yet
}

TEST_F(DamageGolden, SecondPassWithoutChangeIsIdentical) {
    MyHomePageState again = s;
    recompute(again, 0);
    EXPECT_EQ(again.natkalldmgexp, s.natkalldmgexp);
    EXPECT_EQ(again.frostflakealldmgexp, s.frostflakealldmgexp);
    EXPECT_EQ(again.celestialshowerdmgc, s.celestialshowerdmgc);
}

TEST_F(DamageGolden, SwitchingToAyakaLeavesHerComboWithoutASixthHit) {
    recompute(s, 2);  // ayaka
    ASSERT_EQ(s.currentcharacter, "ayaka");
    EXPECT_EQ(s.hit6dmgnc, 0.0);
    EXPECT_EQ(s.hit6dmgexp, 0.0);
    EXPECT_EQ(s.hit6dmgc, 0.0);
    EXPECT_GT(s.hit6dmgpercent, 0.0);  // Ganyu's multiplier stays; it is not used
    EXPECT_DOUBLE_EQ(s.natkalldmgnc, s.hit1dmgnc + s.hit2dmgnc + s.hit3dmgnc + 3 * s.hit4dmgnc + s.hit5dmgnc);
    EXPECT_DOUBLE_EQ(s.natkalldmgc, s.hit1dmgc + s.hit2dmgc + s.hit3dmgc + 3 * s.hit4dmgc + s.hit5dmgc);
}

TEST_F(DamageGolden, SwitchingToAnotherCharacterWithoutASixthHitDropsIt) {
    for (int theme : {1, 2, 3, 5, 6, 9, 10, 11, 12, 13}) {  // every character without one
        MyHomePageState t;
        recompute(t, 0);
        ASSERT_GT(t.hit6dmgnc, 0.0);
        recompute(t, theme);
        EXPECT_EQ(t.hit6dmgnc, 0.0) << t.currentcharacter;
        EXPECT_EQ(t.hit6dmgexp, 0.0) << t.currentcharacter;
        EXPECT_EQ(t.hit6dmgc, 0.0) << t.currentcharacter;
    }
}

TEST_F(DamageGolden, GanyuOptionsActAsTheirTextSays) {
    s.undividedheartOn = true;
    s.harmonyheavenearthOn = true;
    s.ganyuc1On = true;
    recompute(s, 0);
    near(s.allCR, 65);
    near(s.bonusCryoDMGpercent, 81.6);
    EXPECT_EQ(s.enemyCryoresv, -5);
    near(s.enemyCryores, 1.025);
    const double plain = kAtk * 198.4 / 100 * 2.016 * kDef * 1.025;
    near(s.ganyucaimdmgnc, plain);
    near(s.ganyucaimdmgexp, plain * (1 + 1.41 * 0.65));
    near(s.ganyucaimdmgc, plain * kCrit);
    // Another character: Cryo +20 and Cryo RES -15 stay, CRIT Rate +20 stops.
    recompute(s, 2);
    EXPECT_EQ(s.enemyCryoresv, -5);
    near(s.allCR, 45);
    const double withHarmony = s.bonusCryoDMGpercent;
    s.harmonyheavenearthOn = false;
    recompute(s, 2);
    near(withHarmony - s.bonusCryoDMGpercent, 20);
}

}  // namespace
