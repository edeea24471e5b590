#pragma once
// The contributions behind every final stat and damage bonus, one table per stat.
// The stages sum these tables to get the totals, and the panels list the same
// entries, so a legend always explains the total it stands next to.
#include <cstdint>
#include <span>
#include <vector>

#include "calc/state/state.h"

namespace calc::engine {

// clang-format off
enum class Stat : std::uint8_t {
    ER, HP, DEF, ATK, EM, CR, CD, Shield,
    NormalATK, ChargedATK, PlungeATK, Skill, Burst, AllDMG,
    Physical, Pyro, Hydro, Cryo, Electro, Anemo, Geo,
};
// clang-format on
inline constexpr int kStatCount = static_cast<int>(Stat::Geo) + 1;

// What a contribution stands for. Equipment parts carry the artifact piece in
// Term::piece; an effect that feeds several stats keeps one label in each.
// clang-format off
enum class Label : std::uint16_t {
    // Character and equipment
    Level,          // the character's own value at its level (base HP, base ATK, base ER ...)
    LevelPercent,   // ATK% from the level
    Weapon,         // the weapon's base ATK or its sub stat
    ManualBasicAtk,
    MainStat,       // an artifact main stat (piece 1..5)
    SubPercent,     // a percent sub stat of an artifact piece, as an amount
    SubFlat,        // a flat sub stat of an artifact piece
    Ascension,      // elemental DMG bonus from the level
    Manual,         // a manual adjustment in percent (or the EM / DMG amount)
    ManualFlat,     // the manual flat ATK
    // Team buffs
    Pyro2, Cryo2, Geo2, Tenacity4Team, Noblesse4Team, DragonSlayers, BennettBurst, KujoSkill,
    GorouSkill, GorouSkillGeo3, GorouTalent, ShenhePress, ShenheHold, ShenheBurst, YunjinC2, MonaBurst,
    RaidenTeam, Kazuha, Elegy, MillennialMovement, FreedomSworn,
    // Artifact sets
    Blizzard2, Blizzard4, BlizzardFrozen, Troupe2, Troupe4, Royal2, Royal4, Gladiator2, Gladiator4,
    Thunderbird2, Thundersoother4, Reminiscence2, Reminiscence4, Tsuba2, Tsuba4, Witch, Echo2,
    Vermillion2, Vermillion4, Pale2, Pale4, Husk2, Husk4, Blood2, Viridescent2, Archaic2,
    Tenacity2, Tenacity4, Bolide2, Bolide4, HeartOfDepth2, HeartOfDepth4,
    // Weapons
    Amos, AmosStacks, SkywardHarp, PrototypeCrescent, Rust, JadeCutter, ThunderingPulse1,
    ThunderingPulse2, Mistsplitter1, Mistsplitter2, Haran, SkywardBlade, Blackcliff, TheBlackSword,
    Engulfing, EngulfingBurst, SkywardSpine, JadeWingedSpear, JadeWingedSpearFull, Deathmatch1,
    Deathmatch2, Dragonsbane, BrokenPines, BrokenPinesSwitch, Homa, HomaLowHp, Redhorn, Wolf,
    WolfSwitch, SeaLord, Serpent, Whiteblind, GoldenMajesty, GoldenMajestyVortex, SkywardPride,
    PolarStar, Aqua, Hamayumi, Stringless, Catch, WhiteTassel, Kagura, KaguraFull, LostPrayer,
    SkywardAtlas, Widsith,
    // Character talents and constellations
    UndividedHeart, HarmonyHeavenEarth, Amatsumi, Kanten, AyakaC6, TroubleMaker, Bonfires,
    RaidenSelf, EnlightenedOne, Paramita, SanguineRouge, HutaoC6, Grimheart, EulaC1, RoyalDescent,
    BaneOfAllEvil, ConquerorOfEvil, DissolutionEon, ResonantWaves, YaePassive, YaeC4, AyatoC2,
    Suiyuu, SuperHot, XianglingC6, Raindrops, YelanTurnControl, YelanC4, AdaptWithEase,
};
// clang-format on

// Base parts make up the stat's base (`basicatk`, `lvlhp`, `baseER` ...); bonus
// parts make up its `bonus...` field. A total is base + bonus.
enum class Part : std::uint8_t { Base, Bonus };

struct Term {
    Label label;
    std::uint8_t piece;  // artifact piece 1..5 for main and sub stats, else 0
    Part part;
    bool (*applies)(const MyHomePageState&);
    double (*amount)(const MyHomePageState&);
};

// Every term of a stat, in the order the total adds them.
std::span<const Term> terms(Stat stat);

// Sum of the amounts of the terms of one part that apply, in table order. The
// terms read only inputs and fields that earlier stages (or the stat's own stage,
// before it sums) have written.
double sumTerms(Stat stat, Part part, const MyHomePageState& s);

struct Contribution {
    Label label;
    std::uint8_t piece;
    Part part;
    double amount;
};

// The terms of a stat that apply in the current state, with their amounts; base
// parts and bonus parts together add up to the stat's total.
template <class F>
void forEachContribution(Stat stat, const MyHomePageState& s, F&& f) {
    for (const Term& t : terms(stat))
        if (t.applies(s)) f(Contribution{t.label, t.piece, t.part, t.amount(s)});
}
std::vector<Contribution> contributions(Stat stat, const MyHomePageState& s);

}  // namespace calc::engine
