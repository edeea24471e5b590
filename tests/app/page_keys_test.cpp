// The keys that move a view: after a click gives the focus to a card, a chip or
// a tick box, Page Down/Up, Down/Up and End/Home move the nearest view around
// it that can go that way (by about its height, a wheel's notch, to its end),
// and the control keeps the focus and its value; a slider, a number field and
// a drop-down keep the keys they use, and no view moves for them, nor under
// an open list, where Page Down/Up move the highlight by the entries in sight.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>
#include <QQuickWindow>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/keyboard.h"
#include "app/wheel_scroll.h"
#include "calc/data/enemies.h"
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
    // A click on the drop-down opens its list: its popup, once it stands still.
    void openList(QQuickItem* box, QObject*& popup) {
        ASSERT_NE(box, nullptr);
        driver->click(box);
        popup = box->property("popup").value<QObject*>();
        ASSERT_TRUE(waitUntil([&] { return popup->property("opened").toBool(); }));
        ASSERT_TRUE(driver->waitStill());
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
    QObject* list = nullptr;
    ASSERT_NO_FATAL_FAILURE(openList(box, list));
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

// Page Down and Page Up in an open list move its highlight by the entries that
// show whole, no further than its ends, and the list follows: the highlighted
// entry shows whole. Return picks it; the page under the list stays.
TEST_F(PageKeys, PageKeysMoveAnOpenListsHighlightByTheEntriesInSight) {
    const Qt::Key keys[] = {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Down,
                            Qt::Key_PageUp,   Qt::Key_PageUp,   Qt::Key_End,    Qt::Key_PageUp,
                            Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_Home,   Qt::Key_PageDown};
    const auto menu = calc::data::enemymenu();
    for (const auto& [width, height] : {std::pair{992, 700}, std::pair{1366, 768}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        start(width, height);
        QQuickItem* box = item("enemytype");
        QObject* popup = nullptr;
        ASSERT_NO_FATAL_FAILURE(openList(box, popup));
        auto* list = popup->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(list, nullptr);
        const int last = list->property("count").toInt() - 1;
        ASSERT_EQ(last + 1, static_cast<int>(menu.size()));
        auto entry = [&](int i) {
            QQuickItem* e = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, e), Q_ARG(int, i));
            return e;
        };
        // Whether an entry shows whole in the list (cut by less than half a pixel).
        auto whole = [&](int i) {
            const QQuickItem* e = entry(i);
            if (!e || !e->isVisible()) return false;
            const QRectF at = e->mapRectToItem(list, QRectF(0, 0, e->width(), e->height()));
            return at.top() >= -0.5 && at.bottom() <= list->height() + 0.5;
        };
        // The entries that show whole, as the player sees them before the key.
        auto inSight = [&] {
            int n = 0;
            for (int i = 0; i <= last; ++i) n += whole(i) ? 1 : 0;
            return n;
        };
        const std::vector<QQuickItem*> views = viewsAround(box);
        const std::vector<double> was = placesOf(views);
        int at = box->property("highlightedIndex").toInt();
        ASSERT_EQ(at, 0);
        // The list at rest: under load its opening, or its move to the last
        // highlight, can still be on its way when the next key is pressed, and
        // the entries whole change under it.
        auto settle = [&] {
            ASSERT_TRUE(waitUntil([&] { return popup->property("opened").toBool(); }));
            for (int i = 0; i < 100; ++i) {
                const double y = list->property("contentY").toReal(), h = list->height();
                QTest::qWait(30);
                if (list->property("contentY").toReal() == y && list->height() == h) return;
            }
        };
        for (const Qt::Key k : keys) {
            ASSERT_NO_FATAL_FAILURE(settle());
            const int sight = inSight();
            ASSERT_GT(sight, 2);
            const int want = k == Qt::Key_PageDown ? std::min(last, at + sight)
                             : k == Qt::Key_PageUp ? std::max(0, at - sight)
                             : k == Qt::Key_Down   ? at + 1
                             : k == Qt::Key_End    ? last
                                                   : 0;
            SCOPED_TRACE(std::to_string(k) + " from " + std::to_string(at) + " to " + std::to_string(want) + ", " +
                         std::to_string(sight) + " in sight");
            press(k);
            ASSERT_EQ(box->property("highlightedIndex").toInt(), want);
            at = want;
            EXPECT_TRUE(waitUntil([&] { return whole(want); })) << "the list does not follow its highlight";
            EXPECT_EQ(placesOf(views), was);
        }
        press(Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !popup->property("visible").toBool(); }));
        EXPECT_EQ(store().state().enemytype, menu[static_cast<std::size_t>(at)].type);
    }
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

// In the driver, Return after Page Down no longer picks the entry the arrows
// reached, and Page Up takes the highlight back there.
TEST(PageKeysDriven, ReturnAfterPageDownInAnOpenListPicksFurtherOn) {
    for (const char* size : {"992 700", "1366 768"}) {
        SCOPED_TRACE(size);
        std::string script = std::string("size ") + size + "\n";
        for (const char* keys : {"Down Down", "Down Down PgDown", "Down Down PgDown PgDown PgUp PgUp"})
            script += std::string("set enemytype 1\ntap enemytype\nkey ") + keys + " Return\nget enemytype\n";
        const std::string out = testing::driveScript(script);
        std::vector<std::string> picked;
        for (std::size_t at = out.find("enemytype="); at != std::string::npos; at = out.find("enemytype=", at + 1))
            picked.push_back(out.substr(at, out.find('\n', at) - at));
        ASSERT_EQ(picked.size(), 3u) << out;
        EXPECT_NE(picked[1], picked[0]) << out;
        EXPECT_EQ(picked[2], picked[0]) << out;
    }
}

}  // namespace
}  // namespace app
