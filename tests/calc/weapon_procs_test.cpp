// Extra physical hits of weapons.
#include <gtest/gtest.h>

#include "calc/engine/stages.h"

namespace {

using namespace calc;

// ATK 1000, level 90 against level 90, physical RES multiplier 0.9, CD 100, CR 50.
class WeaponProcs : public ::testing::Test {
protected:
    // Together these values give every hit a common factor: 1000 ATK times 0.5 for DEF at equal
    // levels times 0.9 for RES, so 100 % of ATK deals 450. The tests change single inputs from
    // here, and each starts from a new fixture.
    void SetUp() override {
        s.allatk = 1000;
        s.level = 90;
        s.enemylv = 90;
        s.enemydefdebuff = 0;
        s.enemyPhysicalres = 0.9;
        s.bonusPhysicalDMGpercent = 0;
        s.bonusDMGpercent = 0;
        s.allCD = 100;
        s.allCR = 50;
        s.weapon = "amos";
        s.weaponref = 1;
    }
    MyHomePageState s;
};

// The weapon set is amos, yet the ballad is computed. 125 % of ATK gives 1250 * 0.5 * 0.9 = 562.5;
// CD 100 doubles it, and CR 50 puts the expectation halfway between the two.
TEST_F(WeaponProcs, EchoingBalladAlways) {
    engine::procs(s);
    EXPECT_DOUBLE_EQ(s.echoingballaddmgnc, 562.5);
    EXPECT_DOUBLE_EQ(s.echoingballaddmgc, 1125);
    EXPECT_DOUBLE_EQ(s.echoingballaddmgexp, 843.75);
}

struct ProcCase {
    const char* weapon;
    int r;
    double MyHomePageState::*nc;
    double multiplier;  // % of ATK
};

TEST_F(WeaponProcs, MultipliersLinearInRefinement) {
    using S = MyHomePageState;
    const ProcCase cases[] = {
        {"skywardpride", 1, &S::vacuumbladedmgnc, 80},
        {"skywardpride", 5, &S::vacuumbladedmgnc, 160},
        {"sealord", 3, &S::tunadmgnc, 150},
        {"theviridescenthunt", 5, &S::cyclonedmgnc, 80},
        {"crescentpike", 2, &S::crescentpikenc, 25},
        {"dragonspine", 1, &S::dragonspinenc, 80},
        {"dragonspine", 5, &S::dragonspineicenc, 360},
        {"snowtomb", 4, &S::everfrostdmgnc, 125},
        {"snowtomb", 1, &S::everfrosticedmgnc, 200},
        {"amos", 5, &S::skypiercingfangdmgnc, 40},  // computed whatever the weapon
        {"amos", 2, &S::blackwingdmgnc, 55},
        {"amos", 3, &S::echoingballaddmgnc, 125},
    };
    // The state is carried from case to case, so each one must set both weapon and refinement. The
    // second skywardpride case has to replace 360 with 720 in the same field.
    for (const ProcCase& c : cases) {
        s.weapon = c.weapon;
        s.weaponref = c.r;
        engine::procs(s);
        EXPECT_DOUBLE_EQ(s.*c.nc, 1000 * c.multiplier / 100 * 0.5 * 0.9) << c.weapon << " r" << c.r;
    }
}

TEST_F(WeaponProcs, CritRateAbove100CountsAs100) {
    // Without the cap the expectation would be 562.5 * 2.3 = 1293.75, above the critical hit's
    // 1125.
    s.allCR = 130;
    engine::procs(s);
    EXPECT_EQ(s.echoingballaddmgexp, s.echoingballaddmgc);
}

TEST_F(WeaponProcs, NegativeCritRateLowersTheExpectationBelowNonCritical) {
    // There is no floor at 0: with CD 100 the factor is 1 - 0.2 * 1 = 0.8.
    s.allCR = -20;
    engine::procs(s);
    EXPECT_LT(s.blackwingdmgexp, s.blackwingdmgnc);
    EXPECT_DOUBLE_EQ(s.blackwingdmgexp, s.blackwingdmgnc * 0.8);
}

TEST_F(WeaponProcs, AtlasLeavesOutItsOwnBonus) {
    s.weapon = "skywardatlas";
    s.bonusDMGpercent = 12;  // the atlas's own passive at r1
    engine::procs(s);
    EXPECT_DOUBLE_EQ(s.atlasdmgnc, 1000 * 160.0 / 100 * 1.0 * 0.5 * 0.9);
    // Other hits keep the bonus.
    EXPECT_DOUBLE_EQ(s.echoingballaddmgnc, 1000 * 125.0 / 100 * 1.12 * 0.5 * 0.9);
}

TEST_F(WeaponProcs, PhysicalAndAllBonusesAndTheDefReduction) {
    // The two bonuses add up to a factor of 1.5; multiplied they would give 1.56.
    s.bonusPhysicalDMGpercent = 30;
    s.bonusDMGpercent = 20;
    s.enemydefdebuff = 130;  // capped at 100: DEF factor 1
    engine::procs(s);
    EXPECT_DOUBLE_EQ(s.echoingballaddmgnc, 1250 * 1.5 * 1.0 * 0.9);
}

TEST_F(WeaponProcs, WeaponHitKeepsItsLastValuesAfterAChange) {
    s.weapon = "sealord";
    engine::procs(s);
    const double tuna = s.tunadmgnc;
    EXPECT_GT(tuna, 0.0);
    s.weapon = "amos";
    // The higher ATK would show in the tuna figure if it were computed again.
    s.allatk = 5000;
    engine::procs(s);
    EXPECT_EQ(s.tunadmgnc, tuna);
    EXPECT_DOUBLE_EQ(s.echoingballaddmgnc, 5000 * 1.25 * 0.5 * 0.9);
}

}  // namespace
