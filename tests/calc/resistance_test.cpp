// The enemy table, its menu, and the resistance stage.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "calc/data/enemies.h"
#include "calc/engine/damage.h"
#include "calc/engine/stages.h"

namespace {

using namespace calc;
using data::EnemyRes;
using Row = std::array<int, 8>;         // physical, pyro, hydro, dendro, electro, anemo, cryo, geo
using Resv = std::array<long long, 8>;  // the same after the stage's reductions

// An enemy type and its whole expected row, in the column order of Row.
struct RowCase {
    int type;
    Row res;
};

TEST(EnemyTable, SpotRows) {
    const RowCase cases[] = {
        {1, {10, 10, 10, 10, 10, 10, 10, 10}},
        {4, {10, 10, 10, 10, 10, 999, 999, 10}},  // immune to anemo and cryo
        {25, {80, 110, 110, 110, 110, 110, 110, 110}},
        {33, {130, 170, 110, 110, 110, 110, 110, 110}},
        {42, {10, 10, 10, 10, 10, 10, 10, 10}},  // a range "41-42"
        {59, {20, -40, -40, -40, -40, -40, -40, -40}},
        {70, {15, 15, 999, 15, 15, 15, 15, -40}},
        {71, {15, 15, 999, 15, 15, 15, 15, -40}},
        {100, {-50, -50, -50, -50, 0, -50, -50, -50}},
        {105, {210, 210, 210, 210, 210, 210, 210, 210}},
        {113, {30, 30, 10, 10, 10, 10, 10, 10}},
    };
    // Compares all eight columns at once, so two swapped elements fail wherever their values
    // differ, as with the lone 0 for electro in type 100.
    for (const RowCase& c : cases) EXPECT_EQ(data::enemyresmap(c.type).res, c.res) << c.type;
}

TEST(EnemyTable, HasEveryTypeWith67DistinctRows) {
    // The set merges equal rows: many types share one, for example 1 and 42, or 70 and 71. The
    // count therefore changes when an edit splits a shared row or makes a unique row equal to
    // another.
    std::set<Row> distinct;
    for (int t = 1; t <= data::kEnemyTypeCount; ++t) {
        EXPECT_TRUE(data::isEnemyType(t));
        distinct.insert(data::enemyresmap(t).res);
    }
    EXPECT_EQ(distinct.size(), 67u);
}

TEST(EnemyTable, TypeOutsideTheTableReadsTypeOne) {
    for (int t : {0, -1, 114, 1000000}) {
        EXPECT_FALSE(data::isEnemyType(t));
        // Compares addresses, not values. Type 42 holds the same numbers as type 1, so equal
        // contents would not prove that the fallback row was returned.
        EXPECT_EQ(&data::enemyresmap(t), &data::enemyresmap(1)) << t;
    }
}

TEST(EnemyMenu, EveryTypeOnceInMenuOrder) {
    const auto menu = data::enemymenu();
    ASSERT_EQ(menu.size(), 113u);
    std::set<int> types;
    for (const auto& e : menu) types.insert(e.type);
    // 113 entries, 113 different ids, lowest 1 and highest 113: together these leave no room for a
    // gap or a duplicate.
    EXPECT_EQ(types.size(), 113u);
    EXPECT_EQ(*types.begin(), 1);
    EXPECT_EQ(*types.rbegin(), 113);
    // Not in id order: the grader follows the guard.
    EXPECT_EQ(menu[0].type, 1);
    EXPECT_EQ(menu[0].label, "Hilichurl");
    EXPECT_EQ(menu[1].label, "Ruin Guard");
    EXPECT_EQ(menu[2].type, 74);
    EXPECT_EQ(menu[2].label, "Ruin Grader");
    EXPECT_EQ(menu[3].type, 3);
    EXPECT_EQ(menu.back().type, 113);
    EXPECT_EQ(menu.back().label, "Shadowy Husk: Standard Bearer");
}

// A fresh state with the tables the stage reads; every reduction off.
class ResistanceStage : public ::testing::Test {
protected:
    // Gathers the stage's results in the column order of Row, so a test can compare all eight
    // elements in one expectation. Call it after engine::resistance, which writes these fields.
    Resv resv() const {
        return {s.enemyPhysicalresv, s.enemyPyroresv,  s.enemyHydroresv, s.enemyDendroresv,
                s.enemyElectroresv,  s.enemyAnemoresv, s.enemyCryoresv,  s.enemyGeoresv};
    }
    MyHomePageState s;
};

// A resistance from 0 up to the immunity range lowers damage linearly at first: 10 gives 1 - 10 /
// 100 = 0.9. The list has seven multipliers because dendro has none.
TEST_F(ResistanceStage, DefaultEnemyShowsTenEverywhere) {
    engine::resistance(s);
    EXPECT_EQ(resv(), (Resv{10, 10, 10, 10, 10, 10, 10, 10}));
    for (double m : {s.enemyPhysicalres, s.enemyPyrores, s.enemyHydrores, s.enemyElectrores, s.enemyAnemores,
                     s.enemyCryores, s.enemyGeores})
        EXPECT_DOUBLE_EQ(m, 0.9);
}

// The shield takes 20 from every element and the set another 40 from pyro, hydro, electro and
// cryo: 10 - 20 - 40 = -50. Below zero only half of the value counts, so the multiplier is 1 + 50
// / 200 = 1.25.
TEST_F(ResistanceStage, ZhongliShieldAndViridescentTakePyroBelowZero) {
    s.zhonglieOn = true;
    s.vsetOn = true;
    engine::resistance(s);
    EXPECT_EQ(s.enemyPyroresv, -50);
    EXPECT_DOUBLE_EQ(s.enemyPyrores, 1.25);
    EXPECT_EQ(resv(), (Resv{-10, -50, -50, -10, -50, -10, -50, -10}));
}

// The setter is a plain function pointer, so the lambdas in the table must not capture anything.
struct ReductionCase {
    const char* name;
    void (*set)(MyHomePageState&);
    Resv resv;
};

TEST_F(ResistanceStage, EachReductionOnItsElements) {
    // clang-format off
    const ReductionCase cases[] = {
        {"manual", [](MyHomePageState& s) { s.manualresdebuffOn = true, s.manualresdebuff = 25; },
         {-15, -15, -15, -15, -15, -15, -15, -15}},
        {"manual value without its switch", [](MyHomePageState& s) { s.manualresdebuff = 25; },
         {10, 10, 10, 10, 10, 10, 10, 10}},
        {"superconduct", [](MyHomePageState& s) { s.superconductOn = true; },
         {-30, 10, 10, 10, 10, 10, 10, 10}},
        {"shenhe burst lv 8", [](MyHomePageState& s) { s.shenheqOn = true; },
         {-3, 10, 10, 10, 10, 10, -3, 10}},
        {"shenhe burst lv 15", [](MyHomePageState& s) { s.shenheqOn = true, s.shenheqlv = 15; },
         {-5, 10, 10, 10, 10, 10, -5, 10}},
        {"eula icetide at skill 8", [](MyHomePageState& s) { s.grimheart1On = true; },
         {-13, 10, 10, 10, 10, 10, -13, 10}},
        {"eula icetide, other character", [](MyHomePageState& s) {
             // The amount follows eskilllv whoever is shown: 10 - 23 = -13 at skill level 8, and
             // 10 - 16 = -6 at level 1.
             s.grimheart1On = true, s.currentcharacter = "ayaka", s.eskilllv = 1;
         }, {-6, 10, 10, 10, 10, 10, -6, 10}},
        {"ganyu c1, any character", [](MyHomePageState& s) {
             s.ganyuc1On = true, s.currentcharacter = "raiden";
         }, {10, 10, 10, 10, 10, 10, -5, 10}},
        {"geo 2", [](MyHomePageState& s) { s.geo2On = true; }, {10, 10, 10, 10, 10, 10, 10, -10}},
        {"xiangling c1 as xiangling", [](MyHomePageState& s) {
             // This reduction counts only while its own character is selected: 10 - 15 = -5. The
             // "as another" cases set no character and rely on the default, ganyu.
             s.xianglingc1On = true, s.currentcharacter = "xiangling";
         }, {10, -5, 10, 10, 10, 10, 10, 10}},
        {"xiangling c1 as another", [](MyHomePageState& s) { s.xianglingc1On = true; },
         {10, 10, 10, 10, 10, 10, 10, 10}},
        {"xingqiu c2 as xingqiu", [](MyHomePageState& s) {
             s.xingqiuc2On = true, s.currentcharacter = "xingqiu";
         }, {10, 10, -5, 10, 10, 10, 10, 10}},
        {"xingqiu c2 as another", [](MyHomePageState& s) { s.xingqiuc2On = true; },
         {10, 10, 10, 10, 10, 10, 10, 10}},
    };
    // clang-format on
    for (const ReductionCase& c : cases) {
        // Each case starts from a new state; otherwise the switches of earlier cases would stay on
        // and their reductions would add up.
        MyHomePageState fresh;
        s = fresh;
        c.set(s);
        engine::resistance(s);
        EXPECT_EQ(resv(), c.resv) << c.name;
    }
}

// Immunity is decided on the reduced value, not on the table's 999. Anemo is 999 - 20 = 979 and
// cryo 999 - 20 - 15 = 964, both still immune with multiplier 0.
TEST_F(ResistanceStage, ImmunityHoldsWhileTheValueStaysAt800OrMore) {
    s.enemytype = 4;  // anemo and cryo 999
    s.zhonglieOn = true;
    s.ganyuc1On = true;
    engine::resistance(s);
    EXPECT_EQ(s.enemyAnemoresv, 979);
    EXPECT_EQ(s.enemyCryoresv, 964);
    EXPECT_EQ(s.enemyAnemores, 0.0);
    EXPECT_EQ(s.enemyCryores, 0.0);
    s.manualresdebuffOn = true;
    s.manualresdebuff = 200;  // 999 - 20 - 200 = 779: no longer immune
    engine::resistance(s);
    EXPECT_EQ(s.enemyAnemoresv, 779);
    // High resistances below the immunity limit use 1 / (1 + 4 * r): with r = 7.79 that is 1 / (1
    // + 31.16) = 1 / 32.16.
    EXPECT_DOUBLE_EQ(s.enemyAnemores, 1 / 32.16);
}

TEST_F(ResistanceStage, DendroHasAResistanceButNoMultiplier) {
    s.enemytype = 7;  // dendro slime: dendro 999
    // A value the stage would not produce, so the 0.9 below proves that this pass wrote the
    // multiplier.
    s.enemyPhysicalres = -1;
    engine::resistance(s);
    EXPECT_EQ(s.enemyDendroresv, 999);
    EXPECT_DOUBLE_EQ(s.enemyPhysicalres, 0.9);  // rewritten; nothing dendro to write
}

TEST_F(ResistanceStage, TypeOutsideTheTableUsesTypeOne) {
    s.enemytype = 0;
    engine::resistance(s);
    EXPECT_EQ(resv(), (Resv{10, 10, 10, 10, 10, 10, 10, 10}));
    s.enemytype = 114;
    // Clears the 10 left by the first pass; without this the check below would hold even if the
    // second pass wrote nothing.
    s.enemyCryoresv = 0;
    engine::resistance(s);
    EXPECT_EQ(s.enemyCryoresv, 10);
}

}  // namespace
