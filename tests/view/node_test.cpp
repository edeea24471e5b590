// The node vocabulary: queries, the responsive grid and value conversions.
#include <gtest/gtest.h>

#include "view/node.h"

namespace view {
namespace {

// Each cut is checked from both sides: 575 and 576, 767 and 768, 991 and 992, 1199 and 1200. A
// window exactly as wide as a breakpoint belongs to the wider tier, so a cut moved by one pixel
// fails a case.
TEST(GridTest, TierCutsAtTheBreakpoints) {
    struct Case {
        double width;
        Tier tier;
    };
    for (auto c :
         {Case{575, Tier::ExtraSmall}, Case{576, Tier::Small}, Case{767, Tier::Small}, Case{768, Tier::Medium},
          Case{991, Tier::Medium}, Case{992, Tier::Large}, Case{1199, Tier::Large}, Case{1200, Tier::ExtraLarge}})
        EXPECT_EQ(tierFor(c.width), c.tier) << c.width;
}

// Four columns (12 below large, 3 from large) and a tool area (12, then 6).
Node homeLikeGrid(double width) {
    // One span per tier, from ExtraSmall to ExtraLarge; the fourth number takes over at width 992.
    Spans column{12, 12, 12, 3, 3}, tools{12, 12, 12, 6, 6};
    return gridRow(width, {cell(column, box({})), cell(column, box({})), cell(column, box({})), cell(column, box({})),
                           cell(tools, box({}))});
}

TEST(GridTest, NarrowWindowStacksEveryCell) {
    // 991 is the widest Medium window. Every span is 12 there, a whole row, so the row equals the
    // cell's index.
    auto slots = gridPlace(homeLikeGrid(991));
    ASSERT_EQ(slots.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(slots[i].row, i);
        EXPECT_EQ(slots[i].column, 0);
        EXPECT_EQ(slots[i].span, 12);
    }
}

TEST(GridTest, WideWindowPutsFourColumnsSideBySideAndToolsBelow) {
    // One pixel wider is Large: 4 x 3 = 12 fills row 0 with cells at columns 0, 3, 6 and 9, and
    // the tools' 6 wraps to row 1.
    auto slots = gridPlace(homeLikeGrid(992));
    ASSERT_EQ(slots.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(slots[i].row, 0);
        EXPECT_EQ(slots[i].column, 3 * i);
        EXPECT_EQ(slots[i].span, 3);
    }
    EXPECT_EQ(slots[4].row, 1);
    EXPECT_EQ(slots[4].column, 0);
    EXPECT_EQ(slots[4].span, 6);
}

// Both sides of the valid range 1 to 12 are tried, 0 and 13. Each cell takes a full row, which
// pushes the second one to row 1.
TEST(GridTest, SpanOutOfRangeCountsAsFullRow) {
    auto g = gridRow(1300, {cell({0, 0, 0, 0, 0}, box({})), cell({13, 13, 13, 13, 13}, box({}))});
    auto slots = gridPlace(g);
    EXPECT_EQ(slots[0].span, 12);
    EXPECT_EQ(slots[1].row, 1);
    EXPECT_EQ(slots[1].span, 12);
}

TEST(FindTest, FindsByKeyAndByPath) {
    // Both texts share the key "label": the bare key gives the first in tree order, and a path
    // picks the other. The path may pass over the unkeyed column between "second" and its label.
    Node tree = column({
        box({}, text("a").keyed("label")).keyed("first"),
        box({}, column({text("b").keyed("label")})).keyed("second"),
    });
    ASSERT_NE(find(tree, "label"), nullptr);
    EXPECT_EQ(find(tree, "label")->text, "a");
    ASSERT_NE(find(tree, "second/label"), nullptr);
    EXPECT_EQ(find(tree, "second/label")->text, "b");
    EXPECT_EQ(find(tree, "second/missing"), nullptr);
    EXPECT_EQ(find(tree, "nothing"), nullptr);
    EXPECT_EQ(findText(tree, "b").size(), 1u);
    EXPECT_EQ(findAll(tree, Kind::Text).size(), 2u);
    // The outer column, two boxes, the inner column and two texts.
    EXPECT_EQ(countNodes(tree), 6u);
}

TEST(FindTest, DeferredContentIsBuiltOnlyWhereAQueryLooksInside) {
    int builds = 0;
    auto tree = [&] {
        return column({
            text("a").keyed("label"),
            lazyExpansionTile("tile", text("title").keyed("title"), false,
                              [&] {
                                  ++builds;
                                  return std::vector<Node>{text("inside").keyed("inner"), text("a").keyed("label")};
                              }),
        });
    };
    // What is built already answers first, and is not built again.
    Node t = tree();
    // Column, label, tile and title; counting does not build the deferred part.
    EXPECT_EQ(countNodes(t), 4u);
    // The deferred content has a "label" too, but the one already built answers, so the counter
    // stays at 0.
    ASSERT_NE(find(t, "label"), nullptr);
    EXPECT_EQ(find(t, "label")->text, "a");
    EXPECT_EQ(find(t, "tile/title")->text, "title");
    EXPECT_EQ(builds, 0);
    // A key found only inside builds that content once, after the title.
    ASSERT_NE(find(t, "inner"), nullptr);
    EXPECT_EQ(builds, 1);
    const Node& tile = *find(t, "tile");
    ASSERT_EQ(tile.children.size(), 3u);
    EXPECT_EQ(tile.children[0].key, "title");
    // The 4 nodes from before plus the two built ones.
    EXPECT_EQ(countNodes(t), 6u);
    // Content that is already built is not built again, and expand() reports that with false.
    EXPECT_FALSE(tile.expand());
    EXPECT_EQ(builds, 1);
    // Asking for the section itself, or for every text, shows what it holds.
    Node u = tree();
    EXPECT_EQ(find(u, "tile")->children.size(), 3u);
    Node v = tree();
    EXPECT_EQ(findText(v, "inside").size(), 1u);
    // The trees t, u and v each built their own content once, and all count into the same
    // variable.
    EXPECT_EQ(builds, 3);
}

TEST(ValueTest, ConversionsTruncateAndDefault) {
    EXPECT_EQ(asInt(Value{7.9}), 7);
    EXPECT_EQ(asInt(Value{-7.9}), -7);
    // Converting a double beyond int's range is undefined in C++, so this must be clamped to the
    // largest int and not just cast.
    EXPECT_EQ(asInt(Value{1e300}), 2147483647);
    EXPECT_EQ(asInt(Value{std::string("5")}), 0);
    EXPECT_DOUBLE_EQ(asDouble(Value{3}), 3.0);
    EXPECT_FALSE(asBool(Value{}));
    EXPECT_TRUE(asBool(Value{true}));
    EXPECT_EQ(asText(Value{std::string("12")}), "12");
}

TEST(BarTest, NegativeWidthDrawsAsZero) {
    EXPECT_EQ(bar(-5, kBlack).width, 0.0f);
    // Only the drawn width is clamped; the value keeps its sign.
    EXPECT_EQ(bar(-5, kBlack).value, -5.0);
    EXPECT_EQ(bar(93.2, kBlack).width, 93.2f);
}

TEST(PropsTest, SamePropsIgnoresChildrenAndActionButNotValues) {
    Node a = chip("c", "Chip", {.selected = true}, {});
    Node b = chip("c", "Chip", {.selected = true}, [](Context&, const Value&) {});
    b.children.push_back(text("x"));
    // The two chips differ in their action and in the added child, and still count as the same.
    EXPECT_TRUE(a.samePropsAs(b));
    b.selected = false;
    EXPECT_FALSE(a.samePropsAs(b));
}

}  // namespace
}  // namespace view
