// Yae's kit: her table, the Sesshou Sakura row picked by level, her Electro copies of
// the normal attacks with their flat terms, and the Constellation 6 DEF ignore.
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

// ATK 2000, CD 100, CR 40; Electro +40, normal +10, charged +20, plunge +30, skill +50,
// burst +60; level 90 against 90: DEF factor 0.5; Electro RES 0.9.
class YaeKit : public ::testing::Test {
protected:
    void SetUp() override {
        s.currentcharacter = "yae";
        s.allatk = 2000;
        s.allCD = 100;
        s.allCR = 40;
        s.level = 90;
        s.enemylv = 90;
        s.enemyElectrores = 0.9;
        s.bonusElectroDMGpercent = 40;
        s.bonusNormalATKDMGpercent = 10;
        s.bonusChargedATKDMGpercent = 20;
        s.bonusPlungeATKDMGpercent = 30;
        s.bonusSkillDMGpercent = 50;
        s.bonusBurstDMGpercent = 60;
        s.normalatklv = 10, s.eskilllv = 10, s.eburstlv = 10;
    }
    void pass() {
        engine::talentMultipliers(s);
        engine::kitAttacks(s);
    }
    S s;
};

TEST_F(YaeKit, SesshouSakuraRowFollowsItsLevel) {
    // clang-format off
    struct Case { int lv, skill; double expected; };
    const Case cases[] = {
        {1, 10, 109.21}, {2, 10, 136.51}, {3, 10, 170.64}, {4, 10, 213.3}, {4, 1, 118.5}, {1, 15, 144.1},
        {0, 10, 0.0}, {5, 10, 0.0},  // no such row: nothing loaded
    };
    // clang-format on
    for (const Case& c : cases) {
        s.sesshousakuralv = c.lv, s.eskilllv = c.skill;
        engine::talentMultipliers(s);
        EXPECT_EQ(s.sesshousakuradmgpercent, c.expected) << c.lv;
    }
}

TEST_F(YaeKit, TalentRowsAsStored) {
    s.normalatklv = 2, s.eburstlv = 13;
    s.hit4dmgpercent = 12.5;  // no 4th hit: left as another character set it
    engine::talentMultipliers(s);
    EXPECT_EQ(s.chargedattackdmgpercent, 153.61);
    EXPECT_EQ(s.plungedmgpercent, 61.54);
    EXPECT_EQ(s.tenkokenshindmgpercent, 552.5);
    EXPECT_EQ(s.tenkothunderboltdmgpercent, 709.36);
    EXPECT_EQ(s.hit4dmgpercent, 12.5);
}

TEST_F(YaeKit, EveryAttackIsElectroWithItsTypeBonus) {
    pass();
    struct Case {
        double nc, exp, c, multiplier, bonus;
    };
    // multiplier at level 10, bonus 1 + (40 + type)/100
    const Case cases[] = {
        {s.yaehit1dmgnc, s.yaehit1dmgexp, s.yaehit1dmgc, 71.39, 1.5},
        {s.yaehit3dmgnc, s.yaehit3dmgexp, s.yaehit3dmgc, 102.4, 1.5},
        {s.yaechargedatkdmgnc, s.yaechargedatkdmgexp, s.yaechargedatkdmgc, 257.21, 1.6},
        {s.yaehplungedmgnc, s.yaehplungedmgexp, s.yaehplungedmgc, 280.57, 1.7},
        {s.sesshousakuradmgnc, s.sesshousakuradmgexp, s.sesshousakuradmgc, 109.21, 1.9},
        {s.tenkokenshindmgnc, s.tenkokenshindmgexp, s.tenkokenshindmgc, 468, 2.0},
        {s.tenkothunderboltdmgnc, s.tenkothunderboltdmgexp, s.tenkothunderboltdmgc, 600.87, 2.0},
    };
    for (const Case& c : cases) {
        const double nc = 2000 * c.multiplier / 100 * c.bonus * 0.5 * 0.9;
        near(c.nc, nc);
        near(c.c, nc * 2);
        near(c.exp, nc * 1.4);
    }
}

TEST_F(YaeKit, OptionsAndFlatTerms) {
    struct Case {
        const char* what;
        void (*set)(S&);
        double hit1nc, hit1exp, hit1c;  // base damage of the first hit per kind
        double sesshouDef;
    };
    const double h = 2000 * 71.39 / 100;  // 1427.8
    const Case cases[] = {
        {"defaults", [](S&) {}, h, h, h, 0.5},
        // 190 / (190 x 0.4 + 190) = 1 / 1.4 for Sesshou Sakura alone
        {"c6", [](S& s) { s.yaec6On = true; }, h, h, h, 1 / 1.4},
        // echoes: 70 % of 2000 when critical, 35.28 % in the expectation, none when not
        {"echoes", [](S& s) { s.echo4pOn = true; }, h, h + 705.6, h + 1400, 0.5},
        // burst crit rate stays out of every expectation
        {"burstCR", [](S& s) { s.burstCR = 50; }, h, h, h, 0.5},
    };
    for (const Case& c : cases) {
        s.yaec6On = false, s.echo4pOn = false, s.burstCR = 0;
        c.set(s);
        pass();
        const double f = 1.5 * 0.5 * 0.9;
        near(s.yaehit1dmgnc, c.hit1nc * f);
        near(s.yaehit1dmgexp, c.hit1exp * f * 1.4);
        near(s.yaehit1dmgc, c.hit1c * 2 * f);
        const double sesshou = 2000 * 109.21 / 100 * 1.9 * c.sesshouDef * 0.9;
        near(s.sesshousakuradmgnc, sesshou);
        near(s.tenkokenshindmgexp, 2000 * 468 / 100 * 2.0 * 0.5 * 0.9 * 1.4);
        near(s.yaechargedatkdmgc, 2000 * 257.21 / 100 * 1.6 * 0.5 * 0.9 * 2);
    }
}

TEST(YaeGolden, FreshStateThroughTheWholePass) {
    S s;
    recompute(s, 9);
    ASSERT_EQ(s.currentcharacter, "yae");
    EXPECT_EQ(s.sesshousakuralv, 1);
    const double rest = engine::enemydeffactor(s) * s.enemyElectrores;
    const double skill = (1 + (s.bonusElectroDMGpercent + s.bonusSkillDMGpercent + s.bonusDMGpercent) / 100);
    const double sesshou = s.allatk * s.sesshousakuradmgpercent / 100 * skill * rest;
    EXPECT_GT(sesshou, 0.0);
    near(s.sesshousakuradmgnc, sesshou);
    near(s.sesshousakuradmgexp, sesshou * engine::dmgexpfactor(s.allCD, s.allCR));
    const double burst = (1 + (s.bonusElectroDMGpercent + s.bonusBurstDMGpercent + s.bonusDMGpercent) / 100);
    near(s.tenkothunderboltdmgc, s.allatk * s.tenkothunderboltdmgpercent / 100 * (1 + s.allCD / 100) * burst * rest);
}

}  // namespace
