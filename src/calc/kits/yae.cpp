/*
 * Supplies the yae kit, in which one attack has no fixed talent row. The four Sesshou Sakura rows
 * name no state field, so afterTalents picks one by the level in the state and puts its percentage
 * into sesshousakuradmgpercent. That has to happen after the levels are settled and before the
 * attacks run, because kSesshouSakura reads the field like any other percentage. The remaining
 * attacks are plain list entries built by electro.
 */
#include <string>

#include "calc/kits/kit.h"
#include "calc/kits/talents.h"

namespace calc::kits {
namespace {

using engine::Element;
using engine::Order;

// The Sesshou Sakura rows carry no target: the level the user sets picks one of them.
// clang-format off
const TalentRow kRows[] = {
    {"1hitDMG", {39.66, 42.63, 45.61, 49.57, 52.55, 55.52, 59.49, 63.45, 67.42, 71.39, 75.35, 79.32, 84.27, 89.23, 94.19}, Level::Normal, &S::hit1dmgpercent},
    {"2hitDMG", {38.52, 41.41, 44.3, 48.15, 51.04, 53.93, 57.78, 61.63, 65.48, 69.33, 73.19, 77.04, 81.85, 86.67, 91.48}, Level::Normal, &S::hit2dmgpercent},
    {"3hitDMG", {56.89, 61.16, 65.42, 71.11, 75.38, 79.64, 85.33, 91.02, 96.71, 102.4, 108.09, 113.78, 120.89, 128, 135.11}, Level::Normal, &S::hit3dmgpercent},
    {"ChargedAttackDMG", {152.89, 153.61, 164.33, 178.62, 189.34, 200.05, 214.34, 228.63, 242.92, 257.21, 271.5, 285.79, 303.65, 321.51, 339.38}, Level::Normal, &S::chargedattackdmgpercent},
    {"PlungeDMG", {56.83, 61.54, 66.08, 72.69, 77.31, 82.6, 89.87, 97.14, 104.41, 112.34, 120.27, 128.2, 136.12, 144.05, 151.98}, Level::Normal, &S::plungedmgpercent},
    {"LPlungeDMG", {113.63, 122.88, 132.13, 145.35, 154.59, 165.17, 179.7, 194.23, 208.77, 224.62, 240.48, 256.34, 272.19, 288.05, 303.9}, Level::Normal, &S::lplungedmgpercent},
    {"HPlungeDMG", {141.93, 153.49, 165.04, 181.54, 193.1, 206.3, 224.45, 242.61, 260.76, 280.57, 300.37, 320.18, 339.98, 359.79, 379.59}, Level::Normal, &S::hplungedmgpercent},
    {"Sesshou Sakura LV1 DMG", {60.67, 65.22, 69.77, 75.84, 80.39, 84.94, 91.01, 97.08, 103.14, 109.21, 115.28, 121.34, 128.93, 136.51, 144.1}},
    {"Sesshou Sakura LV2 DMG", {75.84, 81.53, 87.22, 94.8, 100.49, 106.18, 113.79, 121.34, 128.93, 136.51, 144.1, 151.68, 161.16, 170.64, 180.12}},
    {"Sesshou Sakura LV3 DMG", {94.8, 101.91, 109.02, 118.5, 125.61, 132.72, 142.2, 151.68, 161.16, 170.64, 180.12, 189.6, 201.45, 213.3, 225.15}},
    {"Sesshou Sakura LV4 DMG", {118.5, 127.39, 136.28, 148.13, 157.01, 165.9, 177.75, 189.6, 201.45, 213.3, 225.15, 237, 251.81, 266.63, 281.44}},
    {"Tenko Kenshin DMG", {260, 279.5, 299, 325, 344.5, 364, 390, 416, 442, 468, 494, 520, 552.5, 585, 617}, Level::Burst, &S::tenkokenshindmgpercent},
    {"Tenko Thunderbolt DMG", {333.82, 358.85, 383.89, 417.27, 442.31, 467.34, 500.72, 534.11, 567.49, 600.87, 634.25, 667.63, 709.36, 751.09, 792.81}, Level::Burst, &S::tenkothunderboltdmgpercent},
};
// clang-format on

// Everything is Electro; her normal hits take the normal-hit flats, the rest none.
Attack electro(double S::*multiplier, engine::ResultFields3 out, double S::*typeBonus,
               unsigned flats = engine::kFlatNone, WhenOn defIgnore = {}) {
    // Order::PerKind is set here for all ten attacks, so an entry written without this helper
    // would fall back to the default order and be worked out differently from its neighbours.
    return {.multiplier = multiplier,
            .out = out,
            .element = Element::Electro,
            .typeBonus = typeBonus,
            .flats = flats,
            .defIgnore = defIgnore,
            .order = Order::PerKind};
}
// Passed by the three normal hits; the charged attack, plunges, totem and burst hits omit it or
// pass kFlatNone.
constexpr unsigned kHitFlats = engine::kYunJin | engine::kEchoes;

// Her skill's totem: no burst crit rate, as it is no burst.
const Attack kSesshouSakura =
    electro(&S::sesshousakuradmgpercent, {&S::sesshousakuradmgnc, &S::sesshousakuradmgexp, &S::sesshousakuradmgc},
            &S::bonusSkillDMGpercent, engine::kFlatNone, WhenOn{0.6, &S::yaec6On});

// The totem differs from the others in its last argument: WhenOn pairs the defence-ignore value
// 0.6 with the yaec6On flag, while every other entry leaves defIgnore empty. The flag is held as a
// member pointer, so it is read from the state at calculation time and the constant need not be
// rebuilt when it changes.
const Attack kAttacks[] = {
    electro(&S::hit1dmgpercent, {&S::yaehit1dmgnc, &S::yaehit1dmgexp, &S::yaehit1dmgc}, &S::bonusNormalATKDMGpercent,
            kHitFlats),
    electro(&S::hit2dmgpercent, {&S::yaehit2dmgnc, &S::yaehit2dmgexp, &S::yaehit2dmgc}, &S::bonusNormalATKDMGpercent,
            kHitFlats),
    electro(&S::hit3dmgpercent, {&S::yaehit3dmgnc, &S::yaehit3dmgexp, &S::yaehit3dmgc}, &S::bonusNormalATKDMGpercent,
            kHitFlats),
    electro(&S::chargedattackdmgpercent, {&S::yaechargedatkdmgnc, &S::yaechargedatkdmgexp, &S::yaechargedatkdmgc},
            &S::bonusChargedATKDMGpercent),
    electro(&S::plungedmgpercent, {&S::yaeplungedmgnc, &S::yaeplungedmgexp, &S::yaeplungedmgc},
            &S::bonusPlungeATKDMGpercent),
    electro(&S::lplungedmgpercent, {&S::yaelplungedmgnc, &S::yaelplungedmgexp, &S::yaelplungedmgc},
            &S::bonusPlungeATKDMGpercent),
    electro(&S::hplungedmgpercent, {&S::yaehplungedmgnc, &S::yaehplungedmgexp, &S::yaehplungedmgc},
            &S::bonusPlungeATKDMGpercent),
    kSesshouSakura,
    electro(&S::tenkokenshindmgpercent, {&S::tenkokenshindmgnc, &S::tenkokenshindmgexp, &S::tenkokenshindmgc},
            &S::bonusBurstDMGpercent),
    electro(&S::tenkothunderboltdmgpercent,
            {&S::tenkothunderboltdmgnc, &S::tenkothunderboltdmgexp, &S::tenkothunderboltdmgc},
            &S::bonusBurstDMGpercent),
};

// This is a hook for after the talents and not after the attacks, because it prepares an input.
// Run too late, the totem would be computed from the percentage of an earlier level.
void afterTalents(S& s) {
    // The controls keep the level within 1 to 4; any other level finds no row and loads 0.
    const std::string key = "Sesshou Sakura LV" + std::to_string(s.sesshousakuralv) + " DMG";
    // The text must match a key in kRows exactly, spaces and capitals included: level 3 gives
    // "Sesshou Sakura LV3 DMG", the row that starts at 94.8. The level has to be an integer type
    // for this to work, since std::to_string would turn a double 3 into 3.000000 and no row would
    // match.
    const TalentRow* row = findTalentRow("yae", key);
    // Two levels are at work: sesshousakuralv has chosen the row, and the skill's talent level
    // eskilllv now chooses the value within it. The field is assigned on both paths, so a missing
    // row clears it instead of leaving the previous percentage, and the null row is never
    // dereferenced.
    s.sesshousakuradmgpercent = row ? talentAt(*row, s.eskilllv) : 0.0;
}

}  // namespace

TalentTable yaeTalents() { return kRows; }

// Shares its constant with kAttacks, so the reported crit and the totem's damage follow the same
// entry.
Crit sesshouSakuraCrit(const S& s) { return critOf(s, kSesshouSakura); }

KitSpec yaeKit() {
    // No afterAttacks hook is set, as no result here is built from other results.
    return {.character = "yae", .talents = yaeTalents, .attacks = kAttacks, .afterTalents = afterTalents};
}

}  // namespace calc::kits
