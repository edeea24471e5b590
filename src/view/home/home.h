#pragma once
// The home page: the store's home layout.
#include "calc/state/state.h"
#include "view/env.h"
#include "view/node.h"

namespace view {

Node buildHome(const calc::MyHomePageState& s, const Env& env);

}  // namespace view
