/*
 * Supplies the talent rows of eula and works out her skill and burst damage. The three skill
 * attacks are table entries for the shared calculation. The three burst attacks need their own
 * bonus sum, so afterAttacks scales ATK for each and sends it through burstAttack, which adds flat
 * terms, bonus, defence, resistance and crit and stores the result. Both routes read totals and
 * loaded percents from S, which must be ready first.
 */
#include "calc/kits/kit.h"
#include "calc/kits/talents.h"

namespace calc::kits {
namespace {

using engine::Element;
using engine::kQuill;

// "Icetide RES Decrease" is also read by key, at eskilllv, by the enemy-resistance stage.
// clang-format off
const TalentRow kRows[] = {
    {"1hitDMG", {89.73, 97.04, 104.34, 114.77, 122.08, 130.43, 141.9, 153.38, 164.86, 177.38, 191.72, 208.6, 225.47, 242.34, 260.75}, Level::Normal, &S::hit1dmgpercent},
    {"2hitDMG", {93.55, 101.17, 108.78, 119.66, 127.27, 135.98, 147.94, 159.91, 171.87, 184.93, 199.88, 217.47, 235.06, 252.65, 271.84}, Level::Normal, &S::hit2dmgpercent},
    {"3hitDMG", {56.8, 61.74, 66.05, 72.65, 77.27, 82.56, 89.82, 97.09, 104.35, 112.28, 121.36, 132.04, 142.72, 153.4, 165.05}, Level::Normal, &S::hit3dmgpercent},
    {"4hitDMG", {112.64, 121.81, 130.98, 144.08, 153.25, 163.73, 178.13, 192.54, 206.95, 222.67, 240.68, 261.86, 283.03, 304.21, 327.32}, Level::Normal, &S::hit4dmgpercent},
    {"5hitDMG", {71.83, 77.68, 83.53, 91.88, 97.73, 104.41, 113.6, 122.79, 131.97, 142, 153.48, 166.99, 180.49, 194, 208.74}, Level::Normal, &S::hit5dmgpercent},
    {"ChargedAttackSpinningDMG", {68.8, 74.4, 80, 88, 93.6, 100, 108.8, 117.6, 126.4, 136, 147, 159.94, 172.87, 185.81, 199.92}, Level::Normal, &S::chargedattackspinningdmgpercent},
    {"ChargedAttackFinalDMG", {124.4, 134.52, 144.65, 159.12, 169.24, 180.81, 196.72, 212.64, 228.55, 245.91, 265.79, 289.18, 312.57, 335.96, 361.48}, Level::Normal, &S::chargedattackfinaldmgpercent},
    {"PlungeDMG", {74.59, 80.66, 86.73, 95.4, 101.47, 108.41, 117.95, 127.49, 137.03, 147.44, 159.37, 173.39, 187.41, 201.44, 216.74}, Level::Normal, &S::plungedmgpercent},
    {"LPlungeDMG", {149.14, 161.28, 173.42, 190.77, 202.91, 216.78, 235.86, 254.93, 274.01, 294.82, 318.67, 346.71, 374.75, 402.79, 433.38}, Level::Normal, &S::lplungedmgpercent},
    {"HPlungeDMG", {186.29, 201.45, 216.62, 238.28, 253.44, 270.77, 294.6, 318.42, 342.25, 368.25, 398.03, 433.06, 468.08, 503.11, 541.32}, Level::Normal, &S::hplungedmgpercent},
    {"Icetide Vortex Press DMG", {146.4, 157.38, 168.36, 183, 193.98, 204.96, 219.6, 234.24, 248.88, 263.52, 278.16, 292.8, 311.1, 329.4, 347.7}, Level::Skill, &S::icetidevortexpressdmgpercent},
    {"Icetide Vortex Hold DMG", {245.6, 264.02, 282.44, 307, 325.42, 343.84, 368.4, 392.96, 417.52, 442.08, 466.64, 491.2, 521.9, 552.6, 583.3}, Level::Skill, &S::icetidevortexholddmgpercent},
    {"Icewhirl Brand DMG", {96, 103.2, 110.4, 120, 127.2, 134.4, 144, 153.6, 163.2, 172.8, 182.4, 192, 204, 216, 228}, Level::Skill, &S::icewhirlbranddmgpercent},
    {"Icetide RES Decrease", {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 25, 25, 25, 25, 25}, Level::Skill, &S::icetideresdecreasepercent},
    {"Glacial Illumination DMG", {303.27, 321.43, 339.59, 363.2, 381.36, 399.52, 423.13, 446.74, 470.34, 493.95, 517.56, 541.17, 564.78, 588.38, 611.99}, Level::Burst, &S::glacialilluminationdmgpercent},
    {"Lightfall Sword Base DMG", {367.05, 396.92, 426.8, 469.48, 499.36, 533.5, 580.45, 627.4, 674.34, 725.56, 784.25, 853.26, 922.27, 991.29, 1066.57}, Level::Burst, &S::lightfallswordbasedmgpercent},
    {"Lightfall Sword Per Stack DMG", {74.99, 81.1, 87.2, 95.92, 102.02, 109, 118.59, 128.18, 137.78, 148.24, 160.23, 174.33, 188.43, 202.53, 217.91}, Level::Burst, &S::lighyfallswordperstackdmgpercent},
};
// clang-format on

Attack skill(double S::*multiplier, engine::ResultFields3 out) {
    // The skill entries differ only in multiplier and result fields. Crit rate and order are not
    // named, so they keep the defaults of Attack.
    return {.multiplier = multiplier,
            .out = out,
            .element = Element::Cryo,
            .typeBonus = &S::bonusSkillDMGpercent,
            .flats = kQuill};
}

// Press, hold and brand are separate results that are never summed here. The resistance decrease
// has a row but no entry, since it is not damage.
const Attack kAttacks[] = {
    skill(&S::icetidevortexpressdmgpercent,
          {&S::icetidevortexpressdmgnc, &S::icetidevortexpressdmgexp, &S::icetidevortexpressdmgc}),
    skill(&S::icetidevortexholddmgpercent,
          {&S::icetidevortexholddmgnc, &S::icetidevortexholddmgexp, &S::icetidevortexholddmgc}),
    skill(&S::icewhirlbranddmgpercent, {&S::icewhirlbranddmgnc, &S::icewhirlbranddmgexp, &S::icewhirlbranddmgc}),
};

// A burst attack: its bonus sum is element + all + burst (+ the sword's own 25),
// added in that order, which the regular attack's element + type + all is not. All
// three take the crit of the Lightfall Sword.
void burstAttack(S& s, double scaled, Element element, unsigned flats, double extraBonus,
                 const engine::ResultFields3& out) {
    // The function is defined further down, outside the unnamed namespace, and is also what other
    // files can call, so the reported crit and the one used here cannot drift apart.
    const Crit crit = lightfallSwordCrit(s);
    // Flat terms join the scaled ATK before the bonus. Only Glacial Illumination asks for one, the
    // quill; the two sword attacks pass kFlatNone.
    const engine::Triple base = engine::baseDamage(s, scaled, flats);
    // The percents are summed first and divided once. An element bonus of 50, a general bonus of
    // 10 and a burst bonus of 20 give 1.8, and the sword's 25 makes it 2.05. Regrouping the terms
    // can change the last binary digits.
    const double bonus =
        1.0 + (engine::elementBonus(s, element) + s.bonusDMGpercent + s.bonusBurstDMGpercent + extraBonus) / 100.0;
    // The same element chose the bonus above and chooses the resistance here, so a caller cannot
    // mix the two.
    engine::store(s, out,
                  engine::damage({.base = base,
                                  .bonusFactor = bonus,
                                  .defFactor = engine::enemydeffactor(s),
                                  .resMultiplier = engine::resMultiplier(s, element),
                                  .critDmg = crit.damage,
                                  .critRate = crit.rate}));
}

// The burst attacks do not depend on each other or on the skill results, so their order is free.
void afterAttacks(S& s) {
    // Constellation 4 raises the two physical sword attacks only, outside every bonus total.
    const double c4 = s.eulac4On ? 25.0 : 0.0;
    // Dividing by 200 takes half of the sword's base percent: 367.05 becomes 183.525 percent, or
    // 3670.5 with 2000 ATK. Stacks play no part in it.
    burstAttack(s, s.allatk * s.lightfallswordbasedmgpercent / 200.0, Element::Physical, engine::kFlatNone, c4,
                {&S::roilingrimedmgnc, &S::roilingrimedmgexp, &S::roilingrimedmgc});
    // A Cryo attack with its own percent. It passes zero for the extra bonus because the
    // constellation does not apply to it.
    burstAttack(s, s.allatk * s.glacialilluminationdmgpercent / 100.0, Element::Cryo, kQuill, 0.0,
                {&S::glacialilluminationdmgnc, &S::glacialilluminationdmgexp, &S::glacialilluminationdmgc});
    // Stacks add to the percent before ATK is applied. At the first talent level 10 stacks give
    // 367.05 + 749.9 = 1116.95 percent, which is 22339 with 2000 ATK; zero stacks leave the base
    // percent alone. The count is used as it stands in S, with no limit applied here.
    const double lightfall =
        s.lightfallswordbasedmgpercent + s.lighyfallswordperstackdmgpercent * s.glacialilluminationstacks;
    // Bonus, crit and resistance therefore act on base and stacks together, as on a single hit.
    burstAttack(s, s.allatk * lightfall / 100.0, Element::Physical, engine::kFlatNone, c4,
                {&S::lightfallsworddmgnc, &S::lightfallsworddmgexp, &S::lightfallsworddmgc});
}

}  // namespace

TalentTable eulaTalents() { return kRows; }

// Her burst attacks count no burst crit rate.
Crit lightfallSwordCrit(const S& s) { return critOf(s, CritRate::All); }

KitSpec eulaKit() {
    // The table brings the skill attacks and afterAttacks the burst ones; dropping either would
    // leave its result fields unwritten by this kit.
    return {.character = "eula", .talents = eulaTalents, .attacks = kAttacks, .afterAttacks = afterAttacks};
}

}  // namespace calc::kits
