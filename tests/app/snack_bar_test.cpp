// The red snack bar with a very long text and from the keyboard, through the
// driver: a path is cut in its middle (the whole goes to the console), a bar
// takes at most a third of the window and scrolls its text, its × lies in the
// window; Escape closes it when nothing above it takes the key, and its × is a
// Tab stop with the ring that Space presses.
#include <gtest/gtest.h>

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <sstream>

#include <sys/stat.h>

#include "app/qt_services.h"
#include "drive/lib/drive.h"
#include "drive/lib/driver.h"
#include "fake_content_server.h"
#include "layout_window.h"

namespace app {
namespace {

struct Printed {
    int status;
    std::vector<std::string> lines;
    bool has(const std::string& l) const { return std::find(lines.begin(), lines.end(), l) != lines.end(); }
    std::string starting(const std::string& head) const {
        for (const std::string& l : lines)
            if (l.starts_with(head)) return l;
        return {};
    }
    std::string all() const {
        std::string s;
        for (const std::string& l : lines) s += l.substr(0, 300) + "\n";
        return s;
    }
};

Printed run(const std::string& script) {
    testing::qtApp();
    std::istringstream in(script);
    std::ostringstream out;
    Printed r{drive::run(in, out), {}};
    std::istringstream read(out.str());
    for (std::string l; std::getline(read, l);) r.lines.push_back(l);
    return r;
}

std::size_t characters(const std::string& s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// "scroll: x=0 y=0 w=.. h=H view=WxV": H and V.
std::pair<double, double> heights(const std::string& line) {
    const std::size_t h = line.find(" h="), v = line.find('x', line.find("view="));
    if (h == std::string::npos || v == std::string::npos) return {0, 0};
    return {std::stod(line.substr(h + 3)), std::stod(line.substr(v + 1))};
}

TEST(SnackBar, AVeryLongPathIsCutInItsMiddleAndTheBarStaysClosable) {
    QTemporaryDir dir;
    // A real folder of 3,800 characters (below the system's limit for a path).
    QString deep = dir.path();
    for (int i = 0; i < 19; ++i) deep += QLatin1Char('/') + QString(200, QLatin1Char('e'));
    ASSERT_TRUE(QDir().mkpath(deep));
    const std::string pipe = deep.toStdString() + "/f.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const Printed r = run("size 390 844\nfile " + pipe + "\ntap importdata\ntap snackclose\n");
    EXPECT_EQ(r.status, 0) << r.all();
    const std::string red = r.starting("snack error: ");
    EXPECT_LE(characters(red), 13u + 22 + 120 + 24) << red;
    EXPECT_TRUE(red.starts_with("snack error: Error: could not read " + dir.path().toStdString() + "/eee")) << red;
    EXPECT_TRUE(red.ends_with("e…/f.txt: it is not a plain file")) << red;
    EXPECT_TRUE(r.has("log: cannot read " + pipe + ": it is not a plain file")) << r.all();
}

TEST(SnackBar, ALongTextScrollsInABarOfAThirdOfTheWindowAndLeavesThePageReachable) {
    testing::FakeContentServer server;
    server.videos = {
        {{"id", 1},
         {"attributes",
          {{"title", "t"}, {"user", "u"}, {"videolink", "ftp://video.example/" + std::string(3000, 'v')}}}}};
    for (const int height : {600, 844}) {
        SCOPED_TRACE(height);
        const Printed r = run("setting contentServer " + server.address() + "\nsize 390 " + std::to_string(height) +
                              "\nlocale zh-Hans-CN\ntap menu\ntap recommendedvideo\nwait\ntap video-0/openvideo\n"
                              "scroll snacktext\ntap back\nback\ntap snackclose\n");
        EXPECT_EQ(r.status, 0) << r.all();
        EXPECT_TRUE(r.starting("snack error: ").starts_with("snack error: 无法打开 ftp://video.example/vvv"))
            << r.all();
        const auto [text, view] = heights(r.starting("scroll: "));
        EXPECT_LE(view + 28, height / 3.0 + 0.5) << r.starting("scroll: ");
        EXPECT_GT(text, view) << "the text scrolls inside the bar";
    }
}

TEST(SnackBar, EscapeClosesItWhenNothingAboveTakesTheKeyAndItsCrossIsATabStop) {
    QTemporaryDir dir;
    const std::string red = "size 1366 768\nfile " + dir.path().toStdString() + "\ntap importdata\n";
    struct Case {
        const char* name;
        std::string then;
        std::vector<std::string> expected;  // lines, in order, that the run prints
        int status;
    };
    // clang-format off
    const Case cases[] = {
        {"Escape", "key Escape\ntap snackclose\n", {}, 1},
        {"the drawer takes the first Escape", "tap menu\nkey Escape\nfocus\ntap snackclose\n", {"focus: menu"}, 0},
        // Back from a page the drawer shows again, and takes the next Escape.
        {"a page and the drawer take the first two", "tap menu\ntap paneldojo\nkey Escape\nkey Escape\ntap snackclose\n",
         {}, 0},
        {"a page, the drawer, then the bar",
         "tap menu\ntap paneldojo\nkey Escape\nkey Escape\nkey Escape\ntap snackclose\n", {}, 1},
        // The focus goes back to the control it came from (the menu button, which
        // a click gave it, the window's first stop).
        {"Tab to the cross, Space", "tap menu\nkey Escape\nkey Shift+Tab\nfocus\nkey Space\nfocus\ntap snackclose\n",
         {"focus: snackclose", "focus: menu"}, 1},
        {"Tab to the cross, Return", "tap menu\nkey Escape\nkey Shift+Tab\nkey Return\ntap snackclose\n", {}, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Printed r = run(red + c.then);
        EXPECT_EQ(r.status, c.status) << r.all();
        if (c.status == 1) {
            EXPECT_TRUE(r.lines.back().ends_with("no visible item with the key snackclose")) << r.all();
        }
        for (const std::string& l : c.expected) EXPECT_TRUE(r.has(l)) << l << "\n" << r.all();
    }
}

class SnackBarWindow : public testing::HomeWindow {};

TEST_F(SnackBarWindow, TheCrossReachedByTabShowsTheRingWhole) {
    for (const int width : {1366, 390}) {
        start(width, 844);
        application->services().showSnackBar("Error: " + std::string(2000, 'x'), view::SnackKind::Error);
        ASSERT_TRUE(driver->waitStill()) << width;  // the bar is in, the pages made room for it
        driver->key(Qt::Key_Tab);
        driver->key(Qt::Key_Backtab, {}, Qt::ShiftModifier);
        QQuickItem* focus = application->window()->activeFocusItem();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->objectName(), QStringLiteral("snackclose"));
        EXPECT_TRUE(testing::focusRingWhole(application->window())) << width;
        // Closed by Space, it gives the focus back to the menu button, ringed.
        driver->key(Qt::Key_Space, QStringLiteral(" "));
        testing::waitUntil([&] {
            QQuickItem* f = application->window()->activeFocusItem();
            return f && f->objectName() == QStringLiteral("menubutton");
        });
        focus = application->window()->activeFocusItem();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->objectName(), QStringLiteral("menubutton"));
        auto* ring = application->window()->findChild<QQuickItem*>(QStringLiteral("focusring"));
        ASSERT_NE(ring, nullptr);
        EXPECT_TRUE(ring->isVisible() && ring->parentItem() == focus) << width;
    }
}

// At 1366x768 Share Build, reached by Tab, stands at the foot of the page; Space
// on it without a server brings up the red bar there. The page moves it and its
// ring clear of the bar at once, not at the next Tab.
TEST_F(SnackBarWindow, ABarThatComesUpOverTheFocusedControlMovesItClearAtOnce) {
    start(1366, 768);
    QQuickWindow* window = application->window();
    QQuickItem* share = item("sharebuild");
    ASSERT_NE(share, nullptr);
    auto onShare = [&] {
        QQuickItem* f = window->activeFocusItem();
        return f && (f == share || share->isAncestorOf(f));
    };
    for (int i = 0; i < 400 && !onShare(); ++i) driver->key(Qt::Key_Tab);
    ASSERT_TRUE(onShare());
    auto* snack = window->findChild<QQuickItem*>(QStringLiteral("snackbar"));
    auto* ring = window->findChild<QQuickItem*>(QStringLiteral("focusring"));
    ASSERT_TRUE(snack && ring);
    auto scene = [](QQuickItem* it) { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())); };
    ASSERT_FALSE(snack->isVisible());
    const double footOfBar = window->height() - 48;
    EXPECT_GT(scene(ring).bottom(), footOfBar) << "the bar would not cover the button: the case shows nothing";
    driver->key(Qt::Key_Space, QStringLiteral(" "));
    ASSERT_TRUE(testing::waitUntil([&] { return snack->isVisible(); }));
    EXPECT_TRUE(onShare());
    EXPECT_FALSE(scene(ring).intersects(scene(snack)))
        << "ring " << scene(ring).bottom() << ", bar " << scene(snack).top();
    EXPECT_TRUE(testing::focusRingWhole(window));
}

}  // namespace
}  // namespace app
