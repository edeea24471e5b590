#include "calc/kits/kit.h"
#include "calc/kits/talents.h"

namespace calc::kits {
namespace {

const TalentRow kRows[] = {
    {"Bane of All Evil DMG Bonus", {58.45, 61.95, 65.45, 70, 73.5, 77, 81.55, 86.1, 90.65, 95.2, 99.75, 104.3, 108.85, 113.4, 117.95}},  // at eburstlv
};

}  // namespace

TalentTable xiaoTalents() { return kRows; }

// Rows only until the kit's attacks are written.
KitSpec xiaoKit() { return {"xiao", xiaoTalents}; }

}  // namespace calc::kits
