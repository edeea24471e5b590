// A finger and a mouse on the real window. A finger's swipe scrolls the view
// under it whatever it starts on (texts, a row's heading, a slider goes only
// sideways), a tap still taps and a long press selects a word; for both, a drag
// is never a tap, whatever control it starts on, and the dialog's barrier closes
// only on a tap. One text selection at a time, and a click that toggles a row
// leaves none. A window too busy to read a finger's events as they come makes
// of them what a quick one makes.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTest>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "drive/lib/drive.h"
#include "drive/lib/driver.h"
#include "layout_window.h"
#include "qt_warnings.h"
#include "calc/state/field_text.h"
#include "calc/state/registry.h"

namespace app {
namespace {

// The `scroll:` line's value of a field (x or y).
double field(const std::string& line, const char* name) {
    const auto at = line.find(std::string(" ") + name + "=");
    return at == std::string::npos ? -1e9 : std::stod(line.substr(at + std::strlen(name) + 2));
}

using testing::findItemWithText;
using testing::waitUntil;

// ---- Through the driver, at phone width on each platform and on a desktop ----

struct Setting {
    const char* platform;
    int width, height;
    const char* page;  // an item of the view that scrolls the burst panel up and down
    int swipeY;        // a swipe that fits where the burst row's heading stands
};
void PrintTo(const Setting& s, std::ostream* os) { *os << s.platform << ' ' << s.width << 'x' << s.height; }

class TouchDriven : public ::testing::TestWithParam<Setting> {
protected:
    // Runs the script after the setting's lines; the lines it printed.
    std::vector<std::string> run(const std::string& script) {
        testing::qtApp();
        const Setting& s = GetParam();
        std::istringstream in("platform " + std::string(s.platform) + "\nsize " + std::to_string(s.width) + " " +
                              std::to_string(s.height) + "\n" + script);
        std::ostringstream out;
        status = drive::run(in, out, {});
        text = out.str();
        std::vector<std::string> lines;
        std::istringstream read(text);
        for (std::string l; std::getline(read, l);) lines.push_back(l);
        return lines;
    }
    static double field(const std::string& line, const char* name) { return app::field(line, name); }
    int status = -1;
    std::string text;
};

TEST_P(TouchDriven, ASwipeOverARowsTextsScrollsAndATapOpensTheRow) {
    // The burst row's heading is brought into its view; swipes go from there
    // (a finger stays on the screen, and nothing scrolls before it comes)
    // sideways along the row and up or down the page.
    const std::string page = GetParam().page;
    const auto lines = run("crop celestialshower/title " + ::testing::TempDir() +
                           "touch.png\n"
                           "scroll celestialshower/title\n"
                           "swipe celestialshower/title -150,0\n"
                           "scroll celestialshower/title\n"
                           "swipe celestialshower/title 150,0\n"
                           "scroll " +
                           page +
                           "\n"
                           "swipe celestialshower/title 0," +
                           std::to_string(GetParam().swipeY) +
                           "\n"
                           "scroll " +
                           page +
                           "\n"
                           "hold celestialshower/title 50\n"
                           "texts celestialshower\n");
    ASSERT_EQ(status, 0) << text;
    std::vector<std::string> scrolls;
    for (const auto& l : lines)
        if (l.rfind("scroll:", 0) == 0) scrolls.push_back(l);
    ASSERT_EQ(scrolls.size(), 4u) << text;
    // Sideways: the row moves when it is wider than its room.
    const double rowRoom = field(scrolls[0], "w") - std::stod(scrolls[0].substr(scrolls[0].find("view=") + 5));
    if (rowRoom > 1) {
        EXPECT_GT(field(scrolls[1], "x"), field(scrolls[0], "x") + 20) << text;
    }
    // The view follows the finger, less the way a press goes before it is a
    // drag. How far it flings on past that depends on how fast the busy window
    // took the moves, so it is no figure to hold a test to.
    const double moved = field(scrolls[3], "y") - field(scrolls[2], "y");
    EXPECT_GT(GetParam().swipeY < 0 ? moved : -moved, 110) << text;
    // A tap with the finger on the heading's words opens the row.
    EXPECT_NE(text.find("text: Melt:"), std::string::npos) << text;
}

TEST_P(TouchDriven, ASliderTakesOnlyASidewaysSwipeAndChipsTakeNoSwipe) {
    const auto lines = run("crop levelrow/level " + ::testing::TempDir() +
                           "touch.png\n"
                           "scroll levelrow/level\n"
                           "swipe levelrow/level 0,-150\n"
                           "scroll levelrow/level\n"
                           "get level\n"
                           "swipe levelrow/level -60,0\n"
                           "get level\n"
                           "get ganyuc1On\n"
                           "swipe ganyuc1 60,0\n"
                           "swipe ganyuc1 -60,0\n"
                           "get ganyuc1On\n"
                           "hold ganyuc1 50\n"
                           "get ganyuc1On\n"
                           "swipe enemytype 60,0\n"
                           "swipe importfromuid -60,0\n"
                           "texts\n");
    ASSERT_EQ(status, 0) << text;
    std::vector<std::string> scrolls, gets;
    for (const auto& l : lines) {
        if (l.rfind("scroll:", 0) == 0) scrolls.push_back(l);
        if (l.find('=') != std::string::npos && l.rfind("scroll:", 0) != 0 && l.rfind("text:", 0) != 0)
            gets.push_back(l);
    }
    ASSERT_EQ(scrolls.size(), 2u) << text;
    // Up the page: the page moves, the level stays.
    EXPECT_GT(field(scrolls[1], "y"), field(scrolls[0], "y") + 100) << text;
    const std::vector<std::string> want = {"level=80", "level=", "ganyuc1On=false", "ganyuc1On=false",
                                           "ganyuc1On=true"};
    ASSERT_EQ(gets.size(), want.size()) << text;
    EXPECT_EQ(gets[0], want[0]);
    EXPECT_NE(gets[1], "level=80") << "a sideways swipe moves the slider";
    EXPECT_EQ(gets[2], want[2]);
    EXPECT_EQ(gets[3], want[3]) << "a swipe is no tap";
    EXPECT_EQ(gets[4], want[4]) << "a tap is";
    // Neither the enemy list nor the player-id dialog opened: the home screen's texts show.
    EXPECT_NE(text.find("text: EnemyResistance Panel"), std::string::npos) << text;
    EXPECT_EQ(text.find("UID"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Phones, TouchDriven,
                         ::testing::Values(Setting{"linux", 390, 844, "charactercolumn", 150},
                                           Setting{"ios", 390, 844, "charactercolumn", 150},
                                           Setting{"android", 390, 844, "charactercolumn", 150},
                                           Setting{"linux", 1366, 768, "celestialshower", -150}),
                         [](const auto& info) {
                             return std::string(info.param.platform) + std::to_string(info.param.width);
                         });

// ---- The kept scripts: every swipe between two readings of its view moved it ----

// The script's lines, the ARGs put in, without comments and blank lines.
std::vector<std::string> scriptLines(const std::string& name, const std::vector<std::string>& args) {
    std::ifstream in(std::string(VC_SOURCE_DIR) + "/tools/drive/scripts/" + name);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        const auto first = l.find_first_not_of(' ');
        if (first == std::string::npos || l[first] == '#') continue;
        for (std::size_t i = 0; i < args.size(); ++i)
            for (std::size_t at; (at = l.find("$" + std::to_string(i + 1))) != std::string::npos;)
                l.replace(at, 2, args[i]);
        lines.push_back(l);
    }
    return lines;
}

TEST(KeptScripts, EverySwipeBetweenTwoReadingsMovesItsView) {
    const std::pair<const char*, std::vector<std::string>> scripts[] = {{"touch.drive", {}},
                                                                        {"finger-tour.drive", {"390", "844"}}};
    for (const auto& [name, args] : scripts) {
        SCOPED_TRACE(name);
        const std::vector<std::string> lines = scriptLines(name, args);
        std::string script;
        for (const std::string& l : lines) script += l + "\n";
        testing::qtApp();
        std::istringstream in(script);
        std::ostringstream out;
        ASSERT_EQ(drive::run(in, out, {}), 0) << out.str();
        std::vector<std::string> readings;
        std::istringstream read(out.str());
        for (std::string l; std::getline(read, l);)
            if (l.rfind("scroll:", 0) == 0) readings.push_back(l);
        // The readings in the order of the script's `scroll` lines.
        std::size_t reading = 0;
        int checked = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind("scroll ", 0) != 0) continue;
            ASSERT_LT(reading, readings.size()) << out.str();
            const std::size_t before = reading++;
            if (i + 2 >= lines.size() || lines[i + 1].rfind("swipe ", 0) != 0 ||
                lines[i + 2].rfind("scroll ", 0) != 0)
                continue;
            // DX,DY of the swipe (one move), against the view's move.
            const std::string move = lines[i + 1].substr(lines[i + 1].rfind(' ') + 1);
            const double dx = std::stod(move.substr(0, move.find(','))),
                         dy = std::stod(move.substr(move.find(',') + 1));
            ASSERT_LT(reading, readings.size());
            const std::string& a = readings[before];
            const std::string& b = readings[reading];
            const bool across = std::abs(dx) > std::abs(dy);
            const double finger = across ? dx : dy;
            const double moved = field(b, across ? "x" : "y") - field(a, across ? "x" : "y");
            SCOPED_TRACE(lines[i + 1] + ": " + a + " -> " + b);
            // The content goes against the finger by at least half the swipe, or
            // to its end when less room was left that way.
            const double pos = field(a, across ? "x" : "y"), size = field(a, across ? "w" : "h");
            const std::string viewSize = a.substr(a.find("view=") + 5);
            const double shown = std::stod(across ? viewSize : viewSize.substr(viewSize.find('x') + 1));
            const double room = finger < 0 ? size - shown - pos : pos;
            EXPECT_LE(moved * (finger > 0 ? 1 : -1), -std::min(std::abs(finger) / 2, room - 1));
            ++checked;
        }
        EXPECT_GE(checked, 3);
    }
}

// A finger resting on a control, or landing on one, while another scrolls
// taps nothing, on each phone's platform and on a desktop's touch screen: the
// two kept scripts, whose every reading of a value is what it was before the
// gestures (the weapon picked on purpose aside), no picker opens, the box of a
// list opened by a click stays put under the list's keys, and Qt warns of no
// pointer handler left holding a finger.
class KeptFingerScripts : public ::testing::TestWithParam<const char*> {
protected:
    // The script run with the ARGs; what it printed.
    std::string run(const char* name, const std::vector<std::string>& args) {
        std::string script;
        for (const std::string& l : scriptLines(name, args)) script += l + "\n";
        testing::qtApp();
        std::istringstream in(script);
        std::ostringstream out;
        const testing::QtWarnings warnings(&testing::QtWarnings::isPointerWarning);
        status = drive::run(in, out, {});
        // Qt's pointer bookkeeping agrees with the rules: no handler was left
        // holding a finger they kept or cancelled.
        EXPECT_EQ(warnings.seen(), std::vector<std::string>{}) << name;
        return out.str();
    }
    // Each `FIELD=value` line, and each `where:` line, in turn.
    static std::vector<std::string> readings(const std::string& out, const char* prefix) {
        std::vector<std::string> lines;
        std::istringstream read(out);
        for (std::string l; std::getline(read, l);)
            if (l.rfind(prefix, 0) == 0) lines.push_back(l);
        return lines;
    }
    int status = -1;
};

TEST_P(KeptFingerScripts, ARestingOrLandingFingerTapsNothing) {
    {
        SCOPED_TRACE("late-finger.drive");
        const std::string out = run("late-finger.drive", {GetParam(), ::testing::TempDir()});
        ASSERT_EQ(status, 0) << out;
        EXPECT_EQ(out.find("text: Select"), std::string::npos) << "a picker opened: " << out;
        int gets = 0;
        for (const char* field : {"level=", "ganyuc1On=", "enemytype="})
            for (const std::string& l : readings(out, field)) {
                EXPECT_EQ(l, readings(out, field).front()) << out;
                ++gets;
            }
        EXPECT_EQ(gets, 10) << out;
        EXPECT_EQ(readings(out, "level=").front(), "level=80");
        EXPECT_EQ(readings(out, "enemytype=").front(), "enemytype=1");
        const auto where = readings(out, "where:");
        ASSERT_EQ(where.size(), 3u) << out;
        EXPECT_EQ(where[1], where[0]) << "the page moved under the list";
        EXPECT_EQ(where[2], where[0]) << "the page moved under the list";
    }
    {
        SCOPED_TRACE("resting-finger.drive");
        const std::string out = run("resting-finger.drive", {GetParam()});
        ASSERT_EQ(status, 0) << out;
        // The level throughout, the weapon last picked on purpose (each pick
        // shows the picker was shut), the character kept; the arrows' rolls.
        const std::vector<std::string> want = {"level=80",
                                               "level=80",
                                               "level=80",
                                               "level=80",
                                               "weapon=thunderingpulse",
                                               "currentcharacter=ganyu",
                                               "stat1atkpercent=0.4",
                                               "stat1atkpercent=0.3",
                                               "stat1CRpercent=0.1",
                                               "stat1atkpercent=0.3"};
        std::vector<std::string> got;
        std::istringstream read(out);
        for (std::string l; std::getline(read, l);)
            if (l.find('=') != std::string::npos && l.find(':') == std::string::npos) got.push_back(l);
        EXPECT_EQ(got, want) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(Platforms, KeptFingerScripts, ::testing::Values("android", "ios", "linux"),
                         [](const auto& info) { return std::string(info.param); });

// ---- In the window ----

class Fingers : public testing::HomeWindow {};

// A long press on a row heading's words selects a word and offers the copy menu,
// and leaves the row as it was; a swipe over a stat line scrolls the page.
TEST_F(Fingers, ALongPressSelectsAWordAndASwipeOverAStatLineScrolls) {
    start(390, 844);
    QQuickItem* tile = item("frostflake");
    QQuickItem* words = findItemWithText(tile, QStringLiteral("Non-Crit:"));
    ASSERT_NE(words, nullptr);
    driver->reveal(words);
    const bool open = tile->property("open").toBool();
    driver->hold(words, QPointF(6, words->height() / 2), 1200);
    QObject* menu = application->window()->findChild<QObject*>(QStringLiteral("textmenu"));
    ASSERT_TRUE(waitUntil([&] { return menu && menu->property("opened").toBool(); }));
    EXPECT_EQ(words->property("selectedText").toString(), QStringLiteral("Non"));
    EXPECT_EQ(tile->property("open").toBool(), open);
    QMetaObject::invokeMethod(menu, "close");

    QQuickItem* line = findItemWithText(item("basicpanel"), QStringLiteral("ATK:827 + 1071.0 = 1898.0"));
    ASSERT_NE(line, nullptr);
    driver->reveal(line);
    QQuickItem* page = line;
    while (page && !(page->inherits("QQuickFlickable") && page->property("contentHeight").toReal() > page->height()))
        page = page->parentItem();
    ASSERT_NE(page, nullptr);
    const double before = page->property("contentY").toReal();
    driver->swipe(line, {QPointF(20, line->height() / 2), QPointF(20, line->height() / 2 + 200)});
    EXPECT_TRUE(waitUntil([&] { return !page->property("moving").toBool(); }));
    EXPECT_LT(page->property("contentY").toReal(), before - 150);
}

// ---- Every control that takes a tap, with the mouse and a finger ----

class DragNoTap : public testing::HomeWindow {
protected:
    // What a tap could change: the build, the open dialogs and pages, the popups shown.
    std::string snapshot() {
        int popups = 0;
        for (QQuickItem* layer : application->window()->contentItem()->childItems())
            if (layer->inherits("QQuickOverlay"))
                for (QQuickItem* p : layer->childItems()) popups += p->isVisible();
        std::string fields;
        for (const calc::FieldInfo& f : calc::fieldRegistry())
            fields += calc::fieldText(store().state(), f.name).value_or("") + ";";
        return std::to_string(std::hash<std::string>{}(fields)) + " roots " + std::to_string(store().roots().size()) +
               " popups " + std::to_string(popups);
    }
    void settle() { EXPECT_TRUE(driver->waitStill()); }
    // A press at the item's centre moving `by` and a release there, with the mouse or a finger.
    void dragOn(QQuickItem* it, QPointF by, bool finger) {
        const QPointF c(it->width() / 2, it->height() / 2);
        if (finger) driver->swipe(it, {c, c + by});
        else driver->dragPath(it, {c, c + by});
        settle();
    }
    void tapOn(QQuickItem* it, bool finger) {
        if (finger) driver->hold(it, QPointF(it->width() / 2, it->height() / 2), 40);
        else driver->click(it);
        settle();
    }
};

TEST_F(DragNoTap, ADragOnAnyControlThatTakesTapsDoesNothingWhileATapDoesItsWork) {
    struct Case {
        const char* key;
        const char* opens;  // a step to take first ("" none): "drawer", "editor"
        QPointF by;
    };
    const Case cases[] = {
        {"ganyuc1", "", {60, 0}},                  // a chip
        {"enemytype", "", {60, 0}},                // a drop-down
        {"artifact3mainstatcat", "", {-40, 0}},    // a small one
        {"importfromuid", "", {60, 0}},            // a button
        {"panelanalysis", "", {-40, 0}},           // the floating button
        {"weaponcard", "", {60, 0}},               // a card
        {"setA", "", {40, 0}},                     // a picture box
        {"character-raiden", "drawer", {80, 0}},   // a drawer tile
        {"stat1atkpercentup", "editor", {40, 0}},  // an icon button in a dialog
        {"stat1atkpercentOn", "editor", {40, 0}},  // a check box
    };
    for (bool finger : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (finger ? " by a finger" : " by the mouse"));
            start(390, 844);
            if (std::string(c.opens) == "drawer") {
                QMetaObject::invokeMethod(application->renderer().drawerPopup(), "open");
                settle();
            } else if (std::string(c.opens) == "editor") {
                driver->click(item("piece1summary"));
                settle();
                ASSERT_EQ(store().roots().size(), 2u);
            }
            QQuickItem* it = item(c.key);
            ASSERT_NE(it, nullptr);
            driver->reveal(it);
            const std::string before = snapshot();
            dragOn(it, c.by, finger);
            EXPECT_EQ(snapshot(), before) << "the drag did something";
            tapOn(item(c.key), finger);
            EXPECT_NE(snapshot(), before) << "the tap did nothing";
            application.reset();
        }
    }
}

TEST_F(DragNoTap, ADialogsBarrierClosesOnATapNotOnASwipeThatStartsThere) {
    start(390, 844);
    for (bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "a finger" : "the mouse");
        driver->click(item("piece1summary"));
        settle();
        ASSERT_EQ(store().roots().size(), 2u);
        QQuickItem* content = application->window()->contentItem();
        const QPointF barrier(20, application->window()->height() - 60);  // beside the dialog, on its barrier
        ASSERT_FALSE(item("substateditor") &&
                     item("substateditor")->mapRectToScene(QRectF(0, 0, 1, 1)).contains(barrier));
        const QPointF at = content->mapFromScene(barrier);
        if (finger) driver->swipe(content, {at, at + QPointF(0, -200)});
        else driver->dragPath(content, {at, at + QPointF(0, -200)});
        settle();
        EXPECT_EQ(store().roots().size(), 2u) << "a swipe from the barrier closed the dialog";
        if (finger) driver->hold(content, at, 40);
        else driver->click(content, at);
        settle();
        EXPECT_EQ(store().roots().size(), 1u) << "a tap on the barrier left the dialog open";
    }
}

TEST_F(DragNoTap, OneSelectionAtATimeAndAClickThatTogglesLeavesNone) {
    start(390, 844);
    QQuickItem* arrow = item("frostflake");
    QQuickItem* bloom = item("frostflakebloom");
    ASSERT_TRUE(arrow && bloom);
    auto nonCrit = [](QQuickItem* tile) { return findItemWithText(tile, QStringLiteral("Non-Crit:")); };
    auto selected = [](QQuickItem* text) { return text->property("selectedText").toString(); };
    // A click that wobbles a little toggles the row and leaves no highlight.
    QQuickItem* words = nonCrit(arrow);
    driver->reveal(words);
    const bool open = arrow->property("open").toBool();
    driver->press(words, QPointF(4, words->height() / 2));
    driver->moveBy(QPointF(3, 1));
    driver->release();
    waitUntil([&] { return arrow->property("open").toBool() != open; });
    EXPECT_NE(arrow->property("open").toBool(), open) << "the click toggles the row";
    EXPECT_EQ(selected(words), QString()) << "and leaves nothing selected";
    // A drag selects in one row; a selection made in another row takes its place.
    driver->dragPath(words, {QPointF(2, words->height() / 2), QPointF(words->width() - 2, words->height() / 2)});
    EXPECT_EQ(selected(words), QStringLiteral("Non-Crit:"));
    QQuickItem* other = nonCrit(bloom);
    driver->dragPath(other, {QPointF(2, other->height() / 2), QPointF(other->width() - 2, other->height() / 2)});
    EXPECT_EQ(selected(other), QStringLiteral("Non-Crit:"));
    EXPECT_EQ(selected(words), QString()) << "two selections at once";
    // A click elsewhere (on a chip) clears it.
    driver->click(item("ganyuc1"));
    waitUntil([&] { return selected(other).isEmpty(); });
    EXPECT_EQ(selected(other), QString());
}

// ---- A window too busy to read the finger in time ----

// The finger's events as a touch screen stamps them, when the finger made them
// however late the window reads them: it rests `stillMs` after the press, then
// moves by `by` 10 px every 8 ms, and lifts 8 ms later.
struct Gesture {
    const char* name;
    QPointF by;
    int stillMs;
};

// Where the finger goes: a row's heading words on a desktop (the row toggles
// on a tap), the words of a damage row's details on a phone (the same).
struct Place {
    const char* name;
    int width, height;
    const char* row;
    const char* words;  // a text of the row, or "" for the row's heading title
};

class BusyWindow : public testing::HomeWindow {
protected:
    // Sets the stamp of each of the finger's events as the window takes it.
    struct Stamps : QObject {
        QQuickWindow* window = nullptr;
        std::vector<qint64> after;  // each move's and the lift's, after the press's
        std::size_t next = 0;
        qint64 pressed = 0;
        bool eventFilter(QObject* watched, QEvent* e) override {
            const QEvent::Type t = e->type();
            if (watched != window || !(t == QEvent::TouchBegin || t == QEvent::TouchUpdate || t == QEvent::TouchEnd))
                return false;
            auto* touch = static_cast<QPointerEvent*>(e);
            if (t == QEvent::TouchBegin) pressed = qint64(touch->timestamp());
            else if (next < after.size()) touch->setTimestamp(quint64(pressed + after[next++]));
            return false;
        }
    };
    struct Outcome {
        double followed = 0;  // how far the page went with the finger, at its last move
        double glided = 0;    // and once it has come to rest
        double back = 0;      // the most a frame showed it back against the finger
        std::string selected;
        bool menu = false;
        bool toggled = false;
    };
    QQuickItem* target(const Place& at) {
        if (!*at.words) return application->renderer().itemsFor(std::string(at.row) + "/title").front().item;
        return findItemWithText(item(at.row), QString::fromUtf8(at.words));
    }
    static QQuickItem* pageOf(QQuickItem* it) {
        while (it && !(it->inherits("QQuickFlickable") && it->property("contentHeight").toReal() > it->height()))
            it = it->parentItem();
        return it;
    }
    // The gesture on a window that reads each event as it comes (the timers
    // run on time, the moves one a frame), or on one whose thread is blocked
    // from the press until the hold's time has long passed: the timers that
    // came due run first, then it reads what the finger did meanwhile. Either
    // way the last move is read with the lift, as a busy window reads them.
    Outcome run(const Place& at, const Gesture& g, bool stalled) {
        start(at.width, at.height);
        QQuickWindow* w = application->window();
        QQuickItem* it = target(at);
        QQuickItem* page = pageOf(it);
        EXPECT_TRUE(it && page);
        if (!it || !page) return {};
        const QPointF local = *at.words ? QPointF(6, it->height() / 2) : QPointF(it->width() / 2, it->height() / 2);
        driver->revealAt(it, local);
        EXPECT_TRUE(driver->waitStill());
        const bool open = item(at.row)->property("open").toBool();
        const double y = page->property("contentY").toDouble();
        static QPointingDevice* screen = QTest::createTouchDevice();
        Stamps stamps;
        stamps.window = w;
        const int steps = int(std::ceil(std::hypot(g.by.x(), g.by.y()) / 10));
        for (int i = 1; i <= steps + 1; ++i) stamps.after.push_back(g.stillMs + 8 * i);
        QCoreApplication::instance()->installEventFilter(&stamps);
        Outcome o;
        double shown = y;
        const QMetaObject::Connection frames = QObject::connect(w, &QQuickWindow::afterAnimating, [&] {
            const double now = page->property("contentY").toDouble();
            o.back = std::max(o.back, g.by.y() < 0 ? shown - now : now - shown);
            shown = now;
        });
        const QPoint from = it->mapToScene(local).toPoint();
        QTest::touchEvent(w, screen, false).press(0, from, w).commit(false);
        const int holdMs = QGuiApplication::styleHints()->mousePressAndHoldInterval();
        if (stalled) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::max(g.stillMs, holdMs) + 300));
            QCoreApplication::processEvents();
        } else {
            testing::spin(g.stillMs);
        }
        for (int i = 1; i <= steps; ++i) {
            QTest::touchEvent(w, screen, false).move(0, from + (g.by * double(i) / steps).toPoint(), w).commit(false);
            if (i < steps) {
                EXPECT_TRUE(testing::waitForFrame(w));
            }
        }
        o.followed = page->property("contentY").toDouble() - y;
        QTest::touchEvent(w, screen, false).release(0, from + g.by.toPoint(), w).commit(true);
        QCoreApplication::instance()->removeEventFilter(&stamps);
        QObject* menu = w->findChild<QObject*>(QStringLiteral("textmenu"));
        // The copy menu opens once the lift has gone.
        testing::waitQueued();
        EXPECT_TRUE(driver->waitStill());
        o.glided = page->property("contentY").toDouble() - y;
        QObject::disconnect(frames);
        o.menu = menu && menu->property("visible").toBool();
        if (auto* text = w->property("selecting").value<QQuickItem*>())
            o.selected = text->property("selectedText").toString().toStdString();
        o.toggled = item(at.row)->property("open").toBool() != open;
        application.reset();
        return o;
    }
};

// A swipe stays a swipe, a tap a tap and a long press a long press however
// late the window reads them: the stamps of the finger's events tell, not the
// time they are read. And the page goes with the finger whoever under it saw
// the moves late: all of the way, and no way back at the lift.
TEST_F(BusyWindow, AFingerDoesWhatItDidHoweverLateTheWindowReadsIt) {
    const int holdMs = testing::qtApp().styleHints()->mousePressAndHoldInterval();
    const Place places[] = {{"a heading's words", 1366, 768, "celestialshower", ""},
                            {"a row's words", 390, 844, "frostflake", "Non-Crit:"}};
    const Gesture gestures[] = {{"swipe", {0, -150}, 0}, {"tap", {0, 0}, 40}, {"long press", {0, 0}, holdMs + 200}};
    for (const Place& at : places)
        for (const Gesture& g : gestures) {
            SCOPED_TRACE(std::string(g.name) + " on " + at.name);
            const Outcome quick = run(at, g, false);
            const Outcome busy = run(at, g, true);
            EXPECT_NEAR(busy.glided, quick.glided, 1);
            EXPECT_EQ(busy.selected, quick.selected);
            EXPECT_EQ(busy.menu, quick.menu);
            EXPECT_EQ(busy.toggled, quick.toggled);
            const bool swipe = g.by.y() != 0, hold = g.stillMs >= holdMs;
            for (const Outcome& o : {quick, busy}) {
                EXPECT_NEAR(o.followed, swipe ? -g.by.y() : 0, 1);  // on whole pixels
                EXPECT_GE(o.glided, o.followed);
                EXPECT_LT(o.back, 0.5);
                EXPECT_EQ(o.selected.empty(), !hold);
                EXPECT_EQ(o.menu, hold);
                EXPECT_EQ(o.toggled, !swipe && !hold);
            }
        }
}

}  // namespace
}  // namespace app
