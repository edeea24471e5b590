/*
 * Supplies the yelan kit, with five listed attacks and two extra hits worked out in a hook. The
 * listed ones take a percentage field from the state, and four of them scale it on HP. The two
 * extra hits have bases that no single field holds, so afterAttacks computes the base itself and
 * passes it to hydroHit, which applies the same kinds of factor. The totals and the Breakthrough
 * Barb percentage must be in the state before the hook runs.
 */
#include "calc/kits/kit.h"
#include "calc/kits/talents.h"

namespace calc::kits {
namespace {

using engine::Element;
using engine::Scaling;

// clang-format off
const TalentRow kRows[] = {
    {"1hitDMG", {40.68, 43.99, 47.3, 52.03, 55.34, 59.13, 64.33, 69.53, 74.73, 80.41, 86.09, 91.76, 97.44, 103.11, 108.79}, Level::Normal, &S::hit1dmgpercent},
    {"2hitDMG", {39.04, 42.22, 45.4, 49.94, 53.12, 56.75, 61.74, 66.74, 71.73, 77.18, 82.63, 88.08, 93.52, 98.97, 104.42}, Level::Normal, &S::hit2dmgpercent},
    {"3hitDMG", {51.6, 55.8, 60, 66, 70.2, 75, 81.6, 88.2, 94.8, 102, 109.2, 116.4, 123.6, 130.8, 138}, Level::Normal, &S::hit3dmgpercent},
    {"4hitDMG", {32.51, 35.15, 37.8, 41.58, 44.23, 47.25, 51.41, 55.57, 59.72, 64.26, 68.8, 73.33, 77.87, 82.4, 86.94}, Level::Normal, &S::hit4dmgpercent},
    {"AimShootDMG", {43.86, 47.43, 51, 56.1, 59.67, 63.75, 69.36, 74.97, 80.58, 86.7, 92.82, 98.94, 105.06, 111.18, 117.3}, Level::Normal, &S::aimdmgpercent},
    {"ChargedAimShootDMG", {124, 133.3, 142.6, 155, 164.3, 173.6, 186, 198.4, 210.8, 223.2, 235.6, 248, 263.5, 279, 294.5}, Level::Normal, &S::yelancaimdmgpercent},
    {"PlungeDMG", {56.83, 61.45, 66.08, 72.69, 77.31, 82.6, 89.87, 97.14, 104.41, 112.34, 120.27, 128.2, 136.12, 144.05, 151.98}, Level::Normal, &S::plungedmgpercent},
    {"LPlungeDMG", {113.63, 122.88, 132.13, 145.35, 154.59, 165.17, 179.7, 194.23, 208.77, 224.62, 240.48, 256.34, 272.19, 288.05, 303.9}, Level::Normal, &S::lplungedmgpercent},
    {"HPlungeDMG", {141.93, 153.49, 165.04, 181.54, 193.1, 206.3, 224.45, 242.61, 260.76, 280.57, 300.37, 320.18, 339.98, 359.79, 379.59}, Level::Normal, &S::hplungedmgpercent},
    {"Breakthrough Barb DMG", {11.58, 12.44, 13.31, 14.47, 15.34, 16.21, 17.36, 18.52, 19.68, 20.84, 21.99, 23.15, 24.6, 26.05, 27.49}, Level::Normal, &S::breakthroughbarbdmgpercent},
    {"Lingering Lifeline DMG", {22.61, 24.31, 26.01, 28.27, 29.96, 31.66, 33.92, 36.18, 38.44, 40.7, 42.97, 45.23, 48.05, 50.88, 53.71}, Level::Skill, &S::lingeringlifelinedmgpercent},
    {"Depth-Clarion Dice DMG", {7.31, 7.86, 8.4, 9.14, 9.68, 10.23, 10.96, 11.69, 12.42, 13.15, 13.89, 14.62, 15.53, 16.44, 17.36}, Level::Burst, &S::depthclariondicedmgpercent},
    {"Exquisite Throw DMG", {4.87, 5.24, 5.6, 6.09, 6.46, 6.82, 7.31, 7.8, 8.28, 8.77, 9.26, 9.74, 10.35, 10.96, 11.57}, Level::Burst, &S::exquisitethrowdmgpercent},
};
// clang-format on

// All Hydro, no flat term, no burst crit rate; everything but the charged shot on HP.
const Attack kExquisiteThrow = {.multiplier = &S::exquisitethrowdmgpercent,
                                .out = {&S::exquisitethrowdmgnc, &S::exquisitethrowdmgexp, &S::exquisitethrowdmgc},
                                .element = Element::Hydro,
                                .typeBonus = &S::bonusBurstDMGpercent,
                                .stat = Scaling::Hp};
// The stat has to be named in every HP entry: the charged shot leaves it out and so gets the
// default. Breakthrough Barb takes its percentage at the normal-attack level but its bonus from
// charged attacks, so the Level in kRows does not tell which bonus applies. With 30000 HP and
// 11.58 percent its base is 3474.
const Attack kAttacks[] = {
    {.multiplier = &S::yelancaimdmgpercent,
     .out = {&S::yelancaimdmgnc, &S::yelancaimdmgexp, &S::yelancaimdmgc},
     .element = Element::Hydro,
     .typeBonus = &S::bonusChargedATKDMGpercent},
    {.multiplier = &S::breakthroughbarbdmgpercent,
     .out = {&S::breakthroughbarbdmgnc, &S::breakthroughbarbdmgexp, &S::breakthroughbarbdmgc},
     .element = Element::Hydro,
     .typeBonus = &S::bonusChargedATKDMGpercent,
     .stat = Scaling::Hp},
    {.multiplier = &S::lingeringlifelinedmgpercent,
     .out = {&S::lingeringlifelinedmgnc, &S::lingeringlifelinedmgexp, &S::lingeringlifelinedmgc},
     .element = Element::Hydro,
     .typeBonus = &S::bonusSkillDMGpercent,
     .stat = Scaling::Hp},
    {.multiplier = &S::depthclariondicedmgpercent,
     .out = {&S::depthclariondicedmgnc, &S::depthclariondicedmgexp, &S::depthclariondicedmgc},
     .element = Element::Hydro,
     .typeBonus = &S::bonusBurstDMGpercent,
     .stat = Scaling::Hp},
    kExquisiteThrow,
};

// A Hydro hit on a base that is not stat x multiplier / 100.
engine::Triple hydroHit(const S& s, double base, double typeBonus) {
    // base arrives as finished damage before bonuses, already divided by 100, and typeBonus is a
    // value rather than a member pointer, so the caller reads the field. Element bonus and
    // resistance are fixed to Hydro, so a hit of another element cannot use this helper. The crit
    // rate leaves out the burst crit rate, in line with the listed attacks.
    return engine::damage({
        .base = {base, base, base},
        .bonusFactor = engine::dmgbonusfactor(s.bonusHydroDMGpercent, typeBonus, s.bonusDMGpercent),
        .defFactor = engine::enemydeffactor(s),
        .resMultiplier = s.enemyHydrores,
        .critDmg = s.allCD,
        .critRate = s.allCR,
    });
}

// The first hit scales the loaded Breakthrough Barb percentage by 1.56, so it follows the talent
// level: 30000 HP at 11.58 percent gives 30000 x 0.1158 x 1.56 = 5419.44. The parentheses only
// group the multiplier; the percentage in the state is left unchanged, so the ordinary barb is not
// affected.
void afterAttacks(S& s) {
    // Computed whatever the constellation flags; they only decide which rows show.
    engine::store(s, {&S::spbreakthroughbarbdmgnc, &S::spbreakthroughbarbdmgexp, &S::spbreakthroughbarbdmgc},
                  hydroHit(s, s.allHP * (s.breakthroughbarbdmgpercent / 100.0 * 1.56), s.bonusChargedATKDMGpercent));
    // A flat 14 percent of HP that ignores the talent level: 30000 HP gives a base of 4200. It
    // takes the burst bonus like the ordinary Exquisite Throw but does not read that attack's
    // percentage, so a change to the talent row does not move it.
    engine::store(
        s, {&S::addtionalexquisitethrowdmgnc, &S::addtionalexquisitethrowdmgexp, &S::addtionalexquisitethrowdmgc},
        hydroHit(s, s.allHP * 0.14, s.bonusBurstDMGpercent));
}

}  // namespace

TalentTable yelanTalents() { return kRows; }

// Reads the same constant that kAttacks contains. The extra throw from the hook gets its crit
// inside hydroHit instead, so a crit change meant for both has to be made in two places.
Crit exquisiteThrowCrit(const S& s) { return critOf(s, kExquisiteThrow); }

KitSpec yelanKit() {
    // The hook fills six result fields that no entry of kAttacks writes, so dropping it would
    // leave both extra hits without values.
    return {.character = "yelan", .talents = yelanTalents, .attacks = kAttacks, .afterAttacks = afterAttacks};
}

}  // namespace calc::kits
