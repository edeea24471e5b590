// Xiao's kit: talent rows, the element his burst gives his weapon attacks, the flat
// terms of his normal hits, the skill, and a whole pass from a fresh state.
#include <gtest/gtest.h>

#include <algorithm>

#include "calc/engine/pipeline.h"
#include "calc/engine/stages.h"
#include "calc/kits/kit.h"

namespace {

using namespace calc;
using S = MyHomePageState;

constexpr int kXiaoTheme = 7;

// ATK 2000, CD 100, CR 40; anemo +15, physical +25, normal +10, charged +20, plunge
// +30, skill +40, all +5; DEF factor 0.5; anemo RES 0.9, physical RES 0.8.
class XiaoKit : public ::testing::Test {
protected:
    void SetUp() override {
        s.currentcharacter = "xiao";
        s.allatk = 2000;
        s.allCD = 100;
        s.allCR = 40;
        s.level = 90;
        s.enemylv = 90;
        s.enemyAnemores = 0.9;
        s.enemyPhysicalres = 0.8;
        s.bonusAnemoDMGpercent = 15;
        s.bonusPhysicalDMGpercent = 25;
        s.bonusNormalATKDMGpercent = 10;
        s.bonusChargedATKDMGpercent = 20;
        s.bonusPlungeATKDMGpercent = 30;
        s.bonusSkillDMGpercent = 40;
        s.bonusDMGpercent = 5;
        // Level 10 fixes the multipliers used in the hand calculations, such as 455.04 for the
        // skill. Tests that vary the talents set all three levels themselves.
        s.normalatklv = s.eskilllv = s.eburstlv = 10;
    }
    // The stage that sums up bonuses isn't run, so switching the burst on here changes the element
    // of the weapon attacks but adds nothing to the bonuses set in SetUp. The burst's own
    // percentages are covered by the full pass at the end.
    void pass() {
        engine::talentMultipliers(s);
        engine::kitAttacks(s);
    }
    S s;
};

TEST_F(XiaoKit, TalentRowsAtTheirOwnLevels) {
    struct Case {
        int normal, skill, burst;
        double hit1, hit6, charged, lplunge, skillDmg, bane;
    };
    // Rows two and three give the weapon talent a level of its own or the top level, and the
    // lookup is compared exactly. In row two the normal level is 10 and the others 4, so a weapon
    // hit read at the skill's level would not match.
    const Case cases[] = {
        {1, 1, 1, 27.54, 95.83, 121.09, 163.63, 252.8, 58.45},
        {10, 4, 4, 49.14, 170.97, 216.03, 323.46, 316, 70},
        {15, 15, 15, 63.23, 219.98, 277.65, 437.62, 600.4, 117.95},
    };
    for (const Case& c : cases) {
        s.normalatklv = c.normal, s.eskilllv = c.skill, s.eburstlv = c.burst;
        engine::talentMultipliers(s);
        EXPECT_EQ(s.hit1dmgpercent, c.hit1);
        EXPECT_EQ(s.hit6dmgpercent, c.hit6);
        EXPECT_EQ(s.chargedattackdmgpercent, c.charged);
        EXPECT_EQ(s.lplungedmgpercent, c.lplunge);
        EXPECT_EQ(s.lemniscaticwindcyclingdmgpercent, c.skillDmg);
        EXPECT_EQ(s.baneofallevilbonusdmgpercent, c.bane);
    }
}

TEST_F(XiaoKit, BurstDecidesTheElementOfWeaponAttacksOnly) {
    struct Case {
        bool bane;
        double elementBonus, res;
    };
    // The burst swaps the element bonus and the resistance together. Hit 3 starts from 2000 x
    // 1.223 = 2446; physical gives 2446 x 1.40 x 0.5 x 0.8 = 1369.76 and Anemo 2446 x 1.30 x 0.5 x
    // 0.9 = 1430.91. Mixing one element's bonus with the other's RES would match neither row.
    const Case cases[] = {{false, 25, 0.8}, {true, 15, 0.9}};
    // level 10: hit 3 122.3, charged 216.03, high plunge 404.02; skill 455.04 (always anemo)
    const double skill = 2000 * 4.5504 * (1 + (15 + 40 + 5) / 100.0) * 0.5 * 0.9;
    for (const Case& c : cases) {
        s.baneofallevilOn = c.bane;
        pass();
        const double hit3 = 2000 * 1.223 * (1 + (c.elementBonus + 10 + 5) / 100) * 0.5 * c.res;
        const double charged = 2000 * 2.1603 * (1 + (c.elementBonus + 20 + 5) / 100) * 0.5 * c.res;
        const double hplunge = 2000 * 4.0402 * (1 + (c.elementBonus + 30 + 5) / 100) * 0.5 * c.res;
        EXPECT_DOUBLE_EQ(s.xiaohit3dmgnc, hit3) << c.bane;
        EXPECT_DOUBLE_EQ(s.xiaohit3dmgc, hit3 * 2) << c.bane;
        EXPECT_DOUBLE_EQ(s.xiaohit3dmgexp, hit3 * 1.4) << c.bane;
        EXPECT_DOUBLE_EQ(s.xiaochargedatkdmgnc, charged) << c.bane;
        EXPECT_DOUBLE_EQ(s.xiaohplungedmgexp, hplunge * 1.4) << c.bane;
        // The same expected value, 9100.8 x 1.6 x 0.45 = 6552.576, is used with the burst on and
        // off, so the skill must not depend on the switch.
        EXPECT_DOUBLE_EQ(s.lemniscaticwindcyclingdmgnc, skill) << c.bane;
        EXPECT_DOUBLE_EQ(s.lemniscaticwindcyclingdmgc, skill * 2) << c.bane;
    }
}

TEST_F(XiaoKit, EchoesAndYunJinReachTheNormalHitsOnly) {
    s.baneofallevilOn = true;
    pass();
    // Results without either option, kept as plain numbers because the later passes overwrite the
    // fields they come from.
    const double hit1 = s.xiaohit1dmgnc, hit1c = s.xiaohit1dmgc, hit1exp = s.xiaohit1dmgexp;
    const double charged = s.xiaochargedatkdmgc, plunge = s.xiaoplungedmgexp, skill = s.lemniscaticwindcyclingdmgc;
    const double f = 1.3 * 0.5 * 0.9;  // anemo 15 + normal 10 + all 5

    s.echo4pOn = true;
    pass();
    EXPECT_DOUBLE_EQ(s.xiaohit1dmgnc, hit1);
    // The Echoes flat is scaled by bonus, DEF and RES (0.585 together) before the crit factor.
    // That makes 1400 x 0.585 x 2 = 1638 for the critical value and 705.6 x 0.585 x 1.4 = 577.8864
    // for the expectation.
    EXPECT_DOUBLE_EQ(s.xiaohit1dmgc, hit1c + 2000 * 0.7 * f * 2);           // 1400 ATK before the factors
    EXPECT_DOUBLE_EQ(s.xiaohit1dmgexp, hit1exp + 2000 * 0.3528 * f * 1.4);  // 705.6
    EXPECT_EQ(s.xiaochargedatkdmgc, charged);
    EXPECT_EQ(s.xiaoplungedmgexp, plunge);
    EXPECT_EQ(s.lemniscaticwindcyclingdmgc, skill);

    // Echoes has to be off again, or its flats would be mixed into the Yun Jin comparison, which
    // starts from the plain results saved above.
    s.echo4pOn = false;
    s.yunjinqOn = true;
    s.yunjindef = 2000;
    s.yunjinqlv = 10;
    s.yunjinpartynum = 1;
    pass();
    // The two table entries are percentages of Yun Jin's DEF and are summed before use. A lookup
    // without an entry yields 0.0, so the assertion after it ensures that there is a real amount
    // to test.
    const double yunjin = 2000 * (s.yunjinqmap.value(10, 0.0) + s.yunjinpartymap.value(1, 0.0)) / 100;
    ASSERT_GT(yunjin, 0);
    EXPECT_DOUBLE_EQ(s.xiaohit1dmgnc, hit1 + yunjin * f);
    EXPECT_EQ(s.xiaochargedatkdmgc, charged);
}

TEST_F(XiaoKit, CappedCritRateLeavesOnlyTheEchoesGap) {
    // A rate of 120 counts as 100, so the expectation of an attack without flats equals its
    // critical value. An uncapped rate would make it 2.2 times the non-critical damage instead of
    // 2.
    s.allCR = 120;
    s.echo4pOn = true;
    pass();
    EXPECT_DOUBLE_EQ(s.xiaochargedatkdmgexp, s.xiaochargedatkdmgc);
    EXPECT_DOUBLE_EQ(s.lemniscaticwindcyclingdmgexp, s.lemniscaticwindcyclingdmgc);
    const double f = 1.4 * 0.5 * 0.8;  // physical 25 + normal 10 + all 5
    // The flat is 0.7 of ATK for the critical value but 0.3528 for the expectation, so a gap
    // remains even when every hit is critical: 2000 x 0.3472 x 0.56 x 2 = 777.728.
    EXPECT_DOUBLE_EQ(s.xiaohit2dmgc - s.xiaohit2dmgexp, 2000 * (0.7 - 0.3528) * f * 2);
}

// A fresh state: talent levels 8 (hit 1 43.51, charged 191.26, skill 404.48, Bane
// 86.1), no DEF ignored, the burst off (physical weapon attacks).
TEST(XiaoGolden, FreshStatePassAndTheOptions) {
    struct Case {
        bool bane;
        int conqueror, dissolution;
    };
    // The first row sets the conqueror's percentage with the burst off, where it must add nothing.
    // The third uses another percentage and a nonzero eon, so neither amount can be a constant in
    // the engine.
    const Case cases[] = {{false, 25, 0}, {true, 25, 0}, {true, 10, 45}};
    for (const Case& c : cases) {
        S s;
        s.baneofallevilOn = c.bane;
        s.conquerorofevilpercent = c.conqueror;
        s.dissolutioneonpercent = c.dissolution;
        recompute(s, kXiaoTheme);
        ASSERT_EQ(s.currentcharacter, "xiao");
        EXPECT_EQ(s.baneofallevilbonusdmgpercent, 86.1);
        // Written out from the levels and the debuff instead of calling the engine's function. For
        // equal levels of 80 without a debuff it gives 180 / (180 + 180) = 0.5.
        const double def =
            (s.level + 100.0) / ((1 - s.enemydefdebuff / 100.0) * (s.enemylv + 100.0) + s.level + 100.0);
        const double element = c.bane ? s.bonusAnemoDMGpercent : s.bonusPhysicalDMGpercent;
        const double res = c.bane ? s.enemyAnemores : s.enemyPhysicalres;
        const double exp = 1 + s.allCD / 100 * std::min(s.allCR, 100.0) / 100;
        // The normal bonus is read after the pass, so with the burst on it already contains the
        // 86.1. Adding that amount here as well would count it twice.
        const double hit1 = s.allatk * 43.51 / 100 *
                            (1 + (element + s.bonusNormalATKDMGpercent + s.bonusDMGpercent) / 100) * def * res;
        const double charged = s.allatk * 191.26 / 100 *
                               (1 + (element + s.bonusChargedATKDMGpercent + s.bonusDMGpercent) / 100) * def * res;
        const double skill = s.allatk * 404.48 / 100 *
                             (1 + (s.bonusAnemoDMGpercent + s.bonusSkillDMGpercent + s.bonusDMGpercent) / 100) * def *
                             s.enemyAnemores;
        EXPECT_DOUBLE_EQ(s.xiaohit1dmgnc, hit1) << c.bane;
        EXPECT_DOUBLE_EQ(s.xiaohit1dmgexp, hit1 * exp) << c.bane;
        EXPECT_DOUBLE_EQ(s.xiaochargedatkdmgc, charged * (1 + s.allCD / 100)) << c.bane;
        EXPECT_DOUBLE_EQ(s.lemniscaticwindcyclingdmgnc, skill) << c.bane;

        // The options' own amounts inside the totals: the burst adds 86.1 to the normal
        // bonus and the conqueror's percentage to all damage; the eon adds to the skill.
        S off;
        // The reference state gets the same conqueror's percentage and differs in the burst switch
        // and the eon, so each subtraction below isolates what those two contribute. Stats and
        // other bonuses common to both states cancel out.
        off.conquerorofevilpercent = c.conqueror;
        off.dissolutioneonpercent = 0;
        recompute(off, kXiaoTheme);
        EXPECT_DOUBLE_EQ(s.bonusNormalATKDMGpercent - off.bonusNormalATKDMGpercent, c.bane ? 86.1 : 0);
        EXPECT_DOUBLE_EQ(s.bonusDMGpercent - off.bonusDMGpercent, c.bane ? c.conqueror : 0);
        EXPECT_DOUBLE_EQ(s.bonusSkillDMGpercent - off.bonusSkillDMGpercent, c.dissolution);
    }
}

}  // namespace
