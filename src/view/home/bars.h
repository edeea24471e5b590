#pragma once
// The bars of the home screen: a value becomes a bar 20 high whose width is the
// value over a fixed divisor per kind, times a user scale for most kinds.
// Widths are never negative (a negative or non-finite value gives 0).
#include <string>
#include <vector>

#include "calc/state/state.h"
#include "view/env.h"
#include "view/node.h"

namespace view::home {

// Widths in logical pixels.
double statBarWidth(double value, int statscale);    // flat ATK, DEF, Elemental Mastery
double statBarHpWidth(double value, int statscale);  // flat HP
double statBarPercentWidth(double value);            // percentages, no scale
double damageBarWidth(double value, int dmgscale);   // damage and damage-like amounts

// Segments of a stat bar, each alone in a vertically centred column.
Node buildstatbar(const calc::MyHomePageState& s, Color color, double value);
Node buildstatbarhp(const calc::MyHomePageState& s, Color color, double value);
Node buildstatbarpercent(Color color, double value);

// Legend entry: a 10 x 10 square of the colour, then the name over the value.
Node buildStatRow(Color color, std::string name, std::string value);

// A stat block: the legend row over the row of segments, in the same order,
// scrolling horizontally, padded by 10.
Node statBlock(std::vector<Node> legend, std::vector<Node> segments);

// A label in black over one bar of a damage-like amount.
Node buildstatbarwithstat(const calc::MyHomePageState& s, std::string label, Color color, double value);

// A damage row: the label, the value line (non-crit, expectation, crit) and the
// three overlaid bars.
Node builddamagebarwithcrit(const calc::MyHomePageState& s, const Env& env, Color labelColor, std::string label,
                            Color colorNonCrit, Color colorExp, Color colorCrit, double nc, double exp, double crit);

}  // namespace view::home
