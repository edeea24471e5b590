// Yoimiya's kit from a fresh state (talents 8/8/8, enemy level 80 at 10 % RES): talent
// rows, the Pyro charged shots, the Teika hits and their loop, the two burst attacks.
#include <gtest/gtest.h>

#include "kit_triple_support.h"

#include <cmath>

#include "calc/engine/pipeline.h"
#include "calc/engine/stages.h"

namespace {

using namespace calc;
using S = MyHomePageState;

using kit_test::near;

// Handed to recompute together with the character name that pass() sets.
constexpr int kTheme = 1;
constexpr double kDef = 180.0 / (180 + 180);  // level 80 against 80
constexpr double kRes = 0.9;

// Every test starts from a finished full pass, so it can take baselines straight away, change an
// input and call pass() again. GoogleTest builds a new fixture for each test, so no option leaks
// from one test into the next.
class YoimiyaKit : public ::testing::Test {
protected:
    void SetUp() override { pass(); }
    // Unlike a run of single stages, this derives the totals again from levels, gear and options.
    // Inputs such as talent levels and switches survive it, while a total written by hand is not a
    // dependable input here.
    void pass() {
        s.currentcharacter = "yoimiya";
        recompute(s, kTheme);
    }
    // base x (1 + CD) x bonus x DEF x RES for the critical value (crit before the bonus).
    void triple(const double (&got)[3], double base, double bonus, double rate, double flatExp = 0,
                double flatC = 0) {
        // The array order is non-critical, expected, critical. Flat terms join the base before any
        // factor, so bonus, DEF and RES scale them too; the non-critical value takes none. With CD
        // 100 and rate 40 the expected factor is 1.4, and a rate above 100 counts as 100.
        const double cd = s.allCD / 100;
        const double plain = base * bonus * kDef * kRes;
        near(got[0], plain);
        near(got[1], (base + flatExp) * bonus * kDef * kRes * (1 + cd * std::min(rate, 100.0) / 100));
        near(got[2], (base + flatC) * (1 + cd) * bonus * kDef * kRes);
    }
    S s;
};

TEST_F(YoimiyaKit, TalentRowsAtTheirLevels) {
    struct Case {
        int normal, skill, burst;
        double hit1, hit5, caim, kindling, teika, ryukin, aurous;
    };
    // The last case sets the skill apart from the other two talents: the Teika row must follow
    // level 3 (142.45), while the hits, both charged shots and the burst rows follow level 10.
    const Case cases[] = {
        {8, 8, 8, 56.29, 167.22, 198.4, 26.24, 155.84, 203.52, 195.2},
        {1, 1, 1, 35.64, 105.86, 124, 16.4, 137.91, 127.2, 122},
        {15, 15, 15, 81.81, 243.01, 294.5, 38.95, 176.5, 302.1, 289.75},
        {10, 3, 10, 63.59, 188.87, 223.2, 29.52, 142.45, 228.96, 219.36},
    };
    for (const Case& c : cases) {
        s.normalatklv = c.normal, s.eskilllv = c.skill, s.eburstlv = c.burst;
        pass();
        EXPECT_EQ(s.hit1dmgpercent, c.hit1);
        EXPECT_EQ(s.hit5dmgpercent, c.hit5);
        EXPECT_EQ(s.yoimiyacaimdmgpercent, c.caim);
        EXPECT_EQ(s.kindlingdmgpercent, c.kindling);
        EXPECT_EQ(s.teikafiredancebonuspercent, c.teika);
        EXPECT_EQ(s.ryukinsaxifragedmgpercent, c.ryukin);
        EXPECT_EQ(s.aurousblazedmgpercent, c.aurous);
    }
}

TEST_F(YoimiyaKit, GoldenPassOfEveryAttack) {
    // These guards keep the comparisons meaningful. With zero ATK or RES every check would be 0
    // against 0, and with zero CD the three values of an attack would coincide.
    ASSERT_GT(s.allatk, 0);
    ASSERT_GT(s.allCD, 0);
    ASSERT_GT(s.enemyPyrores, 0);
    const double atk = s.allatk, pyro = s.bonusPyroDMGpercent, all = s.bonusDMGpercent;
    // Element, attack type and all-damage bonuses are summed before they become one factor: 40, 10
    // and 20 would give 1.7, not the product of three factors.
    const double charged = (1 + (pyro + s.bonusChargedATKDMGpercent + all) / 100);
    const double normal = (1 + (pyro + s.bonusNormalATKDMGpercent + all) / 100);
    const double burst = (1 + (pyro + s.bonusBurstDMGpercent + all) / 100);
    // charged aimed shot: ATK x 198.4 %; Kindling Arrow: ATK x 26.24 %
    triple({s.yoimiyacaimdmgnc, s.yoimiyacaimdmgexp, s.yoimiyacaimdmgc}, atk * 198.4 / 100, charged, s.allCR);
    // The Kindling Arrow shares the charged-attack bonus with the aimed shot, though its
    // multiplier is a row of its own.
    triple({s.kindlingarrowdmgnc, s.kindlingarrowdmgexp, s.kindlingarrowdmgc}, atk * 26.24 / 100, charged, s.allCR);
    // Teika hit N: ATK x (hit N x 155.84 %) with the normal-attack bonus
    const double hits[5] = {56.29, 108, 140.4, 73.32, 167.22};
    const double out[5][3] = {
        {s.teikafiredancehit1dmgnc, s.teikafiredancehit1dmgexp, s.teikafiredancehit1dmgc},
        {s.teikafiredancehit2dmgnc, s.teikafiredancehit2dmgexp, s.teikafiredancehit2dmgc},
        {s.teikafiredancehit3dmgnc, s.teikafiredancehit3dmgexp, s.teikafiredancehit3dmgc},
        {s.teikafiredancehit4dmgnc, s.teikafiredancehit4dmgexp, s.teikafiredancehit4dmgc},
        {s.teikafiredancehit5dmgnc, s.teikafiredancehit5dmgexp, s.teikafiredancehit5dmgc},
    };
    // Two percentages are multiplied, hence the two divisions by 100. For the first hit 56.29 x
    // 1.5584 is about 87.72, so it deals some 87.72 % of ATK before the bonuses.
    for (int i = 0; i < 5; ++i) triple(out[i], atk * (hits[i] * 155.84 / 100) / 100, normal, s.allCR);
    // Ryukin Saxifrage 203.52 %, Aurous Blaze 195.2 %, crit rate with the burst's own
    triple({s.ryukinsaxifragedmgnc, s.ryukinsaxifragedmgexp, s.ryukinsaxifragedmgc}, atk * 203.52 / 100, burst,
           s.allCR + s.burstCR);
    triple({s.aurousblazedmgnc, s.aurousblazedmgexp, s.aurousblazedmgc}, atk * 195.2 / 100, burst,
           s.allCR + s.burstCR);
    // The plain hits stay physical.
    near(s.hit1dmgnc, atk * 56.29 / 100 * (1 + (s.bonusPhysicalDMGpercent + s.bonusNormalATKDMGpercent + all) / 100) *
                          kDef * s.enemyPhysicalres);
}

TEST_F(YoimiyaKit, LoopCountsHitsOneAndFourTwice) {
    // The weights 2, 1, 1, 2, 1 make seven hits in one loop. The same weights must hold for the
    // expected and critical sums below, each of which adds up values of its own kind.
    near(s.teikafiredanceallhitdmgnc, 2 * s.teikafiredancehit1dmgnc + s.teikafiredancehit2dmgnc +
                                          s.teikafiredancehit3dmgnc + 2 * s.teikafiredancehit4dmgnc +
                                          s.teikafiredancehit5dmgnc);
    near(s.teikafiredanceallhitdmgexp, 2 * s.teikafiredancehit1dmgexp + s.teikafiredancehit2dmgexp +
                                           s.teikafiredancehit3dmgexp + 2 * s.teikafiredancehit4dmgexp +
                                           s.teikafiredancehit5dmgexp);
    near(s.teikafiredanceallhitdmgc, 2 * s.teikafiredancehit1dmgc + s.teikafiredancehit2dmgc +
                                         s.teikafiredancehit3dmgc + 2 * s.teikafiredancehit4dmgc +
                                         s.teikafiredancehit5dmgc);
}

TEST_F(YoimiyaKit, SkillLevelScalesTeikaHitsButNotThePlainHits) {
    s.eskilllv = 1;
    pass();
    // Both values are copied out before the next pass overwrites them in the state.
    const double plain = s.hit2dmgnc, teika = s.teikafiredancehit2dmgnc;
    s.eskilllv = 15;
    pass();
    // Exact equality is right here: the skill level takes no part in the plain hits, so the same
    // operations run on the same inputs.
    EXPECT_EQ(s.hit2dmgnc, plain);
    // 176.5 / 137.91 of the level-1 value (same bonuses)
    near(s.teikafiredancehit2dmgnc, teika * 176.5 / 137.91);
}

TEST_F(YoimiyaKit, EchoesReachOnlyTheTeikaHits) {
    // Baselines from the pass in SetUp, taken while the echoes are still off.
    const double caimC = s.yoimiyacaimdmgc, ryukinC = s.ryukinsaxifragedmgc, kindlingExp = s.kindlingarrowdmgexp;
    s.echo4pOn = true;
    pass();
    const double normal = 1 + (s.bonusPyroDMGpercent + s.bonusNormalATKDMGpercent + s.bonusDMGpercent) / 100;
    // nc nothing, exp + 35.28 % ATK, crit + 70 % ATK
    triple({s.teikafiredancehit3dmgnc, s.teikafiredancehit3dmgexp, s.teikafiredancehit3dmgc},
           s.allatk * (140.4 * 155.84 / 100) / 100, normal, s.allCR, s.allatk * 35.28 / 100, s.allatk * 70 / 100);
    // The other attacks are compared in their critical or expected values, the ones an echo term
    // would change. A non-critical value could not reveal it.
    EXPECT_EQ(s.yoimiyacaimdmgc, caimC);
    EXPECT_EQ(s.ryukinsaxifragedmgc, ryukinC);
    EXPECT_EQ(s.kindlingarrowdmgexp, kindlingExp);
}

TEST_F(YoimiyaKit, YunJinAddsToTheTeikaHitsInAllThreeValues) {
    const double before = s.teikafiredancehit5dmgnc, caim = s.yoimiyacaimdmgnc;
    s.yunjinqOn = true;
    s.yunjindef = 2000;
    pass();
    // Unlike the echoes, this term reaches the non-critical value as well. Only the direction is
    // checked, not the amount; the charged shot has to stay exactly as it was.
    EXPECT_GT(s.teikafiredancehit5dmgnc, before);
    EXPECT_EQ(s.yoimiyacaimdmgnc, caim);
}

TEST_F(YoimiyaKit, OptionsRaisePyroOnlyForYoimiya) {
    struct Case {
        int stacks;
        bool bonfires;
        double pyroGain;
    };
    // Each stack is worth 2 points of Pyro bonus and the bonfires 25, and they add up: 10 x 2 + 25
    // = 45.
    const Case cases[] = {{0, false, 0}, {1, false, 2}, {10, false, 20}, {0, true, 25}, {10, true, 45}};
    // Read once, before any option is set. Every gain is measured from it, so a pass that added to
    // the previous total instead of rebuilding it would fail, with 22 instead of 20 in the third
    // case.
    const double base = s.bonusPyroDMGpercent;
    for (const Case& c : cases) {
        s.troublemakerstacks = c.stacks;
        s.processionofbonfiresOn = c.bonfires;
        pass();
        near(s.bonusPyroDMGpercent, base + c.pyroGain);
        // The copy carries the options switched on above into a pass for another character. Its
        // Pyro bonus must equal that of a fresh state, which shows that the options are tied to
        // Yoimiya and leave nothing behind.
        S other = s;
        other.currentcharacter = "xiangling";
        recompute(other, 12);
        S plain;
        plain.currentcharacter = "xiangling";
        recompute(plain, 12);
        EXPECT_EQ(other.bonusPyroDMGpercent, plain.bonusPyroDMGpercent);
    }
}

TEST_F(YoimiyaKit, BurstCritRateCountsForTheBurstAttacksOnly) {
    s.allCR = 70;
    s.burstCR = 40;
    // Only the attack stage runs, so the crit rates written by hand are used as they stand and the
    // talent rows from SetUp still apply. For the burst, 70 + 40 is capped at 100, which makes the
    // expected value equal the critical one.
    engine::kitAttacks(s);
    near(s.ryukinsaxifragedmgexp, s.ryukinsaxifragedmgc);
    near(s.aurousblazedmgexp, s.aurousblazedmgc);
    // The remaining attacks use the 70 alone, hence the 0.7.
    near(s.yoimiyacaimdmgexp, s.yoimiyacaimdmgnc * (1 + s.allCD / 100 * 0.7));
    near(s.teikafiredancehit1dmgexp, s.teikafiredancehit1dmgnc * (1 + s.allCD / 100 * 0.7));
}

}  // namespace
