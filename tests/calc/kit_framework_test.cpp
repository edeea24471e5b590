// The kit framework: the talent loader, an attack described as data, the registry
// of kits and the kit stages.
#include <gtest/gtest.h>

#include "calc/engine/stages.h"
#include "calc/kits/kit.h"

namespace {

using namespace calc;
using S = MyHomePageState;

// A table of two rows for the loader: a real and a whole-number target.
// clang-format off
const kits::TalentRow kRows[] = {
    {"a", {1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5, 10.5, 11.5, 12.5, 13.5, 14.5, 15.5},
     kits::Level::Skill, &S::trailoftheqilinhppercent},
    {"b", {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 25, 25, 25, 25, 25}, kits::Level::Skill,
     &S::icetideresdecreasepercent},
    {"c", {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},  // read by key elsewhere
};
// clang-format on

TEST(TalentLoader, ReadsEachRowAtItsLevelIntoItsField) {
    S s;
    // The two levels differ so that a loader reading the wrong one is noticed: level 1 would give
    // 1.5 and 16 instead of 8.5 and 23.
    s.eskilllv = 8;
    s.normalatklv = 1;
    // The third row names neither a level nor a field, so the loader has to pass over it without
    // writing anything.
    kits::loadTalents(s, kRows);
    EXPECT_EQ(s.trailoftheqilinhppercent, 8.5);
    EXPECT_EQ(s.icetideresdecreasepercent, 23);
}

TEST(TalentLoader, LevelOutsideTheTableLoadsZero) {
    // The rows hold levels 1 to 15; these values lie just below, just above and in the negative
    // range, where an unchecked index would leave the array.
    for (int lv : {0, 16, -3}) {
        S s;
        s.eskilllv = lv;
        // A value other than zero beforehand shows that the loader writes the zero and does not
        // merely skip the row.
        s.trailoftheqilinhppercent = 99;
        kits::loadTalents(s, kRows);
        EXPECT_EQ(s.trailoftheqilinhppercent, 0.0) << lv;
        EXPECT_EQ(s.icetideresdecreasepercent, 0) << lv;
    }
}

TEST(KitAttack, DataDescribedTermsReachTheKernel) {
    S s;
    // Must not enter the result: the attack scales with HP, so its base is 20000 x 10 / 100 =
    // 2000, where ATK would give 100.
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
    s.ayakac6On = true;     // stands in for any kit flag
    s.hit1dmgpercent = 10;  // % of HP here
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
    // Runs the description alone, without loading talents, so the hand-set 10 % stays in place for
    // both runs.
    kits::run(s, a);
    // The enemy's 190 is reduced by the ignored 60 %, giving 190 / (76 + 190), about 0.714 instead
    // of 0.5.
    const double def = 190.0 / (190 * 0.4 + 190);
    // 1.6 collects Hydro 30, burst 20 and the general 10, which applies although the description
    // does not name it.
    const double nc = 2000 * 1.6 * def * 0.9;
    EXPECT_DOUBLE_EQ(s.hit1dmgnc, nc);
    // 100 + 70 extra CRIT DMG makes 2.7.
    EXPECT_DOUBLE_EQ(s.hit1dmgc, nc * 2.7);
    EXPECT_DOUBLE_EQ(s.hit1dmgexp, nc * 2.7);  // 60 + 50 counts as 100
    // Both conditional terms hang on this flag, so DEF returns to 0.5 and the critical factor to 2
    // together.
    s.ayakac6On = false;
    kits::run(s, a);
    EXPECT_DOUBLE_EQ(s.hit1dmgc, 2000 * 1.6 * 0.5 * 0.9 * 2);
}

TEST(KitRegistry, EveryCharacterHasAKitWithItsTalentTable) {
    for (const char* c : {"ganyu", "yoimiya", "ayaka", "raiden", "hutao", "eula", "itto", "xiao", "zhongli", "yae",
                          "ayato", "xingqiu", "xiangling", "yelan", "tartaglia"}) {
        const kits::KitSpec* kit = kits::findKit(c);
        ASSERT_NE(kit, nullptr) << c;
        EXPECT_EQ(kit->character, c);
        // Must stop the test when it fails, as the next line calls through this pointer.
        ASSERT_NE(kit->talents, nullptr) << c;
        // Comparing addresses demands the very same table, not just one with equal contents.
        EXPECT_EQ(kit->talents().data(), kits::talentmap(c).data()) << c;
    }
    EXPECT_EQ(kits::findKit("paimon"), nullptr);
}

TEST(KitStages, UnknownCharacterRunsNoKitButStillClearsTheSixthHit) {
    S s;
    s.currentcharacter = "paimon";
    s.hit6dmgnc = 5;
    // A result of another kit: it has to survive, while the shared sixth hit must not show a stale
    // number.
    s.ganyucaimdmgnc = 5;
    engine::talentMultipliers(s);
    engine::kitAttacks(s);
    EXPECT_EQ(s.hit6dmgnc, 0.0);
    EXPECT_EQ(s.ganyucaimdmgnc, 5.0);
}

}  // namespace
