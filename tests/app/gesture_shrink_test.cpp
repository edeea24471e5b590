// The cut of a failing gesture script, with made-up replays: a script fails
// while it holds the lines its fault needs, in their order, and (where a case
// asks) every finger that lands lifts again, as the driver needs.
#include "gesture_shrink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace app::testing {
namespace {

using Lines = GestureScript::Lines;

bool holdsInOrder(const Lines& lines, const Lines& needed) {
    auto at = lines.begin();
    for (const std::string& n : needed) {
        at = std::find(at, lines.end(), n);
        if (at == lines.end()) return false;
        ++at;
    }
    return true;
}

// Every `down N` lifted by an `up N` after it, and no finger moved or lifted
// while it is not down.
bool fingersWhole(const Lines& lines) {
    std::map<char, bool> down;
    for (const std::string& l : lines) {
        const std::string command = l.substr(0, l.find(' '));
        if (command != "down" && command != "move" && command != "up") continue;
        const char n = l[command.size() + 1];
        if ((command == "down") == down[n]) return false;
        if (command != "move") down[n] = command == "down";
    }
    return std::none_of(down.begin(), down.end(), [](const auto& d) { return d.second; });
}

GestureScript sample() {
    GestureScript s;
    s.head = {"platform linux", "size 992 700", "file cancel", "file cancel", "wait"};
    for (const char* key : {"menu", "setA", "importfromuid"})
        s.scenes.push_back({{"back", "wait", std::string("tap ") + key, "wait 3000"},
                            {{"down 1 10 10", "move 1 0,40", "up 1", "wait 3000"},
                             {"down 1 3 389", "down 2 382 261", "move 2 0,79", "up 2", "down 3 4 621",
                              "move 1 0,44 slow", "up 3", "up 1", "wait 3000"},
                             {"wheelat 5 5 0 -120", "wheelat 5 5 0 -120", "wait 3000"}}});
    return s;
}

TEST(GestureShrink, KeepsWhatTheFaultNeedsAlone) {
    struct Case {
        const char* what;
        Lines needed;
        bool wholeFingers;
        Lines expected;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"a line of a step in the last scene; the window's size and platform stay",
         {"size 992 700", "tap importfromuid", "move 2 0,79"}, false,
         {"platform linux", "size 992 700", "tap importfromuid", "move 2 0,79"}},
        {"a finger's lines go with it, the other fingers' lines go",
         {"tap importfromuid", "down 3 4 621", "wait 3000"}, true,
         {"platform linux", "size 992 700", "tap importfromuid", "down 3 4 621", "up 3", "wait 3000"}},
        {"two steps of different scenes",
         {"tap menu", "wheelat 5 5 0 -120", "tap setA", "down 1 10 10"}, true,
         {"platform linux", "size 992 700", "tap menu", "wheelat 5 5 0 -120", "tap setA", "down 1 10 10", "up 1"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int replays = 0;
        const StillFails fails = [&](const Lines& lines) {
            ++replays;
            return holdsInOrder(lines, c.needed) && (!c.wholeFingers || fingersWhole(lines));
        };
        EXPECT_EQ(shrink(sample(), fails, 1000).lines(), c.expected);
        EXPECT_LE(replays, 200);
    }
}

TEST(GestureShrink, ReplaysNoMoreThanItMay) {
    for (int tries : {0, 1, 7}) {
        int replays = 0;
        const GestureScript cut = shrink(
            sample(),
            [&](const Lines& lines) {
                ++replays;
                return holdsInOrder(lines, {"move 2 0,79"});
            },
            tries);
        EXPECT_EQ(replays, tries);
        EXPECT_TRUE(holdsInOrder(cut.lines(), {"move 2 0,79"}));
    }
}

}  // namespace
}  // namespace app::testing
