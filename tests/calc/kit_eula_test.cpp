// Eula's kit: talent rows (one of them whole resistance points), her three Cryo skill
// attacks, the Cryo burst and the two physical sword attacks.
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

// A fresh state switched to Eula (theme 5), talents 8/8/8. The totals are the stats
// stage's; what is checked here is the kit's arithmetic on them.
TEST(EulaGolden, FreshStateAttacks) {
    S s;
    // Everything below relies on this call: it selects the character and fills the talent rows,
    // stats and attack results in one go, so no stage is run by hand here.
    recompute(s, 5);
    ASSERT_EQ(s.currentcharacter, "eula");
    ASSERT_EQ(s.eskilllv, 8);
    ASSERT_EQ(s.eburstlv, 8);
    // The rows are compared exactly because a table value should reach its field unchanged; any
    // arithmetic on the way would show up here.
    EXPECT_EQ(s.icetidevortexpressdmgpercent, 234.24);
    EXPECT_EQ(s.icetidevortexholddmgpercent, 392.96);
    EXPECT_EQ(s.icewhirlbranddmgpercent, 153.6);
    EXPECT_EQ(s.icetideresdecreasepercent, 23);
    EXPECT_EQ(s.glacialilluminationdmgpercent, 446.74);
    EXPECT_EQ(s.lightfallswordbasedmgpercent, 627.4);
    EXPECT_EQ(s.lighyfallswordperstackdmgpercent, 128.18);
    EXPECT_EQ(s.chargedattackspinningdmgpercent, 117.6);
    // With no stacks the sword's multiplier is the base row alone, which is why its expected value
    // below leaves out the per-stack row.
    EXPECT_EQ(s.glacialilluminationstacks, 0);

    const double def = engine::enemydeffactor(s);
    // Expected-damage factor: the CRIT DMG share is weighted by the CRIT Rate, which counts as 100
    // at most. CD 100 with CR 40 would give 1 + 1 x 0.4 = 1.4.
    const double expf = 1 + s.allCD / 100 * std::min(s.allCR, 100.0) / 100;
    // Checks one attack in the order non-crit, expectation, critical. All six parameters are
    // doubles, so a swapped argument still compiles. The base is stat x percent before any bonus,
    // the bonuses arrive as one sum in percent, and res is the remaining multiplier rather than a
    // resistance in percent.
    auto check = [&](double nc, double exp, double c, double base, double bonusSum, double res) {
        const double plain = base * (1 + bonusSum / 100) * def * res;
        near(nc, plain);
        near(c, plain * (1 + s.allCD / 100));
        near(exp, plain * expf);
    };
    // Bonuses of different kinds add up before they multiply, so 50 + 10 + 0 gives x 1.6 and not
    // 1.5 x 1.1.
    const double skill = s.bonusCryoDMGpercent + s.bonusSkillDMGpercent + s.bonusDMGpercent;
    // Both sword attacks share this sum, so Roiling Rime takes the burst bonus too although its
    // row is read at half strength.
    const double physical = s.bonusPhysicalDMGpercent + s.bonusDMGpercent + s.bonusBurstDMGpercent;
    check(s.icetidevortexpressdmgnc, s.icetidevortexpressdmgexp, s.icetidevortexpressdmgc, s.allatk * 234.24 / 100,
          skill, s.enemyCryores);
    check(s.icetidevortexholddmgnc, s.icetidevortexholddmgexp, s.icetidevortexholddmgc, s.allatk * 392.96 / 100,
          skill, s.enemyCryores);
    check(s.icewhirlbranddmgnc, s.icewhirlbranddmgexp, s.icewhirlbranddmgc, s.allatk * 153.6 / 100, skill,
          s.enemyCryores);
    // Roiling Rime at half the sword's base: 627.4 / 2 = 313.7 %.
    check(s.roilingrimedmgnc, s.roilingrimedmgexp, s.roilingrimedmgc, s.allatk * 627.4 / 200, physical,
          s.enemyPhysicalres);
    // The burst's own hit stays Cryo: it shares the burst bonus with the swords but not their
    // element bonus or their resistance.
    check(s.glacialilluminationdmgnc, s.glacialilluminationdmgexp, s.glacialilluminationdmgc, s.allatk * 446.74 / 100,
          s.bonusCryoDMGpercent + s.bonusDMGpercent + s.bonusBurstDMGpercent, s.enemyCryores);
    check(s.lightfallsworddmgnc, s.lightfallsworddmgexp, s.lightfallsworddmgc, s.allatk * 627.4 / 100, physical,
          s.enemyPhysicalres);
    // Keeps the comparisons above from passing on zeros, since a zero stat would make both sides
    // of each one equal.
    EXPECT_GT(s.lightfallsworddmgnc, 0.0);
}

// ATK 2000, CD 100, CR 40; cryo +50, physical +40, skill +10, burst +30; DEF factor
// 0.5, cryo RES 0.9, physical RES 0.8; talents 10/10/10.
class EulaKit : public ::testing::Test {
protected:
    // These fields are written directly because the fixture never runs the stats or resistance
    // stages, which would replace them.
    void SetUp() override {
        s.currentcharacter = "eula";
        s.allatk = 2000;
        s.allCD = 100;
        s.allCR = 40;
        // Equal levels give the DEF factor (90 + 100) / (190 + 190) = 0.5.
        s.level = 90;
        s.enemylv = 90;
        s.enemyCryores = 0.9;
        // Differs from the Cryo value on purpose of the arithmetic: 0.5 x 0.8 = 0.4 for the swords
        // against 0.5 x 0.9 = 0.45 for Cryo, so an attack using the wrong element gives another
        // number.
        s.enemyPhysicalres = 0.8;
        s.bonusCryoDMGpercent = 50;
        s.bonusPhysicalDMGpercent = 40;
        s.bonusSkillDMGpercent = 10;
        s.bonusBurstDMGpercent = 30;
        s.normalatklv = s.eskilllv = s.eburstlv = 10;
        s.shenheatk = 3000;
        s.shenheelv = 10;  // shenheemap[10] = 82.18: quill 2465.4
    }
    // The order matters: the attacks multiply by the percentages that the first call loads, so
    // after a level change the reverse order would use the old rows.
    void pass() {
        engine::talentMultipliers(s);
        engine::kitAttacks(s);
    }
    S s;
};

TEST_F(EulaKit, TalentRowsAtTheirLevels) {
    // press, brand and res follow the skill level, base and perStack the burst level. The third
    // case sets the levels apart (11 and 13), so a row read at the wrong one is caught.
    struct Case {
        int skill, burst;
        double press, brand;
        int res;
        double base, perStack;
    };
    const Case cases[] = {
        {1, 1, 146.4, 96, 16, 367.05, 74.99},
        {10, 10, 263.52, 172.8, 25, 725.56, 148.24},
        {11, 13, 278.16, 182.4, 25, 922.27, 188.43},
        {15, 15, 347.7, 228, 25, 1066.57, 217.91},
    };
    for (const Case& c : cases) {
        s.eskilllv = c.skill, s.eburstlv = c.burst;
        // Loading is enough here, since only percentages are compared and no damage is needed.
        engine::talentMultipliers(s);
        EXPECT_EQ(s.icetidevortexpressdmgpercent, c.press);
        EXPECT_EQ(s.icewhirlbranddmgpercent, c.brand);
        EXPECT_EQ(s.icetideresdecreasepercent, c.res);
        EXPECT_EQ(s.lightfallswordbasedmgpercent, c.base);
        EXPECT_EQ(s.lighyfallswordperstackdmgpercent, c.perStack);
    }
}

TEST_F(EulaKit, ResistanceRowLoadsForEulaOnly) {
    s.currentcharacter = "ayaka";
    // The skill level is 10, where Eula's row holds 25, so a load would overwrite this 19 visibly.
    s.icetideresdecreasepercent = 19;
    engine::talentMultipliers(s);
    EXPECT_EQ(s.icetideresdecreasepercent, 19);
}

// Options against the six attacks. Skill press 2000 x 263.52 / 100 = 5270.4 (x 1.6 x 0.45);
// glacial 9879 (x 1.8 x 0.45); roiling 2000 x 725.56 / 200 = 7255.6 (x 1.7 x 0.4);
// lightfall 14511.2 at 0 stacks, (725.56 + 30 x 148.24) x 20 = 103455.2 at 30 (x 1.7 x 0.4).
TEST_F(EulaKit, OptionsAgainstEachAttack) {
    // cryoFlat is added to the base of the four Cryo attacks before the multipliers. swordBonus is
    // the whole bonus factor of the two physical attacks, and lightfallBase already contains the
    // stacks.
    struct Case {
        const char* name;
        bool quill, c4;
        int stacks;
        double cryoFlat, swordBonus, lightfallBase;
    };
    // clang-format off
    const Case cases[] = {
        {"plain", false, false, 0, 0, 1.7, 14511.2},
        {"30 stacks", false, false, 30, 0, 1.7, 103455.2},
        {"constellation 4", false, true, 0, 0, 1.95, 14511.2},
        {"quill", true, false, 0, 2465.4, 1.7, 14511.2},
        {"all", true, true, 30, 2465.4, 1.95, 103455.2},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The quill is switched on by this flag alone; the Shenhe stats from SetUp have no effect
        // while it is off.
        s.shenheeholdOn = c.quill;
        s.eulac4On = c.c4;
        s.glacialilluminationstacks = c.stacks;
        pass();
        // 1.6 is 1 + (50 + 10) / 100 and 0.45 is DEF 0.5 x RES 0.9. The quill sits inside the
        // brackets, so it is scaled by both.
        near(s.icetidevortexpressdmgnc, (5270.4 + c.cryoFlat) * 1.6 * 0.45);
        near(s.icetidevortexholddmgc, (2000 * 442.08 / 100 + c.cryoFlat) * 1.6 * 0.45 * 2);
        // 3456 is 2000 x 172.8 / 100, and 1.4 is the expectation at CD 100 and CR 40.
        near(s.icewhirlbranddmgexp, (3456 + c.cryoFlat) * 1.6 * 0.45 * 1.4);
        // Keeps 1.8 in the constellation cases as well: the 25 points that lift the swords from
        // 1.7 to 1.95 do not reach this hit.
        near(s.glacialilluminationdmgnc, (9879 + c.cryoFlat) * 1.8 * 0.45);
        // The base is the same at 30 stacks, because stacks count for Lightfall Sword only.
        near(s.roilingrimedmgnc, 7255.6 * c.swordBonus * 0.4);
        near(s.roilingrimedmgexp, 7255.6 * c.swordBonus * 0.4 * 1.4);
        near(s.lightfallsworddmgnc, c.lightfallBase * c.swordBonus * 0.4);
        near(s.lightfallsworddmgc, c.lightfallBase * c.swordBonus * 0.4 * 2);
    }
}

TEST_F(EulaKit, BurstCritRateHasNoEffect) {
    s.allCR = 70;
    // Added to 70 this would pass the cap and give a factor of 2; the 1.7 expected below shows
    // that it is left out.
    s.burstCR = 40;
    pass();
    near(s.glacialilluminationdmgexp, s.glacialilluminationdmgnc * 1.7);
    near(s.lightfallsworddmgexp, s.lightfallsworddmgnc * 1.7);
    s.allCR = 100;
    pass();
    // At a CRIT Rate of 100 the expectation and the critical value must meet.
    EXPECT_DOUBLE_EQ(s.lightfallsworddmgexp, s.lightfallsworddmgc);
    EXPECT_DOUBLE_EQ(s.icetidevortexpressdmgexp, s.icetidevortexpressdmgc);
}

// Default enemy: 10 % everywhere. Grimheart1 lowers physical and cryo by the row at the
// skill level in the same recompute: level 8 -> 10 - 23 = -13 -> 1 + 0.065; level 12 ->
// 10 - 25 = -15 -> 1 + 0.075.
TEST(EulaRecompute, GrimheartFollowsTheSkillLevel) {
    struct Case {
        int skill;
        int points;
        double res;
    };
    const Case cases[] = {{8, 23, 1.065}, {12, 25, 1.075}, {15, 25, 1.075}};
    // One state serves all cases, so each recompute has to build the resistances anew. A reduction
    // that piled up would miss 1.075 in the second case.
    S s;
    s.grimheart1On = true;
    for (const Case& c : cases) {
        s.eskilllv = c.skill;
        // The reduction must use the row loaded within this same call. Points left from the
        // previous level would still give 1.065 at level 12.
        recompute(s, 5);
        EXPECT_EQ(s.icetideresdecreasepercent, c.points);
        near(s.enemyPhysicalres, c.res);
        near(s.enemyCryores, c.res);
        // Multiplies by the case's own res instead of the state's field, so the damage is also
        // tied to the lowered resistance. The burst level is untouched and no stacks are set.
        const double plain = s.allatk * s.lightfallswordbasedmgpercent / 100 *
                             (1 + (s.bonusPhysicalDMGpercent + s.bonusDMGpercent + s.bonusBurstDMGpercent) / 100) *
                             engine::enemydeffactor(s) * c.res;
        near(s.lightfallsworddmgnc, plain);
    }
}

}  // namespace
