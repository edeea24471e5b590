// Tartaglia's kit: a full pass from a fresh state against the tables by hand, the
// melee loop, and the Echoes and Yun Jin flats on the normal-attack kinds only.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/engine/pipeline.h"
#include "calc/engine/stages.h"
#include "calc/kits/kit.h"
#include "kit_triple_support.h"

namespace {

using namespace calc;
using S = MyHomePageState;

// The theme number passed to recompute, which selects the character; the first test asserts that
// it leads to "tartaglia".
constexpr int kTartagliaTheme = 14;

using kit_test::near;

// Fresh state: Tartaglia 80 with Polar Star 80 r1 (his default weapon), levels 80
// against 80 (DEF factor 0.5), enemy type 1 (Hydro RES 0.9), talents 8/8/8. Bonuses by
// hand: Hydro 21.6 (level 80), skill and burst + 12 (polar star r1), nothing else; ATK,
// CR and CD are the stat stages' (tested there).
class TartagliaGolden : public ::testing::Test {
protected:
    void SetUp() override { recompute(s, kTartagliaTheme); }
    // The arguments run non-critical, expectation, critical. All are doubles, so the compiler
    // can't catch a swapped pair. The multiplier is written by hand at the call, while ATK, crit
    // stats and bonuses are read from the computed state.
    void triple(double nc, double exp, double c, double multiplier, double typeBonus) {
        const double base = s.allatk * multiplier / 100;
        // Bonuses are added together before multiplying. With Hydro 21.6 and a type bonus of 12
        // the factor is 1.336, against 1.216 without one, so a skill or burst attack computed as a
        // normal attack would miss. DEF 0.5 and RES 0.9 are literals to keep the check independent
        // of the engine's own factors.
        const double plain = base * (1 + (s.bonusHydroDMGpercent + typeBonus + s.bonusDMGpercent) / 100) * 0.5 * 0.9;
        near(nc, plain);
        near(c, plain * (1 + s.allCD / 100));
        near(exp, plain * (1 + s.allCD / 100 * std::min(s.allCR, 100.0) / 100));
    }
    S s;
};

TEST_F(TartagliaGolden, TalentRowsAtLevelEight) {
    ASSERT_EQ(s.currentcharacter, "tartaglia");
    // Bonuses are sums of several sources, so they are compared within a tolerance. The talent
    // percentages further down are read straight from a table and must match exactly.
    near(s.bonusHydroDMGpercent, 21.6);
    near(s.bonusSkillDMGpercent, 12);
    near(s.bonusBurstDMGpercent, 12);
    EXPECT_EQ(s.bonusNormalATKDMGpercent, 0.0);
    EXPECT_EQ(s.bonusChargedATKDMGpercent, 0.0);
    EXPECT_EQ(s.bonusDMGpercent, 0.0);
    EXPECT_EQ(s.hit1dmgpercent, 70.56);
    EXPECT_EQ(s.hit6dmgpercent, 124.36);
    EXPECT_EQ(s.plungedmgpercent, 109.28);
    EXPECT_EQ(s.hplungedmgpercent, 272.93);
    EXPECT_EQ(s.tartagliacaimdmgpercent, 198.4);
    EXPECT_EQ(s.riptideflashdmgpercent, 19.84);
    EXPECT_EQ(s.riptideburstdmgpercent, 99.2);
    EXPECT_EQ(s.ragingtidestancechangedmgpercent, 115.2);
    EXPECT_EQ(s.ragingtidehit1dmgpercent, 66.44);
    EXPECT_EQ(s.ragingtidehit6dmgpercent, 124.95);
    EXPECT_EQ(s.ragingtidechargedatkdmgpercent, 225.94);
    EXPECT_EQ(s.riptideslashdmgpercent, 102.9);
    EXPECT_EQ(s.havocobliterationmeleedmgpercent, 742.4);
    EXPECT_EQ(s.havocobliterationrangeddmgpercent, 605.44);
    EXPECT_EQ(s.riptideblastdmgpercent, 192.0);
    // He has a sixth generic hit.
    EXPECT_GT(s.hit6dmgnc, 0.0);
}

TEST_F(TartagliaGolden, ResiduesOfTheTableAreKept) {
    S t;
    // The level is set before recompute and must survive it, because the talent row is looked up
    // during the pass.
    t.eskilllv = 13;
    recompute(t, kTartagliaTheme);
    // The two literals are neighbouring doubles that differ by far less than the tolerance of
    // near, so exact comparison is needed to tell them apart. Tidying the table entry to 175.1
    // would break both checks.
    EXPECT_EQ(t.ragingtidehit6dmgpercent, 175.10000000000002);
    EXPECT_NE(t.ragingtidehit6dmgpercent, 175.1);
    t.eskilllv = 10;
    // The same state goes through a second full pass, so the level 10 entry has to replace the
    // level 13 one left by the first.
    recompute(t, kTartagliaTheme);
    EXPECT_EQ(t.ragingtidechargedatkdmgpercent, 261.28999999999996);
}

TEST_F(TartagliaGolden, FifteenHydroAttacks) {
    // The four type bonuses are read once and passed according to how the attack is classed, not
    // how it is named: Riptide Flash and Riptide Burst take the normal bonus, Riptide Slash the
    // skill bonus and Riptide Blast the burst bonus.
    const double normal = s.bonusNormalATKDMGpercent, charged = s.bonusChargedATKDMGpercent;
    const double skill = s.bonusSkillDMGpercent, burst = s.bonusBurstDMGpercent;
    triple(s.tartagliacaimdmgnc, s.tartagliacaimdmgexp, s.tartagliacaimdmgc, 198.4, charged);
    triple(s.riptideflashdmgnc, s.riptideflashdmgexp, s.riptideflashdmgc, 19.84, normal);
    triple(s.riptideburstdmgnc, s.riptideburstdmgexp, s.riptideburstdmgc, 99.2, normal);
    triple(s.ragingtidestancechangedmgnc, s.ragingtidestancechangedmgexp, s.ragingtidestancechangedmgc, 115.2, skill);
    triple(s.ragingtidehit1dmgnc, s.ragingtidehit1dmgexp, s.ragingtidehit1dmgc, 66.44, normal);
    triple(s.ragingtidehit2dmgnc, s.ragingtidehit2dmgexp, s.ragingtidehit2dmgc, 71.15, normal);
    triple(s.ragingtidehit3dmgnc, s.ragingtidehit3dmgexp, s.ragingtidehit3dmgc, 96.29, normal);
    triple(s.ragingtidehit4dmgnc, s.ragingtidehit4dmgexp, s.ragingtidehit4dmgc, 102.46, normal);
    triple(s.ragingtidehit5dmgnc, s.ragingtidehit5dmgexp, s.ragingtidehit5dmgc, 94.52, normal);
    triple(s.ragingtidehit6dmgnc, s.ragingtidehit6dmgexp, s.ragingtidehit6dmgc, 124.95, normal);
    triple(s.ragingtidechargedatkdmgnc, s.ragingtidechargedatkdmgexp, s.ragingtidechargedatkdmgc, 225.94, charged);
    triple(s.riptideslashdmgnc, s.riptideslashdmgexp, s.riptideslashdmgc, 102.9, skill);
    triple(s.havocobliterationmeleedmgnc, s.havocobliterationmeleedmgexp, s.havocobliterationmeleedmgc, 742.4, burst);
    triple(s.havocobliterationrangeddmgnc, s.havocobliterationrangeddmgexp, s.havocobliterationrangeddmgc, 605.44,
           burst);
    triple(s.riptideblastdmgnc, s.riptideblastdmgexp, s.riptideblastdmgc, 192, burst);
}

TEST_F(TartagliaGolden, LoopIsTheSixRagingTideHitsOnce) {
    // The comparison is exact, and floating-point addition depends on order. The terms are
    // therefore added from hit 1 to hit 6, and an engine sum in another order could differ in the
    // last digit although the hits are the same.
    EXPECT_EQ(s.ragingtidenatkalldmgnc, s.ragingtidehit1dmgnc + s.ragingtidehit2dmgnc + s.ragingtidehit3dmgnc +
                                            s.ragingtidehit4dmgnc + s.ragingtidehit5dmgnc + s.ragingtidehit6dmgnc);
    EXPECT_EQ(s.ragingtidenatkalldmgexp, s.ragingtidehit1dmgexp + s.ragingtidehit2dmgexp + s.ragingtidehit3dmgexp +
                                             s.ragingtidehit4dmgexp + s.ragingtidehit5dmgexp +
                                             s.ragingtidehit6dmgexp);
    EXPECT_EQ(s.ragingtidenatkalldmgc, s.ragingtidehit1dmgc + s.ragingtidehit2dmgc + s.ragingtidehit3dmgc +
                                           s.ragingtidehit4dmgc + s.ragingtidehit5dmgc + s.ragingtidehit6dmgc);
}

// Stage-level, stats by hand: ATK 1000, CD 100, CR 50, no bonus, DEF 0.5, RES 1, level 1
// multipliers; Echoes adds 700 to the critical base and 352.8 to the expectation's.
class TartagliaFlats : public ::testing::Test {
protected:
    void SetUp() override {
        s.currentcharacter = "tartaglia";
        s.level = 90, s.enemylv = 90;
        // With RES 1 and no bonuses the only factor left is DEF 0.5, which keeps the flat amounts
        // easy to follow: a flat of 700 adds 350 before the crit multiplier.
        s.enemyHydrores = 1;
        s.allatk = 1000, s.allCD = 100, s.allCR = 50;
        s.normalatklv = s.eskilllv = s.eburstlv = 1;
    }
    void pass() {
        engine::talentMultipliers(s);
        engine::kitAttacks(s);
    }
    S s;
};

TEST_F(TartagliaFlats, EchoesReachTheNormalAttackKindsOnly) {
    pass();
    // A full copy taken before the option is switched on. The second pass runs on the same state,
    // so kitAttacks must overwrite its results; if it added to them, even the attacks that gain
    // nothing would differ from this copy.
    const S plain = s;
    s.echo4pOn = true;
    pass();
    struct Case {
        const char* what;
        double S::*nc;
        double S::*exp;
        double S::*c;
        bool gains;
    };
    // Member pointers let one row read the same three fields from both the plain and the boosted
    // state. The false rows matter as much as the true ones: they cover charged, skill and burst
    // attacks, which must not receive the flat.
    const Case cases[] = {
        {"riptide flash", &S::riptideflashdmgnc, &S::riptideflashdmgexp, &S::riptideflashdmgc, true},
        {"riptide burst", &S::riptideburstdmgnc, &S::riptideburstdmgexp, &S::riptideburstdmgc, true},
        {"raging tide hit 1", &S::ragingtidehit1dmgnc, &S::ragingtidehit1dmgexp, &S::ragingtidehit1dmgc, true},
        {"raging tide hit 6", &S::ragingtidehit6dmgnc, &S::ragingtidehit6dmgexp, &S::ragingtidehit6dmgc, true},
        {"charged aimed shot", &S::tartagliacaimdmgnc, &S::tartagliacaimdmgexp, &S::tartagliacaimdmgc, false},
        {"stance change", &S::ragingtidestancechangedmgnc, &S::ragingtidestancechangedmgexp,
         &S::ragingtidestancechangedmgc, false},
        {"raging tide charged", &S::ragingtidechargedatkdmgnc, &S::ragingtidechargedatkdmgexp,
         &S::ragingtidechargedatkdmgc, false},
        {"riptide slash", &S::riptideslashdmgnc, &S::riptideslashdmgexp, &S::riptideslashdmgc, false},
        {"melee burst", &S::havocobliterationmeleedmgnc, &S::havocobliterationmeleedmgexp,
         &S::havocobliterationmeleedmgc, false},
        {"riptide blast", &S::riptideblastdmgnc, &S::riptideblastdmgexp, &S::riptideblastdmgc, false},
    };
    for (const Case& c : cases) {
        // Echoes leaves the non-critical value untouched even for attacks that gain. Riptide
        // Flash, for example, stays at 62, while its critical goes from 124 to 824 and its
        // expectation from 93 to 357.6.
        EXPECT_EQ(s.*c.nc, plain.*c.nc) << c.what;
        // crit: + 700 x 2 x 0.5 = 700; expectation: + 352.8 x 1.5 x 0.5 = 264.6
        near(s.*c.c, plain.*c.c + (c.gains ? 700 : 0));
        near(s.*c.exp, plain.*c.exp + (c.gains ? 264.6 : 0));
    }
    // Riptide Flash at level 1: 1000 x 12.4 % x 0.5 = 62
    near(plain.riptideflashdmgnc, 62);
}

TEST_F(TartagliaFlats, YunJinAddsToAllThreeKindsOfTheNormalAttackKinds) {
    pass();
    const S plain = s;
    s.yunjinqOn = true;
    s.yunjindef = 2000;
    pass();
    // The flat is measured from one attack instead of being derived from Yun Jin's tables. It must
    // be above zero, or the comparisons after it would also pass with the option doing nothing.
    const double flat = s.riptideflashdmgnc - plain.riptideflashdmgnc;
    EXPECT_GT(flat, 0.0);
    near(s.ragingtidehit3dmgnc - plain.ragingtidehit3dmgnc, flat);
    // The flat joins the base damage before the crit multiplier, so CD 100 doubles it in the
    // critical value. Adding it after the crit step would give a difference of flat alone.
    near(s.ragingtidehit3dmgc - plain.ragingtidehit3dmgc, flat * 2);
    EXPECT_EQ(s.riptideslashdmgnc, plain.riptideslashdmgnc);
    EXPECT_EQ(s.havocobliterationrangeddmgc, plain.havocobliterationrangeddmgc);
}

}  // namespace
