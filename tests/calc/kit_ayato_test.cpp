// Ayato's kit on hand-set stats: talent rows, Shunsuiken with Namisen, the sixth
// constellation's strikes, Water Illusion and Bloomwater Blade; and one full pass.
#include <gtest/gtest.h>

#include "calc/engine/damage.h"
#include "calc/engine/pipeline.h"
#include "calc/engine/stages.h"

namespace {

using namespace calc;
using S = MyHomePageState;

// ATK 2000, HP 20000, CD 100, CR 40; hydro +40, normal +20, skill +10, burst +30;
// level 90 against 90 (DEF factor 0.5), Hydro RES 0.9; talents 10/10/10, 4 stacks.
class AyatoKit : public ::testing::Test {
protected:
    void SetUp() override {
        s = S{};
        s.currentcharacter = "ayato";
        s.allatk = 2000;
        s.allHP = 20000;
        s.allCD = 100;
        s.allCR = 40;
        s.level = 90;
        s.enemylv = 90;
        s.enemyHydrores = 0.9;
        s.bonusHydroDMGpercent = 40;
        s.bonusNormalATKDMGpercent = 20;
        s.bonusSkillDMGpercent = 10;
        s.bonusBurstDMGpercent = 30;
        s.normalatklv = s.eskilllv = s.eburstlv = 10;
    }
    void pass() {
        engine::talentMultipliers(s);
        engine::kitAttacks(s);
    }
    S s;
};

TEST_F(AyatoKit, TalentRowsAtTheirOwnLevels) {
    struct Case {
        int normal, skill, burst;
        double hit4, charged, shun3, namisen, illusion, blade, suiyuu;
    };
    const Case cases[] = {
        {1, 1, 1, 29.45, 129.53, 64.93, 0.56, 101.48, 66.46, 11},
        {10, 8, 13, 58.21, 256.05, 110.99, 0.96, 173.46, 141.22, 20},
        {15, 15, 15, 78.76, 346.42, 173.65, 1.5, 271.4, 157.83, 20},
    };
    for (const Case& c : cases) {
        s.normalatklv = c.normal, s.eskilllv = c.skill, s.eburstlv = c.burst;
        s.hit6dmgpercent = 55.5;  // from another character: Ayato has no sixth hit
        engine::talentMultipliers(s);
        EXPECT_EQ(s.hit4dmgpercent, c.hit4);
        EXPECT_EQ(s.chargedattackdmgpercent, c.charged);
        EXPECT_EQ(s.shunsuikenhit3dmgpercent, c.shun3);
        EXPECT_EQ(s.namisendmgbonuspercent, c.namisen);
        EXPECT_EQ(s.waterillusiondmgpercent, c.illusion);
        EXPECT_EQ(s.bloomwaterbladedmgpercent, c.blade);
        EXPECT_EQ(s.suiyuunormalatkdmgbonuspercent, c.suiyuu);
        EXPECT_EQ(s.hit6dmgpercent, 55.5);
    }
}

TEST_F(AyatoKit, AttacksFromTheTables) {
    pass();
    // Shunsuiken 1: 2000 x 104.55 / 100 + 20000 x 1.11 x 4 / 100 = 2091 + 888 = 2979;
    // bonus 1 + 0.4 + 0.2 = 1.6; x 0.5 x 0.9.
    const double shun1 = 2979 * 1.6 * 0.45;
    EXPECT_DOUBLE_EQ(s.shunsuikenhit1dmgnc, shun1);
    EXPECT_DOUBLE_EQ(s.shunsuikenhit1dmgc, shun1 * 2);
    EXPECT_DOUBLE_EQ(s.shunsuikenhit1dmgexp, shun1 * 1.4);
    // Shunsuiken 2 and 3: 2329 + 888 = 3217, 2567 + 888 = 3455.
    EXPECT_DOUBLE_EQ(s.shunsuikenhit2dmgnc, 3217 * 1.6 * 0.45);
    EXPECT_DOUBLE_EQ(s.shunsuikenhit3dmgexp, 3455 * 1.6 * 0.45 * 1.4);
    // Extra strike: 4.5 x 2000 = 9000, no Namisen.
    EXPECT_DOUBLE_EQ(s.shunsuikenextradmgnc, 9000 * 1.6 * 0.45);
    EXPECT_DOUBLE_EQ(s.shunsuikenextradmgc, 9000 * 1.6 * 0.45 * 2);
    // Water Illusion: 2000 x 200.6 / 100 = 4012, bonus 1 + (40 + 10)/100 = 1.5.
    EXPECT_DOUBLE_EQ(s.waterillusiondmgnc, 4012 * 1.5 * 0.45);
    EXPECT_DOUBLE_EQ(s.waterillusiondmgexp, 4012 * 1.5 * 0.45 * 1.4);
    // Bloomwater Blade: 2000 x 119.62 / 100 = 2392.4, bonus 1.7.
    EXPECT_DOUBLE_EQ(s.bloomwaterbladedmgnc, 2392.4 * 1.7 * 0.45);
    EXPECT_DOUBLE_EQ(s.bloomwaterbladedmgc, 2392.4 * 1.7 * 0.45 * 2);
}

TEST_F(AyatoKit, OptionsActOnTheirAttacksOnly) {
    struct Case {
        const char* name;
        void (*edit)(S&);
        double shunNc, shunC, extraNc, illusionNc;  // before DEF and RES
    };
    const Case cases[] = {
        // No stacks: the ATK part alone.
        {"0 stacks", [](S& s) { s.namisenstacks = 0; }, 2091 * 1.6, 2091 * 1.6 * 2, 9000 * 1.6, 4012 * 1.5},
        // Five stacks: 20000 x 1.11 x 5 / 100 = 1110.
        {"5 stacks", [](S& s) { s.namisenstacks = 5; }, 3201 * 1.6, 3201 * 1.6 * 2, 9000 * 1.6, 4012 * 1.5},
        // The first constellation adds 0.4 to the factor itself.
        {"c1", [](S& s) { s.ayatoc1On = true; }, 2979 * 2.0, 2979 * 2.0 * 2, 9000 * 2.0, 4012 * 1.5},
        // Echoes: 35.28 % of 2000 = 705.6 in the critical value, not 70 %.
        {"echoes", [](S& s) { s.echo4pOn = true; }, 2979 * 1.6, 3684.6 * 1.6 * 2, 9000 * 1.6, 4012 * 1.5},
    };
    for (const Case& c : cases) {
        SetUp();
        c.edit(s);
        pass();
        EXPECT_DOUBLE_EQ(s.shunsuikenhit1dmgnc, c.shunNc * 0.45) << c.name;
        EXPECT_DOUBLE_EQ(s.shunsuikenhit1dmgc, c.shunC * 0.45) << c.name;
        EXPECT_DOUBLE_EQ(s.shunsuikenextradmgnc, c.extraNc * 0.45) << c.name;
        EXPECT_DOUBLE_EQ(s.waterillusiondmgnc, c.illusionNc * 0.45) << c.name;
    }
}

TEST_F(AyatoKit, EchoesAndFullCritMakeTheExpectationTheCriticalValue) {
    s.echo4pOn = true;
    s.allCR = 100;
    pass();
    EXPECT_DOUBLE_EQ(s.shunsuikenhit2dmgexp, s.shunsuikenhit2dmgc);
    EXPECT_DOUBLE_EQ(s.shunsuikenextradmgexp, s.shunsuikenextradmgc);
    s.allCR = 40;
    s.burstCR = 50;  // counts for none of his attacks
    pass();
    EXPECT_DOUBLE_EQ(s.bloomwaterbladedmgexp, 2392.4 * 1.7 * 0.45 * 1.4);
}

TEST_F(AyatoKit, YunJinAddsToEveryShunsuikenValue) {
    s.yunjinqOn = true;
    s.yunjindef = 2000;
    s.yunjinqlv = 10;
    s.yunjinpartynum = 1;
    pass();
    const double yunjin = engine::flatdmg(s, engine::kYunJin).nc;
    ASSERT_GT(yunjin, 0.0);
    EXPECT_DOUBLE_EQ(s.shunsuikenhit1dmgnc, (2979 + yunjin) * 1.6 * 0.45);
    EXPECT_DOUBLE_EQ(s.shunsuikenextradmgexp, (9000 + yunjin) * 1.6 * 0.45 * 1.4);
    EXPECT_DOUBLE_EQ(s.waterillusiondmgnc, 4012 * 1.5 * 0.45);
}

// A fresh state switched to Ayato: his results follow the pass's own totals.
TEST(AyatoGolden, FreshPassAgreesWithTheFormula) {
    S s;
    recompute(s, 10);
    ASSERT_EQ(s.currentcharacter, "ayato");
    ASSERT_EQ(s.eskilllv, 8);
    EXPECT_EQ(s.shunsuikenhit1dmgpercent, 90.41);
    EXPECT_EQ(s.namisendmgbonuspercent, 0.96);
    const double def = engine::enemydeffactor(s);
    const double bonus =
        1 + s.bonusHydroDMGpercent / 100 + s.bonusNormalATKDMGpercent / 100 + s.bonusDMGpercent / 100;
    const double nc = (s.allatk * 90.41 / 100 + s.allHP * 0.96 * 4 / 100) * bonus * def * s.enemyHydrores;
    EXPECT_DOUBLE_EQ(s.shunsuikenhit1dmgnc, nc);
    EXPECT_DOUBLE_EQ(s.shunsuikenhit1dmgc, nc * (1 + s.allCD / 100));
    EXPECT_DOUBLE_EQ(s.shunsuikenhit1dmgexp, nc * engine::dmgexpfactor(s.allCD, s.allCR));
    EXPECT_GT(s.waterillusiondmgnc, 0.0);
    EXPECT_GT(s.bloomwaterbladedmgc, s.bloomwaterbladedmgnc);
}

}  // namespace
