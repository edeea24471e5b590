/*
 * Supplies the talent rows of ganyu, her Cryo attacks and two kinds of derived result. Five
 * attacks are described in a table, which the engine turns into non-critical, expected and
 * critical values in S. afterAttacks then adds the Frostflake arrow and its bloom into one figure
 * per kind and works out the HP of the Trail of the Qilin. It reads results of the table, so it
 * must run after the attacks have been stored.
 */
#include "calc/kits/kit.h"

namespace calc::kits {
namespace {

using engine::Element;
using engine::kQuill;

// clang-format off
const TalentRow kRows[] = {
    {"1hitDMG", {31.73, 34.32, 36.9, 40.59, 43.17, 46.13, 50.18, 54.24, 58.3, 62.73, 67.8, 73.77, 79.74, 85.7, 92.21}, Level::Normal, &S::hit1dmgpercent},
    {"2hitDMG", {35.6, 38.5, 41.4, 45.54, 48.44, 51.75, 56.3, 60.86, 65.41, 70.38, 76.07, 82.77, 89.46, 96.16, 103.46}, Level::Normal, &S::hit2dmgpercent},
    {"3hitDMG", {45.49, 49.2, 52.9, 58.19, 61.89, 66.13, 71.94, 77.76, 83.58, 89.93, 97.2, 105.76, 114.31, 122.87, 132.2}, Level::Normal, &S::hit3dmgpercent},
    {"4hitDMG", {45.49, 49.2, 52.9, 58.19, 61.89, 66.13, 71.94, 77.76, 83.58, 89.93, 97.2, 105.76, 114.31, 122.87, 132.2}, Level::Normal, &S::hit4dmgpercent},
    {"5hitDMG", {48.25, 52.17, 56.1, 61.71, 65.64, 70.13, 76.3, 82.47, 88.64, 95.37, 103.08, 112.16, 121.23, 130.3, 140.19}, Level::Normal, &S::hit5dmgpercent},
    {"6hitDMG", {57.62, 62.31, 67, 73.7, 78.39, 83.75, 91.12, 98.49, 105.86, 113.9, 123.11, 133.95, 144.78, 155.61, 167.43}, Level::Normal, &S::hit6dmgpercent},
    {"AimShootDMG", {43.86, 47.43, 51, 56.1, 59.67, 63.75, 69.36, 74.97, 80.58, 86.7, 92.82, 98.94, 105.06, 111.18, 117.3}, Level::Normal, &S::aimdmgpercent},
    {"ChargedAimShootDMG", {124, 133.3, 142.6, 155, 164.3, 173.6, 186, 198.4, 210.8, 223.2, 235.6, 248, 263.5, 279, 294.5}, Level::Normal, &S::ganyucaimdmgpercent},
    {"PlungeDMG", {56.83, 61.45, 66.08, 72.69, 77.31, 82.6, 89.87, 97.14, 104.41, 112.34, 120.27, 128.2, 136.12, 144.05, 151.98}, Level::Normal, &S::plungedmgpercent},
    {"LPlungeDMG", {113.63, 122.88, 132.13, 145.35, 154.59, 165.17, 179.7, 194.23, 208.77, 224.62, 240.48, 256.34, 272.19, 288.05, 303.9}, Level::Normal, &S::lplungedmgpercent},
    {"HPlungeDMG", {141.93, 153.49, 165.04, 181.54, 193.1, 206.3, 224.45, 242.61, 260.76, 280.57, 300.37, 320.18, 339.98, 359.79, 379.59}, Level::Normal, &S::hplungedmgpercent},
    {"Frostflake Arrow DMG", {128, 137.6, 147.2, 160, 169.6, 179.2, 192, 204.8, 217.6, 230.4, 243.2, 256, 272, 288, 304}, Level::Normal, &S::frostflakedmgpercent},
    {"Frostflake Arrow Bloom DMG", {217.6, 233.92, 250.24, 272, 288.32, 304.64, 326.4, 348.16, 369.92, 391.68, 413.44, 435.2, 462.4, 489.6, 516.8}, Level::Normal, &S::frostflakebloomdmgpercent},
    {"Trail of the Qilin DMG", {132, 141.9, 151.8, 165, 174.9, 184.8, 198, 211.2, 224.4, 237.6, 250.8, 264, 280.5, 297, 313.5}, Level::Skill, &S::trailoftheqilindmgpercent},
    {"Trail of the Qilin HP", {120, 129, 138, 150, 159, 168, 180, 192, 204, 216, 228, 240, 255, 270, 285}, Level::Skill, &S::trailoftheqilinhppercent},
    {"Celestial Shower DMG", {70.27, 75.54, 80.81, 87.84, 93.11, 98.38, 105.41, 112.44, 119.46, 126.49, 133.52, 140.54, 149.33, 158.11, 166.9}, Level::Burst, &S::celestialshowerdmgpercent},
};
// clang-format on

// All Cryo, all on ATK, the Shenhe quill their only flat term.
// The arrow and its bloom land together and take the same crit.
const Attack kFrostflake = {.multiplier = &S::frostflakedmgpercent,
                            .out = {&S::frostflakedmgnc, &S::frostflakedmgexp, &S::frostflakedmgc},
                            .element = Element::Cryo,
                            .typeBonus = &S::bonusChargedATKDMGpercent,
                            .flats = kQuill};
// The bloom has a charged attack bonus field of its own, so a bonus can differ between arrow and
// bloom. Its crit rate is left at the same default as the arrow's, and frostflakeCrit relies on
// that: change one and the other has to follow.
const Attack kFrostflakeBloom = {
    .multiplier = &S::frostflakebloomdmgpercent,
    .out = {&S::frostflakebloomdmgnc, &S::frostflakebloomdmgexp, &S::frostflakebloomdmgc},
    .element = Element::Cryo,
    .typeBonus = &S::bloomBonusChargedATKDMGpercent,
    .flats = kQuill};
// The two Frostflake entries are copies of the constants above, so edit them there. Celestial
// Shower alone adds the burst crit rate. Rows such as the six hits, the plain aimed shot and the
// plunges have no entry in this table.
const Attack kAttacks[] = {
    {.multiplier = &S::ganyucaimdmgpercent,
     .out = {&S::ganyucaimdmgnc, &S::ganyucaimdmgexp, &S::ganyucaimdmgc},
     .element = Element::Cryo,
     .typeBonus = &S::bonusChargedATKDMGpercent,
     .flats = kQuill},
    kFrostflake,
    kFrostflakeBloom,
    {.multiplier = &S::trailoftheqilindmgpercent,
     .out = {&S::trailoftheqilindmgnc, &S::trailoftheqilindmgexp, &S::trailoftheqilindmgc},
     .element = Element::Cryo,
     .typeBonus = &S::bonusSkillDMGpercent,
     .flats = kQuill},
    {.multiplier = &S::celestialshowerdmgpercent,
     .out = {&S::celestialshowerdmgnc, &S::celestialshowerdmgexp, &S::celestialshowerdmgc},
     .element = Element::Cryo,
     .typeBonus = &S::bonusBurstDMGpercent,
     .flats = kQuill,
     .critRate = CritRate::AllPlusBurst},
};

// Running this before the table would sum the arrow and bloom values of an earlier pass.
void afterAttacks(S& s) {
    // Arrow and bloom land together; each kind is the sum of the two of that kind.
    s.frostflakealldmgc = s.frostflakebloomdmgc + s.frostflakedmgc;
    // Neither part crits in this sum, while both do in the critical one above; a mixed outcome has
    // no field of its own.
    s.frostflakealldmgnc = s.frostflakebloomdmgnc + s.frostflakedmgnc;
    // Expected values may simply be added, as the mean of a sum is the sum of the means.
    s.frostflakealldmgexp = s.frostflakebloomdmgexp + s.frostflakedmgexp;
    // This is an amount of HP, so no damage bonus, crit or resistance applies. With 15000 HP and
    // 120 percent it comes to 18000.
    s.trailoftheqilinhp = s.allHP * s.trailoftheqilinhppercent / 100.0;
}

}  // namespace

// The rows include percents that afterAttacks uses, such as the Qilin's HP, not just multipliers
// of attacks.
TalentTable ganyuTalents() { return kRows; }

// Reads the arrow's entry on behalf of both parts.
Crit frostflakeCrit(const S& s) { return critOf(s, kFrostflake); }

KitSpec ganyuKit() {
    // The HP and the Frostflake sums exist only through afterAttacks; the table alone would not
    // fill them.
    return {.character = "ganyu", .talents = ganyuTalents, .attacks = kAttacks, .afterAttacks = afterAttacks};
}

}  // namespace calc::kits
