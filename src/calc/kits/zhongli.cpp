/*
 * Computes four Geo attacks whose base mixes ATK with a share of Max HP, and the absorption of a
 * shield. The kit passes no attack list, only talent rows and a hook, and the hook does all the
 * damage work itself by looping over a table of attacks paired with their HP share. Multipliers
 * and stat totals are read from the state, and the results are written back to it.
 */
#include "calc/kits/kit.h"
#include "calc/kits/talents.h"

namespace calc::kits {
namespace {

using engine::Element;

// clang-format off
const TalentRow kRows[] = {
    {"1hitDMG", {30.77, 33.27, 35.78, 39.36, 41.86, 44.72, 48.66, 52.59, 56.53, 60.82, 65.74, 71.53, 77.31, 83.1, 89.41}, Level::Normal, &S::hit1dmgpercent},
    {"2hitDMG", {31.15, 33.69, 36.22, 39.85, 42.38, 45.28, 49.26, 53.25, 57.23, 61.58, 66.56, 72.42, 78.27, 84.13, 90.52}, Level::Normal, &S::hit2dmgpercent},
    {"3hitDMG", {38.58, 41.72, 44.86, 49.34, 52.48, 56.07, 61, 65.94, 70.87, 76.26, 82.42, 89.68, 96.93, 104.18, 112.1}, Level::Normal, &S::hit3dmgpercent},
    {"4hitDMG", {42.94, 46.43, 49.93, 54.92, 58.42, 62.41, 67.9, 73.4, 78.89, 84.88, 91.74, 99.82, 107.89, 115.97, 124.77}, Level::Normal, &S::hit4dmgpercent},
    {"5hitDMG", {10.75, 11.63, 12.5, 13.75, 14.63, 15.63, 17, 18.38, 19.75, 21.25, 22.97, 24.99, 27.01, 29.03, 31.24}, Level::Normal, &S::hit5dmgpercent},
    {"6hitDMG", {54.5, 58.93, 63.37, 69.7, 74.14, 79.21, 86.18, 93.15, 100.12, 107.73, 116.44, 126.69, 136.93, 147.18, 158.36}, Level::Normal, &S::hit6dmgpercent},
    {"ChargedAttackDMG", {111.03, 120.06, 129.1, 142.01, 151.05, 161.38, 175.58, 189.78, 203.98, 219.47, 237.22, 258.1, 278.97, 299.85, 322.62}, Level::Normal, &S::chargedattackdmgpercent},
    {"PlungeDMG", {63.93, 69.14, 74.34, 81.77, 86.98, 92.93, 101.1, 109.28, 117.46, 126.38, 135.3, 144.22, 153.14, 162.06, 170.98}, Level::Normal, &S::plungedmgpercent},
    {"LPlungeDMG", {127.84, 138.24, 148.65, 163.51, 173.92, 185.81, 202.16, 218.51, 234.86, 252.7, 270.54, 288.38, 306.22, 324.05, 341.89}, Level::Normal, &S::lplungedmgpercent},
    {"HPlungeDMG", {159.68, 172.67, 185.67, 204.24, 217.23, 232.09, 252.51, 272.93, 293.36, 315.64, 337.92, 360.2, 382.48, 404.76, 427.04}, Level::Normal, &S::hplungedmgpercent},
    {"Stone Stele Press DMG", {16, 17.2, 18.4, 20, 21.2, 22.4, 24, 25.6, 27.2, 28.8, 30.4, 32, 34, 36, 38}, Level::Skill, &S::stonestelepressdmgpercent},
    {"Stone Stele Hold DMG", {80, 86, 92, 100, 106, 112, 120, 128, 136, 144, 152, 160, 170, 180, 190}, Level::Skill, &S::stonesteleholddmgpercent},
    {"Resonance DMG", {32, 34.4, 36.8, 40, 42.4, 44.8, 48, 51.2, 54.4, 57.6, 60.8, 64, 68, 72, 76}, Level::Skill, &S::resonancedmgpercent},
    {"Shield Base Absorption", {1232, 1356, 1489, 1633, 1787, 1951, 2126, 2311, 2506, 2712, 2927, 3153, 3389, 3636, 3893}, Level::Skill, &S::zhonglishieldbaseabsorption},
    {"Additional Shield Absorption", {12.8, 13.76, 14.72, 16, 16.96, 17.92, 19.2, 20.48, 21.76, 23.04, 24.32, 25.6, 27.2, 28.8, 30.4}, Level::Skill, &S::zhongliadditionalshieldabsorptionpercent},
    {"Planet Befall DMG", {401.08, 444.44, 487.8, 542, 590.78, 639.56, 704.6, 769.64, 834.68, 899.72, 964.76, 1029.8, 1084, 1138.2, 1192.4}, Level::Burst, &S::planetbefalldmgpercent},
};
// clang-format on

// His Geo attacks add a share of Max HP to the base, which no shared flat term says.
struct HpShareAttack {
    // afterAttacks reads just the multiplier, output fields, element and type bonus from this.
    // Setting another member, such as the crit rate or the order, would change nothing here.
    Attack attack;
    // In percent of Max HP: 1.9 adds 0.019 of it to the base.
    double hpSharePercent;
};

// Fixes the element to Geo and leaves the members it does not name at their defaults.
HpShareAttack geo(double S::*multiplier, engine::ResultFields3 out, double S::*typeBonus, double share) {
    return {{.multiplier = multiplier, .out = out, .element = Element::Geo, .typeBonus = typeBonus}, share};
}

// The three skill entries share 1.9 percent and the burst takes 33. At 40000 HP that adds 760 and
// 13200 to the base, whatever the talent level.
const HpShareAttack kAttacks[] = {
    geo(&S::stonestelepressdmgpercent, {&S::stonestelepressdmgnc, &S::stonestelepressdmgexp, &S::stonestelepressdmgc},
        &S::bonusSkillDMGpercent, 1.9),
    geo(&S::stonesteleholddmgpercent, {&S::stonesteleholddmgnc, &S::stonesteleholddmgexp, &S::stonesteleholddmgc},
        &S::bonusSkillDMGpercent, 1.9),
    geo(&S::resonancedmgpercent, {&S::resonancedmgnc, &S::resonancedmgexp, &S::resonancedmgc},
        &S::bonusSkillDMGpercent, 1.9),
    geo(&S::planetbefalldmgpercent, {&S::planetbefalldmgnc, &S::planetbefalldmgexp, &S::planetbefalldmgc},
        &S::bonusBurstDMGpercent, 33),
};

// Attacks and shield do not depend on each other's results; both need only the multipliers and
// totals already in the state.
void afterAttacks(S& s) {
    for (const HpShareAttack& z : kAttacks) {
        const Attack& a = z.attack;
        // With 1000 ATK, 30000 HP and the level 1 hold multiplier of 80, the base is 800 + 570 =
        // 1370. The HP share joins before damage is called, so it goes through the same bonus,
        // defence and resistance factors as the ATK part.
        const double base = s.allatk * (s.*a.multiplier) / 100.0 + s.allHP * z.hpSharePercent / 100.0;
        // One number fills all three base slots, since nothing in it depends on whether the hit
        // crits.
        engine::store(s, a.out,
                      engine::damage({
                          .base = {base, base, base},
                          .bonusFactor = engine::dmgbonusfactor(engine::elementBonus(s, a.element), s.*a.typeBonus,
                                                                s.bonusDMGpercent),
                          .defFactor = engine::enemydeffactor(s),
                          .resMultiplier = engine::resMultiplier(s, a.element),
                          .critDmg = s.allCD,
                          .critRate = s.allCR,
                      }));
    }
    // The flat part and the HP part are summed before both factors apply. At level 1 with 40000 HP
    // and 30 shield strength: 1232 + 5120 = 6352, times 1.3 is 8257.6, times 1.5 is 12386.4. Zero
    // shield strength leaves a factor of 1.
    s.jadeshieldabsorption =
        (s.zhonglishieldbaseabsorption + s.zhongliadditionalshieldabsorptionpercent / 100.0 * s.allHP) *
        (1.0 + s.bonusshieldstrength / 100.0) * 1.5;
}

}  // namespace

TalentTable zhongliTalents() { return kRows; }

// The HP-share table cannot serve as the attack list, as its entries wrap an Attack; the hook is
// what reaches them.
KitSpec zhongliKit() { return {.character = "zhongli", .talents = zhongliTalents, .afterAttacks = afterAttacks}; }

}  // namespace calc::kits
