#pragma once
// The row forms the characters' options share. Each gain is 100 x D'/D - 100 in a
// closed form, computed in the order written here: the factors a step leaves alone
// cancel and are never read.
#include <array>
#include <initializer_list>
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

// Rows. Two step pairs unless said otherwise.
template <class Gain>
Row stepRow(std::string_view stat, const Steps& steps, Gain gainOf) {
    return {stat, {{steps[0].text, gainOf(steps[0].amount)}, {steps[1].text, gainOf(steps[1].amount)}}};
}
Row atkRatioRow(const S& s);
Row hpRatioRow(const S& s);
Row critRateRow(double critRate, double critDamage);
Row critDamageRow(double critRate, double critDamage);
// One step pair: 0.1 added to the target's bonus factor.
Row damageBonusRow(double factor);
// One step pair: the RES percentage r of the target's element lowered by 10.
Row resRow(long long r);
// The amplifying-reaction multiplier with and without more Elemental Mastery.
Row emRow(const S& s);

}  // namespace calc::analysis::forms
