// A phone player's fingers over every view that scrolls, found by walking the
// screens (the home screen with its option sections open, both pickers, the
// drawer and its pages, every drop-down list, the dialogs): a swipe that starts
// on any kind of control moves the view under it and changes nothing; a touch
// on a view that glides only stops it; a list too short to scroll moves nothing
// behind it; a finger resting in a view that another finger drags taps nothing.
// The mouse's drag does in the pickers and the drawer what it does on the page.
#include <gtest/gtest.h>

#include <QPointingDevice>
#include <QQuickItem>
#include <QQuickWindow>
#include <map>
#include <set>

#include "views_window.h"

namespace app {
namespace {

using testing::across;
using testing::Driver;
using testing::kindOf;
using testing::Phone;
using testing::position;
using testing::sceneRect;
using testing::Screen;
using testing::scrollViews;
using testing::ViewsWindow;
using testing::waitUntil;

class FingerViews : public ViewsWindow, public ::testing::WithParamInterface<Phone> {
protected:
    void SetUp() override {
        ViewsWindow::SetUp();
        platform = GetParam().value;
    }
    // What a dragging finger does once another finger is down.
    enum class Then { Moves, Pauses, Lifts, LiftsAsItLands };
    // The drag's first 12 px up: quick enough for a fling at a lift that
    // follows, or too slow for one (the view stays where the drag left it).
    void firstMove(bool flings) {
        if (flings) driver->touchMoveBy({0, -12});
        else driver->touchMoveBy({0, -12}, 2, 30);
    }
};

TEST_P(FingerViews, ASwipeFromAnyControlScrollsTheViewAndChangesNothing) {
    for (const Screen& s : screens()) {
        SCOPED_TRACE(s.name);
        startPhone();
        s.open();
        swipeEveryView(s, true);
        application.reset();
    }
}

TEST_P(FingerViews, ATouchOnAGlidingViewOnlyStopsIt) {
    for (const Screen& s : screens()) {
        SCOPED_TRACE(s.name);
        startPhone();
        s.open();
        touchEveryGlide(s);
        application.reset();
    }
}

// Every drop-down of the home screen, its list open: a list that scrolls does
// under a swipe from its entries; one too short to scroll moves nothing, the
// page behind it neither, and its entries stay by their box.
TEST_P(FingerViews, EveryDropDownListScrollsOrHoldsStill) {
    startPhone();
    openEverySection();
    std::set<std::string> seen;
    int scrolled = 0, still = 0;
    for (QQuickItem* box : findAll([](QQuickItem* i) { return i->inherits("QQuickComboBox") && i->isEnabled(); })) {
        const std::string key = application->renderer().keyOf(box);
        if (key.empty() || !seen.insert(key).second) continue;
        SCOPED_TRACE(key);
        driver->click(box);
        auto* popup = box->property("popup").value<QObject*>();
        ASSERT_TRUE(waitUntil([&] { return popup->property("opened").toBool(); }));
        settle();
        auto* list = popup->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(list, nullptr);
        if (!scrollViews(list).empty()) {
            for (QQuickItem* view : scrollViews(list)) {
                const auto found = controls(view);
                ASSERT_TRUE(found.count("entry")) << "no entry in sight";
                QQuickItem* entry = nullptr;
                std::optional<QPointF> by;
                for (QQuickItem* e : found.at("entry"))
                    if (!by && (by = swipeFor(view, e, 120))) entry = e;
                if (!by) continue;
                const std::string before = snapshot();
                const double at = position(view);
                const QPointF c(entry->width() / 2, entry->height() / 2);
                driver->swipe(entry, {c, c + *by});
                const double moved = position(view) - at;
                QMetaObject::invokeMethod(view, "cancelFlick");
                EXPECT_GE(std::abs(moved), 60) << "the list did not follow";
                EXPECT_TRUE(popup->property("visible").toBool()) << "the list closed";
                EXPECT_EQ(snapshot(), before);
                ++scrolled;
            }
        } else {
            QQuickItem* page = nullptr;
            for (QQuickItem* p = box->parentItem(); p && !page; p = p->parentItem())
                if (p->inherits("QQuickFlickable")) page = p;
            const double pageAt = page ? position(page) : 0;
            const QRectF boxAt = sceneRect(box);
            QQuickItem* entry = nullptr;
            for (QQuickItem* e :
                 findAll([&](QQuickItem* i) { return kindOf(i) == "entry" && list->isAncestorOf(i); }))
                entry = entry ? entry : e;
            ASSERT_NE(entry, nullptr);
            const std::string before = snapshot();
            const QPointF c(entry->width() / 2, entry->height() / 2);
            const QRectF window(0, 0, application->window()->width(), application->window()->height());
            const QPointF by =
                window.contains(entry->mapToScene(c) + QPointF(0, -100)) ? QPointF(0, -100) : QPointF(0, 100);
            driver->swipe(entry, {c, c + by});
            settle();
            if (page) {
                EXPECT_EQ(position(page), pageAt) << "the page behind the list moved";
            }
            EXPECT_EQ(sceneRect(box), boxAt);
            EXPECT_TRUE(popup->property("visible").toBool()) << "the list closed";
            EXPECT_EQ(snapshot(), before);
            ++still;
        }
        driver->key(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !popup->property("visible").toBool(); }));
        settle();
    }
    EXPECT_GT(scrolled, 0) << "no list that scrolls (the enemy's does)";
    EXPECT_GT(still, 0) << "no list too short to scroll (the sands' is)";
}

// A finger that rests on a control while another finger drags the view it is
// in (a column inside the page counts as the page), or the drawer's tiles
// while it rests on the drawer's shade, taps nothing: whichever lifts first,
// whether it came before the drag began or after, and whatever the dragging
// finger does after it landed (moves on, pauses, lifts at once, lifts in the
// very event it lands in). One that lands during the drag never reaches the
// control: nothing under it is pressed, nor does a pointer handler watch it,
// while it rests. Every view comes to rest once both lift, a column inside the
// page too. Alone, the same touch taps the control (the slider takes the value
// under it, the card and the set box open their pickers, the chip turns on,
// the shade closes the drawer, the tile picks its character).
TEST_P(FingerViews, AFingerInAViewAnotherDragsTapsNothing) {
    struct Control {
        const char* name;
        int width, height;
        const char* key;   // where the finger rests: the item, at a fraction of its size
        QPointF fraction;  // (none: the window's point `rest`)
        QPointF rest;
        QPointF from;  // where the other finger's drag starts
        bool drawer;
    };
    // clang-format off
    const Control controls[] = {
        {"the Lv slider",           390,   844,  "level",           {0.3, 0.2},   {},          {40, 800},    false},
        {"the weapon card",         390,   844,  "weaponcard",      {0.5, 0.15},  {},          {40, 800},    false},
        {"set A",                   390,   844,  "setA",            {0.5, 0.3},   {},          {40, 800},    false},
        {"a chip",                  390,   844,  "ganyuc1",         {0.5, 0.5},   {},          {40, 700},    false},
        // In the column the drag moves, a column inside the page (before a
        // drawer's tile picks another character).
        {"a damage row's heading",  1366,  768,  "frostflake",      {0.5, 0.2},   {},          {1100, 600},  false},
        {"a chip",                  1366,  768,  "ganyuc1",         {0.5, 0.5},   {},          {850, 500},   false},
        {"the drawer's shade",      390,   844,  nullptr,           {},           {350, 300},  {200, 600},   true},
        {"a drawer's tile",         390,   844,  "character-xiao",  {0.5, 0.2},   {},          {200, 600},   true},
        // The slider in the page, the drag in the weapon column inside it.
        {"the Lv slider",           1366,  768,  "level",           {0.3, 0.2},   {},          {600, 600},   false},
        {"the weapon card",         1366,  768,  "weaponcard",      {0.5, 0.15},  {},          {600, 600},   false},
        // Over the page, outside it: at a phone's size the page is dragged, at
        // a desktop's the damage column in it.
        {"the floating button",     390,   844,  "panelanalysis",   {0.5, 0.5},   {},          {40, 700},    false},
        {"the floating button",     1366,  768,  "panelanalysis",   {0.5, 0.5},   {},          {1100, 600},  false},
    };
    // clang-format on
    const struct Timing {
        const char* name;
        bool late, first;  // the resting finger lands after the drag began; it lifts before the other
        Then then;
        bool flings;  // the drag goes fast enough for the view to glide on after the lift
    } timings[] = {
        {"down first, lifted last", false, false, Then::Moves, true},
        {"down first, lifted first", false, true, Then::Moves, true},
        {"down late, lifted last", true, false, Then::Moves, true},
        {"down late, lifted first", true, true, Then::Moves, true},
        {"down late, the other pausing, then lifting", true, false, Then::Pauses, false},
        {"down late, the other lifting at once", true, false, Then::Lifts, false},
        {"down late, the other lifting at once, the view gliding on", true, false, Then::Lifts, true},
        {"down in the event that lifts the other", true, false, Then::LiftsAsItLands, false},
        {"down in the event that lifts the other, the view gliding on", true, false, Then::LiftsAsItLands, true}};
    for (const Control& c : controls) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.width));
        startPhone(c.width, c.height);
        QObject* drawer = application->renderer().drawerPopup();
        if (c.drawer) {
            QMetaObject::invokeMethod(drawer, "open");
            ASSERT_TRUE(waitUntil([&] { return drawer->property("opened").toBool(); }));
            settle();
        }
        QQuickItem* control = c.key ? item(c.key) : nullptr;
        if (c.key) {
            ASSERT_NE(control, nullptr);
        }
        // Where the item stands as the finger lands.
        auto restPoint = [&] {
            return control ? control->mapToScene(
                                 QPointF(control->width() * c.fraction.x(), control->height() * c.fraction.y()))
                           : c.rest;
        };
        QQuickItem* root = application->window()->contentItem();
        for (const Timing& t : timings) {
            SCOPED_TRACE(t.name);
            if (control) driver->reveal(control);
            const std::string before = snapshot();
            // Short moves: the resting finger stays on its control as the view moves.
            if (!t.late) driver->touchSecond(restPoint());
            driver->touch(root, c.from);
            firstMove(t.flings);
            switch (t.then) {
            case Then::Moves:
                if (t.late) driver->touchSecond(restPoint());
                driver->touchMoveBy({0, -12});
                if (t.first) driver->liftSecond();
                driver->lift();
                break;
            case Then::Pauses: {
                const QPointF at = restPoint();
                driver->touchSecond(at);
                testing::spin(300);
                EXPECT_EQ(snapshot(), before) << "the landing finger pressed the control";
                EXPECT_EQ(pressedAt(at), "") << "the landing finger pressed the control";
                EXPECT_EQ(activeHandlers(), std::vector<std::string>{}) << "a pointer handler watches it";
                driver->lift();
                break;
            }
            case Then::Lifts:
                driver->touchSecond(restPoint());
                driver->lift();
                break;
            case Then::LiftsAsItLands: driver->liftAsSecondLands(restPoint()); break;
            }
            driver->liftSecond();
            EXPECT_TRUE(driver->waitStill()) << "a view is left moving";
            settle();
            EXPECT_EQ(snapshot(), before);
        }
        if (control) driver->reveal(control);
        const std::string before = snapshot();
        driver->touchAt(restPoint(), 50);
        settle();
        EXPECT_NE(snapshot(), before) << "alone, the touch taps nothing either";
        application.reset();
    }
}

// A swipe in from the window's left edge that another finger joins once the
// drawer follows it (landing on the shade or on the drawer's panel, lifting
// before or after it, or landing in the very event it lifts in) leaves the
// drawer open or shut, never part open, and the window at rest; the landing
// finger taps nothing. Long and quick, the swipe opens it.
TEST_P(FingerViews, AnEdgeSwipeThatAnotherFingerJoinsLeavesTheDrawerOpenOrShut) {
    enum class Second { LiftsLast, LiftsFirst, LandsAsItLifts };
    const struct Case {
        const char* name;
        QPointF at;  // where the second finger lands, by the window's size
        Second second;
    } cases[] = {
        {"on the shade, lifted last", {0.8, 0.7}, Second::LiftsLast},
        {"on the shade, lifted first", {0.8, 0.7}, Second::LiftsFirst},
        {"on the shade as the first lifts", {0.8, 0.7}, Second::LandsAsItLifts},
        {"on the drawer's panel, lifted last", {0.05, 0.35}, Second::LiftsLast},
        {"on the drawer's panel as the first lifts", {0.05, 0.35}, Second::LandsAsItLifts},
    };
    for (const QSize size : {QSize(390, 844), QSize(1366, 768)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        startPhone(size.width(), size.height());
        QObject* drawer = application->renderer().drawerPopup();
        ASSERT_TRUE(drawer);
        QQuickItem* root = application->window()->contentItem();
        const QPointF edge(2, size.height() / 2.0);
        const std::string before = snapshot();
        for (const Case& c : cases)
            for (const double length : {200.0, 60.0}) {
                SCOPED_TRACE(std::string(c.name) + ", a swipe of " + std::to_string(int(length)) + " px");
                const QPointF at(size.width() * c.at.x(), size.height() * c.at.y());
                driver->touch(root, edge);
                driver->touchMoveBy({length, 0});
                ASSERT_GT(drawer->property("position").toDouble(), 0) << "the drawer does not follow the finger";
                if (c.second == Second::LandsAsItLifts) {
                    driver->liftAsSecondLands(at);
                } else {
                    driver->touchSecond(at);
                    if (c.second == Second::LiftsFirst) driver->liftSecond();
                    driver->lift();
                }
                driver->liftSecond();
                EXPECT_TRUE(driver->waitStill())
                    << "the window is still busy: the drawer stands at " << drawer->property("position").toDouble();
                const double position = drawer->property("position").toDouble();
                const bool opened = drawer->property("opened").toBool();
                EXPECT_TRUE((opened && position == 1) || (!drawer->property("visible").toBool() && position == 0))
                    << "the drawer stands at " << position;
                if (length == 200 && c.second != Second::LiftsFirst) {
                    EXPECT_TRUE(opened) << "a long quick swipe left it shut";
                }
                QMetaObject::invokeMethod(drawer, "close");
                settle();
                EXPECT_EQ(snapshot(), before) << "the landing finger tapped";
            }
        application.reset();
    }
}

// A point handler that watched a finger (the name card's selectable text, the
// stroke area over it, with another finger resting there or landing while the
// first swipes across) is told its watch ended as the finger lifts, and one
// landing during the swipe never reaches a handler: none keeps a finger, nor
// does Qt warn at the next touch that it was neither cancelled nor released
// (the fixture's teardown fails on that warning).
TEST_P(FingerViews, EveryPointHandlerThatWatchedALiftingFingerIsToldItsEnd) {
    startPhone();
    // A swipe on the page first: the driver's touch screen is there from it on.
    driver->swipeAt({QPointF(50, 732), QPointF(50, 762)});
    EXPECT_TRUE(driver->waitStill());
    // A finger resting there before the swipe, and one landing during it
    // (kept from the items, the handlers too, as the swipe holds the window).
    for (bool late : {false, true}) {
        SCOPED_TRACE(late ? "landing during the swipe" : "resting before it");
        // Each handler's watches of a finger, begun and not yet ended.
        std::map<std::pair<QObject*, int>, int> watching;
        std::vector<QMetaObject::Connection> connections;
        for (const QInputDevice* device : QInputDevice::devices())
            if (const auto* pointing = qobject_cast<const QPointingDevice*>(device))
                connections.push_back(QObject::connect(pointing, &QPointingDevice::grabChanged,
                                                       [&](QObject* grabber, QPointingDevice::GrabTransition t,
                                                           const QPointerEvent*, const QEventPoint& pt) {
                                                           if (!grabber || !grabber->inherits("QQuickPointHandler"))
                                                               return;
                                                           int& open = watching[{grabber, pt.id()}];
                                                           if (t == QPointingDevice::GrabPassive) open = 1;
                                                           if (t == QPointingDevice::UngrabPassive ||
                                                               t == QPointingDevice::CancelGrabPassive)
                                                               open = 0;
                                                       }));
        // On the name card (its words, the stroke area over it), swiped
        // sideways; then a swipe on the page.
        driver->secondDuringSwipe({QPointF(281, 91), late});
        driver->swipeAt({QPointF(321, 143), QPointF(123, 203)});
        EXPECT_TRUE(driver->waitStill());
        driver->swipeAt({QPointF(50, 732), QPointF(50, 762)});
        EXPECT_TRUE(driver->waitStill());
        for (const QMetaObject::Connection& c : connections) QObject::disconnect(c);
        int second = 0;  // watches of the second finger (the one that rests or lands)
        for (const auto& [watch, open] : watching) {
            second += watch.second == 1;
            EXPECT_EQ(open, 0) << watch.first->metaObject()->className() << " "
                               << watch.first->objectName().toStdString() << " still watches finger " << watch.second;
        }
        EXPECT_FALSE(watching.empty()) << "no handler watched a finger";
        if (late) {
            EXPECT_EQ(second, 0) << "a finger landing during a swipe reached a handler";
        }
    }
}

// A finger on an entry of the open enemy list taps nothing when another
// finger touches or swipes beside the list (the list closes), whether it
// rested there first or landed as the other went down, and whichever lifts
// first; nor while another finger drags the list, whatever that finger does
// after the landing (the list stays open). The window comes to rest each time.
// Alone, the touch picks its entry.
TEST_P(FingerViews, AFingerOnAnOpenListPicksNothingWhenAnotherTouchesBesideOrDragsIt) {
    enum class Other { TouchesBeside, SwipesBeside, DragsTheList };
    const struct Timing {
        const char* name;
        Other other;
        bool late, first;  // the finger on the list lands after the other; it lifts before the other
        Then then;
    } timings[] = {
        {"resting, a touch beside", Other::TouchesBeside, false, false, Then::Lifts},
        {"resting, a swipe beside", Other::SwipesBeside, false, false, Then::Moves},
        {"resting and lifted first, a swipe beside", Other::SwipesBeside, false, true, Then::Moves},
        {"landing as a swipe beside goes", Other::SwipesBeside, true, false, Then::Moves},
        {"landing as a swipe beside goes, lifted first", Other::SwipesBeside, true, true, Then::Moves},
        {"landing in the list's drag, the drag going on", Other::DragsTheList, true, false, Then::Moves},
        {"landing in the list's drag, the drag pausing", Other::DragsTheList, true, false, Then::Pauses},
        {"landing in the list's drag, the drag lifting", Other::DragsTheList, true, false, Then::Lifts},
        {"landing as the list's drag lifts, in one event", Other::DragsTheList, true, false, Then::LiftsAsItLands},
    };
    startPhone();
    QQuickItem* box = item("enemytype");
    ASSERT_NE(box, nullptr);
    auto* popup = box->property("popup").value<QObject*>();
    QQuickItem* root = application->window()->contentItem();
    auto openList = [&] {
        driver->click(box);
        EXPECT_TRUE(waitUntil([&] { return popup->property("opened").toBool(); }));
        settle();
        auto* list = popup->property("contentItem").value<QQuickItem*>();
        return list ? sceneRect(list) : QRectF();
    };
    for (const Timing& t : timings) {
        SCOPED_TRACE(t.name);
        const std::string before = snapshot();
        const QRectF list = openList();
        ASSERT_FALSE(list.isEmpty());
        // An entry near the list's top; beside it, the window's corner below.
        const QPointF entry(list.center().x(), list.top() + list.height() * 0.3);
        const QPointF beside(application->window()->width() - 5, application->window()->height() - 6);
        ASSERT_FALSE(list.contains(beside));
        const bool drags = t.other == Other::DragsTheList;
        const QPointF from = drags ? QPointF(list.center().x(), list.bottom() - 40) : beside;
        if (!t.late) driver->touchSecond(entry);
        driver->touch(root, from);
        if (t.other == Other::TouchesBeside) driver->touchMoveBy({0, -3});
        else firstMove(t.then == Then::Moves);
        switch (t.then) {
        case Then::Moves:
            if (t.late) driver->touchSecond(entry);
            driver->touchMoveBy({0, -12});
            if (t.first) driver->liftSecond();
            driver->lift();
            break;
        case Then::Pauses:
            driver->touchSecond(entry);
            testing::spin(300);
            EXPECT_EQ(pressedAt(entry), "") << "the landing finger pressed the entry";
            driver->lift();
            break;
        case Then::Lifts:
            if (t.late) driver->touchSecond(entry);
            driver->lift();
            break;
        case Then::LiftsAsItLands: driver->liftAsSecondLands(entry); break;
        }
        driver->liftSecond();
        EXPECT_TRUE(driver->waitStill()) << "a view is left moving";
        settle();
        if (drags) {
            EXPECT_TRUE(popup->property("visible").toBool()) << "the list closed";
            driver->key(Qt::Key_Escape);
        }
        EXPECT_TRUE(waitUntil([&] { return !popup->property("visible").toBool(); })) << "the list stays";
        settle();
        EXPECT_EQ(snapshot(), before);
    }
    const std::string before = snapshot();
    const QRectF list = openList();
    driver->touchAt(QPointF(list.center().x(), list.top() + list.height() * 0.3), 50);
    settle();
    EXPECT_NE(snapshot(), before) << "alone, the touch picks nothing either";
}

// A swipe in from the window's left edge opens the drawer; with a drop-down's
// list open it only closes the list, with or without a finger resting on an
// entry or landing there as the swipe goes: the drawer stays shut and the
// window comes to rest (no animation left running), at a phone's size and at
// a desktop's where the columns scroll inside the page.
TEST_P(FingerViews, AnEdgeSwipeBesideAnOpenListOnlyClosesItAndEveryViewComesToRest) {
    enum class Thumb { None, Resting, Landing };
    const struct Case {
        const char* name;
        double length;  // of the swipe, rightwards
        Thumb thumb;
    } cases[] = {
        {"a short swipe", 30, Thumb::None},
        {"a long swipe", 150, Thumb::None},
        {"a long swipe, a finger resting on an entry", 150, Thumb::Resting},
        {"a short swipe, a finger landing on an entry", 30, Thumb::Landing},
    };
    for (const QSize size : {QSize(390, 844), QSize(1366, 768)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        startPhone(size.width(), size.height());
        QObject* drawer = application->renderer().drawerPopup();
        QQuickItem* box = item("enemytype");
        ASSERT_TRUE(drawer && box);
        driver->reveal(box);
        ASSERT_TRUE(driver->waitStill());
        auto* list = box->property("popup").value<QObject*>();
        QQuickItem* root = application->window()->contentItem();
        const QPointF edge(2, size.height() / 2.0);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string before = snapshot();
            driver->click(box);
            ASSERT_TRUE(waitUntil([&] { return list->property("opened").toBool(); }));
            ASSERT_TRUE(driver->waitStill());
            auto* entries = list->property("contentItem").value<QQuickItem*>();
            const QRectF shown = sceneRect(entries);
            const QPointF entry(shown.center().x(), shown.top() + shown.height() * 0.3);
            ASSERT_FALSE(shown.contains(edge));
            if (c.thumb == Thumb::Resting) driver->touchSecond(entry);
            driver->touch(root, edge);
            driver->touchMoveBy({12, 0});
            if (c.thumb == Thumb::Landing) driver->touchSecond(entry);
            driver->touchMoveBy({c.length - 12, 0});
            EXPECT_EQ(drawer->property("position").toDouble(), 0) << "the drawer followed the finger";
            EXPECT_EQ(activeHandlers(), std::vector<std::string>{}) << "a pointer handler watches a finger";
            driver->lift();
            driver->liftSecond();
            EXPECT_TRUE(driver->waitStill())
                << "the window is still busy: the drawer stands at " << drawer->property("position").toDouble();
            EXPECT_FALSE(drawer->property("visible").toBool());
            EXPECT_FALSE(list->property("visible").toBool()) << "the list stays";
            EXPECT_EQ(snapshot(), before);
        }
        // Without a list, the same swipe opens the drawer, all of it.
        driver->swipeAt({edge, edge + QPointF(150, 0)});
        EXPECT_TRUE(driver->waitStill());
        EXPECT_TRUE(drawer->property("opened").toBool());
        EXPECT_EQ(drawer->property("position").toDouble(), 1);
        application.reset();
    }
}

// On a desktop, a mouse's drag from an entry of a picker or a tile of the
// drawer scrolls it as a drag on the page does, and picks nothing.
TEST_F(ViewsWindow, AMouseDragScrollsThePickersAndTheDrawerAsItDoesThePage) {
    for (const Screen& s : screens()) {
        if (s.name != "the home screen" && s.name != "the weapon picker" && s.name != "the set picker" &&
            s.name != "the drawer")
            continue;
        SCOPED_TRACE(s.name);
        startPhone(1366, 768);
        s.open();
        swipeEveryView(s, false);
        application.reset();
    }
}

// The driver presses a tile of the open drawer that is wholly in sight where
// it stands, as a player's click does: its list does not scroll first.
TEST_F(ViewsWindow, TheDriverLeavesTheDrawersListWhereItStandsForATileInSight) {
    for (const QSize size : {QSize(1366, 768), QSize(390, 844)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        startPhone(size.width(), size.height());
        QObject* drawer = application->renderer().drawerPopup();
        QMetaObject::invokeMethod(drawer, "open");
        ASSERT_TRUE(waitUntil([&] { return drawer->property("opened").toBool(); }));
        settle();
        auto* list = drawer->property("flick").value<QQuickItem*>();
        ASSERT_TRUE(list);
        const QRectF shown = sceneRect(list);
        int tried = 0;
        for (QQuickItem* tile : findAll([](QQuickItem* i) { return kindOf(i) == "tile"; })) {
            if (!list->isAncestorOf(tile) || !shown.contains(sceneRect(tile))) continue;
            SCOPED_TRACE(application->renderer().keyOf(tile));
            const double at = list->property("contentY").toDouble();
            driver->reveal(tile);
            EXPECT_EQ(list->property("contentY").toDouble(), at) << "the list scrolled";
            ++tried;
        }
        EXPECT_GT(tried, 3);
        application.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, FingerViews,
                         ::testing::Values(Phone{"linux", view::Platform::Linux}, Phone{"ios", view::Platform::IOS},
                                           Phone{"android", view::Platform::Android}),
                         [](const auto& info) { return std::string(info.param.platform); });

}  // namespace
}  // namespace app
