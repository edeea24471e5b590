/*
 * Supplies the xingqiu kit, which splits its damage between one listed attack and one hook.
 * Raincutter is a fixed Attack that reads its percentage from the state, whereas the two Fatal
 * Rainscreen strikes are computed in afterAttacks because their base depends on the xingqiuc4On
 * flag. Both paths need the talent percentages and the totals in the state first, and they write
 * separate result fields, so neither relies on the other's output.
 */
#include "calc/kits/kit.h"
#include "calc/kits/talents.h"

namespace calc::kits {
namespace {

using engine::Element;

// clang-format off
const TalentRow kRows[] = {
    {"1hitDMG", {46.61, 50.41, 54.2, 59.62, 63.41, 67.75, 73.71, 79.67, 85.64, 92.14, 99.59, 108.36, 117.12, 125.88, 135.45}, Level::Normal, &S::hit1dmgpercent},
    {"2hitDMG", {47.64, 51.52, 55.4, 60.94, 64.82, 69.25, 75.34, 81.44, 87.53, 94.18, 101.8, 110.76, 119.71, 128.67, 138.44}, Level::Normal, &S::hit2dmgpercent},
    {"3hitDMG", {28.55, 30.88, 33.2, 36.52, 38.84, 41.5, 45.15, 48.8, 52.46, 56.44, 61.01, 66.37, 71.74, 77.11, 82.97}, Level::Normal, &S::hit3dmgpercent},
    {"4hitDMG", {55.99, 60.54, 65.1, 71.61, 76.17, 81.38, 88.54, 95.7, 102.86, 110.67, 119.62, 130.15, 140.67, 151.2, 162.68}, Level::Normal, &S::hit4dmgpercent},
    {"5hitDMG", {35.86, 38.78, 41.7, 45.87, 48.79, 52.13, 56.71, 61.3, 65.89, 70.89, 76.62, 83.37, 90.11, 96.85, 104.21}, Level::Normal, &S::hit5dmgpercent},
    {"ChargedAttackDMG", {103.46, 111.88, 120.3, 132.32999999999998, 140.75, 150.38, 163.61, 176.83999999999997, 190.07, 203.51, 221.05, 240.51, 259.96000000000004, 279.40999999999997, 300.63}, Level::Normal, &S::chargedattackdmgpercent},
    {"PlungeDMG", {63.93, 69.14, 74.34, 81.77, 86.98, 92.93, 101.1, 109.28, 117.46, 126.38, 135.3, 144.22, 153.14, 162.06, 170.98}, Level::Normal, &S::plungedmgpercent},
    {"LPlungeDMG", {127.84, 138.24, 148.65, 163.51, 173.92, 185.81, 202.16, 218.51, 234.86, 252.7, 270.54, 288.38, 306.22, 324.05, 341.89}, Level::Normal, &S::lplungedmgpercent},
    {"HPlungeDMG", {159.68, 172.67, 185.67, 204.24, 217.23, 232.09, 252.51, 272.93, 293.36, 315.64, 337.92, 360.2, 382.48, 404.76, 427.04}, Level::Normal, &S::hplungedmgpercent},
    {"Guhua Sword:Fatal Rainscreen 1hit DMG", {168, 180.6, 193.2, 210, 222.6, 235.2, 252, 268.8, 285.6, 302.4, 319.2, 336, 357, 378, 399}, Level::Skill, &S::fatalrainscreen1hitdmgpercent},
    {"Guhua Sword:Fatal Rainscreen 2hit DMG", {191.2, 205.54, 219.88, 239, 253.34, 267.68, 286.8, 305.92, 325.04, 344.16, 363.28, 382.4, 406.3, 430.2, 454.1}, Level::Skill, &S::fatalrainscreen2hitdmgpercent},
    {"Guhua Sword:Raincutter DMG", {54.27, 58.34, 62.41, 67.84, 71.91, 75.98, 81.41, 86.84, 92.26, 97.69, 103.12, 108.54, 115.33, 122.11, 128.9}, Level::Burst, &S::raincutterdmgpercent},
};
// clang-format on

// One rain sword: Hydro on ATK, the burst crit rate counted. The constellation that
// strengthens the skill does not reach it.
const Attack kRaincutter = {.multiplier = &S::raincutterdmgpercent,
                            .out = {&S::raincutterdmgnc, &S::raincutterdmgexp, &S::raincutterdmgc},
                            .element = Element::Hydro,
                            .typeBonus = &S::bonusBurstDMGpercent,
                            .critRate = CritRate::AllPlusBurst};
// The array holds a copy of kRaincutter, and raincutterCrit reads the constant itself, so edit the
// constant to keep the damage and the reported crit together. At 2000 ATK and 54.27 percent one
// sword has a base of 1085.4.
const Attack kAttacks[] = {kRaincutter};

// The two Fatal Rainscreen strikes: the fourth constellation scales their base by 1.5
// before any factor, so all three values grow alike.
void afterAttacks(S& s) {
    // A local table pairs each percentage field with its three result fields, so the formula below
    // is written once. The pairs must not be crossed, as the compiler cannot tell one double
    // member from another.
    const struct {
        // A pointer to a member of S, not a value: it is resolved against s inside the loop.
        double S::*multiplier;
        // The fields are given in the order non-crit, expected, crit, the order in which the
        // results are stored.
        engine::ResultFields3 out;
    } strikes[] = {
        {&S::fatalrainscreen1hitdmgpercent,
         {&S::fatalrainscreen1hitdmgnc, &S::fatalrainscreen1hitdmgexp, &S::fatalrainscreen1hitdmgc}},
        {&S::fatalrainscreen2hitdmgpercent,
         {&S::fatalrainscreen2hitdmgnc, &S::fatalrainscreen2hitdmgexp, &S::fatalrainscreen2hitdmgc}},
    };
    // The two strikes share every factor and differ in their base alone, so their results keep the
    // ratio of the two percentages, for example 168 to 191.2.
    for (const auto& st : strikes) {
        // base is fresh for each strike, so the scaling below is not carried from the first strike
        // into the second.
        double base = s.allatk * (s.*st.multiplier) / 100.0;
        // With 2000 ATK and 168 percent the base is 3360, and the flag raises it to 5040. The
        // factor is applied to this local and not to the percentage in the state, so the stored
        // talent value stays as loaded and running the hook again does not multiply it a second
        // time.
        if (s.xingqiuc4On) base *= 1.5;
        // The Hydro bonus and the Hydro resistance are picked by hand here, whereas a listed
        // Attack names its element; changing the element of the strikes means changing both.
        engine::store(s, st.out,
                      engine::damage({
                          .base = {base, base, base},
                          .bonusFactor = engine::dmgbonusfactor(s.bonusHydroDMGpercent, s.bonusSkillDMGpercent,
                                                                s.bonusDMGpercent),
                          .defFactor = engine::enemydeffactor(s),
                          .resMultiplier = s.enemyHydrores,
                          .critDmg = s.allCD,
                          .critRate = s.allCR + s.burstCR,
                      }));
    }
}

}  // namespace

TalentTable xingqiuTalents() { return kRows; }

// Speaks for the rain sword alone; the strikes take their crit from the values given in
// afterAttacks.
Crit raincutterCrit(const S& s) { return critOf(s, kRaincutter); }

KitSpec xingqiuKit() {
    // Listing the strikes in kAttacks as well would mean two writers for the same fields, and the
    // 1.5 would survive or vanish depending on which wrote last.
    return {.character = "xingqiu", .talents = xingqiuTalents, .attacks = kAttacks, .afterAttacks = afterAttacks};
}

}  // namespace calc::kits
