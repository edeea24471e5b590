// A finger that meets a moving window, and what a press leaves behind: a
// slider dragged by a finger that landed as the page glided leaves every view
// at rest. On each phone's platform and on a desktop's touch screen.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "views_window.h"

namespace app {
namespace {

using testing::across;
using testing::Phone;
using testing::sceneRect;
using testing::ViewsWindow;

class FingerRest : public ViewsWindow, public ::testing::WithParamInterface<Phone> {
protected:
    void SetUp() override {
        ViewsWindow::SetUp();
        platform = GetParam().value;
    }
    // The nearest view around the item that scrolls up and down.
    static QQuickItem* viewAround(QQuickItem* it) {
        for (QQuickItem* v = it->parentItem(); v; v = v->parentItem())
            if (v->inherits("QQuickFlickable") && v->property("interactive").toBool() && !across(v)) return v;
        return nullptr;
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

INSTANTIATE_TEST_SUITE_P(Phones, FingerRest,
                         ::testing::Values(Phone{"linux", view::Platform::Linux}, Phone{"ios", view::Platform::IOS},
                                           Phone{"android", view::Platform::Android}),
                         [](const auto& info) { return std::string(info.param.platform); });

}  // namespace
}  // namespace app
