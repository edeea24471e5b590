// Zhongli's kit: talent rows, the Geo attacks with their share of Max HP, the Jade
// Shield, and a whole pass from a fresh state.
#include <gtest/gtest.h>

#include <algorithm>

#include "calc/engine/pipeline.h"
#include "calc/engine/stages.h"
#include "calc/kits/kit.h"

namespace {

using namespace calc;
using S = MyHomePageState;

constexpr int kZhongliTheme = 8;

// ATK 1000, HP 40000, CD 100, CR 40; geo +28.8, skill +10, burst +20; DEF factor
// 190 / 380 = 0.5, geo RES 0.9.
class ZhongliKit : public ::testing::Test {
protected:
    void SetUp() override {
        s.currentcharacter = "zhongli";
        s.allatk = 1000;
        s.allHP = 40000;
        s.allCD = 100;
        s.allCR = 40;
        s.level = 90;
        s.enemylv = 90;
        // This is the factor that multiplies the damage, not a percentage: 0.9 stands for 10 %
        // resistance.
        s.enemyGeores = 0.9;
        s.bonusGeoDMGpercent = 28.8;
        s.bonusSkillDMGpercent = 10;
        s.bonusBurstDMGpercent = 20;
        s.normalatklv = s.eskilllv = s.eburstlv = 10;
    }
    // Leaves out the stages that build the totals, so ATK, HP and bonuses stay as the test set
    // them. The attacks and the shield read the rows stored by the first call, so the order
    // matters.
    void pass() {
        engine::talentMultipliers(s);
        engine::kitAttacks(s);
    }
    S s;
};

TEST_F(ZhongliKit, TalentRowsAtTheirOwnLevels) {
    struct Case {
        int normal, skill, burst;
        double hit5, charged, hplunge, press, hold, resonance, shieldBase, shieldExtra, befall;
    };
    // The middle case mixes levels 10, 4 and 13, so each column proves which talent it follows:
    // hit five gives 21.25 at 10, the hold 100 at 4 and Planet Befall 1084 at 13.
    const Case cases[] = {
        {1, 1, 1, 10.75, 111.03, 159.68, 16, 80, 32, 1232, 12.8, 401.08},
        {10, 4, 13, 21.25, 219.47, 315.64, 20, 100, 40, 1633, 16, 1084},
        {15, 15, 15, 31.24, 322.62, 427.04, 38, 190, 76, 3893, 30.4, 1192.4},
    };
    for (const Case& c : cases) {
        s.normalatklv = c.normal, s.eskilllv = c.skill, s.eburstlv = c.burst;
        engine::talentMultipliers(s);
        EXPECT_EQ(s.hit5dmgpercent, c.hit5);
        EXPECT_EQ(s.chargedattackdmgpercent, c.charged);
        EXPECT_EQ(s.hplungedmgpercent, c.hplunge);
        EXPECT_EQ(s.stonestelepressdmgpercent, c.press);
        EXPECT_EQ(s.stonesteleholddmgpercent, c.hold);
        EXPECT_EQ(s.resonancedmgpercent, c.resonance);
        // The shield has two rows on the skill level: a flat amount, and a percentage of Max HP
        // that is added to it.
        EXPECT_EQ(s.zhonglishieldbaseabsorption, c.shieldBase);
        EXPECT_EQ(s.zhongliadditionalshieldabsorptionpercent, c.shieldExtra);
        EXPECT_EQ(s.planetbefalldmgpercent, c.befall);
    }
}

TEST_F(ZhongliKit, GeoAttacksAddTheirShareOfMaxHp) {
    pass();
    // skill level 10: press 28.8, hold 144, resonance 57.6; burst level 10: 899.72
    const double press = (1000 * 0.288 + 40000 * 0.019) * 1.388 * 0.5 * 0.9;      // 1048 before the factors
    // The HP share is added to the ATK part before the factors: 1440 + 760 = 2200. The bonus 1.388
    // is 1 + (28.8 + 10) / 100, which gives about 1374.12.
    const double hold = (1000 * 1.44 + 40000 * 0.019) * 1.388 * 0.5 * 0.9;        // 2200
    const double resonance = (1000 * 0.576 + 40000 * 0.019) * 1.388 * 0.5 * 0.9;  // 1336
    // The burst bonus replaces the skill bonus, 1 + (28.8 + 20) / 100 = 1.488. At these stats the
    // HP share, 13200, outweighs the ATK part, 8997.2.
    const double befall = (1000 * 8.9972 + 40000 * 0.33) * 1.488 * 0.5 * 0.9;     // 22197.2
    EXPECT_DOUBLE_EQ(s.stonestelepressdmgnc, press);
    EXPECT_DOUBLE_EQ(s.stonestelepressdmgc, press * 2);
    EXPECT_DOUBLE_EQ(s.stonestelepressdmgexp, press * 1.4);
    EXPECT_DOUBLE_EQ(s.stonesteleholddmgnc, hold);
    EXPECT_DOUBLE_EQ(s.resonancedmgexp, resonance * 1.4);
    EXPECT_DOUBLE_EQ(s.planetbefalldmgnc, befall);
    EXPECT_DOUBLE_EQ(s.planetbefalldmgc, befall * 2);
    EXPECT_DOUBLE_EQ(s.planetbefalldmgexp, befall * 1.4);
}

TEST_F(ZhongliKit, BurstCritRateDoesNotReachPlanetBefall) {
    // If this were counted, 40 + 60 would reach 100 and the expected value would equal the
    // critical one. The factor staying at 1.4 and the strict comparison below both rule that out.
    s.burstCR = 60;
    pass();
    EXPECT_DOUBLE_EQ(s.planetbefalldmgexp, s.planetbefalldmgnc * 1.4);
    EXPECT_LT(s.planetbefalldmgexp, s.planetbefalldmgc);
}

TEST_F(ZhongliKit, JadeShieldFollowsHpAndShieldStrength) {
    struct Case {
        int skill;
        double hp, strength, absorbs;
    };
    // The first case in full: 0.2304 x 40000 = 9216, plus 2712 is 11928, times 1.5 is 17892.
    // Shield strength comes on top as one more factor.
    const Case cases[] = {
        {10, 40000, 0, 17892},   // (2712 + 0.2304 x 40000) x 1.5
        {10, 40000, 25, 22365},  // 17892 x 1.25
        {1, 20000, 0, 5688},     // (1232 + 0.128 x 20000) x 1.5
    };
    // Every case writes all three inputs, since the state is shared and the strength of 25 would
    // otherwise carry over into the last one.
    for (const Case& c : cases) {
        s.eskilllv = c.skill;
        s.allHP = c.hp;
        s.bonusshieldstrength = c.strength;
        pass();
        EXPECT_DOUBLE_EQ(s.jadeshieldabsorption, c.absorbs) << c.skill << " " << c.strength;
    }
}

TEST_F(ZhongliKit, ImmuneToGeoZeroesTheDamageButNotTheShield) {
    // A factor of 0 wipes out the whole product, the HP share included. The shield has no enemy
    // factor in it, so it must remain.
    s.enemyGeores = 0;
    pass();
    for (double v : {s.stonestelepressdmgnc, s.stonesteleholddmgexp, s.resonancedmgc, s.planetbefalldmgexp})
        EXPECT_EQ(v, 0.0);
    EXPECT_GT(s.jadeshieldabsorption, 0.0);
}

TEST_F(ZhongliKit, KitResultsKeepTheirValuesWhileAnotherCharacterIsShown) {
    pass();
    // Copies are needed because the second pass works on the same state.
    const double befall = s.planetbefalldmgnc, shield = s.jadeshieldabsorption;
    s.currentcharacter = "xiao";
    // Both results depend on Max HP, so if Zhongli's formulas ran again this value would change
    // them and the exact comparisons below would fail.
    s.allHP = 99999;
    pass();
    EXPECT_EQ(s.planetbefalldmgnc, befall);
    EXPECT_EQ(s.jadeshieldabsorption, shield);
}

// A fresh state: talent levels 8 (press 25.6, hold 128, resonance 51.2, shield 2311 +
// 20.48 % HP, Planet Befall 769.64), no DEF ignored.
TEST(ZhongliGolden, FreshStatePass) {
    S s;
    recompute(s, kZhongliTheme);
    ASSERT_EQ(s.currentcharacter, "zhongli");
    // The debuff shrinks only the enemy's side of the fraction. At level 90 against 90 no debuff
    // gives 0.5, while 40 would give 190 / (114 + 190) = 0.625.
    const double def = (s.level + 100.0) / ((1 - s.enemydefdebuff / 100.0) * (s.enemylv + 100.0) + s.level + 100.0);
    // Takes the multiplier and the Max HP share as percentages, with the bonus of the attack's own
    // type. It reads the totals from the state, so it may only be called after recompute.
    auto nc = [&](double mult, double share, double typeBonus) {
        const double base = s.allatk * mult / 100 + s.allHP * share / 100;
        return base * (1 + (s.bonusGeoDMGpercent + typeBonus + s.bonusDMGpercent) / 100) * def * s.enemyGeores;
    };
    // The crit rate is capped at 100 and the burst's own crit rate is left out, for Planet Befall
    // too.
    const double exp = 1 + s.allCD / 100 * std::min(s.allCR, 100.0) / 100;
    const double press = nc(25.6, 1.9, s.bonusSkillDMGpercent);
    const double befall = nc(769.64, 33, s.bonusBurstDMGpercent);
    EXPECT_DOUBLE_EQ(s.stonestelepressdmgnc, press);
    EXPECT_DOUBLE_EQ(s.stonestelepressdmgexp, press * exp);
    EXPECT_DOUBLE_EQ(s.stonesteleholddmgc, nc(128, 1.9, s.bonusSkillDMGpercent) * (1 + s.allCD / 100));
    EXPECT_DOUBLE_EQ(s.resonancedmgnc, nc(51.2, 1.9, s.bonusSkillDMGpercent));
    EXPECT_DOUBLE_EQ(s.planetbefalldmgnc, befall);
    EXPECT_DOUBLE_EQ(s.planetbefalldmgexp, befall * exp);
    // The base and HP share are those of skill level 8. Shield strength and the 1.5 are separate
    // factors, so 25 strength would give 1.25 x 1.5 = 1.875.
    EXPECT_DOUBLE_EQ(s.jadeshieldabsorption, (2311 + 0.2048 * s.allHP) * (1 + s.bonusshieldstrength / 100) * 1.5);
    // The loop counts the fifth hit four times.
    EXPECT_DOUBLE_EQ(s.natkalldmgnc,
                     s.hit1dmgnc + s.hit2dmgnc + s.hit3dmgnc + s.hit4dmgnc + 4 * s.hit5dmgnc + s.hit6dmgnc);
}

// The options act through the totals and the resistance; the kit's numbers follow.
TEST(ZhongliGolden, ShieldOptionsThroughAWholePass) {
    struct Case {
        bool shieldUp;
        int stacks;
        double strength;
        int geoResDrop;
    };
    // Each stack is worth 5 points of shield strength, but only while the shield is up: five
    // stacks without it give 0. The resistance drop is 20 whatever the number of stacks.
    const Case cases[] = {{false, 5, 0, 0}, {true, 1, 5, 20}, {true, 5, 25, 20}};
    S plain;
    recompute(plain, kZhongliTheme);
    for (const Case& c : cases) {
        S s;
        // The options have to be in place before recompute, because they act on the totals that
        // the kit reads afterwards.
        s.zhonglieOn = c.shieldUp;
        s.resonantwavesstacks = c.stacks;
        recompute(s, kZhongliTheme);
        EXPECT_DOUBLE_EQ(s.bonusshieldstrength - plain.bonusshieldstrength, c.strength);
        // This field holds the resistance in percentage points, before it is turned into a factor,
        // so the drop can be compared as a plain difference.
        EXPECT_EQ(plain.enemyGeoresv - s.enemyGeoresv, c.geoResDrop);
        // Dividing by the reference's own strength factor leaves the unstrengthened shield, which
        // is then scaled to this case. That works because HP and skill level are the same in both
        // states.
        EXPECT_DOUBLE_EQ(s.jadeshieldabsorption, plain.jadeshieldabsorption * (1 + s.bonusshieldstrength / 100) /
                                                     (1 + plain.bonusshieldstrength / 100));
        // The options touch nothing else in this attack, so the damage must change exactly in the
        // ratio of the two resistance factors.
        EXPECT_DOUBLE_EQ(s.resonancedmgnc, plain.resonancedmgnc * s.enemyGeores / plain.enemyGeores);
    }
}

}  // namespace
