/*
 * Supplies the xiangling kit, where part of the damage comes from a plain attack list and part is
 * worked out by hand. Guoba is the one entry given to the KitSpec; afterAttacks then computes
 * Pyronado, runs the three swings and computes Oil Meets Fire. The hand-made hits go through
 * pyroHit, which takes its multiplier and Pyro bonus as values, while the list entries name state
 * fields. The talent percentages must be loaded before either path runs.
 */
#include "calc/kits/kit.h"
#include "calc/kits/talents.h"

namespace calc::kits {
namespace {

using namespace calc::engine;

// clang-format off
const TalentRow kRows[] = {
    {"1hitDMG", {42.05, 45.48, 48.9, 53.79, 57.21, 61.13, 66.5, 71.88, 77.26, 83.13, 89.85, 97.76, 105.67, 113.58, 122.2}, Level::Normal, &S::hit1dmgpercent},
    {"2hitDMG", {42.14, 45.57, 49, 53.9, 57.33, 61.25, 66.64, 72.03, 77.42, 83.3, 90.04, 97.96, 105.88, 113.81, 122.45}, Level::Normal, &S::hit2dmgpercent},
    {"3hitDMG", {26.06, 28.18, 30.3, 33.33, 35.45, 37.87, 41.21, 44.54, 47.87, 51.51, 55.68, 60.58, 65.48, 70.37, 75.72}, Level::Normal, &S::hit3dmgpercent},
    {"4hitDMG", {14.1, 15.25, 16.4, 18.04, 19.19, 20.5, 22.3, 24.11, 25.91, 27.88, 30.14, 32.79, 35.44, 38.09, 40.98}, Level::Normal, &S::hit4dmgpercent},
    {"5hitDMG", {71.04, 76.82, 82.6, 90.86, 96.64, 103.25, 112.34, 121.42, 130.51, 140.42, 151.78, 165.13, 178.49, 191.85, 206.42}, Level::Normal, &S::hit5dmgpercent},
    {"ChargedAttackDMG", {121.69, 131.6, 141.5, 155.65, 165.56, 176.88, 192.44, 208.01, 223.57, 240.55, 260.01, 282.89, 305.77, 328.65, 353.61}, Level::Normal, &S::chargedattackdmgpercent},
    {"PlungeDMG", {63.93, 69.14, 74.34, 81.77, 86.98, 92.93, 101.1, 109.28, 117.46, 126.38, 135.3, 144.22, 153.14, 162.06, 170.98}, Level::Normal, &S::plungedmgpercent},
    {"LPlungeDMG", {127.84, 138.24, 148.65, 163.51, 173.92, 185.81, 202.16, 218.51, 234.86, 252.7, 270.54, 288.38, 306.22, 324.05, 341.89}, Level::Normal, &S::lplungedmgpercent},
    {"HPlungeDMG", {159.68, 172.67, 185.67, 204.24, 217.23, 232.09, 252.51, 272.93, 293.36, 315.64, 337.92, 360.2, 382.48, 404.76, 427.04}, Level::Normal, &S::hplungedmgpercent},
    {"Guoba Attack DMG", {111.28, 119.63, 127.97, 139.1, 147.45, 155.79, 166.92, 178.05, 189.18, 200.3, 211.43, 222.56, 236.47, 250.38, 264.29}, Level::Skill, &S::guobaattackdmgpercent},
    {"Pyronado DMG", {112, 120.4, 128.8, 140, 148.4, 156.8, 168, 179.2, 190.4, 201.6, 212.8, 224, 238, 252, 266}, Level::Burst, &S::pyronadodmgpercent},
    {"Pyronado 1hit Swing DMG", {72, 77.4, 82.8, 90, 95.4, 100.8, 108, 115.2, 122.4, 129.6, 136.8, 144, 153, 162, 171}, Level::Burst, &S::pyronado1hitswingdmgpercent},
    {"Pyronado 2hit Swing DMG", {88, 94.6, 101.2, 110, 116.6, 123.2, 132, 140.8, 149.6, 158.4, 167.2, 176, 187, 198, 209}, Level::Burst, &S::pyronado2hitswingdmgpercent},
    {"Pyronado 3hit Swing DMG", {109.6, 117.82, 126.04, 137, 145.22, 153.44, 164.4, 175.36, 186.32, 197.28, 208.24, 219.2, 232.9, 246.6, 260.3}, Level::Burst, &S::pyronado3hitswingdmgpercent},
};
// clang-format on

// All Pyro on ATK with no flat term; every expectation counts the burst crit rate.
Attack pyro(double S::*multiplier, ResultFields3 out, double S::*typeBonus) {
    // Designated initializers must follow the order in which Attack declares its members, so a new
    // setting has to be slotted in at its declared place.
    return {.multiplier = multiplier,
            .out = out,
            .element = Element::Pyro,
            .typeBonus = typeBonus,
            .critRate = CritRate::AllPlusBurst};
}
// Listed apart from the swings because this array goes into the KitSpec, while kSwings is run from
// the hook.
const Attack kGuoba[] = {
    pyro(&S::guobaattackdmgpercent, {&S::guobaattackdmgnc, &S::guobaattackdmgexp, &S::guobaattackdmgc},
         &S::bonusSkillDMGpercent),
};
// Not part of the KitSpec's attack list: without the run call in afterAttacks these nine result
// fields would not be filled.
const Attack kSwings[] = {
    pyro(&S::pyronado1hitswingdmgpercent,
         {&S::pyronado1hitswingdmgnc, &S::pyronado1hitswingdmgexp, &S::pyronado1hitswingdmgc},
         &S::bonusBurstDMGpercent),
    pyro(&S::pyronado2hitswingdmgpercent,
         {&S::pyronado2hitswingdmgnc, &S::pyronado2hitswingdmgexp, &S::pyronado2hitswingdmgc},
         &S::bonusBurstDMGpercent),
    pyro(&S::pyronado3hitswingdmgpercent,
         {&S::pyronado3hitswingdmgnc, &S::pyronado3hitswingdmgexp, &S::pyronado3hitswingdmgc},
         &S::bonusBurstDMGpercent),
};

// A Pyro attack whose multiplier or Pyro bonus is not a state field as it stands;
// Pyronado and Oil Meets Fire.
Triple pyroHit(const S& s, double multiplier, double pyroBonus, double typeBonus) {
    // Percentages are stored as whole numbers, hence the division: 2000 ATK at 112 gives a base of
    // 2240. The same base goes into all three slots because there is no flat term to tell them
    // apart.
    const double base = s.allatk * multiplier / 100.0;
    // Uses the exported query rather than its own sum, so a change to pyronadoCrit also moves the
    // damage of Pyronado and of Oil Meets Fire.
    const Crit crit = pyronadoCrit(s);
    return damage({
        .base = {base, base, base},
        .bonusFactor = dmgbonusfactor(pyroBonus, typeBonus, s.bonusDMGpercent),
        .defFactor = enemydeffactor(s),
        .resMultiplier = s.enemyPyrores,
        .critDmg = crit.damage,
        .critRate = crit.rate,
    });
}

// The 15 taken off below must already be inside bonusPyroDMGpercent whenever xianglingc6On is set;
// if the two places disagree, Pyronado gets too little or too much. With the flag on, a bonus of
// 61.6 becomes 46.6 for this one hit; with it off, 61.6 is used as it is.
void afterAttacks(S& s) {
    // The sixth constellation's Pyro bonus lasts while Pyronado is up, so the
    // Pyronado hit that starts it does not have it yet; the swings do.
    const double ownPyro = s.bonusPyroDMGpercent - (s.xianglingc6On ? 15.0 : 0.0);
    // ownPyro stays a local and is not written back, so the swings and the blast after it still
    // see the full bonus in the state.
    store(s, {&S::pyronadodmgnc, &S::pyronadodmgexp, &S::pyronadodmgc},
          pyroHit(s, s.pyronadodmgpercent, ownPyro, s.bonusBurstDMGpercent));
    // With 2000 ATK the blast further down starts from a base of 1500 at any talent level. Its 0.0
    // removes just the attack-type bonus; bonusDMGpercent still enters inside pyroHit.
    run(s, kSwings);
    // The second constellation's blast: 75 % ATK, no attack-type bonus; computed
    // always, shown only while its chip is on.
    store(s, {&S::oilmeetsfiredmgnc, &S::oilmeetsfiredmgexp, &S::oilmeetsfiredmgc},
          pyroHit(s, 75.0, s.bonusPyroDMGpercent, 0.0));
}

}  // namespace

TalentTable xianglingTalents() { return kRows; }

// Asks by crit kind instead of by entry, since Pyronado has no Attack constant to pass.
Crit pyronadoCrit(const S& s) { return critOf(s, CritRate::AllPlusBurst); }

// The hook is required, not optional: three of the four kinds of damage here come from it.
KitSpec xianglingKit() {
    return {.character = "xiangling", .talents = xianglingTalents, .attacks = kGuoba, .afterAttacks = afterAttacks};
}

}  // namespace calc::kits
