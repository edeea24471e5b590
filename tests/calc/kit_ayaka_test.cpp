// Ayaka's kit: talent rows, the Cryo-infused normal, charged and plunging attacks,
// Hyouka and Soumetsu, with their flat terms and the per-kind crit order.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/engine/pipeline.h"
#include "calc/engine/stages.h"
#include "calc/kits/kit.h"
#include "kit_triple_support.h"

namespace {

using namespace calc;
using S = MyHomePageState;

using kit_test::near;

// A fresh state switched to Ayaka (theme 2), talents 8/8/8. The totals are the stats
// stage's; what is checked here is the kit's arithmetic on them.
TEST(AyakaGolden, FreshStateAttacks) {
    S s;
    // Runs the full pass, so ATK, crit and bonuses below are computed totals, and the expectations
    // are built from them instead of from fixed numbers.
    recompute(s, 2);
    ASSERT_EQ(s.currentcharacter, "ayaka");
    ASSERT_EQ(s.normalatklv, 8);
    ASSERT_EQ(s.eskilllv, 8);
    ASSERT_EQ(s.eburstlv, 8);
    // Level 8 of each row.
    EXPECT_EQ(s.hit1dmgpercent, 78.16);
    EXPECT_EQ(s.hit4dmgpercent, 38.71);
    EXPECT_EQ(s.chargedattackdmgpercent, 94.23);
    EXPECT_EQ(s.hplungedmgpercent, 272.93);
    EXPECT_EQ(s.hyoukadmgpercent, 382.72);
    EXPECT_EQ(s.soumetsucuttingdmgpercent, 179.68);
    EXPECT_EQ(s.soumetsubloomdmgpercent, 269.52);

    // Read after the pass, because recompute settles the levels and resistance these depend on.
    const double def = engine::enemydeffactor(s), res = s.enemyCryores;
    const double crit = 1 + s.allCD / 100;
    // Rebuilds one attack's three values from the totals. The multiplier comes in as a literal, so
    // a wrong talent row fails here even if the kit uses it consistently. The type bonus and crit
    // rate are arguments because they vary by attack.
    auto check = [&](double nc, double exp, double c, double mv, double type, double rate) {
        const double base = s.allatk * mv / 100;
        // The elemental, type and general bonuses are summed as percentages before being applied
        // as one factor.
        const double bonus = 1 + (s.bonusCryoDMGpercent + type + s.bonusDMGpercent) / 100;
        // Crit rate is capped at 100 before it weighs the crit damage: a rate of 110 with CD 100
        // gives a factor of 2, not 2.1.
        const double expf = 1 + s.allCD / 100 * std::min(rate, 100.0) / 100;
        near(nc, base * bonus * def * res);
        near(c, base * crit * bonus * def * res);
        near(exp, base * bonus * def * res * expf);
    };
    check(s.cyrohit1dmgnc, s.cyrohit1dmgexp, s.cyrohit1dmgc, 78.16, s.bonusNormalATKDMGpercent, s.allCR);
    check(s.cyrohit2dmgnc, s.cyrohit2dmgexp, s.cyrohit2dmgc, 83.22, s.bonusNormalATKDMGpercent, s.allCR);
    check(s.cyrohit3dmgnc, s.cyrohit3dmgexp, s.cyrohit3dmgc, 107.04, s.bonusNormalATKDMGpercent, s.allCR);
    check(s.cyrohit4dmgnc, s.cyrohit4dmgexp, s.cyrohit4dmgc, 38.71, s.bonusNormalATKDMGpercent, s.allCR);
    check(s.cyrohit5dmgnc, s.cyrohit5dmgexp, s.cyrohit5dmgc, 133.64, s.bonusNormalATKDMGpercent, s.allCR);
    check(s.cyrochargedatkdmgnc, s.cyrochargedatkdmgexp, s.cyrochargedatkdmgc, 94.23, s.bonusChargedATKDMGpercent,
          s.allCR);
    check(s.cyroplungedmgnc, s.cyroplungedmgexp, s.cyroplungedmgc, 109.28, s.bonusPlungeATKDMGpercent, s.allCR);
    check(s.cyrolplungedmgnc, s.cyrolplungedmgexp, s.cyrolplungedmgc, 218.51, s.bonusPlungeATKDMGpercent, s.allCR);
    check(s.cyrohplungedmgnc, s.cyrohplungedmgexp, s.cyrohplungedmgc, 272.93, s.bonusPlungeATKDMGpercent, s.allCR);
    check(s.hyoukadmgnc, s.hyoukadmgexp, s.hyoukadmgc, 382.72, s.bonusSkillDMGpercent, s.allCR);
    // Soumetsu adds the burst crit rate to the general one, unlike the attacks above.
    check(s.soumetsucuttingdmgnc, s.soumetsucuttingdmgexp, s.soumetsucuttingdmgc, 179.68, s.bonusBurstDMGpercent,
          s.allCR + s.burstCR);
    check(s.soumetsubloomdmgnc, s.soumetsubloomdmgexp, s.soumetsubloomdmgc, 269.52, s.bonusBurstDMGpercent,
          s.allCR + s.burstCR);
    // Guards against an empty pass: with all totals at zero, the comparisons above would hold as 0
    // against 0.
    EXPECT_GT(s.cyrohit1dmgnc, 0.0);
}

// ATK 2000, CD 100, CR 40; cryo +50, normal +20, charged +30, plunge +10, skill +10,
// burst +30; DEF factor 0.5, cryo RES 0.9; talents 10/10/10.
class AyakaKit : public ::testing::Test {
protected:
    void SetUp() override {
        s.currentcharacter = "ayaka";
        s.allatk = 2000;
        s.allCD = 100;
        s.allCR = 40;
        s.level = 90;
        s.enemylv = 90;
        s.enemyCryores = 0.9;
        s.bonusCryoDMGpercent = 50;
        s.bonusNormalATKDMGpercent = 20;
        s.bonusChargedATKDMGpercent = 30;
        s.bonusPlungeATKDMGpercent = 10;
        s.bonusSkillDMGpercent = 10;
        s.bonusBurstDMGpercent = 30;
        s.normalatklv = s.eskilllv = s.eburstlv = 10;
        // The Shenhe and Yun Jin figures have no effect until a test turns on the matching switch,
        // so tests without those switches see bare attack bases.
        s.shenheatk = 3000;
        s.shenheelv = 10;  // shenheemap[10] = 82.18
        s.yunjindef = 2000;
        s.yunjinqlv = 10;      // yunjinqmap[10] = 57.89
        s.yunjinpartynum = 4;  // + 11.5
    }
    // Runs two stages in their required order: talent rows become multipliers, then the kit turns
    // them into damage. The stats stage is left out, so the totals set by hand survive, and a test
    // may change a field and call this again.
    void pass() {
        engine::talentMultipliers(s);
        engine::kitAttacks(s);
    }
    S s;
};

TEST_F(AyakaKit, TalentRowsAtTheirLevels) {
    struct Case {
        int normal, skill, burst;
        double hit1, hit5, charged, hyouka, cutting, bloom;
    };
    // Levels 1, 10 and 15 sample both ends and the middle of the rows. The first three numbers are
    // talent levels and the rest are the expected percentages.
    const Case cases[] = {
        {1, 1, 1, 45.73, 78.18, 55.13, 239.2, 112.3, 168.45},
        {10, 10, 10, 90.39, 154.55, 108.97, 430.56, 202.14, 303.21},
        {15, 15, 15, 122.29, 209.09, 147.43, 568.1, 266.71, 400.07},
    };
    for (const Case& c : cases) {
        s.normalatklv = c.normal, s.eskilllv = c.skill, s.eburstlv = c.burst;
        // Multipliers alone are checked, so the kit stage is not needed. They come straight from
        // the tables, which is why exact equality is used.
        engine::talentMultipliers(s);
        EXPECT_EQ(s.hit1dmgpercent, c.hit1);
        EXPECT_EQ(s.hit5dmgpercent, c.hit5);
        EXPECT_EQ(s.chargedattackdmgpercent, c.charged);
        EXPECT_EQ(s.hyoukadmgpercent, c.hyouka);
        EXPECT_EQ(s.soumetsucuttingdmgpercent, c.cutting);
        EXPECT_EQ(s.soumetsubloomdmgpercent, c.bloom);
    }
}

TEST_F(AyakaKit, CriticalMultipliesTheCritFactorBeforeTheBonus) {
    // The bonus factor for a normal hit is 1 + (50 + 20) / 100 = 1.7.
    pass();
    // hit 1: 2000 x 90.39 / 100 = 1807.8; x 1.7 x 0.5 x 0.9 = 1382.967
    near(s.cyrohit1dmgnc, 1807.8 * 1.7 * 0.5 * 0.9);
    // CD 100 gives the factor 2, so hit 1 is 2765.934 on a critical.
    near(s.cyrohit1dmgc, 1807.8 * 2 * 1.7 * 0.5 * 0.9);
    // CR 40 with CD 100 gives 1 + 1 x 0.4 = 1.4, so the expectation is 1936.1538.
    near(s.cyrohit1dmgexp, 1807.8 * 1.7 * 0.5 * 0.9 * 1.4);
    // charged: 2000 x 108.97 / 100 = 2179.4, bonus 1.8
    near(s.cyrochargedatkdmgnc, 2179.4 * 1.8 * 0.45);
    // high plunge: 2000 x 315.64 / 100 = 6312.8, bonus 1.6
    near(s.cyrohplungedmgc, 6312.8 * 2 * 1.6 * 0.45);
    // hyouka: 2000 x 430.56 / 100 = 8611.2, bonus 1.6
    near(s.hyoukadmgexp, 8611.2 * 1.6 * 0.45 * 1.4);
    // bloom: 2000 x 303.21 / 100 = 6064.2, bonus 1.8
    near(s.soumetsubloomdmgnc, 6064.2 * 1.8 * 0.45);
}

// Which flat term reaches which attack: hit 1 (all three), charged, plunge, hyouka,
// cutting (quill only). Quill 3000 x 82.18 / 100 = 2465.4; Yun Jin 2000 x 69.39 / 100 = 1387.8;
// Echoes 1400 critical, 705.6 in the expectation.
TEST_F(AyakaKit, FlatTermsReachTheirAttacksOnly) {
    // Hit 1 needs three flat values because Echoes differs by kind: nothing without a critical,
    // 35.28 % of ATK in the expectation and 70 % on a critical. Other attacks need one, since the
    // quill adds the same amount to each kind.
    struct Case {
        const char* name;
        bool quill, yunjin, echoes;
        double hitNc, hitExp, hitC;  // added to hit 1's base per kind
        double otherFlat;            // added to every other attack's base
    };
    // In the last case the terms simply add: 2465.4 + 1387.8 = 3853.2, then + 705.6 = 4558.8 for
    // the expectation or + 1400 = 5253.2 for the critical.
    const Case cases[] = {
        {"none", false, false, false, 0, 0, 0, 0},
        {"quill", true, false, false, 2465.4, 2465.4, 2465.4, 2465.4},
        {"yunjin", false, true, false, 1387.8, 1387.8, 1387.8, 0},
        {"echoes", false, false, true, 0, 705.6, 1400, 0},
        {"all", true, true, true, 3853.2, 4558.8, 5253.2, 2465.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three switches are written in each round, so nothing carries over from the previous
        // case and the state needs no reset.
        s.shenheepressOn = c.quill;
        s.yunjinqOn = c.yunjin;
        s.echo4pOn = c.echoes;
        pass();
        near(s.cyrohit1dmgnc, (1807.8 + c.hitNc) * 1.7 * 0.45);
        // The flat part enters the base before bonus, DEF, resistance and crit. With everything
        // on, (1807.8 + 4558.8) x 1.7 x 0.45 x 1.4 = 6818.6286.
        near(s.cyrohit1dmgexp, (1807.8 + c.hitExp) * 1.7 * 0.45 * 1.4);
        near(s.cyrohit1dmgc, (1807.8 + c.hitC) * 2 * 1.7 * 0.45);
        near(s.cyrochargedatkdmgc, (2179.4 + c.otherFlat) * 2 * 1.8 * 0.45);
        // Base 2527.6 from the plunge row, with bonus 1 + (50 + 10) / 100 = 1.6.
        near(s.cyroplungedmgexp, (2000 * 126.38 / 100 + c.otherFlat) * 1.6 * 0.45 * 1.4);
        near(s.hyoukadmgc, (8611.2 + c.otherFlat) * 2 * 1.6 * 0.45);
        near(s.soumetsucuttingdmgnc, (2000 * 202.14 / 100 + c.otherFlat) * 1.8 * 0.45);
    }
}

TEST_F(AyakaKit, BurstCritRateCountsForSoumetsuOnly) {
    // 70 + 40 = 110 passes the cap, so Soumetsu's expectation must equal its critical value.
    // Attacks that ignore the burst rate stay at 1 + 0.7 = 1.7 times their non-critical value.
    s.allCR = 70;
    s.burstCR = 40;
    pass();
    EXPECT_DOUBLE_EQ(s.soumetsucuttingdmgexp, s.soumetsucuttingdmgc);
    EXPECT_DOUBLE_EQ(s.soumetsubloomdmgexp, s.soumetsubloomdmgc);
    near(s.hyoukadmgexp, s.hyoukadmgnc * 1.7);
    near(s.cyrohit3dmgexp, s.cyrohit3dmgnc * 1.7);
}

TEST_F(AyakaKit, ChipsKeepTheirEffectForAnotherCharacter) {
    S t;
    // All four chips go on together, so the differences below are their combined effect.
    t.amatsumiOn = t.katenOn = t.ayakac4On = t.ayakac6On = true;
    recompute(t, 2);
    // Saved now because the second pass overwrites the totals in the same state.
    const double normal = t.bonusNormalATKDMGpercent, charged = t.bonusChargedATKDMGpercent;
    const double cryo = t.bonusCryoDMGpercent;
    t.amatsumiOn = t.katenOn = t.ayakac4On = t.ayakac6On = false;
    // Running again on the same state also shows that bonuses are rebuilt and not piled up: once
    // the chips are off, their share must vanish.
    recompute(t, 2);
    near(normal - t.bonusNormalATKDMGpercent, 30);
    // Two chip bonuses stack on charged attacks, 30 and 298, whereas normal attacks gain just the
    // 30.
    near(charged - t.bonusChargedATKDMGpercent, 30 + 298);
    near(cryo - t.bonusCryoDMGpercent, 18);

    S u;
    recompute(u, 0);  // Ganyu
    // Here the baseline comes first and the chips go on afterwards, the reverse of the block
    // above.
    const double cryoG = u.bonusCryoDMGpercent, chargedG = u.bonusChargedATKDMGpercent;
    const int defG = u.enemydefdebuff;
    u.amatsumiOn = u.katenOn = u.ayakac4On = u.ayakac6On = true;
    recompute(u, 0);
    near(u.bonusCryoDMGpercent - cryoG, 18);
    near(u.bonusChargedATKDMGpercent - chargedG, 30 + 298);
    // The defence reduction is a whole number, so it is compared exactly.
    EXPECT_EQ(u.enemydefdebuff - defG, 30);
}

TEST_F(AyakaKit, NoResultsWhileAnotherCharacterIsShown) {
    pass();
    // The value from Ayaka's pass is kept as the reference.
    const double hit = s.cyrohit1dmgnc;
    s.currentcharacter = "eula";
    // Changing ATK makes a recalculation visible: had the kit run for the other character, hit 1
    // would no longer match. Her old results are left standing, not cleared to zero.
    s.allatk = 9999;
    pass();
    EXPECT_EQ(s.cyrohit1dmgnc, hit);
}

}  // namespace
