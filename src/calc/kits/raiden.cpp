#include "calc/kits/kit.h"
#include "calc/kits/talents.h"

namespace calc::kits {
namespace {

const TalentRow kRows[] = {
    {"transcendencebuff", {0.22, 0.23, 0.24, 0.25, 0.26, 0.27, 0.28, 0.29, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3}},  // at eskilllv
};

}  // namespace

TalentTable raidenTalents() { return kRows; }

// Rows only until the kit's attacks are written.
KitSpec raidenKit() { return {"raiden", raidenTalents}; }

}  // namespace calc::kits
