// One pointer moves one view at its own pace: a drag from a control moves the
// view around it (the column, else the page) by the pointer's distance and no
// other view; a scroll bar keeps only a drag along it; a slider's track a drag
// along it; a finger that wobbles off a small control still taps it; a touch
// beside an open list only closes it; a resting second finger does not stop
// the first.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QStyleHints>
#include <QQuickWindow>
#include <cmath>
#include <fstream>
#include <sstream>
#include <map>
#include <string>

#include "calc/state/field_text.h"
#include "calc/state/registry.h"
#include "drive/lib/drive.h"
#include "drive/lib/driver.h"
#include "layout_window.h"

namespace app {
namespace {

using testing::findItem;
using testing::waitUntil;

bool isView(QQuickItem* it) { return it->inherits("QQuickFlickable"); }

// Where every view of the window stands: contentX, contentY.
std::map<QQuickItem*, QPointF> positions(QQuickItem* root) {
    std::map<QQuickItem*, QPointF> out;
    std::vector<QQuickItem*> queue{root};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        QQuickItem* it = queue[i];
        if (isView(it)) out[it] = QPointF(it->property("contentX").toReal(), it->property("contentY").toReal());
        for (QQuickItem* c : it->childItems()) queue.push_back(c);
    }
    return out;
}

// The views that moved since `before`, each by how much.
std::map<QQuickItem*, QPointF> moved(const std::map<QQuickItem*, QPointF>& before, QQuickItem* root) {
    std::map<QQuickItem*, QPointF> out;
    for (const auto& [view, at] : positions(root))
        if (auto b = before.find(view); b != before.end() && (at - b->second).manhattanLength() > 0.5)
            out[view] = at - b->second;
    return out;
}

// How far the view can still go down its content (up the screen) and back.
std::pair<double, double> roomUpright(QQuickItem* view) {
    const double y = view->property("contentY").toReal(), origin = view->property("originY").toReal();
    const double last = origin + view->property("contentHeight").toReal() - view->height();
    return {last - y, y - origin};
}

bool moves(QQuickItem* view) {
    return view->property("interactive").toBool() && view->property("contentHeight").toReal() > view->height() + 1;
}

class OneView : public testing::HomeWindow {
protected:
    QQuickItem* root() { return application->window()->contentItem(); }
    std::string field(const char* name) { return calc::fieldText(store().state(), name).value_or("?"); }
    // Every value field: what a tap could change.
    std::string state() {
        std::string out;
        for (const calc::FieldInfo& f : calc::fieldRegistry())
            out += calc::fieldText(store().state(), f.name).value_or("") + ";";
        return out;
    }
    // The view that scrolls sideways at or under the item.
    static QQuickItem* row(QQuickItem* it) {
        return findItem(it, [](QQuickItem* i) {
            return isView(i) && i->property("horizontal").toBool() &&
                   i->property("contentWidth").toReal() > i->width() + 20;
        });
    }
    QQuickItem* page(QQuickItem* it) {
        for (QQuickItem* p = it; p; p = p->parentItem())
            if (isView(p) && moves(p)) return p;
        return nullptr;
    }
    // No view moving and no dialog still on its way in: a dialog that opens
    // grows into place, and a press then lands beside where the control ends.
    void settle() {
        testing::spin(20);
        waitUntil([&] {
            for (const auto& [view, at] : positions(root()))
                if (view->property("moving").toBool()) return false;
            return !application->renderer().animating(false);
        });
    }
    // A drag of `by` window pixels from a point of the item where it stands,
    // by the mouse or a finger, read before the release: which views moved.
    // A `wobble` goes first, and a frame hands it on before the drag.
    std::map<QQuickItem*, QPointF> dragFrom(QQuickItem* it, QPointF local, QPointF by, bool finger,
                                            QPointF wobble = {}) {
        const auto before = positions(root());
        if (finger) driver->touch(it, local);
        else driver->press(it, local);
        for (QPointF step : {wobble, by}) {
            if (step.isNull()) continue;
            if (finger) driver->touchMoveBy(step);
            else driver->moveBy(step);
            if (step == wobble) testing::spin(50);
        }
        auto out = moved(before, root());
        if (finger) driver->lift();
        else driver->release();
        for (const auto& [view, at] : positions(root())) QMetaObject::invokeMethod(view, "cancelFlick");
        settle();
        return out;
    }
};

struct Size {
    int width, height;
    bool finger;
};
void PrintTo(const Size& s, std::ostream* os) {
    *os << s.width << "x" << s.height << (s.finger ? " finger" : " mouse");
}

class DragFromAControl : public OneView, public ::testing::WithParamInterface<Size> {};

// Weapon card, set box, piece card, chip, enemy box, stat bar: a vertical drag
// of 150 from each moves the view around it that has room that way (the column
// where columns scroll inside the page, else the page), by 150 within a tenth,
// and nothing else moves.
TEST_P(DragFromAControl, MovesOneViewByThePointersDistance) {
    const Size size = GetParam();
    start(size.width, size.height);
    struct Control {
        const char* what;
        std::function<QQuickItem*()> find;
    };
    const Control controls[] = {
        {"weapon card", [&] { return item("weaponcard"); }},
        {"set box", [&] { return item("setA"); }},
        {"piece card", [&] { return item("piece2summary"); }},
        {"chip", [&] { return item("ganyuc1"); }},
        {"enemy box",
         [&] { return findItem(item("enemytyperow"), [](QQuickItem* i) { return i->inherits("QQuickComboBox"); }); }},
        {"stat bar",
         [&] {
             return findItem(item("basicpanel"), [](QQuickItem* i) {
                 return QString::fromLatin1(i->metaObject()->className()).startsWith(QLatin1String("VBar"));
             });
         }},
    };
    constexpr double length = 150;
    int columns = 0;
    for (const Control& c : controls) {
        SCOPED_TRACE(c.what);
        QQuickItem* control = c.find();
        ASSERT_NE(control, nullptr);
        for (const auto& [view, at] : positions(root())) view->setProperty("contentY", 0);
        driver->reveal(control);
        // The view that should follow: the nearest around it with room that
        // way, for a drag that stays in the window.
        const QRectF window(4, 4, size.width - 8, size.height - 8);
        QQuickItem* expected = nullptr;
        double sign = 0;
        QPointF middle, start;
        for (double s : {-1.0, 1.0}) {
            // Near its foot for a drag up, near its head for one down.
            const double inset = std::min(control->height() / 2, 20.0);
            middle = QPointF(control->width() / 2, s < 0 ? control->height() - inset : inset);
            start = control->mapToScene(middle);
            if (!window.contains(start) || !window.contains(start + QPointF(0, s * length))) continue;
            for (QQuickItem* v = control->parentItem(); v && !expected; v = v->parentItem())
                if (isView(v) && moves(v) && (s < 0 ? roomUpright(v).first : roomUpright(v).second) > length + 2)
                    expected = v, sign = s;
            if (expected) break;
        }
        ASSERT_NE(expected, nullptr) << "no view around it has room for the drag";
        const auto views = dragFrom(control, middle, QPointF(0, sign * length), size.finger);
        ASSERT_EQ(views.size(), 1u) << "views that moved: " << views.size();
        EXPECT_EQ(views.begin()->first, expected);
        EXPECT_NEAR(-views.begin()->second.y(), sign * length, length / 10);
        if (expected->parentItem() && expected->inherits("QQuickFlickable") && expected->width() < size.width - 20)
            ++columns;
    }
    if (size.width >= 1366) {
        EXPECT_GT(columns, 0) << "no column scrolled inside the page";
    }
}

// A damage row's sideways scroll bar, and the Crit Rate line's: a drag along
// the thumb moves its row; one across it moves the page, by its length.
TEST_F(OneView, AScrollBarKeepsADragAlongItAndPassesOneAcross) {
    start(390, 844);
    for (const char* key : {"frostflake", "critpanel"})
        for (bool finger : {true, false}) {
            SCOPED_TRACE(std::string(key) + (finger ? " finger" : " mouse"));
            QQuickItem* view = row(item(key));
            ASSERT_NE(view, nullptr);
            QQuickItem* thumb = findItem(view, [](QQuickItem* i) { return i->objectName() == "thumb"; });
            ASSERT_TRUE(thumb && thumb->isVisible());
            view->setProperty("contentX", 0);
            driver->revealAtTop(view);
            const QPointF middle(thumb->width() / 2, thumb->height() / 2);
            auto views = dragFrom(thumb, middle, {0, -120}, finger);
            ASSERT_EQ(views.size(), 1u);
            EXPECT_EQ(views.begin()->first, page(view->parentItem()));
            EXPECT_NEAR(views.begin()->second.y(), 120, 12);
            driver->revealAtTop(view);
            views = dragFrom(thumb, middle, {40, 0}, finger);
            ASSERT_EQ(views.size(), 1u);
            EXPECT_EQ(views.begin()->first, view);
            EXPECT_GT(views.begin()->second.x(), 20);
            // A wobble along the bar within the drag distance, handed to the
            // thumb (a frame passes), then the drag across: what the thumb
            // followed goes back, and only the page moves.
            view->setProperty("contentX", 0);
            driver->revealAtTop(view);
            const QPointF wobble(QGuiApplication::styleHints()->startDragDistance() - 2, 0);
            views = dragFrom(thumb, middle, {0, -120}, finger, wobble);
            ASSERT_EQ(views.size(), 1u);
            EXPECT_EQ(views.begin()->first, page(view->parentItem()));
            EXPECT_NEAR(view->property("contentX").toReal(), 0, 0.5);
        }
}

// A mouse press on a slider's track sets the value under it; a drag from
// there that goes up or down scrolls instead, and the value stays as it was.
TEST_F(OneView, AVerticalMouseDragFromASlidersTrackScrollsOnly) {
    start(1366, 768);
    QQuickItem* slider = findItem(item("levelrow"), [](QQuickItem* i) { return i->inherits("QQuickSlider"); });
    ASSERT_NE(slider, nullptr);
    driver->reveal(slider);
    const std::string level = field("level");
    const auto views = dragFrom(slider, QPointF(slider->width() * 0.2, slider->height() / 2), {0, -100}, false);
    EXPECT_EQ(field("level"), level);
    EXPECT_EQ(views.size(), 1u);
    // A click there still sets it.
    driver->click(slider, QPointF(slider->width() * 0.2, slider->height() / 2));
    EXPECT_NE(field("level"), level);
}

// The sub-stat editor's arrows at a phone's width are smaller than a finger's
// wobble: a finger that lifts within the drag distance still taps the arrow
// it pressed, whichever way it rolled, one that goes further is a drag and taps
// nothing; and a small swipe that scrolls the page is no tap of the card it
// started on.
TEST_F(OneView, AFingerThatWobblesOffASmallControlStillTapsIt) {
    start(390, 844);
    driver->click(item("piece2summary"));
    ASSERT_TRUE(waitUntil([&] { return item("stat2atkpercentup") != nullptr; }));
    settle();
    QQuickItem* up = item("stat2atkpercentup");
    ASSERT_LT(up->mapRectToScene(QRectF(0, 0, up->width(), up->height())).height(), 18) << "not a small target";
    const struct {
        QPointF by;
        bool taps;
    } cases[] = {{{0, 9}, true}, {{0, -9}, true},   {{9, 0}, true},   {{-9, 0}, true},
                 {{0, 3}, true}, {{0, -14}, false}, {{0, 14}, false}, {{14, 0}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.by.x()) + "," + std::to_string(c.by.y()));
        const double before = std::stod(field("stat2atkpercent"));
        const QPointF centre(up->width() / 2, up->height() / 2);
        driver->swipe(up, {centre, centre + c.by});
        settle();
        EXPECT_NEAR(std::stod(field("stat2atkpercent")), before + (c.taps ? 0.1 : 0), 1e-6);
    }
    driver->key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return item("stat2atkpercentup") == nullptr; }));
    settle();
    QQuickItem* card = item("weaponcard");
    driver->reveal(card);
    settle();
    for (const QPointF by : {QPointF(0, -12), QPointF(0, 12)}) {
        SCOPED_TRACE("card " + std::to_string(by.y()));
        const std::string before = state();
        const auto at = positions(root());
        const std::size_t roots = store().roots().size();
        const QPointF centre(card->width() / 2, card->height() / 2);
        driver->touch(card, centre);
        driver->touchMoveBy(by);
        const auto views = moved(at, root());
        driver->lift();
        settle();
        ASSERT_EQ(views.size(), 1u);
        EXPECT_NEAR(views.begin()->second.y(), -by.y(), 2);
        EXPECT_EQ(store().roots().size(), roots) << "the picker opened";
        EXPECT_EQ(state(), before);
    }
}

// With a drop-down's list open, a touch beside it closes it and does nothing
// else: no tap under it, no scroll, whether it lifts in place or swipes.
TEST_F(OneView, ATouchBesideAnOpenListOnlyClosesIt) {
    start(390, 844);
    QQuickItem* box = item("artifact3mainstatcat");
    ASSERT_NE(box, nullptr);
    auto* list = box->property("popup").value<QObject*>();
    for (QPointF by : {QPointF(0, -200), QPointF(0, 0)}) {
        SCOPED_TRACE(by.y());
        driver->click(box);
        ASSERT_TRUE(waitUntil([&] { return list->property("opened").toBool(); }));
        auto* entries = list->property("contentItem").value<QQuickItem*>();
        const QRectF shown = entries->mapRectToScene(QRectF(0, 0, entries->width(), entries->height()));
        const QPointF beside(300, 300);
        ASSERT_FALSE(shown.contains(beside));
        const std::string before = state();
        const auto at = positions(root());
        driver->touch(root(), beside);
        if (!by.isNull()) driver->touchMoveBy(by);
        driver->lift();
        settle();
        EXPECT_TRUE(moved(at, root()).empty()) << "a view moved";
        EXPECT_TRUE(waitUntil([&] { return !list->property("visible").toBool(); })) << "the list stays";
        EXPECT_EQ(state(), before);
    }
}

// A finger resting on the screen (a thumb at its edge) leaves the one that
// swipes to scroll the page, or the drawer's tiles, by its distance.
TEST_F(OneView, ASecondFingerRestingDoesNotStopTheFirst) {
    start(390, 844);
    QQuickItem* content = root();
    QQuickItem* pageView = page(item("basicpanel"));
    ASSERT_NE(pageView, nullptr);
    pageView->setProperty("contentY", 1500);
    struct Case {
        const char* where;
        QPointF rest, from;
    };
    for (const Case& c : {Case{"page", {20, 700}, {250, 500}}, Case{"drawer", {150, 100}, {150, 600}}}) {
        SCOPED_TRACE(c.where);
        if (std::string(c.where) == "drawer") {
            QMetaObject::invokeMethod(application->renderer().drawerPopup(), "open");
            ASSERT_TRUE(
                waitUntil([&] { return application->renderer().drawerPopup()->property("opened").toBool(); }));
            settle();
        }
        const std::string before = state();
        const auto at = positions(content);
        driver->touchSecond(c.rest);
        driver->touch(content, c.from);
        driver->touchMoveBy({0, -200});
        const auto views = moved(at, content);
        driver->lift();
        driver->liftSecond();
        settle();
        ASSERT_EQ(views.size(), 1u);
        EXPECT_NEAR(views.begin()->second.y(), 200, 20);
        EXPECT_EQ(state(), before);
    }
}

// An upward diagonal swipe from the gap between a damage row's lines moves
// one view: the page, by the swipe's longer side.
TEST_F(OneView, ADiagonalSwipeFromARowsGapMovesOneView) {
    start(390, 844);
    QQuickItem* view = row(item("frostflake"));
    ASSERT_NE(view, nullptr);
    driver->revealAtTop(view);
    // A point of the row between its lines: on no text.
    const QRectF shown = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
    double gap = -1;
    for (double y = shown.top() + 2; y < shown.bottom() - 2 && gap < 0; y += 1) {
        QQuickItem* under = view;
        for (bool deeper = true; deeper;) {
            deeper = false;
            const auto children = under->childItems();
            for (auto c = children.rbegin(); c != children.rend(); ++c)
                if ((*c)->isVisible() && (*c)->contains((*c)->mapFromScene(QPointF(171, y)))) {
                    under = *c;
                    deeper = true;
                    break;
                }
        }
        if (!under->inherits("QQuickText") && !under->inherits("QQuickTextEdit") && under != view &&
            !QString::fromLatin1(under->metaObject()->className()).startsWith(QLatin1String("VBar")))
            gap = y;
    }
    ASSERT_GT(gap, 0) << "no point between the lines";
    for (QPointF by : {QPointF(-75, -95), QPointF(-85, -115), QPointF(75, -95)}) {
        SCOPED_TRACE(std::to_string(by.x()));
        view->setProperty("contentX", by.x() > 0 ? 40 : 0);
        const auto views = dragFrom(root(), QPointF(171, gap), by, true);
        ASSERT_EQ(views.size(), 1u);
        EXPECT_EQ(views.begin()->first, page(view->parentItem()));
        EXPECT_NEAR(views.begin()->second.y(), -by.y(), -by.y() / 10);
        driver->revealAtTop(view);
    }
}

// After a long press selects a word of a stat line, the first swipe from that
// line scrolls the page.
TEST_F(OneView, TheFirstSwipeAfterALongPressScrolls) {
    start(390, 844);
    QQuickItem* line = testing::findItemWithText(item("basicpanel"), QStringLiteral("ATK:827 + 1071.0 = 1898.0"));
    ASSERT_NE(line, nullptr);
    driver->revealAtTop(line);
    driver->hold(line, QPointF(line->width() - 20, line->height() / 2), 1000);
    ASSERT_FALSE(line->property("selectedText").toString().isEmpty());
    const auto views = dragFrom(line, QPointF(20, line->height() / 2), {0, -150}, true);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_NEAR(views.begin()->second.y(), 150, 15);
}

// The kept script: each drag moves its column by its length, the page not.
TEST(OneViewScript, EachDragMovesItsColumnAndNotThePage) {
    testing::qtApp();
    std::ifstream script(std::string(VC_SOURCE_DIR) + "/tools/drive/scripts/one-view-drag.drive");
    ASSERT_TRUE(script.good());
    std::ostringstream out;
    ASSERT_EQ(drive::run(script, out, {}), 0) << out.str();
    std::vector<std::string> readings;
    std::istringstream read(out.str());
    for (std::string l; std::getline(read, l);)
        if (l.rfind("scroll:", 0) == 0) readings.push_back(l.substr(0, l.find(" w=")));
    // Column, page before; column, page after; twice (the wheel between).
    ASSERT_EQ(readings.size(), 8u) << out.str();
    for (std::size_t at : {0u, 4u}) {
        EXPECT_EQ(readings[at], "scroll: x=0 y=0");
        EXPECT_EQ(readings[at + 2], "scroll: x=0 y=150");
        EXPECT_EQ(readings[at + 3], readings[at + 1]) << "the page moved";
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, DragFromAControl,
                         ::testing::Values(Size{1366, 768, false}, Size{1366, 768, true}, Size{1920, 1080, false},
                                           Size{1920, 1080, true}, Size{992, 700, false}, Size{992, 700, true}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + (info.param.finger ? "Finger" : "Mouse");
                         });

}  // namespace
}  // namespace app
