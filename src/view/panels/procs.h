#pragma once
// The weapon-proc rows at the end of the "Normal ATK DMG Panel": each hit's row
// shows only while its weapon is selected.
#include <vector>

#include "calc/state/state.h"
#include "view/env.h"
#include "view/kits/damage_rows.h"

namespace view::panels {

// The rows in panel order; a Gap item stands between the two hits of a weapon.
std::vector<kits::PanelItem> weaponProcItems(const calc::MyHomePageState& s, const Env& env);

}  // namespace view::panels
