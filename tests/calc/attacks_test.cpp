// Generic attacks, the sixth hit, the combo and the kit framework, on hand-set stats.
// Hand-laid tables and rows: kept as written.
// clang-format off
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
    // Runs before each test. The stats are picked so the factors are easy to follow: crit damage
    // 100 doubles a critical hit, and crit rate 50 makes the expected value 1 + 0.5 * 1 = 1.5
    // times the non-critical one.
    void SetUp() override {
        s.currentcharacter = "ganyu";
        s.weapon = "amos";
        s.allatk = 1000;
        s.alldef = 2000;
        s.allHP = 30000;
        s.allCD = 100;
        s.allCR = 50;
        // Equal levels give the defence factor 190 / (190 + 190) = 0.5 that nc() hard-codes, so
        // changing either level means changing nc() too.
        s.level = 90;
        s.enemylv = 90;
        // Used as the factor that multiplies the damage, so 0.9 lets 90 % through; it is not a
        // resistance of 90 %.
        s.enemyPhysicalres = 0.9;
        s.bonusNormalATKDMGpercent = 10;
        s.bonusChargedATKDMGpercent = 20;
        s.bonusPlungeATKDMGpercent = 30;
        s.bonusPhysicalDMGpercent = 40;
        // Setting every multiplier to 100 % makes the base equal to the attack stat, 1000, so
        // results differ only by type bonus and flat addition.
        for (double S::*m : {&S::hit1dmgpercent, &S::hit2dmgpercent, &S::hit3dmgpercent,
                             &S::hit4dmgpercent, &S::hit5dmgpercent, &S::hit6dmgpercent,
                             &S::chargedattackdmgpercent, &S::chargedattackspinningdmgpercent,
                             &S::chargedattackfinaldmgpercent, &S::aimdmgpercent,
                             &S::plungedmgpercent, &S::lplungedmgpercent, &S::hplungedmgpercent})
            s.*m = 100;
    }
    // Non-critical damage of a 1000 base at a type bonus, with a flat addition.
    static double nc(double typeBonus, double flat = 0) {
        // The flat part joins the base before any factor, and the type bonus adds to the 40 %
        // physical bonus instead of multiplying it. With bonus 10 and flat 800: 1800 * 1.5 * 0.5 *
        // 0.9 = 1215.
        return (1000 + flat) * (1 + (40 + typeBonus) / 100) * 0.5 * 0.9;
    }
    S s;
};

TEST_F(GenericAttacks, EveryAttackPhysicalWithItsTypeBonus) {
    engine::genericAttacks(s);
    for (double v : {s.hit1dmgnc, s.hit2dmgnc, s.hit3dmgnc, s.hit4dmgnc, s.hit5dmgnc, s.hit6dmgnc})
        EXPECT_DOUBLE_EQ(v, nc(10));
    for (double v : {s.chargedatkdmgnc, s.chargedattackspinningdmgnc, s.chargedattackfinaldmgnc,
                     s.aimdmgnc})
        EXPECT_DOUBLE_EQ(v, nc(20));
    for (double v : {s.plungedmgnc, s.lplungedmgnc, s.hplungedmgnc}) EXPECT_DOUBLE_EQ(v, nc(30));
    // nc(10) is 675, so the critical value is 1350 and the expected value 1012.5.
    EXPECT_DOUBLE_EQ(s.hit1dmgc, nc(10) * 2);
    EXPECT_DOUBLE_EQ(s.hit1dmgexp, nc(10) * 1.5);
}

TEST_F(GenericAttacks, EchoesOnCriticalAndExpectationOfTheSixHitsOnly) {
    s.echo4pOn = true;
    engine::genericAttacks(s);
    // Bonus, defence and resistance factors of a normal hit, 0.675 together. The echo adds 700 to
    // the base on a critical and 352.8 on the expectation, while the non-critical value stays at a
    // plain 1000.
    const double f = 1.5 * 0.5 * 0.9;
    EXPECT_DOUBLE_EQ(s.hit3dmgnc, 1000 * f);
    EXPECT_DOUBLE_EQ(s.hit3dmgc, 1700 * f * 2);
    EXPECT_DOUBLE_EQ(s.hit6dmgexp, 1352.8 * f * 1.5);
    // Charged, aimed and plunging attacks keep their plain values with the echo switched on.
    EXPECT_DOUBLE_EQ(s.chargedatkdmgc, nc(20) * 2);
    EXPECT_DOUBLE_EQ(s.aimdmgexp, nc(20) * 1.5);
    EXPECT_DOUBLE_EQ(s.plungedmgc, nc(30) * 2);
}

struct FlatCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*set)(S&);
    double hits, charged, aim, plunge;  // flat addition each receives
};

TEST_F(GenericAttacks, FlatAdditionsReachTheirAttacks) {
    // Each row names the flat amount expected per attack group. The yun jin row gives 2000 * 58.96
    // / 100 = 1179.2 to the normal hits alone.
    const FlatCase cases[] = {
        {"redhorn r1", [](S& s) { s.weapon = "redhorn"; }, 800, 800, 0, 0},
        {"zhongli", [](S& s) { s.currentcharacter = "zhongli"; }, 417, 417, 0, 417},
        {"yun jin", [](S& s) { s.yunjinqOn = true; }, 2000 * (51.46 + 7.5) / 100, 0, 0, 0},
        {"quill is no generic term", [](S& s) { s.shenheepressOn = true; }, 0, 0, 0, 0},
    };
    for (const FlatCase& c : cases) {
        // Start from a fresh state, or a flag set by one case would leak into the next. SetUp()
        // must follow because this wipes the hand-set stats, and c.set() must come last because
        // SetUp() also writes the character and weapon.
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
    for (const char* c : {"ganyu", "hutao", "xiao", "zhongli", "tartaglia"})
        EXPECT_TRUE(engine::hasSixthHit(c)) << c;
    // The empty name is included: no character chosen means no sixth hit.
    for (const char* c : {"ayaka", "raiden", "yoimiya", "eula", "itto", "yae", "ayato", "xingqiu",
                          "xiangling", "yelan", ""})
        EXPECT_FALSE(engine::hasSixthHit(c)) << c;
}

TEST(SixthHit, AgreesWithEveryTalentTableThatIsFilledIn) {
    for (const char* c : {"ganyu", "yoimiya", "ayaka", "raiden", "hutao", "eula", "itto", "xiao",
                          "zhongli", "yae", "ayato", "xingqiu", "xiangling", "yelan", "tartaglia"}) {
        if (!kits::findTalentRow(c, "1hitDMG")) continue;  // kit not filled in yet
        // Checks both directions: a sixth row without the flag fails, and so does the flag without
        // a row.
        EXPECT_EQ(kits::findTalentRow(c, "6hitDMG") != nullptr, engine::hasSixthHit(c)) << c;
    }
}

TEST_F(GenericAttacks, SixthHitZeroForACharacterWithoutOne) {
    s.hit6dmgnc = s.hit6dmgexp = s.hit6dmgc = 123;  // left from an earlier character
    s.currentcharacter = "ayaka";
    // Has to run before genericAttacks(), which multiplies by the percentages loaded here. The
    // last check reads the loaded percentage back, so it holds at whatever talent level the state
    // starts with.
    engine::talentMultipliers(s);
    engine::genericAttacks(s);
    EXPECT_EQ(s.hit6dmgnc, 0.0);
    EXPECT_EQ(s.hit6dmgexp, 0.0);
    EXPECT_EQ(s.hit6dmgc, 0.0);
    // Her own talent row replaces the hand-set 100 % of the fifth hit.
    EXPECT_DOUBLE_EQ(s.hit5dmgnc, nc(10) * s.hit5dmgpercent / 100);
}

struct ComboCase {
    const char* character;
    // How often each hit counts in the sum, first hit at index 0; a 0 at index 5 leaves the sixth
    // hit out.
    double weights[6];
};

TEST(Combo, WeightsByCharacter) {
    const ComboCase cases[] = {
        {"ayaka", {1, 1, 1, 3, 1, 1}},     {"raiden", {1, 1, 1, 2, 1, 1}},
        {"eula", {1, 1, 2, 1, 2, 0}},      {"xingqiu", {1, 1, 2, 1, 2, 0}},
        {"zhongli", {1, 1, 1, 1, 4, 1}},   {"ayato", {1, 1, 1, 2, 1, 0}},
        {"xiangling", {1, 1, 2, 4, 1, 0}}, {"ganyu", {1, 1, 1, 1, 1, 1}},
        {"tartaglia", {1, 1, 1, 1, 1, 1}}, {"yae", {1, 1, 1, 1, 1, 1}},
    };
    // Powers of ten, so each weight shows in its own digit.
    const double h[6] = {1, 10, 100, 1000, 10000, 100000};
    for (const ComboCase& c : cases) {
        S s;
        s.currentcharacter = c.character;
        s.hit1dmgnc = h[0], s.hit2dmgnc = h[1], s.hit3dmgnc = h[2];
        s.hit4dmgnc = h[3], s.hit5dmgnc = h[4], s.hit6dmgnc = h[5];
        // Only the first and sixth hits are set for these two sums, scaled by 2 and 3 so that
        // mixing up the three outputs shows.
        s.hit1dmgexp = 2 * h[0], s.hit6dmgexp = 2 * h[5];
        s.hit1dmgc = 3 * h[0], s.hit6dmgc = 3 * h[5];
        engine::combo(s);
        double want = 0;
        // For eula this gives 1 + 10 + 200 + 1000 + 20000 + 0 = 21211. Whole numbers this small
        // are exact in a double, so EXPECT_EQ is enough.
        for (int i = 0; i < 6; ++i) want += c.weights[i] * h[i];
        EXPECT_EQ(s.natkalldmgnc, want) << c.character;
        EXPECT_EQ(s.natkalldmgexp, 2 * (c.weights[0] * h[0] + c.weights[5] * h[5])) << c.character;
        EXPECT_EQ(s.natkalldmgc, 3 * (c.weights[0] * h[0] + c.weights[5] * h[5])) << c.character;
    }
}

TEST(Combo, SixthHitCountsOnlyWhenPositiveExceptForZhongli) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN compares false with everything, so a "greater than zero" test drops it just like -5,
    // whereas a "skip if not above zero" written as h6 <= 0 would let it into the sum.
    for (double h6 : {-5.0, nan}) {
        for (const char* c : {"ayaka", "raiden", "ganyu"}) {
            S s;
            s.currentcharacter = c;
            s.hit1dmgnc = 7;
            s.hit6dmgnc = h6;
            engine::combo(s);
            EXPECT_EQ(s.natkalldmgnc, 7.0) << c << " " << h6;
        }
        S z;
        z.currentcharacter = "zhongli";
        z.hit1dmgnc = 7;
        z.hit6dmgnc = -5;
        engine::combo(z);
        // The sixth hit is added unconditionally here: 7 + (-5) = 2.
        EXPECT_EQ(z.natkalldmgnc, 2.0);
    }
}

// A table of two rows for the loader: a real and a whole-number target.
const kits::TalentRow kRows[] = {
    {"a", {1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5, 10.5, 11.5, 12.5, 13.5, 14.5, 15.5},
     kits::Level::Skill, &S::trailoftheqilinhppercent},
    {"b", {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 25, 25, 25, 25, 25}, kits::Level::Skill,
     &S::icetideresdecreasepercent},
    {"c", {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},  // read by key elsewhere
};

// Level 8 picks the eighth entry of each row, 8.5 and 23. The normal attack level is set to 1 so
// that reading the wrong level would give 1.5 and 16 instead. Row "c" has no target field, and the
// loader has to pass over it.
TEST(TalentLoader, ReadsEachRowAtItsLevelIntoItsField) {
    S s;
    s.eskilllv = 8;
    s.normalatklv = 1;
    kits::loadTalents(s, kRows);
    EXPECT_EQ(s.trailoftheqilinhppercent, 8.5);
    EXPECT_EQ(s.icetideresdecreasepercent, 23);
}

TEST(TalentLoader, LevelOutsideTheTableLoadsZero) {
    // 0 and 16 lie just outside the fifteen levels of a row, one at each end.
    for (int lv : {0, 16, -3}) {
        S s;
        s.eskilllv = lv;
        // A leftover value, so the check proves the loader writes zero and does not merely skip
        // the field.
        s.trailoftheqilinhppercent = 99;
        kits::loadTalents(s, kRows);
        EXPECT_EQ(s.trailoftheqilinhppercent, 0.0) << lv;
        EXPECT_EQ(s.icetideresdecreasepercent, 0) << lv;
    }
}

TEST(KitAttack, DataDescribedTermsReachTheKernel) {
    S s;
    // Unlike the HP, so scaling from the wrong stat would show.
    s.allatk = 1000;
    s.allHP = 20000;
    s.allCD = 100;
    s.allCR = 60;
    s.burstCR = 50;
    s.level = 90;
    s.enemylv = 90;
    s.enemyHydrores = 0.9;
    s.bonusHydroDMGpercent = 30;
    s.bonusBurstDMGpercent = 20;
    s.bonusDMGpercent = 10;
    s.ayakac6On = true;  // stands in for any kit flag
    s.hit1dmgpercent = 10;  // % of HP here
    // The description holds pointers to members, not values, so run() reads the stats and flags
    // from the state it is given. Crit damage 70 and defence ignore 0.6 count only while their
    // flag is set.
    const kits::Attack a = {
        .multiplier = &S::hit1dmgpercent,
        .out = {&S::hit1dmgnc, &S::hit1dmgexp, &S::hit1dmgc},
        .element = engine::Element::Hydro,
        .typeBonus = &S::bonusBurstDMGpercent,
        .stat = engine::Scaling::Hp,
        .critRate = kits::CritRate::AllPlusBurst,
        .extraCritDmg = {70, &S::ayakac6On},
        .defIgnore = {0.6, &S::ayakac6On},
    };
    kits::run(s, a);
    // Ignoring 0.6 of the defence leaves 0.4 of its term: 190 / (76 + 190), about 0.714 instead of
    // 0.5.
    const double def = 190.0 / (190 * 0.4 + 190);
    // 10 % of 20000 HP is 2000, and the bonuses add up to 30 + 20 + 10 = 60 %.
    const double nc = 2000 * 1.6 * def * 0.9;
    EXPECT_DOUBLE_EQ(s.hit1dmgnc, nc);
    // Crit damage 100 + 70 gives the factor 1 + 1.7 = 2.7.
    EXPECT_DOUBLE_EQ(s.hit1dmgc, nc * 2.7);
    EXPECT_DOUBLE_EQ(s.hit1dmgexp, nc * 2.7);  // 60 + 50 counts as 100
    // The same description run again with the flag off: defence factor back to 0.5 and critical
    // factor back to 2, giving 2880.
    s.ayakac6On = false;
    kits::run(s, a);
    EXPECT_DOUBLE_EQ(s.hit1dmgc, 2000 * 1.6 * 0.5 * 0.9 * 2);
}

TEST(KitRegistry, EveryCharacterHasAKitWithItsTalentTable) {
    for (const char* c : {"ganyu", "yoimiya", "ayaka", "raiden", "hutao", "eula", "itto", "xiao",
                          "zhongli", "yae", "ayato", "xingqiu", "xiangling", "yelan", "tartaglia"}) {
        const kits::KitSpec* kit = kits::findKit(c);
        // ASSERT, not EXPECT, because the next lines dereference the pointer; a missing kit ends
        // the test here.
        ASSERT_NE(kit, nullptr) << c;
        EXPECT_EQ(kit->character, c);
        ASSERT_NE(kit->talents, nullptr) << c;
        // Compares addresses, so both lookups must lead to the same table and not to equal copies.
        EXPECT_EQ(kit->talents().data(), kits::talentmap(c).data()) << c;
    }
    EXPECT_EQ(kits::findKit("paimon"), nullptr);
}

// A name without a kit is no error: both calls return normally, and the 5 in a field belonging to
// another character's kit survives.
TEST(KitStages, UnknownCharacterRunsNoKitButStillClearsTheSixthHit) {
    S s;
    s.currentcharacter = "paimon";
    s.hit6dmgnc = 5;
    s.ganyucaimdmgnc = 5;
    engine::talentMultipliers(s);
    engine::kitAttacks(s);
    EXPECT_EQ(s.hit6dmgnc, 0.0);
    EXPECT_EQ(s.ganyucaimdmgnc, 5.0);
}

}  // namespace
