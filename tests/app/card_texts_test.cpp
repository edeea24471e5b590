// Texts from a server stay in their own boxes: combining-mark stacks in a video
// description draw nothing over the button above it, and a 32-digit version in
// Japanese at 390 px grows the drawer's first tile instead of pushing its title
// into the header. Real servers on 127.0.0.1; the card through the driver.
#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QSettings>
#include <QTemporaryDir>

#include "drive/lib/driver.h"
#include "drive_script.h"
#include "fake_content_server.h"
#include "layout_window.h"

namespace app {
namespace {

// Letters each under a stack of accents, then one under sixty.
std::string accentStacks() {
    std::string s;
    for (int i = 0; i < 40; ++i) s += "a\u0301\u0300\u0302";
    s += "Z";
    for (int i = 0; i < 60; ++i) s += "\u0301";
    return s;
}

TEST(CardTexts, AccentStacksInADescriptionDrawNothingOverTheButtonAbove) {
    QTemporaryDir dir;
    QImage shots[2];
    int i = 0;
    for (const std::string& description : {std::string("plain words"), accentStacks()}) {
        testing::FakeContentServer server;
        server.videos = {{{"id", 1},
                          {"attributes",
                           {{"title", "t"},
                            {"user", "u"},
                            {"videolink", "https://video.example/1"},
                            {"dbuildlink", "https://site.example/build.html?id=1"},
                            {"description", description}}}}};
        const QString png = dir.filePath(QString("button%1.png").arg(i));
        testing::driveScript("setting contentServer " + server.address() +
                             "\nsize 992 700\nlocale zh-Hans-CN\ntap menu\ntap recommendedvideo\nwait\ncrop "
                             "video-0/openvideo " +
                             png.toStdString() + "\n");
        shots[i++] = QImage(png);
    }
    ASSERT_FALSE(shots[0].isNull());
    ASSERT_EQ(shots[0].size(), shots[1].size());
    int differ = 0;
    for (int y = 0; y < shots[0].height(); ++y)
        for (int x = 0; x < shots[0].width(); ++x) differ += shots[0].pixel(x, y) != shots[1].pixel(x, y);
    EXPECT_EQ(differ, 0) << "pixels of the button and the 4 around it drawn over";
}

class DrawerTile : public testing::HomeWindow {};

TEST_F(DrawerTile, ALongVersionGrowsTheTileUnderTheHeader) {
    testing::FakeContentServer server;
    server.version = std::string(32, '9');
    QSettings(settingsFile(), QSettings::IniFormat)
        .setValue("services/contentServer", QString::fromStdString(server.address()));
    start(390, 844, 0, {"ja", "", "JP"});
    ASSERT_TRUE(testing::waitUntil([&] { return store().state().newversionavailable; }, 15000));
    driver->click(item("appbar")->findChild<QQuickItem*>(QStringLiteral("menubutton")));
    QQuickItem* tile = nullptr;
    ASSERT_TRUE(testing::waitUntil([&] { return (tile = item("officialwebsite")) && tile->isVisible(); }));
    ASSERT_TRUE(driver->waitStill());  // the drawer has slid in
    QQuickItem* header = item("drawerheader");
    ASSERT_NE(header, nullptr);
    const QRectF at = tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height()));
    EXPECT_GE(at.top(), header->mapRectToScene(QRectF(0, 0, header->width(), header->height())).bottom() - 0.5);
    int texts = 0;
    for (QQuickItem* t : tile->findChildren<QQuickItem*>()) {
        if (!t->inherits("QQuickText") || !t->isVisible() || t->property("text").toString().isEmpty()) continue;
        ++texts;
        const QRectF r = t->mapRectToScene(QRectF(0, 0, t->width(), t->height()));
        EXPECT_TRUE(at.adjusted(-0.5, -0.5, 0.5, 0.5).contains(r))
            << t->property("text").toString().toStdString() << " lies outside its tile";
    }
    EXPECT_GE(texts, 2);  // the title and the version line
}

}  // namespace
}  // namespace app
