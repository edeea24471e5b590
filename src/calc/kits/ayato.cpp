#include "calc/kits/kit.h"
#include "calc/kits/talents.h"

namespace calc::kits {
namespace {

const TalentRow kRows[] = {
    {"Namisen DMG Bonus", {0.56, 0.61, 0.65, 0.72, 0.76, 0.82, 0.89, 0.96, 1.03, 1.11, 1.19, 1.27, 1.34, 1.42, 1.5}},  // at eskilllv
    {"Suiyuu NormalATK DMG Bonus", {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 20, 20, 20, 20, 20}},  // at eburstlv
};

}  // namespace

TalentTable ayatoTalents() { return kRows; }

// Rows only until the kit's attacks are written.
KitSpec ayatoKit() { return {"ayato", ayatoTalents}; }

}  // namespace calc::kits
