// Xiangling's kit from a fresh state (talents 8/8/8, enemy level 80 at 10 % RES): talent
// rows, Guoba, Pyronado and its swings, Oil Meets Fire, and what her options change.
#include <gtest/gtest.h>

#include "kit_triple_support.h"

#include <cmath>

#include "calc/engine/pipeline.h"
#include "calc/engine/stages.h"

namespace {

using namespace calc;
using S = MyHomePageState;

using kit_test::near;

constexpr int kTheme = 12;
// Equal levels give 180 / 360 = 0.5. The literal holds only while the state keeps both levels at
// 80 and no DEF reduction applies.
constexpr double kDef = 180.0 / (180 + 180);  // level 80 against 80

class XianglingKit : public ::testing::Test {
protected:
    void SetUp() override { pass(); }
    // A full recompute, unlike the two-stage passes of tests with hand-set stats. Options and
    // talent levels set beforehand take part in it, while totals such as the Pyro bonus are
    // derived again.
    void pass() {
        s.currentcharacter = "xiangling";
        recompute(s, kTheme);
    }
    // ATK x MV / 100 x bonus x DEF x RES, then the crit factors; every rate adds burstCR.
    void triple(const double (&got)[3], double mv, double bonusSum) {
        const double plain = s.allatk * mv / 100 * (1 + bonusSum / 100) * kDef * s.enemyPyrores;
        const double cd = s.allCD / 100;
        near(got[0], plain);
        // The array order is non-critical, expectation, critical. The two crit rates are added
        // before the cap, so 60 and 50 would count as 100, not 110.
        near(got[1], plain * (1 + cd * std::min(s.allCR + s.burstCR, 100.0) / 100));
        near(got[2], plain * (1 + cd));
    }
    S s;
};

TEST_F(XianglingKit, TalentRowsAtTheirLevels) {
    struct Case {
        int normal, skill, burst;
        double hit4, charged, guoba, pyronado, swing3;
    };
    const Case cases[] = {
        {8, 8, 8, 24.11, 208.01, 178.05, 179.2, 175.36},
        {1, 1, 1, 14.1, 121.69, 111.28, 112, 109.6},
        {15, 15, 15, 40.98, 353.61, 264.29, 266, 260.3},
        {2, 13, 6, 15.25, 131.6, 236.47, 156.8, 153.44},
    };
    for (const Case& c : cases) {
        s.normalatklv = c.normal, s.eskilllv = c.skill, s.eburstlv = c.burst;
        pass();
        EXPECT_EQ(s.hit4dmgpercent, c.hit4);
        EXPECT_EQ(s.chargedattackdmgpercent, c.charged);
        EXPECT_EQ(s.guobaattackdmgpercent, c.guoba);
        EXPECT_EQ(s.pyronadodmgpercent, c.pyronado);
        EXPECT_EQ(s.pyronado3hitswingdmgpercent, c.swing3);
    }
}

TEST_F(XianglingKit, GoldenPassOfEveryAttack) {
    // These guards stop the test if a factor is zero. With no ATK or RES, expected and actual
    // would both be zero and every attack would match whatever its multiplier; with no CRIT DMG
    // the three results would coincide.
    ASSERT_GT(s.allatk, 0);
    ASSERT_GT(s.allCD, 0);
    ASSERT_GT(s.enemyPyrores, 0);
    const double pyro = s.bonusPyroDMGpercent, all = s.bonusDMGpercent;
    triple({s.guobaattackdmgnc, s.guobaattackdmgexp, s.guobaattackdmgc}, 178.05, pyro + s.bonusSkillDMGpercent + all);
    triple({s.pyronadodmgnc, s.pyronadodmgexp, s.pyronadodmgc}, 179.2, pyro + s.bonusBurstDMGpercent + all);
    triple({s.pyronado1hitswingdmgnc, s.pyronado1hitswingdmgexp, s.pyronado1hitswingdmgc}, 115.2,
           pyro + s.bonusBurstDMGpercent + all);
    triple({s.pyronado2hitswingdmgnc, s.pyronado2hitswingdmgexp, s.pyronado2hitswingdmgc}, 140.8,
           pyro + s.bonusBurstDMGpercent + all);
    triple({s.pyronado3hitswingdmgnc, s.pyronado3hitswingdmgexp, s.pyronado3hitswingdmgc}, 175.36,
           pyro + s.bonusBurstDMGpercent + all);
    // Oil Meets Fire: 75 % ATK, no attack-type bonus; computed without its chip.
    EXPECT_FALSE(s.xianglingc2On);
    triple({s.oilmeetsfiredmgnc, s.oilmeetsfiredmgexp, s.oilmeetsfiredmgc}, 75, pyro + all);
    EXPECT_EQ(s.oilmeetsfiredmgc, s.oilmeetsfiredmgnc * (1 + s.allCD / 100));
}

TEST_F(XianglingKit, SixthConstellationSparesPyronadoAlone) {
    const S before = s;
    s.xianglingc6On = true;
    pass();
    // The 15 does enter the shared Pyro total, so Pyronado keeps its old damage only if its own
    // calculation takes the 15 back out. The swings, Guoba and Oil Meets Fire use the total as it
    // stands.
    near(s.bonusPyroDMGpercent, before.bonusPyroDMGpercent + 15);
    near(s.pyronadodmgnc, before.pyronadodmgnc);
    near(s.pyronadodmgc, before.pyronadodmgc);
    struct Gain {
        double now, was, mv, typeBonus;
    };
    const Gain gains[] = {
        {s.pyronado1hitswingdmgnc, before.pyronado1hitswingdmgnc, 115.2, s.bonusBurstDMGpercent},
        {s.guobaattackdmgnc, before.guobaattackdmgnc, 178.05, s.bonusSkillDMGpercent},
        {s.oilmeetsfiredmgnc, before.oilmeetsfiredmgnc, 75, 0},
    };
    // Bonuses are additive, so the attack's other bonuses cancel in the difference: (1 + b + 0.15)
    // - (1 + b) = 0.15. The gain is thus 15 % of the attack's damage before bonuses, whatever its
    // type.
    for (const Gain& g : gains) near(g.now - g.was, s.allatk * g.mv / 100 * 0.15 * kDef * s.enemyPyrores);
}

TEST_F(XianglingKit, EveryExpectationUsesTheBurstCritRate) {
    s.allCR = 60;
    s.burstCR = 20;
    // Only the kit stage is run again, because a full recompute would derive the crit rates anew
    // and lose the values just set. The talent percentages are still those from SetUp. The rates
    // add up to 80, hence the 0.8 in the expected factor.
    engine::kitAttacks(s);
    const double want = 1 + s.allCD / 100 * 0.8;
    for (auto [exp, nc] : {std::pair{s.guobaattackdmgexp, s.guobaattackdmgnc},
                           {s.oilmeetsfiredmgexp, s.oilmeetsfiredmgnc},
                           {s.pyronadodmgexp, s.pyronadodmgnc},
                           {s.pyronado2hitswingdmgexp, s.pyronado2hitswingdmgnc}})
        near(exp, nc * want);
    s.burstCR = 40;
    engine::kitAttacks(s);
    // At 60 + 40 = 100 every hit is critical, so expectation and critical value meet. Guoba is a
    // skill attack and still reaches this point through the burst crit rate.
    near(s.guobaattackdmgexp, s.guobaattackdmgc);
    near(s.oilmeetsfiredmgexp, s.oilmeetsfiredmgc);
}

TEST_F(XianglingKit, NormalAttackBonusLeavesOilMeetsFire) {
    s.bonusNormalATKDMGpercent += 50;
    const double oil = s.oilmeetsfiredmgnc;
    // The stages are called directly so that the raised bonus isn't replaced by a freshly derived
    // total. The generic attacks run first, which also shows that their use of the bonus leaves no
    // trace in Oil Meets Fire.
    engine::genericAttacks(s);
    engine::kitAttacks(s);
    EXPECT_EQ(s.oilmeetsfiredmgnc, oil);
}

TEST_F(XianglingKit, StatChipsActOnlyForXiangling) {
    struct Case {
        bool S::*flag;
    };
    const Case cases[] = {{&S::superhotOn}, {&S::xianglingc1On}, {&S::xianglingc6On}};
    S yoimiya;
    yoimiya.currentcharacter = "yoimiya";
    recompute(yoimiya, 1);
    for (const Case& c : cases) {
        S x = s;
        x.*c.flag = true;
        x.currentcharacter = "xiangling";
        recompute(x, kTheme);
        // The options raise damage by different amounts, so only the direction is checked here.
        // What matters is that each has an effect on Xiangling, otherwise the unchanged figures
        // for Yoimiya would prove nothing.
        EXPECT_GT(x.guobaattackdmgnc, s.guobaattackdmgnc);
        S y = yoimiya;
        y.*c.flag = true;
        recompute(y, 1);
        // This state has been through recompute twice and the reference once, so exact equality
        // also requires that a repeated pass doesn't pile bonuses onto the previous totals.
        EXPECT_EQ(y.allatk, yoimiya.allatk);
        EXPECT_EQ(y.bonusPyroDMGpercent, yoimiya.bonusPyroDMGpercent);
        EXPECT_EQ(y.enemyPyrores, yoimiya.enemyPyrores);
        EXPECT_EQ(y.yoimiyacaimdmgnc, yoimiya.yoimiyacaimdmgnc);
    }
}

}  // namespace
