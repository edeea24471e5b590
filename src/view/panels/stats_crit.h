#pragma once
// The "Crit Panel": where the CRIT Rate and CRIT DMG come from, the separate
// burst CRIT Rate, and the Catch's share of it.
#include <vector>

#include "view/panels/stats_common.h"

namespace view::panels {

// Blocks keyed "cr", "cd", "burstcr" (its line only, while `burstCR` is above 0)
// and "catch" (rows only, always present). All draw percent bars.
std::vector<StatBlock> critPanelModel(const calc::MyHomePageState& s, const Env& env);

}  // namespace view::panels
