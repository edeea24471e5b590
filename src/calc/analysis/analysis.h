#pragma once
// Panel analysis: for the current character's key attack, how much its expected
// damage grows for one more step of each stat. Pure arithmetic over the state as the
// last compute pass left it; nothing is copied, stored or recomputed.
#include <string_view>
#include <vector>

#include "calc/state/state.h"

namespace calc::analysis {

// One step and the gain it brings, in percent of the expected damage, unrounded.
struct StepPair {
    std::string_view step;  // "+10%", "+5.8%", "+100" ...: shown as it stands
    double gain = 0.0;
};

// One stat's line: the larger step first; "Damage Bonus" and "RES debuff" have one.
struct Row {
    std::string_view stat;  // translation key: "ATK", "Crit Rate", "RES debuff" ...
    std::vector<StepPair> pairs;
};

// A piece of the target text: a translation key, or a joiner shown as it stands.
struct TargetPiece {
    std::string_view text;
    bool translated = true;
};

struct Option {
    std::string_view id;              // stable among the options: character key, "-" and the target
    std::vector<TargetPiece> target;  // follows "Analysis Target:"; empty where `note` stands instead
    std::string_view note;            // translation key of a line shown in place of target, subtitle and rows
    float width = 500, height = 500;  // the option's box, logical pixels
    bool card = true;                 // the portrait card heads the option
    std::vector<Row> rows;
};

// The options for the current character, in their fixed order: one per character,
// two for tartaglia, Zhongli's "no analysis" card, none for an unknown key.
std::vector<Option> panelAnalysis(const MyHomePageState& s);

}  // namespace calc::analysis
