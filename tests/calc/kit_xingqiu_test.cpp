// Xingqiu's kit on hand-set stats: talent rows, the two Fatal Rainscreen strikes with
// the fourth constellation, one rain sword; and one full pass.
#include <gtest/gtest.h>

#include "calc/engine/damage.h"
#include "calc/engine/pipeline.h"
#include "calc/engine/stages.h"

namespace {

using namespace calc;
using S = MyHomePageState;

// ATK 2000, CD 100, CR 40, burst CR 20; hydro +40, skill +10, burst +30; DEF factor 0.5,
// Hydro RES 0.9; talents 10/10/10. Expectation factor 1 + 1 x 0.6 = 1.6 for all three.
class XingqiuKit : public ::testing::Test {
protected:
    void SetUp() override {
        s = S{};
        s.currentcharacter = "xingqiu";
        s.allatk = 2000;
        s.allCD = 100;
        s.allCR = 40;
        s.burstCR = 20;
        // Equal levels make the DEF factor (90 + 100) / (190 + 190) = 0.5, the first half of the
        // 0.45 used in the expectations below.
        s.level = 90;
        s.enemylv = 90;
        s.enemyHydrores = 0.9;
        s.bonusHydroDMGpercent = 40;
        s.bonusSkillDMGpercent = 10;
        s.bonusBurstDMGpercent = 30;
        s.normalatklv = s.eskilllv = s.eburstlv = 10;
    }
    // Runs just the two stages under test, so the totals set by hand above stay as they are. The
    // rows must be loaded first, because the attacks are computed from the percentages that the
    // first stage stores for the current talent levels.
    void pass() {
        engine::talentMultipliers(s);
        engine::kitAttacks(s);
    }
    S s;
};

TEST_F(XingqiuKit, TalentRowsWithTheirResidues) {
    struct Case {
        int normal, skill, burst;
        double charged, hit5, screen1, screen2, rain;
    };
    // The values are compared with EXPECT_EQ, which allows no rounding, so each literal has to be
    // the very double the engine produces. Writing 132.33 for 132.32999999999998 would name a
    // different double and fail.
    const Case cases[] = {
        {4, 1, 1, 132.32999999999998, 45.87, 168, 191.2, 54.27},
        {13, 13, 15, 259.96000000000004, 90.11, 357, 406.3, 128.9},
        {14, 15, 10, 279.40999999999997, 96.85, 399, 454.1, 97.69},
    };
    for (const Case& c : cases) {
        // The last case gives the three talents three different levels (14, 15, 10), so a row
        // looked up with the wrong talent's level shows up there.
        s.normalatklv = c.normal, s.eskilllv = c.skill, s.eburstlv = c.burst;
        engine::talentMultipliers(s);
        EXPECT_EQ(s.chargedattackdmgpercent, c.charged);
        EXPECT_EQ(s.hit5dmgpercent, c.hit5);
        EXPECT_EQ(s.fatalrainscreen1hitdmgpercent, c.screen1);
        EXPECT_EQ(s.fatalrainscreen2hitdmgpercent, c.screen2);
        EXPECT_EQ(s.raincutterdmgpercent, c.rain);
    }
}

TEST_F(XingqiuKit, AttacksWithAndWithoutTheFourthConstellation) {
    struct Case {
        bool c4;
        double screen1, screen2;
    };
    // Bases: 2000 x 302.4 / 100 = 6048, 2000 x 344.16 / 100 = 6883.2; x 1.5 with c4.
    const Case cases[] = {{false, 6048, 6883.2}, {true, 9072, 10324.8}};
    for (const Case& c : cases) {
        // The state is shared by both cases. Each one sets the flag itself and runs a whole pass,
        // so the 1.5 must be applied afresh and not pile up on an earlier result.
        s.xingqiuc4On = c.c4;
        pass();
        // Skill bonus 1 + (40 + 10)/100 = 1.5; x 0.5 x 0.9 = 0.45.
        EXPECT_DOUBLE_EQ(s.fatalrainscreen1hitdmgnc, c.screen1 * 1.5 * 0.45);
        // The 2 is 1 + CD 100 / 100. A critical hit multiplies the finished non-critical value.
        EXPECT_DOUBLE_EQ(s.fatalrainscreen1hitdmgc, c.screen1 * 1.5 * 0.45 * 2);
        // The 1.6 takes its crit rate from 40 + 20, so the burst's own 20 counts for the skill
        // strikes as well as for the rain sword.
        EXPECT_DOUBLE_EQ(s.fatalrainscreen1hitdmgexp, c.screen1 * 1.5 * 0.45 * 1.6);
        EXPECT_DOUBLE_EQ(s.fatalrainscreen2hitdmgnc, c.screen2 * 1.5 * 0.45);
        EXPECT_DOUBLE_EQ(s.fatalrainscreen2hitdmgexp, c.screen2 * 1.5 * 0.45 * 1.6);
        // Rain sword, untouched by c4: 2000 x 97.69 / 100 = 1953.8, bonus 1.7.
        EXPECT_DOUBLE_EQ(s.raincutterdmgnc, 1953.8 * 1.7 * 0.45);
        EXPECT_DOUBLE_EQ(s.raincutterdmgc, 1953.8 * 1.7 * 0.45 * 2);
        EXPECT_DOUBLE_EQ(s.raincutterdmgexp, 1953.8 * 1.7 * 0.45 * 1.6);
    }
}

TEST_F(XingqiuKit, CritRateCappedAndFlatTermsIgnored) {
    // With the cap the expectation factor is 1 + 1 x 1 = 2, the same as the critical factor; an
    // uncapped 110 would give 2.1 and break the equalities below.
    s.allCR = 90;  // 90 + 20 capped at 100
    s.echo4pOn = true;
    s.yunjinqOn = true;
    s.yunjindef = 2000;
    pass();
    // This also guards against the echoes. They add different amounts to the expected and the
    // critical value, as the Yoimiya cases show, so the two would no longer agree at full crit
    // rate.
    EXPECT_DOUBLE_EQ(s.fatalrainscreen1hitdmgexp, s.fatalrainscreen1hitdmgc);
    EXPECT_DOUBLE_EQ(s.raincutterdmgexp, s.raincutterdmgc);
    // Yun Jin's term would raise the non-critical value, so it is pinned to the plain product,
    // 4082.4.
    EXPECT_DOUBLE_EQ(s.fatalrainscreen1hitdmgnc, 6048 * 1.5 * 0.45);
}

TEST_F(XingqiuKit, HydroImmunityZeroesEveryValue) {
    // The resistance goes in as a percentage and comes back as the damage factor. At 800 that
    // factor has to be exactly 0, since the results are compared with 0.0 without tolerance.
    s.enemyHydrores = engine::enemyresvtores(800);
    pass();
    for (double v : {s.fatalrainscreen1hitdmgnc, s.fatalrainscreen1hitdmgexp, s.fatalrainscreen1hitdmgc,
                     s.fatalrainscreen2hitdmgc, s.raincutterdmgnc, s.raincutterdmgexp, s.raincutterdmgc})
        EXPECT_EQ(v, 0.0);
}

TEST(XingqiuGolden, FreshPassAgreesWithTheFormula) {
    S s;
    recompute(s, 11);
    ASSERT_EQ(s.currentcharacter, "xingqiu");
    EXPECT_EQ(s.fatalrainscreen1hitdmgpercent, 268.8);  // skill level 8
    // The expectation is built from the totals the pass left in the state, so this checks how the
    // kit combines them, not how the totals themselves came about.
    const double nc = s.allatk * 268.8 / 100 *
                      engine::dmgbonusfactor(s.bonusHydroDMGpercent, s.bonusSkillDMGpercent, s.bonusDMGpercent) *
                      engine::enemydeffactor(s) * s.enemyHydrores;
    EXPECT_DOUBLE_EQ(s.fatalrainscreen1hitdmgnc, nc);
    EXPECT_DOUBLE_EQ(s.fatalrainscreen1hitdmgexp, nc * engine::dmgexpfactor(s.allCD, s.allCR + s.burstCR));
    EXPECT_GT(s.raincutterdmgc, s.raincutterdmgnc);
}

}  // namespace
