// The sub-stat editor's five operations on the state: values, bounds, rounding,
// the four-tick limit and where the rebuild trigger runs. Every case runs on all
// five pieces; fields are set and read by name through the registry, so the
// operations' own field table is checked against the field names as well.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "calc/state/registry.h"
#include "calc/state/state.h"
#include "calc/substats.h"

namespace calc {
namespace {

using Snapshot = std::map<std::string, double>;

std::string fieldName(int piece, int row, bool tick = false) {
    return substatPrefix(piece) + std::string(substatRows()[std::size_t(row)].stem) + (tick ? "On" : "");
}

void setField(MyHomePageState& s, const std::string& name, double v) {
    const FieldInfo* f = findField(name);
    ASSERT_NE(f, nullptr) << name;
    if (auto* d = std::get_if<double MyHomePageState::*>(&f->member)) s.** d = v;
    else if (auto* i = std::get_if<int MyHomePageState::*>(&f->member)) s.** i = int(v);
    else if (auto* b = std::get_if<bool MyHomePageState::*>(&f->member)) s.** b = v != 0;
    else FAIL() << name;
}

// Every value, switch and count of the five pieces' sub stats, by name.
Snapshot subStatFields(const MyHomePageState& s) {
    Snapshot out;
    for (const FieldInfo& f : fieldRegistry()) {
        const std::string name(f.name);
        if (name.size() < 5 || name.compare(0, 4, "stat") != 0 || name[4] < '1' || name[4] > '5') continue;
        if (auto* d = std::get_if<double MyHomePageState::*>(&f.member)) out[name] = s.**d;
        else if (auto* i = std::get_if<int MyHomePageState::*>(&f.member)) out[name] = s.**i;
        else if (auto* b = std::get_if<bool MyHomePageState::*>(&f.member)) out[name] = s.**b;
    }
    return out;
}

// The names whose values differ between two snapshots.
std::vector<std::string> changed(const Snapshot& before, const Snapshot& after) {
    std::vector<std::string> out;
    for (const auto& [name, v] : after)
        if (before.at(name) != v || std::signbit(before.at(name)) != std::signbit(v)) out.push_back(name);
    return out;
}

// Counts the trigger's calls and what the row held at the first one.
struct TriggerLog {
    const MyHomePageState* s = nullptr;
    int piece = 0, row = 0;
    int calls = 0;
    double valueAtCall = -1;
    bool tickAtCall = false;
    Rebuild fn() {
        return [this] {
            if (calls++ == 0) {
                valueAtCall = substatValue(*s, piece, row);
                tickAtCall = substatTicked(*s, piece, row);
            }
        };
    }
};

TEST(SubStats, EveryPieceHasTenFieldsAndACountUnderItsPrefix) {
    ASSERT_EQ(subStatFields(MyHomePageState{}).size(), 5u * 21u);
    const char* stems[] = {"atkpercent", "hppercent", "defpercent", "CRpercent", "CDpercent",
                           "EM",         "ERpercent", "hp",         "atk",       "def"};
    for (int row = 0; row < kSubStatRowCount; ++row) EXPECT_EQ(substatRows()[std::size_t(row)].stem, stems[row]);
    // Each operation reaches exactly the field of its name: a step up on a fresh
    // state moves that one value and nothing else.
    for (int piece = 1; piece <= kSubStatPieces; ++piece)
        for (int row = 0; row < kSubStatRowCount; ++row) {
            MyHomePageState s;
            const Snapshot before = subStatFields(s);
            increasesubstat(s, piece, row, {});
            EXPECT_EQ(changed(before, subStatFields(s)), std::vector<std::string>{fieldName(piece, row)});
        }
}

enum class Op { Slide, Up, Down, Tap };

struct ValueCase {
    const char* what;
    int row;
    double start;
    Op op;
    double position;  // Slide only
    double want;
    const char* text;  // the value as the row shows it afterwards
};

const ValueCase kValueCases[] = {
    // Slider: decimals to the nearest tenth of the exact binary value, integers cut.
    {"slide, 12.35 lies below the half", 0, 0, Op::Slide, 12.35, 12.3, "12.3"},
    {"slide, exact half goes up", 0, 0, Op::Slide, 0.25, 0.3, "0.3"},
    {"slide 12.36", 0, 0, Op::Slide, 12.36, 12.4, "12.4"},
    {"slide 0.04", 4, 7.5, Op::Slide, 0.04, 0.0, "0.0"},
    {"slide to a decimal row's end", 2, 0, Op::Slide, 43.8, 43.8, "43.8"},
    {"slide, integer fraction cut", 5, 0, Op::Slide, 137.99, 137, "137"},
    {"slide to an integer row's end", 5, 0, Op::Slide, 138, 138, "138"},
    {"slide flat HP", 7, 0, Op::Slide, 113.99, 113, "113"},
    {"slide past the end stores the end", 3, 0, Op::Slide, 30, 23.4, "23.4"},
    // Arrow up: bounded by the row's maximum, tested before the step.
    {"up to the maximum", 0, 34.7, Op::Up, 0, 34.8, "34.8"},
    {"up at the maximum", 0, 34.8, Op::Up, 0, 34.8, "34.8"},
    {"up past the maximum stores it", 0, 34.75, Op::Up, 0, 34.8, "34.8"},
    {"up past 39 stores 39", 6, 38.95, Op::Up, 0, 39, "39.0"},
    {"up beyond the range keeps the value", 3, 30.0, Op::Up, 0, 30.0, "30.0"},
    {"up from between tenths", 0, 12.34, Op::Up, 0, 12.4, "12.4"},
    {"up from 5.44", 1, 5.44, Op::Up, 0, 5.5, "5.5"},
    {"up integer", 5, 137, Op::Up, 0, 138, "138"},
    {"up flat HP at its maximum", 7, 1794, Op::Up, 0, 1794, "1794"},
    // Arrow down: bounded by 0.
    {"down from beyond the range", 3, 30.0, Op::Down, 0, 29.9, "29.9"},
    {"down to zero", 0, 0.1, Op::Down, 0, 0.0, "0.0"},
    {"down at zero", 0, 0, Op::Down, 0, 0.0, "0.0"},
    {"down past zero stores zero", 0, 0.04, Op::Down, 0, 0.0, "0.0"},
    {"down from between tenths", 0, 12.34, Op::Down, 0, 12.2, "12.2"},
    {"down from 5.44", 4, 5.44, Op::Down, 0, 5.3, "5.3"},
    {"down integer", 9, 5, Op::Down, 0, 4, "4"},
    {"down integer at zero", 8, 0, Op::Down, 0, 0, "0"},
    // A tap changes nothing; a value with more digits shows them all.
    {"tap", 4, 12.345, Op::Tap, 0, 12.345, "12.345"},
    {"tap on a whole decimal", 6, 10, Op::Tap, 0, 10, "10.0"},
};

TEST(SubStats, ValueOperationsOnEveryPiece) {
    for (int piece = 1; piece <= kSubStatPieces; ++piece)
        for (const ValueCase& c : kValueCases) {
            SCOPED_TRACE(std::string(c.what) + ", piece " + std::to_string(piece));
            auto s = std::make_unique<MyHomePageState>();
            setField(*s, fieldName(piece, c.row), c.start);
            const Snapshot before = subStatFields(*s);
            TriggerLog log{s.get(), piece, c.row};
            switch (c.op) {
            case Op::Slide: slidesubstat(*s, piece, c.row, c.position, log.fn()); break;
            case Op::Up: increasesubstat(*s, piece, c.row, log.fn()); break;
            case Op::Down: decreasesubstat(*s, piece, c.row, log.fn()); break;
            case Op::Tap: tapsubstat(log.fn()); break;
            }
            EXPECT_DOUBLE_EQ(substatValue(*s, piece, c.row), c.want);
            EXPECT_EQ(substatValueText(*s, piece, c.row), c.text);
            // The trigger runs once, whether or not the value moved, after the write.
            EXPECT_EQ(log.calls, 1);
            if (c.op != Op::Tap) {
                EXPECT_DOUBLE_EQ(log.valueAtCall, c.want);
            }
            // Only the row's own value may change; its switch stays off.
            for (const std::string& name : changed(before, subStatFields(*s)))
                EXPECT_EQ(name, fieldName(piece, c.row));
            EXPECT_FALSE(substatTicked(*s, piece, c.row));
        }
}

struct TickCase {
    const char* what;
    std::vector<int> on;  // rows switched on beforehand (as an import leaves them)
    int countBefore;      // the stored count beforehand, possibly stale
    int row;
    bool ticked;
    bool accepted;
    int countAfter;
};

const TickCase kTickCases[] = {
    {"first tick", {}, 0, 0, true, true, 1},
    {"fourth tick", {0, 1, 2}, 3, 5, true, true, 4},
    {"fifth tick refused", {0, 1, 2, 3}, 4, 9, true, false, 4},
    {"untick at four", {0, 1, 2, 3}, 4, 1, false, true, 3},
    {"untick below four", {4, 6}, 2, 6, false, true, 1},
    // After an import the stored count may be anything; the switches decide.
    {"fifth tick refused with a stale count of 0", {0, 5, 7, 8}, 0, 2, true, false, 0},
    {"untick with a stale count of 0 gives 0", {3}, 0, 3, false, true, 0},
    {"tick with a stale count of 4 and no switch on", {}, 4, 4, true, true, 1},
    {"ticking a row already on at four", {0, 1, 2, 3}, 4, 2, true, true, 4},
};

TEST(SubStats, TickLimitCountsTheSwitchesOnEveryPiece) {
    for (int piece = 1; piece <= kSubStatPieces; ++piece)
        for (const TickCase& c : kTickCases) {
            SCOPED_TRACE(std::string(c.what) + ", piece " + std::to_string(piece));
            auto s = std::make_unique<MyHomePageState>();
            for (int r : c.on) setField(*s, fieldName(piece, r, true), 1);
            setField(*s, substatPrefix(piece) + "count", c.countBefore);
            setField(*s, fieldName(piece, c.row), 5);  // the value is kept through ticks
            const Snapshot before = subStatFields(*s);
            TriggerLog log{s.get(), piece, c.row};
            ticksubstat(*s, piece, c.row, c.ticked, log.fn());

            const bool wasOn = before.at(fieldName(piece, c.row, true)) != 0;
            EXPECT_EQ(substatTicked(*s, piece, c.row), c.accepted ? c.ticked : wasOn);
            EXPECT_EQ(subStatFields(*s).at(substatPrefix(piece) + "count"), c.countAfter);
            EXPECT_EQ(substatValue(*s, piece, c.row), 5);
            // A refused tick writes nothing and calls nothing; an accepted one
            // calls the trigger once, with the switch already written.
            EXPECT_EQ(log.calls, c.accepted ? 1 : 0);
            if (c.accepted) {
                EXPECT_EQ(log.tickAtCall, c.ticked);
            } else {
                EXPECT_TRUE(changed(before, subStatFields(*s)).empty());
            }
            EXPECT_LE(substatTicks(*s, piece), kMaxSubStatTicks);
        }
}

TEST(SubStats, EachPieceHasItsOwnFourTicks) {
    MyHomePageState s;
    int calls = 0;
    const Rebuild count = [&] { ++calls; };
    for (int piece = 1; piece <= kSubStatPieces; ++piece) {
        for (int row = 0; row < kSubStatRowCount; ++row) ticksubstat(s, piece, row, true, count);
        EXPECT_EQ(substatTicks(s, piece), 4);
        EXPECT_EQ(subStatFields(s).at(substatPrefix(piece) + "count"), 4);
        // Untick one, and the next row may be ticked again.
        ticksubstat(s, piece, 1, false, count);
        ticksubstat(s, piece, 9, true, count);
        EXPECT_TRUE(substatTicked(s, piece, 9));
        EXPECT_FALSE(substatTicked(s, piece, 4));
    }
    EXPECT_EQ(calls, 5 * (4 + 2));
}

TEST(SubStats, NoRowOutsideTheFivePiecesAndTenRows) {
    struct Where {
        int piece, row;
    };
    for (Where w : {Where{0, 0}, Where{6, 0}, Where{1, -1}, Where{5, 10}}) {
        MyHomePageState s;
        const Snapshot before = subStatFields(s);
        int calls = 0;
        const Rebuild count = [&] { ++calls; };
        slidesubstat(s, w.piece, w.row, 3, count);
        increasesubstat(s, w.piece, w.row, count);
        decreasesubstat(s, w.piece, w.row, count);
        ticksubstat(s, w.piece, w.row, true, count);
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(changed(before, subStatFields(s)).empty());
        EXPECT_EQ(substatValueText(s, w.piece, w.row), "");
        EXPECT_EQ(substatTicks(s, w.piece), 0);
    }
}

TEST(SubStats, RoundToTenth) {
    struct Case {
        double in, out;
    };
    for (Case c : {Case{12.35, 12.3}, Case{0.25, 0.3}, Case{12.36, 12.4}, Case{34.7 + 0.1, 34.8}, Case{-0.25, -0.3},
                   Case{0.04, 0.0}, Case{5.0, 5.0}})
        EXPECT_EQ(roundToTenth(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace calc
