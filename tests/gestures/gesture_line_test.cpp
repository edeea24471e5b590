// One straight stroke: where it starts, fails and completes, in every direction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gestures/gestures.h"

using namespace gestures;

namespace {

// A delta given along the stroke's direction and across it, turned into window
// coordinates for the direction.
struct Step {
    // Positive along follows the stroke. Across keeps its window sign: right for vertical strokes,
    // down for horizontal ones.
    double along, across;
};

// Window y grows downwards, so up negates along: {25, 40} becomes {40, -25}. Across is not
// mirrored between opposite directions, which does no harm because drift counts the same to either
// side.
Offset toWindow(AxisDirection d, Step s) {
    switch (d) {
    case AxisDirection::up: return {s.across, -s.along};
    case AxisDirection::right: return {s.along, s.across};
    case AxisDirection::down: return {s.across, s.along};
    case AxisDirection::left: return {-s.along, s.across};
    }
    // Reached only by a value outside the four enumerators, as each case returns.
    return {};
}

const char* name(AxisDirection d) {
    switch (d) {
    case AxisDirection::up: return "up";
    case AxisDirection::right: return "right";
    case AxisDirection::down: return "down";
    case AxisDirection::left: return "left";
    }
    return "?";
}

constexpr AxisDirection kAll[] = {AxisDirection::up, AxisDirection::right, AxisDirection::down, AxisDirection::left};

// Steps and expected sums are both written relative to the stroke, so one case serves all four
// directions.
struct LineCase {
    const char* what;
    std::vector<Step> steps;
    bool started, completed, failed;
    Step sums;  // along and across sums at the end
};

// clang-format off
const LineCase kLineCases[] = {
    {"short of the start", {{24.9, 0}}, false, false, false, {24.9, 0}},
    {"the start includes 25, and that delta counts again", {{25, 0}}, true, false, false, {25, 0}},
    {"the start in small steps", {{10, 0}, {10, 0}, {5, 0}}, true, false, false, {5, 0}},
    {"moving back first only lowers the along sum", {{-10, 0}, {30, 0}}, false, false, false, {20, 0}},
    {"sideways before the start is forgotten at the start", {{0, 60}, {25, 0}}, true, false, false, {25, 0}},
    {"sideways with the starting delta counts", {{25, 39.9}}, true, false, false, {25, 39.9}},
    {"40 sideways after the start fails", {{25, 0}, {0, 40}}, true, false, true, {25, 40}},
    {"-40 sideways fails too", {{25, 0}, {0, -40}}, true, false, true, {25, -40}},
    {"39.9 sideways does not", {{25, 0}, {0, 39.9}}, true, false, false, {25, 39.9}},
    {"exactly 100 is not complete", {{25, 0}, {75, 0}}, true, false, false, {100, 0}},
    {"beyond 100 completes", {{25, 0}, {75, 0}, {0.1, 0}}, true, true, false, {100.1, 0}},
    {"a failed stroke ignores what follows", {{25, 0}, {0, 40}, {200, -40}}, true, false, true, {25, 40}},
    {"a complete stroke goes on summing and can still fail", {{30, 0}, {80, 0}, {0, 45}}, true, true, true, {110, 45}},
};
// clang-format on

}  // namespace

// The limits differ in kind: 25 along starts a stroke and 40 across fails it, both inclusive,
// whereas completing needs more than 100. At the start the sums are replaced by the starting
// delta, so steps of 10, 10 and 5 leave 5, not 25.
TEST(GestureLine, StartFailAndCompleteInEveryDirection) {
    for (AxisDirection d : kAll) {
        for (const LineCase& c : kLineCases) {
            SCOPED_TRACE(std::string(name(d)) + ": " + c.what);
            // A new line for each case, since a failed one ignores further updates.
            GestureLine line(d);
            for (Step s : c.steps) line.update(toWindow(d, s));
            EXPECT_EQ(line.started, c.started);
            EXPECT_EQ(line.completed, c.completed);
            EXPECT_EQ(line.failed, c.failed);
            // The line sums in window coordinates, so the expected sums take the same conversion
            // as the steps.
            Offset sums = toWindow(d, c.sums);
            // Sums such as 25 + 75 + 0.1 carry rounding, hence the margin.
            EXPECT_NEAR(line.gestureX(), sums.dx, 1e-9);
            EXPECT_NEAR(line.gestureY(), sums.dy, 1e-9);
        }
    }
}

TEST(GestureLine, FixedDistancesAndResetStartsOver) {
    GestureLine line(AxisDirection::left);
    EXPECT_EQ(line.direction, AxisDirection::left);
    EXPECT_EQ(line.strokeLength, 100.0);
    EXPECT_EQ(line.startDistance, 25.0);
    EXPECT_EQ(line.tolerance, 40.0);
    // Going left, -30 starts the stroke and becomes its sum; the next delta drifts 50 across,
    // beyond the tolerance of 40, and fails it.
    line.update({-30, 0});
    line.update({-80, 50});
    // Stops the test here if the flags are not set, because the checks after reset() would then
    // prove nothing.
    ASSERT_TRUE(line.started && line.failed);
    line.reset();
    EXPECT_FALSE(line.started || line.completed || line.failed);
    EXPECT_EQ(line.gestureX(), 0.0);
    EXPECT_EQ(line.gestureY(), 0.0);
    // 24 falls short of 25 only if nothing of the earlier distance is left.
    line.update({-24, 0});
    EXPECT_FALSE(line.started);
}

// Case and spaces around a name do not matter, but one empty or unknown name refuses the whole
// text instead of being skipped. Only a comma separates, so the text with semicolons is a single
// unknown name.
TEST(Directions, ParseTheBuildsPattern) {
    using D = AxisDirection;
    struct Case {
        const char* text;
        std::optional<std::vector<D>> want;
    };
    const Case cases[] = {
        {"down,right,up", std::vector<D>{D::down, D::right, D::up}},
        {" Left , UP,right ", std::vector<D>{D::left, D::up, D::right}},
        {"down", std::vector<D>{D::down}},
        {"", std::nullopt},
        {"down,,up", std::nullopt},
        {"down,sideways,up", std::nullopt},
        {"down;right;up", std::nullopt},
    };
    // Compares optionals, so a refused text differs from an accepted but empty list.
    for (const Case& c : cases) EXPECT_EQ(parseDirections(c.text), c.want) << c.text;
}
