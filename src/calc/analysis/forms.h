#pragma once
// The row forms the characters' options share. Each gain is 100 x D'/D - 100 in a
// closed form, computed in the order written here: the factors a step leaves alone
// cancel and are never read. The engine deals no hit below 0, so each gain is that
// of the floored figure: the closed form while the target deals damage before and
// after the step, else the change of the floored sum (Target below).
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "calc/analysis/analysis.h"

namespace calc::analysis::forms {

using S = MyHomePageState;

// A step as shown and the amount it adds: a fraction of the base stat for ATK, HP
// and DEF, percentage points for the crit stats and Energy Recharge, points of EM.
struct Step {
    std::string_view text;
    double amount;
};
using Steps = std::array<Step, 2>;

inline constexpr Steps kAtkSteps = {{{"+10%", 0.1}, {"+5.8%", 0.058}}};  // also HP
inline constexpr Steps kDefSteps = {{{"+10%", 0.1}, {"+7.3%", 0.073}}};
inline constexpr Steps kCritRateSteps = {{{"+10%", 10}, {"+3.9%", 3.9}}};
inline constexpr Steps kCritDamageSteps = {{{"+10%", 10}, {"+7.8%", 7.8}}};
inline constexpr Steps kEmSteps = {{{"+100", 100}, {"+23", 23}}};
inline constexpr Steps kErSteps = {{{"+10%", 10}, {"+6.5%", 6.5}}};
inline constexpr std::string_view kOneStep = "+10%";  // "Damage Bonus" and "RES debuff"

// E(CR, CD) = 1 + ((CD / 100) x m) / 100, m the rate below 100, else exactly 100.
double expectation(double critRate, double critDamage);

// 1 + t1/100 + ... + tn/100, term by term in the order given.
double bonusFactor(std::initializer_list<double> terms);
// (factor + added) x 100 / factor - 100: a share added to a bonus factor.
double addedToFactor(double factor, double added);

// k x base x 100 / total: the ATK (HP) ratio row, a step of k x base over the total.
double ratio(double k, double base, double total);

// The Emblem of Severed Fate 4-piece burst bonus, in percent, that `step` more Energy
// Recharge adds: a quarter of it, cut at the bonus's cap of 75.
double emblemStep(const S& s, double step);

// ---- The target as the engine floors it ----

// One hit of a target as the engine forms its expected damage: (stat x share +
// flat terms) x (1 + bonus percent / 100 + extra) x expectation, and how often it
// lands. The DEF factor and the resistance multiplier, the same for every hit
// and never below 0, are left out: an enemy immune to the element leaves the
// rows as their closed forms give them.
struct Hit {
    double stat = 0;   // the total the hit scales with: ATK (HP for Yelan)
    double share = 0;  // the talent multiplier / 100
    double flats = 0;
    double bonusPercent = 0;  // the bonus terms summed as the engine sums them
    double extra = 0;         // a share the engine adds to the factor itself
    double times = 1;
};
// What a step changes: it adds to every hit's stat, flat terms and bonus percent,
// or gives the hits another expectation factor.
struct Change {
    double stat = 0, flats = 0, bonusPercent = 0;
    std::optional<double> expectation;
};
// A target: its hits, each floored at 0 by the engine, and their expectation factor.
struct Target {
    std::array<Hit, 6> hits{};
    std::size_t count = 0;
    double expectation = 1;

    Target& add(Hit h);
    // The sum of the floored hits, after the change.
    double floored(const Change& c = {}) const;
    // Every hit above 0 after the change.
    bool dealt(const Change& c = {}) const;
};
Target oneHit(Hit h, double expectation);

// The gain of a step: the closed form while every hit deals damage before and
// after it; else the change of the floored sums, 0 while the target stays at 0 and
// an unbounded rise (Infinity) where the step lifts it from 0.
double flooredGain(const Target& t, const Change& step, double closedForm);
// A step that multiplies the whole target by a factor above 0 (a lower RES, a
// reaction): the closed form while the target deals damage, else 0.
double scaledGain(const Target& t, double closedForm);

// Rows. Two step pairs unless said otherwise.
template <class Gain>
Row stepRow(std::string_view stat, const Steps& steps, Gain gainOf) {
    return {stat, {{steps[0].text, gainOf(steps[0].amount)}, {steps[1].text, gainOf(steps[1].amount)}}};
}
// A target whose base grows with ATK alone, its bonus the percent sum given; and
// its ATK ratio row.
Target atkTarget(const S& s, double bonusPercent, double critRate, double critDamage);
Row atkRatioRow(const S& s, const Target& t);
// Yelan's: the base grows with HP.
Row hpRatioRow(const S& s, const Target& t);
Row critRateRow(const Target& t, double critRate, double critDamage);
Row critDamageRow(const Target& t, double critRate, double critDamage);
// One step pair: 0.1 added to the target's bonus factor (10 to its percent).
Row damageBonusRow(const Target& t, double factor);
// One step pair: the RES percentage r of the target's element lowered by 10.
Row resRow(const Target& t, long long r);
// The amplifying-reaction multiplier with and without more Elemental Mastery.
Row emRow(const S& s, const Target& t);

}  // namespace calc::analysis::forms
