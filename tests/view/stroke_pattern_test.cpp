// The stroke pattern over the home screen's panel grid: drags reach the
// detector through the grid's stroke area, and the pattern switches the
// unreleased-content mode on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "texts_support.h"
#include "view/home/home.h"
#include "view/home/slots.h"
#include "view/testing/harness.h"

using view::Pan;
using view::testing::Harness;

namespace {

// Serves both as the English text of the snack bar and as its key in the translation tables.
constexpr const char* kSnack = "Unreleased Content Mode Activated";

// The drag helpers return void because ASSERT_TRUE needs it. A failed assertion leaves only the
// helper, and the calling test carries on.
void press(Harness& h) { ASSERT_TRUE(h.fire("strokes", Pan{Pan::Start, 0, 0})); }
void release(Harness& h) { ASSERT_TRUE(h.fire("strokes", Pan{Pan::End, 0, 0})); }
// A straight move in steps of 10.
void move(Harness& h, double dx, double dy) {
    // The longer axis sets the number of steps: 130 gives 13 moves of 10, sent as offsets and not
    // as positions. A distance under 10 gives 0 steps, so no move is sent and the division in the
    // loop is not reached.
    const int steps = static_cast<int>(std::max(std::abs(dx), std::abs(dy)) / 10);
    for (int i = 0; i < steps; ++i) ASSERT_TRUE(h.fire("strokes", Pan{Pan::Move, dx / steps, dy / steps}));
}

// Counts exact matches only, so other lines in the same log do not disturb the result.
int count(const std::vector<view::testing::RecordingServices::Call>& calls, const std::string& arg) {
    int n = 0;
    for (const auto& c : calls) n += c.arg == arg;
    return n;
}

}  // namespace

TEST(StrokePattern, DrawnOverTheGridSwitchesTheModeOnAtOnce) {
    Harness h(view::buildHome);
    ASSERT_FALSE(h.store.state().spoilermode);
    press(h);
    move(h, 0, 130);
    h.store.update({});  // another control rebuilds the screen mid-drag: the place is kept
    move(h, 130, 0);
    // Read after the empty update, so the pass that update caused is left out and the one extra
    // pass below belongs to the recognition alone.
    const unsigned passes = h.store.passCount();
    move(h, 0, -130);

    // Heard while the finger is still down: flag, console line, red snack bar, one pass.
    EXPECT_TRUE(h.store.state().spoilermode);
    // The last stroke goes on in steps of 10 until its full 130, and still the mode may be
    // reported only once for the whole drag.
    EXPECT_EQ(count(h.services.callsOf("log"), "spoilermode:true"), 1);
    auto snack = h.services.visibleSnack();
    ASSERT_TRUE(snack.has_value());
    EXPECT_EQ(snack->arg, kSnack);
    EXPECT_EQ(snack->snack, view::SnackKind::Error);
    EXPECT_EQ(h.store.passCount(), passes + 1);

    release(h);  // the end of a recognised drag reports nothing
    EXPECT_EQ(h.services.callsOf("snack").size(), 1u);
    EXPECT_EQ(h.store.passCount(), passes + 1);

    // Every new drawing repeats it all; the flag simply stays on.
    press(h);
    move(h, 0, 130);
    move(h, 130, 0);
    move(h, 0, -130);
    release(h);
    EXPECT_EQ(count(h.services.callsOf("log"), "spoilermode:true"), 2);
    EXPECT_EQ(h.services.callsOf("snack").size(), 2u);
    // The second bar waits for the first: closing one leaves the other.
    EXPECT_EQ(h.services.callsOf("snack").back().arg2, "waits");
    // Hiding the first bar brings up the waiting one with the same text; only the second call
    // leaves none visible.
    h.services.hideSnackBar();
    ASSERT_TRUE(h.services.visibleSnack().has_value());
    EXPECT_EQ(h.services.visibleSnack()->arg, kSnack);
    h.services.hideSnackBar();
    EXPECT_FALSE(h.services.visibleSnack().has_value());
}

TEST(StrokePattern, DragsShortOfThePatternChangeNothing) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> path;
    };
    // Paths are offsets with y growing downwards, so {0, 130} is down and {0, -130} is up. The
    // last case contains down, right and up, but its 40 to the left after the first stroke has to
    // spoil the drawing even though 200 to the right follows.
    const Case cases[] = {
        {"a click", {}},
        {"two strokes of three", {{0, 130}, {130, 0}}},
        {"the strokes out of order", {{130, 0}, {0, 130}, {0, -130}}},
        {"the finished stroke drifts away", {{0, 130}, {-40, 0}, {200, 0}, {0, -130}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new harness per case keeps progress from one drag out of the next.
        Harness h(view::buildHome);
        const unsigned passes = h.store.passCount();
        press(h);
        for (auto [dx, dy] : c.path) move(h, dx, dy);
        release(h);
        EXPECT_FALSE(h.store.state().spoilermode);
        // Stricter than looking for a snack bar: the drag may not call any recorded service, not
        // even the log.
        EXPECT_TRUE(h.services.calls.empty());
        // Following a drag must not lay the screen out by itself, or every small move over the
        // grid would cost a pass.
        EXPECT_EQ(h.store.passCount(), passes);
    }
}

TEST(StrokePattern, TheSnackBarTextIsTranslated) {
    for (const char* tag : {"en", "zh-Hans-CN", "ja-JP"}) {
        SCOPED_TRACE(tag);
        const auto table = texts_test::langTable(tag);
        // Must come before the lookup below: the table is const, and operator[] on a const JSON
        // object is undefined for a key that is not there.
        ASSERT_TRUE(table.contains(kSnack));
        Harness h(view::buildHome, 1280, 800, texts_test::markedTranslator(table));
        press(h);
        move(h, 0, 130);
        move(h, 130, 0);
        move(h, 0, -130);
        auto snack = h.services.visibleSnack();
        ASSERT_TRUE(snack.has_value());
        // The marked translator wraps what it translates in brackets, so text that bypassed it
        // would fail here, even in English where both wordings could be the same.
        EXPECT_EQ(snack->arg, "[[" + table[kSnack].get<std::string>() + "]]");
    }
}

TEST(StrokePattern, ThePatternIsASettingOfThreeDirections) {
    using D = gestures::AxisDirection;
    struct Case {
        const char* setting;
        std::vector<D> strokes;
    };
    const std::vector<D> fallback{D::down, D::right, D::up};
    // Names are read regardless of case and of spaces after the commas, and a direction may
    // repeat. A wrong count or an unknown word discards the whole setting: "down,sideways,up"
    // gives down, right, up and not the two words that were understood.
    const Case cases[] = {
        {"left,up,right", {D::left, D::up, D::right}},
        {"Up, Up, Down", {D::up, D::up, D::down}},
        {"down,right", fallback},
        {"down,right,up,left", fallback},
        {"down,sideways,up", fallback},
        {"", fallback},
    };
    for (const Case& c : cases) {
        view::BuildSettings settings;
        settings.strokePattern = c.setting;
        view::Env env;
        // The environment holds only a pointer, so settings has to outlive it; both are made anew
        // for each case.
        env.settings = &settings;
        std::vector<D> got;
        for (const auto& stroke : view::home::homeStrokes(env)) {
            // The strokes come through a base pointer, and the direction can be read only from a
            // GestureLine. Another kind of stroke yields null and ends the test before it is used.
            auto* line = dynamic_cast<const gestures::GestureLine*>(stroke.get());
            ASSERT_NE(line, nullptr);
            // Strokes have to be handed out fresh, with no progress recorded, or a drag could
            // start half recognised.
            EXPECT_FALSE(line->started || line->completed || line->failed);
            got.push_back(line->direction);
        }
        EXPECT_EQ(got, c.strokes) << c.setting;
    }
}
