// Raiden's kit: talent rows, the two skill hits, the Musou attacks with Resolve, the
// Constellation 2 DEF ignore, burst crit rate and the energy restoration figures.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/engine/damage.h"
#include "calc/engine/pipeline.h"
#include "calc/engine/stages.h"
#include "calc/kits/kit.h"
#include "kit_triple_support.h"

namespace {

using namespace calc;
using S = MyHomePageState;

using kit_test::near;

// ATK 2000, CD 100, CR 40, burst CR 0, ER 200; Electro +40, skill +10, burst +27, all +0;
// level 90 against 90: DEF factor 0.5; Electro RES 0.9.
class RaidenKit : public ::testing::Test {
protected:
    void SetUp() override {
        s.currentcharacter = "raiden";
        s.allatk = 2000;
        s.allCD = 100;
        s.allCR = 40;
        s.allER = 200;
        s.level = 90;
        s.enemylv = 90;
        s.enemyElectrores = 0.9;
        s.bonusElectroDMGpercent = 40;
        s.bonusSkillDMGpercent = 10;
        s.bonusBurstDMGpercent = 27;
        s.normalatklv = 10, s.eskilllv = 10, s.eburstlv = 10;
    }
    // The order matters: talentMultipliers fills the percentages that kitAttacks then multiplies.
    // The stat stages are left out, so the totals set in SetUp reach the attacks unchanged and
    // every expected value can be worked out by hand.
    void pass() {
        engine::talentMultipliers(s);
        engine::kitAttacks(s);
    }
    // GoogleTest builds a new fixture object for each TEST_F, so changes to this state don't carry
    // over to another test. Within one test they do persist, which is why the table loops set each
    // varied input again for every row.
    S s;
};

TEST_F(RaidenKit, TalentRowsAtTheirOwnLevels) {
    struct Case {
        int normal, skill, burst;
        double hit5, omen, buff, musou, musou4, musouPlunge, init, perStack, energy;
    };
    // The middle row uses three different levels, so a percentage looked up with the wrong
    // talent's level misses its value; rows with equal levels can't show that. The comparison is
    // exact, and 61.870000000000005 is a different double from 61.87, so the table entry must keep
    // that last digit.
    const Case cases[] = {
        {1, 1, 1, 65.45, 117.2, 0.22, 400.8, 61.870000000000005, 63.93, 3.89, 0.73, 1.6},
        {8, 5, 6, 117.87, 155.29, 0.26, 561.12, 85.06, 32.93, 5.44, 1.02, 2.1},
        {15, 15, 15, 190.17, 278.35, 0.3, 951.9, 142.0, 170.98, 9.23, 1.72, 2.5},
    };
    for (const Case& c : cases) {
        s.normalatklv = c.normal, s.eskilllv = c.skill, s.eburstlv = c.burst;
        engine::talentMultipliers(s);
        EXPECT_EQ(s.hit5dmgpercent, c.hit5);
        EXPECT_EQ(s.transcendencedmgpercent, c.omen);
        EXPECT_EQ(s.transcendenceburstbuff, c.buff);
        EXPECT_EQ(s.musounohitotachidmgpercent, c.musou);
        EXPECT_EQ(s.musoushinsetsuhit4dmgpercent, c.musou4);
        EXPECT_EQ(s.musoushinsetsuplungedmgpercent, c.musouPlunge);
        EXPECT_EQ(s.resolveinitpercent, c.init);
        EXPECT_EQ(s.resolvepercent, c.perStack);
        EXPECT_EQ(s.musouisshinenergyrestoration, c.energy);
    }
}

TEST_F(RaidenKit, SkillHitsTakeSkillBonusAndPlainCritRate) {
    // With CR 40 the expectation factor is 1 + 1 x 0.4 = 1.4. If burst crit rate leaked into the
    // skill it would be 1.7, and both expectation checks below would fail.
    s.burstCR = 30;  // not for the skill
    pass();
    // 2000 x 210.96 / 100 x (1 + (40 + 10)/100) x 0.5 x 0.9
    const double omen = 4219.2 * 1.5 * 0.45;
    const double co = 2000 * 75.6 / 100 * 1.5 * 0.45;
    near(s.transcendencedmgnc, omen);
    near(s.transcendencedmgc, omen * 2);
    near(s.transcendencedmgexp, omen * 1.4);
    near(s.transcendencecodmgnc, co);
    near(s.transcendencecodmgexp, co * 1.4);
}

TEST_F(RaidenKit, MusouAttacksAddResolveBeforeTheDivision) {
    struct Case {
        int stacks;
        bool c2;
        double cr, burstCR;
        double musou, hit1, plunge, def, expFactor;
    };
    // Each row moves one input away from the first, so a failure points at Resolve, the DEF ignore
    // or the crit cap. Resolve is added to the talent percentage itself, which means it is scaled
    // by ATK, bonus, DEF and RES like the rest of the hit.
    const Case cases[] = {
        // 0 stacks: the talent values alone.
        {0, false, 40, 0, 721.44, 79.82, 126.38, 0.5, 1.4},
        // 60 stacks: 721.44 + 7 x 60 = 1141.44; 79.82 + 1.31 x 60 = 158.42; 126.38 + 78.6 = 204.98.
        {60, false, 40, 0, 1141.44, 158.42, 204.98, 0.5, 1.4},
        // Constellation 2: 190 / (190 x 0.4 + 190) = 1 / 1.4.
        {0, true, 40, 0, 721.44, 79.82, 126.38, 1 / 1.4, 1.4},
        // 80 + 30 counts as 100.
        {0, false, 80, 30, 721.44, 79.82, 126.38, 0.5, 2.0},
    };
    for (const Case& c : cases) {
        s.resolvestacks = c.stacks;
        s.raidenc2On = c.c2;
        s.allCR = c.cr;
        s.burstCR = c.burstCR;
        pass();
        // The factor shared by the burst attacks. In the first row it is 20 x 1.67 x 0.5 x 0.9 =
        // 15.03, so the opening slash gives 721.44 x 15.03 = 10843.2432 before crits.
        // Constellation 2 changes only the DEF term.
        const double f = 2000 / 100.0 * (1 + (40 + 27) / 100.0) * c.def * 0.9;
        near(s.musounohitotachidmgnc, c.musou * f);
        near(s.musounohitotachidmgc, c.musou * f * 2);
        near(s.musounohitotachidmgexp, c.musou * f * c.expFactor);
        near(s.musoushinsetsuhit1dmgnc, c.hit1 * f);
        near(s.musoushinsetsuplungedmgexp, c.plunge * f * c.expFactor);
        // The skill keeps DEF 0.5 and the plain crit rate.
        near(s.transcendencedmgexp, 2000 * 210.96 / 100 * 1.5 * 0.5 * 0.9 * (1 + std::min(c.cr, 100.0) / 100));
    }
}

TEST_F(RaidenKit, MusouChargedAndPlungeTakeNoTypeBonus) {
    s.bonusChargedATKDMGpercent = 50;
    s.bonusPlungeATKDMGpercent = 50;
    pass();
    // The bonus stays at 1.67, Electro 40 plus burst 27. Adding either 50 set above would make it
    // 2.17, so these attacks must count as burst damage even though they are charged and plunging
    // moves.
    const double f = 20 * 1.67 * 0.5 * 0.9;
    near(s.musoushinsetsuchargedatkdmgnc, 242.57 * f);
    near(s.musoushinsetsuhplungedmgnc, 315.64 * f);
}

TEST_F(RaidenKit, EnergyRestorationFollowsEnergyRecharge) {
    struct Case {
        double er, percent, value;
    };
    // level 10 restores 2.5: (ER - 100) x 0.6, then (1 + percent/100) x 2.5
    const Case cases[] = {{100, 0.0, 2.5}, {50, -30.0, 1.75}, {250, 90.0, 4.75}};
    // Energy Recharge below 100 is not clamped: at 50 the percentage is (50 - 100) x 0.6 = -30,
    // and the value drops to 0.7 x 2.5 = 1.75, below the talent's base amount.
    for (const Case& c : cases) {
        s.allER = c.er;
        pass();
        near(s.musouisshinenergyrestorationpercent, c.percent);
        near(s.musouisshinenergyrestorationvalue, c.value);
    }
}

TEST(RaidenGolden, FreshStateThroughTheWholePass) {
    S s;
    // The state holds its defaults here, and the character is picked by recompute from the theme
    // number 3. The assertion stops the test at once if another character is chosen, since the
    // figures after it would mean nothing.
    recompute(s, 3);
    ASSERT_EQ(s.currentcharacter, "raiden");
    const double def = engine::enemydeffactor(s);
    const double res = s.enemyElectrores;
    const double burst =
        (1 + (s.bonusElectroDMGpercent + s.bonusBurstDMGpercent + s.bonusDMGpercent) / 100) * def * res;
    // The inputs are the totals recompute has just produced, so this checks how they are combined
    // and not their amounts. There is no Resolve term, so the equality needs a fresh state with
    // zero stacks.
    const double musou = s.allatk * s.musounohitotachidmgpercent / 100 * burst;
    near(s.musounohitotachidmgnc, musou);
    near(s.musounohitotachidmgc, musou * (1 + s.allCD / 100));
    near(s.musounohitotachidmgexp, musou * engine::dmgexpfactor(s.allCD, s.allCR + s.burstCR));
    const double skill =
        (1 + (s.bonusElectroDMGpercent + s.bonusSkillDMGpercent + s.bonusDMGpercent) / 100) * def * res;
    near(s.transcendencecodmgnc, s.allatk * s.transcendencecodmgpercent / 100 * skill);
    EXPECT_GT(s.musounohitotachidmgnc, 0.0);
    // Her 4th hit counts twice in the loop.
    near(s.natkalldmgnc, s.hit1dmgnc + s.hit2dmgnc + s.hit3dmgnc + 2 * s.hit4dmgnc + s.hit5dmgnc);
}

}  // namespace
