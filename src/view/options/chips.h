#pragma once
// Option chips as data: what the weapon, set, buff and manual sections show
// (label, selection, colours) and what a press does, and the few helpers that
// turn them into nodes. Models return entries; tests read them as tables.
#include <string>
#include <string_view>
#include <vector>

#include "calc/state/state.h"
#include "view/env.h"
#include "view/handlers.h"
#include "view/node.h"

namespace view::options {

using S = calc::MyHomePageState;
using handlers::BoolField;
using handlers::IntField;

// What pressing a chip does.
struct Press {
    enum Kind {
        Nothing,     // no state update at all
        Rebuild,     // an empty update: the screen rebuilds, no field changes
        Toggle,      // the new selection goes to `flag`
        Set,         // `count` takes n, also when it holds n already
        Stack,       // `count` takes n, or 0 when it holds n
        JadeSpear,   // the spear's stacks take n, its second passive follows n == 7
        Deathmatch,  // mode chip: first or second mode
        Gorou3Geo,   // Gorou's 3-geo chip, which also switches the 1-geo one on
    };
    Kind kind = Nothing;
    BoolField flag = nullptr;
    IntField count = nullptr;
    int n = 0;
    bool first = false;  // Deathmatch: the first mode chip

    static Press nothing() { return {}; }
    static Press rebuild() { return {Rebuild}; }
    static Press toggle(BoolField f) { return {Toggle, f}; }
    static Press set(IntField f, int n) { return {Set, nullptr, f, n}; }
    static Press stack(IntField f, int n) { return {Stack, nullptr, f, n}; }
    static Press jadeSpear(int k) { return {JadeSpear, nullptr, nullptr, k}; }
    static Press deathmatch(bool first) { return {Deathmatch, nullptr, nullptr, 0, first}; }
    static Press gorou3Geo() { return {Gorou3Geo}; }
    bool operator==(const Press&) const = default;
};

// The node action of a press; each runs its handler inside one state update
// (Nothing runs none).
Action actionOf(const Press& p);

struct ChipEntry {
    std::string key;
    std::string label;  // translated and joined
    bool selected = false;
    bool choice = false;      // a count chip (choice chip), else a filter chip
    bool tooltip = true;      // the label again above the chip
    Color selectedColor = 0;  // 0: the toolkit's default
    Color background = 0;     // fill while not selected; 0: the toolkit's default
    Press press;
};

// The chip node of an entry.
Node chipNode(const ChipEntry& e);
std::vector<Node> chipNodes(const std::vector<ChipEntry>& entries);

// A label caption: selectable, black, 15 points, line height 1.1.
Node caption(std::string text);

// Numbers in labels: whole numbers in plain digits, fractions in the shortest
// form with a decimal (6.0, 7.5), or fixed to one decimal.
std::string whole(long long v);
std::string decimal(double v);
std::string oneDecimal(double v);

}  // namespace view::options
