/*
 * Supplies the talent rows of ayaka and the attacks worked out from them. A row ties fifteen
 * percents to the field of S that holds the one in use, and an attack names that same field as its
 * multiplier, so the two tables meet only through member pointers. The percents must therefore be
 * in S before an attack is evaluated. Every attack goes through one builder that makes it Cryo,
 * and ayakaKit hands both tables to the engine together.
 */
#include "calc/kits/kit.h"
#include "calc/kits/talents.h"

namespace calc::kits {
namespace {

using engine::Element;
using engine::kEchoes;
using engine::kQuill;
using engine::kYunJin;
using engine::Order;

// clang-format off
const TalentRow kRows[] = {
    {"1hitDMG", {45.73, 49.45, 53.17, 58.49, 62.21, 66.46, 72.31, 78.16, 84.01, 90.39, 96.77, 103.15, 109.53, 115.91, 122.29}, Level::Normal, &S::hit1dmgpercent},
    {"2hitDMG", {48.68, 52.65, 56.61, 62.27, 66.23, 70.76, 76.99, 83.22, 89.44, 96.24, 103.03, 109.82, 116.62, 123.41, 130.2}, Level::Normal, &S::hit2dmgpercent},
    {"3hitDMG", {62.62, 67.72, 72.82, 80.1, 85.19, 91.02, 99.03, 107.04, 115.05, 123.79, 132.53, 141.26, 150, 158.74, 167.48}, Level::Normal, &S::hit3dmgpercent},
    {"4hitDMG", {22.65, 24.49, 26.33, 28.93, 30.81, 32.92, 35.81, 38.71, 41.61, 44.77, 47.93, 51.09, 54.25, 57.41, 60.57}, Level::Normal, &S::hit4dmgpercent},
    {"5hitDMG", {78.18, 84.55, 90.91, 100, 106.36, 113.64, 123.64, 133.64, 143.64, 154.55, 165.45, 176.36, 187.27, 198.18, 209.09}, Level::Normal, &S::hit5dmgpercent},
    {"ChargedAttackDMG", {55.13, 59.61, 64.1, 70.51, 75, 80.13, 87.18, 94.23, 101.28, 108.97, 116.66, 124.35, 132.05, 139.74, 147.43}, Level::Normal, &S::chargedattackdmgpercent},
    {"PlungeDMG", {63.93, 69.14, 74.34, 81.77, 86.98, 92.93, 101.1, 109.28, 117.46, 126.38, 135.3, 144.22, 153.14, 162.06, 170.98}, Level::Normal, &S::plungedmgpercent},
    {"LPlungeDMG", {127.84, 138.24, 148.65, 163.51, 173.92, 185.81, 202.16, 218.51, 234.86, 252.7, 270.54, 288.38, 306.22, 324.05, 341.89}, Level::Normal, &S::lplungedmgpercent},
    {"HPlungeDMG", {159.68, 172.67, 185.67, 204.24, 217.23, 232.09, 252.51, 272.93, 293.36, 315.64, 337.92, 360.2, 382.48, 404.76, 427.04}, Level::Normal, &S::hplungedmgpercent},
    {"Kamisato Art: Hyouka DMG", {239.2, 257.14, 275.08, 299, 316.94, 334.88, 358.8, 382.72, 406.64, 430.56, 454.48, 478.4, 508.3, 538.2, 568.1}, Level::Skill, &S::hyoukadmgpercent},
    {"Kamisato Art: Soumetsu(Cutting) DMG", {112.3, 120.72, 129.15, 140.38, 148.8, 157.22, 168.45, 179.68, 190.91, 202.14, 213.37, 224.6, 238.64, 252.68, 266.71}, Level::Burst, &S::soumetsucuttingdmgpercent},
    {"Kamisato Art: Soumetsu(Bloom) DMG", {168.45, 181.02, 193.72, 210.56, 223.2, 235.83, 252.68, 269.52, 286.36, 303.21, 320.05, 336.9, 357.96, 379.01, 400.07}, Level::Burst, &S::soumetsubloomdmgpercent},
};
// clang-format on

// Cryo-infused copies of her normal attacks, her skill and her burst. The critical
// value multiplies the crit factor before the bonus, so each kind has its own chain.
constexpr unsigned kHitFlats = kQuill | kYunJin | kEchoes;

// The defaults fit an attack with the quill as its only flat term and no burst crit rate, such as
// Hyouka. An entry that needs another crit rate must spell out its flats too, because the rate
// comes after them in the parameter list.
Attack cryo(double S::*multiplier, engine::ResultFields3 out, double S::*typeBonus, unsigned flats = kQuill,
            CritRate rate = CritRate::All) {
    // Nothing is calculated here: the member pointers only say which fields to read and write, so
    // one table serves any state.
    return {.multiplier = multiplier,
            .out = out,
            .element = Element::Cryo,
            .typeBonus = typeBonus,
            .flats = flats,
            .critRate = rate,
            .order = Order::PerKind};
}

// Kept apart from the table because soumetsuCuttingCrit needs this same entry. It has to stay
// above kAttacks, which copies it: objects of one source file are initialised in the order of
// their definitions.
const Attack kSoumetsuCutting = cryo(&S::soumetsucuttingdmgpercent,
                                     {&S::soumetsucuttingdmgnc, &S::soumetsucuttingdmgexp, &S::soumetsucuttingdmgc},
                                     &S::bonusBurstDMGpercent, kQuill, CritRate::AllPlusBurst);

// The three result fields go in the order non-critical, expected, critical. All are plain double
// members, so two swapped names would still compile and store a value under the wrong kind. The
// five hits pass kHitFlats; the other entries keep the quill alone.
const Attack kAttacks[] = {
    cryo(&S::hit1dmgpercent, {&S::cyrohit1dmgnc, &S::cyrohit1dmgexp, &S::cyrohit1dmgc}, &S::bonusNormalATKDMGpercent,
         kHitFlats),
    cryo(&S::hit2dmgpercent, {&S::cyrohit2dmgnc, &S::cyrohit2dmgexp, &S::cyrohit2dmgc}, &S::bonusNormalATKDMGpercent,
         kHitFlats),
    cryo(&S::hit3dmgpercent, {&S::cyrohit3dmgnc, &S::cyrohit3dmgexp, &S::cyrohit3dmgc}, &S::bonusNormalATKDMGpercent,
         kHitFlats),
    cryo(&S::hit4dmgpercent, {&S::cyrohit4dmgnc, &S::cyrohit4dmgexp, &S::cyrohit4dmgc}, &S::bonusNormalATKDMGpercent,
         kHitFlats),
    cryo(&S::hit5dmgpercent, {&S::cyrohit5dmgnc, &S::cyrohit5dmgexp, &S::cyrohit5dmgc}, &S::bonusNormalATKDMGpercent,
         kHitFlats),
    cryo(&S::chargedattackdmgpercent, {&S::cyrochargedatkdmgnc, &S::cyrochargedatkdmgexp, &S::cyrochargedatkdmgc},
         &S::bonusChargedATKDMGpercent),
    cryo(&S::plungedmgpercent, {&S::cyroplungedmgnc, &S::cyroplungedmgexp, &S::cyroplungedmgc},
         &S::bonusPlungeATKDMGpercent),
    cryo(&S::lplungedmgpercent, {&S::cyrolplungedmgnc, &S::cyrolplungedmgexp, &S::cyrolplungedmgc},
         &S::bonusPlungeATKDMGpercent),
    cryo(&S::hplungedmgpercent, {&S::cyrohplungedmgnc, &S::cyrohplungedmgexp, &S::cyrohplungedmgc},
         &S::bonusPlungeATKDMGpercent),
    cryo(&S::hyoukadmgpercent, {&S::hyoukadmgnc, &S::hyoukadmgexp, &S::hyoukadmgc}, &S::bonusSkillDMGpercent),
    kSoumetsuCutting,
    cryo(&S::soumetsubloomdmgpercent, {&S::soumetsubloomdmgnc, &S::soumetsubloomdmgexp, &S::soumetsubloomdmgc},
         &S::bonusBurstDMGpercent, kQuill, CritRate::AllPlusBurst),
};

}  // namespace

// kRows is private to this file, and this function is the way to it from outside.
TalentTable ayakaTalents() { return kRows; }

// Takes the crit from the entry that is also in kAttacks, so a change of its crit rate reaches
// both the damage and this result.
Crit soumetsuCuttingCrit(const S& s) { return critOf(s, kSoumetsuCutting); }

// ayakaTalents is passed as a function, not called here. No afterAttacks is named, as the table
// covers all of her attacks.
KitSpec ayakaKit() { return {.character = "ayaka", .talents = ayakaTalents, .attacks = kAttacks}; }

}  // namespace calc::kits
