#pragma once
// Shared shape of the three stat panels ("Basic Panel", "Crit Panel",
// "Damageplus Panel"): each total is a text line over a block of legend entries
// and a row of bar segments. The models are pure functions of the computed state;
// their amounts come from the engine's own terms, so a legend explains the very
// total the engine summed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/engine/terms.h"
#include "calc/state/state.h"
#include "view/env.h"
#include "view/node.h"

namespace view::panels {

// Which segment method draws a block's bar.
enum class BarKind : std::uint8_t { Flat, Hp, Percent };

// A legend entry: colour square, translated label, value text.
struct StatEntry {
    std::string key;
    std::string label;
    Color color = kBlack;
    std::string valueText;
    double amount = 0;  // the contribution the entry stands for, unrounded
};

// A bar segment, drawn in the block's BarKind.
struct StatSegment {
    std::string key;
    Color color = kBlack;
    double value = 0;
};

struct StatBlock {
    std::string key;
    std::string line;  // the sum line or heading
    bool showLine = true;
    bool showRows = true;  // the legend row and the bar row
    BarKind bar = BarKind::Percent;
    std::vector<StatEntry> legend;
    std::vector<StatSegment> segments;
    float gapAfter = 0;  // empty space under the bar row
};

// ---- Building blocks from rows of the engine's terms ----

namespace detail {

using calc::engine::Label;
using calc::engine::Part;
using S = calc::MyHomePageState;

enum class Format : std::uint8_t {
    One,       // one decimal
    Int,       // plain whole number (integer fields and integer arithmetic)
    Shortest,  // plain floating-point number: shortest form, at least one decimal
    Whole,     // fixed, no decimals
};

// One legend entry and its segment, tied to an engine term. The entry shows
// while the engine counts the term and the panel's own condition (`when`) holds.
struct Row {
    const char* key;
    Label label;
    std::uint8_t piece = 0;
    Part part = Part::Bonus;
    const char* name = "";                                  // translation key
    std::string (*suffix)(const S&, const Env&) = nullptr;  // after the translated name
    Color color = kBlack;
    Format format = Format::One;
    const char* text = nullptr;                        // fixed value text, instead of the format
    std::string (*value)(const S&, double) = nullptr;  // custom value text
    bool (*when)(const S&) = nullptr;                  // the panel's own extra condition
    // Whether the segment is drawn; null: with the entry. When set, it alone
    // decides, and the segment is the term's amount (0 when the term does not apply).
    bool (*segmentWhen)(const S&) = nullptr;
};

// The engine's contributions to one stat in the current state.
class Terms {
public:
    Terms(calc::engine::Stat stat, const S& s) : list_(calc::engine::contributions(stat, s)) {}
    // The amount the total counts for the term, or none when it does not apply.
    std::optional<double> amount(Label label, int piece = 0, Part part = Part::Bonus) const;

private:
    std::vector<calc::engine::Contribution> list_;
};

// Row callbacks: captureless, reading the state (and the Env for translations).
#define STATS_SUFFIX(expr)                                                          \
    [](const ::view::panels::detail::S& s, const ::view::Env& env) -> std::string { \
        (void)s;                                                                    \
        (void)env;                                                                  \
        return (expr);                                                              \
    }
#define STATS_WHEN(expr) [](const ::view::panels::detail::S& s) -> bool { return (expr); }

inline Color tealAccent() { return teal(0xA200); }
inline Color lightBlueAccent() { return lightBlue(0xA200); }
inline Color greenAccent() { return green(0xA200); }

std::string formatValue(Format f, double v);
std::string percentSuffix(std::string_view inner);  // "%(" + inner + ")"

// Appends the rows that show, in order, to the block.
void addRows(StatBlock& block, const Terms& terms, const S& s, const Env& env, const std::vector<Row>& rows);
// A block of the rows that show, under its line.
StatBlock makeBlock(std::string key, calc::engine::Stat stat, BarKind bar, std::string line,
                    const std::vector<Row>& rows, const S& s, const Env& env);
void addEntry(StatBlock& block, std::string key, std::string label, Color color, std::string valueText, double amount,
              bool withSegment = true);

}  // namespace detail

// ---- Layout ----

// The legend row over the segment row, as the block's BarKind draws them.
std::vector<Node> legendNodes(const StatBlock& b);
std::vector<Node> segmentNodes(const calc::MyHomePageState& s, const StatBlock& b);
// The line (when shown) over the padded, horizontally scrolling stat block.
Node scrollingBlockNode(const calc::MyHomePageState& s, const StatBlock& b);

}  // namespace view::panels
