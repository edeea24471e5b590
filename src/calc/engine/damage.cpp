/*
 * Turns stats from the state into the non-critical, expected and critical damage of a hit.
 * baseDamage adds the flat terms to the scaled part, the small functions supply the bonus, DEF,
 * resistance and crit factors, and damage multiplies them together. Nothing here writes to the
 * state; callers store the results.
 */
#include "calc/engine/damage.h"

#include <cmath>

namespace calc::engine {

// The pieces meet without a visible jump: 75 gives 0.25 and 76 gives 1 / 4.04, about 0.2475. A
// resistance lowered to -20 gives 1.1, so going below zero still raises damage, at half the rate.
double enemyresvtores(long long r) {
    if (r < 0) return 1.0 - r / 2.0 / 100.0;
    if (r < 76) return 1.0 - r / 100.0;
    if (r < 800) return 1.0 / (4.0 * r / 100.0 + 1.0);
    return 0.0;
}

double enemydeffactor(int level, int enemyLevel, long long defReduction, double ignore) {
    // More than all of the enemy's DEF cannot be removed.
    const double reduction = defReduction > 100 ? 100.0 : static_cast<double>(defReduction);
    // Level 90 against an enemy of level 90 with a reduction of 30 and no ignore gives 190 / (0.7
    // x 190 + 190), about 0.588; without the reduction it is 0.5.
    return (level + 100.0) / ((1.0 - reduction / 100.0) * (enemyLevel + 100.0) * (1.0 - ignore) + 100.0 + level);
}

double enemydeffactor(const MyHomePageState& s, double ignore) {
    return enemydeffactor(s.level, s.enemylv, s.enemydefdebuff, ignore);
}

// The three bonuses are summed before they multiply, so 40, 20 and 10 give 1.7, not 1.4 x 1.2 x
// 1.1.
double dmgbonusfactor(double elementBonus, double typeBonus, double allBonus) {
    return 1.0 + (elementBonus + typeBonus + allBonus) / 100.0;
}

double dmgexpfactor(double critDmg, double critRate) {
    // Written as CD/100 x rate/100 so that a capped rate gives exactly the crit factor.
    const double rate = (std::isnan(critRate) || critRate >= 100.0) ? 100.0 : critRate;
    return 1.0 + (critDmg / 100.0) * (rate / 100.0);
}

double elementBonus(const MyHomePageState& s, Element e) {
    switch (e) {
    case Element::Physical: return s.bonusPhysicalDMGpercent;
    case Element::Pyro: return s.bonusPyroDMGpercent;
    case Element::Hydro: return s.bonusHydroDMGpercent;
    case Element::Cryo: return s.bonusCryoDMGpercent;
    case Element::Electro: return s.bonusElectroDMGpercent;
    case Element::Anemo: return s.bonusAnemoDMGpercent;
    case Element::Geo: return s.bonusGeoDMGpercent;
    }
    // Reached only by a value outside the enum, since each element returns above.
    return 0.0;
}

double resMultiplier(const MyHomePageState& s, Element e) {
    switch (e) {
    case Element::Physical: return s.enemyPhysicalres;
    case Element::Pyro: return s.enemyPyrores;
    case Element::Hydro: return s.enemyHydrores;
    case Element::Cryo: return s.enemyCryores;
    case Element::Electro: return s.enemyElectrores;
    case Element::Anemo: return s.enemyAnemores;
    case Element::Geo: return s.enemyGeores;
    }
    return 0.0;
}

double scalingStat(const MyHomePageState& s, Scaling stat) {
    switch (stat) {
    case Scaling::Atk: return s.allatk;
    case Scaling::Hp: return s.allHP;
    case Scaling::Def: return s.alldef;
    case Scaling::EM: return s.allEM;
    }
    return 0.0;
}

Triple baseDamage(const MyHomePageState& s, double scaled, unsigned flats, FlatOrder order) {
    Triple t{scaled, scaled, scaled};
    auto all = [&](double v) {
        t.nc += v;
        t.exp += v;
        t.c += v;
    };
    // Pressed and held share one test, so having both switches on still adds the term once.
    auto quill = [&] {
        if ((flats & kQuill) && (s.shenheepressOn || s.shenheeholdOn))
            all(s.shenheatk * s.shenheemap.value(s.shenheelv, 0.0) / 100.0);
    };
    auto yunjin = [&] {
        if ((flats & kYunJin) && s.yunjinqOn)
            all(s.yunjindef * (s.yunjinqmap.value(s.yunjinqlv, 0.0) + s.yunjinpartymap.value(s.yunjinpartynum, 0.0)) /
                100.0);
    };
    // The one term that differs by result kind: with 2000 ATK the critical base gains 1400, the
    // expected base 705.6 and the non-critical base nothing. This is why the base is a Triple.
    auto echoes = [&] {
        if ((flats & kEchoes) && s.echo4pOn) {
            t.c += s.allatk * 70.0 / 100.0;
            t.exp += s.allatk * 35.28 / 100.0;
        }
    };
    auto redhorn = [&] {
        // Refinement 1 gives 40 % of DEF and refinement 5 gives 80 %.
        if ((flats & kRedhorn) && s.weapon == "redhorn") all(s.alldef * (10.0 * s.weaponref + 30.0) / 100.0);
    };
    auto zhongli = [&] {
        if ((flats & kZhongliHp) && s.currentcharacter == "zhongli") all(s.allHP * 1.39 / 100.0);
    };
    if (order == FlatOrder::Generic) {
        echoes();
        redhorn();
        zhongli();
        yunjin();
        quill();
    } else {
        quill();
        yunjin();
        echoes();
        redhorn();
        zhongli();
    }
    return t;
}

Triple flatdmg(const MyHomePageState& s, unsigned flats) { return baseDamage(s, 0.0, flats, FlatOrder::Kit); }

namespace {
// A hit deals no damage below none: a negative total (ATK, a DMG bonus or a
// CRIT DMG brought below zero by typed values) reads as 0. Not a number stays.
double noneBelowZero(double d) { return d <= 0 ? 0.0 : d; }
}  // namespace

// With base 1000, bonus 1.5, DEF 0.5, resistance 0.9, CRIT DMG 100 and CRIT Rate 50, nc is 675, c
// is 1350 and exp is 1012.5.
Triple damage(const HitTerms& t) {
    const double critFactor = 1.0 + t.critDmg / 100.0;
    const double expFactor = dmgexpfactor(t.critDmg, t.critRate);
    Triple r;
    r.nc = t.base.nc * t.bonusFactor * t.defFactor * t.resMultiplier;
    if (t.order == Order::Chained) {
        r.c = t.base.c * t.bonusFactor * t.defFactor * t.resMultiplier * critFactor;
        r.exp = t.base.exp * t.bonusFactor * t.defFactor * t.resMultiplier * expFactor;
    } else {
        r.c = t.base.c * critFactor * t.bonusFactor * t.defFactor * t.resMultiplier;
        r.exp = t.base.exp * t.bonusFactor * t.defFactor * t.resMultiplier * expFactor;
    }
    // Each kind is clamped by itself: a CRIT DMG of -200 makes the crit factor -1, so c becomes 0
    // while nc keeps its value.
    r.nc = noneBelowZero(r.nc);
    r.c = noneBelowZero(r.c);
    r.exp = noneBelowZero(r.exp);
    return r;
}

}  // namespace calc::engine
