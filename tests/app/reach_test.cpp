// Every control within reach at phone, laptop and desktop sizes, in the real
// window with real presses: the floating button leaves the foot of the page free,
// a snack bar lifts it, the outside-sites page fits its window with pictures
// served from 127.0.0.1, and a piece's summary card shows every line.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/qt_services.h"
#include "app/renderer.h"
#include "drive/lib/drive.h"
#include "drive/lib/driver.h"
#include "fake_content_server.h"
#include "layout_window.h"
#include "solid_png.h"
#include "view/home/slots.h"
#include "view/store.h"

namespace app {
namespace {

using testing::findItem;
using testing::waitUntil;

// The window tables and the locale loop below keep pointers to these two, so they must stay
// objects that last for the whole run.
const view::Locale kEnglish{"en", "", ""};
const view::Locale kJapanese{"ja", "", "JP"};

// Scene coordinates let items with different parents be compared; y grows downwards. The result is
// a snapshot, so it has to be taken again after a scroll, a resize or a move. The item is
// dereferenced at once and must not be null.
QRectF sceneRect(QQuickItem* it) { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())); }

std::string png(int width, int height) { return testing::solidPng(width, height, Qt::darkGreen); }

// Two pictures on 127.0.0.1, each from a server of its own: a square one
// (400 x 400) and a wide one (900 x 300).
struct PictureServer {
    // The path asked for is the same for both pictures, so what tells them apart is the server's
    // address.
    testing::FakeContentServer square, wide;
    PictureServer() {
        square.png = png(400, 400);
        wide.png = png(900, 300);
    }
    // The name picks the server and does not appear in the address: "square.png" gives the square
    // one, anything else the wide one.
    std::string url(const std::string& name) const {
        return (name == "square.png" ? square : wide).address() + "/cover.png";
    }
};

// Gathers what the app reports, error texts and launched addresses, so that a test can press a
// control and then look for the effect. Both lists go on growing across calls to open within one
// test, so a test either compares with an earlier size or clears them.
class ReachWindow : public testing::HomeWindow {
protected:
    // Called once per window size, often several times in a test. The hooks and the snack bar
    // belong to the application just started, so they are set anew after start, and item pointers
    // from an earlier call must not be used again. A failed assertion here leaves this method, not
    // the test that called it.
    void open(int width, int height, const view::Locale& locale) {
        HomeWindow::start(width, height, 0, locale);
        application->services().watch.snack = [this](const std::string& text, view::SnackKind kind) {
            if (kind == view::SnackKind::Error) errors.push_back(text);
        };
        application->services().watch.launch = [this](const std::string& url) { opened.push_back(url); };
        snack = application->window()->findChild<QQuickItem*>(QStringLiteral("snackbar"));
        ASSERT_NE(snack, nullptr);
    }
    // Runs an action of the home screen as its own handler would.
    void onHome(void (*action)(view::Context&)) {
        // The first root is taken as the home screen. The handler's value argument is ignored,
        // which lets a plain action taking just a context be dispatched.
        store().dispatch(store().roots().front().id, [action](view::Context& c, const view::Value&) { action(c); },
                         {});
        ASSERT_TRUE(testing::waitQueued());
    }
    // A bad build pasted: the red snack bar shows.
    void showRedBar() {
        // The level is a word where a number belongs, and the paste is expected to report an
        // error.
        QGuiApplication::clipboard()->setText(QStringLiteral("{\"level\":\"ninety\"}"));
        // Errors from earlier windows are still in the list, so growth is what counts: with two
        // already there, the wait ends at the third.
        const std::size_t before = errors.size();
        driver->click(item("pastebuild"));
        ASSERT_TRUE(waitUntil([&] { return errors.size() > before && snack->isVisible(); }));
        ASSERT_TRUE(driver->waitStill());  // the pages make room for it
    }
    const calc::MyHomePageState& state() { return store().state(); }

    // Found again by each open; it points into the current window and is not owned here.
    QQuickItem* snack = nullptr;
    std::vector<std::string> errors;
    std::vector<std::string> opened;
};

struct Window {
    int width, height;
    const view::Locale* locale;
};
// Labels a failure with its loop pass, such as "600x900" followed by the locale's tag.
std::string name(const Window& w) {
    return std::to_string(w.width) + "x" + std::to_string(w.height) + " " + w.locale->tag();
}

// Two separate checks: the drag has to reach the state, and the rectangles must not overlap, which
// also catches a partial overlap that the drag happened to miss.
TEST_F(ReachWindow, TheDmgScaleSliderIsNotUnderTheFloatingButton) {
    // Where the tool area runs the window's full width, its last slider ends at the right.
    const Window windows[] = {{600, 900, &kEnglish},  {760, 900, &kEnglish},  {600, 900, &kJapanese},
                              {800, 900, &kJapanese}, {860, 900, &kJapanese}, {900, 900, &kJapanese}};
    for (const Window& w : windows) {
        SCOPED_TRACE(name(w));
        open(w.width, w.height, *w.locale);
        QQuickItem* slider = item("dmgscale");
        ASSERT_NE(slider, nullptr);
        driver->dragSliderTo(slider, 5);
        EXPECT_TRUE(waitUntil([&] { return state().dmgscale == 5; })) << "dmgscale stayed " << state().dmgscale;
        EXPECT_FALSE(sceneRect(slider).intersects(sceneRect(item("panelanalysis"))));
    }
}

TEST_F(ReachWindow, ARedSnackBarLiftsTheFloatingButtonAndThePageScrollsClearOfIt) {
    const Window windows[] = {{390, 844, &kEnglish}, {760, 900, &kEnglish}, {800, 1200, &kJapanese}};
    for (const Window& w : windows) {
        SCOPED_TRACE(name(w));
        open(w.width, w.height, *w.locale);
        showRedBar();
        // Read once, after showRedBar has waited for stillness, and used for each later comparison
        // while the bar is up.
        const double barTop = sceneRect(snack).top();
        QQuickItem* fab = item("panelanalysis");
        EXPECT_LE(sceneRect(fab).bottom(), barTop);
        driver->click(fab);
        // The home screen is one root and the opened dialog the second, so a count of two shows
        // that the tap arrived.
        ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 2; })) << "the floating button took no tap";
        store().closeRoot(store().roots().back().id, std::nullopt);
        // Until the dialog has faded out, its barrier takes the presses.
        ASSERT_TRUE(waitUntil([&] {
            // The overlay item itself may remain, so the search asks for one that still has a
            // visible child. Going on earlier would let the barrier swallow the click on Paste
            // Build.
            return !findItem(application->window()->contentItem(), [](QQuickItem* it) {
                const auto shown = it->childItems();
                return it->inherits("QQuickOverlay") &&
                       std::any_of(shown.begin(), shown.end(), [](QQuickItem* c) { return c->isVisible(); });
            });
        }));
        // The last button of the tool row, and the very end of the page, above the bar.
        QQuickItem* paste = item("pastebuild");
        // Scrolling comes before measuring, since the rectangle changes with the scroll position.
        driver->reveal(paste);
        EXPECT_LE(sceneRect(paste).bottom(), barTop);
        const std::size_t before = errors.size();
        driver->click(paste);
        EXPECT_TRUE(waitUntil([&] { return errors.size() > before; })) << "Paste Build took no tap";
        QQuickItem* credit = item("credit");
        driver->reveal(credit);
        EXPECT_LE(sceneRect(credit).bottom(), barTop);
        // The lifted button stands above the bar, so being clear of the bar alone would not show
        // that the end of the page is free.
        EXPECT_FALSE(sceneRect(credit).intersects(sceneRect(fab)));
        // Closed, the button goes back down.
        driver->click(application->window()->findChild<QQuickItem*>(QStringLiteral("snackclose")));
        ASSERT_TRUE(waitUntil([&] { return !snack->isVisible(); }));
        // At rest the button's lower edge is 16 above the window's foot: 828 in a window 844 high.
        // It is polled because the button may still be on its way down after the bar has gone.
        EXPECT_TRUE(waitUntil([&] { return sceneRect(fab).bottom() == w.height - 16; })) << sceneRect(fab).bottom();
    }
}

TEST_F(ReachWindow, TheVideoPagesLastRowScrollsClearOfARedSnackBar) {
    testing::FakeContentServer server;
    // Ids run from 0 to 23. Card 0 carries a javascript: link to provoke the error, and card 23 is
    // the last row to be reached.
    for (int i = 0; i < 24; ++i)
        server.videos.push_back(
            {{"id", i},
             {"attributes",
              {{"title", "t" + std::to_string(i)},
               {"videolink", i == 0 ? "javascript:alert(1)" : "https://example.org/v" + std::to_string(i)},
               {"dbuildlink", "https://example.org/b" + std::to_string(i)}}}});
    const Window windows[] = {{390, 844, &kEnglish}, {800, 1200, &kJapanese}, {1400, 1000, &kEnglish}};
    for (const Window& w : windows) {
        SCOPED_TRACE(name(w));
        // The temporary QSettings is destroyed at the end of the statement, which writes the file
        // out before open starts the application.
        QSettings(settingsFile(), QSettings::IniFormat)
            .setValue("services/contentServer", QString::fromStdString(server.address()));
        open(w.width, w.height, *w.locale);
        onHome(view::home::openvideopage);
        // Builds keys such as "video-23/openbuild". It gives null while the card does not exist
        // yet, so it can be polled.
        auto inCard = [&](int card, const char* key) -> QQuickItem* {
            const auto found = application->renderer().itemsFor("video-" + std::to_string(card) + "/" + key);
            return found.empty() ? nullptr : found.front().item;
        };
        // The last card's button stands for the whole list having arrived; the longer limit allows
        // for fetching it from the server.
        ASSERT_TRUE(waitUntil([&] { return inCard(23, "openbuild") != nullptr; }, 15000));
        ASSERT_TRUE(driver->waitStill());
        driver->click(inCard(0, "openvideo"));  // refused: the red bar shows
        ASSERT_TRUE(waitUntil([&] { return !errors.empty() && snack->isVisible(); }));
        ASSERT_TRUE(driver->waitStill());  // the pages make room for it
        const double barTop = sceneRect(snack).top();
        QQuickItem* last = inCard(23, "openbuild");
        driver->reveal(last);
        EXPECT_LE(sceneRect(last).bottom(), barTop);
        driver->click(last);
        // Comparing the whole list also proves that card 0's refused link was never launched,
        // since it would be an extra entry.
        EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/b23"});
        // Both must be empty for the next window: the wait above looks for a first error, and the
        // comparison expects a single address.
        opened.clear();
        errors.clear();
    }
}

// Each shape is tried on each tab at each size: two orders, seven windows and two tabs make 28
// layouts.
TEST_F(ReachWindow, TheOutsideSitesPageFitsEveryWindowWithASquareAndAWidePicture) {
    PictureServer server;
    const std::pair<const char*, const char*> pictures[] = {{"square.png", "wide.png"}, {"wide.png", "square.png"}};
    const Window windows[] = {{390, 844, &kEnglish},  {600, 900, &kEnglish}, {760, 900, &kEnglish},
                              {800, 1200, &kEnglish}, {900, 900, &kEnglish}, {1280, 800, &kEnglish},
                              {1920, 1080, &kEnglish}};
    for (const auto& [first, second] : pictures) {
        {
            // The inner block ends the QSettings object, and so saves both addresses, before the
            // application starts.
            QSettings s(settingsFile(), QSettings::IniFormat);
            s.setValue("services/outsideSite1Picture", QString::fromStdString(server.url(first)));
            s.setValue("services/outsideSite2Picture", QString::fromStdString(server.url(second)));
        }
        open(1280, 800, kEnglish);
        onHome(view::home::openwebsitepage);
        for (const Window& w : windows) {
            // The page stays open while the window changes, so this covers laying out again after
            // a resize and not just a first layout.
            application->window()->resize(w.width, w.height);
            for (int tab : {0, 1}) {
                SCOPED_TRACE(name(w) + " tab " + std::to_string(tab + 1) + " " + (tab == 0 ? first : second));
                // After the first window the second tab is still selected, so the first has to be
                // pressed again. It is pressed just where it exists, whereas the second tab is
                // required.
                if (tab == 1) driver->click(item("tab1"));
                else if (item("tab0")) driver->click(item("tab0"));
                QQuickItem* picture = nullptr;
                ASSERT_TRUE(waitUntil(
                    [&] {
                        // Looked up on each poll, as the item may be missing or replaced after a
                        // tab change. A width above zero tells a loaded picture from an item still
                        // waiting for one.
                        picture = item("picture");
                        return picture && picture->width() > 0;
                    },
                    15000))
                    << "the picture did not arrive";
                ASSERT_TRUE(driver->waitStill());  // laid out at the picture's size
                const QRectF area = sceneRect(item("area"));
                const QRectF shown = sceneRect(picture);
                QQuickItem* button = item("sitebutton");
                const QRectF pressable = sceneRect(button);
                EXPECT_TRUE(area.contains(shown)) << "picture " << shown.width() << "x" << shown.height();
                EXPECT_TRUE(area.contains(pressable)) << "button at " << pressable.top();
                EXPECT_LE(shown.bottom(), pressable.top());
                // Centred to within one unit: in a window 390 wide the middle must lie between 194
                // and 196.
                EXPECT_NEAR(shown.center().x(), w.width / 2.0, 1);
                EXPECT_NEAR(pressable.center().x(), w.width / 2.0, 1);
                const std::size_t before = opened.size();
                driver->click(button);
                // Exactly one more launch is wanted, so a press that fired twice would fail as
                // well.
                EXPECT_EQ(opened.size(), before + 1) << "the button took no tap";
            }
        }
    }
}

TEST_F(ReachWindow, ASummaryCardShowsEveryLineCentred) {
    for (const view::Locale* locale : {&kEnglish, &kJapanese}) {
        SCOPED_TRACE(locale->tag());
        open(760, 1000, *locale);
        // Four switches on the first line and six on the second make the ten lines expected below.
        store().update([](calc::MyHomePageState& s) {
            s.stat1atkpercentOn = s.stat1hppercentOn = s.stat1defpercentOn = s.stat1CRpercentOn = true;
            s.stat1CDpercentOn = s.stat1EMOn = s.stat1ERpercentOn = s.stat1atkOn = s.stat1hpOn = s.stat1defOn = true;
        });
        ASSERT_TRUE(driver->waitStill());
        // All ten switches on the flower; the plume shows the prompt alone.
        for (const auto& [key, count] : {std::pair{"piece1summary", 10}, std::pair{"piece2summary", 1}}) {
            QQuickItem* card = item(key);
            ASSERT_NE(card, nullptr);
            driver->reveal(card);
            // Clear of its sides; ten lines take its whole height.
            const QRectF inside = sceneRect(card).adjusted(2, -0.5, -2, 0.5);
            std::vector<QQuickItem*> lines;
            // The search serves as a walk over the whole card: the predicate collects each text
            // that is not empty and returns false, so it never stops at a match.
            findItem(card, [&](QQuickItem* it) {
                if (it->inherits("QQuickText") && !it->property("text").toString().isEmpty()) lines.push_back(it);
                return false;
            });
            ASSERT_EQ(lines.size(), static_cast<std::size_t>(count)) << key;
            for (QQuickItem* line : lines) {
                const QRectF at = sceneRect(line);
                const std::string text = line->property("text").toString().toStdString();
                EXPECT_TRUE(inside.contains(at)) << key << " " << text;
                EXPECT_NEAR(at.center().x(), inside.center().x(), 1) << key << " " << text;
            }
        }
        // Nothing lies over the last line: a press on it opens the flower's editor.
        const QString flatDef = QString::fromUtf8(locale->language == "en" ? "DEF:" : "防御力:");
        // Items without a text property yield an empty string and are passed over.
        QQuickItem* last = findItem(item("piece1summary"), [&](QQuickItem* it) {
            return it->property("text").toString().startsWith(flatDef);
        });
        ASSERT_NE(last, nullptr);
        driver->click(last);
        ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 2; })) << "the last line took no tap";
        // Two roots show just that some editor opened; this row ties it to the first piece.
        EXPECT_NE(item("stat1defrow"), nullptr) << "another piece's editor opened";
    }
}

// The kept script tools/drive/scripts/reach.drive at each window size, in English
// and Japanese, with a square and a wide picture on the two tabs (swapped with the
// language), run through the driver as a player would.
struct ScriptRun {
    int width, height;
    const char* locale;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScriptRun. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const ScriptRun& run, std::ostream* os) { *os << run.width << "x" << run.height << " " << run.locale; }

class ReachScript : public ::testing::TestWithParam<ScriptRun> {};

TEST_P(ReachScript, EveryTapAndSlideReachesItsControl) {
    testing::qtApp();
    const ScriptRun run = GetParam();
    const bool english = std::string(run.locale) == "en";
    PictureServer server;
    // The directory is deleted with this object, so it has to outlive the run that is given its
    // path.
    QTemporaryDir shots;
    std::ifstream script(std::string(VC_SOURCE_DIR) + "/tools/drive/scripts/reach.drive");
    ASSERT_TRUE(script.good());
    std::ostringstream out;
    drive::Options o;
    // The order is width, height, locale, first picture, second picture and the directory. English
    // puts the square picture first, Japanese the wide one.
    o.args = {std::to_string(run.width),
              std::to_string(run.height),
              run.locale,
              server.url(english ? "square.png" : "wide.png"),
              server.url(english ? "wide.png" : "square.png"),
              shots.path().toStdString()};
    // A script that fails stops the test here, with its output shown, before any lines are
    // counted.
    ASSERT_EQ(drive::run(script, out, o), 0) << out.str();
    std::vector<std::string> lines;
    std::istringstream read(out.str());
    for (std::string l; std::getline(read, l);) lines.push_back(l);
    // Counts the lines that begin with the prefix, whatever follows: "snack error: " matches any
    // error message, while the same words further along a line do not count.
    auto count = [&](const std::string& prefix) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(count("dmgscale=5"), 1) << out.str();
    EXPECT_EQ(count("snack error: "), 2) << "both Paste Build taps" << out.str();
    EXPECT_EQ(count("text: "), 10) << "the ten lines of the flower" << out.str();
    EXPECT_EQ(count("open: https://wiki.example/"), 1) << out.str();
    EXPECT_EQ(count("open: https://wish.example/counter"), 1) << out.str();
}

// GoogleTest allows just letters, digits and underscores in these names, and they must be unique.
// The locale is therefore cut at its hyphen: "ja-JP" at 390 by 844 becomes "ja_390x844", while
// "en" has none and stays whole.
std::string runName(const ::testing::TestParamInfo<ScriptRun>& info) {
    std::string locale = info.param.locale;
    return locale.substr(0, locale.find('-')) + "_" + std::to_string(info.param.width) + "x" +
           std::to_string(info.param.height);
}

// The same seven sizes for each locale, 14 runs in all. Two entries with the same size and
// language would give the same test name.
constexpr ScriptRun kScriptRuns[] = {
    {390, 844, "en"},     {600, 900, "en"},    {760, 900, "en"},     {800, 1200, "en"},    {900, 900, "en"},
    {1280, 800, "en"},    {1920, 1080, "en"},  {390, 844, "ja-JP"},  {600, 900, "ja-JP"},  {760, 900, "ja-JP"},
    {800, 1200, "ja-JP"}, {900, 900, "ja-JP"}, {1280, 800, "ja-JP"}, {1920, 1080, "ja-JP"}};
INSTANTIATE_TEST_SUITE_P(Windows, ReachScript, ::testing::ValuesIn(kScriptRuns), runName);

}  // namespace
}  // namespace app
