/*
 * Supplies the talent numbers and the attack list of the tartaglia kit. kRows ties each percentage
 * row to a state field and to the talent whose level applies; the entries of kAttacks then reach
 * those fields through member pointers and name the three result fields to fill. The percentages
 * must therefore be in the state before the attacks are worked out, and the attacks must be done
 * before afterAttacks, which adds up six of their results. tartagliaKit bundles these parts into
 * one KitSpec, while two named Attack constants are shared between the list and the crit queries.
 */
#include "calc/kits/kit.h"
#include "calc/kits/talents.h"

namespace calc::kits {
namespace {

using engine::Element;
using engine::kEchoes;
using engine::kYunJin;

// clang-format off
const TalentRow kRows[] = {
    {"1hitDMG", {41.28, 44.64, 48, 52.8, 56.16, 60, 65.28, 70.56, 75.84, 81.6, 87.36, 93.12, 98.88, 104.64, 110.4}, Level::Normal, &S::hit1dmgpercent},
    {"2hitDMG", {46.27, 50.03, 53.8, 59.18, 62.95, 67.25, 73.17, 79.09, 85, 91.46, 97.92, 104.37, 110.83, 117.28, 123.74}, Level::Normal, &S::hit2dmgpercent},
    {"3hitDMG", {55.38, 59.89, 64.4, 70.84, 75.35, 80.5, 87.58, 94.67, 101.75, 109.48, 117.21, 124.94, 132.66, 140.39, 148.12}, Level::Normal, &S::hit3dmgpercent},
    {"4hitDMG", {57.02, 61.66, 66.3, 72.93, 77.57, 82.88, 90.17, 97.46, 104.75, 112.71, 120.67, 128.62, 136.58, 144.53, 152.49}, Level::Normal, &S::hit4dmgpercent},
    {"5hitDMG", {60.89, 65.84, 70.8, 77.88, 82.84, 88.5, 96.29, 104.08, 111.86, 120.36, 128.86, 137.35, 145.85, 154.34, 162.84}, Level::Normal, &S::hit5dmgpercent},
    {"6hitDMG", {72.76, 78.68, 84.6, 93.06, 98.98, 105.75, 115.06, 124.36, 133.67, 143.82, 153.97, 164.12, 174.28, 184.43, 194.58}, Level::Normal, &S::hit6dmgpercent},
    {"AimShootDMG", {43.86, 47.43, 51, 56.1, 59.67, 63.75, 69.36, 74.97, 80.58, 86.7, 92.82, 98.94, 105.06, 111.18, 117.3}, Level::Normal, &S::aimdmgpercent},
    {"ChargedAimShootDMG", {124, 133.3, 142.6, 155, 164.3, 173.6, 186, 198.4, 210.8, 223.2, 235.6, 248, 263.5, 279, 294.5}, Level::Normal, &S::tartagliacaimdmgpercent},
    {"PlungeDMG", {63.93, 69.14, 74.34, 81.77, 86.98, 92.93, 101.1, 109.28, 117.46, 126.38, 135.3, 144.22, 153.14, 162.06, 170.98}, Level::Normal, &S::plungedmgpercent},
    {"LPlungeDMG", {127.84, 138.24, 148.65, 163.51, 173.92, 185.81, 202.16, 218.51, 234.86, 252.7, 270.54, 288.38, 306.22, 324.05, 341.89}, Level::Normal, &S::lplungedmgpercent},
    {"HPlungeDMG", {159.68, 172.67, 185.67, 204.24, 217.23, 232.09, 252.51, 272.93, 293.36, 315.64, 337.92, 360.2, 382.48, 404.76, 427.04}, Level::Normal, &S::hplungedmgpercent},
    {"Riptide Flash DMG", {12.4, 13.33, 14.26, 15.5, 16.43, 17.36, 18.6, 19.84, 21.08, 22.32, 23.56, 24.8, 26.35, 27.9, 29.45}, Level::Normal, &S::riptideflashdmgpercent},
    {"Riptide Burst DMG", {62, 66.65, 71.3, 77.5, 82.15, 86.8, 93, 99.2, 105.4, 111.6, 117.8, 124, 131.75, 139.5, 147.25}, Level::Normal, &S::riptideburstdmgpercent},
    {"Raging Tide Stance Change DMG", {72, 77.4, 82.8, 90, 95.4, 100.8, 108, 115.2, 122.4, 129.6, 136.8, 144, 153, 162, 171}, Level::Skill, &S::ragingtidestancechangedmgpercent},
    {"Raging Tide 1hitDMG", {38.87, 42.04, 45.2, 49.72, 52.88, 56.5, 61.47, 66.44, 71.42, 76.84, 82.26, 87.69, 93.11, 98.54, 103.96}, Level::Skill, &S::ragingtidehit1dmgpercent},
    {"Raging Tide 2hitDMG", {41.62, 45.01, 48.4, 53.24, 56.63, 60.5, 65.82, 71.15, 76.47, 82.28, 88.09, 93.9, 99.7, 105.51, 111.32}, Level::Skill, &S::ragingtidehit2dmgpercent},
    {"Raging Tide 3hitDMG", {56.33, 60.92, 65.5, 72.05, 76.64, 81.88, 89.08, 96.29, 103.49, 111.35, 119.21, 127.07, 134.93, 142.79, 150.65}, Level::Skill, &S::ragingtidehit3dmgpercent},
    {"Raging Tide 4hitDMG", {59.94, 64.82, 69.7, 76.67, 81.55, 87.13, 94.79, 102.46, 110.13, 118.49, 126.85, 135.22, 143.58, 151.95, 160.31}, Level::Skill, &S::ragingtidehit4dmgpercent},
    {"Raging Tide 5hitDMG", {55.3, 59.8, 64.3, 70.73, 75.23, 80.38, 87.45, 94.52, 101.59, 109.31, 117.03, 124.74, 132.46, 140.17, 147.89}, Level::Skill, &S::ragingtidehit5dmgpercent},
    {"Raging Tide 6hitDMG", {73.1, 79.05, 85, 93.5, 99.45, 106.25, 115.6, 124.95, 134.3, 144.5, 154.7, 164.9, 175.10000000000002, 185.3, 195.5}, Level::Skill, &S::ragingtidehit6dmgpercent},
    {"Raging Tide ChargedAttackDMG", {132.18, 142.94, 153.7, 169.07, 179.83, 192.12, 209.03, 225.94, 242.85, 261.28999999999996, 279.73, 298.18, 316.62, 335.07, 353.51}, Level::Skill, &S::ragingtidechargedatkdmgpercent},
    {"Riptide Slash DMG", {60.2, 65.1, 70, 77, 81.9, 87.5, 95.2, 102.9, 110.6, 119, 127.4, 135.8, 144.2, 152.6, 161}, Level::Skill, &S::riptideslashdmgpercent},
    {"Havoc:Obliteration Melee DMG", {464, 498.8, 533.6, 580, 614.8, 649.6, 696, 742.4, 788.8, 835.2, 881.6, 928, 986, 1044, 1102}, Level::Burst, &S::havocobliterationmeleedmgpercent},
    {"Havoc:Obliteration Ranged DMG", {378.4, 406.78, 435.16, 473, 501.38, 529.76, 567.6, 605.44, 643.28, 681.12, 718.96, 756.8, 804.1, 851.4, 898.7}, Level::Burst, &S::havocobliterationrangeddmgpercent},
    {"Riptide Blast DMG", {120, 129, 138, 150, 159, 168, 180, 192, 204, 216, 228, 240, 255, 270, 285}, Level::Burst, &S::riptideblastdmgpercent},
};
// clang-format on

// All Hydro on ATK, no burst crit rate; the normal-attack kinds take Echoes and Yun Jin.
constexpr unsigned kNormal = kEchoes | kYunJin;

// Builds one entry without touching any state: the arguments are member pointers, so the same
// constant serves whatever S it is later applied to. Being constexpr, it lets the two shared
// constants below be formed at compile time. An entry takes no flat term unless the caller passes
// flats, so a new normal-attack kind has to pass kNormal explicitly or it silently loses the
// Echoes and Yun Jin terms.
constexpr Attack hydro(double S::*multiplier, engine::ResultFields3 out, double S::*typeBonus,
                       unsigned flats = engine::kFlatNone) {
    // The crit rate and the scaling stat are left at the defaults of Attack, so changing those
    // defaults changes every entry made here.
    return {.multiplier = multiplier, .out = out, .element = Element::Hydro, .typeBonus = typeBonus, .flats = flats};
}

// The six Raging Tide hits take the same crit; the first stands for them.
constexpr Attack kRagingTideHit1 =
    hydro(&S::ragingtidehit1dmgpercent, {&S::ragingtidehit1dmgnc, &S::ragingtidehit1dmgexp, &S::ragingtidehit1dmgc},
          &S::bonusNormalATKDMGpercent, kNormal);
// Named rather than written inline because havocMeleeCrit needs the same entry; an edit here
// reaches both the damage and the crit query.
constexpr Attack kHavocMelee =
    hydro(&S::havocobliterationmeleedmgpercent,
          {&S::havocobliterationmeleedmgnc, &S::havocobliterationmeleedmgexp, &S::havocobliterationmeleedmgc},
          &S::bonusBurstDMGpercent);

// The talent level and the damage bonus are separate choices, so one cannot be derived from the
// other. The six Raging Tide hits load their percentages at the skill level (Level::Skill in
// kRows) yet take the normal-attack bonus, and the Raging Tide charged attack takes the charged
// one; the stance change and Riptide Slash use the skill for both. The rows for the plain bow
// hits, the uncharged aimed shot and the plunges have no entry here, so this list computes no
// damage from them.
const Attack kAttacks[] = {
    hydro(&S::tartagliacaimdmgpercent, {&S::tartagliacaimdmgnc, &S::tartagliacaimdmgexp, &S::tartagliacaimdmgc},
          &S::bonusChargedATKDMGpercent),
    hydro(&S::riptideflashdmgpercent, {&S::riptideflashdmgnc, &S::riptideflashdmgexp, &S::riptideflashdmgc},
          &S::bonusNormalATKDMGpercent, kNormal),
    hydro(&S::riptideburstdmgpercent, {&S::riptideburstdmgnc, &S::riptideburstdmgexp, &S::riptideburstdmgc},
          &S::bonusNormalATKDMGpercent, kNormal),
    hydro(&S::ragingtidestancechangedmgpercent,
          {&S::ragingtidestancechangedmgnc, &S::ragingtidestancechangedmgexp, &S::ragingtidestancechangedmgc},
          &S::bonusSkillDMGpercent),
    kRagingTideHit1,
    hydro(&S::ragingtidehit2dmgpercent, {&S::ragingtidehit2dmgnc, &S::ragingtidehit2dmgexp, &S::ragingtidehit2dmgc},
          &S::bonusNormalATKDMGpercent, kNormal),
    hydro(&S::ragingtidehit3dmgpercent, {&S::ragingtidehit3dmgnc, &S::ragingtidehit3dmgexp, &S::ragingtidehit3dmgc},
          &S::bonusNormalATKDMGpercent, kNormal),
    hydro(&S::ragingtidehit4dmgpercent, {&S::ragingtidehit4dmgnc, &S::ragingtidehit4dmgexp, &S::ragingtidehit4dmgc},
          &S::bonusNormalATKDMGpercent, kNormal),
    hydro(&S::ragingtidehit5dmgpercent, {&S::ragingtidehit5dmgnc, &S::ragingtidehit5dmgexp, &S::ragingtidehit5dmgc},
          &S::bonusNormalATKDMGpercent, kNormal),
    hydro(&S::ragingtidehit6dmgpercent, {&S::ragingtidehit6dmgnc, &S::ragingtidehit6dmgexp, &S::ragingtidehit6dmgc},
          &S::bonusNormalATKDMGpercent, kNormal),
    hydro(&S::ragingtidechargedatkdmgpercent,
          {&S::ragingtidechargedatkdmgnc, &S::ragingtidechargedatkdmgexp, &S::ragingtidechargedatkdmgc},
          &S::bonusChargedATKDMGpercent),
    hydro(&S::riptideslashdmgpercent, {&S::riptideslashdmgnc, &S::riptideslashdmgexp, &S::riptideslashdmgc},
          &S::bonusSkillDMGpercent),
    kHavocMelee,
    hydro(&S::havocobliterationrangeddmgpercent,
          {&S::havocobliterationrangeddmgnc, &S::havocobliterationrangeddmgexp, &S::havocobliterationrangeddmgc},
          &S::bonusBurstDMGpercent),
    hydro(&S::riptideblastdmgpercent, {&S::riptideblastdmgnc, &S::riptideblastdmgexp, &S::riptideblastdmgc},
          &S::bonusBurstDMGpercent),
};

// Needs the results of the six Raging Tide hits already stored in s; run earlier, it would add up
// whatever those fields held before. It sums finished damage rather than percentages because each
// hit carries its own Echoes and Yun Jin terms, which a single attack with the summed percentage
// would count once instead of six times.
void afterAttacks(S& s) {
    // One melee loop: the six Raging Tide hits once each; the charged attack is apart.
    s.ragingtidenatkalldmgnc = s.ragingtidehit1dmgnc + s.ragingtidehit2dmgnc + s.ragingtidehit3dmgnc +
                               s.ragingtidehit4dmgnc + s.ragingtidehit5dmgnc + s.ragingtidehit6dmgnc;
    // The expected value of a sum is the sum of the expected values, so this total is exact even
    // though the hits crit independently. Six hits that each expect 1500 give 9000.
    s.ragingtidenatkalldmgexp = s.ragingtidehit1dmgexp + s.ragingtidehit2dmgexp + s.ragingtidehit3dmgexp +
                                s.ragingtidehit4dmgexp + s.ragingtidehit5dmgexp + s.ragingtidehit6dmgexp;
    // This is the upper end, with all six hits critting together. If each hit does 1000 without a
    // crit and 2000 with one, the loop runs from 6000 to 12000, and the expected total lies
    // between them.
    s.ragingtidenatkalldmgc = s.ragingtidehit1dmgc + s.ragingtidehit2dmgc + s.ragingtidehit3dmgc +
                              s.ragingtidehit4dmgc + s.ragingtidehit5dmgc + s.ragingtidehit6dmgc;
}

}  // namespace

// kRows has static storage, so the result stays valid after the return even if TalentTable merely
// points at the rows.
TalentTable tartagliaTalents() { return kRows; }

// Both queries pass the very constants that sit in kAttacks, so the crit they report rests on the
// same entry as the damage. If one of the other five Raging Tide hits ever gets a crit setting of
// its own, ragingTideHitCrit no longer speaks for it and needs a separate constant.
Crit havocMeleeCrit(const S& s) { return critOf(s, kHavocMelee); }
Crit ragingTideHitCrit(const S& s) { return critOf(s, kRagingTideHit1); }

// The character name has to stay in step with any lookup made by that name.
KitSpec tartagliaKit() {
    // The table is passed as a function and the totals as a hook, so nothing is computed when the
    // spec is built.
    return {.character = "tartaglia", .talents = tartagliaTalents, .attacks = kAttacks, .afterAttacks = afterAttacks};
}

}  // namespace calc::kits
