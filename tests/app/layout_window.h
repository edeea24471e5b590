#pragma once
// A fixture: the real window, offscreen, laid out with a screen of the test's own
// (its settings in a folder of its own).
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "app/application.h"
#include "app/qt_services.h"
#include "app/renderer.h"
#include "drive/lib/driver.h"
#include "view/node.h"
#include "view/store.h"

namespace app::testing {

class LayoutWindowTest : public ::testing::Test {
protected:
    // Starts the window with `home`; the other options as given.
    void start(view::Layout home, StartOptions o = {}) {
        qtApp();
        o.maximize = false;
        o.settingsFile = prefs.filePath("settings.ini");
        o.home = std::move(home);
        application = std::make_unique<Application>(o);
        ASSERT_TRUE(application->start());
        // Shown, and its first frame drawn.
        ASSERT_TRUE(waitUntil([&] { return application->window()->isExposed(); }));
        ASSERT_TRUE(waitForFrame(application->window()));
    }
    QQuickItem* item(std::string_view key) { return application->renderer().itemFor(key); }

    QTemporaryDir prefs;
    std::unique_ptr<Application> application;
};

// A fixture: the home screen as ./run shows it, offscreen, at a size, theme and
// language of the test's own, driven by real events.
class HomeWindow : public ::testing::Test {
protected:
    void start(int width = 1920, int height = 1080, int theme = 0, view::Locale locale = {"en", "", ""},
               std::optional<view::Platform> platform = {}) {
        qtApp();
        StartOptions o;
        o.platform = platform;
        o.maximize = false;
        o.width = width;
        o.height = height;
        o.settingsFile = settingsFile();
        o.themeIndex = theme;
        o.locale = std::move(locale);
        application = std::make_unique<Application>(o);
        ASSERT_TRUE(application->start());
        ASSERT_TRUE(application->startError().isEmpty()) << application->startError().toStdString();
        driver = std::make_unique<Driver>(*application);
        ASSERT_TRUE(waitUntil([&] { return application->window()->isExposed(); }));
    }

    // The settings store the window starts with (a test may write to it first).
    QString settingsFile() const { return prefs.filePath("settings.ini"); }
    view::Store& store() { return application->store(); }
    // Fires a node's action in the topmost root that has it, as a tap does.
    void fire(std::string_view key, const view::Value& v = {}) {
        const auto& roots = store().roots();
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            if (const view::Node* n = view::find(it->tree, key)) {
                view::Action a = n->action;
                store().dispatch(it->id, a, v);
                return;
            }
        FAIL() << "no node " << key;
    }
    QQuickItem* item(std::string_view key) { return driver->item(key); }
    // Until every file call the window made (a look, a write, each on a thread of
    // its own) has had its answer: what a write wrote is on the disk.
    bool filesAnswered() {
        return waitUntil([&] { return application->services().fileWorkInFlight() == 0; }, 30000);
    }

    QTemporaryDir prefs;
    std::unique_ptr<Application> application;
    std::unique_ptr<Driver> driver;
};

// Whether the keyboard's focus ring shows whole: nothing that clips (its
// control, a scrolling view, the window) cuts any of it.
inline ::testing::AssertionResult focusRingWhole(QQuickWindow* window) {
    auto* ring = window->findChild<QQuickItem*>(QStringLiteral("focusring"));
    if (!ring || !ring->isVisible() || !ring->parentItem()) return ::testing::AssertionFailure() << "no ring shows";
    const QRectF at = ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height()));
    auto cuts = [&](const QRectF& room) { return !room.adjusted(-0.5, -0.5, 0.5, 0.5).contains(at); };
    if (cuts(QRectF(0, 0, window->width(), window->height())))
        return ::testing::AssertionFailure() << "the window cuts it";
    for (QQuickItem* a = ring->parentItem(); a; a = a->parentItem())
        if (a->clip() && cuts(a->mapRectToScene(QRectF(0, 0, a->width(), a->height()))))
            return ::testing::AssertionFailure() << a->metaObject()->className() << " cuts it";
    return ::testing::AssertionSuccess();
}

}  // namespace app::testing
