// The keyboard in the real window, with real key events: Tab goes from control to
// control in reading order with a ring around the one that has the focus, Space
// and Enter press it, a number field that takes the focus selects what it holds,
// and the player-id dialog is used without the mouse.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "app/application.h"
#include "app/renderer.h"
#include "drive/lib/driver.h"
#include "layout_window.h"
#include "view/dialogs/share.h"
#include "view/pages/feed.h"

namespace app {
namespace {

using testing::waitUntil;

class KeyboardTest : public testing::HomeWindow {
protected:
    const calc::MyHomePageState& state() { return store().state(); }
    QQuickItem* focus() { return application->window()->activeFocusItem(); }
    // The key of the node whose item has the focus (or holds what has it).
    std::string focusKey() {
        for (QQuickItem* it = focus(); it; it = it->parentItem())
            if (std::string k = application->renderer().keyOf(it); !k.empty()) return k;
        return {};
    }
    void tab(int times = 1) {
        for (int i = 0; i < times; ++i) driver->key(Qt::Key_Tab);
    }
    // Tabs until the node with the key has the focus, at most `most` times.
    bool tabTo(const std::string& key, int most = 12) {
        for (int i = 0; i < most && focusKey() != key; ++i) tab();
        return focusKey() == key;
    }
    QQuickItem* ring() { return application->window()->findChild<QQuickItem*>(QStringLiteral("focusring")); }
    bool ringOn(QQuickItem* it) { return ring() && ring()->isVisible() && ring()->parentItem() == it; }
    void type(const QString& digits) {
        for (QChar c : digits) driver->key(Qt::Key_0 + (c.unicode() - '0'), QString(c));
    }
    void openSection(std::string_view key) {
        QQuickItem* s = item(key);
        ASSERT_NE(s, nullptr);
        if (!s->property("open").toBool()) driver->click(s, QPointF(s->width() - 24, 24));
        ASSERT_TRUE(s->property("open").toBool());
    }
};

TEST_F(KeyboardTest, AFieldThatTakesTheFocusSelectsWhatItHolds) {
    start();
    openSection("section-manualadjusts");
    // Tab from "Bonus atk" over the next chip into "Bonus Crit Rate%", which shows 0.
    driver->click(item("manualatk"));
    ASSERT_TRUE(tabTo("manualCRpercent"));
    type("50");
    EXPECT_EQ(state().manualCRpercent, 50);
    EXPECT_EQ(item("manualCRpercent")->property("text").toString(), "50");
    // A click into it from another field selects it too: typing replaces the 50.
    driver->click(item("manualatk"));
    driver->click(item("manualCRpercent"));
    type("7");
    EXPECT_EQ(state().manualCRpercent, 7);
    EXPECT_EQ(item("manualCRpercent")->property("text").toString(), "7");
}

TEST_F(KeyboardTest, TabGoesThroughTheEquipmentInReadingOrderWithARing) {
    start();
    item("weaponref")->forceActiveFocus(Qt::TabFocusReason);
    const std::vector<std::string> order = {
        "setA",       "setB",  "piece1icon",    "fstar",         "flv",        "piece1summary",
        "piece2icon", "pstar", "plv",           "piece2summary", "piece3icon", "artifact3mainstatcat",
        "sstar",      "slv",   "piece3summary",
    };
    for (const std::string& key : order) {
        tab();
        ASSERT_EQ(focusKey(), key);
        QQuickItem* it = item(key);
        // Sliders show a halo of their own; the other controls the ring, and each
        // comes into view.
        if (!it->property("handle").isValid()) {
            EXPECT_TRUE(ringOn(it)) << key;
        }
        const QRectF at = it->mapRectToScene(QRectF(0, 0, it->width(), it->height()));
        EXPECT_TRUE(QRectF(0, 0, application->window()->width(), application->window()->height()).contains(at))
            << key;
    }
    // Backwards as well.
    driver->key(Qt::Key_Backtab, {}, Qt::ShiftModifier);
    EXPECT_EQ(focusKey(), "slv");
    EXPECT_TRUE(ring() && !ring()->isVisible());
}

TEST_F(KeyboardTest, SpaceAndEnterPressTheFocusedControl) {
    start();
    // A tool button: Share Build without a server says so in red.
    item("importdata")->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tabTo("sharebuild", 3));
    EXPECT_TRUE(ringOn(item("sharebuild")));
    driver->key(Qt::Key_Space, QStringLiteral(" "));
    auto* snack = application->window()->findChild<QQuickItem*>(QStringLiteral("snackbar"));
    ASSERT_TRUE(waitUntil([&] { return snack->isVisible(); }));
    EXPECT_EQ(snack->property("text").toString(), QStringLiteral("No content server address is set"));

    // A chip: Enter switches it on, Space off again.
    openSection("section-manualadjusts");
    driver->click(item("manualatk"));
    driver->key(Qt::Key_Backtab, {}, Qt::ShiftModifier);
    ASSERT_EQ(focusKey(), "manualatkOn");
    driver->key(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(state().manualatkOn);
    driver->key(Qt::Key_Space, QStringLiteral(" "));
    EXPECT_FALSE(state().manualatkOn);

    // Enter opens a drop-down's list, where the arrows and Enter pick.
    item("artifact3mainstatcat")->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_TRUE(ringOn(item("artifact3mainstatcat")));
    driver->key(Qt::Key_Return, QStringLiteral("\r"));
    auto* list = item("artifact3mainstatcat")->property("popup").value<QObject*>();
    ASSERT_TRUE(waitUntil([&] { return list->property("opened").toBool(); }));
    const int before = state().artifact3mainstatcat;
    driver->key(Qt::Key_Down);
    driver->key(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(waitUntil([&] { return !list->property("visible").toBool(); }));
    EXPECT_NE(state().artifact3mainstatcat, before);

    // A summary card opens its editor, whose checkbox ticks with Space.
    item("piece1summary")->forceActiveFocus(Qt::TabFocusReason);
    driver->key(Qt::Key_Enter, QStringLiteral("\r"), Qt::KeypadModifier);
    ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 2; }));
    ASSERT_TRUE(driver->waitStill());  // the dialog has come in
    ASSERT_TRUE(tabTo("stat1atkpercentOn"));
    EXPECT_TRUE(ringOn(item("stat1atkpercentOn")));
    driver->key(Qt::Key_Space, QStringLiteral(" "));
    EXPECT_TRUE(state().stat1atkpercentOn);
}

TEST_F(KeyboardTest, EveryStopOfTheSubStatEditorDoesSomethingAndItsRingShowsWhole) {
    start(1366, 768);
    driver->click(item("piece1summary"));
    ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 2; }));
    ASSERT_TRUE(driver->waitStill());  // the dialog has come in
    ASSERT_TRUE(tabTo("stat1atkpercentOn"));
    // Per row its box, its arrows and its slider; a tap on the row beside them
    // changes nothing, so the row is no stop. The box stands at the list's left
    // edge: its ring is drawn inside rather than cut.
    bool first = true;
    for (const char* stem :
         {"atkpercent", "hppercent", "defpercent", "CRpercent", "CDpercent", "EM", "ERpercent", "hp", "atk", "def"}) {
        const std::string field = std::string("stat1") + stem;
        for (const std::string& key : {field + "On", field + "down", field + "up", field}) {
            if (!first) tab();
            first = false;
            ASSERT_EQ(focusKey(), key);
            if (key != field) {
                EXPECT_TRUE(testing::focusRingWhole(application->window())) << key;
            }
        }
    }
    driver->key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 1; }));

    // The share dialog's buttons, as wide as the dialog.
    store().dispatch(store().roots().front().id,
                     [](view::Context& c, const view::Value&) { view::showShareDialog(c, "b1"); }, {});
    ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 2; }));
    ASSERT_TRUE(driver->waitStill());  // the dialog has come in
    for (const char* key : {"openlink", "copylink"}) {
        ASSERT_TRUE(tabTo(key)) << key;
        EXPECT_TRUE(testing::focusRingWhole(application->window())) << key;
    }
}

TEST_F(KeyboardTest, ASectionTitleTakesTheFocusAndSpaceOrEnterTogglesIt) {
    start();
    openSection("section-manualadjusts");
    QQuickItem* section = item("section-manualadjusts");
    // Back from the section's first field: its title comes before its body.
    driver->click(item("manualatk"));
    for (int i = 0; i < 6 && focusKey() != "section-manualadjusts"; ++i)
        driver->key(Qt::Key_Backtab, {}, Qt::ShiftModifier);
    ASSERT_EQ(focusKey(), "section-manualadjusts");
    EXPECT_TRUE(ring() && ring()->isVisible());
    driver->key(Qt::Key_Space, QStringLiteral(" "));
    EXPECT_FALSE(section->property("open").toBool());
    driver->key(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(section->property("open").toBool());
}

TEST_F(KeyboardTest, TheDrawersTilesTakeTheFocusAndSpaceSelects) {
    start();
    auto* menu = item("appbar")->findChild<QQuickItem*>(QStringLiteral("menubutton"));
    ASSERT_NE(menu, nullptr);
    driver->click(menu);
    QObject* drawer = application->renderer().drawerPopup();
    ASSERT_TRUE(waitUntil([&] { return drawer->property("opened").toBool(); }));
    // Website, Panel Dojo, toolbox, then the characters in the drawer's order.
    ASSERT_TRUE(tabTo("character-raiden"));
    EXPECT_TRUE(ringOn(item("character-raiden")));
    driver->key(Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(state().currentcharacter, "raiden");

    // In Chinese a tile comes in after the website's: Tab meets it there, not last.
    store().setLocale(view::Locale{"zh", "Hans", "CN"});
    ASSERT_TRUE(waitUntil([&] { return item("recommendedvideo") && item("recommendedvideo")->isVisible(); }));
    item("officialwebsite")->forceActiveFocus(Qt::TabFocusReason);
    tab();
    EXPECT_EQ(focusKey(), "recommendedvideo");
    tab();
    EXPECT_EQ(focusKey(), "paneldojo");
}

TEST_F(KeyboardTest, ThePlayerIdDialogTakesTypingAtOnceAndReturnImports) {
    start();
    driver->click(item("importfromuid"));
    ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 2; }));
    QQuickItem* field = item("uid");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));
    type("800000001");
    EXPECT_EQ(state().uid, "800000001");
    // Return presses "import": without a service address it says so, and counts down.
    driver->key(Qt::Key_Return, QStringLiteral("\r"));
    auto* snack = application->window()->findChild<QQuickItem*>(QStringLiteral("snackbar"));
    ASSERT_TRUE(waitUntil([&] { return snack->isVisible(); }));
    EXPECT_EQ(snack->property("text").toString(), QStringLiteral("The showcase service address is not set"));
    EXPECT_NE(testing::findItemWithText(item("import"), QStringLiteral("5")), nullptr) << "the button counts down";
    // Tab reaches the button.
    tab();
    EXPECT_EQ(focusKey(), "import");
    EXPECT_TRUE(ringOn(item("import")));
}

TEST_F(KeyboardTest, AControlGetsItsFocusBackWithItsRingWhenTheDrawerOrAPageCloses) {
    struct Case {
        const char* control;
        const char* page;  // opened from the drawer and left with Escape; "" for none
    } cases[] = {
        {"level", ""},
        {"artifact3mainstatcat", ""},
        {"level", "paneldojo"},
        {"artifact3mainstatcat", "paneldojo"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.control) + (*c.page ? std::string(" under ") + c.page : "");
        start();
        item(c.control)->forceActiveFocus(Qt::TabFocusReason);
        // Opened by a finger's swipe from the window's edge, which moves no focus
        // (a click on the menu button gives the focus to the button).
        driver->touch(application->window()->contentItem(), QPointF(2, 400));
        driver->touchMoveBy(QPointF(200, 0));
        driver->lift();
        QObject* drawer = application->renderer().drawerPopup();
        ASSERT_TRUE(waitUntil([&] { return drawer->property("opened").toBool(); })) << what;
        if (*c.page) {
            driver->click(item(c.page));
            ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 2; })) << what;
            driver->key(Qt::Key_Escape);
            ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 1 && drawer->property("opened").toBool(); }))
                << what;
        }
        driver->key(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !drawer->property("visible").toBool(); })) << what;
        EXPECT_EQ(focusKey(), c.control) << what;
        // A slider's halo, a drop-down's ring.
        EXPECT_TRUE(item(c.control)->property("visualFocus").toBool()) << what;
        if (std::string_view(c.control) == "artifact3mainstatcat") {
            EXPECT_TRUE(ringOn(item(c.control))) << what;
        }
    }
}

TEST_F(KeyboardTest, TabGoesRoundAPagesOwnControlsWithTheRingFromItsBackArrow) {
    start();
    // At home the menu button is the first stop.
    tab();
    auto* menu = focus();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("menubutton"));
    EXPECT_TRUE(ringOn(menu));
    EXPECT_TRUE(testing::focusRingWhole(application->window()));
    driver->key(Qt::Key_Return, QStringLiteral("\r"));
    QObject* drawer = application->renderer().drawerPopup();
    ASSERT_TRUE(waitUntil([&] { return drawer->property("opened").toBool(); }));
    driver->click(item("paneldojo"));
    ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 2; }));
    QQuickItem* page = application->renderer().topPageItem();
    ASSERT_TRUE(page->hasActiveFocus()) << "the page takes the keys";
    // Round it forwards, more than once, then backwards.
    for (int i = 0; i < 12; ++i) {
        if (i < 8) tab();
        else driver->key(Qt::Key_Backtab, {}, Qt::ShiftModifier);
        ASSERT_TRUE(focus() && page->isAncestorOf(focus())) << "stop " << i << ": " << focusKey();
        if (focus()->metaObject()->indexOfMethod("press()") >= 0) {
            EXPECT_TRUE(ringOn(focus())) << i;
        }
        if (i == 0) {
            EXPECT_EQ(focus()->objectName(), QStringLiteral("menubutton")) << "the back arrow first";
        }
    }
    // Space on the arrow goes back.
    while (focus()->objectName() != QStringLiteral("menubutton")) tab();
    driver->key(Qt::Key_Space, QStringLiteral(" "));
    EXPECT_TRUE(waitUntil([&] { return store().roots().size() == 1; }));
}

TEST_F(KeyboardTest, OnAPageBackspaceDeletesInAFieldAndEscapeClosesOnlyTheDialogOverIt) {
    start();
    store().dispatch(
        store().roots().front().id,
        [](view::Context& c, const view::Value&) {
            c.openPage([](const calc::MyHomePageState&, const view::Env& env) {
                return view::pages::pushedPage(
                    env, "Panel Dojo",
                    view::column({view::numberField("pagefield", "123", [](view::Context&, const view::Value&) {})}));
            });
        },
        {});
    ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 2; }));
    QQuickItem* field = item("pagefield");
    driver->click(field);
    ASSERT_TRUE(field->hasActiveFocus() || field->isAncestorOf(focus()));
    driver->key(Qt::Key_Backspace, QStringLiteral("\b"));
    EXPECT_NE(field->property("text").toString(), QStringLiteral("123"));
    ASSERT_TRUE(driver->waitStill());  // what the key set going has run
    EXPECT_EQ(store().roots().size(), 2u) << "Backspace in a field stays on the page";

    // A dialog over the page keeps the keys: Left and Escape are its own.
    store().dispatch(store().roots().back().id,
                     [](view::Context& c, const view::Value&) { view::showShareDialog(c, "b1"); }, {});
    ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 3; }));
    ASSERT_TRUE(driver->waitStill());  // the dialog has come in
    driver->key(Qt::Key_Left, {}, Qt::AltModifier);
    driver->key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 2; }));
    ASSERT_TRUE(driver->waitStill());  // the dialog has gone
    EXPECT_EQ(store().roots().back().kind, view::Store::RootKind::Page) << "only the dialog closed";
    driver->key(Qt::Key_Left, {}, Qt::AltModifier);
    EXPECT_TRUE(waitUntil([&] { return store().roots().size() == 1; }));
}

}  // namespace
}  // namespace app
