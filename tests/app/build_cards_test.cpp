// A community build card as the window draws it: its rounded corners cut the
// splash art above and the "Copy Panel" button below, in both forms.
#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <cstdlib>

#include "app/driver.h"
#include "layout_window.h"
#include "view/pages/buildcards.h"

namespace app {
namespace {

view::pages::DBuild ganyuBuild() {
    view::pages::DBuild b;
    b.id = "7";
    b.character = "ganyu";
    b.cons = 2;
    b.weapon = "amos";
    b.weaponref = 1;
    b.artifactAselect = b.artifactBselect = "blizzard";
    b.cntitle = "title";
    b.cninfo = "info";
    return b;
}

class BuildCardWindow : public testing::LayoutWindowTest,
                        public ::testing::WithParamInterface<view::Node (*)(const view::pages::DBuild&, const view::Env&)> {};

// The light grey page, or the card's shadow on it: neither the art nor the button's colour.
bool pageLike(QRgb pixel) {
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    return std::max({std::abs(r - g), std::abs(g - b), std::abs(r - b)}) < 12 && qGray(pixel) > 150;
}

TEST_P(BuildCardWindow, RoundedCornersCutTheArtAndTheLastButton) {
    auto form = GetParam();
    StartOptions o;
    o.width = 500;
    o.height = 900;
    start([form](const calc::MyHomePageState&, const view::Env& env) {
        return view::page(view::appBar(view::text("cards"), view::kBlack),
                          view::box({.padding = view::Insets::all(40)}, form(ganyuBuild(), env)));
    }, o);
    QQuickItem* content = item("content");
    ASSERT_NE(content, nullptr);
    ASSERT_TRUE(testing::waitUntil([&] { return content->height() > 0; }));
    testing::spin(50);
    const QRectF at = content->mapRectToScene(QRectF(0, 0, content->width(), content->height()));
    const QImage shot = application->window()->grabWindow();
    struct Corner {
        const char* where;
        double x, y;
    };
    // (The verified mark lies over the top right corner on purpose.)
    const Corner corners[] = {{"art, top left", at.left() + 1.5, at.top() + 1.5},
                              {"Copy Panel, bottom left", at.left() + 1.5, at.bottom() - 2.5},
                              {"Copy Panel, bottom right", at.right() - 2.5, at.bottom() - 2.5}};
    for (const Corner& c : corners) {
        const QRgb pixel = shot.pixel(QPoint(int(c.x), int(c.y)));
        EXPECT_TRUE(pageLike(pixel)) << c.where << ": " << QColor(pixel).name().toStdString();
    }
    // Inside the corners the art and the button show.
    EXPECT_FALSE(pageLike(shot.pixel(QPoint(int(at.left()) + 12, int(at.top()) + 100))));
    EXPECT_FALSE(pageLike(shot.pixel(QPoint(int(at.left()) + 12, int(at.bottom()) - 12))));
}

INSTANTIATE_TEST_SUITE_P(BothForms, BuildCardWindow,
                         ::testing::Values(&view::pages::buildPanelCard, &view::pages::buildvPanelCard));

}  // namespace
}  // namespace app
