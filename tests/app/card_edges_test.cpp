// What a server writes on the community cards stays inside them: a run without
// a break (a long web address, a thousand letters) wraps within its card, its
// dialog or the window, at a phone's width and wider and in every language; a
// letter under a heap of accents is cut at the video card's edge; a long build
// title ends in an ellipsis inside its bar, its start readable.
#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "app/renderer.h"
#include "drive/lib/drive.h"
#include "drive/lib/driver.h"
#include "fake_content_server.h"
#include "layout_window.h"
#include "view/pages/buildcards.h"
#include "view/pages/videopage.h"

namespace app {
namespace {

const std::string kAddress =
    "https://www.example-video-site.com/video/BV1xx411c7mD?spm_id_from=333.999.0.0&vd_source=0123456789abcdef";
const std::string kRun(1000, 'A');
// A share link is made of the website's scheme, host and port: a long host
// (as long as DNS lets its labels be).
const std::string kSite =
    "https://builds." + std::string(63, 'b') + "." + std::string(63, 'b') + ".example-video-site.com";

nlohmann::json verifiedBuild(int id, const std::string& title, const std::string& info) {
    const nlohmann::json text{{"character", "yelan"},
                              {"Constellation", 1},
                              {"weapon", "aqua"},
                              {"weaponref", 1},
                              {"artifactAselect", "tenacity"},
                              {"artifactBselect", "heartofdepth"}};
    return {{"id", id},
            {"attributes",
             {{"character", "yelan"},
              {"buildinfo", text.dump()},
              {"verified", true},
              {"official", false},
              {"CNtitle", title},
              {"CNinfo", info}}}};
}

nlohmann::json video(const std::string& title, const std::string& user, const std::string& description) {
    return {{"id", 1},
            {"attributes",
             {{"title", title},
              {"user", user},
              {"videolink", "https://video.example/1"},
              {"dbuildlink", "https://build.example/1"},
              {"description", description}}}};
}

TEST(CardEdges, RunsWithoutABreakWrapInsideTheirCardsAtEveryWidth) {
    testing::FakeContentServer server;
    const std::string info = kAddress + " " + std::string(800, 'B');  // the most a card shows is 1000 characters
    server.builds = {verifiedBuild(1, "title", info)};
    server.videos = {video(kAddress, kRun, kAddress), video(kRun, kAddress, kRun)};
    struct Case {
        int width;
        const char* locale;
    };
    const Case cases[] = {{390, "en"}, {800, "zh-Hans-CN"}, {1400, "ja-JP"}};
    int uploads = 0;
    for (const Case& c : cases) {
        // The share link: the site's address (a setting), then the longest id a server can give.
        std::istringstream script("setting contentServer " + server.address() + "\nsetting uploadToken " +
                                  server.token + "\nsetting website " + kSite + "\nsize " + std::to_string(c.width) +
                                  " 900\nlocale " + c.locale +
                                  "\ntap sharebuild\nwait\ntexts sharelink\nback\n"
                                  "tap menu\ntap paneldojo\nwait\ntexts verifiedstrip/build-1/info\nback\nback\n"
                                  // (The drawer offers the video page in Chinese.)
                                  "locale zh-Hans-CN\ntap menu\ntap recommendedvideo\nwait\nlocale " +
                                  c.locale + "\nwait\ntexts video-0\ntexts video-1\n");
        std::ostringstream out;
        testing::qtApp();
        ASSERT_EQ(drive::run(script, out), 0) << out.str();
        const std::string read = out.str();
        EXPECT_EQ(read.find("\ncut: "), std::string::npos) << c.width << " " << c.locale << ":\n" << read;
        const std::string link = kSite + "/build.html?id=" + std::to_string(100 + uploads++);
        for (const std::string& whole : {link, info, kAddress, kRun})
            EXPECT_NE(read.find("\ntext: " + whole + "\n"), std::string::npos) << c.width << ": " << whole;
    }
}

class CardEdgesWindow : public testing::LayoutWindowTest {
protected:
    QRectF sceneRect(QQuickItem* it) { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())); }
    QRectF rectOf(const std::string& path) {
        const auto found = application->renderer().itemsFor(path);
        return found.empty() ? QRectF() : sceneRect(found.front().item);
    }
};

// The light grey page: what lies around a card that draws nothing outside itself.
bool pageLike(QRgb pixel) {
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    return std::max({std::abs(r - g), std::abs(g - b), std::abs(r - b)}) < 12 && qGray(pixel) > 150;
}

TEST_F(CardEdgesWindow, NothingOfAVideoCardIsDrawnOutsideIt) {
    std::string accents = "a";
    for (int i = 0; i < 999; ++i) accents += "\u0301";
    struct Form {
        const char* key;
        share::content::DVideo v;
    };
    const Form forms[] = {{"plain", {"title", "user", {}, {}, "https://build.example/1", "description"}},
                          {"accents", {accents, "user", {}, {}, "https://build.example/1", accents}},
                          {"address", {kAddress, kAddress, {}, {}, "https://build.example/1", kAddress}},
                          {"run", {kRun, "user", {}, {}, {}, {}}}};
    StartOptions o;
    o.width = 1400;
    o.height = 1400;
    start(
        [&](const calc::MyHomePageState&, const view::Env& env) {
            std::vector<view::Node> cells{view::hgap(20)};
            for (const Form& f : forms) {
                cells.push_back(view::box({.width = 320}, view::pages::videoCard(f.v, env)).keyed(f.key));
                cells.push_back(view::hgap(20));
            }
            // Room above the cards for what would rise out of them.
            return view::page(view::appBar(view::text("cards"), view::kBlack),
                              view::box({.padding = {0, 300, 0, 0}}, view::row(std::move(cells))));
        },
        o);
    ASSERT_TRUE(testing::waitUntil([&] { return rectOf("run").height() > 0; }));
    ASSERT_TRUE(testing::Driver(*application).waitStill());  // laid out and drawn whole
    const QImage shot = application->window()->grabWindow();
    for (const Form& f : forms) {
        // The card lies 10 inside its cell; the margin around it, and the room
        // above it, show the page.
        const QRectF cell = rectOf(f.key);
        const QRect around = cell.adjusted(1, -290, -1, -1).toRect() & shot.rect();
        const QRect card = cell.adjusted(10, 10, -10, -10).toRect().adjusted(-3, -3, 3, 3);  // and its shadow
        int drawn = 0;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x)
                if (!card.contains(x, y) && !pageLike(shot.pixel(x, y))) ++drawn;
        EXPECT_EQ(drawn, 0) << f.key;
    }
}

TEST_F(CardEdgesWindow, ALongBuildTitleEndsInAnEllipsisInsideItsBar) {
    view::pages::DBuild b;
    b.id = "7";
    b.character = "ganyu";
    b.weapon = "amos";
    b.artifactAselect = b.artifactBselect = "blizzard";
    b.cntitle = kAddress;
    start(
        [&](const calc::MyHomePageState&, const view::Env& env) {
            return view::page(view::appBar(view::text("cards"), view::kBlack),
                              view::box({.padding = view::Insets::all(40)}, view::pages::buildvPanelCard(b, env)));
        },
        {});
    const auto found = application->renderer().itemsFor("title");
    ASSERT_FALSE(found.empty());
    QQuickItem* bar = found.front().item;
    QQuickItem* title = testing::findItem(bar, [](QQuickItem* it) { return it->inherits("QQuickText"); });
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(testing::waitUntil([&] { return bar->width() > 0; }));
    EXPECT_TRUE(sceneRect(bar).adjusted(-0.5, -0.5, 0.5, 0.5).contains(sceneRect(title)))
        << "the title reaches past its bar";
    EXPECT_TRUE(title->property("truncated").toBool()) << "its end gives way, not its start";
}

}  // namespace
}  // namespace app
