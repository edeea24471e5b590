#include "calc/kits/kit.h"
#include "calc/kits/talents.h"

namespace calc::kits {
namespace {

const TalentRow kRows[] = {
    {"", {}},  // placeholder until the kit's rows are in
};

}  // namespace

TalentTable xingqiuTalents() { return TalentTable(kRows).subspan(1); }

// Rows only until the kit's attacks are written.
KitSpec xingqiuKit() { return {"xingqiu", xingqiuTalents}; }

}  // namespace calc::kits
