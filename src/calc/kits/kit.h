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

}  // namespace calc::kits
