#include "calc/kits/kit.h"
#include "calc/kits/talents.h"

namespace calc::kits {
namespace {

const TalentRow kRows[] = {
    {"", {}},  // placeholder until the kit's rows are in
};

}  // namespace

TalentTable tartagliaTalents() { return TalentTable(kRows).subspan(1); }

// Rows only until the kit's attacks are written.
KitSpec tartagliaKit() { return {"tartaglia", tartagliaTalents}; }

}  // namespace calc::kits
