// Ganyu's kit on hand-set stats: talent rows, the five Cryo attacks, sums and lotus HP.
#include <gtest/gtest.h>

#include "calc/engine/stages.h"
#include "calc/kits/kit.h"

namespace {

using namespace calc;
using S = MyHomePageState;

// ATK 2000, HP 15000, CD 100, CR 40, burst CR 0; cryo +50, charged +20, bloom +44,
// skill +10, burst +30; DEF factor 0.5, cryo RES 0.9.
class GanyuKit : public ::testing::Test {
protected:
    void SetUp() override {
        s.currentcharacter = "ganyu";
        s.allatk = 2000;
        s.allHP = 15000;
        s.allCD = 100;
        s.allCR = 40;
        s.level = 90;
        s.enemylv = 90;
        s.enemyCryores = 0.9;
        s.bonusCryoDMGpercent = 50;
        s.bonusChargedATKDMGpercent = 20;
        // Replaces the general charged bonus for the bloom instead of adding to it: 1 + (50 + 44)
        // / 100 = 1.94, not 2.14.
        s.bloomBonusChargedATKDMGpercent = 44;
        s.bonusSkillDMGpercent = 10;
        s.bonusBurstDMGpercent = 30;
        // Has no effect until a test switches on one of the two Shenhe skills.
        s.shenheatk = 3000;
        s.shenheelv = 10;  // shenheemap[10] = 82.18
    }
    // Loads the percentages before the attacks that multiply by them, and leaves out the stats and
    // resistance stages so that the hand-set numbers stay.
    void pass() {
        engine::talentMultipliers(s);
        engine::kitAttacks(s);
    }
    S s;
};

// caim, frostflake, bloom and hit6 are read at the normal level, qilin and qilinhp at the skill
// level, shower at the burst level. The middle case uses 10, 8 and 13, so mixing them up fails.
struct LevelCase {
    int normal, skill, burst;
    double caim, frostflake, bloom, qilin, qilinhp, shower, hit6;
};

TEST_F(GanyuKit, TalentRowsAtTheirOwnLevels) {
    const LevelCase cases[] = {
        {1, 1, 1, 124, 128, 217.6, 132, 120, 70.27, 57.62},
        {10, 8, 13, 223.2, 230.4, 391.68, 211.2, 192, 149.33, 113.9},
        {15, 15, 15, 294.5, 304, 516.8, 313.5, 285, 166.9, 167.43},
    };
    for (const LevelCase& c : cases) {
        s.normalatklv = c.normal, s.eskilllv = c.skill, s.eburstlv = c.burst;
        engine::talentMultipliers(s);
        EXPECT_EQ(s.ganyucaimdmgpercent, c.caim);
        EXPECT_EQ(s.frostflakedmgpercent, c.frostflake);
        EXPECT_EQ(s.frostflakebloomdmgpercent, c.bloom);
        EXPECT_EQ(s.trailoftheqilindmgpercent, c.qilin);
        EXPECT_EQ(s.trailoftheqilinhppercent, c.qilinhp);
        EXPECT_EQ(s.celestialshowerdmgpercent, c.shower);
        EXPECT_EQ(s.hit6dmgpercent, c.hit6);
        // The third and fourth hits are expected to have equal rows, so they are compared with
        // each other and not with a number.
        EXPECT_EQ(s.hit3dmgpercent, s.hit4dmgpercent);
    }
}

TEST_F(GanyuKit, NoChargedAttackRowLeavesTheEarlierValue) {
    // The loader writes only the fields that the kit's rows name. A field without a row therefore
    // keeps whatever was there, and code that reads it must not expect a reset.
    s.chargedattackdmgpercent = 55.5;  // from another character
    engine::talentMultipliers(s);
    EXPECT_EQ(s.chargedattackdmgpercent, 55.5);
}

TEST_F(GanyuKit, FiveCryoAttacksWithTheirTypeBonus) {
    s.normalatklv = 10, s.eskilllv = 8, s.eburstlv = 13;
    pass();
    // base x (1 + (cryo + type)/100) x 0.5 x 0.9
    const double caim = 2000 * 223.2 / 100 * 1.7 * 0.5 * 0.9;
    const double arrow = 2000 * 230.4 / 100 * 1.7 * 0.5 * 0.9;
    // The bloom's factor is 1.94 where the arrow's is 1.7, so swapping the two charged bonuses
    // would show here.
    const double bloom = 2000 * 391.68 / 100 * 1.94 * 0.5 * 0.9;
    const double qilin = 2000 * 211.2 / 100 * 1.6 * 0.5 * 0.9;
    const double shower = 2000 * 149.33 / 100 * 1.8 * 0.5 * 0.9;
    EXPECT_DOUBLE_EQ(s.ganyucaimdmgnc, caim);
    EXPECT_DOUBLE_EQ(s.ganyucaimdmgc, caim * 2);
    EXPECT_DOUBLE_EQ(s.ganyucaimdmgexp, caim * 1.4);
    EXPECT_DOUBLE_EQ(s.frostflakedmgnc, arrow);
    EXPECT_DOUBLE_EQ(s.frostflakebloomdmgnc, bloom);
    EXPECT_DOUBLE_EQ(s.frostflakebloomdmgexp, bloom * 1.4);
    EXPECT_DOUBLE_EQ(s.trailoftheqilindmgnc, qilin);
    EXPECT_DOUBLE_EQ(s.trailoftheqilindmgc, qilin * 2);
    EXPECT_DOUBLE_EQ(s.celestialshowerdmgnc, shower);
    EXPECT_DOUBLE_EQ(s.celestialshowerdmgexp, shower * 1.4);
    // No bonus, DEF, RES or CRIT enters this: it is an amount of HP, 28800.
    EXPECT_DOUBLE_EQ(s.trailoftheqilinhp, 15000 * 192 / 100.0);
}

TEST_F(GanyuKit, SumsOfArrowAndBloomKindByKind) {
    pass();
    // Exact equality holds because the sum is made from the two finished results and not computed
    // again from its own base.
    EXPECT_EQ(s.frostflakealldmgexp, s.frostflakedmgexp + s.frostflakebloomdmgexp);
    EXPECT_EQ(s.frostflakealldmgnc, s.frostflakedmgnc + s.frostflakebloomdmgnc);
    EXPECT_EQ(s.frostflakealldmgc, s.frostflakedmgc + s.frostflakebloomdmgc);
}

TEST_F(GanyuKit, QuillOnlyWithAShenheSkillAndOnceForBoth) {
    s.normalatklv = 1;
    pass();
    // The reference without a quill, taken before either flag is set; each case below adds its
    // quill to this.
    const double plain = s.ganyucaimdmgnc;
    // The quill passes through the same factors as the charged attack: 1 + (50 + 20) / 100, DEF
    // and RES.
    const double f = 1.7 * 0.5 * 0.9;
    const double quill = 3000 * 82.18 / 100;
    // The last pair has both skills on and still expects a single quill of 2465.4, so the flags
    // work as an either-or and not as a count.
    for (auto [press, hold] : {std::pair{true, false}, {false, true}, {true, true}}) {
        s.shenheepressOn = press, s.shenheeholdOn = hold;
        pass();
        EXPECT_DOUBLE_EQ(s.ganyucaimdmgnc, plain + quill * f);
        EXPECT_DOUBLE_EQ(s.ganyucaimdmgc, (plain + quill * f) * 2);
        EXPECT_DOUBLE_EQ(s.ganyucaimdmgexp, (plain + quill * f) * 1.4);
        // The burst takes the same flat amount but with its own bonus of 1.8. 112.44 is the row at
        // the burst level the fixture leaves untouched.
        EXPECT_DOUBLE_EQ(s.celestialshowerdmgnc, (2000 * 112.44 / 100 + quill) * 1.8 * 0.5 * 0.9);
    }
}

TEST_F(GanyuKit, BurstCritRateCountsForTheShowerOnly) {
    s.allCR = 70;
    // 70 + 40 exceeds 100 and is capped, so the shower's expectation equals its critical value,
    // while the charged attack stays at 1 + 0.7 = 1.7.
    s.burstCR = 40;
    pass();
    EXPECT_DOUBLE_EQ(s.celestialshowerdmgexp, s.celestialshowerdmgc);
    EXPECT_DOUBLE_EQ(s.ganyucaimdmgexp, s.ganyucaimdmgnc * 1.7);
    s.allCR = 100;
    pass();
    EXPECT_DOUBLE_EQ(s.ganyucaimdmgexp, s.ganyucaimdmgc);
    EXPECT_DOUBLE_EQ(s.trailoftheqilindmgexp, s.trailoftheqilindmgc);
}

TEST_F(GanyuKit, ImmuneToCryoZeroesTheDamageButNotTheLotus) {
    s.enemytype = 4;  // cryo 999
    // Has to run explicitly, because pass() does not derive resistances and the 0.9 from SetUp
    // would remain.
    engine::resistance(s);
    pass();
    for (double v : {s.ganyucaimdmgnc, s.ganyucaimdmgexp, s.ganyucaimdmgc, s.frostflakealldmgc,
                     s.trailoftheqilindmgexp, s.celestialshowerdmgc})
        EXPECT_EQ(v, 0.0);
    // Shows that the zeros come from the resistance and not from a pass that computed nothing.
    EXPECT_GT(s.trailoftheqilinhp, 0.0);
}

TEST_F(GanyuKit, KitResultsKeepTheirValuesWhileAnotherCharacterIsShown) {
    pass();
    const double caim = s.ganyucaimdmgnc, hp = s.trailoftheqilinhp;
    s.currentcharacter = "ayaka";
    // Changed so that a new calculation of Ganyu's values could not end up at the old numbers by
    // chance.
    s.allatk = 9999;
    pass();
    EXPECT_EQ(s.ganyucaimdmgnc, caim);
    EXPECT_EQ(s.trailoftheqilinhp, hp);
}

}  // namespace
