// A finger that meets a moving window, and what a press leaves behind: a
// slider dragged by a finger that landed as the page glided leaves every view
// at rest; after the drawer opened under a late second finger, the first press
// does what it means; a slider that gives a drag back to the page gives the
// keyboard focus back too. On each phone's platform and on a desktop's touch
// screen.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "calc/state/field_text.h"
#include "views_window.h"

namespace app {
namespace {

using testing::across;
using testing::Phone;
using testing::sceneRect;
using testing::ViewsWindow;
using testing::waitUntil;

class FingerRest : public ViewsWindow, public ::testing::WithParamInterface<Phone> {
protected:
    void SetUp() override {
        ViewsWindow::SetUp();
        platform = GetParam().value;
    }
    std::string field(const char* name) { return calc::fieldText(store().state(), name).value_or("?"); }
    // The nearest view around the item that scrolls up and down.
    static QQuickItem* viewAround(QQuickItem* it) {
        for (QQuickItem* v = it->parentItem(); v; v = v->parentItem())
            if (v->inherits("QQuickFlickable") && v->property("interactive").toBool() && !across(v)) return v;
        return nullptr;
    }
    static QPointF centre(QQuickItem* it) { return sceneRect(it).center(); }
    // What has the keyboard focus: its key, or its type and name.
    std::string focused() {
        QQuickItem* it = application->window()->activeFocusItem();
        if (!it) return "nothing";
        const std::string key = application->renderer().keyOf(it);
        return key.empty() ? it->metaObject()->className() + (" " + it->objectName().toStdString()) : key;
    }
};

// A finger lands on a slider while the view around it still glides after a
// swipe up from that slider (which the view took from it), and drags the
// slider along: the slider follows, the glide stops, and the window comes to
// rest (the view that lost the press to the slider had begun to drag it and
// never saw it end: "moving" for good). At a phone's size and at a desktop's,
// where the sliders' column scrolls inside the page.
TEST_P(FingerRest, ASliderDraggedAsItsViewGlidesLeavesTheWindowAtRest) {
    const struct Case {
        int width, height;
        const char* slider;
    } cases[] = {{390, 844, "normalatklv"}, {992, 700, "normalatklv"}, {1366, 768, "level"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", " + c.slider);
        startPhone(c.width, c.height);
        QQuickItem* slider = item(c.slider);
        ASSERT_NE(slider, nullptr);
        QQuickItem* view = viewAround(slider);
        ASSERT_NE(view, nullptr);
        driver->reveal(slider);
        settle();
        // On the slider's track near its start; up quickly.
        auto onTrack = [&] { return slider->mapToScene(QPointF(slider->width() * 0.1, slider->height() / 2)); };
        const QPointF from = onTrack();
        driver->swipeAt({from, from + QPointF(0, -40)});
        ASSERT_TRUE(view->property("flicking").toBool()) << "no glide";
        driver->pointDown(1, onTrack());
        driver->pointMove(1, {slider->width() * 0.6, 0});
        driver->pointUp(1);
        EXPECT_TRUE(driver->waitStill())
            << "the window is left busy: the view " << (view->property("moving").toBool() ? "moving" : "still");
        // From a tenth of its way to seven tenths.
        const double low = slider->property("from").toDouble(), high = slider->property("to").toDouble();
        EXPECT_GT(slider->property("value").toDouble(), low + (high - low) * 0.4) << "the slider did not follow";
    }
}

// The drawer opened from the left edge while a second finger lands late (on
// the drawer's panel at a phone's size, on its shade at a desktop's): once
// both have lifted, the first press does what it means, by finger or by mouse,
// however late: a tile picks its character, a press on the shade closes it.
TEST_P(FingerRest, TheFirstPressAfterTheDrawerOpenedUnderALateFingerDoesWhatItMeans) {
    const struct Case {
        const char* name;
        bool finger;
        const char* tile;  // null: the shade, beside the drawer
        const char* picks;
    } cases[] = {
        {"a finger on a tile", true, "character-raiden", "raiden"},
        {"the mouse on a tile", false, "character-hutao", "hutao"},
        {"a finger on the shade", true, nullptr, nullptr},
        {"the mouse on the shade", false, nullptr, nullptr},
    };
    for (const QSize size : {QSize(390, 844), QSize(1366, 768)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        startPhone(size.width(), size.height());
        QObject* drawer = application->renderer().drawerPopup();
        ASSERT_NE(drawer, nullptr);
        QQuickItem* root = application->window()->contentItem();
        const QPointF edge(2, size.height() / 2.0);
        const QPointF late = size.width() < 600 ? QPointF(200, 600) : QPointF(600, 400);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            driver->touch(root, edge);
            driver->touchMoveBy({200, 0});
            driver->touchSecond(late);
            driver->lift();
            driver->liftSecond();
            ASSERT_TRUE(driver->waitStill());
            ASSERT_TRUE(drawer->property("opened").toBool()) << "the swipe left the drawer shut";
            const QPointF at = c.tile ? centre(item(c.tile)) : QPointF(size.width() - 20, size.height() / 2.0);
            if (c.finger) {
                driver->touchAt(at, 50);
            } else {
                driver->mousePressAt(at);
                driver->release();
            }
            if (c.picks) {
                EXPECT_TRUE(waitUntil([&] { return field("currentcharacter") == c.picks; }))
                    << "the tap picked nothing";
                QMetaObject::invokeMethod(drawer, "close");
            }
            EXPECT_TRUE(waitUntil([&] { return !drawer->property("visible").toBool(); }))
                << "the press did nothing: the drawer stays";
            ASSERT_TRUE(driver->waitStill());
        }
        application.reset();
    }
}

// A drag from the Lv slider that the page takes (up the page) gives back the
// value and the keyboard focus: it stays where it was, on nothing or on the
// chip a click gave it to, so that Page Up then moves the page, not the level.
// A drag along the slider is the slider's: it keeps the focus, as a click does.
TEST_P(FingerRest, ASliderThatGivesBackADragGivesBackTheFocus) {
    const struct Case {
        const char* name;
        bool finger;
        bool chipFirst;  // a click on a chip has given it the focus
        bool along;      // the drag goes along the slider
    } cases[] = {
        {"a finger, nothing focused", true, false, false}, {"the mouse, nothing focused", false, false, false},
        {"a finger, a chip focused", true, true, false},   {"the mouse, a chip focused", false, true, false},
        {"a finger along the slider", true, false, true},  {"the mouse along the slider", false, false, true},
    };
    for (const QSize size : {QSize(390, 844), QSize(1366, 768)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            startPhone(size.width(), size.height());
            if (c.chipFirst) {
                driver->click(item("ganyuc1"));
                settle();
                ASSERT_EQ(focused(), "ganyuc1");
            }
            QQuickItem* slider = item("level");
            ASSERT_NE(slider, nullptr);
            driver->revealAtTop(slider);
            settle();
            const std::string had = focused();
            ASSERT_NE(had, "level");
            const std::string level = field("level");
            // From the slider's left part: along it, right; across it, up the page.
            const QPointF from(slider->width() * 0.2, slider->height() / 2);
            const QPointF to = from + (c.along ? QPointF(slider->width() * 0.4, 0) : QPointF(0, -120));
            if (c.finger) driver->swipe(slider, {from, to});
            else driver->dragPath(slider, {from, to});
            settle();
            if (c.along) {
                EXPECT_NE(field("level"), level) << "the slider did not follow the drag";
                EXPECT_EQ(focused(), "level") << "the slider lost the focus";
            } else {
                EXPECT_EQ(field("level"), level) << "the drag the page took set the level";
                EXPECT_EQ(focused(), had) << "the focus moved";
                driver->key(Qt::Key_PageUp);
                settle();
                EXPECT_EQ(field("level"), level) << "Page Up changed the level";
            }
            application.reset();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, FingerRest,
                         ::testing::Values(Phone{"linux", view::Platform::Linux}, Phone{"ios", view::Platform::IOS},
                                           Phone{"android", view::Platform::Android}),
                         [](const auto& info) { return std::string(info.param.platform); });

}  // namespace
}  // namespace app
