#include "calc/kits/kit.h"
#include "calc/kits/talents.h"

namespace calc::kits {
namespace {

const TalentRow kRows[] = {
    {"Royal Descent:Behold, Itto the Evil DEF2ATK", {57.6, 61.92, 66.24, 72, 76.32, 80.64, 86.4, 92.16, 97.92, 103.68, 109.44, 115.2, 122.4, 129.6, 136.8}},  // at eburstlv
};

}  // namespace

TalentTable ittoTalents() { return kRows; }

// Rows only until the kit's attacks are written.
KitSpec ittoKit() { return {"itto", ittoTalents}; }

}  // namespace calc::kits
