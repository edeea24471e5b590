// Generic attacks and the sixth hit, on hand-set stats.
#include <gtest/gtest.h>

#include "calc/engine/attacks.h"
#include "calc/engine/stages.h"
#include "calc/kits/kit.h"

namespace {

using namespace calc;
using S = MyHomePageState;

// ATK 1000, DEF 2000, HP 30000, CD 100, CR 50; DEF factor 0.5, physical RES 0.9;
// normal +10 %, charged +20 %, plunge +30 %, physical +40 %, all +0.
class GenericAttacks : public ::testing::Test {
protected:
    // Level 90 against enemy level 90 gives the DEF factor of 0.5, and the tests also call this by
    // hand to refill a state they have just reset.
    void SetUp() override {
        s.currentcharacter = "ganyu";
        s.weapon = "amos";
        s.allatk = 1000;
        s.alldef = 2000;
        s.allHP = 30000;
        s.allCD = 100;
        s.allCR = 50;
        s.level = 90;
        s.enemylv = 90;
        s.enemyPhysicalres = 0.9;
        s.bonusNormalATKDMGpercent = 10;
        s.bonusChargedATKDMGpercent = 20;
        s.bonusPlungeATKDMGpercent = 30;
        s.bonusPhysicalDMGpercent = 40;
        // A multiplier of 100 makes each attack's base equal ATK, 1000, so expected values differ
        // just by type bonus and flat addition. The loop runs over pointers to members.
        for (double S::*m : {&S::hit1dmgpercent, &S::hit2dmgpercent, &S::hit3dmgpercent, &S::hit4dmgpercent,
                             &S::hit5dmgpercent, &S::hit6dmgpercent, &S::chargedattackdmgpercent,
                             &S::chargedattackspinningdmgpercent, &S::chargedattackfinaldmgpercent, &S::aimdmgpercent,
                             &S::plungedmgpercent, &S::lplungedmgpercent, &S::hplungedmgpercent})
            s.*m = 100;
    }
    // Non-critical damage of a 1000 base at a type bonus, with a flat addition.
    static double nc(double typeBonus, double flat = 0) {
        // Percentages add up before they multiply. A normal hit gives 1000 x (1 + 0.5) x 0.5 x 0.9
        // = 675, a charged one 720 and a plunge 765. The flat part joins the base, so the bonus
        // scales it too.
        return (1000 + flat) * (1 + (40 + typeBonus) / 100) * 0.5 * 0.9;
    }
    S s;
};

TEST_F(GenericAttacks, EveryAttackPhysicalWithItsTypeBonus) {
    // The talent stage is not run here, so the multipliers of 100 from the set-up stay in force.
    engine::genericAttacks(s);
    for (double v : {s.hit1dmgnc, s.hit2dmgnc, s.hit3dmgnc, s.hit4dmgnc, s.hit5dmgnc, s.hit6dmgnc})
        EXPECT_DOUBLE_EQ(v, nc(10));
    for (double v : {s.chargedatkdmgnc, s.chargedattackspinningdmgnc, s.chargedattackfinaldmgnc, s.aimdmgnc})
        EXPECT_DOUBLE_EQ(v, nc(20));
    for (double v : {s.plungedmgnc, s.lplungedmgnc, s.hplungedmgnc}) EXPECT_DOUBLE_EQ(v, nc(30));
    // CD 100 doubles the value: 675 becomes 1350. With CR 50 the expectation factor is 1 + 1 x 0.5
    // = 1.5, giving 1012.5.
    EXPECT_DOUBLE_EQ(s.hit1dmgc, nc(10) * 2);
    EXPECT_DOUBLE_EQ(s.hit1dmgexp, nc(10) * 1.5);
}

TEST_F(GenericAttacks, EchoesOnCriticalAndExpectationOfTheSixHitsOnly) {
    s.echo4pOn = true;
    engine::genericAttacks(s);
    // 1.5 is the normal-attack bonus factor, 1 + (40 + 10) / 100. Echoes adds 70 % of ATK (700) to
    // the critical base and 35.28 % (352.8) to the expectation base, while the non-critical base
    // stays at 1000.
    const double f = 1.5 * 0.5 * 0.9;
    EXPECT_DOUBLE_EQ(s.hit3dmgnc, 1000 * f);
    EXPECT_DOUBLE_EQ(s.hit3dmgc, 1700 * f * 2);
    EXPECT_DOUBLE_EQ(s.hit6dmgexp, 1352.8 * f * 1.5);
    EXPECT_DOUBLE_EQ(s.chargedatkdmgc, nc(20) * 2);
    EXPECT_DOUBLE_EQ(s.aimdmgexp, nc(20) * 1.5);
    EXPECT_DOUBLE_EQ(s.plungedmgc, nc(30) * 2);
}

struct FlatCase {
    const char* name;
    void (*set)(S&);
    double hits, charged, aim, plunge;  // flat addition each receives
};

TEST_F(GenericAttacks, FlatAdditionsReachTheirAttacks) {
    // 800 is 40 % of DEF 2000, 417 is 1.39 % of HP 30000, and Yun Jin's term is 2000 x 58.96 / 100
    // = 1179.2.
    const FlatCase cases[] = {
        {"redhorn r1", [](S& s) { s.weapon = "redhorn"; }, 800, 800, 0, 0},
        {"zhongli", [](S& s) { s.currentcharacter = "zhongli"; }, 417, 417, 0, 417},
        {"yun jin", [](S& s) { s.yunjinqOn = true; }, 2000 * (51.46 + 7.5) / 100, 0, 0, 0},
        {"quill is no generic term", [](S& s) { s.shenheepressOn = true; }, 0, 0, 0, 0},
    };
    for (const FlatCase& c : cases) {
        // The order matters: a new state drops the previous case's switches, SetUp restores the
        // stats, and the case's edit comes last because SetUp also writes the character and the
        // weapon.
        s = S();
        SetUp();
        c.set(s);
        engine::genericAttacks(s);
        EXPECT_DOUBLE_EQ(s.hit1dmgnc, nc(10, c.hits)) << c.name;
        EXPECT_DOUBLE_EQ(s.hit5dmgexp, nc(10, c.hits) * 1.5) << c.name;
        EXPECT_DOUBLE_EQ(s.chargedatkdmgnc, nc(20, c.charged)) << c.name;
        EXPECT_DOUBLE_EQ(s.chargedattackfinaldmgc, nc(20, c.charged) * 2) << c.name;
        EXPECT_DOUBLE_EQ(s.aimdmgnc, nc(20, c.aim)) << c.name;
        EXPECT_DOUBLE_EQ(s.hplungedmgnc, nc(30, c.plunge)) << c.name;
    }
}

TEST(SixthHit, OnlyTheCharactersWithASixthRow) {
    for (const char* c : {"ganyu", "hutao", "xiao", "zhongli", "tartaglia"}) EXPECT_TRUE(engine::hasSixthHit(c)) << c;
    for (const char* c :
         {"ayaka", "raiden", "yoimiya", "eula", "itto", "yae", "ayato", "xingqiu", "xiangling", "yelan", ""})
        EXPECT_FALSE(engine::hasSixthHit(c)) << c;
}

TEST(SixthHit, AgreesWithEveryTalentTableThatIsFilledIn) {
    for (const char* c : {"ganyu", "yoimiya", "ayaka", "raiden", "hutao", "eula", "itto", "xiao", "zhongli", "yae",
                          "ayato", "xingqiu", "xiangling", "yelan", "tartaglia"}) {
        // A character without a first-hit row has no table to compare with, so it is passed over
        // instead of failing.
        if (!kits::findTalentRow(c, "1hitDMG")) continue;  // kit not filled in yet
        EXPECT_EQ(kits::findTalentRow(c, "6hitDMG") != nullptr, engine::hasSixthHit(c)) << c;
    }
}

TEST_F(GenericAttacks, SixthHitZeroForACharacterWithoutOne) {
    // A stage that merely skipped the sixth hit would leave 123 in place, so this proves the
    // results are actively cleared.
    s.hit6dmgnc = s.hit6dmgexp = s.hit6dmgc = 123;  // left from an earlier character
    s.currentcharacter = "ayaka";
    // Must precede the attack stage, which reads the multipliers written here.
    engine::talentMultipliers(s);
    engine::genericAttacks(s);
    EXPECT_EQ(s.hit6dmgnc, 0.0);
    EXPECT_EQ(s.hit6dmgexp, 0.0);
    EXPECT_EQ(s.hit6dmgc, 0.0);
    // Her own talent row replaces the hand-set 100 % of the fifth hit.
    EXPECT_DOUBLE_EQ(s.hit5dmgnc, nc(10) * s.hit5dmgpercent / 100);
}

}  // namespace
