#pragma once
// A character kit on the compute side: its talent table (rows carry their level and
// target field), its attacks described as data, and post-steps for what is irregular.
// A kit's options (its talent and constellation flags) act here only on its own
// attacks; what they add to a stat is a term in engine/terms.cpp, what they take
// off the enemy is in engine/resistance.cpp (RES) and engine/select.cpp (DEF), and
// the panel analysis reads them again in analysis/analysis.cpp.
#include <span>
#include <string_view>

#include "calc/engine/damage.h"
#include "calc/kits/talents.h"

namespace calc::kits {

using S = MyHomePageState;

// An amount that applies while a flag is set (always, when no flag is named).
struct WhenOn {
    double amount = 0.0;
    bool S::*flag = nullptr;
    double operator()(const S& s) const { return !flag || s.*flag ? amount : 0.0; }
};

enum class CritRate {
    All,           // allCR
    AllPlusBurst,  // allCR + burstCR (burst attacks that the kit names)
};

// What an attack's expectation takes for crit: CRIT Rate before its cap, CRIT DMG.
struct Crit {
    double rate = 0.0;
    double damage = 0.0;
};
Crit critOf(const S& s, CritRate rate, WhenOn extraDamage = {});

// One attack whose formula is regular:
//   base  = stat x multiplier / 100 + flats (per result kind)
//   bonus = dmgbonusfactor(element bonus, type bonus, bonusDMGpercent)
//   DEF   = enemydeffactor with the ignore, RES = the element's multiplier
//   crit  = allCD + extraCritDmg, rate as named.
struct Attack {
    double S::*multiplier;
    engine::ResultFields3 out;
    engine::Element element = engine::Element::Physical;
    double S::*typeBonus = nullptr;  // bonus...ATKDMGpercent; none when null
    unsigned flats = engine::kFlatNone;
    engine::Scaling stat = engine::Scaling::Atk;
    CritRate critRate = CritRate::All;
    WhenOn extraCritDmg = {};
    WhenOn defIgnore = {};
    engine::Order order = engine::Order::Chained;
    engine::FlatOrder flatOrder = engine::FlatOrder::Kit;
};

inline Crit critOf(const S& s, const Attack& a) { return critOf(s, a.critRate, a.extraCritDmg); }

// The three results of an attack from the current state.
engine::Triple evaluate(const S& s, const Attack& a);
inline void run(S& s, const Attack& a) { engine::store(s, a.out, evaluate(s, a)); }
inline void run(S& s, std::span<const Attack> attacks) {
    for (const Attack& a : attacks) run(s, a);
}

// Loads every row that names a level and a target, at the current talent level
// (a level outside 1..15 loads 0).
void loadTalents(S& s, TalentTable table);

struct KitSpec {
    std::string_view character;
    TalentTable (*talents)() = nullptr;
    std::span<const Attack> attacks = {};
    void (*afterTalents)(S&) = nullptr;  // talent stage: what rows alone cannot say
    void (*afterAttacks)(S&) = nullptr;  // damage stage: sums, derived figures, the irregular
};

// The kit of a character key; nullptr for a key that is no character.
const KitSpec* findKit(std::string_view character);

// One kit per character, defined in the character's file (kit.cpp lists them all).
KitSpec ganyuKit();
KitSpec yoimiyaKit();
KitSpec ayakaKit();
KitSpec raidenKit();
KitSpec hutaoKit();
KitSpec eulaKit();
KitSpec ittoKit();
KitSpec xiaoKit();
KitSpec zhongliKit();
KitSpec yaeKit();
KitSpec ayatoKit();
KitSpec xingqiuKit();
KitSpec xianglingKit();
KitSpec yelanKit();
KitSpec tartagliaKit();

// The crit inputs of the attacks the panel analysis measures, read from the same
// declarations the kits compute those attacks' expectations with, so that its crit
// rows describe the figure the home screen shows.
Crit frostflakeCrit(const S& s);        // Frostflake Arrow and its bloom
Crit teikaFireDanceCrit(const S& s);    // Yoimiya's normal hits under her skill
Crit soumetsuCuttingCrit(const S& s);   // Ayaka's burst
Crit musounohitotachiCrit(const S& s);  // Raiden's burst
Crit hutaoChargedCrit(const S& s);      // Hu Tao's charged attack, Physical or Pyro
Crit lightfallSwordCrit(const S& s);    // Eula's burst
Crit kesagiriComboCrit(const S& s);     // Itto's combo slash
Crit xiaoHighPlungeCrit(const S& s);    // Xiao's high plunge
Crit sesshouSakuraCrit(const S& s);     // Yae's skill
Crit shunsuikenCrit(const S& s);        // Ayato's Shunsuiken strikes
Crit pyronadoCrit(const S& s);          // Xiangling's burst
Crit havocMeleeCrit(const S& s);        // Tartaglia's melee burst
Crit ragingTideHitCrit(const S& s);     // Tartaglia's melee normal hits
Crit raincutterCrit(const S& s);        // Xingqiu's rain sword
Crit exquisiteThrowCrit(const S& s);    // Yelan's burst

}  // namespace calc::kits
