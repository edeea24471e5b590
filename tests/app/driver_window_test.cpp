// The driver tells the truth about the window: the same steps by the driver's
// own events and by the system's (QTest's mouse and keys, the way a real
// window gets them) give the same focus and leave a control at the same place;
// and what the driver changes outside any event (a theme, a language) leaves
// no item behind.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <string>

#include "app/renderer.h"
#include "drive/lib/driver.h"
#include "drive_script.h"
#include "layout_window.h"

namespace app {
namespace {

using testing::waitUntil;

class DriverWindow : public testing::HomeWindow {
protected:
    QQuickWindow* window() { return application->window(); }
    // The key of the node whose item has the focus (or holds what has it).
    std::string focusKey() {
        for (QQuickItem* it = window()->activeFocusItem(); it; it = it->parentItem())
            if (std::string k = application->renderer().keyOf(it); !k.empty()) return k;
        return "none";
    }
    QQuickItem* only(const std::string& path) {
        auto found = application->renderer().itemsFor(path);
        return found.size() == 1 ? found.front().item : nullptr;
    }
    // A click at the item's centre from the system, as a real window gets it.
    void systemClick(QQuickItem* it) {
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          it->mapToScene(QPointF(it->width() / 2, it->height() / 2)).toPoint());
        ASSERT_TRUE(driver->waitStill());
    }
    void systemKey(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(window(), k, mods);
        ASSERT_TRUE(driver->waitStill());
    }
    double y(QQuickItem* it) { return it->mapToScene(QPointF(0, 0)).y(); }
    // Every object the window holds, those waiting to be deleted among them.
    qsizetype objects() { return window()->findChildren<QObject*>().size(); }
};

// A click on an option section's header, away from its title's words, gives
// it the focus (no ring), and Tab goes on to the first control in it.
TEST_F(DriverWindow, AClickOnASectionsHeaderFocusesItByEitherWay) {
    const std::string script = testing::driveScript(
        "size 1920 1080\n"
        "tap section-usualbuffs\n"
        "focus\n"
        "key Tab\n"
        "focus\n");
    EXPECT_NE(script.find("focus: section-usualbuffs\nfocus: pyro2On\n"), std::string::npos) << script;

    start(1920, 1080);
    QQuickItem* section = item("section-usualbuffs");
    ASSERT_NE(section, nullptr);
    driver->reveal(section);
    systemClick(section);
    EXPECT_TRUE(section->property("open").toBool());
    EXPECT_EQ(focusKey(), "section-usualbuffs");
    systemKey(Qt::Key_Tab);
    EXPECT_EQ(focusKey(), "pyro2On");
}

// Xiao's "Bane of All Evil" grows the panel above it by 248 px. Given the
// ring by Tab and Shift+Tab, Space leaves it where it stood, by the driver's
// keys and by the system's; its column had stood on a fraction of a pixel,
// which the view rounds as its content grows.
TEST_F(DriverWindow, SpaceOnAChipThatGrowsThePanelAboveLeavesItInPlaceByEitherWay) {
    // The crop scrolls the chip into sight, as the driver's reveal does below.
    QTemporaryDir shots;
    const std::string script = testing::driveScript(
        "size 1366 768\n"
        "tap menu\n"
        "tap character-xiao\n"
        "back\n"
        "crop optionspanel/baneofallevil " +
        shots.filePath("chip.png").toStdString() +
        "\n"
        "clicks optionspanel/baneofallevil 1 0\n"
        "clicks optionspanel/baneofallevil 1 0\n"
        "key Tab Shift+Tab\n"
        "focus\n"
        "where optionspanel/baneofallevil\n"
        "key Space\n"
        "get baneofallevilOn\n"
        "where optionspanel/baneofallevil\n");
    double before = 0, after = 0;
    const auto first = script.find("where: ");
    ASSERT_NE(first, std::string::npos) << script;
    ASSERT_EQ(std::sscanf(script.c_str() + first, "where: x=%*f y=%lf", &before), 1) << script;
    ASSERT_EQ(std::sscanf(script.c_str() + script.find("where: ", first + 1), "where: x=%*f y=%lf", &after), 1)
        << script;
    EXPECT_NE(script.find("focus: baneofallevil\n"), std::string::npos) << script;
    EXPECT_NE(script.find("baneofallevilOn=true\n"), std::string::npos) << script;
    EXPECT_NEAR(after, before, 0.5) << script;

    start(1366, 768);
    fire("character-xiao");
    ASSERT_TRUE(driver->waitStill());
    QQuickItem* chip = only("optionspanel/baneofallevil");
    ASSERT_NE(chip, nullptr);
    driver->reveal(chip);
    for (int i = 0; i < 2; ++i) systemClick(chip);
    systemKey(Qt::Key_Tab);
    systemKey(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focusKey(), "baneofallevil");
    const double was = y(chip);
    EXPECT_NEAR(was, before, 0.5) << "the driver's chip stood elsewhere";
    systemKey(Qt::Key_Space);
    EXPECT_TRUE(store().state().baneofallevilOn);
    EXPECT_NEAR(y(chip), was, 0.5);
}

// The driver's theme and language commands change them outside any event,
// where nothing the pass let go of was ever deleted: every change kept the
// screen's old items (1.1-1.6 MB each). After each round trip the window
// holds what it held before.
TEST_F(DriverWindow, ThemesAndLanguagesChangedOutsideAnEventLeaveNoItemsBehind) {
    start(1366, 768);
    ASSERT_TRUE(driver->waitStill());
    const qsizetype held = objects();
    for (int i = 0; i < 3; ++i) {
        store().setThemeIndex(3);
        ASSERT_TRUE(driver->waitStill());
        store().setThemeIndex(0);
        ASSERT_TRUE(driver->waitStill());
        EXPECT_EQ(objects(), held) << "theme, round " << i;
        store().setLocale(view::Locale{"ja", "", "JP"});
        ASSERT_TRUE(driver->waitStill());
        store().setLocale(view::Locale{"en", "", ""});
        ASSERT_TRUE(driver->waitStill());
        EXPECT_EQ(objects(), held) << "language, round " << i;
    }
}

}  // namespace
}  // namespace app
