#pragma once
// The "Panel Analysis" dialog of the floating button: for the current character's key
// attack, the gain in expected damage of one more step of each stat. Pressing an
// option closes it with "user1", which reaches the rebuild trigger; a dismissal
// changes nothing.
#include "calc/state/state.h"
#include "view/env.h"
#include "view/node.h"

namespace view {

Node panelAnalysisDialog(const calc::MyHomePageState& s, const Env& env);

}  // namespace view
