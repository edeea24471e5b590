/*
 * Works out, in percent, what one more step of a stat adds to a target's expected damage, and
 * packs the results into display rows. Each row builder forms a closed-form gain from the factors
 * the step touches and describes the same step as a Change. The Target then replays that change
 * hit by hit, and its figures decide whether the closed form stands or the floored sums are used.
 * The state is only read, so rows can be built in any order.
 */
#include "calc/analysis/forms.h"

#include <limits>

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
    // Besides reading as none, a clamped total keeps the denominator from reaching 0 at -1400. A
    // total of 100 gives 2500 / 13500, about 0.185.
    if (em < 0) em = 0;
    const long long numerator = 25 * em;
    const long long denominator = 9 * (em + 1400);
    return static_cast<double>(numerator) / static_cast<double>(denominator);
}

double hitFigure(const Hit& h, const Change& c, double expectation) {
    // The stat step goes through the hit's share, while a flat step is added after it.
    const double base = (h.stat + c.stat) * h.share + h.flats + c.flats;
    return base * (1 + (h.bonusPercent + c.bonusPercent) / 100 + h.extra) * c.expectation.value_or(expectation);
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

// The factor is the divisor: 1.5 with 0.1 added gives 160 / 1.5 - 100, about 6.67.
double addedToFactor(double factor, double added) { return (factor + added) * 100 / factor - 100; }

double ratio(double k, double base, double total) { return k * base * 100 / total; }

double emblemStep(const S& s, double step) {
    if (!s.tsuba4pOn) return 0.0;
    // At 280 Energy Recharge a step of 10 reaches 72.5, still below the cap, and adds 2.5.
    if ((s.allER + step) / 4 < 75) return step / 4;
    // Past the cap only what was left below it counts.
    const double now = s.allER / 4;
    // At 296 the same step would reach 76.5, so only 75 - 74 = 1 is left; from 300 on the result
    // is 0.
    return 75 - (now < 75 ? now : 75);
}

// ---- Target ----

Target& Target::add(Hit h) {
    // A seventh hit makes at() throw std::out_of_range instead of writing past the array.
    hits.at(count++) = h;
    return *this;
}

double Target::floored(const Change& c) const {
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double d = hitFigure(hits[i], c, expectation);
        // Flooring comes before the hit count and per hit, so hits of 100 and -30 sum to 100, not
        // 70.
        if (d > 0) sum += hits[i].times * d;
    }
    return sum;
}

bool Target::dealt(const Change& c) const {
    // The negated comparison makes a NaN hit count as not dealt. A target without hits passes.
    for (std::size_t i = 0; i < count; ++i)
        if (!(hitFigure(hits[i], c, expectation) > 0)) return false;
    return true;
}

Target oneHit(Hit h, double expectation) {
    Target t;
    t.expectation = expectation;
    return t.add(h);
}

double flooredGain(const Target& t, const Change& step, double closedForm) {
    if (t.dealt() && t.dealt(step)) return closedForm;
    const double d = t.floored(), stepped = t.floored(step);
    if (d > 0) return stepped * 100 / d - 100;
    return stepped > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

// Tests the sum, not each hit: a positive factor scales the hits above 0 alike and leaves the
// others at 0, so the ratio holds for a partly floored target too.
double scaledGain(const Target& t, double closedForm) { return t.floored() > 0 ? closedForm : 0.0; }

// ---- Rows ----

Target atkTarget(const S& s, double bonusPercent, double critRate, double critDamage) {
    // With one hit and no flat terms the talent multiplier would cancel from each gain, so a share
    // of 1 is enough.
    return oneHit({.stat = s.allatk, .share = 1, .bonusPercent = bonusPercent},
                  engine::dmgexpfactor(critDamage, critRate));
}

Row atkRatioRow(const S& s, const Target& t) {
    return stepRow("ATK", kAtkSteps, [&](double k) {
        return flooredGain(t, {.stat = k * s.basicatk}, ratio(k, s.basicatk, s.allatk));
    });
}

Row hpRatioRow(const S& s, const Target& t) {
    return stepRow("HP", kAtkSteps,
                   [&](double k) { return flooredGain(t, {.stat = k * s.lvlhp}, ratio(k, s.lvlhp, s.allHP)); });
}

Row critRateRow(const Target& t, double critRate, double critDamage) {
    return stepRow("Crit Rate", kCritRateSteps, [&](double step) {
        const double closed =
            (1 + (critDamage / 100) * cappedRate(critRate + step) / 100) * 100 / expectation(critRate, critDamage) -
            100;
        // The new expectation replaces the target's own. The engine call takes crit damage first,
        // the reverse of expectation(). At rate 95 and damage 100, a step of 10 is cut to 100 and
        // gains 200 / 1.95 - 100, about 2.56.
        return flooredGain(t, {.expectation = engine::dmgexpfactor(critDamage, critRate + step)}, closed);
    });
}

Row critDamageRow(const Target& t, double critRate, double critDamage) {
    return stepRow("Crit Damage", kCritDamageSteps, [&](double step) {
        const double closed =
            (1 + ((critDamage + step) / 100) * cappedRate(critRate) / 100) * 100 / expectation(critRate, critDamage) -
            100;
        return flooredGain(t, {.expectation = engine::dmgexpfactor(critDamage + step, critRate)}, closed);
    });
}

Row damageBonusRow(const Target& t, double factor) {
    return {"Damage Bonus", {{kOneStep, flooredGain(t, {.bonusPercent = 10}, addedToFactor(factor, 0.1))}}};
}

Row resRow(const Target& t, long long r) {
    return {"RES debuff",
            {{kOneStep, scaledGain(t, engine::enemyresvtores(r - 10) / engine::enemyresvtores(r) * 100 - 100)}}};
}

Row emRow(const S& s, const Target& t) {
    // The bonus stands on both sides of the ratio and so dilutes the gain: from 0 to 100 mastery
    // it is about 18.5 without it and 16.1 with it.
    const double w = s.witch4pOn ? 0.15 : 0.0;
    return stepRow("EM", kEmSteps, [&](double step) {
        return scaledGain(
            t,
            (amplifying(s.allEM + static_cast<long long>(step)) + w + 1) / (amplifying(s.allEM) + w + 1) * 100 - 100);
    });
}

}  // namespace calc::analysis::forms
