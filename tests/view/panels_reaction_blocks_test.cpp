// The reaction card's blocks: an empty block keeps its two rows but no blank padding.
#include <gtest/gtest.h>

#include "panels_support.h"
#include "view/testing/harness.h"

using namespace panels_test;

namespace {

// Padding anywhere in the subtree, top and bottom.
float verticalPadding(const view::Node& n) {
    float sum = n.padding.top + n.padding.bottom;
    for (const view::Node& c : n.children) sum += verticalPadding(c);
    return sum;
}

}  // namespace

TEST(PanelsReactionBlocks, EmptyBlocksKeepTheirRowsWithoutPadding) {
    view::testing::Harness h(panelsLayout);
    for (const char* key :
         {"vaporize", "melt", "superconduct", "overloaded", "electrocharged", "shattered", "swirl"}) {
        const view::Node* sources = h.find(std::string("reactionpanel/") + key + "/sources");
        ASSERT_NE(sources, nullptr) << key;
        EXPECT_EQ(verticalPadding(*sources), 0) << key;
        ASSERT_EQ(view::findAll(*sources, view::Kind::Row).size(), 2u) << key;  // legend and bars
        for (const view::Node* r : view::findAll(*sources, view::Kind::Row)) EXPECT_TRUE(r->children.empty()) << key;
    }

    // Once Elemental Mastery is there, every block shows its padded stat block.
    h.store.update([](S& s) {
        s.manualEMOn = true;
        s.manualEM = 100;
    });
    for (const char* key : {"vaporize", "swirl"}) {
        const view::Node* sources = h.find(std::string("reactionpanel/") + key + "/sources");
        ASSERT_NE(sources, nullptr) << key;
        EXPECT_EQ(sources->padding, view::Insets::all(10)) << key;
        EXPECT_NE(view::find(*sources, "EM"), nullptr) << key;
    }
}
