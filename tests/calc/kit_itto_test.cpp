// Arataki Itto's kit: talent rows, the element switch of Royal Descent, the Crimson
// Oni and Redhorn terms and the charged attacks' CRIT DMG of Constellation 6.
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

// Fresh state, Itto's theme: level 80 against 80, talents 8/8/8, his default Redhorn
// Stonethresher r1 (DEF x 40 / 100 on hits and slashes), enemy type 1 (10 % RES).
class IttoGolden : public ::testing::Test {
protected:
    void SetUp() override { recompute(s, 6); }
    // Always starts from the Physical bonus, as Royal Descent is off in a fresh state. CRIT DMG is
    // a parameter, while the rate is the plain allCR, because burst CRIT Rate counts for none of
    // his attacks.
    Factors factors(double typeBonus, double cd) const {
        return {1 + (s.bonusPhysicalDMGpercent + typeBonus + s.bonusDMGpercent) / 100, 0.5, 0.9, cd, s.allCR};
    }
    S s;
};

TEST_F(IttoGolden, EveryAttackAtLevelEight) {
    ASSERT_EQ(s.currentcharacter, "itto");
    ASSERT_EQ(s.weapon, "redhorn");
    EXPECT_DOUBLE_EQ(engine::enemydeffactor(s), 0.5);
    near(s.allatk, 1300.55);
    near(s.alldef, 1082.88);
    // The weapon's flat term, 1082.88 x 40 / 100 = 433.152. It follows DEF and not ATK, so it must
    // be added to the base separately.
    const double atk = s.allatk, red = s.alldef * 40 / 100;
    const Factors normal = factors(s.bonusNormalATKDMGpercent, s.allCD);
    const Factors charged = factors(s.bonusChargedATKDMGpercent, s.allCD);
    const Factors plunge = factors(s.bonusPlungeATKDMGpercent, s.allCD);
    // The flat term is inside the base and is therefore raised by bonus, DEF, RES and CRIT like
    // the rest.
    triple(s.ittohit1dmgnc, s.ittohit1dmgexp, s.ittohit1dmgc, atk * 135.43 / 100 + red, normal);
    triple(s.ittohit2dmgnc, s.ittohit2dmgexp, s.ittohit2dmgc, atk * 130.54 / 100 + red, normal);
    triple(s.ittohit3dmgnc, s.ittohit3dmgexp, s.ittohit3dmgc, atk * 156.64 / 100 + red, normal);
    triple(s.ittohit4dmgnc, s.ittohit4dmgexp, s.ittohit4dmgc, atk * 200.37 / 100 + red, normal);
    triple(s.aratakikesagiricomboslashdmgnc, s.aratakikesagiricomboslashdmgexp, s.aratakikesagiricomboslashdmgc,
           atk * 155.82 / 100 + red, charged);
    triple(s.aratakikesagirifinalslashdmgnc, s.aratakikesagirifinalslashdmgexp, s.aratakikesagirifinalslashdmgc,
           atk * 326.34 / 100 + red, charged);
    triple(s.saichimonjislashdmgnc, s.saichimonjislashdmgexp, s.saichimonjislashdmgc, atk * 154.64 / 100 + red,
           charged);
    // Plunges get no weapon term, so red is missing from these three bases.
    triple(s.ittoplungedmgnc, s.ittoplungedmgexp, s.ittoplungedmgc, atk * 139.88 / 100, plunge);
    triple(s.ittolplungedmgnc, s.ittolplungedmgexp, s.ittolplungedmgc, atk * 279.7 / 100, plunge);
    triple(s.ittohplungedmgnc, s.ittohplungedmgexp, s.ittohplungedmgc, atk * 349.36 / 100, plunge);
    // The one attack here with the Geo bonus although the stance is off. It also takes the skill
    // bonus and no weapon term.
    triple(
        s.masatsuzetsugiakaushiburstdmgnc, s.masatsuzetsugiakaushiburstdmgexp, s.masatsuzetsugiakaushiburstdmgc,
        atk * 491.52 / 100,
        {1 + (s.bonusGeoDMGpercent + s.bonusSkillDMGpercent + s.bonusDMGpercent) / 100, 0.5, 0.9, s.allCD, s.allCR});
    // (1300.55 x 1.3543 + 433.152) x 0.5 x 0.9, with no bonus in effect. Unlike the checks above,
    // this does not move along with the state's own stats.
    near(s.ittohit1dmgnc, 987.51908925);  // the whole pass, pinned
    near(s.aratakikesagirifinalslashdmgc, 6158.68895773);
}

// Hand-set stats: ATK 2000, DEF 2000, CD 150, CR 60, DEF factor 0.5; Geo +40,
// Physical +20, normal +10, charged +20, plunge +30, skill +50; Geo RES 0.7,
// Physical RES 0.8; talents at level 10; a weapon without a flat term.
class IttoKit : public ::testing::Test {
protected:
    // Geo and Physical differ in both bonus and resistance, so the element an attack used can be
    // read from its result.
    void SetUp() override {
        s.currentcharacter = "itto";
        // Replaces his default weapon so that DEF adds nothing unless a case asks for it.
        s.weapon = "homa";
        s.allatk = 2000;
        s.alldef = 2000;
        s.allCD = 150;
        s.allCR = 60;
        s.level = 90;
        s.enemylv = 90;
        s.enemyGeores = 0.7;
        s.enemyPhysicalres = 0.8;
        s.bonusGeoDMGpercent = 40;
        s.bonusPhysicalDMGpercent = 20;
        s.bonusNormalATKDMGpercent = 10;
        s.bonusChargedATKDMGpercent = 20;
        s.bonusPlungeATKDMGpercent = 30;
        s.bonusSkillDMGpercent = 50;
        s.normalatklv = s.eskilllv = s.eburstlv = 10;
    }
    // Talents come first because the attacks read the loaded percentages. The stats stage is not
    // run, so choosing a weapon here changes only its flat term and not the hand-set ATK or DEF.
    void pass() {
        engine::talentMultipliers(s);
        engine::kitAttacks(s);
    }
    S s;
};

TEST_F(IttoKit, TalentRowsAtTheirOwnLevels) {
    // All columns but masatsu follow the normal level; masatsu follows the skill level. The second
    // case uses 10 and 13 to separate them.
    struct Case {
        int normal, skill;
        double hit4, combo, final, saichimonji, hplunge, masatsu;
    };
    const Case cases[] = {
        {1, 1, 117.22, 91.16, 190.92, 90.47, 204.39, 307.2},  // the two charged rows differ
        {10, 13, 231.72, 180.2, 377.4, 178.84, 404.02, 652.8},
        {15, 15, 340.63, 264.89, 554.78, 262.89, 546.61, 729.6},
    };
    for (const Case& c : cases) {
        s.normalatklv = c.normal, s.eskilllv = c.skill;
        // Set again for each case, since the check is that the load leaves this field alone at
        // every level.
        s.chargedattackdmgpercent = 55.5;  // no such row: left as it was
        engine::talentMultipliers(s);
        EXPECT_EQ(s.hit4dmgpercent, c.hit4);
        EXPECT_EQ(s.aratakikesagiricomboslashdmgpercent, c.combo);
        EXPECT_EQ(s.aratakikesagirifinalslashdmgpercent, c.final);
        EXPECT_EQ(s.saichimonjislashdmgpercent, c.saichimonji);
        EXPECT_EQ(s.hplungedmgpercent, c.hplunge);
        EXPECT_EQ(s.masatsuzetsugiakaushiburstdmgpercent, c.masatsu);
        EXPECT_EQ(s.chargedattackdmgpercent, 55.5);
    }
}

// Bases at level 10: hit 1 2000 x 156.62 / 100 = 3132.4; combo 3604; final 7548;
// Saichimonji 3576.8; high plunge 8080.4; Masatsu Zetsugi 11059.2.
TEST_F(IttoKit, OptionsAsCases) {
    // The bases already contain the flat terms of the case. element and res apply to the weapon
    // attacks only, and chargedCd to the three charged slashes.
    struct Case {
        const char* name;
        bool royal, crimson, c6, redhorn;
        double hit, combo, final, saichimonji, hplunge, masatsu;  // bases
        double element, res, chargedCd;
    };
    const Case cases[] = {
        {"plain", false, false, false, false, 3132.4, 3604, 7548, 3576.8, 8080.4, 11059.2, 20, 0.8, 150},
        {"royal descent", true, false, false, false, 3132.4, 3604, 7548, 3576.8, 8080.4, 11059.2, 40, 0.7, 150},
        // 0.35 x 2000 = 700 on the Kesagiri slashes alone
        {"crimson oni", false, true, false, false, 3132.4, 4304, 8248, 3576.8, 8080.4, 11059.2, 20, 0.8, 150},
        // 2000 x (10 x 1 + 30) / 100 = 800 on hits and charged slashes
        {"redhorn", false, false, false, true, 3932.4, 4404, 8348, 4376.8, 8080.4, 11059.2, 20, 0.8, 150},
        {"both terms", false, true, false, true, 3932.4, 5104, 9048, 4376.8, 8080.4, 11059.2, 20, 0.8, 150},
        // 150 + 70: critical 3.2, expectation 1 + 2.2 x 0.6 = 2.32
        {"constellation 6", false, false, true, false, 3132.4, 3604, 7548, 3576.8, 8080.4, 11059.2, 20, 0.8, 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes every option, including the weapon below, so no case depends on its
        // position in the table.
        s.royaldescentOn = c.royal, s.crimsononiOn = c.crimson, s.ittoc6On = c.c6;
        s.weapon = c.redhorn ? "redhorn" : "homa";
        pass();
        // The CRIT Rate is fixed at 60 and CRIT DMG is passed in, because Constellation 6 raises
        // it for charged attacks alone.
        const auto f = [&](double type, double cd) {
            return Factors{1 + (c.element + type) / 100, 0.5, c.res, cd, 60};
        };
        // Uses 150 even in the Constellation 6 case: normal hits must not gain the extra CRIT DMG.
        triple(s.ittohit1dmgnc, s.ittohit1dmgexp, s.ittohit1dmgc, c.hit, f(10, 150));
        triple(s.aratakikesagiricomboslashdmgnc, s.aratakikesagiricomboslashdmgexp, s.aratakikesagiricomboslashdmgc,
               c.combo, f(20, c.chargedCd));
        triple(s.aratakikesagirifinalslashdmgnc, s.aratakikesagirifinalslashdmgexp, s.aratakikesagirifinalslashdmgc,
               c.final, f(20, c.chargedCd));
        // Takes the weapon term and the extra CRIT DMG like the Kesagiri slashes, but its base
        // stays 3576.8 with Crimson Oni.
        triple(s.saichimonjislashdmgnc, s.saichimonjislashdmgexp, s.saichimonjislashdmgc, c.saichimonji,
               f(20, c.chargedCd));
        // Follows the element switch, yet its base is 8080.4 in every case because neither flat
        // term applies.
        triple(s.ittohplungedmgnc, s.ittohplungedmgexp, s.ittohplungedmgc, c.hplunge, f(30, 150));
        // Always Geo, never a flat term.
        triple(s.masatsuzetsugiakaushiburstdmgnc, s.masatsuzetsugiakaushiburstdmgexp,
               s.masatsuzetsugiakaushiburstdmgc, c.masatsu, {1.9, 0.5, 0.7, 150, 60});
    }
}

TEST_F(IttoKit, NormalHitsTakeEchoesAndBurstCritRateCountsNowhere) {
    // Added to the 60 this would reach 100 and give an expectation of 2.5. The 1.9 below, 1 + 1.5
    // x 0.6, shows that it is ignored, also for the skill.
    s.burstCR = 40;
    s.echo4pOn = true;
    pass();
    // Physical 20 and normal 10 make 1.3, followed by DEF 0.5 and RES 0.8.
    const double f = 1.3 * 0.5 * 0.8;
    // The Echoes do not enter the non-crit value.
    near(s.ittohit1dmgnc, 3132.4 * f);
    // 1400 is 70 % of ATK, counted in full on a critical hit and multiplied by its 2.5.
    near(s.ittohit1dmgc, (3132.4 + 1400) * 2.5 * f);
    // The expectation adds 35.28 % of ATK, 705.6, in place of the full 1400.
    near(s.ittohit1dmgexp, (3132.4 + 2000 * 0.3528) * f * 1.9);
    near(s.masatsuzetsugiakaushiburstdmgexp, s.masatsuzetsugiakaushiburstdmgnc * 1.9);
    // A charged slash keeps its plain base of 3604 while the Echoes are on; 1.4 is Physical 20
    // plus charged 20.
    near(s.aratakikesagiricomboslashdmgc, 3604 * 2.5 * 1.4 * 0.5 * 0.8);
}

TEST_F(IttoKit, CriticalValueMultipliesCritBeforeTheFactors) {
    s.allatk = 1234.567;
    // Now differs from ATK, so the flat term is tied to DEF and not just to an equal number.
    s.alldef = 987.65;
    s.allCD = 123.4;
    s.crimsononiOn = true;
    pass();
    // 180.2 is the combo row at level 10. The Crimson Oni term is added after the division by 100,
    // as an amount and not as further percent.
    const double base = 1234.567 * 180.2 / 100 + 0.35 * 987.65;
    // Computed by the engine's own function to get identical rounding: Physical 20, charged 20,
    // general 0.
    const double bonus = engine::dmgbonusfactor(20, 20, 0);
    // Compared exactly, so CRIT has to multiply the complete base, flat term included, before
    // bonus, DEF and RES. Another order can differ in the last digit.
    EXPECT_EQ(s.aratakikesagiricomboslashdmgc, base * (1 + 123.4 / 100) * bonus * 0.5 * 0.8);
}

}  // namespace
