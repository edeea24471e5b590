// The detector over a whole drag: strokes in order, what it reports and when.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "gestures/gestures.h"

using namespace gestures;
using D = AxisDirection;

namespace {

// A straight piece of a drag, fed in steps of at most 10.
struct Segment {
    // Window coordinates: positive dx goes right and positive dy goes down.
    double dx, dy;
};

// A detector as a screen uses it: the state lives on, the strokes come with
// every build.
struct Screen {
    // The callback made by build() captures this, so a Screen has to stay where it was
    // constructed; a copy or a moved one would still report into the old object.
    explicit Screen(std::vector<D> pattern) : pattern(std::move(pattern)) { build(); }
    // Replaces the strokes and the callback but leaves state alone, which is how a test can
    // rebuild in the middle of a drag.
    void build() {
        widget = CustomGestureDetector{makeStrokes(pattern), [this](bool v) {
                                           heard.push_back(v);
                                           heardWhileDown.push_back(down);
                                       }};
    }
    void press() {
        down = true;
        state.onPanStart(widget);
    }
    // Splits the segment by its longer axis, 130 becoming 13 deltas of 10. The size matters: a
    // stroke restarts its sum with the delta that starts it, so by tens it starts at 30, counts on
    // from 10 and passes 100 only at 130.
    void move(Segment s) {
        double x = 0, y = 0;
        const double length = std::max(std::abs(s.dx), std::abs(s.dy));
        const int steps = std::max(1, static_cast<int>(std::ceil(length / 10)));
        for (int i = 1; i <= steps; ++i) {
            // Each delta is the difference between two positions computed from the whole segment,
            // so rounding does not pile up over the steps.
            const double nx = s.dx * i / steps, ny = s.dy * i / steps;
            state.onPanUpdate(widget, {nx - x, ny - y});
            x = nx;
            y = ny;
        }
    }
    void release() {
        // Cleared before the call so that a report made by onPanEnd is recorded as heard after the
        // lift.
        down = false;
        state.onPanEnd(widget);
    }
    void drag(const std::vector<Segment>& path) {
        press();
        for (Segment s : path) move(s);
        release();
    }

    std::vector<D> pattern;
    CustomGestureDetector widget;
    CustomGestureDetectorState state;
    // Parallel lists: entry i of the second tells whether the finger was down when report i came.
    std::vector<bool> heard, heardWhileDown;
    bool down = false;
};

const std::vector<D> kHome{D::down, D::right, D::up};

}  // namespace

// A drag reports true once, reports false once, or stays silent, which an empty list stands for.
// In the 39 drift case the 170 is just enough: after seven steps the sum is -39 + 70 = 31 and the
// stroke starts, and the ten steps left bring it from 10 to 110. With up twice, 240 leaves the
// second stroke 110, which ends at 90; 260 gives both their 130.
TEST(Detector, OneDragEndsInOneOfThreeOutcomes) {
    struct Case {
        const char* what;
        std::vector<D> pattern;
        std::vector<Segment> path;
        std::vector<bool> heard;
    };
    // clang-format off
    const Case cases[] = {
        {"the whole pattern", kHome, {{0, 130}, {130, 0}, {0, -130}}, {true}},
        {"the pattern, then more: the end adds nothing", kHome, {{0, 130}, {130, 0}, {0, -130}, {-300, 0}},
         {true}},
        {"never 25 along the first stroke", kHome, {{0, 24}, {200, 0}}, {false}},
        {"a click", kHome, {}, {false}},
        {"the first stroke only", kHome, {{0, 300}}, {false}},
        {"the last stroke exactly 100 after its start", kHome, {{0, 130}, {130, 0}, {0, -25}, {0, -75}}, {false}},
        {"the strokes out of order", kHome, {{130, 0}, {0, 130}, {0, -130}}, {false}},
        {"the current stroke drifts 40 sideways: heard only at the end", kHome,
         {{0, 130}, {30, 0}, {0, 40}, {200, 0}, {0, -200}}, {false}},
        {"the finished stroke drifts 40 before the next starts: silence", kHome,
         {{0, 130}, {-40, 0}, {300, 0}, {0, -300}}, {}},
        {"the finished stroke drifts 39 and the next starts: it goes on", kHome,
         {{0, 130}, {-39, 0}, {170, 0}, {0, -130}}, {true}},
        {"left, up, right", {D::left, D::up, D::right}, {{-130, 0}, {0, -130}, {130, 0}}, {true}},
        {"one stroke is a pattern too", {D::left}, {{-140, 0}}, {true}},
        {"the same direction twice needs two full strokes", {D::up, D::up}, {{0, -240}}, {false}},
        {"the same direction twice, far enough", {D::up, D::up}, {{0, -260}}, {true}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen screen(c.pattern);
        screen.drag(c.path);
        EXPECT_EQ(screen.heard, c.heard);
        // Holds for every outcome, the silent one included.
        EXPECT_FALSE(screen.state.active);
    }
}

TEST(Detector, SuccessIsHeardWhileTheFingerIsStillDown) {
    Screen screen(kHome);
    screen.drag({{0, 130}, {130, 0}, {0, -130}});
    EXPECT_EQ(screen.heardWhileDown, std::vector<bool>{true});
    // One past the last stroke of the pattern, and the release does not set it back.
    EXPECT_EQ(screen.state.index, 3);
}

TEST(Detector, EveryDragStartsAgainFromTheFirstStroke) {
    Screen screen(kHome);
    screen.drag({{0, 130}, {130, 0}});  // two strokes, then the finger lifts
    // Had the place survived the lift, this stroke would complete the pattern and report true.
    screen.drag({{0, -130}});           // the third alone is not the pattern
    EXPECT_EQ(screen.heard, (std::vector<bool>{false, false}));
    screen.drag({{0, 130}, {130, 0}, {0, -130}});
    screen.drag({{0, 130}, {130, 0}, {0, -130}});
    EXPECT_EQ(screen.heard, (std::vector<bool>{false, false, true, true}));
}

// Without onPanStart the state is not active, so even a full pattern goes unheard and the release
// reports no failure.
TEST(Detector, MovesWithoutAPressAreIgnored) {
    Screen screen(kHome);
    screen.move({0, 130});
    screen.move({130, 0});
    screen.move({0, -130});
    screen.release();
    EXPECT_TRUE(screen.heard.empty());
}

// The place in the pattern lives in the state, while the distance covered lives in the strokes, so
// a rebuild loses only the latter.
TEST(Detector, ABuildMidDragKeepsThePlaceAndRestartsTheStroke) {
    Screen screen(kHome);
    screen.press();
    screen.move({0, 130});  // first stroke done
    screen.move({60, 0});   // half of the second
    screen.build();         // fresh strokes, same state
    EXPECT_EQ(screen.state.index, 1);
    EXPECT_TRUE(screen.state.active);
    // Counted from the build, the new stroke starts at 30 and stands at 40 after these 60; the
    // next 70 bring it to 110.
    screen.move({60, 0});  // the new second stroke is short of complete
    EXPECT_EQ(screen.state.index, 1);
    screen.move({70, 0});
    EXPECT_EQ(screen.state.index, 2);
    screen.move({0, -130});
    EXPECT_EQ(screen.heard, std::vector<bool>{true});
}
