// The keys that move a view: after a click gives the focus to a card, a chip or
// a tick box, Page Down/Up, Down/Up and End/Home move the nearest view around
// it that can go that way (by about its height, a wheel's notch, to its end),
// and the control keeps the focus and its value; a slider, a number field and
// a drop-down keep the keys they use, and no view moves for them, nor under
// an open list.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <string>
#include <vector>

#include "app/keyboard.h"
#include "app/wheel_scroll.h"
#include "calc/state/field_text.h"
#include "drive/lib/driver.h"
#include "drive_script.h"
#include "layout_window.h"

namespace app {
namespace {

using testing::waitUntil;

double contentY(const QQuickItem* view) { return view->property("contentY").toDouble(); }

// How far the view can go down.
double lastY(const QQuickItem* view) {
    return view->property("originY").toDouble() +
           std::max(0.0, view->property("contentHeight").toDouble() - view->height());
}

// The views around the item, the nearest first.
std::vector<QQuickItem*> viewsAround(QQuickItem* it) {
    std::vector<QQuickItem*> out;
    for (QQuickItem* v = it->parentItem(); v; v = v->parentItem())
        if (v->inherits("QQuickFlickable")) out.push_back(v);
    return out;
}

std::vector<double> placesOf(const std::vector<QQuickItem*>& views) {
    std::vector<double> out;
    for (const QQuickItem* v : views) out.push_back(contentY(v));
    return out;
}

class PageKeys : public testing::HomeWindow {
protected:
    QQuickItem* focus() { return application->window()->activeFocusItem(); }
    bool ringShows() {
        auto* ring = application->window()->findChild<QQuickItem*>(QStringLiteral("focusring"));
        return ring && ring->isVisible();
    }
    void press(Qt::Key k) {
        driver->key(k);
        ASSERT_TRUE(driver->waitStill());  // the glide has ended
    }
};

struct Key {
    Qt::Key key;
    const char* name;
    int way;     // +1 towards the views' ends, -1 towards their tops
    bool whole;  // to the view's end
};

// Each key moves the nearest view that has room its way, and only that one:
// a page less a notch, a notch, or to its end, as far as the view can go.
TEST_F(PageKeys, AfterAClickTheKeysMoveTheNearestViewThatCanGoTheirWay) {
    struct Case {
        int width, height;
        const char* opener;  // clicked first, its picker closed with Escape; or opens the dialog
        bool dialog;
        const char* control;
        const char* field;  // what the control sets: unchanged by the keys
    };
    const Case cases[] = {
        {1366, 768, nullptr, false, "piece2icon", nullptr},
        {1366, 768, nullptr, false, "ganyuc1", "ganyuc1On"},
        {1366, 768, "piece1summary", true, "stat1atkpercentOn", "stat1atkpercentOn"},
        {992, 700, "weaponcard", false, "weaponcard", "weapon"},
        {992, 700, nullptr, false, "ganyuc1", "ganyuc1On"},
        {992, 700, "piece1summary", true, "stat1atkpercentOn", "stat1atkpercentOn"},
    };
    // clang-format off
    const Key keys[] = {
        {Qt::Key_PageDown, "PgDown", 1, false}, {Qt::Key_Down, "Down", 1, false},
        {Qt::Key_End, "End", 1, true},          {Qt::Key_PageUp, "PgUp", -1, false},
        {Qt::Key_Up, "Up", -1, false},          {Qt::Key_Home, "Home", -1, true},
        {Qt::Key_End, "End", 1, true},          {Qt::Key_End, "End", 1, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + c.control);
        start(c.width, c.height);
        if (c.opener) {
            driver->click(item(c.opener));
            ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 2; }));
            ASSERT_TRUE(driver->waitStill());
            if (!c.dialog) {
                driver->key(Qt::Key_Escape);
                ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 1; }));
            }
        }
        QQuickItem* control = item(c.control);
        ASSERT_NE(control, nullptr);
        if (!c.opener || c.dialog) driver->click(control);
        ASSERT_TRUE(driver->waitStill());
        ASSERT_EQ(focus(), control);
        const auto value = c.field ? calc::fieldText(store().state(), c.field) : std::nullopt;
        const std::vector<QQuickItem*> views = viewsAround(control);
        ASSERT_FALSE(views.empty());
        for (const Key& k : keys) {
            SCOPED_TRACE(k.name);
            const std::vector<double> was = placesOf(views);
            // The nearest view with room the key's way.
            std::size_t moves = 0;
            while (moves < views.size() && (k.way > 0 ? was[moves] >= lastY(views[moves]) - 0.5 : was[moves] <= 0.5))
                ++moves;
            press(k.key);
            const std::vector<double> now = placesOf(views);
            for (std::size_t i = 0; i < views.size(); ++i) {
                if (i != moves) {
                    EXPECT_EQ(now[i], was[i]) << "view " << i << " moved, not view " << moves;
                    continue;
                }
                const double room = k.way > 0 ? lastY(views[i]) - was[i] : was[i];
                const double notch = WheelScroll::notchStep();
                const bool arrow = k.key == Qt::Key_Down || k.key == Qt::Key_Up;
                const double by = (now[i] - was[i]) * k.way;
                if (k.whole || (arrow && room <= notch)) {
                    EXPECT_NEAR(by, room, 0.5);
                } else if (arrow) {
                    EXPECT_NEAR(by, notch, 0.5);
                } else {
                    EXPECT_TRUE(by > notch || std::abs(by - room) < 0.5) << by << " of " << room;
                }
            }
            EXPECT_EQ(focus(), control);
            EXPECT_FALSE(ringShows());
            if (c.field) {
                EXPECT_EQ(calc::fieldText(store().state(), c.field), value);
            }
        }
    }
}

// Keys the focused control uses keep their meaning, and no view moves for them.
TEST_F(PageKeys, ASliderAFieldAndADropDownKeepTheirKeys) {
    struct Case {
        const char* control;
        Qt::Key key;
        const char* field;
        const char* after;  // the field's text after the key; nullptr: the field's caret
        int caret;
    };
    // The weapon's level at 45 from the click on its track's middle; its stops
    // are 1, then every 5 (every 10 a page).
    // clang-format off
    const Case cases[] = {
        {"weaponlv", Qt::Key_End, "weaponlv", "90", 0},
        {"weaponlv", Qt::Key_PageDown, "weaponlv", "80", 0},
        {"weaponlv", Qt::Key_Down, "weaponlv", "75", 0},
        {"weaponlv", Qt::Key_Home, "weaponlv", "1", 0},
        {"weaponlv", Qt::Key_PageUp, "weaponlv", "10", 0},
        {"weaponlv", Qt::Key_Up, "weaponlv", "15", 0},
        {"enemytype", Qt::Key_Down, "enemytype", "2", 0},
        {"enemytype", Qt::Key_End, "enemytype", "113", 0},
        {"enemytype", Qt::Key_Up, "enemytype", "112", 0},
        {"enemytype", Qt::Key_Home, "enemytype", "1", 0},
        {"manualatk", Qt::Key_End, nullptr, nullptr, 3},
        {"manualatk", Qt::Key_Home, nullptr, nullptr, 0},
    };
    // clang-format on
    start(992, 700);
    QQuickItem* section = item("section-manualadjusts");
    driver->click(section, QPointF(section->width() - 24, 24));
    ASSERT_TRUE(section->property("open").toBool());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + std::to_string(c.key));
        QQuickItem* control = item(c.control);
        ASSERT_NE(control, nullptr);
        if (!control->hasActiveFocus()) {
            driver->click(control);
            // A drop-down's list, opened by the click, closed again: the focus stays.
            if (control->inherits("QQuickComboBox")) {
                ASSERT_TRUE(driver->waitStill());
                driver->key(Qt::Key_Escape);
            }
            if (c.field == nullptr)
                for (QChar d : QStringLiteral("250")) driver->key(Qt::Key_0 + (d.unicode() - '0'), QString(d));
        }
        // In sight with the room around it that a key brings it to.
        scrollIntoView(control);
        ASSERT_TRUE(driver->waitStill());
        ASSERT_TRUE(control->hasActiveFocus());
        const std::vector<QQuickItem*> views = viewsAround(control);
        const std::vector<double> was = placesOf(views);
        press(c.key);
        // (A view whose content changes size rounds its place to a whole pixel.)
        for (std::size_t i = 0; i < views.size(); ++i) EXPECT_NEAR(contentY(views[i]), was[i], 0.5) << "view " << i;
        if (c.after) EXPECT_EQ(calc::fieldText(store().state(), c.field), c.after);
        else EXPECT_EQ(control->property("cursorPosition").toInt(), c.caret);
    }
}

// A list that a click opened takes every key that moves in it; the page under
// it stays where it stood, and no ring makes room around its box, even at the
// window's foot where a ring would have none. Escape closes it unpicked.
TEST_F(PageKeys, AnOpenListKeepsItsKeysAndThePageUnderItStays) {
    start(992, 700);
    QQuickItem* box = item("enemytype");
    ASSERT_NE(box, nullptr);
    driver->click(box);
    auto* list = box->property("popup").value<QObject*>();
    ASSERT_TRUE(waitUntil([&] { return list->property("opened").toBool(); }));
    ASSERT_TRUE(driver->waitStill());
    const QRectF boxAt = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
    // At the foot, or a ring's room would not show the fault.
    ASSERT_GT(boxAt.bottom(), application->window()->height() - 8);
    const std::vector<QQuickItem*> views = viewsAround(box);
    const std::vector<double> was = placesOf(views);
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_End, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_Up}) {
        SCOPED_TRACE(k);
        press(k);
        EXPECT_TRUE(list->property("visible").toBool()) << "the list closed";
        EXPECT_EQ(box->mapRectToScene(QRectF(0, 0, box->width(), box->height())), boxAt);
        for (std::size_t i = 0; i < views.size(); ++i) EXPECT_EQ(contentY(views[i]), was[i]) << "view " << i;
        EXPECT_FALSE(ringShows());
    }
    press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !list->property("visible").toBool(); }));
    EXPECT_EQ(calc::fieldText(store().state(), "enemytype"), "1");
}

// The driver's keys do the same: the audit's scripts.
TEST(PageKeysDriven, PageDownAfterAClickOnACardMovesItsView) {
    std::string out = testing::driveScript(
        "size 1366 768\n"
        "clicks piece2icon 1 0\n"
        "key PgDown\n"
        "scroll piece2icon\n"
        "key End\n"
        "where piece2icon\n");
    EXPECT_NE(out.find("scroll: x=0 y=193.28 "), std::string::npos) << out;
    // The column stood at its end: End took the page to its end.
    EXPECT_NE(out.find("where: x=383.72 y=187.35 "), std::string::npos) << out;
    out = testing::driveScript(
        "size 992 700\n"
        "clicks weaponcard 1 0\n"
        "key Escape\n"
        "focus\n"
        "key PgDown\n"
        "where weaponcard\n");
    EXPECT_NE(out.find("focus: weaponcard\n"), std::string::npos) << out;
    // From 107.47, a page of 700 less the bar's 56 and a notch.
    EXPECT_NE(out.find("where: x=272 y=-464.53 "), std::string::npos) << out;
}

}  // namespace
}  // namespace app
