#include "calc/kits/kit.h"
#include "calc/kits/talents.h"

namespace calc::kits {
namespace {

const TalentRow kRows[] = {
    {"Icetide RES Decrease", {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 25, 25, 25, 25, 25}},  // at eskilllv
};

}  // namespace

TalentTable eulaTalents() { return kRows; }

// Rows only until the kit's attacks are written.
KitSpec eulaKit() { return {"eula", eulaTalents}; }

}  // namespace calc::kits
