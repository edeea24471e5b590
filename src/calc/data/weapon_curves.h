#pragma once
// Weapon base-ATK and sub-stat curves by weapon level (1, 5, 10, ..., 90).
#include <array>

#include "calc/table.h"

namespace calc::data {

inline constexpr std::array<int, 19> kWeaponLevels = {1,  5,  10, 15, 20, 25, 30, 35, 40, 45,
                                                      50, 55, 60, 65, 70, 75, 80, 85, 90};

enum class AtkCurve { A1, A2, A3, A4, A5, A6, A7, A8, A9, A10 };
// S22 and S23 are whole numbers (Elemental Mastery); the others percentages.
// clang-format off
enum class SubCurve { S1, S2, S3, S4, S5, S6, S7, S8, S9, S10, S11, S12, S13, S14, S15, S16, S17, S18, S19, S20, S21, S22, S23 };
// clang-format on

Table<int, int> weaponAtkCurve(AtkCurve c);
Table<int, double> weaponSubCurve(SubCurve c);  // percentage curves
Table<int, int> weaponSubCurveInt(SubCurve c);  // S22, S23; empty for the others

}  // namespace calc::data
