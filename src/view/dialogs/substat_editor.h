#pragma once
// The sub-stat editor of one artifact piece: ten rows, each a checkbox, the
// value between a decrease and an increase arrow, and a slider. Every control
// writes the state at once and rebuilds the screen; the dialog has no result
// and closes only by a tap outside it or the back action.
#include "calc/state/state.h"
#include "view/env.h"
#include "view/node.h"

namespace view {

// Piece 1 flower .. 5 circlet; no rows for any other number.
Node subStatEditor(const calc::MyHomePageState& s, const Env& env, int piece);

}  // namespace view
