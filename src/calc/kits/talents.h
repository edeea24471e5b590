#pragma once
// Talent tables: one per character, row key -> talent level 1..15 -> number.
#include <array>
#include <span>
#include <string_view>

#include "calc/state/state.h"

namespace calc::kits {

// The talent level a row is read at: `normalatklv`, `eskilllv` or `eburstlv`.
// None marks a row that the talent stage does not load (read elsewhere by key).
enum class Level { None, Normal, Skill, Burst };

// The field a row is loaded into: a floating-point field, or an integer one for the
// few rows that hold whole percentage points.
struct TalentTarget {
    constexpr TalentTarget() = default;
    constexpr TalentTarget(double MyHomePageState::*f) : real(f) {}
    constexpr TalentTarget(int MyHomePageState::*f) : whole(f) {}
    double MyHomePageState::*real = nullptr;
    int MyHomePageState::*whole = nullptr;
};

struct TalentRow {
    std::string_view key;
    std::array<double, 15> values;  // talent level 1..15
    Level level = Level::None;
    TalentTarget target = {};
};
using TalentTable = std::span<const TalentRow>;

// The table of a character key; empty for an unknown key.
TalentTable talentmap(std::string_view character);
const TalentRow* findTalentRow(std::string_view character, std::string_view row);
// A row's value at a talent level; 0 for a level outside 1..15 (never read out of bounds).
inline double talentAt(const TalentRow& row, int level) {
    return level >= 1 && level <= 15 ? row.values[level - 1] : 0.0;
}
// The value of a character's row at a level; 0 when the row or level is missing.
double talent(std::string_view character, std::string_view row, int level);

// Each character's table, defined in that character's kit file.
#define VC_TALENTS(name) TalentTable name##Talents();
// clang-format off
VC_TALENTS(ganyu) VC_TALENTS(yoimiya) VC_TALENTS(ayaka) VC_TALENTS(raiden) VC_TALENTS(hutao)
VC_TALENTS(eula) VC_TALENTS(itto) VC_TALENTS(xiao) VC_TALENTS(zhongli) VC_TALENTS(yae)
VC_TALENTS(ayato) VC_TALENTS(xingqiu) VC_TALENTS(xiangling) VC_TALENTS(yelan) VC_TALENTS(tartaglia)
// clang-format on
#undef VC_TALENTS

}  // namespace calc::kits
