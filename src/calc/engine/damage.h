#pragma once
// The arithmetic every damage number shares: resistance rule, DEF factor, bonus and
// expectation factors, and one kernel that turns base damage into the three results.
#include "calc/state/state.h"

namespace calc::engine {

// Damage multiplier of a resistance r in percent: below 0 at half rate, linear up to
// 75, hyperbolic from 76, immune from 800.
double enemyresvtores(long long r);

// (level + 100) / ((1 - reduction/100) (enemy level + 100) (1 - ignore) + level + 100).
// A reduction above 100 counts as 100, so the factor never exceeds 1.
double enemydeffactor(int level, int enemyLevel, long long defReduction, double ignore);
// The same with the state's `level`, `enemylv` and `enemydefdebuff`.
double enemydeffactor(const MyHomePageState& s, double ignore = 0.0);

// 1 + (element bonus + attack-type bonus + all-damage bonus) / 100.
double dmgbonusfactor(double elementBonus, double typeBonus, double allBonus);

// 1 + CRIT DMG/100 x min(CRIT Rate, 100)/100; a rate that is not a number counts as
// 100, a negative one is kept.
double dmgexpfactor(double critDmg, double critRate);

// Damage elements of attacks (dendro has a resistance but no attack and no multiplier).
enum class Element { Physical, Pyro, Hydro, Cryo, Electro, Anemo, Geo };
double elementBonus(const MyHomePageState& s, Element e);   // bonus...DMGpercent
double resMultiplier(const MyHomePageState& s, Element e);  // enemy...res

// The stat an attack scales with.
enum class Scaling { Atk, Hp, Def, EM };
double scalingStat(const MyHomePageState& s, Scaling stat);

// One value per result kind: non-critical, expectation, critical.
struct Triple {
    double nc = 0.0;
    double exp = 0.0;
    double c = 0.0;
};

// Flat additions to the base damage shared by several attacks; each applies only under
// its own condition, so an attack lists every term it can receive.
enum Flat : unsigned {
    kFlatNone = 0,
    kQuill = 1u << 0,      // Shenhe's skill: shenheatk x shenheemap[shenheelv] / 100
    kYunJin = 1u << 1,     // Yun Jin's burst: yunjindef x (burst + party bonus) / 100
    kEchoes = 1u << 2,     // echoes 4-piece: 70 % ATK when critical, 35.28 % in the expectation
    kRedhorn = 1u << 3,    // weapon redhorn: DEF x (10r + 30) / 100
    kZhongliHp = 1u << 4,  // character zhongli: 1.39 % of HP
};
Triple flatdmg(const MyHomePageState& s, unsigned flats);

// The order in which an attack's formula adds its flat terms after the scaled part:
// sums of several terms depend on it in the last bits.
enum class FlatOrder {
    Kit,      // quill, Yun Jin, Echoes, Redhorn, Zhongli's HP
    Generic,  // Echoes, Redhorn, Zhongli's HP, Yun Jin
};
// basedmg: the scaled part, then each flat term that applies, in the given order.
Triple baseDamage(const MyHomePageState& s, double scaled, unsigned flats, FlatOrder order = FlatOrder::Kit);

// The order in which the factors multiply, as each formula writes it; floating-point
// products depend on it in the last bits.
enum class Order {
    Chained,  // nc = base x bonus x DEF x RES; c = nc x (1 + CD); exp = nc x expectation
    PerKind,  // c = base x (1 + CD) x bonus x DEF x RES; exp = base x bonus x DEF x RES x expectation
};

// Everything the kernel needs for one attack.
struct HitTerms {
    Triple base;           // basedmg of each kind (flats may differ between kinds)
    double bonusFactor;    // dmgbonusfactor
    double defFactor;      // enemydeffactor
    double resMultiplier;  // the element's resistance multiplier
    double critDmg;        // CRIT DMG in percent
    double critRate;       // CRIT Rate in percent, before the cap
    Order order = Order::Chained;
};
// The three results, multiplied left to right in the attack's order; a result
// below zero (from typed totals below zero) is 0.
Triple damage(const HitTerms& t);

// Writes a result triple into three fields.
struct ResultFields3 {
    double MyHomePageState::*nc;
    double MyHomePageState::*exp;
    double MyHomePageState::*c;
};
inline void store(MyHomePageState& s, const ResultFields3& out, const Triple& v) {
    s.*out.nc = v.nc;
    s.*out.exp = v.exp;
    s.*out.c = v.c;
}

}  // namespace calc::engine
