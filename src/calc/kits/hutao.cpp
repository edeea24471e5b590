/*
 * Supplies the talent rows of hutao and works out her attacks, which depend on two switches in S.
 * Her weapon attacks exist as a Physical and a Pyro table, and Spirit Soother as a normal and a
 * low HP entry. A fixed attack list cannot express that choice, so afterAttacks picks the entries
 * for the current state, runs them and then computes Blood Blossom directly. ATK, HP, bonuses and
 * loaded percents must be final before that.
 */
#include "calc/kits/kit.h"
#include "calc/kits/talents.h"

namespace calc::kits {
namespace {

using engine::Element;
using engine::kEchoes;
using engine::kYunJin;
using engine::Order;

// clang-format off
const TalentRow kRows[] = {
    {"1hitDMG", {46.89, 50.08, 53.28, 57.54, 60.74, 64.47, 69.26, 74.06, 78.85, 83.65, 88.44, 93.24, 98.04, 102.83, 107.63}, Level::Normal, &S::hit1dmgpercent},
    {"2hitDMG", {48.25, 51.54, 54.83, 59.22, 62.51, 66.35, 71.28, 76.22, 81.15, 86.09, 91.02, 95.96, 100.89, 105.83, 110.76}, Level::Normal, &S::hit2dmgpercent},
    {"3hitDMG", {61.05, 65.21, 69.38, 74.93, 79.09, 83.94, 90.19, 96.43, 102.68, 108.92, 115.16, 121.41, 127.65, 133.89, 140.14}, Level::Normal, &S::hit3dmgpercent},
    {"4hitDMG", {65.64, 70.12, 74.59, 80.56, 85.03, 90.26, 96.97, 103.68, 110.4, 117.11, 123.82, 130.54, 137.25, 143.96, 150.68}, Level::Normal, &S::hit4dmgpercent},
    {"5hitDMG", {68.47, 73.14, 77.81, 84.04, 88.7, 94.15, 101.15, 108.16, 115.16, 122.16, 129.17, 136.17, 143.17, 150.17, 157.18}, Level::Normal, &S::hit5dmgpercent},
    {"6hitDMG", {85.96, 91.82, 97.68, 105.49, 111.36, 118.19, 126.98, 135.78, 144.57, 153.36, 162.15, 170.94, 179.73, 188.52, 197.31}, Level::Normal, &S::hit6dmgpercent},
    {"ChargedAttackDMG", {135.96, 145.23, 154.5, 166.86, 176.13, 186.95, 200.85, 214.76, 228.66, 242.57, 256.47, 270.38, 284.28, 298.19, 312.09}, Level::Normal, &S::chargedattackdmgpercent},
    {"PlungeDMG", {65.42, 69.88, 74.34, 80.29, 84.75, 89.95, 96.64, 103.33, 110.02, 116.71, 123.4, 130.1, 136.79, 143.48, 150.17}, Level::Normal, &S::plungedmgpercent},
    {"LPlungeDMG", {130.81, 139.73, 148.65, 160.54, 169.46, 179.86, 193.24, 206.62, 220, 233.38, 246.76, 260.13, 273.51, 286.89, 300.27}, Level::Normal, &S::lplungedmgpercent},
    {"HPlungeDMG", {163.39, 174.53, 185.67, 200.52, 211.66, 224.66, 241.37, 258.08, 274.79, 291.5, 308.21, 324.92, 341.63, 358.34, 375.05}, Level::Normal, &S::hplungedmgpercent},
    // Read by the ATK total at eskilllv, not loaded here.
    {"paramita atk increase", {3.84, 4.07, 4.3, 4.6, 4.83, 5.06, 5.36, 5.66, 5.96, 6.26, 6.56, 6.85, 7.15, 7.45, 7.75}},
    {"Blood Blossom DMG", {64, 68.8, 73.6, 80, 84.8, 89.6, 96, 102.4, 108.8, 115.2, 121.6, 128, 136, 144, 152}, Level::Skill, &S::bloodblossomdmgpercent},
    {"Spirit Soother DMG", {303.27, 321.43, 339.59, 363.2, 381.36, 399.52, 423.13, 446.74, 470.34, 493.95, 517.56, 541.17, 564.78, 588.38, 611.99}, Level::Burst, &S::spiritsootherdmgpercent},
    {"Spirit Soother Low HP DMG", {379.09, 401.79, 424.49, 454, 476.7, 499.4, 528.91, 558.42, 587.93, 617.44, 646.95, 676.95, 705.97, 735.48, 764.99}, Level::Burst, &S::spiritsootherlowhpdmgpercent},
};
// clang-format on

// Normal, charged and plunging attacks: Physical, or Pyro under Paramita Papilio.
constexpr std::array<Attack, 9> weaponAttacks(Element e) {
    // The lambda captures the element, so both tables come from one list and cannot differ in
    // anything else.
    const auto a = [e](double S::*m, engine::ResultFields3 out, double S::*type, unsigned flats) {
        return Attack{
            .multiplier = m, .out = out, .element = e, .typeBonus = type, .flats = flats, .order = Order::PerKind};
    };
    // Only the five hits take the Yun Jin and Echoes terms; the charged and plunging entries pass
    // kFlatNone.
    const unsigned hit = kYunJin | kEchoes;
    // The order matters, because kCharged finds its entry by position: hits at 0 to 4, charged at
    // 5, plunges at 6 to 8. The array size must also match, since a missing entry would compile
    // and leave an empty Attack at the end.
    return {
        a(&S::hit1dmgpercent, {&S::hutaohit1dmgnc, &S::hutaohit1dmgexp, &S::hutaohit1dmgc},
          &S::bonusNormalATKDMGpercent, hit),
        a(&S::hit2dmgpercent, {&S::hutaohit2dmgnc, &S::hutaohit2dmgexp, &S::hutaohit2dmgc},
          &S::bonusNormalATKDMGpercent, hit),
        a(&S::hit3dmgpercent, {&S::hutaohit3dmgnc, &S::hutaohit3dmgexp, &S::hutaohit3dmgc},
          &S::bonusNormalATKDMGpercent, hit),
        a(&S::hit4dmgpercent, {&S::hutaohit4dmgnc, &S::hutaohit4dmgexp, &S::hutaohit4dmgc},
          &S::bonusNormalATKDMGpercent, hit),
        a(&S::hit5dmgpercent, {&S::hutaohit5dmgnc, &S::hutaohit5dmgexp, &S::hutaohit5dmgc},
          &S::bonusNormalATKDMGpercent, hit),
        a(&S::chargedattackdmgpercent, {&S::hutaochargedatkdmgnc, &S::hutaochargedatkdmgexp, &S::hutaochargedatkdmgc},
          &S::bonusChargedATKDMGpercent, engine::kFlatNone),
        a(&S::plungedmgpercent, {&S::hutaoplungedmgnc, &S::hutaoplungedmgexp, &S::hutaoplungedmgc},
          &S::bonusPlungeATKDMGpercent, engine::kFlatNone),
        a(&S::lplungedmgpercent, {&S::hutaolplungedmgnc, &S::hutaolplungedmgexp, &S::hutaolplungedmgc},
          &S::bonusPlungeATKDMGpercent, engine::kFlatNone),
        a(&S::hplungedmgpercent, {&S::hutaohplungedmgnc, &S::hutaohplungedmgexp, &S::hutaohplungedmgc},
          &S::bonusPlungeATKDMGpercent, engine::kFlatNone),
    };
}
constexpr auto kPhysical = weaponAttacks(Element::Physical);
// Has the same result fields as kPhysical, so whichever table runs last decides what they hold.
// That is why only one is run in a pass.
constexpr auto kPyro = weaponAttacks(Element::Pyro);
constexpr std::size_t kCharged = 5;  // the charged attack's place among them
// Stops the build if an entry is moved or inserted ahead of the charged attack. Checking one table
// is enough, as the other has the same order.
static_assert(kPhysical[kCharged].multiplier == &S::chargedattackdmgpercent);

// Both variants write the same three fields, so the rest of the program reads one Spirit Soother
// result whatever the HP switch says.
constexpr Attack soother(double S::*multiplier) {
    return {.multiplier = multiplier,
            .out = {&S::spiritsootherdmgnc, &S::spiritsootherdmgexp, &S::spiritsootherdmgc},
            .element = Element::Pyro,
            .typeBonus = &S::bonusBurstDMGpercent,
            .critRate = CritRate::AllPlusBurst,
            .order = Order::PerKind};
}
constexpr Attack kSoother = soother(&S::spiritsootherdmgpercent);
// Differs from kSoother in its multiplier alone: 379.09 percent instead of 303.27 at the first
// talent level.
constexpr Attack kSootherLowHp = soother(&S::spiritsootherlowhpdmgpercent);

// Blood Blossom: its Constellation 2 term (10 % of Max HP) is no shared flat, so the
// kernel is fed directly.
void bloodBlossom(S& s) {
    // The HP part joins the base, so bonus, defence, resistance and crit act on it too. With 2000
    // ATK, 64 percent and 30000 HP the base is 1280, or 4280 with the constellation. It is the
    // same for all three kinds.
    const double base = s.allatk * s.bloodblossomdmgpercent / 100 + (s.hutaoc2On ? s.allHP * 10 / 100 : 0.0);
    engine::store(
        s, {&S::bloodblossomdmgnc, &S::bloodblossomdmgexp, &S::bloodblossomdmgc},
        engine::damage({
            .base = {base, base, base},
            .bonusFactor = engine::dmgbonusfactor(s.bonusPyroDMGpercent, s.bonusSkillDMGpercent, s.bonusDMGpercent),
            .defFactor = engine::enemydeffactor(s),
            .resMultiplier = s.enemyPyrores,
            .critDmg = s.allCD,
            .critRate = s.allCR + s.burstCR,
            .order = Order::PerKind,
        }));
}

// Does all the damage work of this kit. The three steps write separate fields and do not read each
// other's results.
void afterAttacks(S& s) {
    // With the flag on, the nine attacks use Pyro bonus and resistance. The result fields carry no
    // element, so a reader has to look at the flag to know which it was.
    run(s, s.paramitapapilioOn ? std::span<const Attack>(kPyro) : std::span<const Attack>(kPhysical));
    // Runs exactly one variant; running both would leave just the second in the shared fields.
    run(s, s.lowhpOn ? kSootherLowHp : kSoother);
    bloodBlossom(s);
}

}  // namespace

// Includes the ATK increase row, which names neither a level nor a field and is there to be looked
// up.
TalentTable hutaoTalents() { return kRows; }

// Makes the same choice as afterAttacks, so the crit belongs to the charged attack that was really
// run. Both conditions have to change together.
Crit hutaoChargedCrit(const S& s) { return critOf(s, (s.paramitapapilioOn ? kPyro : kPhysical)[kCharged]); }

// No attack list is named: a fixed list would ignore the two switches.
KitSpec hutaoKit() { return {.character = "hutao", .talents = hutaoTalents, .afterAttacks = afterAttacks}; }

}  // namespace calc::kits
