#pragma once
#include "calc/state/state.h"

namespace calc {

// One compute pass: every derived field, from scratch, in the fixed stage order.
void recompute(MyHomePageState& s, int themeIndex);

}  // namespace calc
