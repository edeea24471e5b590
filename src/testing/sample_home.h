#pragma once
// A home-like screen of about 1,500 nodes built from the same kinds and in the
// same shape as the calculator's home page (grid of four columns and a tool
// area, panels with legends and bars, option sections with chips, damage rows,
// drawer). Tests, benchmarks and the screenshot tool use it to exercise the
// renderer independently of the calculator's own layout.
#include "view/services.h"

namespace view::testing {

Node sampleHome(const calc::MyHomePageState& s, const Env& env);

}  // namespace view::testing
