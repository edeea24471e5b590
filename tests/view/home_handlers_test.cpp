// The handler families of the home screen's controls, as tables of cases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "view/handlers.h"
#include "view/testing/recording_services.h"

namespace h = view::handlers;
using calc::MyHomePageState;

// Calls the home screen's handler functions directly on a bare MyHomePageState and checks the
// fields they leave behind. Many handlers take a pointer to member, so one function serves many
// fields, while the number field handler looks its target up by name and returns whether that
// worked. The table-driven tests build a fresh state for each case, so a value left by one case
// can't hide a missing write in the next. Tests that reuse one state do so to show what a second
// call keeps or overwrites.
TEST(HomeHandlers, SliderStoresTheValueTruncated) {
    struct Case {
        double value;
        int before;
        int expected;
    };
    // Each row starts from 10, so an ignored value can't be mistaken for a stored 0, 1 or 7.
    // Converting NaN, infinity or 1e12 to int is undefined behaviour in C++, so the handler has to
    // rule them out before it converts.
    const Case cases[] = {
        {7.0, 10, 7},
        {7.99, 10, 7},  // truncation, not rounding
        {1.0000001, 10, 1},
        {-0.5, 10, 0},           // toward zero
        {std::nan(""), 10, 10},  // no value to store: unchanged
        {std::numeric_limits<double>::infinity(), 10, 10},
        {1e12, 10, 10},  // no int holds it: unchanged
    };
    for (const Case& c : cases) {
        MyHomePageState s;
        s.level = c.before;
        h::sliderhandler(s, &MyHomePageState::level, c.value);
        EXPECT_EQ(s.level, c.expected) << "value " << c.value;
    }
}

TEST(HomeHandlers, ScaleSlidersWriteTheirOwnField) {
    MyHomePageState s;
    h::setstatscale(s, 3.7);
    EXPECT_EQ(s.statscale, 3);
    // 10 is what a new state holds here, so this shows that the first call left the other scale
    // alone.
    EXPECT_EQ(s.dmgscale, 10);
    h::setdmgscale(s, 5.0);
    EXPECT_EQ(s.dmgscale, 5);
    EXPECT_EQ(s.statscale, 3);
}

TEST(HomeHandlers, ChipsAndDropdowns) {
    MyHomePageState s;
    // This overload takes no number: the flag simply becomes the new selection.
    h::chiphandler(s, &MyHomePageState::yaec2On, true);
    EXPECT_TRUE(s.yaec2On);
    h::chiphandler(s, &MyHomePageState::yaec2On, false);
    EXPECT_FALSE(s.yaec2On);

    // A setting chip stores its own number whatever its new selection.
    h::chiphandler(s, &MyHomePageState::namisenstacks, 2, false);
    EXPECT_EQ(s.namisenstacks, 2);
    h::chiphandler(s, &MyHomePageState::namisenstacks, 2, false);  // pressing the selected one
    EXPECT_EQ(s.namisenstacks, 2);
    h::chiphandler(s, &MyHomePageState::namisenstacks, 3, true);
    EXPECT_EQ(s.namisenstacks, 3);

    // A dropdown hands over a value that is already an int, so nothing is truncated on the way.
    h::dropdownhandler(s, &MyHomePageState::level, 40);
    EXPECT_EQ(s.level, 40);
}

TEST(HomeHandlers, StackChipTogglesBetweenItsCountAndZero) {
    struct Case {
        int before;
        int n;
        int expected;
    };
    // Pressing the active count clears it (3 with 3 gives 0), while pressing another count
    // replaces it (2 with 3 gives 3). With n = 0 both paths end at 0.
    const Case cases[] = {{0, 3, 3}, {3, 3, 0}, {2, 3, 3}, {0, 0, 0}};
    for (const Case& c : cases) {
        MyHomePageState s;
        s.namisenstacks = c.before;
        h::stackhandler(s, &MyHomePageState::namisenstacks, c.n);
        EXPECT_EQ(s.namisenstacks, c.expected) << c.before << " / " << c.n;
    }
}

TEST(HomeHandlers, NumberFieldParsesWholeNumbersAndKeepsTheText) {
    struct Case {
        const char* text;
        int before;
        int expected;
    };
    // clang-format off
    const Case cases[] = {
        {"120", 5, 120},
        {"0", 5, 0},
        {"", 5, 0},     // empty gives 0
        {"abc", 5, 0},  // no number gives 0
        {"12a", 5, 0},
        {"1.5", 5, 5},          // a fraction is not accepted: the field keeps its value
        {"99999999999", 5, 5},  // too large for the field: kept as well
        {"-20", 5, -20},
    };
    // clang-format on
    for (const Case& c : cases) {
        MyHomePageState s;
        s.manualatk = c.before;
        // The result says that the name matched an integer field, not that the text parsed: it is
        // true for "abc" and "1.5" too.
        ASSERT_TRUE(h::textfieldhandler(s, "manualatk", c.text));
        EXPECT_EQ(s.manualatk, c.expected) << '"' << c.text << '"';
        // The typed text is stored even when the number is refused, so after "1.5" the field still
        // holds 5 while the controller shows "1.5".
        EXPECT_EQ(s.manualatkcontroller.text, c.text);
    }
}

TEST(HomeHandlers, NumberFieldRefusesANameThatIsNoIntegerField) {
    MyHomePageState s;
    const MyHomePageState before = s;
    EXPECT_FALSE(h::textfieldhandler(s, "nosuchfield", "3"));
    EXPECT_FALSE(h::textfieldhandler(s, "yaec2On", "3"));  // a bool
    // A refused name must leave the controllers untouched as well, hence the copy taken before the
    // calls.
    EXPECT_EQ(s.manualatkcontroller.text, before.manualatkcontroller.text);
    EXPECT_FALSE(s.yaec2On);
}

TEST(HomeHandlers, SpecialHandlersWriteBothTheirFields) {
    MyHomePageState s;
    s.sesshousakuralv = 1;
    h::yaec2chiphandler(s, true);
    EXPECT_EQ(s.sesshousakuralv, 3);
    EXPECT_TRUE(s.yaec2On);
    // 2 differs from the expected 3, so the check proves that switching the chip off writes the
    // level again and doesn't restore an old one.
    s.sesshousakuralv = 2;
    h::yaec2chiphandler(s, false);
    EXPECT_EQ(s.sesshousakuralv, 3);
    EXPECT_FALSE(s.yaec2On);

    s.namisenstacks = 1;
    h::ayatoc2chiphandler(s, true);
    EXPECT_EQ(s.namisenstacks, 4);
    EXPECT_TRUE(s.ayatoc2On);

    h::adaptwitheasesliderhandler(s, 14.0);
    EXPECT_EQ(s.adaptwitheaseseconds, 14);
    EXPECT_DOUBLE_EQ(s.adaptwitheasedmgpercent, 50.0);
    // The percent follows the truncated count: 2.9 is stored as 2 and gives 8.0, which is 4 per
    // second. At that rate 14 seconds would give 56, yet 50 is expected above, so the percent has
    // a ceiling.
    h::adaptwitheasesliderhandler(s, 2.9);
    EXPECT_EQ(s.adaptwitheaseseconds, 2);
    EXPECT_DOUBLE_EQ(s.adaptwitheasedmgpercent, 8.0);
}

TEST(HomeHandlers, JadeSpearStacksSwitchTheFullStackToggleOnlyAtSeven) {
    for (int k = 1; k <= 7; ++k) {
        MyHomePageState s;
        s.primordialjadewingedspear2On = (k != 7);  // the handler must overwrite it either way
        h::jadespearstackhandler(s, k);
        EXPECT_EQ(s.primordialjadewingedspearstacks, k);
        EXPECT_EQ(s.primordialjadewingedspear2On, k == 7) << k;
    }
}

TEST(HomeHandlers, DeathmatchModesExcludeEachOther) {
    struct Case {
        bool first;
        bool selected;
        bool on1;
        bool on2;
    };
    // The first member picks the mode whose chip was pressed and the second is its new selection.
    // Deselecting one mode selects the other, so exactly one is on after each call: {true, false}
    // ends with mode 2 on.
    const Case cases[] = {
        {true, true, true, false},
        {true, false, false, true},
        {false, true, false, true},
        {false, false, true, false},
    };
    for (const Case& c : cases) {
        MyHomePageState s;
        h::deathmatchmodehandler(s, c.first, c.selected);
        EXPECT_EQ(s.deathmatch1On, c.on1);
        EXPECT_EQ(s.deathmatch2On, c.on2);
    }
}

TEST(HomeHandlers, GorouGeoThreeAlsoSwitchesGeoOneOnButNeverOff) {
    MyHomePageState s;
    h::gorou3geohandler(s, true);
    EXPECT_TRUE(s.goroue3On);
    EXPECT_TRUE(s.goroue1On);
    // The state is reused on purpose: goroue1On was set by the call above and has to survive this
    // one.
    h::gorou3geohandler(s, false);
    EXPECT_FALSE(s.goroue3On);
    EXPECT_TRUE(s.goroue1On);
}

TEST(HomeHandlers, RebuildAndCardTapChangeNothing) {
    MyHomePageState s;
    s.level = 70;
    h::rebuildhandler(s, true);
    EXPECT_EQ(s.level, 70);
    view::testing::RecordingServices services;
    h::printcardtapped(services);
    // This has to be an ASSERT, because the next line indexes the first call and would read past
    // an empty list.
    ASSERT_EQ(services.callsOf("log").size(), 1u);
    EXPECT_EQ(services.callsOf("log")[0].arg, "Card tapped.");
}
