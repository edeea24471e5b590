// After a picker, a dialog or a list that a control opened from the keyboard has
// closed, by a choice or without one, the focus is back on that control with its
// ring, and the next Tab goes on from there. A choice in the weapon picker left
// the focus nowhere, and the next Tab started again at the menu button.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include <set>
#include <sstream>

#include "drive/lib/drive.h"
#include "drive/lib/driver.h"
#include "layout_window.h"

namespace app {
namespace {

using testing::waitUntil;

class FocusReturn : public testing::HomeWindow {
protected:
    QQuickItem* focus() { return application->window()->activeFocusItem(); }
    std::string focusKey() {
        for (QQuickItem* it = focus(); it; it = it->parentItem())
            if (std::string k = application->renderer().keyOf(it); !k.empty()) return k;
        return {};
    }
    QQuickItem* ring() { return application->window()->findChild<QQuickItem*>(QStringLiteral("focusring")); }
    bool ringOn(const std::string& key) { return ring() && ring()->isVisible() && ring()->parentItem() == item(key); }
    bool popupShows() {
        QObject* list = item("enemytype")->property("popup").value<QObject*>();
        return store().roots().size() > 1 || (list && list->property("visible").toBool());
    }
};

TEST_F(FocusReturn, APickerOrAListGivesTheFocusBackWithItsRing) {
    struct Case {
        const char* control;    // what opens it, focused by Tab
        std::vector<int> keys;  // in the open picker or list
        const char* next;       // where Tab goes from the control
        std::function<std::string(const calc::MyHomePageState&)> field;
        std::string before, after;
    };
    // clang-format off
    const Case cases[] = {
        {"weaponcard", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, "weaponlv",
         [](const auto& s) { return s.weapon; }, "amos", "thunderingpulse"},
        {"weaponcard", {Qt::Key_Escape}, "weaponlv", [](const auto& s) { return s.weapon; }, "thunderingpulse",
         "thunderingpulse"},
        {"setA", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, "setB",
         [](const auto& s) { return s.artifactAselect; }, "blizzard", ""},
        {"setB", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, "piece1icon",
         [](const auto& s) { return s.artifactBselect; }, "blizzard", ""},
        {"enemytype", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, "enemylv",
         [](const auto& s) { return std::to_string(s.enemytype); }, "", ""},
    };
    // clang-format on
    start(1366, 768);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        item(c.control)->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(ringOn(c.control));
        const std::string was = c.field(store().state());
        if (!c.before.empty()) {
            EXPECT_EQ(was, c.before);
        }
        driver->key(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return popupShows(); }));
        for (int k : c.keys) driver->key(k);
        ASSERT_TRUE(waitUntil([&] { return !popupShows() && focusKey() == c.control; })) << focusKey();
        if (!c.after.empty()) {
            EXPECT_EQ(c.field(store().state()), c.after);
        } else {
            EXPECT_NE(c.field(store().state()), was) << "no choice was made";
        }
        EXPECT_TRUE(ringOn(c.control));
        driver->key(Qt::Key_Tab);
        EXPECT_EQ(focusKey(), c.next);
    }
}

// Every control Tab reaches on the home screen comes into view whole, clear of
// the floating button that stands over the page's foot (at 390 px the sands
// card stopped under it).
TEST_F(FocusReturn, TabBringsEveryControlClearOfTheFloatingButton) {
    for (const QSize size : {QSize(390, 844), QSize(1366, 768)}) {
        SCOPED_TRACE(size.width());
        start(size.width(), size.height());
        QQuickItem* fab = item("panelanalysis");
        ASSERT_NE(fab, nullptr);
        const QRectF window(0, 0, size.width(), size.height());
        std::set<QQuickItem*> seen;
        int checked = 0;
        for (int i = 0; i < 400; ++i) {
            driver->key(Qt::Key_Tab);
            QQuickItem* it = focus();
            if (!it || !seen.insert(it).second) break;
            if (it == fab || fab->isAncestorOf(it) || focusKey() == "menu") continue;
            const QRectF at = it->mapRectToScene(QRectF(0, 0, it->width(), it->height()));
            const QRectF cover = fab->mapRectToScene(QRectF(0, 0, fab->width(), fab->height()));
            EXPECT_FALSE(at.intersects(cover)) << focusKey();
            EXPECT_TRUE(window.contains(at)) << focusKey();
            ++checked;
        }
        EXPECT_GT(checked, 30);
        EXPECT_TRUE(seen.count(item("piece3summary")));
    }
}

// The audit's path with the driver: the weapon card by Tab, a weapon picked with
// the keyboard, and the focus is on the card again.
TEST(FocusReturnDriven, AfterAWeaponIsPickedTheCardHasTheFocus) {
    testing::qtApp();
    std::istringstream in(
        "size 1366 768\n"
        "key Tab Tab Tab Tab Tab Tab Tab\n"
        "focus\n"
        "key Return\n"
        "key Tab Tab Tab\n"
        "key Return\n"
        "wait\n"
        "focus\n"
        "key Tab\n"
        "focus\n"
        "get weapon\n");
    std::ostringstream out;
    ASSERT_EQ(drive::run(in, out, {}), 0) << out.str();
    EXPECT_NE(out.str().find("focus: weaponcard\nfocus: weaponcard\nfocus: weaponlv\nweapon=thunderingpulse"),
              std::string::npos)
        << out.str();
}

}  // namespace
}  // namespace app
