/*
 * Turns tables of rows into stat blocks and stat blocks into nodes. makeBlock fetches the engine's
 * contributions to one stat, and addRows matches each table row against them, filling a legend and
 * a segment list that can differ in length. The layout functions then read only the finished
 * block, apart from the state that the flat and HP bars need for drawing.
 */
#include "view/panels/stats_common.h"

#include <cmath>

#include "calc/format.h"
#include "view/home/bars.h"

namespace view::panels {
namespace detail {

namespace fmt = calc::fmt;

// The first contribution that matches label, piece and part wins; a second match would be ignored,
// not added.
std::optional<double> Terms::amount(Label label, int piece, Part part) const {
    for (const calc::engine::Contribution& c : list_)
        if (c.label == label && c.piece == piece && c.part == part) return c.amount;
    return std::nullopt;
}

std::string formatValue(Format f, double v) {
    switch (f) {
    case Format::One: return fmt::one(v);
    // Rounds to the nearest whole number, with halves away from zero: 2.5 prints as 3.
    case Format::Int: return fmt::integer(std::llround(v));
    case Format::Shortest: return fmt::shortest(v);
    case Format::Whole: return fmt::fixed(v, 0);
    }
    return fmt::one(v);
}

std::string percentSuffix(std::string_view inner) {
    std::string out = "%(";
    out += inner;
    out += ")";
    return out;
}

void addEntry(StatBlock& block, std::string key, std::string label, Color color, std::string valueText, double amount,
              bool withSegment) {
    // Copies the key, so it must stay before the next line, which moves it away.
    if (withSegment) block.segments.push_back({key, color, amount});
    block.legend.push_back({std::move(key), std::move(label), color, std::move(valueText), amount});
}

void addRows(StatBlock& block, const Terms& terms, const S& s, const Env& env, const std::vector<Row>& rows) {
    for (const Row& r : rows) {
        const std::optional<double> amount = terms.amount(r.label, r.piece, r.part);
        // Tests whether the term exists, not its size: a term with amount 0 still shows unless
        // `when` hides it.
        const bool shown = amount && (!r.when || r.when(s));
        if (shown) {
            std::string label = env.tr(r.name);
            if (r.suffix) label += r.suffix(s, env);
            // A fixed text beats a custom callback, which beats the format.
            std::string value = r.text    ? std::string(r.text)
                                : r.value ? r.value(s, *amount)
                                          : formatValue(r.format, *amount);
            block.legend.push_back({r.key, std::move(label), r.color, std::move(value), *amount});
        }
        // Decided outside the `shown` branch, so a segment can be drawn without a legend entry.
        const bool segment = r.segmentWhen ? r.segmentWhen(s) : shown;
        if (segment) block.segments.push_back({r.key, r.color, amount.value_or(0.0)});
    }
}

StatBlock makeBlock(std::string key, calc::engine::Stat stat, BarKind bar, std::string line,
                    const std::vector<Row>& rows, const S& s, const Env& env) {
    StatBlock b;
    b.key = std::move(key);
    b.line = std::move(line);
    b.bar = bar;
    addRows(b, Terms(stat, s), s, env, rows);
    return b;
}

}  // namespace detail

std::vector<Node> legendNodes(const StatBlock& b) {
    std::vector<Node> out;
    out.reserve(b.legend.size());
    for (const StatEntry& e : b.legend) out.push_back(home::buildStatRow(e.color, e.label, e.valueText).keyed(e.key));
    return out;
}

std::vector<Node> segmentNodes(const calc::MyHomePageState& s, const StatBlock& b) {
    std::vector<Node> out;
    out.reserve(b.segments.size());
    for (const StatSegment& g : b.segments) {
        // The percent bar takes no state; the other two do.
        switch (b.bar) {
        case BarKind::Flat: out.push_back(home::buildstatbar(s, g.color, g.value).keyed(g.key)); break;
        case BarKind::Hp: out.push_back(home::buildstatbarhp(s, g.color, g.value).keyed(g.key)); break;
        case BarKind::Percent: out.push_back(home::buildstatbarpercent(g.color, g.value).keyed(g.key)); break;
        }
    }
    return out;
}

// With both flags off the result is an empty column that still carries the block's key.
Node scrollingBlockNode(const calc::MyHomePageState& s, const StatBlock& b) {
    std::vector<Node> parts;
    if (b.showLine) parts.push_back(text(b.line, TextStyle{kBlack, 15, 0, false, true}).keyed("line"));
    if (b.showRows) parts.push_back(home::statBlock(legendNodes(b), segmentNodes(s, b)).keyed("rows"));
    return column(std::move(parts), FlexStyle{0, Align::Start, Align::Stretch}).keyed(b.key);
}

}  // namespace view::panels
