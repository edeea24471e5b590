/*
 * Computes Raiden's skill and burst damage and the energy her burst restores. The skill's two hits
 * are regular and are described as plain Attack entries. The burst attacks add a stack-dependent
 * part to their multiplier, which Attack cannot express, so they have a small table of their own
 * and afterAttacks feeds the kernel directly. Both paths read multipliers from state fields that
 * the talent rows name as targets, so the talents must be loaded first.
 */
#include "calc/kits/kit.h"
#include "calc/kits/talents.h"

namespace calc::kits {
namespace {

using engine::Element;

// "5hitDMG" level 8, the Musou plunge at levels 6, 12 and 14 and "Resolve Bonus Init"
// level 5 break the rise with level; they are kept as the game data holds them.
// clang-format off
const TalentRow kRows[] = {
    {"1hitDMG", {39.65, 42.87, 46.1, 50.71, 53.94, 57.63, 62.7, 67.77, 72.84, 78.37, 84.71, 92.16, 99.62, 107.07, 115.2}, Level::Normal, &S::hit1dmgpercent},
    {"2hitDMG", {39.73, 42.97, 46.2, 50.82, 54.05, 57.75, 62.83, 67.91, 73, 78.54, 84.89, 92.36, 99.83, 107.3, 115.45}, Level::Normal, &S::hit2dmgpercent},
    {"3hitDMG", {49.88, 53.94, 58, 63.8, 67.86, 72.5, 78.88, 85.26, 91.64, 98.6, 106.58, 115.95, 125.33, 134.71, 144.94}, Level::Normal, &S::hit3dmgpercent},
    {"4hitDMG", {28.98, 31.34, 33.7, 37.07, 39.43, 42.13, 45.83, 49.54, 53.25, 57.29, 61.92, 67.37, 72.82, 78.27, 84.22}, Level::Normal, &S::hit4dmgpercent},
    {"5hitDMG", {65.45, 70.77, 76.1, 83.71, 89.04, 95.13, 103.5, 117.87, 120.24, 129.37, 139.83, 152.14, 164.44, 176.75, 190.17}, Level::Normal, &S::hit5dmgpercent},
    {"ChargedAttackDMG", {99.59, 107.69, 115.8, 127.38, 135.49, 144.75, 157.49, 170.23, 182.96, 196.86, 212.78, 231.51, 250.23, 268.96, 289.38}, Level::Normal, &S::chargedattackdmgpercent},
    {"PlungeDMG", {63.93, 69.14, 74.34, 81.77, 86.98, 92.93, 101.1, 109.28, 117.46, 126.38, 135.3, 144.22, 153.14, 162.06, 170.98}, Level::Normal, &S::plungedmgpercent},
    {"LPlungeDMG", {127.84, 138.24, 148.65, 163.51, 173.92, 185.81, 202.16, 218.51, 234.86, 252.7, 270.54, 288.38, 306.22, 324.05, 341.89}, Level::Normal, &S::lplungedmgpercent},
    {"HPlungeDMG", {159.68, 172.67, 185.67, 204.24, 217.23, 232.09, 252.51, 272.93, 293.36, 315.64, 337.92, 360.2, 382.48, 404.76, 427.04}, Level::Normal, &S::hplungedmgpercent},
    {"transcendence", {117.2, 125.99, 134.78, 146.5, 155.29, 164.08, 175.8, 187.52, 199.24, 210.96, 222.68, 234.4, 249.05, 263.7, 278.35}, Level::Skill, &S::transcendencedmgpercent},
    {"transcendenceco", {42, 45.15, 48.3, 52.5, 55.65, 58.8, 63, 67.2, 71.4, 75.6, 79.8, 84, 89.25, 94.5, 99.75}, Level::Skill, &S::transcendencecodmgpercent},
    // Also read by key for the burst DMG bonus of the totals.
    {"transcendencebuff", {0.22, 0.23, 0.24, 0.25, 0.26, 0.27, 0.28, 0.29, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3}, Level::Skill, &S::transcendenceburstbuff},
    {"Secret Art: Musoushinsetsu Musounohitotachi DMG", {400.8, 430.86, 460.92, 501, 531.06, 561.12, 601.2, 641.28, 681.36, 721.44, 761.52, 801.6, 851.7, 901.8, 951.9}, Level::Burst, &S::musounohitotachidmgpercent},
    {"Secret Art: Musoushinsetsu 1hitDMG", {44.74, 47.79, 50.84, 54.91, 57.96, 61.51, 66.09, 70.66, 75.24, 79.82, 84.39, 88.97, 93.54, 98.12, 102.69}, Level::Burst, &S::musoushinsetsuhit1dmgpercent},
    {"Secret Art: Musoushinsetsu 2hitDMG", {43.96, 46.95, 49.95, 53.95, 56.94, 60.44, 64.94, 70.66, 73.93, 78.42, 82.92, 87.41, 91.91, 96.4, 100.9}, Level::Burst, &S::musoushinsetsuhit2dmgpercent},
    {"Secret Art: Musoushinsetsu 3hitDMG", {53.82, 57.49, 61.16, 66.05, 69.72, 74, 79.51, 85.01, 90.52, 96.02, 101.53, 107.3, 112.54, 118.04, 123.55}, Level::Burst, &S::musoushinsetsuhit3dmgpercent},
    {"Secret Art: Musoushinsetsu 4hitDMG", {61.870000000000005, 66.08000000000001, 70.30000000000001, 75.93, 80.14, 85.06, 91.39, 97.72, 104.05000000000001, 107.37, 116.7, 123.03, 129.35, 135.68, 142.0}, Level::Burst, &S::musoushinsetsuhit4dmgpercent},
    {"Secret Art: Musoushinsetsu 5hitDMG", {73.94, 78.99, 84.03, 90.75, 95.79, 101.67, 109.24, 116.8, 124.36, 131.92, 139.48, 147.05, 154.61, 162.17, 169.73}, Level::Burst, &S::musoushinsetsuhit5dmgpercent},
    {"Secret Art: Musoushinsetsu ChargedAttackDMG", {135.96, 145.23000000000002, 154.5, 166.86, 176.13, 186.95, 200.85, 214.76, 228.66, 242.57, 256.47, 270.38, 284.28, 298.19, 312.09000000000003}, Level::Burst, &S::musoushinsetsuchargedatkdmgpercent},
    {"Secret Art: Musoushinsetsu PlungeDMG", {63.93, 69.14, 74.34, 81.77, 86.98, 32.93, 101.1, 109.28, 117.46, 126.38, 135.3, 144.24, 153.14, 162.03, 170.98}, Level::Burst, &S::musoushinsetsuplungedmgpercent},
    {"Secret Art: Musoushinsetsu LPlungeDMG", {127.84, 138.24, 148.65, 163.51, 173.92, 185.81, 202.16, 218.51, 234.86, 252.7, 270.54, 288.38, 306.22, 324.05, 341.89}, Level::Burst, &S::musoushinsetsulplungedmgpercent},
    {"Secret Art: Musoushinsetsu HPlungeDMG", {159.68, 172.67, 185.67, 204.24, 217.23, 232.09, 252.51, 272.93, 293.36, 315.64, 337.92, 360.2, 382.48, 404.76, 427.04}, Level::Burst, &S::musoushinsetsuhplungedmgpercent},
    {"Resolve Bonus Init", {3.89, 4.18, 4.47, 4.86, 5.51, 5.44, 5.83, 6.22, 6.61, 7, 7.39, 7.78, 8.26, 8.75, 9.23}, Level::Burst, &S::resolveinitpercent},
    {"Resolve Bonus", {0.73, 0.78, 0.84, 0.91, 0.96, 1.02, 1.09, 1.16, 1.23, 1.31, 1.38, 1.45, 1.54, 1.63, 1.72}, Level::Burst, &S::resolvepercent},
    {"Musou Isshin Energy Restoration", {1.6, 1.7, 1.8, 1.9, 2, 2.1, 2.2, 2.3, 2.4, 2.5, 2.5, 2.5, 2.5, 2.5, 2.5}, Level::Burst, &S::musouisshinenergyrestoration},
};
// clang-format on

// The skill's two hits: Electro, skill bonus, nothing flat.
const Attack kAttacks[] = {
    {.multiplier = &S::transcendencedmgpercent,
     .out = {&S::transcendencedmgnc, &S::transcendencedmgexp, &S::transcendencedmgc},
     .element = Element::Electro,
     .typeBonus = &S::bonusSkillDMGpercent},
    {.multiplier = &S::transcendencecodmgpercent,
     .out = {&S::transcendencecodmgnc, &S::transcendencecodmgexp, &S::transcendencecodmgc},
     .element = Element::Electro,
     .typeBonus = &S::bonusSkillDMGpercent},
};

// A burst attack: its talent multiplier plus a per-stack Resolve bonus.
struct Musou {
    // The attack's percentage of ATK without stacks, a field loaded from a row at eburstlv.
    double S::*multiplier;
    // Percentage points added for each Resolve stack, also loaded at eburstlv. The opening strike
    // uses resolveinitpercent, the other nine entries share resolvepercent. At level 1 these are
    // 3.89 and 0.73, so 60 stacks add 233.4 points to the opening strike and 43.8 to each of the
    // others.
    double S::*perStack;
    // Where the three results go. Each entry needs fields of its own, or a later turn of the loop
    // would overwrite an earlier attack's figures.
    engine::ResultFields3 out;
};
// clang-format off
const Musou kMusou[] = {
    {&S::musounohitotachidmgpercent, &S::resolveinitpercent,
     {&S::musounohitotachidmgnc, &S::musounohitotachidmgexp, &S::musounohitotachidmgc}},
    {&S::musoushinsetsuhit1dmgpercent, &S::resolvepercent,
     {&S::musoushinsetsuhit1dmgnc, &S::musoushinsetsuhit1dmgexp, &S::musoushinsetsuhit1dmgc}},
    {&S::musoushinsetsuhit2dmgpercent, &S::resolvepercent,
     {&S::musoushinsetsuhit2dmgnc, &S::musoushinsetsuhit2dmgexp, &S::musoushinsetsuhit2dmgc}},
    {&S::musoushinsetsuhit3dmgpercent, &S::resolvepercent,
     {&S::musoushinsetsuhit3dmgnc, &S::musoushinsetsuhit3dmgexp, &S::musoushinsetsuhit3dmgc}},
    {&S::musoushinsetsuhit4dmgpercent, &S::resolvepercent,
     {&S::musoushinsetsuhit4dmgnc, &S::musoushinsetsuhit4dmgexp, &S::musoushinsetsuhit4dmgc}},
    {&S::musoushinsetsuhit5dmgpercent, &S::resolvepercent,
     {&S::musoushinsetsuhit5dmgnc, &S::musoushinsetsuhit5dmgexp, &S::musoushinsetsuhit5dmgc}},
    {&S::musoushinsetsuchargedatkdmgpercent, &S::resolvepercent,
     {&S::musoushinsetsuchargedatkdmgnc, &S::musoushinsetsuchargedatkdmgexp, &S::musoushinsetsuchargedatkdmgc}},
    {&S::musoushinsetsuplungedmgpercent, &S::resolvepercent,
     {&S::musoushinsetsuplungedmgnc, &S::musoushinsetsuplungedmgexp, &S::musoushinsetsuplungedmgc}},
    {&S::musoushinsetsulplungedmgpercent, &S::resolvepercent,
     {&S::musoushinsetsulplungedmgnc, &S::musoushinsetsulplungedmgexp, &S::musoushinsetsulplungedmgc}},
    {&S::musoushinsetsuhplungedmgpercent, &S::resolvepercent,
     {&S::musoushinsetsuhplungedmgnc, &S::musoushinsetsuhplungedmgexp, &S::musoushinsetsuhplungedmgc}},
};
// clang-format on

void afterAttacks(S& s) {
    // The Resolve term joins the multiplier before the division by 100. The Musou
    // charged attack and plunges count as burst damage only.
    const double ignore = s.raidenc2On ? 0.6 : 0.0;
    // Comes from the same function that kit.h offers to the panel analysis, so a change to the
    // burst's crit belongs there and not in this loop. The loop writes only damage results, so one
    // reading of the crit and of the DEF ignore holds for all the entries.
    const Crit crit = musounohitotachiCrit(s);
    for (const Musou& m : kMusou) {
        // Example for the first hit at level 1 with ATK 2000 and 60 stacks: 44.74 + 0.73 * 60 =
        // 88.54, and 2000 * 88.54 / 100 = 1770.8. With no stacks the second term is 0 and the
        // plain talent multiplier remains, 894.8. Adding the stacks inside the brackets makes them
        // scale with ATK as the talent does.
        const double base = s.allatk * (s.*m.multiplier + s.*m.perStack * s.resolvestacks) / 100.0;
        // The three result kinds start from the same base because no flat term sets them apart;
        // they differ through the crit inputs. The bonus and the RES multiplier are the Electro
        // ones for every entry, and the type bonus is the burst one even for the normal, charged
        // and plunging forms. The DEF ignore is 0.6 with raidenc2On and 0 otherwise.
        engine::store(s, m.out,
                      engine::damage({
                          .base = {base, base, base},
                          .bonusFactor = engine::dmgbonusfactor(s.bonusElectroDMGpercent, s.bonusBurstDMGpercent,
                                                                s.bonusDMGpercent),
                          .defFactor = engine::enemydeffactor(s, ignore),
                          .resMultiplier = s.enemyElectrores,
                          .critDmg = crit.damage,
                          .critRate = crit.rate,
                      }));
    }
    // Each point of Energy Recharge above 100 is worth 0.6 %: an allER of 250 gives 150 * 0.6 =
    // 90. This must be stored before the next statement, which reads it back.
    s.musouisshinenergyrestorationpercent = (s.allER - 100) * 0.6;
    // Raises the talent's base energy by that percentage. With 90 % and the level 10 base of 2.5
    // the result is 1.9 * 2.5 = 4.75; at an allER of exactly 100 it is the base itself.
    s.musouisshinenergyrestorationvalue =
        (1 + s.musouisshinenergyrestorationpercent / 100) * s.musouisshinenergyrestoration;
}

}  // namespace

// The table is a view of the static rows, so it can be kept without owning them.
TalentTable raidenTalents() { return kRows; }

// Every Musou attack counts the burst crit rate.
Crit musounohitotachiCrit(const S& s) { return critOf(s, CritRate::AllPlusBurst); }

// Only the two skill hits are listed as attacks. The Musou attacks are left to afterAttacks, since
// evaluate would compute them without their Resolve term. No afterTalents step is set: the rows
// alone fill the fields used here.
KitSpec raidenKit() {
    return {.character = "raiden", .talents = raidenTalents, .attacks = kAttacks, .afterAttacks = afterAttacks};
}

}  // namespace calc::kits
