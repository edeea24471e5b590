#pragma once
// The "Basic Panel": ATK, HP, DEF and Energy Recharge, and the shield strength
// while there is any, each as a sum line over its legend and bar.
#include <vector>

#include "view/panels/stats_common.h"

namespace view::panels {

// Blocks keyed "atk", "hp", "def", "er" and, only while `bonusshieldstrength`
// is not 0, "shield". ATK and DEF draw flat bars, HP the HP bar, the others
// percent bars.
std::vector<StatBlock> basicPanelModel(const calc::MyHomePageState& s, const Env& env);

}  // namespace view::panels
