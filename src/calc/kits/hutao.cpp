#include "calc/kits/kit.h"
#include "calc/kits/talents.h"

namespace calc::kits {
namespace {

const TalentRow kRows[] = {
    {"paramita atk increase", {3.84, 4.07, 4.3, 4.6, 4.83, 5.06, 5.36, 5.66, 5.96, 6.26, 6.56, 6.85, 7.15, 7.45, 7.75}},  // at eskilllv
};

}  // namespace

TalentTable hutaoTalents() { return kRows; }

// Rows only until the kit's attacks are written.
KitSpec hutaoKit() { return {"hutao", hutaoTalents}; }

}  // namespace calc::kits
