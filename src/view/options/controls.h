#pragma once
// The number fields and level drop-downs of the buff and manual sections.
#include <cstddef>
#include <string>

#include "view/options/chips.h"

namespace view::options {

using ControllerField = calc::TextController S::*;

struct NumberSpec {
    const char* field;           // the integer field, by its registry name
    ControllerField controller;  // the text the field shows
    std::string label;           // translated, with its ending
    std::size_t maxChars;        // the most characters the field holds
    float width;                 // of the field's box
};

// Runs textfieldhandler in one state update. A text longer than the field allows
// is cut to its first maxChars characters, unless the field is full already, in
// which case the edit is refused (an empty update shows the kept text again).
Action numberFieldAction(std::string field, ControllerField controller, std::size_t maxChars);

// A number field in a centred box of the option's width, 50 high, keyed by its field.
Node numberBox(const S& s, const NumberSpec& opts);

// A centred group `width` wide that gives way: as wide as its child when that is
// wider, and no wider than its column, in which the child is drawn smaller to fit.
Node centredGroup(float width, Node child);

// Level, refinement and party drop-downs draw their items at 15 with a 20-px arrow.
inline constexpr float kLevelItemSize = 15;
inline constexpr float kLevelArrowSize = 20;

// Items "1".."last" with the values 1..last, at kLevelItemSize.
std::vector<Item> levelItems(int last);

// A caption ending in ":", a 10 gap and a 50-wide drop-down of 1..last over the
// field with a kLevelArrowSize arrow, keyed by `key`; in a centred group 210 wide
// when `grouped`. Drawn smaller in a column too narrow for it.
Node levelPicker(const S& s, std::string key, std::string caption, IntField field, int last, bool grouped);

}  // namespace view::options
