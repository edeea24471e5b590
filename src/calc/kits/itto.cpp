#include "calc/kits/talents.h"

namespace calc::kits {
namespace {

const TalentRow kRows[] = {
    {"", {}},  // placeholder until the kit's rows are in
};

}  // namespace

TalentTable ittoTalents() { return TalentTable(kRows).subspan(1); }

}  // namespace calc::kits
