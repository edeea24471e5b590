// Character selection, the default weapon on a change, and the prelude.
#include <gtest/gtest.h>

#include <string>

#include "calc/state/registry.h"
#include "engine_support.h"

using namespace engine_test;
using calc::recompute;

namespace {

// Expects the pass to set both currentcharacter and lastcharacter. Later passes compare against
// lastcharacter, so a stale one would make the next pass look like another change and reload the
// weapon.
TEST(Selection, FirstPassLoadsTheDefaultWeaponOfEveryTheme) {
    struct Case {
        int theme;
        const char* character;
        const char* weapon;
    };
    const Case cases[] = {
        {kGanyu, "ganyu", "amos"},
        {kYoimiya, "yoimiya", "thunderingpulse"},
        {kAyaka, "ayaka", "mistsplitterreforged"},
        {kRaiden, "raiden", "engulfinglightning"},
        {kHutao, "hutao", "homa"},
        {kEula, "eula", "brokenpines"},
        {kItto, "itto", "redhorn"},
        {kXiao, "xiao", "primordialjadewingedspear"},
        {kZhongli, "zhongli", "homa"},
        {kYae, "yae", "kagura"},
        {kAyato, "ayato", "haran"},
        {kXingqiu, "xingqiu", "sacrificial"},
        {kXiangling, "xiangling", "catch"},
        {kYelan, "yelan", "aqua"},
        {kTartaglia, "tartaglia", "polarstar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        auto s = firstPass(c.theme);
        EXPECT_EQ(s->currentcharacter, c.character);
        EXPECT_EQ(s->lastcharacter, c.character);
        EXPECT_EQ(s->weapon, c.weapon);
        EXPECT_FALSE(s->manualset);
    }
}

// The constructor already holds ganyu and amos, yet the weapon is loaded again, because
// lastcharacter starts empty and the first pass therefore counts as a change. Loading is what
// switches brokenpinesOn off; left on, it would add its ATK bonus to a bow build.
TEST(Selection, FirstPassForGanyuReloadsAmosAndDropsTheBrokenPinesDefault) {
    MyHomePageState s;
    ASSERT_TRUE(s.brokenpinesOn);  // the constructor's default
    recompute(s, kGanyu);
    EXPECT_EQ(s.weapon, "amos");
    EXPECT_FALSE(s.brokenpinesOn);
    EXPECT_TRUE(s.amos1On);
    EXPECT_TRUE(s.amos2On);
}

TEST(Selection, ThemeIndexOutsideTheFifteenFallsBackToTheFirst) {
    // Valid indexes run from 0 to 14, so -1 and 15 are the nearest values outside on either side.
    for (int theme : {-1, 15, 1000}) {
        SCOPED_TRACE(theme);
        auto s = firstPass(theme);
        EXPECT_EQ(s->currentcharacter, "ganyu");
        EXPECT_EQ(s->weapon, "amos");
    }
}

// A change replaces the weapon and its switches but must leave weaponlv and weaponref as the user
// set them.
TEST(Selection, ChangeLoadsTheDefaultWeaponOnceAndKeepsLevelAndRefinement) {
    auto s = firstPass(kGanyu);
    s->weaponlv = 50;
    s->weaponref = 3;
    recompute(*s, kEula);
    EXPECT_EQ(s->weapon, "brokenpines");
    EXPECT_EQ(s->weaponlv, 50);
    EXPECT_EQ(s->weaponref, 3);
    EXPECT_EQ(s->lastcharacter, "eula");

    // The user picks another weapon; passes for the same character keep it.
    calc::weaponstatcontrol(*s, "wolf");
    // lastcharacter is already eula, so neither pass sees a change. Running two shows that the
    // choice also survives beyond the pass right after it.
    recompute(*s, kEula);
    recompute(*s, kEula);
    EXPECT_EQ(s->weapon, "wolf");

    // Back to a character seen before: a change all the same.
    recompute(*s, kGanyu);
    EXPECT_EQ(s->weapon, "amos");
}

// manualset suppresses the default weapon for one character change, and the pass that uses the
// flag clears it. That pass must also record the new character: if lastcharacter stayed ganyu, the
// next pass would find a change with the flag down and replace the imported weapon with
// engulfinglightning.
TEST(Selection, ImportedBuildOfAnotherCharacterKeepsItsWeapon) {
    auto s = firstPass(kGanyu);
    // What the import does: it writes the build and sets manualset.
    calc::weaponstatcontrol(*s, "skywardspine");
    s->manualset = true;
    recompute(*s, kRaiden);
    EXPECT_EQ(s->weapon, "skywardspine");
    EXPECT_EQ(s->currentcharacter, "raiden");
    EXPECT_EQ(s->lastcharacter, "raiden");
    EXPECT_FALSE(s->manualset);

    // The next pass with the same theme changes nothing.
    recompute(*s, kRaiden);
    EXPECT_EQ(s->weapon, "skywardspine");
}

// The flag is cleared even when there was no change to protect. Left set, it would block the
// default weapon at the next real character change.
TEST(Selection, ImportWithoutACharacterChangeOnlyClearsTheFlag) {
    auto s = firstPass(kYelan);
    calc::weaponstatcontrol(*s, "skywardharp");
    s->manualset = true;
    recompute(*s, kYelan);
    EXPECT_EQ(s->weapon, "skywardharp");
    EXPECT_FALSE(s->manualset);
}

// Without manualset, a weapon written before a character change is overwritten like any other.
TEST(Selection, ShowcaseImportWithoutTheFlagLoadsTheDefaultWeapon) {
    auto s = firstPass(kGanyu);
    calc::weaponstatcontrol(*s, "skywardharp");  // the showcase's own choice is not kept
    recompute(*s, kTartaglia);
    EXPECT_EQ(s->weapon, "polarstar");
}

// The last case sets the two levels far apart to show which one each row reads: namisen stays at
// its skill level 1 value, 0.56, while the other three take their burst level 15 values.
TEST(Prelude, SharedTalentRowsAtTheirTalentLevels) {
    struct Case {
        int skill, burst;
        double royalDescent, bane, namisen, suiyuu;
    };
    const Case cases[] = {
        {1, 1, 57.6, 58.45, 0.56, 11.0},
        {8, 8, 92.16, 86.1, 0.96, 18.0},
        {15, 15, 136.8, 117.95, 1.5, 20.0},
        {1, 15, 136.8, 117.95, 0.56, 20.0},  // skill and burst rows follow their own level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "skill " << c.skill << " burst " << c.burst);
        // Ganyu is selected although none of these rows is hers, because the prelude fills them
        // for team buffs too.
        auto s = firstPass(kGanyu);  // read for whoever is shown
        s->eskilllv = c.skill;
        s->eburstlv = c.burst;
        recompute(*s, kGanyu);
        EXPECT_DOUBLE_EQ(s->royaldescentbeholdittotheevildef2atkpercent, c.royalDescent);
        EXPECT_DOUBLE_EQ(s->baneofallevilbonusdmgpercent, c.bane);
        EXPECT_DOUBLE_EQ(s->namisendmgbonuspercent, c.namisen);
        EXPECT_DOUBLE_EQ(s->suiyuunormalatkdmgbonuspercent, c.suiyuu);
    }
}

// One level above the table and one below it: both must read as 0 instead of indexing outside the
// rows.
TEST(Prelude, TalentLevelOutsideTheTableCountsZero) {
    auto s = firstPass(kItto);
    s->eburstlv = 16;
    s->eskilllv = 0;
    recompute(*s, kItto);
    EXPECT_EQ(s->royaldescentbeholdittotheevildef2atkpercent, 0.0);
    EXPECT_EQ(s->namisendmgbonuspercent, 0.0);
}

// The debuff is rebuilt from enemydefinput in each pass: 20 + 30 = 50 with the switch on. It stays
// 50 on the next pass instead of growing to 80, and returns to 20 once the switch is off.
TEST(Prelude, AyakaConstellationFourLowersDefForWhoeverIsShown) {
    auto s = firstPass(kAyaka);
    s->enemydefinput = 20;
    recompute(*s, kAyaka);
    EXPECT_EQ(s->enemydefdebuff, 20);
    s->ayakac4On = true;
    recompute(*s, kAyaka);
    EXPECT_EQ(s->enemydefdebuff, 50);
    recompute(*s, kXiao);
    EXPECT_EQ(s->enemydefdebuff, 50);
    s->ayakac4On = false;
    recompute(*s, kXiao);
    EXPECT_EQ(s->enemydefdebuff, 20);
}

// Every typed field of two states, compared through the registry.
void expectSameFields(const MyHomePageState& a, const MyHomePageState& b) {
    for (const calc::FieldInfo& f : calc::fieldRegistry()) {
        // The visitor is instantiated for each alternative of the variant. Entries holding
        // monostate have no member to read, and a.*member would not compile for them, so if
        // constexpr drops that branch and they are skipped.
        std::visit(
            [&](auto member) {
                if constexpr (!std::is_same_v<decltype(member), std::monostate>) {
                    EXPECT_EQ(a.*member, b.*member) << f.name;
                }
            },
            f.member);
    }
}

// Switches and a sub stat are turned on first so that several bonuses are active. The snapshot is
// taken after a pass has absorbed them; a field that adds to its previous value instead of
// starting over then differs after the second pass.
TEST(Pipeline, PassWithoutAChangeYieldsIdenticalFields) {
    auto s = firstPass(kHutao);
    s->paramitapapilioOn = true;
    s->lowhpOn = true;
    s->stat3CRpercentOn = true;
    s->stat3CRpercent = 10.5;
    recompute(*s, kHutao);
    const MyHomePageState before = *s;
    recompute(*s, kHutao);
    expectSameFields(before, *s);
}

}  // namespace
