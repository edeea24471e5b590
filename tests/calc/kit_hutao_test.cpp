// Hu Tao's kit: talent rows, the element switch of Paramita Papilio, Blood Blossom's
// HP term and Spirit Soother's low-HP multiplier.
#include <gtest/gtest.h>

#include "calc/engine/pipeline.h"
#include "calc/engine/stages.h"
#include "calc/kits/kit.h"
#include "kit_triple_support.h"

namespace {

using namespace calc;
using S = MyHomePageState;

using kit_test::Factors;
using kit_test::near;
using kit_test::triple;

// Fresh state, Hu Tao's theme: level 80 against 80, talents 8/8/8, Staff of Homa r1,
// enemy type 1 (10 % RES everywhere). The stats come from the earlier stages; the
// attacks below repeat her table at level 8 by hand.
class HutaoGolden : public ::testing::Test {
protected:
    void SetUp() override { recompute(s, 4); }
    // Builds the expected multipliers in the order bonus, DEF, RES, CRIT DMG, CRIT Rate. DEF is
    // (80 + 100) / (180 + 180) = 0.5. The rate is a parameter because skill and burst add the
    // burst CRIT Rate and weapon attacks do not.
    Factors factors(double elementBonus, double typeBonus, double cr) const {
        return {1 + (elementBonus + typeBonus + s.bonusDMGpercent) / 100, 180.0 / 360, 0.9, s.allCD, cr};
    }
    S s;
};

TEST_F(HutaoGolden, StatsTheDamageReads) {
    ASSERT_EQ(s.currentcharacter, "hutao");
    EXPECT_EQ(s.weapon, "homa");
    EXPECT_EQ(s.enemyPhysicalres, 0.9);
    EXPECT_EQ(s.enemyPyrores, 0.9);
    EXPECT_DOUBLE_EQ(calc::engine::enemydeffactor(s), 0.5);
    // The stats are pinned apart from the damage, so a failure here points to the earlier stages
    // and not to the kit.
    near(s.allatk, 1398.6776);
    near(s.allHP, 21245.2);
    near(s.allCR, 45);
    near(s.allCD, 201.3);
    // At zero the burst rate cannot change an expectation, so this fixture gives the same numbers
    // with or without it; the hand-set cases further down give it a value.
    EXPECT_EQ(s.burstCR, 0.0);
}

TEST_F(HutaoGolden, PhysicalWeaponAttacksAtLevelEight) {
    const double atk = s.allatk;
    // All three sets use the Physical bonus, because Paramita Papilio is off in a fresh state.
    // They differ only in the attack type.
    const Factors normal = factors(s.bonusPhysicalDMGpercent, s.bonusNormalATKDMGpercent, s.allCR);
    const Factors charged = factors(s.bonusPhysicalDMGpercent, s.bonusChargedATKDMGpercent, s.allCR);
    const Factors plunge = factors(s.bonusPhysicalDMGpercent, s.bonusPlungeATKDMGpercent, s.allCR);
    triple(s.hutaohit1dmgnc, s.hutaohit1dmgexp, s.hutaohit1dmgc, atk * 74.06 / 100, normal);
    triple(s.hutaohit2dmgnc, s.hutaohit2dmgexp, s.hutaohit2dmgc, atk * 76.22 / 100, normal);
    triple(s.hutaohit3dmgnc, s.hutaohit3dmgexp, s.hutaohit3dmgc, atk * 96.43 / 100, normal);
    triple(s.hutaohit4dmgnc, s.hutaohit4dmgexp, s.hutaohit4dmgc, atk * 103.68 / 100, normal);
    triple(s.hutaohit5dmgnc, s.hutaohit5dmgexp, s.hutaohit5dmgc, atk * 108.16 / 100, normal);
    triple(s.hutaochargedatkdmgnc, s.hutaochargedatkdmgexp, s.hutaochargedatkdmgc, atk * 214.76 / 100, charged);
    triple(s.hutaoplungedmgnc, s.hutaoplungedmgexp, s.hutaoplungedmgc, atk * 103.33 / 100, plunge);
    triple(s.hutaolplungedmgnc, s.hutaolplungedmgexp, s.hutaolplungedmgc, atk * 206.62 / 100, plunge);
    triple(s.hutaohplungedmgnc, s.hutaohplungedmgexp, s.hutaohplungedmgc, atk * 258.08 / 100, plunge);
    EXPECT_EQ(s.hit6dmgpercent, 135.78);    // loaded for the generic attacks only
    // The comparisons above take ATK and bonuses from the state itself, so they would follow a
    // drift in those. This fixed number does not: 1398.6776 x 0.7406 x 0.5 x 0.9, with no bonus in
    // effect.
    near(s.hutaohit1dmgnc, 466.137283752);  // the whole pass, pinned
}

TEST_F(HutaoGolden, SkillAndBurstAreAlwaysPyro) {
    // The stance is off just as for the weapon attacks above, yet the Pyro bonus applies here.
    triple(s.bloodblossomdmgnc, s.bloodblossomdmgexp, s.bloodblossomdmgc, s.allatk * 102.4 / 100,
           factors(s.bonusPyroDMGpercent, s.bonusSkillDMGpercent, s.allCR + s.burstCR));
    triple(s.spiritsootherdmgnc, s.spiritsootherdmgexp, s.spiritsootherdmgc, s.allatk * 446.74 / 100,
           factors(s.bonusPyroDMGpercent, s.bonusBurstDMGpercent, s.allCR + s.burstCR));
}

// Hand-set stats: ATK 2000, HP 30000, CD 100, CR 40, DEF factor 0.5; Pyro +50, Physical
// +20, normal +10, charged +20, plunge +30, skill +40, burst +60; Pyro RES 0.9,
// Physical RES 0.8.
class HutaoKit : public ::testing::Test {
protected:
    // Pyro and Physical get different bonuses and resistances, so an attack that takes either from
    // the wrong element misses its expected value.
    void SetUp() override {
        s.currentcharacter = "hutao";
        s.allatk = 2000;
        s.allHP = 30000;
        s.allCD = 100;
        s.allCR = 40;
        s.level = 90;
        s.enemylv = 90;
        s.enemyPyrores = 0.9;
        s.enemyPhysicalres = 0.8;
        s.bonusPyroDMGpercent = 50;
        s.bonusPhysicalDMGpercent = 20;
        s.bonusNormalATKDMGpercent = 10;
        s.bonusChargedATKDMGpercent = 20;
        s.bonusPlungeATKDMGpercent = 30;
        s.bonusSkillDMGpercent = 40;
        s.bonusBurstDMGpercent = 60;
        // Talents are set through levels and not as percentages, since pass() loads the rows again
        // and would overwrite them.
        s.normalatklv = s.eskilllv = s.eburstlv = 10;
    }
    // The attacks read the percentages loaded just before, so the two calls cannot change places.
    // Stats and resistances are not derived, which keeps the fixture's values.
    void pass() {
        engine::talentMultipliers(s);
        engine::kitAttacks(s);
    }
    S s;
};

TEST_F(HutaoKit, TalentRowsAtTheirOwnLevels) {
    // hit1, charged, hplunge and hit6 follow the normal level, blossom the skill level, soother
    // and low the burst level. The second case has three different levels to tell them apart.
    struct Case {
        int normal, skill, burst;
        double hit1, charged, hplunge, blossom, soother, low, hit6;
    };
    const Case cases[] = {
        {1, 1, 1, 46.89, 135.96, 163.39, 64, 303.27, 379.09, 85.96},
        {10, 4, 12, 83.65, 242.57, 291.5, 80, 541.17, 676.95, 153.36},
        {15, 15, 15, 107.63, 312.09, 375.05, 152, 611.99, 764.99, 197.31},
    };
    for (const Case& c : cases) {
        s.normalatklv = c.normal, s.eskilllv = c.skill, s.eburstlv = c.burst;
        engine::talentMultipliers(s);
        EXPECT_EQ(s.hit1dmgpercent, c.hit1);
        EXPECT_EQ(s.chargedattackdmgpercent, c.charged);
        EXPECT_EQ(s.hplungedmgpercent, c.hplunge);
        EXPECT_EQ(s.bloodblossomdmgpercent, c.blossom);
        EXPECT_EQ(s.spiritsootherdmgpercent, c.soother);
        EXPECT_EQ(s.spiritsootherlowhpdmgpercent, c.low);
        EXPECT_EQ(s.hit6dmgpercent, c.hit6);
    }
}

TEST_F(HutaoKit, ParamitaPapilioTurnsWeaponAttacksPyro) {
    // The bonus and the resistance have to switch together. Hit 1 goes from 1.3 x 0.5 x 0.8 to 1.6
    // x 0.5 x 0.9; changing only one of them would match neither case.
    struct Case {
        bool on;
        double elementBonus, res;
    };
    const Case cases[] = {{false, 20, 0.8}, {true, 50, 0.9}};
    for (const Case& c : cases) {
        s.paramitapapilioOn = c.on;
        pass();
        // hit 1 at level 10: 2000 x 83.65 / 100 = 1673; charged 2000 x 242.57 / 100 = 4851.4
        triple(s.hutaohit1dmgnc, s.hutaohit1dmgexp, s.hutaohit1dmgc, 1673,
               {1 + (c.elementBonus + 10) / 100, 0.5, c.res, 100, 40});
        // The attack type is kept when the element turns: the charged bonus of 20 is added to 20
        // or to 50, giving 1.4 or 1.7.
        triple(s.hutaochargedatkdmgnc, s.hutaochargedatkdmgexp, s.hutaochargedatkdmgc, 4851.4,
               {1 + (c.elementBonus + 20) / 100, 0.5, c.res, 100, 40});
        // 5830 is 2000 x 291.5 / 100, and its bonus factor is 1.5 without the stance and 1.8 with
        // it.
        triple(s.hutaohplungedmgnc, s.hutaohplungedmgexp, s.hutaohplungedmgc, 5830,
               {1 + (c.elementBonus + 30) / 100, 0.5, c.res, 100, 40});
        // The skill stays Pyro: 2000 x 115.2 / 100 = 2304.
        triple(s.bloodblossomdmgnc, s.bloodblossomdmgexp, s.bloodblossomdmgc, 2304, {1.9, 0.5, 0.9, 100, 40});
    }
}

TEST_F(HutaoKit, OptionsOnBlossomAndSoother) {
    // The bases are finished amounts before the multipliers. rate is the plain sum of both CRIT
    // Rates, not yet capped: 40 + 90 = 130 in the last case.
    struct Case {
        const char* name;
        bool lowhp, c2;
        double burstCR, blossomBase, sootherBase, rate;
    };
    const Case cases[] = {
        // soother 2000 x 493.95 / 100 = 9879, low HP 2000 x 617.44 / 100 = 12348.8
        {"plain", false, false, 0, 2304, 9879, 40},
        {"low hp", true, false, 0, 2304, 12348.8, 40},
        // C2: + 30000 x 10 / 100 = 3000 in all three values
        {"constellation 2", false, true, 0, 5304, 9879, 40},
        // burst CRIT Rate counts for skill and burst expectations, capped at 100
        {"burst crit rate", false, false, 30, 2304, 9879, 70},
        {"capped", false, false, 90, 2304, 9879, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All options are set in every case, so nothing carries over from the one before. Low HP
        // selects another row for the burst in place of the normal one, while Constellation 2 adds
        // to the skill only.
        s.lowhpOn = c.lowhp, s.hutaoc2On = c.c2, s.burstCR = c.burstCR;
        pass();
        triple(s.bloodblossomdmgnc, s.bloodblossomdmgexp, s.bloodblossomdmgc, c.blossomBase,
               {1.9, 0.5, 0.9, 100, c.rate});
        // 2.1 is 1 + (50 + 60) / 100. The burst base stays 9879 under Constellation 2, as the HP
        // term belongs to Blood Blossom.
        triple(s.spiritsootherdmgnc, s.spiritsootherdmgexp, s.spiritsootherdmgc, c.sootherBase,
               {2.1, 0.5, 0.9, 100, c.rate});
        // ...but not for the normal hits.
        near(s.hutaohit1dmgexp, s.hutaohit1dmgnc * 1.4);
    }
}

TEST_F(HutaoKit, NormalHitsTakeYunJinAndEchoesTheOthersDoNot) {
    pass();
    // Taken before the option is on. One value is expected to stay for the hit's non-crit and one
    // for the charged attack, so both need a reference.
    const double hit = s.hutaohit1dmgnc, charged = s.hutaochargedatkdmgc;
    s.echo4pOn = true;
    pass();
    const double f = 1.3 * 0.5 * 0.8;  // physical + normal, DEF, RES
    // The non-crit value leaves the Echoes out; they appear only in the other two.
    near(s.hutaohit1dmgnc, hit);
    // A critical value counts the full 70 % of ATK, 1400, added to the base before CRIT and the
    // factors.
    near(s.hutaohit1dmgc, (1673 + 2000 * 0.7) * 2 * f);
    // The expectation uses an averaged share instead, 35.28 % of ATK or 705.6, so it can no longer
    // be derived from the non-crit value times 1.4.
    near(s.hutaohit1dmgexp, (1673 + 2000 * 0.3528) * f * 1.4);
    near(s.hutaochargedatkdmgc, charged);
}

TEST_F(HutaoKit, CriticalValueMultipliesCritBeforeTheFactors) {
    // Uneven numbers make the rounding depend on the order of the multiplications, which round
    // ones could hide.
    s.allatk = 1234.567;
    s.allCD = 123.4;
    pass();
    const double base = 1234.567 * 115.2 / 100;
    // Taken from the engine so that the bonus factor carries the same rounding as in the kit: Pyro
    // 50, skill 40, general 0.
    const double bonus = engine::dmgbonusfactor(50, 40, 0);
    // An exact comparison, so the order is part of the result: base, CRIT, bonus, DEF, RES.
    // Regrouping the product in the kit can change the last digit and fail here.
    EXPECT_EQ(s.bloodblossomdmgc, base * (1 + 123.4 / 100) * bonus * 0.5 * 0.9);
}

TEST_F(HutaoKit, ResultsKeepTheirValuesWhileAnotherCharacterIsShown) {
    pass();
    const double blossom = s.bloodblossomdmgnc;
    s.currentcharacter = "itto";
    // A new calculation with this ATK would give a different number, so equality means that the
    // other character's pass left the field alone.
    s.allatk = 9999;
    pass();
    EXPECT_EQ(s.bloodblossomdmgnc, blossom);
}

}  // namespace
