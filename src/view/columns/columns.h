#pragma once
// The first two columns of the home grid: the character (level, talents,
// constellation) and its equipment (weapon, the two set slots, the five pieces).
// The frame gives each column its box, height and background; these functions
// lay out what goes inside.
#include <string>
#include <vector>

#include "calc/state/state.h"
#include "view/env.h"
#include "view/node.h"

namespace view {

class Context;

Node characterColumn(const calc::MyHomePageState& s, const Env& env);
Node equipmentColumn(const calc::MyHomePageState& s, const Env& env);

// The stops of a slider with divisions: min + (max - min) * k / d for k = 0..d.
std::vector<double> sliderStops(double min, double max, int divisions);

// The lines of a piece's summary card (piece 1 flower .. 5 circlet): one per
// switched-on sub stat in the fixed summary order, or the prompt when none is on.
std::vector<std::string> pieceSummaryLines(const calc::MyHomePageState& s, int piece, const Env& env);

// Items of the main-stat drop-down of piece 3 (sands), 4 (goblet) or 5 (circlet);
// empty for the flower, the plume and anything else.
std::vector<Item> mainStatItems(int piece, const Env& env);

// Tap on a piece's summary card: opens that piece's sub-stat editor.
void showSubStatEditor(Context& c, int piece);

}  // namespace view
