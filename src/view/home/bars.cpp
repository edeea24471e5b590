/*
 * Turns stat and damage figures into bar nodes. The width functions do the arithmetic; the
 * builders take the user's scale from the state, ask for a width and wrap the bar with its labels.
 * Stat segments are built singly and joined later under their legend, while damage rows come out
 * complete, each in its own horizontal scroller.
 */
#include "view/home/bars.h"

#include <cmath>

#include "calc/format.h"

namespace view::home {
namespace {

// Applied to the finished width, so a zero or negative scale also ends as 0, not just a bad value.
double nonNegative(double w) { return std::isfinite(w) && w > 0 ? w : 0.0; }

// The value divided first, then scaled, then divided by 10, as the sliders read.
double scaled(double value, double divisor, int scale) { return nonNegative(value / divisor * scale / 10.0); }

Node segment(Color color, double width) {
    return column({bar(width, color)}, FlexStyle{0, Align::Center, Align::Start});
}

TextStyle small() { return TextStyle{kBlack, 10, 1.1f, false, true}; }

}  // namespace

// A scale of 10 means one pixel per 7 points: 700 gives 700 / 7 * 10 / 10 = 100, and a scale of 5
// halves that.
double statBarWidth(double value, int statscale) { return scaled(value, 7, statscale); }
// The larger divisor keeps HP in proportion: 7500 at scale 10 is 100 wide.
double statBarHpWidth(double value, int statscale) { return scaled(value, 75, statscale); }
// Two pixels per percentage point, so 46.6 gives 93.2 whatever the user's scale.
double statBarPercentWidth(double value) { return nonNegative(value * 2); }
double damageBarWidth(double value, int dmgscale) { return scaled(value, 50, dmgscale); }

Node buildstatbar(const calc::MyHomePageState& s, Color color, double value) {
    return segment(color, statBarWidth(value, s.statscale));
}
Node buildstatbarhp(const calc::MyHomePageState& s, Color color, double value) {
    return segment(color, statBarHpWidth(value, s.statscale));
}
Node buildstatbarpercent(Color color, double value) { return segment(color, statBarPercentWidth(value)); }

Node buildStatRow(Color color, std::string name, std::string value) {
    BoxStyle square;
    square.width = square.height = 10;
    square.background = color;
    return row({box(square), column({text(std::move(name), small()), text(std::move(value), small())})});
}

// Legend and segments share one scroller, so they move together; the padding belongs to the box
// outside it and stays put.
Node statBlock(std::vector<Node> legend, std::vector<Node> segments) {
    BoxStyle padded;
    padded.padding = Insets::all(10);
    return box(padded, hscroll(column({row(std::move(legend)), row(std::move(segments))})));
}

// Uses the damage divisor and dmgscale, not statscale, so its bar can be compared with the damage
// rows.
Node buildstatbarwithstat(const calc::MyHomePageState& s, std::string label, Color color, double value) {
    return hscroll(column({text(std::move(label), TextStyle{kBlack, 15, 1.1f, false, true, Align::Start, true}),
                           bar(damageBarWidth(value, s.dmgscale), color)}));
}

Node builddamagebarwithcrit(const calc::MyHomePageState& s, const Env& env, Color labelColor, std::string label,
                            Color colorNonCrit, Color colorExp, Color colorCrit, double nc, double exp, double crit) {
    auto part = [](std::string t, Color c, float lineHeight = 0) {
        return text(std::move(t), TextStyle{c, 15, lineHeight, false, true});
    };
    Node values = row(
        {
            part(env.tr("Non-Crit") + ":", kBlack),
            part(calc::fmt::one(nc), colorNonCrit),
            part(env.tr("Expectation") + ":", kBlack),
            part(calc::fmt::one(exp), colorExp),
            part(env.tr("Crit") + ":", kBlack),
            part(calc::fmt::one(crit), colorCrit, 1.1f),
        },
        FlexStyle{.cross = Align::Baseline});
    // All three widths use the same scale, so their lengths compare directly: 1000, 1500 and 2000
    // at scale 10 give 20, 30 and 40.
    const int scale = s.dmgscale;
    return hscroll(column({
        part(std::move(label), labelColor, 1.1f),
        std::move(values),
        tripleBar(damageBarWidth(nc, scale), damageBarWidth(exp, scale), damageBarWidth(crit, scale), colorNonCrit,
                  colorExp, colorCrit),
    }));
}

}  // namespace view::home
