// Drop-down lists and the driver around them: the driver's wheel, pick and
// texts give what the window gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/drive.h"
#include "app/driver.h"

namespace app {
namespace {

struct Script {
    int status = 0;
    std::vector<std::string> lines;
    std::string out;
    std::vector<std::string> starting(const std::string& prefix) const {
        std::vector<std::string> v;
        for (const std::string& l : lines)
            if (l.starts_with(prefix)) v.push_back(l.substr(prefix.size()));
        return v;
    }
};

Script runScript(const std::string& script) {
    testing::qtApp();
    std::istringstream in(script);
    std::ostringstream out;
    Script r;
    r.status = drive::run(in, out, {});
    r.out = out.str();
    std::istringstream lines(r.out);
    for (std::string l; std::getline(lines, l);) r.lines.push_back(l);
    return r;
}

struct Window {
    int width, height;
    const char* platform;
};
std::string PrintTo(const Window& w) {
    return std::to_string(w.width) + "x" + std::to_string(w.height) + "_" + w.platform;
}
void PrintTo(const Window& w, std::ostream* os) { *os << PrintTo(w); }

// A phone's window on each platform, and a small desktop's.
const Window kWindows[] = {{390, 844, "linux"}, {390, 844, "ios"}, {390, 844, "android"}, {1366, 768, "linux"}};

class DropListDrive : public ::testing::TestWithParam<Window> {
protected:
    std::string start() const {
        const Window& w = GetParam();
        return "size " + std::to_string(w.width) + " " + std::to_string(w.height) + "\nplatform " + w.platform + "\n";
    }
};

// Each notch moves the drawer as far as the window moves every view, 72 px.
TEST_P(DropListDrive, EachWheelNotchMovesTheDrawerAsInTheWindow) {
    Script r = runScript(start() +
                         "tap menu\n"
                         "wheel character-ganyu 0 -120\nscroll character-ganyu\n"
                         "wheel character-ganyu 0 -120\nscroll character-ganyu\n"
                         "wheel character-ganyu 0 -120\nscroll character-ganyu\n"
                         "wheel character-ganyu 0 120\nscroll character-ganyu\n");
    ASSERT_EQ(r.status, 0) << r.out;
    std::vector<std::string> ys;
    for (const std::string& l : r.starting("scroll: ")) ys.push_back(l.substr(0, l.find(" w=")));
    EXPECT_EQ(ys, (std::vector<std::string>{"x=0 y=72", "x=0 y=144", "x=0 y=216", "x=0 y=144"})) << r.out;
}

// A pick is over once its list has gone: the box it covered takes the next tap.
TEST_P(DropListDrive, APickReturnsOnceTheListHasGone) {
    Script r = runScript(start() +
                         "pick enemytype Azhdaha\n"
                         "tap enemytype\n"
                         "texts\n"
                         "back\n"
                         "pick artifact4mainstatcat Elemental Mastery\n"
                         "tap artifact4mainstatcat\n"
                         "get enemytype artifact4mainstatcat\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), "text: Azhdaha"), r.lines.end()) << r.out;
    EXPECT_EQ(r.starting("artifact4mainstatcat="), std::vector<std::string>{"4"}) << r.out;
}

// A damage row's header text under the pointer shows once (its editor's glyphs
// over the text's own, hidden ones) and reads once. Two taps open and close the
// row again, and leave the pointer on its title.
TEST_P(DropListDrive, AHoveredHeaderTextReadsOnce) {
    Script r = runScript(start() +
                         "texts frostflake\n"
                         "tap frostflake/title\n"
                         "tap frostflake/title\n"
                         "texts frostflake\n");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto texts = r.starting("text: ");
    ASSERT_EQ(texts.size() % 2, 0u) << r.out;
    const std::vector<std::string> before(texts.begin(), texts.begin() + texts.size() / 2),
        after(texts.begin() + texts.size() / 2, texts.end());
    EXPECT_EQ(after, before) << r.out;
    EXPECT_EQ(std::count(before.begin(), before.end(), "Expectation:"), 1) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Windows, DropListDrive, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return PrintTo(info.param); });

}  // namespace
}  // namespace app
