// Pictures from the web in the window (video covers, the outside sites'
// pictures), from a server on 127.0.0.1: decoded no larger than they are
// drawn, an endless one cut off, raster pictures only, told by their bytes,
// and a one-bit picture in its colour.
#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/renderer.h"
#include "drive/lib/driver.h"
#include "layout_window.h"
#include "picture_server.h"
#include "solid_png.h"
#include "view/home/slots.h"
#include "view/store.h"

namespace app {
namespace {

using testing::drawing;
using testing::kTeal;
using testing::PictureServer;
using testing::waitUntil;

enum ImageStatus { Null, Ready, Loading, Error };  // QQuickImageBase::Status

class PicturesWindow : public testing::LayoutWindowTest {
protected:
    // The window goes first: the server waits for the connections it holds.
    void TearDown() override { application.reset(); }

    QTemporaryDir files;
    PictureServer server{files.filePath("red.png")};
};

TEST_F(PicturesWindow, APictureIsDecodedNoLargerThanItIsDrawn) {
    struct Case {
        const char* name;
        const char* path;
        float room;     // the box it stands in
        float width;    // the width the layout gives it; -1: none
        QSize decoded;  // in a window 800 high
    };
    const Case cases[] = {
        {"wider than its room", "/pic/400x200.png", 100, -1, {100, 50}},
        {"narrower than its room", "/pic/120x60.png", 300, -1, {120, 60}},
        {"given a width", "/pic/401x200.png", 300, 50, {50, 25}},
        {"taller than the window", "/pic/100x4000.png", 300, -1, {20, 800}},
    };
    std::vector<std::string> urls;
    for (const Case& c : cases) urls.push_back(server.url(c.path));
    start([&](const calc::MyHomePageState&, const view::Env&) {
        using namespace view;
        std::vector<Node> rows;
        for (std::size_t i = 0; i < std::size(cases); ++i)
            rows.push_back(box({.width = cases[i].room},
                               image(urls[i], {.width = cases[i].width}).keyed("pic" + std::to_string(i))));
        return page(appBar(text("t"), kBlack), column(std::move(rows)).keyed("body"));
    });
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        QQuickItem* pic = item("pic" + std::to_string(i));
        ASSERT_NE(pic, nullptr) << c.name;
        auto decoded = [&] { return QSize(qRound(pic->implicitWidth()), qRound(pic->implicitHeight())); };
        EXPECT_TRUE(
            waitUntil([&] { return pic->property("status").toInt() == Ready && decoded() == c.decoded; }, 15000))
            << c.name << ": " << decoded().width() << "x" << decoded().height();
        const QSizeF drawn =
            c.width > 0 ? QSizeF(c.width, c.width * c.decoded.height() / c.decoded.width()) : QSizeF(c.decoded);
        // Laid out again once its size is known.
        EXPECT_TRUE(waitUntil([&] { return pic->size() == drawn; }))
            << c.name << ": " << pic->width() << "x" << pic->height();
    }
    // It shows: the first one's middle is red on the screen.
    QQuickItem* first = item("pic0");
    const QPointF middle = first->mapToScene(QPointF(first->width() / 2, first->height() / 2));
    EXPECT_EQ(application->window()->grabWindow().pixelColor(middle.toPoint()), QColor(Qt::red));
}

TEST_F(PicturesWindow, AnEndlessPictureIsCutOffAtTheSizeLimitAndShowsNothing) {
    const std::string url = server.url("/endless");
    start([url](const calc::MyHomePageState&, const view::Env&) {
        using namespace view;
        return page(appBar(text("t"), kBlack),
                    column({image(url).keyed("picture"), text("below").keyed("below")}).keyed("body"));
    });
    QQuickItem* pic = item("picture");
    ASSERT_NE(pic, nullptr);
    // Taken up to the limit; sent a little more, which the sockets hold. Without a
    // limit it runs to the server's own end.
    ASSERT_TRUE(waitUntil([&] { return server.endlessCutOff.load(); }, 10000)) << server.endlessSent.load();
    EXPECT_LT(server.endlessSent.load(), 16u << 20);
    ASSERT_TRUE(waitUntil([&] { return pic->property("status").toInt() == Error; }, 15000));
    EXPECT_EQ(pic->height(), 0);
    EXPECT_EQ(item("below")->y(), 0);
}

// Pixels of the item on the screen (a pixel in from its edges) not of `colour`.
int pixelsOff(QQuickWindow* window, QQuickItem* it, QColor colour) {
    const QImage shot = window->grabWindow();
    const QRect r =
        it->mapRectToScene(QRectF(0, 0, it->width(), it->height())).toAlignedRect().adjusted(1, 1, -1, -1);
    int off = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            off += std::abs(c.red() - colour.red()) > 6 || std::abs(c.green() - colour.green()) > 6 ||
                   std::abs(c.blue() - colour.blue()) > 6;
        }
    return off;
}

TEST_F(PicturesWindow, OnlyRasterPicturesShowToldByTheirBytes) {
    const QByteArray png = testing::solidPicture("PNG", 160, 80, kTeal);
    const QByteArray svg = drawing(1);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* type;
        bool shows;
    };
    const Case cases[] = {
        {"png", png, "image/png", true},
        {"jpeg", testing::solidPicture("JPEG", 160, 80, kTeal), "image/jpeg", true},
        {"gif", testing::solidGif(160, 80, kTeal), "image/gif", true},
        {"webp", testing::solidPicture("WEBP", 160, 80, kTeal), "image/webp", true},
        {"png-called-a-page", png, "text/html", true},
        {"one-bit-one-colour", testing::monoPng(640, 320, kTeal), "image/png", true},
        {"svg", svg, "image/svg+xml", false},
        {"svg-called-a-png", svg, "image/png", false},
        {"page", "<html><body>a picture</body></html>", "text/html", false},
    };
    std::vector<std::string> urls;
    for (const Case& c : cases) {
        server.serve(c.name, {c.bytes.toStdString(), c.type, {}});
        urls.push_back(server.url(std::string("/at/") + c.name));
    }
    start([&](const calc::MyHomePageState&, const view::Env&) {
        using namespace view;
        std::vector<Node> rows;
        for (std::size_t i = 0; i < std::size(cases); ++i)
            rows.push_back(box({.width = 100}, image(urls[i]).keyed(cases[i].name)));
        return page(appBar(text("t"), kBlack), column(std::move(rows)).keyed("body"));
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem* pic = item(c.name);
        ASSERT_NE(pic, nullptr);
        ASSERT_TRUE(waitUntil([&] { return pic->property("status").toInt() != Loading; }, 15000));
        EXPECT_EQ(pic->property("status").toInt(), c.shows ? Ready : Error);
        if (!c.shows) {
            EXPECT_EQ(pic->height(), 0);
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return pic->size() == QSizeF(100, 50); }))
            << pic->width() << "x" << pic->height();
        EXPECT_EQ(pixelsOff(application->window(), pic, kTeal), 0);
    }
}

// The outside sites' page with a 1-bit picture whose palette holds one colour,
// drawn smaller than it is.
class SitePicture : public testing::HomeWindow {
protected:
    void TearDown() override {
        driver.reset();
        application.reset();
    }
    PictureServer server;
};

TEST_F(SitePicture, AOneColourOneBitPictureReadsBackAsItsColour) {
    server.serve("site", {testing::monoPng(1200, 400, kTeal).toStdString()});
    {
        QSettings s(settingsFile(), QSettings::IniFormat);
        s.setValue("services/outsideSite2Picture", QString::fromStdString(server.url("/at/site")));
    }
    start(800, 900);
    store().dispatch(store().roots().front().id,
                     [](view::Context& c, const view::Value&) { view::home::openwebsitepage(c); }, {});
    ASSERT_TRUE(waitUntil([&] { return item("tab1") != nullptr; }));
    driver->click(item("tab1"));
    QQuickItem* picture = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            picture = item("picture");
            return picture && picture->property("status").toInt() == Ready && picture->width() > 0;
        },
        15000));
    ASSERT_TRUE(driver->waitStill());  // laid out at the picture's size
    EXPECT_EQ(picture->width(), 450);  // half the window's height
    EXPECT_EQ(pixelsOff(application->window(), picture, kTeal), 0);
}

}  // namespace
}  // namespace app
