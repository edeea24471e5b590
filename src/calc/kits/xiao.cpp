/*
 * Supplies the xiao kit, whose weapon attacks change element with the burst flag. weaponAttacks
 * builds the same ten entries twice, once as Anemo and once as Physical, and afterAttacks runs the
 * set that baneofallevilOn selects. Both sets write the same result fields, so exactly one of them
 * should run per calculation. The skill does not depend on the flag and goes into the KitSpec as
 * an ordinary attack list.
 */
#include <array>

#include "calc/kits/kit.h"
#include "calc/kits/talents.h"

namespace calc::kits {
namespace {

using engine::Element;

// clang-format off
const TalentRow kRows[] = {
    {"1hitDMG", {27.54, 29.42, 31.3, 33.8, 35.68, 37.87, 40.69, 43.51, 46.32, 49.14, 51.96, 54.78, 57.59, 60.41, 63.23}, Level::Normal, &S::hit1dmgpercent},
    {"2hitDMG", {56.94, 60.82, 64.7, 69.88, 73.76, 78.29, 84.11, 89.93, 95.76, 101.58, 107.4, 113.23, 119.05, 124.87, 130.69}, Level::Normal, &S::hit2dmgpercent},
    {"3hitDMG", {68.55, 73.23, 77.9, 84.13, 88.81, 94.26, 101.27, 108.28, 115.29, 122.3, 129.31, 136.33, 143.34, 150.35, 157.36}, Level::Normal, &S::hit3dmgpercent},
    {"4hitDMG", {37.66, 40.23, 42.8, 46.22, 48.79, 51.79, 55.64, 59.49, 63.34, 67.2, 71.05, 74.9, 78.75, 82.6, 86.46}, Level::Normal, &S::hit4dmgpercent},
    {"5hitDMG", {71.54, 76.42, 81.3, 87.8, 92.68, 98.37, 105.69, 113.01, 120.32, 127.64, 134.96, 142.28, 149.59, 156.91, 164.23}, Level::Normal, &S::hit5dmgpercent},
    {"6hitDMG", {95.83, 102.37, 108.9, 117.61, 124.15, 131.77, 141.57, 151.37, 161.17, 170.97, 180.77, 190.58, 200.38, 210.18, 219.98}, Level::Normal, &S::hit6dmgpercent},
    {"ChargedAttackDMG", {121.09, 129.34, 137.6, 148.61, 156.86, 166.5, 178.88, 191.26, 203.65, 216.03, 228.42, 240.8, 253.18, 265.57, 277.65}, Level::Normal, &S::chargedattackdmgpercent},
    {"PlungeDMG", {81.83, 88.49, 95.16, 104.67, 111.33, 118.94, 129.41, 139.88, 150.35, 161.76, 173.18, 184.6, 196.02, 207.44, 218.86}, Level::Normal, &S::plungedmgpercent},
    {"LPlungeDMG", {163.63, 176.95, 190.27, 209.3, 222.62, 237.84, 258.77, 279.7, 300.63, 323.46, 346.29, 369.12, 391.96, 414.79, 437.62}, Level::Normal, &S::lplungedmgpercent},
    {"HPlungeDMG", {204.39, 221.02, 237.66, 261.42, 278.06, 297.07, 323.21, 349.36, 375.5, 404.02, 432.54, 461.06, 489.57, 518.09, 546.61}, Level::Normal, &S::hplungedmgpercent},
    {"Lemniscatic Wind Cycling DMG", {252.8, 271.76, 290.72, 316, 334.96, 353.92, 379.2, 404.48, 429.76, 455.04, 480.32, 505.6, 537.2, 568.8, 600.4}, Level::Skill, &S::lemniscaticwindcyclingdmgpercent},
    // Also read by key before the totals, since the burst's bonus feeds them.
    {"Bane of All Evil DMG Bonus", {58.45, 61.95, 65.45, 70, 73.5, 77, 81.55, 86.1, 90.65, 95.2, 99.75, 104.3, 108.85, 113.4, 117.95}, Level::Burst, &S::baneofallevilbonusdmgpercent},
};
// clang-format on

using Attacks = std::array<Attack, 10>;

// Normal, charged and plunging attacks in the element the burst decides: Anemo while
// it is up, else Physical. Only the normal hits take the Echoes and Yun Jin terms.
Attacks weaponAttacks(Element e) {
    // The array type fixes the count at ten: six hits, one charged attack, three plunges. An
    // eleventh entry fails to compile, but removing one does not; the array would then end in a
    // default-made Attack, and xiaoHighPlungeCrit would read that one through back().
    constexpr unsigned kHitFlats = engine::kEchoes | engine::kYunJin;
    // Capturing e by reference is fine because the lambda is used only inside this call and each
    // Attack stores its own copy of the element.
    auto hit = [&](double S::*m, engine::ResultFields3 out) {
        return Attack{
            .multiplier = m, .out = out, .element = e, .typeBonus = &S::bonusNormalATKDMGpercent, .flats = kHitFlats};
    };
    // Sets no flats, which is what keeps the Echoes and Yun Jin terms off the plunges.
    auto plunge = [&](double S::*m, engine::ResultFields3 out) {
        return Attack{.multiplier = m, .out = out, .element = e, .typeBonus = &S::bonusPlungeATKDMGpercent};
    };
    // The order matters at the end: the high plunge has to stay last, so put new entries before it
    // and raise the size in Attacks.
    return {
        hit(&S::hit1dmgpercent, {&S::xiaohit1dmgnc, &S::xiaohit1dmgexp, &S::xiaohit1dmgc}),
        hit(&S::hit2dmgpercent, {&S::xiaohit2dmgnc, &S::xiaohit2dmgexp, &S::xiaohit2dmgc}),
        hit(&S::hit3dmgpercent, {&S::xiaohit3dmgnc, &S::xiaohit3dmgexp, &S::xiaohit3dmgc}),
        hit(&S::hit4dmgpercent, {&S::xiaohit4dmgnc, &S::xiaohit4dmgexp, &S::xiaohit4dmgc}),
        hit(&S::hit5dmgpercent, {&S::xiaohit5dmgnc, &S::xiaohit5dmgexp, &S::xiaohit5dmgc}),
        hit(&S::hit6dmgpercent, {&S::xiaohit6dmgnc, &S::xiaohit6dmgexp, &S::xiaohit6dmgc}),
        Attack{.multiplier = &S::chargedattackdmgpercent,
               .out = {&S::xiaochargedatkdmgnc, &S::xiaochargedatkdmgexp, &S::xiaochargedatkdmgc},
               .element = e,
               .typeBonus = &S::bonusChargedATKDMGpercent},
        plunge(&S::plungedmgpercent, {&S::xiaoplungedmgnc, &S::xiaoplungedmgexp, &S::xiaoplungedmgc}),
        plunge(&S::lplungedmgpercent, {&S::xiaolplungedmgnc, &S::xiaolplungedmgexp, &S::xiaolplungedmgc}),
        plunge(&S::hplungedmgpercent, {&S::xiaohplungedmgnc, &S::xiaohplungedmgexp, &S::xiaohplungedmgc}),
    };
}

// Both sets are built once and kept for the whole program, so a change of the burst flag only
// switches between them. weaponAttacks is not constexpr, so they may be filled during program
// start-up; do not read them from another source file's static initializer, as the order between
// files is not fixed.
const Attacks kAnemo = weaponAttacks(Element::Anemo);
const Attacks kPhysical = weaponAttacks(Element::Physical);

// The skill is Anemo whatever the burst.
const Attack kSkill[] = {
    {.multiplier = &S::lemniscaticwindcyclingdmgpercent,
     .out = {&S::lemniscaticwindcyclingdmgnc, &S::lemniscaticwindcyclingdmgexp, &S::lemniscaticwindcyclingdmgc},
     .element = Element::Anemo,
     .typeBonus = &S::bonusSkillDMGpercent},
};

// The flag must hold its final value here, and xiaoHighPlungeCrit must see the same value, or the
// crit it reports belongs to the other set. With the burst off, the same fields receive the
// Physical results, overwriting earlier Anemo ones.
void afterAttacks(S& s) { run(s, s.baneofallevilOn ? kAnemo : kPhysical); }

}  // namespace

// The row keys are more than descriptions: the Bane of All Evil row is also looked up by its text,
// so renaming it breaks that lookup without a compile error.
TalentTable xiaoTalents() { return kRows; }

// The high plunge is the last of the weapon attacks.
Crit xiaoHighPlungeCrit(const S& s) { return critOf(s, (s.baneofallevilOn ? kAnemo : kPhysical).back()); }

KitSpec xiaoKit() {
    // The skill list alone is given as attacks because the weapon set cannot be chosen until a
    // state, with its flag, is at hand; that choice is left to the hook.
    return {.character = "xiao", .talents = xiaoTalents, .attacks = kSkill, .afterAttacks = afterAttacks};
}

}  // namespace calc::kits
