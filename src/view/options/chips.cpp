/*
 * Turns chip descriptions into nodes. chipNodes() maps a list through chipNode(), which has
 * actionOf() translate the entry's Press, a plain description of a tap, into the action that runs.
 * The text helpers at the end pass numbers on to calc::fmt.
 */
#include "view/options/chips.h"

#include "calc/format.h"

namespace view::options {

Action actionOf(const Press& p) {
    using namespace handlers;
    switch (p.kind) {
    case Press::Nothing: return [](Context&, const Value&) {};
    case Press::Rebuild: return rebuildAction();
    case Press::Toggle: return chipAction(p.flag);
    case Press::Set: return settingChipAction(p.count, p.n);
    case Press::Stack: return stackAction(p.count, p.n);
    // The captures copy the values out of the press, which is only a reference here and may be
    // gone when the action runs.
    case Press::JadeSpear: return updating([k = p.n](S& s, const Value&) { jadespearstackhandler(s, k); });
    case Press::Deathmatch:
        return updating([first = p.first](S& s, const Value& v) { deathmatchmodehandler(s, first, asBool(v)); });
    case Press::Gorou3Geo: return updating([](S& s, const Value& v) { gorou3geohandler(s, asBool(v)); });
    }
    // Reached only if kind holds no listed value; the result is then a default-constructed Action.
    return {};
}

Node chipNode(const ChipEntry& e) {
    Node n = chip(e.key, e.label,
                  ChipSpec{.selected = e.selected,
                           .choice = e.choice,
                           .tooltip = e.tooltip ? e.label : "",
                           .selectedColor = e.selectedColor},
                  actionOf(e.press));
    n.fg2 = e.background;
    return n;
}

std::vector<Node> chipNodes(const std::vector<ChipEntry>& entries) {
    std::vector<Node> out;
    out.reserve(entries.size());
    for (const ChipEntry& e : entries) out.push_back(chipNode(e));
    return out;
}

Node caption(std::string t) { return text(std::move(t), TextStyle{kBlack, 15, 1.1f, false, true}); }

std::string whole(long long v) { return calc::fmt::integer(v); }
std::string decimal(double v) { return calc::fmt::shortest(v); }
std::string oneDecimal(double v) { return calc::fmt::one(v); }

}  // namespace view::options
