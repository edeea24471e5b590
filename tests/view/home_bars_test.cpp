// Bar widths and the damage row's texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "view/home/bars.h"

namespace {

using view::Kind;
using view::Node;
namespace home = view::home;

// Throws when there is no bar or more than one, so a changed layout is not measured by the wrong
// bar. The reference points into the node passed in: with a temporary, as in most calls below, it
// may be used only within the same expression.
const Node& onlyBar(const Node& n) {
    auto bars = view::findAll(n, Kind::Bar);
    if (bars.size() != 1) throw std::runtime_error("expected one bar");
    return *bars[0];
}

TEST(HomeBars, SegmentWidthsPerKindAndScale) {
    struct Case {
        const char* name;
        int statscale;
        double value;
        double width;
    };
    // clang-format off
    const Case flat[] = {
        {"ATK 700 at 10", 10, 700, 100},
        {"ATK 700 at 5", 5, 700, 50},
        {"ATK 0", 10, 0, 0},
        {"negative", 10, -70, 0},
        {"NaN", 10, std::nan(""), 0},
    };
    // clang-format on
    for (const Case& c : flat) {
        // The expected width is value * statscale / 70, so 700 at scale 5 gives 700 * 5 / 70 = 50.
        // A negative value would give a negative width and NaN no width at all; both have to come
        // out as 0.
        calc::MyHomePageState s;
        s.statscale = c.statscale;
        EXPECT_DOUBLE_EQ(onlyBar(home::buildstatbar(s, view::red(), c.value)).value, c.width) << c.name;
    }
    const Case hp[] = {{"HP 7500 at 10", 10, 7500, 100}, {"HP 7500 at 1", 1, 7500, 10}};
    for (const Case& c : hp) {
        // HP is divided by 750 instead of 70, so 7500 at scale 1 gives 10.
        calc::MyHomePageState s;
        s.statscale = c.statscale;
        EXPECT_DOUBLE_EQ(onlyBar(home::buildstatbarhp(s, view::red(), c.value)).value, c.width) << c.name;
    }
    // Percentages ignore the stat scale.
    EXPECT_DOUBLE_EQ(onlyBar(home::buildstatbarpercent(view::red(), 46.6)).value, 93.2);
    // Two units of width for each percent, as in 46.6 to 93.2 above, but -5 gives 0 and not -10.
    EXPECT_DOUBLE_EQ(home::statBarPercentWidth(-5), 0);
}

TEST(HomeBars, SegmentIsAloneInAVerticallyCentredColumn) {
    calc::MyHomePageState s;
    // Centring along a column's main axis is vertical centring. The height of 20 belongs to the
    // bar, not to the column around it.
    const Node seg = home::buildstatbar(s, view::green(), 70);
    EXPECT_EQ(seg.kind, Kind::Column);
    EXPECT_EQ(seg.mainAlign, view::Align::Center);
    ASSERT_EQ(seg.children.size(), 1u);
    EXPECT_EQ(seg.children[0].kind, Kind::Bar);
    EXPECT_EQ(seg.children[0].fg, view::green());
    EXPECT_FLOAT_EQ(seg.children[0].height, 20);
}

TEST(HomeBars, DamageRowWidthsAndTexts) {
    struct Case {
        int dmgscale;
        double nc, exp, crit;
        double wnc, wexp, wcrit;
        const char *tnc, *texp, *tcrit;
    };
    // Each width is value * dmgscale / 500: 5000 at scale 5 gives 50, and 1234.56 at scale 10
    // gives 24.6912. The texts show the damage itself to one decimal, so 1234.56 reads 1234.6, and
    // a zero keeps its text though its bar has no width.
    const Case cases[] = {
        {10, 5000, 7500, 10000, 100, 150, 200, "5000.0", "7500.0", "10000.0"},
        {5, 5000, 7500, 10000, 50, 75, 100, "5000.0", "7500.0", "10000.0"},  // numbers do not change
        {10, 1234.56, 0, 0, 24.6912, 0, 0, "1234.6", "0.0", "0.0"},
    };
    view::Env env;
    for (const Case& c : cases) {
        calc::MyHomePageState s;
        s.dmgscale = c.dmgscale;
        const Node row =
            home::builddamagebarwithcrit(s, env, view::kBlack, "Hit:(50.0%)", view::lightBlue(200),
                                         view::lightBlue(400), view::lightBlue(600), c.nc, c.exp, c.crit);
        EXPECT_EQ(row.kind, Kind::HScroll);
        auto triples = view::findAll(row, Kind::TripleBar);
        ASSERT_EQ(triples.size(), 1u);
        EXPECT_DOUBLE_EQ(triples[0]->value, c.wnc);
        EXPECT_DOUBLE_EQ(triples[0]->value2, c.wexp);
        EXPECT_DOUBLE_EQ(triples[0]->value3, c.wcrit);
        EXPECT_EQ(triples[0]->fg, view::lightBlue(200));
        EXPECT_EQ(triples[0]->fg3, view::lightBlue(600));

        std::vector<std::string> texts;
        // Collected in tree order, so the comparison fixes the order of labels and numbers as well
        // as their wording.
        for (const Node* t : view::findAll(row, Kind::Text)) texts.push_back(t->text);
        const std::vector<std::string> expected{
            "Hit:(50.0%)", "Non-Crit:", c.tnc, "Expectation:", c.texp, "Crit:", c.tcrit};
        EXPECT_EQ(texts, expected);
    }
}

TEST(HomeBars, LabelledBarUsesTheDamageScale) {
    calc::MyHomePageState s;
    // Only the damage scale is set, and the width follows the damage formula: 25000 * 4 / 500 =
    // 200.
    s.dmgscale = 4;
    const Node n = home::buildstatbarwithstat(s, "Jade Shield", view::amber(), 25000);
    EXPECT_DOUBLE_EQ(onlyBar(n).value, 200);
    EXPECT_EQ(view::findAll(n, Kind::Text).at(0)->text, "Jade Shield");
}

TEST(HomeBars, LegendEntryIsASquareThenNameOverValue) {
    // The first child is the coloured square, 10 by 10; both texts are found beyond it, name
    // before value.
    const Node entry = home::buildStatRow(view::blue(), "Base ATK", "342");
    ASSERT_EQ(entry.children.size(), 2u);
    EXPECT_FLOAT_EQ(entry.children[0].width, 10);
    EXPECT_FLOAT_EQ(entry.children[0].height, 10);
    EXPECT_EQ(entry.children[0].bg, view::blue());
    std::vector<std::string> texts;
    for (const Node* t : view::findAll(entry, Kind::Text)) {
        texts.push_back(t->text);
        EXPECT_FLOAT_EQ(t->fontSize, 10);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Base ATK", "342"}));
}

}  // namespace
