/*
 * Computes one character's damage from percent tables and member pointers into the shared state.
 * The kit handed out at the end carries the talent rows, the charged attacks and a hook; the hook
 * works out the five Fire-Dance hits, sums them into loop totals and then runs the burst attacks.
 * Multipliers, stat totals and results all live in the state, so the multipliers have to be there
 * before an attack is worked out.
 */
#include "calc/kits/kit.h"
#include "calc/kits/talents.h"

namespace calc::kits {
namespace {

using namespace calc::engine;

// clang-format off
const TalentRow kRows[] = {
    {"1hitDMG", {35.64, 38.07, 40.5, 43.74, 46.17, 49.01, 52.65, 56.29, 59.94, 63.59, 67.23, 70.88, 74.52, 78.17, 81.81}, Level::Normal, &S::hit1dmgpercent},
    {"2hitDMG", {68.38, 73.04, 77.7, 83.92, 88.58, 94.02, 101.01, 108, 115, 121.99, 128.98, 135.98, 142.97, 149.96, 156.95}, Level::Normal, &S::hit2dmgpercent},
    {"3hitDMG", {88.89, 94.95, 101.01, 109.09, 115.15, 122.22, 131.31, 140.4, 149.49, 158.59, 167.68, 176.77, 185.86, 194.95, 204.04}, Level::Normal, &S::hit3dmgpercent},
    {"4hitDMG", {46.42, 49.59, 52.75, 56.97, 60.14, 63.83, 68.58, 73.32, 78.07, 82.82, 87.57, 92.31, 97.06, 101.81, 106.56}, Level::Normal, &S::hit4dmgpercent},
    {"5hitDMG", {105.86, 113.08, 120.3, 129.92, 137.14, 145.56, 156.39, 167.22, 178.04, 188.87, 199.7, 210.53, 221.35, 232.18, 243.01}, Level::Normal, &S::hit5dmgpercent},
    {"AimShootDMG", {43.86, 47.43, 51, 56.1, 59.67, 63.75, 69.36, 74.97, 80.58, 86.7, 92.82, 98.94, 105.06, 111.18, 117.3}, Level::Normal, &S::aimdmgpercent},
    {"ChargedAimShootDMG", {124, 133.3, 142.6, 155, 164.3, 173.6, 186, 198.4, 210.8, 223.2, 235.6, 248, 263.5, 279, 294.5}, Level::Normal, &S::yoimiyacaimdmgpercent},
    {"PlungeDMG", {56.83, 61.45, 66.08, 72.69, 77.31, 82.6, 89.87, 97.14, 104.41, 112.34, 120.27, 128.2, 136.12, 144.05, 151.98}, Level::Normal, &S::plungedmgpercent},
    {"LPlungeDMG", {113.63, 122.88, 132.13, 145.35, 154.59, 165.17, 179.7, 194.23, 208.77, 224.62, 240.48, 256.34, 272.19, 288.05, 303.9}, Level::Normal, &S::lplungedmgpercent},
    {"HPlungeDMG", {141.93, 153.49, 165.04, 181.54, 193.1, 206.3, 224.45, 242.61, 260.76, 280.57, 300.37, 320.18, 339.98, 359.79, 379.59}, Level::Normal, &S::hplungedmgpercent},
    {"KindlingArrowDMG", {16.4, 17.63, 18.86, 20.5, 21.73, 22.96, 24.6, 26.24, 27.88, 29.52, 31.16, 32.8, 34.85, 36.9, 38.95}, Level::Normal, &S::kindlingdmgpercent},
    {"Teika Fire Dance Bonus", {137.91, 140.18, 142.45, 145.4, 147.67, 149.94, 152.89, 155.84, 158.79, 161.74, 164.7, 167.65, 170.6, 173.55, 176.5}, Level::Skill, &S::teikafiredancebonuspercent},
    {"Ryukin Saxifrage DMG", {127.2, 136.74, 146.28, 159, 168.54, 178.08, 190.8, 203.52, 216.24, 228.96, 241.68, 254.4, 270.3, 286.2, 302.1}, Level::Burst, &S::ryukinsaxifragedmgpercent},
    {"Aurous Blaze DMG", {122, 131.15, 140.3, 152.5, 161.65, 170.8, 183, 195.2, 207.4, 219.36, 231.8, 244, 259.25, 274.5, 289.75}, Level::Burst, &S::aurousblazedmgpercent},
};
// clang-format on

// Every attack is Pyro on ATK; crit multiplies the base before the bonus.
const Attack kCharged[] = {
    {.multiplier = &S::yoimiyacaimdmgpercent,
     .out = {&S::yoimiyacaimdmgnc, &S::yoimiyacaimdmgexp, &S::yoimiyacaimdmgc},
     .element = Element::Pyro,
     .typeBonus = &S::bonusChargedATKDMGpercent,
     .order = Order::PerKind},
    {.multiplier = &S::kindlingdmgpercent,
     .out = {&S::kindlingarrowdmgnc, &S::kindlingarrowdmgexp, &S::kindlingarrowdmgc},
     .element = Element::Pyro,
     .typeBonus = &S::bonusChargedATKDMGpercent,
     .order = Order::PerKind},
};
// Kept apart from the kit's attack list: afterAttacks runs these two itself. Unlike the charged
// entries, they name a crit rate that includes the burst share.
const Attack kBurst[] = {
    {.multiplier = &S::ryukinsaxifragedmgpercent,
     .out = {&S::ryukinsaxifragedmgnc, &S::ryukinsaxifragedmgexp, &S::ryukinsaxifragedmgc},
     .element = Element::Pyro,
     .typeBonus = &S::bonusBurstDMGpercent,
     .critRate = CritRate::AllPlusBurst,
     .order = Order::PerKind},
    {.multiplier = &S::aurousblazedmgpercent,
     .out = {&S::aurousblazedmgnc, &S::aurousblazedmgexp, &S::aurousblazedmgc},
     .element = Element::Pyro,
     .typeBonus = &S::bonusBurstDMGpercent,
     .critRate = CritRate::AllPlusBurst,
     .order = Order::PerKind},
};

// Ties a normal hit's multiplier to the fields that take its Fire-Dance result. Both are member
// pointers, so the constant table works on whichever state is passed in.
struct TeikaHit {
    double S::*plain;  // the plain hit's multiplier
    ResultFields3 out;
};
// The order matters: index 0 is hit 1 and index 4 is hit 5, and afterAttacks picks the doubled
// hits by index.
const TeikaHit kTeika[] = {
    {&S::hit1dmgpercent, {&S::teikafiredancehit1dmgnc, &S::teikafiredancehit1dmgexp, &S::teikafiredancehit1dmgc}},
    {&S::hit2dmgpercent, {&S::teikafiredancehit2dmgnc, &S::teikafiredancehit2dmgexp, &S::teikafiredancehit2dmgc}},
    {&S::hit3dmgpercent, {&S::teikafiredancehit3dmgnc, &S::teikafiredancehit3dmgexp, &S::teikafiredancehit3dmgc}},
    {&S::hit4dmgpercent, {&S::teikafiredancehit4dmgnc, &S::teikafiredancehit4dmgexp, &S::teikafiredancehit4dmgc}},
    {&S::hit5dmgpercent, {&S::teikafiredancehit5dmgnc, &S::teikafiredancehit5dmgexp, &S::teikafiredancehit5dmgc}},
};

// A normal hit under Niwabi Fire-Dance: the skill scales the hit's multiplier, and the
// hit takes the normal-attack flats (Yun Jin, Echoes) that her other attacks never get.
Triple teikaHit(const S& s, double plainMultiplier) {
    // Both factors are percentages, hence the two divisions by 100. With both talents at level 1,
    // hit 1 has 35.64 * 137.91 / 100 = 49.15 percent, so 1000 ATK gives about 491.5. The skill
    // thus scales the multiplier and is not summed with the damage bonuses below.
    const double scaled = s.allatk * (plainMultiplier * s.teikafiredancebonuspercent / 100.0) / 100.0;
    // The skill bonus is already inside the scaled value here, so it does not multiply the flats.
    const Triple base = baseDamage(s, scaled, kYunJin | kEchoes);
    const Crit crit = teikaFireDanceCrit(s);
    return damage({
        .base = base,
        .bonusFactor = dmgbonusfactor(s.bonusPyroDMGpercent, s.bonusNormalATKDMGpercent, s.bonusDMGpercent),
        .defFactor = enemydeffactor(s),
        .resMultiplier = s.enemyPyrores,
        .critDmg = crit.damage,
        .critRate = crit.rate,
        .order = Order::PerKind,
    });
}

// The five hits must be stored first, because the loop totals read them back from the state
// instead of computing them again.
void afterAttacks(S& s) {
    for (const TeikaHit& h : kTeika) store(s, h.out, teikaHit(s, s.*h.plain));
    // One loop of her normal attack lands hits 1 and 4 twice.
    auto loop = [&](double S::*ResultFields3::*kind) {
        // Reads the stored result of one hit; the outer pointer has already chosen which of the
        // three kinds is summed.
        auto v = [&](int i) { return s.*(kTeika[i].out.*kind); };
        return 2 * v(0) + v(1) + v(2) + 2 * v(3) + v(4);
    };
    // The same weights serve all three kinds. Hits of 100, 200, 300, 150 and 400 give 200 + 200 +
    // 300 + 300 + 400 = 1400.
    s.teikafiredanceallhitdmgc = loop(&ResultFields3::c);
    s.teikafiredanceallhitdmgnc = loop(&ResultFields3::nc);
    s.teikafiredanceallhitdmgexp = loop(&ResultFields3::exp);
    run(s, kBurst);
}

}  // namespace

// The rows have static storage, so they outlive any use of the returned table.
TalentTable yoimiyaTalents() { return kRows; }

// Normal hits, no burst crit rate.
Crit teikaFireDanceCrit(const S& s) { return critOf(s, CritRate::All); }

// Only the charged entries go in as attacks; without the hook, this kit would fill neither the
// Fire-Dance nor the burst results. Designated initializers must keep the order in which KitSpec
// declares its members.
KitSpec yoimiyaKit() {
    return {.character = "yoimiya", .talents = yoimiyaTalents, .attacks = kCharged, .afterAttacks = afterAttacks};
}

}  // namespace calc::kits
