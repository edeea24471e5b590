// The page stays where the player left it and what they click stays under the
// pointer: a click gives the focus to what it clicks (no ring until a key), so
// closing what it opened scrolls nothing; a toggle that adds or removes rows
// above itself keeps its place on the screen; a resize brings the focused
// control back into sight; a sideways drag closes the drawer; a triple click
// selects a text's line.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <functional>
#include <string>

#include "drive/lib/driver.h"
#include "drive_script.h"
#include "layout_window.h"

namespace app {
namespace {

using testing::waitUntil;

QRectF sceneRect(const QQuickItem* it) { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())); }

QQuickItem* scrollViewOf(QQuickItem* it) {
    for (QQuickItem* v = it ? it->parentItem() : nullptr; v; v = v->parentItem())
        if (v->inherits("QQuickFlickable") && v->property("contentHeight").toReal() > v->height()) return v;
    return nullptr;
}

class PageStays : public testing::HomeWindow {
protected:
    const calc::MyHomePageState& state() { return store().state(); }
    QQuickItem* focus() { return application->window()->activeFocusItem(); }
    bool ringShows() {
        auto* ring = application->window()->findChild<QQuickItem*>(QStringLiteral("focusring"));
        return ring && ring->isVisible();
    }
    QQuickItem* only(const std::string& path) {
        auto found = application->renderer().itemsFor(path);
        return found.size() == 1 ? found.front().item : nullptr;
    }
    bool settled() { return driver->waitStill(); }
    bool popupShows() { return store().roots().size() > 1 || drawerShows(); }
    bool drawerShows() {
        QObject* d = application->renderer().drawerPopup();
        return d && d->property("visible").toBool();
    }
    double drawerPosition() { return application->renderer().drawerPopup()->property("position").toDouble(); }
    QQuickItem* page() { return scrollViewOf(item("weaponcard")); }
};

// The audit's loop: the keyboard left on a control at the page's foot, the page
// wheeled to its top, then a click that opens something and a way of closing it.
TEST_F(PageStays, ClosingWhatAClickOpenedLeavesThePageAndGivesTheFocusBack) {
    struct Case {
        const char* opener;
        std::function<void()> close;
    };
    const QPointF beside(1250, 400);  // on the dim barrier beside a dialog or the drawer
    const Case cases[] = {
        {"weaponcard", [&] { driver->key(Qt::Key_Escape); }},
        {"weaponcard", [&] { driver->click(application->window()->contentItem(), beside); }},
        {"weaponcard", [&] { driver->click(item("skywardharp")); }},
        {"piece2summary", [&] { driver->key(Qt::Key_Escape); }},
        {"setA", [&] { driver->click(application->window()->contentItem(), beside); }},
        {"menu", [&] { driver->key(Qt::Key_Escape); }},
        {"menu", [&] { driver->click(application->window()->contentItem(), beside); }},
    };
    start(1366, 768);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.opener));
        item("dmgscale")->forceActiveFocus(Qt::TabFocusReason);
        driver->wheel(item("weaponcard"), {20, 20}, QPoint(0, 2400));
        ASSERT_TRUE(settled());
        const double top = page()->property("contentY").toReal();
        const int level = state().weaponlv;
        QQuickItem* opener = c.opener == std::string("menu")
                                 ? application->window()->findChild<QQuickItem*>(QStringLiteral("menubutton"))
                                 : item(c.opener);
        ASSERT_NE(opener, nullptr);
        driver->click(opener);
        ASSERT_TRUE(waitUntil([&] { return popupShows(); }));
        ASSERT_TRUE(settled());
        c.close();
        ASSERT_TRUE(waitUntil([&] { return !popupShows(); }));
        ASSERT_TRUE(settled());
        EXPECT_EQ(page()->property("contentY").toReal(), top);
        EXPECT_EQ(focus(), opener);
        EXPECT_FALSE(ringShows());
        EXPECT_EQ(state().weaponlv, level);
    }
}

TEST_F(PageStays, AClickedControlShowsItsRingOnceAKeyIsPressed) {
    start(1366, 768);
    QQuickItem* chip = item("ganyuc1");
    const bool was = state().ganyuc1On;
    driver->click(chip);
    EXPECT_EQ(focus(), chip);
    EXPECT_FALSE(ringShows());
    EXPECT_NE(state().ganyuc1On, was);
    driver->key(Qt::Key_Space);
    EXPECT_EQ(state().ganyuc1On, was);
    EXPECT_TRUE(ringShows());
    // Tab goes on from the clicked control.
    QQuickItem* before = focus();
    driver->key(Qt::Key_Tab);
    EXPECT_NE(focus(), before);
    EXPECT_TRUE(ringShows());
}

// Xiao's "Bane of All Evil" adds rows to the panel above it: the column moves
// with them, and a double click toggles the chip twice and touches nothing else.
TEST_F(PageStays, AToggleThatChangesRowsAboveItStaysUnderThePointer) {
    for (const QSize size : {QSize(1366, 768), QSize(390, 844)}) {
        SCOPED_TRACE(size.width());
        start(size.width(), size.height());
        fire("character-xiao");
        ASSERT_TRUE(settled());
        QQuickItem* chip = only("optionspanel/baneofallevil");
        ASSERT_NE(chip, nullptr);
        driver->reveal(chip);
        ASSERT_TRUE(settled());
        QQuickItem* view = scrollViewOf(chip);
        const double y = sceneRect(chip).y();
        const double viewWas = view->property("contentY").toReal();
        const bool on = state().baneofallevilOn;
        for (int i = 1; i <= 2; ++i) {
            driver->click(chip);
            EXPECT_EQ(state().baneofallevilOn, i == 1 ? !on : on);
            EXPECT_NEAR(sceneRect(chip).y(), y, 0.5);
        }
        EXPECT_NEAR(view->property("contentY").toReal(), viewWas, 1);
        // Turned on, the column moved by the rows added above.
        driver->click(chip);
        EXPECT_GT(std::abs(view->property("contentY").toReal() - viewWas), 100);
        driver->clicks(chip, 2, 150);
        EXPECT_EQ(state().baneofallevilOn, !on);
        EXPECT_EQ(state().enemylv, 80);
        EXPECT_NEAR(sceneRect(chip).y(), y, 0.5);
    }
}

// The view cannot go above its top: a toggle that removes rows above it there
// moves the control up with them.
TEST_F(PageStays, AViewAtItsTopStaysThere) {
    start(1366, 2000);
    fire("character-xiao");
    fire("baneofallevil", true);
    ASSERT_TRUE(state().baneofallevilOn);
    QQuickItem* chip = only("optionspanel/baneofallevil");
    QQuickItem* view = scrollViewOf(chip);
    ASSERT_NE(view, nullptr);
    view->setProperty("contentY", 0);
    ASSERT_TRUE(QRectF(0, 0, 1366, 2000).contains(sceneRect(chip))) << "the chip shows at the column's top";
    const double y = sceneRect(chip).y();
    driver->click(chip);
    EXPECT_FALSE(state().baneofallevilOn);
    EXPECT_EQ(view->property("contentY").toReal(), 0);
    EXPECT_LT(sceneRect(chip).y(), y - 100);
}

TEST_F(PageStays, AResizeBringsTheFocusedControlBackIntoSight) {
    start(1366, 768);
    // Dmg scale, at the page's foot, by Shift+Tab from the menu button.
    driver->key(Qt::Key_Backtab, {}, Qt::ShiftModifier);
    driver->key(Qt::Key_Backtab, {}, Qt::ShiftModifier);
    QQuickItem* control = focus();
    ASSERT_TRUE(control && (item("dmgscale")->isAncestorOf(control) || control == item("dmgscale")));
    for (const QSize size : {QSize(992, 700), QSize(1366, 768)}) {
        SCOPED_TRACE(size.width());
        driver->wheel(item("weaponcard"), {20, 20}, QPoint(0, 2400));
        ASSERT_TRUE(settled());
        application->window()->resize(size);
        const QRectF window(QPointF(0, 0), QSizeF(size));
        EXPECT_TRUE(waitUntil([&] { return window.contains(sceneRect(control)); })) << sceneRect(control).y();
        EXPECT_EQ(focus(), control);
    }
}

// A sideways drag toward the drawer's edge from its header, a tile or its shade
// takes the drawer along and closes it past half its width, picking nothing;
// short of that it slides back open. The mouse's drags here; the finger's below.
TEST_F(PageStays, ASidewaysDragClosesTheDrawerPastHalfItsWidth) {
    struct Case {
        const char* from;  // a key, or "" for the shade
        double by;
        bool closes;
    };
    const Case cases[] = {
        {"drawerheader", -200, true},
        {"drawerheader", -100, false},
        {"character-xiao", -180, true},
        {"character-xiao", -60, false},
        {"", -200, true},
        {"", 120, false},
    };
    start(390, 844);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + std::to_string(c.by));
        QMetaObject::invokeMethod(application->renderer().drawerPopup(), "open");
        ASSERT_TRUE(settled());
        ASSERT_TRUE(drawerShows());
        const std::string character = state().currentcharacter;
        if (*c.from) driver->press(item(c.from), QPointF(item(c.from)->width() - 40, 20));
        else driver->press(application->window()->contentItem(), QPointF(360, 400));
        driver->moveBy(QPointF(c.by / 2, 0));
        // The drawer follows the pointer while it is held.
        if (c.by < 0) {
            EXPECT_LT(drawerPosition(), 1);
        }
        driver->moveBy(QPointF(c.by / 2, 0));
        driver->release();
        ASSERT_TRUE(settled());
        EXPECT_EQ(drawerShows(), !c.closes);
        if (!c.closes) {
            EXPECT_EQ(drawerPosition(), 1);
        }
        EXPECT_EQ(state().currentcharacter, character);
    }
}

TEST_F(PageStays, AFingerSwipesTheDrawerClosedAndItsTilesStillScroll) {
    start(390, 844);
    QObject* drawer = application->renderer().drawerPopup();
    // The edge swipe opens it.
    driver->touch(application->window()->contentItem(), QPointF(2, 400));
    driver->touchMoveBy(QPointF(200, 0));
    driver->lift();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(drawerShows());
    // Up its tiles: they scroll, and it stays.
    QQuickItem* tile = item("character-xiao");
    QQuickItem* tiles = scrollViewOf(tile);
    const double was = tiles->property("contentY").toReal();
    driver->swipe(tile, {QPointF(150, 20), QPointF(150, -180)});
    ASSERT_TRUE(settled());
    EXPECT_GT(tiles->property("contentY").toReal(), was + 100);
    EXPECT_TRUE(drawerShows());
    EXPECT_EQ(drawer->property("position").toDouble(), 1);
    // Sideways from a tile: it closes, nobody picked.
    tile = item("character-raiden");
    driver->reveal(tile);
    driver->swipe(tile, {QPointF(250, 20), QPointF(50, 20)});
    ASSERT_TRUE(settled());
    EXPECT_FALSE(drawerShows());
    EXPECT_EQ(state().currentcharacter, "ganyu");
}

// A triple click selects the text's line; a single click nothing.
TEST_F(PageStays, ATripleClickSelectsTheWholeLine) {
    start(1366, 768);
    QQuickItem* line = only("basicpanel/atk/line");
    ASSERT_NE(line, nullptr);
    const QString text = line->property("text").toString();
    ASSERT_TRUE(text.contains(QLatin1Char(' ')));
    for (int n : {3, 1}) {
        SCOPED_TRACE(n);
        driver->clicks(line, n, 100);
        ASSERT_TRUE(testing::waitQueued());
        const QString selected = line->property("selectedText").toString();
        if (n == 3) EXPECT_EQ(selected, text);
        else EXPECT_EQ(selected, QString());
        driver->click(item("weaponcard"), QPointF(3, 3));  // elsewhere: no selection
        driver->key(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !popupShows(); }));
    }
}

// The driver says where an item stands and clicks it N times.
TEST(PageStaysDriven, WhereAndClicks) {
    const std::string out = testing::driveScript(
        "size 1366 768\n"
        "where menu\n"
        "clicks ganyuc1 3 100\n"
        "get ganyuc1On\n");
    EXPECT_NE(out.find("where: x=4 y=4 w=48 h=48\n"), std::string::npos) << out;
    EXPECT_NE(out.find("ganyuc1On=true"), std::string::npos) << out;
}

// At 390 px the sub-stat editor is scaled down to fit; on a phone its arrows
// take taps across the room beside their label (a finger that wobbles 9 px
// sideways still steps the value), their icons where they were on a desktop.
TEST(PageStaysDriven, ThePhoneEditorsArrowsTakeAFingersWobble) {
    auto arrow = [](const char* platform) {
        const std::string out = testing::driveScript(std::string("platform ") + platform +
                                                     "\nsize 390 844\nhold piece2summary 50\nwait\n"
                                                     "where stat2atkpercentup\n"
                                                     "swipe stat2atkpercentup 9,0\nget stat2atkpercent\n");
        double x = 0, y = 0, w = 0, h = 0;
        EXPECT_EQ(std::sscanf(out.c_str(), "where: x=%lf y=%lf w=%lf h=%lf", &x, &y, &w, &h), 4) << out;
        return std::make_pair(QRectF(x, y, w, h), out.find("stat2atkpercent=0.1") != std::string::npos);
    };
    const QRectF desk = arrow("linux").first;
    for (const char* phone : {"android", "ios"}) {
        SCOPED_TRACE(phone);
        const auto [at, stepped] = arrow(phone);
        EXPECT_GE(at.width(), 40);
        EXPECT_NEAR(at.center().x(), desk.center().x(), 0.5);
        EXPECT_EQ(at.height(), desk.height());
        EXPECT_TRUE(stepped);
    }
    EXPECT_LT(desk.width(), 20);
}

}  // namespace
}  // namespace app
