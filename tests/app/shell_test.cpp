// The shell in the real window, offscreen, with real mouse events: the stroke
// pattern drawn over the panels, a slider drag under the detector, and the
// launcher-icon page on a phone platform.
#include <gtest/gtest.h>

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>
#include <string>

#include "app/application.h"
#include "app/renderer.h"
#include "drive/lib/driver.h"
#include "layout_window.h"
#include "view/store.h"

namespace app {
namespace {

using testing::Driver;
using testing::waitUntil;

int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class ShellWindowTest : public testing::LayoutWindowTest {
protected:
    void start(int width, int height, view::Platform platform = view::Platform::Linux) {
        StartOptions o;
        o.width = width;
        o.height = height;
        o.themeIndex = 0;
        o.locale = view::Locale{"en", "", ""};
        o.platform = platform;
        LayoutWindowTest::start({}, o);  // the home screen
        driver = std::make_unique<Driver>(*application);
        ASSERT_TRUE(waitUntil([&] { return application->window()->isExposed(); }));
        snack = application->window()->findChild<QQuickItem*>(QStringLiteral("snackbar"));
        ASSERT_NE(snack, nullptr);
        QObject::connect(snack, &QQuickItem::visibleChanged, [this] { shown += snack->isVisible(); });
    }

    const calc::MyHomePageState& state() { return application->store().state(); }

    std::unique_ptr<Driver> driver;
    QQuickItem* snack = nullptr;
    int shown = 0;  // times the snack bar appeared
};

TEST_F(ShellWindowTest, ThePatternDrawnOverThePanelsShowsTheRedSnackBarOnce) {
    start(1920, 1080);
    QQuickItem* column = item("statscolumn");
    ASSERT_NE(column, nullptr);
    const double x = column->width() / 2 - 80, y = 120;
    ::testing::internal::CaptureStdout();
    // Down, right and up in one drag; the column scrolls under the pointer on the way down.
    driver->dragPath(column, {{x, y}, {x, y + 150}, {x + 150, y + 150}, {x + 150, y}});
    const std::string console = ::testing::internal::GetCapturedStdout();

    EXPECT_TRUE(state().spoilermode);
    EXPECT_EQ(occurrences(console, "spoilermode:true\n"), 1) << console;
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(snack->isVisible());
    EXPECT_EQ(snack->property("text").toString(), QStringLiteral("Unreleased Content Mode Activated"));
    EXPECT_EQ(snack->property("color").value<QColor>(), QColor(0xF4, 0x43, 0x36));
    QQuickItem* close = snack->findChild<QQuickItem*>(QStringLiteral("snackclose"));
    ASSERT_TRUE(close && close->isVisible());
    EXPECT_EQ(close->property("color").value<QColor>(), QColor(Qt::white));
    driver->click(close);
    EXPECT_FALSE(snack->isVisible());

    // A drag that stops short of the pattern shows nothing.
    driver->dragPath(column, {{x, y}, {x, y + 150}, {x + 150, y + 150}});
    EXPECT_EQ(shown, 1);
}

TEST_F(ShellWindowTest, ASecondPatternsBarWaitsUntilTheFirstIsClosed) {
    start(1920, 1080);
    QQuickItem* column = item("statscolumn");
    ASSERT_NE(column, nullptr);
    const double x = column->width() / 2 - 80, y = 120;
    ::testing::internal::CaptureStdout();
    for (int i = 0; i < 2; ++i) driver->dragPath(column, {{x, y}, {x, y + 150}, {x + 150, y + 150}, {x + 150, y}});
    const std::string console = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(occurrences(console, "spoilermode:true\n"), 2) << console;
    EXPECT_EQ(shown, 1) << "the second bar waits";
    QQuickItem* close = snack->findChild<QQuickItem*>(QStringLiteral("snackclose"));
    ASSERT_NE(close, nullptr);
    driver->click(close);
    ASSERT_TRUE(waitUntil([&] { return snack->isVisible(); })) << "the second bar follows the first";
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(snack->property("text").toString(), QStringLiteral("Unreleased Content Mode Activated"));
    driver->click(close);
    EXPECT_FALSE(snack->isVisible());
}

TEST_F(ShellWindowTest, ASliderUnderTheDetectorKeepsItsDragAndTheModeStaysOff) {
    start(1920, 1080);
    QQuickItem* slider = item("level");
    ASSERT_NE(slider, nullptr);
    auto* handle = slider->property("handle").value<QQuickItem*>();
    ASSERT_NE(handle, nullptr);
    const QPointF h = handle->mapToItem(slider, QPointF(handle->width() / 2, handle->height() / 2));
    // The slider takes the drag and goes to its lowest level; then, left of its
    // track (so that nothing is rebuilt meanwhile), the pointer draws the pattern.
    driver->dragPath(slider,
                     {h, h + QPointF(-320, 0), h + QPointF(-320, 150), h + QPointF(-180, 150), h + QPointF(-180, 0)});
    EXPECT_EQ(state().level, 1);
    EXPECT_FALSE(state().spoilermode);
    EXPECT_EQ(shown, 0);
}

TEST_F(ShellWindowTest, LauncherIconPageOnAPhone) {
    start(390, 844, view::Platform::IOS);
    auto* menu = item("appbar")->findChild<QQuickItem*>(QStringLiteral("menubutton"));
    ASSERT_NE(menu, nullptr);
    driver->click(menu);
    QObject* drawer = application->renderer().drawerPopup();
    ASSERT_TRUE(waitUntil([&] { return drawer->property("position").toDouble() >= 1.0; }));
    QQuickItem* tile = item("appicon");
    ASSERT_NE(tile, nullptr);
    driver->click(tile);
    ASSERT_EQ(application->store().roots().size(), 2u);
    QQuickItem* left = item("icon1");
    QQuickItem* right = item("icon2");
    ASSERT_TRUE(left && right);
    EXPECT_LT(left->mapToScene({0, 0}).x(), right->mapToScene({0, 0}).x());
    EXPECT_EQ(left->width(), left->height());

    // A tap asks for the icon and changes nothing on the page. This desktop has no
    // launcher icons: the refusal reaches the console only. Nothing of the home
    // screen underneath takes a tap (its floating button, which opens a dialog,
    // sits there).
    QQuickItem* fab = item("panelanalysis");
    ASSERT_NE(fab, nullptr);
    const QPointF under = fab->mapToScene({fab->width() / 2, fab->height() / 2});
    ::testing::internal::CaptureStdout();
    driver->click(left);
    driver->click(item("appiconpage"), item("appiconpage")->mapFromScene(under));
    EXPECT_TRUE(testing::waitQueued());  // the refusal, a turn later
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(occurrences(console, "changeIcon icon1 failed"), 1) << console;
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(application->store().roots().size(), 2u);

    // The page's own app bar (the topmost) carries the back arrow.
    auto* back = item("appbar")->findChild<QQuickItem*>(QStringLiteral("menubutton"));
    ASSERT_TRUE(back && item("appbar")->property("back").toBool());
    driver->click(back);
    EXPECT_EQ(application->store().roots().size(), 1u);
    // The drawer stepped aside for the page and is open again over the home screen.
    EXPECT_TRUE(waitUntil([&] { return drawer->property("position").toDouble() >= 1.0; }));
}

}  // namespace
}  // namespace app
