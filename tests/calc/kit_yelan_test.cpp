// Yelan's kit: a full pass from a fresh state, then each attack against the tables by
// hand; the HP and ATK scaling and the options as cases.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/engine/pipeline.h"
#include "calc/engine/stages.h"
#include "calc/kits/kit.h"
#include "kit_triple_support.h"

namespace {

using namespace calc;
using S = MyHomePageState;

constexpr int kYelanTheme = 13;

using kit_test::near;

// Fresh state: Yelan 80 with Aqua Simulacra 80 r1 (her default weapon), two blizzard
// pieces, talents 8/8/8, enemy type 1 at level 80. By hand from the tables:
//   HP   = 12749 (level 80) x (1 + 16 % aqua + 6 % Turn Control, one type) + 4780 (flower)
//   ATK  = (215 + 475) base x (1 + 46.6 % sands) + 311 (plume)
//   CR   = 19.4 (level 80) + 20 + 20 (blizzard 4-piece, frozen);  CD = 50 + 80.4 (aqua) + 62.2
//   all DMG + 20 (aqua r1); no Hydro, charged, skill or burst bonus
//   DEF 180 / 360 = 0.5; Hydro RES 10 %: 0.9
constexpr double kHp = 12749 * (1 + 16.0 / 100 + 6.0 / 100) + 4780;  // 20333.78
constexpr double kAtk = 690 * (1 + 46.6 / 100) + 311;                // 1322.54
constexpr double kPlain = 1.2 * 0.5 * 0.9;                           // bonus x DEF x RES
constexpr double kCrit = 1 + 192.6 / 100;                            // 2.926
constexpr double kExp = 1 + 1.926 * 0.594;                           // 2.144044

class YelanGolden : public ::testing::Test {
protected:
    void SetUp() override { recompute(s, kYelanTheme); }
    void triple(double nc, double exp, double c, double base) {
        near(nc, base * kPlain);
        near(c, base * kPlain * kCrit);
        near(exp, base * kPlain * kExp);
    }
    S s;
};

TEST_F(YelanGolden, StatsTheKitReads) {
    near(s.allHP, kHp);
    near(s.allatk, kAtk);
    near(s.allCR, 59.4);
    near(s.allCD, 192.6);
    near(s.bonusDMGpercent, 20);
    EXPECT_EQ(s.bonusHydroDMGpercent, 0.0);
    EXPECT_EQ(s.bonusChargedATKDMGpercent, 0.0);
    EXPECT_EQ(s.bonusSkillDMGpercent, 0.0);
    EXPECT_EQ(s.bonusBurstDMGpercent, 0.0);
}

TEST_F(YelanGolden, TalentRowsAtLevelEight) {
    ASSERT_EQ(s.currentcharacter, "yelan");
    EXPECT_EQ(s.hit1dmgpercent, 69.53);
    EXPECT_EQ(s.hit2dmgpercent, 66.74);
    EXPECT_EQ(s.hit3dmgpercent, 88.2);
    EXPECT_EQ(s.hit4dmgpercent, 55.57);
    EXPECT_EQ(s.aimdmgpercent, 74.97);
    EXPECT_EQ(s.plungedmgpercent, 97.14);
    EXPECT_EQ(s.lplungedmgpercent, 194.23);
    EXPECT_EQ(s.hplungedmgpercent, 242.61);
    EXPECT_EQ(s.yelancaimdmgpercent, 198.4);
    EXPECT_EQ(s.breakthroughbarbdmgpercent, 18.52);
    EXPECT_EQ(s.lingeringlifelinedmgpercent, 36.18);
    EXPECT_EQ(s.depthclariondicedmgpercent, 11.69);
    EXPECT_EQ(s.exquisitethrowdmgpercent, 7.8);
    EXPECT_EQ(s.enemyHydrores, 0.9);
    // Four hits only: no sixth hit.
    EXPECT_EQ(s.hit6dmgnc, 0.0);
}

TEST_F(YelanGolden, SevenHydroAttacks) {
    triple(s.yelancaimdmgnc, s.yelancaimdmgexp, s.yelancaimdmgc, kAtk * 198.4 / 100);
    triple(s.breakthroughbarbdmgnc, s.breakthroughbarbdmgexp, s.breakthroughbarbdmgc, kHp * 18.52 / 100);
    // 18.52 / 100 x 1.56 = 0.288912 of HP
    triple(s.spbreakthroughbarbdmgnc, s.spbreakthroughbarbdmgexp, s.spbreakthroughbarbdmgc, kHp * 0.288912);
    triple(s.lingeringlifelinedmgnc, s.lingeringlifelinedmgexp, s.lingeringlifelinedmgc, kHp * 36.18 / 100);
    triple(s.depthclariondicedmgnc, s.depthclariondicedmgexp, s.depthclariondicedmgc, kHp * 11.69 / 100);
    triple(s.exquisitethrowdmgnc, s.exquisitethrowdmgexp, s.exquisitethrowdmgc, kHp * 7.8 / 100);
    triple(s.addtionalexquisitethrowdmgnc, s.addtionalexquisitethrowdmgexp, s.addtionalexquisitethrowdmgc,
           kHp * 0.14);
    // 20333.78 x 18.52 % x 0.54 = 2033.54...
    near(s.breakthroughbarbdmgnc, 20333.78 * 0.1852 * 0.54);
}

TEST_F(YelanGolden, SpecialBarbIs156PercentOfTheBarb) {
    near(s.spbreakthroughbarbdmgnc, s.breakthroughbarbdmgnc * 1.56);
    near(s.spbreakthroughbarbdmgexp, s.breakthroughbarbdmgexp * 1.56);
    near(s.spbreakthroughbarbdmgc, s.breakthroughbarbdmgc * 1.56);
}

TEST_F(YelanGolden, OptionsAsCases) {
    struct Case {
        const char* what;
        void (*set)(S&);
        bool hpChanges, bonusChanges;
    };
    const Case cases[] = {
        {"C2 and C6 only decide rows", [](S& s) { s.yelanc2On = true, s.yelanc6On = true; }, false, false},
        {"four elemental types: +30 % base HP", [](S& s) { s.yelanpartynum = 4; }, true, false},
        {"C4 with three stacks", [](S& s) { s.yelanc4On = true, s.yelanc4stacks = 3; }, true, false},
        {"Adapt With Ease at 14 s",
         [](S& s) { s.adaptwitheaseOn = true, s.adaptwitheaseseconds = 14, s.adaptwitheasedmgpercent = 50; }, false,
         true},
    };
    const S before = s;
    for (const Case& c : cases) {
        S t;
        recompute(t, kYelanTheme);
        c.set(t);
        recompute(t, kYelanTheme);
        EXPECT_EQ(t.allHP != before.allHP, c.hpChanges) << c.what;
        EXPECT_EQ(t.bonusDMGpercent != before.bonusDMGpercent, c.bonusChanges) << c.what;
        // The charged shot follows ATK only: HP options leave it alone.
        if (!c.bonusChanges) {
            EXPECT_EQ(t.yelancaimdmgnc, before.yelancaimdmgnc) << c.what;
        }
        if (c.hpChanges) {
            EXPECT_GT(t.lingeringlifelinedmgnc, before.lingeringlifelinedmgnc) << c.what;
        }
        if (!c.hpChanges && !c.bonusChanges) {
            EXPECT_EQ(t.spbreakthroughbarbdmgnc, before.spbreakthroughbarbdmgnc) << c.what;
            EXPECT_EQ(t.addtionalexquisitethrowdmgc, before.addtionalexquisitethrowdmgc) << c.what;
        }
    }
}

// Stage-level: HP and ATK set by hand, to show which stat each attack follows.
TEST(YelanScaling, HpAttacksFollowHpAndTheChargedShotFollowsAtk) {
    S s;
    s.currentcharacter = "yelan";
    s.level = 90, s.enemylv = 90;
    s.enemyHydrores = 1;
    s.allCD = 100, s.allCR = 0;
    struct Case {
        double atk, hp;
    };
    const Case cases[] = {{1000, 20000}, {2000, 20000}, {1000, 40000}};
    double caim[3], barb[3], dice[3], extra[3];
    for (int i = 0; i < 3; ++i) {
        s.allatk = cases[i].atk, s.allHP = cases[i].hp;
        engine::talentMultipliers(s);
        engine::kitAttacks(s);
        caim[i] = s.yelancaimdmgnc, barb[i] = s.breakthroughbarbdmgnc;
        dice[i] = s.depthclariondicedmgnc, extra[i] = s.addtionalexquisitethrowdmgnc;
    }
    // DEF factor 0.5, no bonus: 1000 x 198.4 % x 0.5 = 992; 20000 x 14 % x 0.5 = 1400
    near(caim[0], 992);
    near(extra[0], 1400);
    near(caim[1], 2 * caim[0]);
    EXPECT_EQ(barb[1], barb[0]);
    EXPECT_EQ(dice[1], dice[0]);
    EXPECT_EQ(caim[2], caim[0]);
    near(barb[2], 2 * barb[0]);
    near(dice[2], 2 * dice[0]);
    near(extra[2], 2 * extra[0]);
}

TEST(YelanScaling, ImmuneToHydroZeroesEveryAttack) {
    S s;
    recompute(s, kYelanTheme);
    s.enemytype = 6;  // Hydro RES 999
    recompute(s, kYelanTheme);
    ASSERT_EQ(s.enemyHydrores, 0.0);
    for (double v : {s.yelancaimdmgc, s.breakthroughbarbdmgexp, s.spbreakthroughbarbdmgc, s.lingeringlifelinedmgnc,
                     s.depthclariondicedmgc, s.exquisitethrowdmgexp, s.addtionalexquisitethrowdmgnc})
        EXPECT_EQ(v, 0.0);
}

}  // namespace
