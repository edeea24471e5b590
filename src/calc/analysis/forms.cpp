#include "calc/analysis/forms.h"

#include "calc/engine/damage.h"

namespace calc::analysis::forms {
namespace {

// The stepped rate counts as exactly 100 once it reaches 100; a rate that is not a
// number counts as 100 as well, as in the damage formula.
double cappedRate(double rate) { return rate < 100 ? rate : 100; }

// Amplifying share of Elemental Mastery, numerator and denominator formed as whole
// numbers before the division; a total below zero reads as none, as in the
// reactions themselves.
double amplifying(long long em) {
    if (em < 0) em = 0;
    const long long numerator = 25 * em;
    const long long denominator = 9 * (em + 1400);
    return static_cast<double>(numerator) / static_cast<double>(denominator);
}

}  // namespace

double expectation(double critRate, double critDamage) {
    return 1 + ((critDamage / 100) * cappedRate(critRate)) / 100;
}

double bonusFactor(std::initializer_list<double> terms) {
    double f = 1;
    for (double t : terms) f += t / 100;
    return f;
}

double addedToFactor(double factor, double added) { return (factor + added) * 100 / factor - 100; }

double ratio(double k, double base, double total) { return k * base * 100 / total; }

double emblemStep(const S& s, double step) {
    if (!s.tsuba4pOn) return 0.0;
    if ((s.allER + step) / 4 < 75) return step / 4;
    // Past the cap only what was left below it counts.
    const double now = s.allER / 4;
    return 75 - (now < 75 ? now : 75);
}

Row atkRatioRow(const S& s) {
    return stepRow("ATK", kAtkSteps, [&](double k) { return ratio(k, s.basicatk, s.allatk); });
}

Row hpRatioRow(const S& s) {
    return stepRow("HP", kAtkSteps, [&](double k) { return ratio(k, s.lvlhp, s.allHP); });
}

Row critRateRow(double critRate, double critDamage) {
    return stepRow("Crit Rate", kCritRateSteps, [&](double step) {
        return (1 + (critDamage / 100) * cappedRate(critRate + step) / 100) * 100 /
                   expectation(critRate, critDamage) -
               100;
    });
}

Row critDamageRow(double critRate, double critDamage) {
    return stepRow("Crit Damage", kCritDamageSteps, [&](double step) {
        return (1 + ((critDamage + step) / 100) * cappedRate(critRate) / 100) * 100 /
                   expectation(critRate, critDamage) -
               100;
    });
}

Row damageBonusRow(double factor) { return {"Damage Bonus", {{kOneStep, addedToFactor(factor, 0.1)}}}; }

Row resRow(long long r) {
    return {"RES debuff", {{kOneStep, engine::enemyresvtores(r - 10) / engine::enemyresvtores(r) * 100 - 100}}};
}

Row emRow(const S& s) {
    const double w = s.witch4pOn ? 0.15 : 0.0;
    return stepRow("EM", kEmSteps, [&](double step) {
        return (amplifying(s.allEM + static_cast<long long>(step)) + w + 1) / (amplifying(s.allEM) + w + 1) * 100 -
               100;
    });
}

}  // namespace calc::analysis::forms
