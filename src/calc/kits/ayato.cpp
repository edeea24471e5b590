/*
 * Supplies the talent rows of ayato and works out his skill and burst damage. Water Illusion and
 * Bloomwater Blade fit the shared Attack description and sit in a table. The Shunsuiken strikes do
 * not, so afterAttacks builds their base by hand and passes it to the damage kernel. That path
 * reads the ATK and HP totals, the bonuses and the loaded percents from S, so these must be final
 * before it runs.
 */
#include "calc/kits/kit.h"
#include "calc/kits/talents.h"

namespace calc::kits {
namespace {

using engine::Element;

// Namisen and Suiyuu are also loaded before every pass, whoever is shown.
// clang-format off
const TalentRow kRows[] = {
    {"1hitDMG", {44.96, 48.62, 52.28, 57.51, 61.17, 65.35, 71.1, 76.85, 82.6, 88.88, 95.15, 101.43, 107.7, 113.97, 120.25}, Level::Normal, &S::hit1dmgpercent},
    {"2hitDMG", {47.16, 51, 54.83, 60.32, 64.16, 68.54, 74.57, 80.61, 86.64, 93.22, 99.8, 106.38, 112.96, 119.54, 126.12}, Level::Normal, &S::hit2dmgpercent},
    {"3hitDMG", {58.61, 63.38, 68.15, 74.97, 79.74, 85.19, 92.69, 100.19, 107.68, 115.86, 124.04, 132.22, 140.4, 148.58, 156.75}, Level::Normal, &S::hit3dmgpercent},
    {"4hitDMG", {29.45, 31.85, 34.24, 37.67, 40.06, 42.8, 46.57, 50.34, 54.1, 58.21, 62.32, 66.43, 70.54, 74.65, 78.76}, Level::Normal, &S::hit4dmgpercent},
    {"5hitDMG", {75.6, 81.76, 87.91, 96.7, 102.86, 109.89, 119.56, 129.23, 138.9, 149.45, 160, 170.55, 181.1, 191.65, 202.2}, Level::Normal, &S::hit5dmgpercent},
    {"ChargedAttackDMG", {129.53, 140.07, 150.62, 165.68, 176.22, 188.27, 204.84, 221.41, 237.97, 256.05, 274.12, 292.19, 310.27, 328.34, 346.42}, Level::Normal, &S::chargedattackdmgpercent},
    {"PlungeDMG", {63.93, 69.14, 74.34, 81.77, 86.98, 92.93, 101.1, 109.28, 117.46, 126.38, 135.3, 144.22, 153.14, 162.06, 170.98}, Level::Normal, &S::plungedmgpercent},
    {"LPlungeDMG", {127.84, 138.24, 148.65, 163.51, 173.92, 185.81, 202.16, 218.51, 234.86, 252.7, 270.54, 288.38, 306.22, 324.05, 341.89}, Level::Normal, &S::lplungedmgpercent},
    {"HPlungeDMG", {159.68, 172.67, 185.67, 204.24, 217.23, 232.09, 252.51, 272.93, 293.36, 315.64, 337.92, 360.2, 382.48, 404.76, 427.04}, Level::Normal, &S::hplungedmgpercent},
    {"Shunsuiken 1hit DMG", {52.89, 57.2, 61.5, 67.65, 71.96, 76.88, 83.64, 90.41, 97.17, 104.55, 111.93, 119.31, 126.69, 134.07, 141.45}, Level::Skill, &S::shunsuikenhit1dmgpercent},
    {"Shunsuiken 2hit DMG", {58.91, 63.71, 68.5, 75.35, 80.15, 85.63, 93.16, 100.7, 108.23, 116.45, 124.67, 132.89, 141.11, 149.33, 157.55}, Level::Skill, &S::shunsuikenhit2dmgpercent},
    {"Shunsuiken 3hit DMG", {64.93, 70.22, 75.5, 83.05, 88.34, 94.38, 102.68, 110.99, 119.29, 128.35, 137.41, 146.47, 155.53, 164.59, 173.65}, Level::Skill, &S::shunsuikenhit3dmgpercent},
    {"Namisen DMG Bonus", {0.56, 0.61, 0.65, 0.72, 0.76, 0.82, 0.89, 0.96, 1.03, 1.11, 1.19, 1.27, 1.34, 1.42, 1.5}, Level::Skill, &S::namisendmgbonuspercent},
    {"Water Illusion DMG", {101.48, 109.74, 118, 129.8, 138.06, 147.5, 160.48, 173.46, 186.44, 200.6, 214.76, 228.92, 243.08, 257.24, 271.4}, Level::Skill, &S::waterillusiondmgpercent},
    {"Bloomwater Blade DMG", {66.46, 71.44, 76.42, 83.07, 88.05, 93.04, 99.68, 106.33, 112.98, 119.62, 126.27, 132.91, 141.22, 149.53, 157.83}, Level::Burst, &S::bloomwaterbladedmgpercent},
    {"Suiyuu NormalATK DMG Bonus", {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 20, 20, 20, 20, 20}, Level::Burst, &S::suiyuunormalatkdmgbonuspercent},
};
// clang-format on

// Water Illusion and Bloomwater Blade: Hydro on ATK, no flat term.
const Attack kAttacks[] = {
    {.multiplier = &S::waterillusiondmgpercent,
     .out = {&S::waterillusiondmgnc, &S::waterillusiondmgexp, &S::waterillusiondmgc},
     .element = Element::Hydro,
     .typeBonus = &S::bonusSkillDMGpercent},
    {.multiplier = &S::bloomwaterbladedmgpercent,
     .out = {&S::bloomwaterbladedmgnc, &S::bloomwaterbladedmgexp, &S::bloomwaterbladedmgc},
     .element = Element::Hydro,
     .typeBonus = &S::bonusBurstDMGpercent},
};

// A Shunsuiken strike on its own base (the ATK part, plus Namisen for the three hits).
// Unlike the generic hits, the Echoes term is 35.28 % of ATK in the critical value too,
// and the first constellation adds 0.4 to the bonus factor itself.
engine::Triple shunsuiken(const S& s, double atkPart, double namisen) {
    // The term depends on total ATK and not on the strike's own multiplier: with 2000 ATK it is
    // 705.6 for each strike, the extra one included. Without the four-piece flag it is zero and
    // the three bases are equal.
    const double echoes = s.echo4pOn ? s.allatk * 35.28 / 100.0 : 0.0;
    // Only the non-critical part of the flat term is read, and it goes into all three bases.
    const double yunjin = engine::flatdmg(s, engine::kYunJin).nc;
    const double plain = atkPart + namisen;
    // The first value is the non-critical base and leaves Echoes out; the other two, expected and
    // critical, include it.
    const engine::Triple base{plain + yunjin, plain + echoes + yunjin, plain + echoes + yunjin};
    // The normal attack bonus applies here, although the multipliers come from rows at the skill
    // level. With 46.6 Hydro, 20 normal attack and no general bonus the factor is 1.666.
    double bonus =
        1.0 + s.bonusHydroDMGpercent / 100.0 + s.bonusNormalATKDMGpercent / 100.0 + s.bonusDMGpercent / 100.0;
    // This is 40 percentage points added to the sum, not a further factor: 1.666 becomes 2.066.
    if (s.ayatoc1On) bonus += 0.4;
    // Asking the public function keeps the crit used for damage the same as the one reported
    // outside.
    const Crit crit = shunsuikenCrit(s);
    return engine::damage({
        .base = base,
        .bonusFactor = bonus,
        .defFactor = engine::enemydeffactor(s),
        .resMultiplier = s.enemyHydrores,
        .critDmg = crit.damage,
        .critRate = crit.rate,
    });
}

// Stores twelve results, three kinds for each of four strikes. It reads no result of kAttacks,
// only totals, flags and loaded percents.
void afterAttacks(S& s) {
    // Namisen grows with HP, not ATK, and is the same for the three hits, so it is worked out
    // once. With 20000 HP, 0.56 percent and 4 stacks it adds 448; with no stacks it adds nothing.
    const double namisen = s.allHP * s.namisendmgbonuspercent * s.namisenstacks / 100.0;
    const struct {
        double S::*multiplier;
        engine::ResultFields3 out;
    } hits[] = {
        {&S::shunsuikenhit1dmgpercent, {&S::shunsuikenhit1dmgnc, &S::shunsuikenhit1dmgexp, &S::shunsuikenhit1dmgc}},
        {&S::shunsuikenhit2dmgpercent, {&S::shunsuikenhit2dmgnc, &S::shunsuikenhit2dmgexp, &S::shunsuikenhit2dmgc}},
        {&S::shunsuikenhit3dmgpercent, {&S::shunsuikenhit3dmgnc, &S::shunsuikenhit3dmgexp, &S::shunsuikenhit3dmgc}},
    };
    // The multiplier is a percent, hence the division: 52.89 with 2000 ATK gives 1057.8, and the
    // 448 of Namisen above makes 1505.8 before Echoes and Yun Jin. The extra strike below passes
    // 4.5 times ATK, which is already a factor, and zero Namisen.
    for (const auto& h : hits) engine::store(s, h.out, shunsuiken(s, s.allatk * (s.*h.multiplier) / 100.0, namisen));
    // The sixth constellation's strikes: worked out always, shown only with the flag.
    engine::store(s, {&S::shunsuikenextradmgnc, &S::shunsuikenextradmgexp, &S::shunsuikenextradmgc},
                  shunsuiken(s, 4.5 * s.allatk, 0.0));
}

}  // namespace

TalentTable ayatoTalents() { return kRows; }

// Leaves the burst crit rate out, and serves all four strikes.
Crit shunsuikenCrit(const S& s) { return critOf(s, CritRate::All); }

KitSpec ayatoKit() {
    // Both routes are needed: the table gives the two plain attacks, afterAttacks the strikes.
    return {.character = "ayato", .talents = ayatoTalents, .attacks = kAttacks, .afterAttacks = afterAttacks};
}

}  // namespace calc::kits
