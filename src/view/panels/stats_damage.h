#pragma once
// The "Damageplus Panel": each damage bonus (by attack type, by element, and for
// all attacks) as a heading over its contributions.
#include <vector>

#include "view/panels/stats_common.h"

namespace view::panels {

// Thirteen sections, in order: "normal", "charged", "plunge", "physical", "pyro",
// "hydro", "cryo", "electro", "anemo", "geo", "skill", "burst", "all". A heading
// shows while its total is not 0; in the normal, charged, pyro and all sections
// the rows do too, in the others they are always there. All draw percent bars.
std::vector<StatBlock> damageplusPanelModel(const calc::MyHomePageState& s, const Env& env);

}  // namespace view::panels
