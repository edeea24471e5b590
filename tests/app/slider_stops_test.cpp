// Level sliders dragged with a real pointer, a pixel at a time, to a stop: the
// stored level is that stop's, because the slider stays where it is while its
// caption gains or loses a digit (a row that re-centred moved the track under a
// pointer that had not moved). And the weapon card's level row fits its card in
// the narrow four-column windows.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "drive/lib/driver.h"
#include "layout_window.h"

namespace app {
namespace {

using testing::waitUntil;

QRectF sceneRect(QQuickItem* it) { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())); }

class SliderStops : public testing::HomeWindow {
protected:
    int stored(const std::string& key) {
        const auto& s = store().state();
        if (key == "weaponlv") return s.weaponlv;
        if (key == "flv") return s.flv;
        if (key == "clv") return s.clv;
        if (key == "enemylv") return s.enemylv;
        ADD_FAILURE() << "no field " << key;
        return -1;
    }
};

TEST_F(SliderStops, ADragToANamedStopStoresThatStopsLevel) {
    struct Drag {
        const char* key;
        double to;   // where the pointer stops: a stop's place on the track
        int stored;  // the level that stop stores
    };
    // In turn, so each drag starts where the previous one left the handle; every
    // other one changes the caption's digit count on the way.
    const Drag drags[] = {
        {"weaponlv", 1 + 89.0 / 18, 5},  // 80 -> the second stop (5.94)
        {"weaponlv", 90, 90},
        {"weaponlv", 1, 1},
        {"weaponlv", 1 + 89.0 / 18 * 9, 45},
        {"weaponlv", 1 + 89.0 / 18, 5},
        {"flv", 4.8, 4},  // 20 -> 4
        {"flv", 12.4, 12},
        {"flv", 8.6, 8},
        {"flv", 16.2, 16},
        {"flv", 1, 1},
        {"flv", 20, 20},
        {"clv", 8.6, 8},
        {"clv", 12.4, 12},
        {"enemylv", 100, 100},  // 80 -> the right end
        {"enemylv", 5.5, 5},
        {"enemylv", 100, 100},
    };
    const struct {
        int width, height;
        view::Locale locale;
    } windows[] = {{1920, 1080, {"en", "", ""}}, {390, 844, {"ja", "", "JP"}}, {1366, 768, {"zh", "Hans", "CN"}}};
    for (const auto& w : windows) {
        start(w.width, w.height, 0, w.locale);
        for (const Drag& d : drags) {
            SCOPED_TRACE(std::to_string(w.width) + " " + w.locale.tag() + " " + d.key + " to " +
                         std::to_string(d.to));
            QQuickItem* slider = item(d.key);
            ASSERT_NE(slider, nullptr);
            driver->reveal(slider);
            const QRectF before = sceneRect(slider);
            driver->dragSliderTo(slider, d.to);

            EXPECT_EQ(stored(d.key), d.stored);
            // The track is where it was across the window: the caption's new value
            // moved nothing sideways.
            const QRectF after = sceneRect(slider);
            EXPECT_EQ(after.left(), before.left());
            EXPECT_EQ(after.width(), before.width());
        }
        application.reset();
    }
}

TEST_F(SliderStops, TheWeaponLevelRowFitsItsCardInNarrowColumns) {
    const struct {
        int width;
        view::Locale locale;
    } windows[] = {
        {992, {"en", "", ""}}, {992, {"zh", "Hans", "CN"}}, {1100, {"ja", "", "JP"}}, {1199, {"ja", "", "JP"}}};
    for (const auto& w : windows) {
        SCOPED_TRACE(std::to_string(w.width) + " " + w.locale.tag());
        start(w.width, 800, 0, w.locale);
        QQuickItem* card = item("weaponcardpanel");
        QQuickItem* slider = item("weaponlv");
        ASSERT_TRUE(card && slider);
        const QRectF inCard = sceneRect(card), row = sceneRect(item("weaponlvrow"));
        EXPECT_TRUE(inCard.contains(row))
            << "row " << row.left() << ".." << row.right() << " card " << inCard.left() << ".." << inCard.right();
        // The handle at 80 shows, and a drag to the end of the track stores 90.
        auto* handle = slider->property("handle").value<QQuickItem*>();
        ASSERT_NE(handle, nullptr);
        EXPECT_TRUE(inCard.contains(sceneRect(handle)));
        driver->dragSliderTo(slider, 90);
        EXPECT_EQ(store().state().weaponlv, 90);
        application.reset();
    }
}

}  // namespace
}  // namespace app
