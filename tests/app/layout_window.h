#pragma once
// A fixture: the real window, offscreen, laid out with a screen of the test's own
// (its settings in a folder of its own).
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTemporaryDir>
#include <memory>

#include "app/application.h"
#include "app/driver.h"
#include "app/renderer.h"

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
        spin(50);
    }
    QQuickItem* item(std::string_view key) { return application->renderer().itemFor(key); }

    QTemporaryDir prefs;
    std::unique_ptr<Application> application;
};

}  // namespace app::testing
