// The real window, offscreen, driven by real mouse and key events.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/renderer.h"
#include "app/runtime_settings.h"
#include "app/settings_store.h"
#include "calc/state/state.h"
#include "drive/lib/driver.h"
#include "view/store.h"
#include "view/testing/sample_home.h"

namespace app {
namespace {

using testing::qtApp;
using testing::spin;
using testing::waitForFrame;
using testing::waitUntil;

// The controls under test at the top of a page, so that no scrolling is needed.
view::Node controls(const calc::MyHomePageState& s, const view::Env& env) {
    using namespace view;
    // The member pointer picks the field. The handler holds it by value, so it stays usable after
    // this layout call has returned.
    auto setBool = [](bool calc::MyHomePageState::*f) {
        return [f](Context& c, const Value& v) { c.update([&](calc::MyHomePageState& st) { st.*f = asBool(v); }); };
    };
    auto setInt = [](int calc::MyHomePageState::*f) {
        return [f](Context& c, const Value& v) { c.update([&](calc::MyHomePageState& st) { st.*f = asInt(v); }); };
    };
    // Keeps the text and the number in step within one update. Empty text counts as 0 because
    // std::stoi throws when there is no digit to read; "132" gives 132.
    Node field = numberField("manualatk", s.manualatkcontroller.text, [](Context& c, const Value& v) {
        c.update([&](calc::MyHomePageState& st) {
            st.manualatkcontroller.text = asText(v);
            st.manualatk = st.manualatkcontroller.text.empty() ? 0 : std::stoi(st.manualatkcontroller.text);
        });
    });
    // The tests find items by these keys, so a renamed key breaks them. The section "sec-manual"
    // starts closed, which is why the typing test opens it before it uses the field "manualatk".
    return page(appBar(text(env.tr("title"), {.color = kWhite, .size = 20}).keyed("title"), env.theme.primary),
                column({
                    chip("talentchip0", "Option", {.selected = s.undividedheartOn, .tooltip = "Option"},
                         setBool(&calc::MyHomePageState::undividedheartOn)),
                    slider("statscale", {.value = double(s.statscale), .min = 1, .max = 10, .divisions = 9},
                           setInt(&calc::MyHomePageState::statscale)),
                    slider("dmgscale", {.value = double(s.dmgscale), .min = 1, .max = 10, .divisions = 9},
                           setInt(&calc::MyHomePageState::dmgscale)),
                    expansion("sec-manual", "Manual Adjusts", false, {std::move(field)}),
                    bar(s.dmgscale * 20.0, grey(500)).keyed("bar"),
                }));
}

// Gives each test its own application on the controls page, with its settings in a temporary
// folder, so no test sees values another one stored. The store's updates run a whole pass before
// they return, so a test can look at the items right after a change without waiting.
class AppTest : public ::testing::Test {
protected:
    // qtApp() comes first because Qt needs its application object before any window is made. A
    // failed ASSERT in here ends the set-up, and the test body is then not run, so the bodies may
    // rely on a started application and a drawn window.
    void SetUp() override {
        qtApp();
        StartOptions o;
        o.maximize = false;
        o.width = 1400;
        o.height = 900;
        o.settingsFile = prefs.filePath("settings.ini");
        o.home = controls;
        application = std::make_unique<Application>(o);
        ASSERT_TRUE(application->start());
        // Shown, and its first frame drawn.
        ASSERT_TRUE(waitUntil([&] { return application->window()->isExposed(); }));
        ASSERT_TRUE(waitForFrame(application->window()));
    }

    QQuickItem* item(std::string_view key) { return application->renderer().itemFor(key); }
    void click(QQuickItem* it, QPointF local) { testing::Driver(*application).click(it, local); }
    void key(int k, const QString& text = {}) { testing::Driver(*application).key(k, text); }

    // Declared before the application and therefore destroyed after it: the folder of the settings
    // file is still there while the application shuts down.
    QTemporaryDir prefs;
    std::unique_ptr<Application> application;
};

TEST_F(AppTest, StartsOffscreenShowsTheTitleAndQuitsCleanly) {
    QQuickItem* title = item("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Vantiro Damage Calculator & Visualizer"));
    EXPECT_TRUE(application->window()->isVisible());
    EXPECT_TRUE(application->startError().isEmpty());
    // Queued instead of called directly, because an exit asked for before exec() runs has no
    // effect. The timer fires once the loop is turning, and exec() then returns the 0 given here.
    QTimer::singleShot(0, &qtApp(), [] { QCoreApplication::exit(0); });
    EXPECT_EQ(qtApp().exec(), 0);
    // Destroyed in the body and not left to the fixture, so that what this leaves in the event
    // queue can still be handled within the test.
    application.reset();
    spin(10);
}

// Types a 3 into "12" with the caret after the 1: the text becomes "132", the number 132 and the
// caret moves to position 2. The keystroke changes the state and so brings a new pass while the
// user is typing; a field built anew, or given its text again with the caret reset, would fail the
// checks.
TEST_F(AppTest, TypedDigitInNumberFieldKeepsTheCaret) {
    application->store().update([](calc::MyHomePageState& s) { s.manualatkcontroller.text = "12"; });
    // Open the collapsed section with a click on its header.
    QQuickItem* section = item("sec-manual");
    ASSERT_NE(section, nullptr);
    ASSERT_FALSE(section->property("open").toBool());
    click(section, QPointF(40, 24));
    ASSERT_TRUE(section->property("open").toBool());

    // A QPointer turns null when its item is destroyed, so the checks after the keystroke can tell
    // a field that was kept from one that was replaced.
    QPointer<QQuickItem> field = item("manualatk");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("12"));
    // The field needs the keyboard focus before the key events below can reach it.
    click(field, QPointF(field->width() / 2, field->height() / 2));
    ASSERT_TRUE(field->hasActiveFocus());
    // The click may leave the caret anywhere in the text. Home and one step right put it at
    // position 1, whatever the font or the width of the field.
    key(Qt::Key_Home);
    key(Qt::Key_Right);
    key(Qt::Key_3, QStringLiteral("3"));

    EXPECT_EQ(application->store().state().manualatkcontroller.text, "132");
    EXPECT_EQ(application->store().state().manualatk, 132);
    ASSERT_FALSE(field.isNull());
    EXPECT_EQ(item("manualatk"), field.data());
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("132"));
    EXPECT_EQ(field->property("cursorPosition").toInt(), 2);
    // A letter is refused by the field: nothing changes.
    key(Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(application->store().state().manualatkcontroller.text, "132");
}

// Checks that a pass changes the properties of existing items and does not build them again. Each
// item is remembered before the changes and compared with the one found under the same key
// afterwards.
TEST_F(AppTest, ReconcileUpdatesItemsInPlace) {
    QPointer<QQuickItem> slider = item("statscale");
    QPointer<QQuickItem> chip = item("talentchip0");
    QPointer<QQuickItem> title = item("title");
    ASSERT_TRUE(slider && chip && title);
    // Read after the first frame, so the page's own items are already counted and only items made
    // by the updates below could raise it.
    int created = application->renderer().itemsCreated();

    application->store().update([](calc::MyHomePageState& s) { s.statscale = 4; });
    EXPECT_EQ(item("statscale"), slider.data());
    EXPECT_DOUBLE_EQ(slider->property("value").toDouble(), 4.0);

    // A real click on a chip flips its field and the same chip item shows it.
    bool before = application->store().state().undividedheartOn;
    // Goes the whole way round: the mouse event reaches the chip's handler, that updates the
    // store, and the pass that follows sets the chip's "selected" property.
    click(chip, QPointF(chip->width() / 2, chip->height() / 2));
    EXPECT_NE(application->store().state().undividedheartOn, before);
    EXPECT_EQ(item("talentchip0"), chip.data());
    EXPECT_EQ(chip->property("selected").toBool(), !before);

    // Value changes create nothing.
    EXPECT_EQ(application->renderer().itemsCreated(), created);

    // A new language retranslates the same title item.
    application->store().setLocale({"ja", "", "JP"});
    EXPECT_EQ(item("title"), title.data());
    EXPECT_NE(title->property("text").toString(), QStringLiteral("Vantiro Damage Calculator & Visualizer"));
}

// While the slider is pressed, a pass that carries another value must leave it where the user
// holds it.
TEST_F(AppTest, SliderUnderTheUsersHandIsNotMoved) {
    QQuickItem* slider = item("dmgscale");
    ASSERT_NE(slider, nullptr);
    QPointF handle(slider->width() - 10, slider->height() / 2);
    // Mouse events carry window coordinates, and in a QQuickWindow these are the scene's, so the
    // point is mapped out of the slider first.
    QPointF p = slider->mapToScene(handle);
    QQuickWindow* w = application->window();
    // Press and release are sent one by one so that the state change falls between them.
    QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w, &press);
    ASSERT_TRUE(waitUntil([&] { return slider->property("pressed").toBool(); }));
    // Read after the press, because pressing can itself move the slider.
    double held = slider->property("value").toDouble();
    // Something else changes the state while the user holds the slider.
    application->store().update([](calc::MyHomePageState& s) { s.dmgscale = 2; });
    EXPECT_DOUBLE_EQ(slider->property("value").toDouble(), held);
    // Ends the drag, so the slider is not still held when the fixture tears the window down.
    QMouseEvent release(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, {}, {});
    QCoreApplication::sendEvent(w, &release);
    spin(10);
}

// Boxes, rows and columns honour their alignments: where each keyed item lands
// inside its frame.
view::Node aligned(const calc::MyHomePageState&, const view::Env& env) {
    using namespace view;
    auto swatch = [](std::string key, float w, float h) {
        return box({.width = w, .height = h, .background = grey(500)}).keyed(std::move(key));
    };
    // Each frame measures 300 by 100, so the expected places follow by arithmetic: a 50 by 20
    // child aligned to the end lands at 300 - 50 = 250 and 100 - 20 = 80.
    auto frame = [](std::string key, Node child, Align align = Align::Start) {
        return box({.width = 300, .height = 100, .background = grey(100), .align = align}, std::move(child))
            .keyed(std::move(key));
    };
    // The rows are given a width of 300 and the centred column a height of 100, which fixes the
    // space their main alignment has to share out.
    return page(
        appBar(text(env.tr("title")), env.theme.primary),
        column({
            frame("f-end", swatch("end", 50, 20), Align::End),
            frame("f-center", swatch("center", 50, 20), Align::Center),
            frame("f-between", row({swatch("b1", 40, 10), swatch("b2", 40, 10), swatch("b3", 40, 10)},
                                   {.main = Align::SpaceBetween, .cross = Align::End})
                                   .withWidth(300)),
            frame("f-evenly", row({swatch("e1", 40, 10), swatch("e2", 40, 10), swatch("e3", 40, 10)},
                                  {.main = Align::SpaceEvenly})
                                  .withWidth(300)),
            frame("f-rowend",
                  row({swatch("r1", 40, 10), swatch("r2", 60, 30)}, {.main = Align::End, .cross = Align::Center})
                      .withWidth(300)),
            frame("f-stretch",
                  column({box({.background = grey(500)}, vgap(10)).keyed("stretched"), swatch("fixed", 40, 10)},
                         {.cross = Align::Stretch})),
            frame("f-colcenter", column({swatch("c1", 40, 10), swatch("c2", 80, 10)},
                                        {.main = Align::Center, .cross = Align::Center})
                                     .withHeight(100)),
        }));
}

// The expected places come from the free space. Three items of 40 leave 180 of 300: two gaps of 90
// put them at 0, 130 and 260, four gaps of 45 at 45, 130 and 215. At the row's end 40 + 60 begin
// at 200, and the lower item sits (30 - 10) / 2 = 10 down. In the centred column the two items
// begin at (100 - 20) / 2 = 40, and the narrower one at (80 - 40) / 2 = 20.
TEST_F(AppTest, BoxesRowsAndColumnsHonourTheirAlignments) {
    // The fixture has already started an application with the controls page; it goes before one
    // with the aligned page takes its place.
    application.reset();
    StartOptions o;
    o.maximize = false;
    o.settingsFile = prefs.filePath("settings.ini");
    o.home = aligned;
    application = std::make_unique<Application>(o);
    ASSERT_TRUE(application->start());
    struct Case {
        const char* key;
        const char* frame;
        QRectF expected;  // in the frame's coordinates
    };
    // clang-format off
    const Case cases[] = {
        {"end", "f-end", {250, 80, 50, 20}},
        {"center", "f-center", {125, 40, 50, 20}},
        {"b1", "f-between", {0, 0, 40, 10}},
        {"b2", "f-between", {130, 0, 40, 10}},
        {"b3", "f-between", {260, 0, 40, 10}},
        {"e1", "f-evenly", {45, 0, 40, 10}},
        {"e2", "f-evenly", {130, 0, 40, 10}},
        {"e3", "f-evenly", {215, 0, 40, 10}},
        {"r1", "f-rowend", {200, 10, 40, 10}},
        {"r2", "f-rowend", {240, 0, 60, 30}},
        {"stretched", "f-stretch", {0, 0, 300, 10}},
        {"fixed", "f-stretch", {0, 10, 40, 10}},
        {"c1", "f-colcenter", {20, 40, 40, 10}},
        {"c2", "f-colcenter", {0, 50, 80, 10}},
    };
    // clang-format on
    for (const Case& c : cases) {
        QQuickItem* it = item(c.key);
        QQuickItem* frame = item(c.frame);
        ASSERT_TRUE(it && frame) << c.key;
        // Measured from the frame's corner, so the result does not depend on where the frame lies
        // on the page.
        const QRectF at(it->mapToItem(frame, QPointF(0, 0)), it->size());
        EXPECT_EQ(at, c.expected) << c.key;
    }
}

TEST_F(AppTest, OutOfRangeStoredThemeFallsBackToDefault) {
    // The fixture's application uses the same settings file, so it is gone before the file is
    // written here.
    application.reset();
    {
        // QSettings writes its changes out at the latest when it is destroyed; the inner block
        // ends its life before the new application reads the file.
        QSettings s(prefs.filePath("settings.ini"), QSettings::IniFormat);
        // The last theme index is 14, so 42 has to come back as 0.
        s.setValue("selectedThemeId", 42);
        s.setValue("locale", "ja_JP");
    }
    StartOptions o;
    o.maximize = false;
    // Only the store is looked at, so no window has to appear.
    o.show = false;
    o.settingsFile = prefs.filePath("settings.ini");
    Application again(o);
    ASSERT_TRUE(again.start());
    EXPECT_EQ(again.store().themeIndex(), 0);
    // The valid locale survives beside the bad theme index. It is stored with an underscore and
    // its tag has a hyphen.
    EXPECT_EQ(again.store().locale().tag(), "ja-JP");
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// The outside services come from the settings store, and the environment
// overrides it; the secrets reach the services, never the layout's settings.
TEST(RuntimeSettings, StoreThenEnvironment) {
    // Covers a value from the store alone, one from the environment alone, and one given by both,
    // where the two differ so that the result shows which source won.
    QTemporaryDir dir;
    const QString ini = dir.filePath("settings.ini");
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("services/contentServer", "http://127.0.0.1:1337");
        s.setValue("services/showcaseServer", "http://127.0.0.1:9");
        s.setValue("services/uploadToken", "stored-token");
    }
    // A value set in the shell that runs the tests would override the stored one and spoil the
    // check.
    qunsetenv("VC_CONTENT_SERVER");
    qputenv("VC_SHOWCASE_SERVER", "http://127.0.0.1:8080");
    qputenv("VC_SHOWCASE_KEY", "env-key");
    RuntimeSettings r = loadRuntimeSettings(SettingsStore(ini));
    // Cleared before the second load below, which expects neither source to give a value, and
    // before other tests in this process.
    qunsetenv("VC_SHOWCASE_SERVER");
    qunsetenv("VC_SHOWCASE_KEY");
    EXPECT_EQ(r.build.contentServer, "http://127.0.0.1:1337");
    EXPECT_EQ(r.build.showcaseServer, "http://127.0.0.1:8080");
    EXPECT_EQ(r.secrets.uploadToken, "stored-token");
    EXPECT_EQ(r.secrets.showcaseKey, "env-key");

    // Nothing is built in.
    RuntimeSettings none = loadRuntimeSettings(SettingsStore(dir.filePath("empty.ini")));
    // No "empty.ini" was ever written, so the store has nothing to offer and each value stays
    // empty.
    EXPECT_EQ(none.build.contentServer, "");
    EXPECT_EQ(none.build.showcaseServer, "");
    EXPECT_EQ(none.secrets.uploadToken, "");
    EXPECT_EQ(none.secrets.showcaseKey, "");
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// Qt Quick's software renderer where OpenGL could only rasterize in software,
// unless a renderer is asked for by name (then Qt takes that one).
TEST(SoftwareRenderer, WhereNoGraphicsDeviceAnswers) {
    // One row of the table: the variables that are set, the names of the graphics devices, and
    // whether the software renderer should be chosen. Both inputs are passed in, so the result
    // depends neither on the machine nor on its real environment.
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        std::vector<std::string> devices;
        bool software;
    };
    // An entry such as "by-path" does not count as a device, and a "0" does not count as asking
    // for software. Where a backend is named the answer is false even if that backend is the
    // software one: false means that no choice is made here, not that the hardware draws.
    const std::vector<Case> cases = {
        {"no device", {}, {}, true},
        {"only the folder's links", {}, {"by-path"}, true},
        {"a render node", {}, {"card0", "renderD128"}, false},
        {"a card alone", {}, {"card1"}, false},
        {"the other maker's driver", {}, {"nvidia0", "nvidiactl"}, false},
        {"software asked of OpenGL", {{"LIBGL_ALWAYS_SOFTWARE", "1"}}, {"renderD128"}, true},
        {"software not asked", {{"LIBGL_ALWAYS_SOFTWARE", "0"}}, {"renderD128"}, false},
        {"a backend named", {{"QT_QUICK_BACKEND", "opengl"}}, {}, false},
        {"a graphics interface named", {{"QSG_RHI_BACKEND", "opengl"}}, {}, false},
        {"the software backend named", {{"QT_QUICK_BACKEND", "software"}}, {"renderD128"}, false},
    };
    for (const Case& c : cases) {
        // A variable missing from the row reads as an empty string.
        const auto env = [&](const char* name) {
            const auto it = c.env.find(name);
            return it == c.env.end() ? std::string() : it->second;
        };
        EXPECT_EQ(softwareRenderer(env, c.devices), c.software) << c.what;
    }
}

}  // namespace
}  // namespace app
