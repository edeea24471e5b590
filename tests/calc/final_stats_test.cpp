// Final stats: the terms that have edge cases, the lookups that miss, and the
// contributions the panels list adding up to the totals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "calc/state/registry.h"
#include "engine_support.h"

using namespace engine_test;
using calc::recompute;

namespace {

// One term after a full pass: a fresh state for the theme, no set bonus, the
// weapon (when given), then the user's changes.
struct TermCase {
    // Shown in failure messages through the trace, since the cases share one loop.
    const char* name;
    // Used for both passes, so the second one does not switch character.
    int theme;
    const char* weapon;  // nullptr: the character's default weapon
    // Runs after the weapon is set, so it has the last word on the state. It may be nullptr, which
    // makes an empty function that is skipped.
    std::function<void(MyHomePageState&)> setup;
    Stat stat;
    Label label;
    std::optional<double> expected;  // nullopt: the term must not apply
    // Main stats of different pieces share one label, so the piece picks the right one: 3 is the
    // sands and 4 the goblet. Terms not tied to a piece use 0.
    int piece = 0;
};

// The order matters. The first pass loads the character with the default weapon, so sets, weapon
// and user changes have to come after it. The second pass then works them into the terms; without
// it the case would read results from before its changes.
std::unique_ptr<MyHomePageState> run(const TermCase& c) {
    auto s = firstPass(c.theme);
    clearSets(*s);
    if (c.weapon) calc::weaponstatcontrol(*s, c.weapon);
    if (c.setup) c.setup(*s);
    recompute(*s, c.theme);
    return s;
}

// Each row isolates one term, so an expected amount is that term's own share and not a total. The
// polar star rows show the pattern: base ATK is 827, so 30 % gives 248.1 and 48 % gives 396.96.
const TermCase kTermCases[] = {
    // base ATK 295 + 532 = 827: 4 stacks are 12 + 36 = 48 %, not 4 * 10
    {"polar star, 4 stacks", kGanyu, "polarstar", nullptr, Stat::ATK, Label::PolarStar, 396.96},
    // (7.5 + 2.5) * 3 = 30 %
    {"polar star, 3 stacks", kGanyu, "polarstar", [](auto& s) { s.polarstarstacks = 3; }, Stat::ATK, Label::PolarStar,
     248.1},
    // custom bow: base ATK 295; m = 3: 5 * 3 + 15 = 30 %
    {"both team weapons, one ATK term", kGanyu, "bow",
     [](auto& s) {
         // Both buffs feed a single term, and only one refinement is raised. The 88.5 is 30 % of
         // 295, so the raised one was used; refinement 1 would give 5 + 15 = 20 %, or 59.
         s.elegyfortheendbuffOn = s.freedomswornbuffOn = true;
         s.freedomswornref = 3;
     },
     Stat::ATK, Label::MillennialMovement, 88.5},
    // the EM term keeps the elegy's own refinement: 25 + 75
    {"both team weapons, elegy EM", kGanyu, "bow",
     [](auto& s) {
         // Same setup as the case before, read through EM. If the other weapon's refinement leaked
         // in, 25 * 3 + 75 would give 150 instead of 100.
         s.elegyfortheendbuffOn = s.freedomswornbuffOn = true;
         s.freedomswornref = 3;
     },
     Stat::EM, Label::Elegy, 100.0},
    // ER 124 + 50.3 + 30 + 196 = 400.3; E = 300.3 * 28 / 100 = 84.084 >= 80; 830 * 80 / 100
    {"engulfing capped", kRaiden, nullptr,
     [](auto& s) {
         // 196 is just enough to pass the cap. Without the cap the term would be 830 * 84.084 /
         // 100 = 697.8972, so the result tells the two apart.
         s.manualERpercentOn = true;
         s.manualERpercent = 196;
     },
     Stat::ATK, Label::Engulfing, 664.0},
    // HP 13721 + 4780 + 2744.2 + 300 % 41163 = 62408.2; P = 3532.3 > 4 * 626
    {"Paramita capped", kHutao, nullptr,
     [](auto& s) {
         // The large HP bonus pushes the uncapped 3532.3 well over the limit of four times base
         // ATK, 4 * 626 = 2504.
         s.paramitapapilioOn = true;
         s.manualhppercentOn = true;
         s.manualhppercent = 300;
     },
     Stat::ATK, Label::Paramita, 2504.0},
    {"Paramita needs Hu Tao", kZhongli, nullptr, [](auto& s) { s.paramitapapilioOn = true; }, Stat::ATK,
     Label::Paramita, std::nullopt},
    {"Hu Tao constellation 6 on another character", kGanyu, nullptr, [](auto& s) { s.hutaoc6On = true; }, Stat::CR,
     Label::HutaoC6, 100.0},
    // 556 * 60 / 100
    {"Grimheart on another character", kGanyu, nullptr,
     [](auto& s) {
         // The term follows the switch and the stack count, not the current character: 556 is
         // Ganyu's DEF and two stacks give 60 %.
         s.grimheart2On = true;
         s.grimheartstacks = 2;
     },
     Stat::DEF, Label::Grimheart, 333.6},
    {"Ayato constellation 2, two stacks", kAyato, nullptr,
     [](auto& s) {
         // Below the threshold the term has to be absent, not present with an amount of 0. The
         // next case sits on the other side, at three stacks.
         s.ayatoc2On = true;
         s.namisenstacks = 2;
     },
     Stat::HP, Label::AyatoC2, std::nullopt},
    // 12101 * 50 / 100
    {"Ayato constellation 2, three stacks", kAyato, nullptr,
     [](auto& s) {
         s.ayatoc2On = true;
         s.namisenstacks = 3;
     },
     Stat::HP, Label::AyatoC2, 6050.5},
    {"goblet EM at rarity 4 level 8", kGanyu, nullptr,
     [](auto& s) {
         // Category 4 puts EM on the goblet. The star and level fields set here belong to the
         // goblet alone, as the case after this one confirms from the sands.
         s.artifact4mainstatcat = 4;
         s.gstar = 4;
         s.glv = 8;
     },
     Stat::EM, Label::MainStat, 82.0, 4},
    // the sands next to it stays 5-star level 20: 827 * 46.6 / 100
    {"sands beside a 4-star goblet", kGanyu, nullptr,
     [](auto& s) {
         // Same goblet as before, but piece 3 is looked up. Reading the sands with the goblet's
         // rarity or level would give another percentage than 46.6.
         s.artifact4mainstatcat = 4;
         s.gstar = 4;
         s.glv = 8;
     },
     Stat::ATK, Label::MainStat, 385.382, 3},
    // base ATK 222 + 532 = 754; (1 + 3) * 5 * 2 = 40 %
    {"vortex, 5 stacks, shielded", kZhongli, "vortex", nullptr, Stat::ATK, Label::GoldenMajestyVortex, 301.6},
    {"vortex shield strength", kZhongli, "vortex", nullptr, Stat::Shield, Label::GoldenMajestyVortex, 20.0},
    // the Unforged count is not the vortex's
    {"vortex ignores the Unforged stacks", kZhongli, "vortex", [](auto& s) { s.unforgedstacks = 0; }, Stat::ATK,
     Label::GoldenMajestyVortex, 301.6},
    // 12749 * 30 / 100
    {"Yelan, four elemental types", kYelan, nullptr, [](auto& s) { s.yelanpartynum = 4; }, Stat::HP,
     Label::YelanTurnControl, 3824.7},
    // 12749 * 18 / 100
    {"Yelan, three elemental types", kYelan, nullptr, [](auto& s) { s.yelanpartynum = 3; }, Stat::HP,
     Label::YelanTurnControl, 2294.82},
    // 500 * (89.6 + 20) / 100
    {"Bennett's burst with constellation 1", kGanyu, nullptr, [](auto& s) { s.bennetqOn = s.bennetc1On = true; },
     Stat::ATK, Label::BennettBurst, 548.0},
    // base ATK 302 + 497 = 799; (3 + 9) * 2 = 24 %
    {"blackcliff, 2 stacks", kAyaka, "blackclifflongsword", [](auto& s) { s.blackcliffstacks = 2; }, Stat::ATK,
     Label::Blackcliff, 191.76},
    // DEF 846 + redhorn 28 % 236.88 = 1082.88; * 92.16 / 100
    {"Royal Descent reads the DEF total", kItto, nullptr, [](auto& s) { s.royaldescentOn = true; }, Stat::ATK,
     Label::RoyalDescent, 997.982208},
    {"Gorou's skill, flat", kGanyu, nullptr, [](auto& s) { s.goroue1On = true; }, Stat::DEF, Label::GorouSkill,
     330.0},
    // base ATK 295 + 532 = 827; manual base ATK 100 raises the base of every percentage
    {"manual base ATK", kGanyu, nullptr,
     [](auto& s) {
         // Only the added 100 is checked here; the larger percentage terms that follow from it are
         // not.
         s.manualbasicatkOn = true;
         s.manualbasicatk = 100;
     },
     Stat::ATK, Label::ManualBasicAtk, 100.0},
};

// Cases are independent because each one builds its own state, so rows can be added or reordered
// freely.
TEST(StatTerms, EdgeCases) {
    for (const TermCase& c : kTermCases) {
        SCOPED_TRACE(c.name);
        auto s = run(c);
        const auto got = contribution(c.stat, *s, c.label, c.piece);
        if (!c.expected) {
            // A term that applies with 0 would still be found and fail here, which is why the
            // expectation is an optional and not a number.
            EXPECT_FALSE(got.has_value());
        } else {
            // This guards the dereference below. It also ends the whole test, so rows after a
            // missing term are not run until that one is mended.
            ASSERT_TRUE(got.has_value());
            EXPECT_NEAR(*got, *c.expected, 1e-9);
        }
    }
}

// Sets, weapon and circlet are all neutralised, which leaves the base values for the level. Raiden
// has ER 124 at level 80 but 100 at level 1, and Ganyu has CRIT DMG 88.4 at level 90, so a level
// bonus still counts as base.
TEST(StatTerms, NothingSwitchedOnLeavesTheBaseValues) {
    struct Case {
        int theme;
        int level;
        double er, cr, cd;
    };
    // clang-format off
    const Case cases[] = {
        {kXingqiu, 80, 100, 5, 50},
        {kRaiden, 80, 124, 5, 50},
        {kRaiden, 1, 100, 5, 50},
        {kYoimiya, 80, 100, 19.4, 50},
        {kGanyu, 90, 100, 5, 88.4},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The theme appears as its number, in the order of the Theme enum.
        SCOPED_TRACE(testing::Message() << c.theme << " at " << c.level);
        auto s = firstPass(c.theme);
        clearSets(*s);
        calc::weaponstatcontrol(*s, "sword");  // custom: no sub stat, no passive
        s->level = c.level;
        s->artifact5mainstatcat = 7;  // Healing Bonus counts nowhere
        recompute(*s, c.theme);
        EXPECT_DOUBLE_EQ(s->allER, c.er);
        EXPECT_DOUBLE_EQ(s->allCR, c.cr);
        EXPECT_DOUBLE_EQ(s->allCD, c.cd);
    }
}

// The refinement is changed on the default weapon, so no weapon is chosen first. Switching to a
// weapon without the passive must bring the separate rate back to 0; a leftover 9 would mean that
// a pass doesn't reset it.
TEST(StatTerms, BurstCritRateOnlyWithTheCatch) {
    auto s = firstPass(kXiangling);
    s->weaponref = 3;
    recompute(*s, kXiangling);
    EXPECT_DOUBLE_EQ(s->burstCR, 9.0);  // 4.5 + 1.5 * 3
    EXPECT_DOUBLE_EQ(s->allCR, 45.0);   // a separate rate, not in the total
    calc::weaponstatcontrol(*s, "polearm");
    recompute(*s, kXiangling);
    EXPECT_EQ(s->burstCR, 0.0);
}

TEST(StatTerms, HealingBonusCircletAddsToNoStat) {
    auto s = firstPass(kGanyu);
    s->artifact5mainstatcat = 7;
    recompute(*s, kGanyu);
    // Walks over every stat index, since a stray term could turn up under any of them. The label
    // alone would also match the other pieces, so piece 5 has to be checked with it.
    for (int i = 0; i < calc::engine::kStatCount; ++i) {
        calc::engine::forEachContribution(static_cast<Stat>(i), *s, [&](const calc::engine::Contribution& c) {
            EXPECT_FALSE(c.label == Label::MainStat && c.piece == 5) << "stat " << i;
        });
    }
}

TEST(StatTerms, PlumeFlatAtkSubStatDoesNotCount) {
    auto s = firstPass(kGanyu);
    const double before = s->allatk;
    // Switch and value are both set, so the unchanged total can't be explained by a sub stat that
    // is off.
    s->stat2atkOn = true;
    s->stat2atk = 50;
    recompute(*s, kGanyu);
    EXPECT_DOUBLE_EQ(s->allatk, before);
    // The flower's flat ATK does count.
    s->stat1atkOn = true;
    // The plume's 50 is still switched on at this point. The total therefore rises by 50 and not
    // by 100.
    s->stat1atk = 50;
    recompute(*s, kGanyu);
    EXPECT_DOUBLE_EQ(s->allatk, before + 50);
}

TEST(StatTerms, SubStatsCountOnlyWhileSwitchedOn) {
    auto s = firstPass(kGanyu);
    // Values without their switches: the first pass below must ignore all three, and the second
    // counts them after only the switches change. CRIT Rate then goes from 45 to 45 + 10.5 = 55.5.
    s->stat4CRpercent = 10.5;
    s->stat3hppercent = 10;
    s->stat5EM = 40;
    recompute(*s, kGanyu);
    EXPECT_DOUBLE_EQ(s->allCR, 45.0);
    EXPECT_DOUBLE_EQ(s->a3percentHP, 0.0);
    EXPECT_EQ(s->allEM, 0);
    s->stat4CRpercentOn = s->stat3hppercentOn = s->stat5EMOn = true;
    recompute(*s, kGanyu);
    EXPECT_DOUBLE_EQ(s->allCR, 55.5);
    EXPECT_DOUBLE_EQ(s->a3percentHP, 864.3);  // 8643 * 10 / 100
    EXPECT_EQ(s->allEM, 40);
}

// Keys that the tables lack: every lookup has one outcome and nothing carries
// over from the pass before.
TEST(StatLookups, MissesCountAsDefaults) {
    auto s = firstPass(kRaiden);
    // Makes sure there is a nonzero value to lose. Otherwise the 0 after the next pass would prove
    // nothing about carrying over.
    ASSERT_DOUBLE_EQ(s->weaponERpercent, 50.3);
    // 83 is not a key of the weapon tables, so both base ATK and sub stat drop to 0 and only the
    // character's 298 is left as base ATK.
    s->weaponlv = 83;
    recompute(*s, kRaiden);
    EXPECT_EQ(s->weaponatk, 0);
    EXPECT_EQ(s->weaponERpercent, 0.0);
    EXPECT_EQ(s->basicatk, 298);

    // The weapon level is valid again while four other lookups now miss: character level, flower
    // rarity and sands level. Weapon ATK has to return to 532, which shows that the earlier miss
    // left no trace.
    s->weaponlv = 80;
    s->level = 85;
    s->fstar = 3;
    s->slv = 19;
    recompute(*s, kRaiden);
    EXPECT_EQ(s->lvlhp, 0);
    EXPECT_EQ(s->lvldef, 0);
    EXPECT_EQ(s->levelatk, 0);
    // Raiden is listed in the ER table, so level 85 is a miss in the lookup itself; the pass turns
    // that into 100 instead of keeping the 124 from level 80.
    EXPECT_EQ(s->baseER, 100.0);  // the ER table's default
    EXPECT_EQ(s->baseCR, 5.0);
    EXPECT_EQ(s->baseCD, 50.0);
    EXPECT_EQ(s->a1hp, 0);
    EXPECT_EQ(s->a3atkpercentMain, 0.0);
    EXPECT_EQ(s->weaponatk, 532);
    // Character ATK counts as 0 and the weapon gives 532, so the sum is the weapon's share alone.
    EXPECT_EQ(s->basicatk, 532);
}

// The panels explain each total with the contributions; their sum must be the
// total, whatever is switched on.
double totalOf(Stat stat, const MyHomePageState& s) {
    // Without a default label a compiler can warn when a new Stat has no case here.
    switch (stat) {
    case Stat::ER: return s.allER;
    case Stat::HP: return s.allHP;
    case Stat::DEF: return s.alldef;
    case Stat::ATK: return s.allatk;
    case Stat::EM: return s.allEM;
    case Stat::CR: return s.allCR;
    case Stat::CD: return s.allCD;
    case Stat::Shield: return s.bonusshieldstrength;
    case Stat::NormalATK: return s.bonusNormalATKDMGpercent;
    case Stat::ChargedATK: return s.bonusChargedATKDMGpercent;
    case Stat::PlungeATK: return s.bonusPlungeATKDMGpercent;
    case Stat::Skill: return s.bonusSkillDMGpercent;
    case Stat::Burst: return s.bonusBurstDMGpercent;
    case Stat::AllDMG: return s.bonusDMGpercent;
    case Stat::Physical: return s.bonusPhysicalDMGpercent;
    case Stat::Pyro: return s.bonusPyroDMGpercent;
    case Stat::Hydro: return s.bonusHydroDMGpercent;
    case Stat::Cryo: return s.bonusCryoDMGpercent;
    case Stat::Electro: return s.bonusElectroDMGpercent;
    case Stat::Anemo: return s.bonusAnemoDMGpercent;
    case Stat::Geo: return s.bonusGeoDMGpercent;
    }
    // Reached only for a value outside the cases. NaN is near to nothing, so the comparison in the
    // test fails instead of passing by chance.
    return NAN;
}

// Every switch on and every sub stat set: the most contributions at once.
void switchEverythingOn(MyHomePageState& s) {
    // Going through the registry means a newly registered switch is covered without a change here.
    // Each member is a variant of pointers to members, so get_if both tests the type and gives the
    // pointer to write through.
    for (const calc::FieldInfo& f : calc::fieldRegistry()) {
        if (f.name == "manualset") continue;
        if (auto* b = std::get_if<bool MyHomePageState::*>(&f.member)) s.*(*b) = true;
        // Names containing count are left out, so their fields keep the values they had. The rest
        // get nonzero amounts that are the same for each piece.
        if (f.name.starts_with("stat") && f.name.find("count") == std::string_view::npos) {
            if (auto* d = std::get_if<double MyHomePageState::*>(&f.member)) s.*(*d) = 7.5;
            if (auto* i = std::get_if<int MyHomePageState::*>(&f.member)) s.*(*i) = 20;
        }
        // Only int fields are given an amount here; the matching switches were turned on above.
        if (f.name.starts_with("manual")) {
            if (auto* i = std::get_if<int MyHomePageState::*>(&f.member)) s.*(*i) = 10;
        }
    }
}

TEST(StatTerms, ContributionsAddUpToEveryTotal) {
    // Every theme is needed because some terms depend on the current character, such as Paramita
    // with Hu Tao.
    for (int theme = 0; theme < 15; ++theme) {
        auto s = firstPass(theme);
        switchEverythingOn(*s);
        // The totals are stale until this pass; the contributions would otherwise be compared with
        // results from before the switches.
        recompute(*s, theme);
        for (int i = 0; i < calc::engine::kStatCount; ++i) {
            const Stat stat = static_cast<Stat>(i);
            double sum = 0;
            calc::engine::forEachContribution(stat, *s, [&](const auto& c) { sum += c.amount; });
            // A term added to a total but not listed, or listed but not added, shows up as its
            // full amount. The small tolerance is for rounding, since the sum may be formed in
            // another order.
            EXPECT_NEAR(sum, totalOf(stat, *s), 1e-6) << "theme " << theme << " stat " << i;
        }
    }
}

// The whole-number inputs the engine only adds up, which a build text may give
// any int (Kazuha's EM aside: a 4 % share of it is no whole number).
bool isTypedAmount(std::string_view name) {
    // Int fields that hold an amount but have neither of the name prefixes tested below. A new one
    // must be added here to take part in the test of extreme values.
    static constexpr std::string_view kTyped[] = {"enemylv",      "enemydefinput", "bennetbasicatk",
                                                  "kujobasicatk", "shenheatk",     "yunjindef"};
    return name.starts_with("manual") || std::find(std::begin(kTyped), std::end(kTyped), name) != std::end(kTyped) ||
           (name.starts_with("stat") && !name.ends_with("count"));
}

// The typed amounts are put at both ends of the int range, and the results are compared with a
// pass that used small ones. Since the expectations add the difference, the many other terms
// needn't be worked out.
TEST(StatTerms, AmountsAsLargeAsAnIntHoldsSumExactly) {
    for (const long long v : {2147483647LL, -2147483648LL}) {
        for (int theme = 0; theme < 15; ++theme) {
            auto plain = firstPass(theme);
            switchEverythingOn(*plain);
            // Copied before either state is recomputed, so the two differ only in the amounts
            // written next.
            MyHomePageState wide = *plain;
            int amounts = 0;
            for (const calc::FieldInfo& f : calc::fieldRegistry())
                if (auto* i = std::get_if<int MyHomePageState::*>(&f.member);
                    i && f.buildIndex && isTypedAmount(f.name))
                    wide.*(*i) = static_cast<int>(v), ++amounts;
            // Guards the filter above: if a renamed or newly registered field changes the
            // selection, the count fails before the comparisons can pass on too few fields. Adjust
            // it together with isTypedAmount.
            ASSERT_EQ(amounts, 37);
            recompute(*plain, theme);
            recompute(wide, theme);
            const std::string at = "theme " + std::to_string(theme) + ", " + std::to_string(v);
            // Ayaka's 30 on the typed DEF reduction; the typed RES reduction
            // (10 before) off every element; five EM sub stats (20 before) and the
            // manual EM; the manual base ATK.
            EXPECT_EQ(wide.enemydefdebuff, v + 30) << at;
            // The small pass took off 10, so adding 10 undoes that before v is subtracted. With v
            // at its lowest this raises the result by more than an int can hold.
            EXPECT_EQ(wide.enemyPhysicalresv, plain->enemyPhysicalresv + 10 - v) << at;
            EXPECT_EQ(wide.enemyGeoresv, plain->enemyGeoresv + 10 - v) << at;
            // With v = 2147483647 the difference is 5 * 2147483627 + 2147483637 = 12884901772, so
            // neither the total nor a partial sum may be kept in 32 bits.
            EXPECT_EQ(wide.allEM, plain->allEM + 5 * (v - 20) + (v - 10)) << at;
            EXPECT_EQ(wide.basicatk, plain->basicatk + (v - 10)) << at;
        }
    }
}

TEST(StatTerms, ContributionsOfTheDefaultGanyuAtk) {
    auto s = firstPass(kGanyu);
    const auto list = calc::engine::contributions(Stat::ATK, *s);
    // level 295, weapon 532 (base); weapon ATK% 374.631, plume 311, sands 385.382
    ASSERT_EQ(list.size(), 5u);
    // The list order is part of the check: the two base terms come before the bonuses. The size
    // was asserted first, which keeps these indexes within range.
    EXPECT_EQ(list[0].label, Label::Level);
    EXPECT_EQ(list[0].part, calc::engine::Part::Base);
    EXPECT_DOUBLE_EQ(list[0].amount, 295);
    EXPECT_EQ(list[1].label, Label::Weapon);
    EXPECT_EQ(list[1].part, calc::engine::Part::Base);
    // The weapon appears twice under one label, and the part separates its base ATK of 532 from
    // its percentage, 827 * 45.3 / 100 = 374.631.
    EXPECT_EQ(list[2].label, Label::Weapon);
    EXPECT_EQ(list[2].part, calc::engine::Part::Bonus);
    EXPECT_NEAR(list[2].amount, 374.631, 1e-9);
    EXPECT_EQ(list[3].label, Label::MainStat);
    // Piece 2 is the plume with 311 and piece 3 the sands with 385.382. With the first three
    // amounts the list adds up to 1898.013.
    EXPECT_EQ(list[3].piece, 2);
    EXPECT_EQ(list[4].piece, 3);
}

}  // namespace
