// The red snack bar with a very long text and from the keyboard, through the
// driver: a path is cut in its middle (the whole goes to the console), a bar
// takes at most a third of the window and scrolls its text, its × lies in the
// window; Escape closes it when nothing above it takes the key, and its × is a
// Tab stop with the ring that Space presses. An open drawer leaves it readable.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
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

// WCAG's contrast ratio of two colours, from their relative luminance.
double luminance(QRgb p) {
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(p)) + 0.7152 * linear(qGreen(p)) + 0.0722 * linear(qBlue(p));
}
double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How the bar's edge stands apart from what lies beside it (WCAG's non-text
// contrast: a control's boundary against the area next to it): along the edge,
// pixel by pixel, the pixel just outside the bar against the one of the bar's
// outer four pixels across the edge that stands out most from it (an edge of two
// lines stands apart when either does). The least of these along the edge. A
// side starts below the top's four pixels, which run across it.
constexpr int kDepth = 4;
struct EdgeReading {
    double least = 0;
    QPoint at;
};
EdgeReading edgeContrast(const QImage& shot, const QRect& bar, bool top) {
    EdgeReading r{1e9, {}};
    const int length = top ? bar.width() : bar.height();
    for (int i = top ? 0 : kDepth; i < length; ++i) {
        const QPoint outside = top ? QPoint(bar.left() + i, bar.top() - 1) : QPoint(bar.left() - 1, bar.top() + i);
        const QPoint in = top ? QPoint(0, 1) : QPoint(1, 0);
        double best = 0;
        for (int d = 0; d < kDepth; ++d)
            best = std::max(best, contrast(shot.pixel(outside + in * (d + 1)), shot.pixel(outside)));
        if (best < r.least) r = {best, outside};
    }
    return r;
}

QRect sceneRect(const QQuickItem* it) { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())).toRect(); }

TEST(SnackBar, TheRedBarOfAFailedLaunchStandsApartFromTheRedTab) {
    // The first outside site's tab is as red as the error bar: the bar's edge shows where it starts.
    QTemporaryDir dir;
    const std::string shot = dir.path().toStdString() + "/tab.png";
    for (const std::pair<int, int>& size : {std::pair{390, 844}, std::pair{1366, 768}}) {
        SCOPED_TRACE(size.first);
        const Printed r =
            run("setting outsideSite1 ftp://site.example/\nsize " + std::to_string(size.first) + " " +
                std::to_string(size.second) +
                "\nlocale ja-JP\ntap menu\ntap toolbox\ntap sitebutton\nwait\nwhere snacktext\nshot " + shot + "\n");
        ASSERT_EQ(r.status, 0) << r.all();
        ASSERT_NE(r.starting("snack error: ").find("ftp://site.example/"), std::string::npos) << r.all();
        // The bar stands on the window's foot, its text's height and 28 high, at least 48.
        const std::string where = r.starting("where: ");
        const double textHeight = std::stod(where.substr(where.find(" h=") + 3));
        const int top = size.second - static_cast<int>(std::max(48.0, textHeight + 28));
        const QImage image(QString::fromStdString(shot));
        ASSERT_EQ(image.height(), size.second);
        const int x = image.width() / 4;
        ASSERT_EQ(image.pixelColor(x, top - 40), image.pixelColor(x, top + 20)) << "the page behind is the bar's red";
        const EdgeReading edge = edgeContrast(image, QRect(0, top, image.width(), size.second - top), true);
        EXPECT_GE(edge.least, 3.0) << "at " << edge.at.x() << "," << edge.at.y();
    }
}

// Whatever the theme and whichever bar: an error, a wait, a plain message, along
// the window's foot over the home screen and beside the open drawer.
class SnackBarEdge : public testing::HomeWindow {};

TEST_F(SnackBarEdge, StandsApartFromThePageInEveryThemeAndColour) {
    const std::pair<view::SnackKind, const char*> kinds[] = {{view::SnackKind::Error, "error"},
                                                             {view::SnackKind::Progress, "progress"},
                                                             {view::SnackKind::Plain, "plain"}};
    for (int theme = 0; theme < 15; ++theme) {
        SCOPED_TRACE(theme);
        start(1366, 768, theme);
        QQuickWindow* window = application->window();
        auto* bar = window->findChild<QQuickItem*>(QStringLiteral("snackbar"));
        ASSERT_NE(bar, nullptr);
        for (const bool drawerOpen : {false, true}) {
            if (drawerOpen) {
                driver->click(item("appbar")->findChild<QQuickItem*>(QStringLiteral("menubutton")));
                auto* drawer = application->renderer().drawerPopup();
                ASSERT_TRUE(testing::waitUntil([&] { return drawer->property("opened").toBool(); }));
            }
            for (const auto& [kind, name] : kinds) {
                SCOPED_TRACE(std::string(name) + (drawerOpen ? ", drawer open" : ""));
                application->services().showSnackBar("A message", kind);
                ASSERT_TRUE(driver->waitStill());
                ASSERT_TRUE(testing::waitForFrame(window));
                const QImage shot = window->grabWindow();
                const QRect at = sceneRect(bar);
                const EdgeReading top = edgeContrast(shot, at, true);
                EXPECT_GE(top.least, 3.0) << "top, at " << top.at.x() << "," << top.at.y();
                if (drawerOpen) {
                    ASSERT_GT(at.left(), 0) << "the bar stands beside the drawer";
                    const EdgeReading side = edgeContrast(shot, at, false);
                    EXPECT_GE(side.least, 3.0) << "side, at " << side.at.x() << "," << side.at.y();
                }
                application->services().hideSnackBar();
            }
        }
    }
}

class WaitingBars : public testing::HomeWindow {};

TEST_F(WaitingBars, OneShowsWhenThePlainBarTimesOutAndAfterABarShownAtOnce) {
    start(1280, 800);
    QQuickItem* snack = application->window()->findChild<QQuickItem*>(QStringLiteral("snackbar"));
    ASSERT_NE(snack, nullptr);
    QtServices& services = application->services();
    services.plainSnackMs = 50;
    services.showSnackBar("saved", view::SnackKind::Plain);
    services.queueSnackBar("first", view::SnackKind::Error);
    services.queueSnackBar("second", view::SnackKind::Error);
    EXPECT_EQ(snack->property("text").toString(), QStringLiteral("saved"));
    ASSERT_TRUE(testing::waitUntil([&] { return snack->property("text").toString() == QStringLiteral("first"); }));
    EXPECT_TRUE(snack->isVisible());
    // A bar shown at once by the code that hid this one goes first; the waiting one after it.
    services.hideSnackBar();
    services.showSnackBar("an error", view::SnackKind::Error);
    QCoreApplication::processEvents();
    EXPECT_EQ(snack->property("text").toString(), QStringLiteral("an error"));
    services.hideSnackBar();
    ASSERT_TRUE(testing::waitUntil([&] { return snack->property("text").toString() == QStringLiteral("second"); }));
    EXPECT_TRUE(snack->isVisible());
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

// A red bar shown while the drawer is open, in each language: it stands in
// front of the drawer and its shade, so that it reads from its start and its ×
// takes a click (the drawer stays open). Beside the drawer where the window has
// room for it; where the drawer takes most of a phone's width, over the
// drawer's foot, whose list then ends above the bar. Once the drawer has
// closed it runs along the window's foot again.
struct DrawerWindow {
    int width, height;
    const char* platform;
    bool beside;
};
std::string PrintTo(const DrawerWindow& w) {
    return std::to_string(w.width) + "x" + std::to_string(w.height) + "_" + w.platform;
}
void PrintTo(const DrawerWindow& w, std::ostream* os) { *os << PrintTo(w); }

class SnackBarBesideDrawer : public testing::HomeWindow, public ::testing::WithParamInterface<DrawerWindow> {};

TEST_P(SnackBarBesideDrawer, ItReadsFromItsStartAndTakesClicksWhileTheDrawerIsOpen) {
    const DrawerWindow& w = GetParam();
    auto sceneRect = [](const QQuickItem* it) { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())); };
    for (const view::Locale& locale :
         {view::Locale{"en", "", ""}, view::Locale{"zh", "Hans", "CN"}, view::Locale{"ja", "", "JP"}}) {
        SCOPED_TRACE(locale.tag());
        start(w.width, w.height, 0, locale, platformNamed(w.platform));
        QQuickWindow* window = application->window();
        auto* drawer = application->renderer().drawerPopup();
        ASSERT_NE(drawer, nullptr);
        driver->click(item("appbar")->findChild<QQuickItem*>(QStringLiteral("menubutton")));
        ASSERT_TRUE(testing::waitUntil([&] { return drawer->property("opened").toBool(); }));
        std::string text = store().env().tr(
            "could not save the settings %1: %2. The language and character you pick will not be kept");
        // The file the store would name: where the platform keeps this program's settings.
        const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/" +
                             QCoreApplication::organizationName() + "/" + QCoreApplication::applicationName() +
                             ".conf";
        text.replace(text.find("%1"), 2, file.toStdString());
        text.replace(text.find("%2"), 2, "Read-only file system");
        application->services().showSnackBar(text, view::SnackKind::Error);
        ASSERT_TRUE(driver->waitStill());
        ASSERT_TRUE(testing::waitForFrame(window));
        auto* bar = window->findChild<QQuickItem*>(QStringLiteral("snackbar"));
        auto* words = window->findChild<QQuickItem*>(QStringLiteral("snacktext"));
        auto* cross = window->findChild<QQuickItem*>(QStringLiteral("snackclose"));
        auto* list = drawer->property("flick").value<QQuickItem*>();
        ASSERT_TRUE(bar && words && cross && list && bar->isVisible());
        QQuickItem* panel = list;
        while (panel && !panel->inherits("QQuickPopupItem")) panel = panel->parentItem();
        ASSERT_NE(panel, nullptr);
        const QRectF barAt = sceneRect(bar), drawerAt = sceneRect(panel);
        ASSERT_NEAR(drawerAt.left(), 0, 0.5) << "the drawer is open";
        EXPECT_NEAR(barAt.right(), window->width(), 0.5);
        EXPECT_NEAR(barAt.bottom(), window->height(), 0.5);
        if (w.beside) {
            EXPECT_NEAR(barAt.left(), drawerAt.right(), 0.5);
        } else {
            EXPECT_NEAR(barAt.left(), 0, 0.5);
            EXPECT_LE(sceneRect(list).bottom(), barAt.top() + 0.5) << "the drawer's list ends above the bar";
        }
        // Its first words and its ×: nothing over them takes a press.
        for (const QPointF at : {words->mapToScene(QPointF(2, 2)), sceneRect(cross).center()}) {
            QQuickItem* other = nullptr;
            EXPECT_EQ(testing::pressAt(window->contentItem(), at, bar, other), testing::Hit::Target)
                << at.x() << "," << at.y() << " lies under " << (other ? other->metaObject()->className() : "");
        }
        driver->click(cross);
        ASSERT_TRUE(testing::waitUntil([&] { return !bar->isVisible(); }));
        EXPECT_TRUE(drawer->property("opened").toBool());
        // Closed with the drawer open, it comes back over the window's foot once the drawer has gone.
        application->services().showSnackBar(text, view::SnackKind::Error);
        driver->key(Qt::Key_Escape);
        ASSERT_TRUE(testing::waitUntil([&] { return !drawer->property("visible").toBool(); }));
        ASSERT_TRUE(driver->waitStill());
        EXPECT_EQ(sceneRect(bar), QRectF(0, window->height() - bar->height(), window->width(), bar->height()));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, SnackBarBesideDrawer,
                         ::testing::Values(DrawerWindow{1366, 768, "linux", true},
                                           DrawerWindow{992, 700, "linux", true},
                                           DrawerWindow{844, 390, "android", true},
                                           DrawerWindow{390, 844, "android", false},
                                           DrawerWindow{390, 844, "ios", false}),
                         [](const auto& info) { return PrintTo(info.param); });

}  // namespace
}  // namespace app
