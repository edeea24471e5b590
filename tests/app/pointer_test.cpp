// A real pointer over the home screen, offscreen: scroll-bar thumbs and drags on
// a row's bars scroll it by what the pointer travelled, Shift turns the wheel
// sideways, a notch moves a view a fixed step and one that a column at its end
// cannot use scrolls the page, a click on a section title's words (or on the
// texts heading a damage row's tile) toggles it while a drag selects them, the
// right button opens the copy menu of a text, and the stroke pattern is seen
// from wherever it is drawn, whatever scrolls under it.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPointingDevice>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>

#include "app/application.h"
#include "app/renderer.h"
#include "drive/lib/driver.h"
#include "layout_window.h"
#include "view/store.h"

namespace app {
namespace {

using testing::findItem;
using testing::findItemWithText;
using testing::waitUntil;

bool isView(QQuickItem* it) { return it->inherits("QQuickFlickable"); }
bool horizontal(QQuickItem* view) { return view->property("horizontal").toBool(); }
double pos(QQuickItem* view) { return view->property(horizontal(view) ? "contentX" : "contentY").toDouble(); }
double contentSize(QQuickItem* view) {
    return view->property(horizontal(view) ? "contentWidth" : "contentHeight").toDouble();
}
double viewSize(QQuickItem* view) { return horizontal(view) ? view->width() : view->height(); }

class PointerTest : public testing::HomeWindow {
protected:
    // The scroll view at or under the item with the key (or key path).
    QQuickItem* viewAt(const char* key) {
        auto found = application->renderer().itemsFor(key);
        return found.empty() ? nullptr : findItem(found.front().item, isView);
    }
    // The first stat block of the stats column that scrolls sideways.
    QQuickItem* wideStatBlock() {
        return findItem(item("statscolumn"), [](QQuickItem* it) {
            return isView(it) && horizontal(it) && contentSize(it) > viewSize(it) + 40;
        });
    }
    // Until a wheel's glide has stopped.
    void settle(QQuickItem* view) {
        testing::spin(20);
        EXPECT_TRUE(
            waitUntil([&] { return !view->property("moving").toBool() && !view->property("gliding").toBool(); }));
    }
    // The middle of the part of the view that shows (in the window, in the views
    // around it), in its coordinates.
    QPointF shownMiddle(QQuickItem* view) {
        auto whole = [](QQuickItem* it) { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())); };
        QRectF shown = whole(view).intersected(QRectF(QPointF(0, 0), application->window()->size()));
        for (QQuickItem* a = view->parentItem(); a; a = a->parentItem())
            if (a->clip()) shown = shown.intersected(whole(a));
        return view->mapFromScene(shown.center());
    }
    // A wheel turn over the view's middle, stamped `afterMs` after the event before it.
    void turn(QQuickItem* view, QPoint angle, Qt::KeyboardModifiers modifiers = {}, int afterMs = 200,
              QPoint pixels = {}) {
        driver->wheelAt(view->mapToScene(shownMiddle(view)), angle, modifiers, afterMs, pixels);
    }
    // The three bars of a damage row.
    static QQuickItem* bars(QQuickItem* row) {
        return findItem(row, [](QQuickItem* it) { return it->property("critWidth").isValid(); });
    }
};

QQuickItem* thumbOf(QQuickItem* view) {
    for (QQuickItem* c : view->childItems())
        if (c->objectName() == QLatin1String("thumb")) return c;
    return nullptr;
}

TEST_F(PointerTest, AThumbFollowsTheDragByContentOverView) {
    start(1366, 768);
    struct Case {
        const char* view;
        double from;  // where the content stands first
    };
    const Case cases[] = {
        {"frostflake/title", 0},  // a damage row, heading its tile
        {"", 10},                 // a stat block
        {"statscolumn", 100},     // a column, upright
    };
    for (const Case& c : cases) {
        QQuickItem* view = *c.view ? viewAt(c.view) : wideStatBlock();
        ASSERT_NE(view, nullptr) << c.view;
        ASSERT_GT(contentSize(view), viewSize(view) + 40) << c.view << " does not scroll";
        view->setProperty(horizontal(view) ? "contentX" : "contentY", c.from);
        QQuickItem* thumb = thumbOf(view);
        ASSERT_TRUE(thumb && thumb->isVisible()) << c.view;
        const double perPixel = contentSize(view) / viewSize(view);
        const QPointF along = horizontal(view) ? QPointF(1, 0) : QPointF(0, 1);
        const QPointF middle = thumb->mapToItem(view, QPointF(thumb->width() / 2, thumb->height() / 2));
        driver->reveal(view);
        // Forward 40, then back 25: the content moves by the same times content / view.
        driver->press(view, middle);
        driver->moveBy(along * 40);
        EXPECT_NEAR(pos(view), c.from + 40 * perPixel, 0.01) << c.view;
        driver->moveBy(along * -25);
        driver->release();
        EXPECT_NEAR(pos(view), c.from + 15 * perPixel, 0.01) << c.view;
        settle(view);
        EXPECT_NEAR(pos(view), c.from + 15 * perPixel, 0.01) << c.view;
    }
}

TEST_F(PointerTest, ADragOnARowsBarsScrollsItAndLeavesItsTileAsItWas) {
    start(1366, 768);
    QQuickItem* tile = item("frostflake");
    QQuickItem* row = viewAt("frostflake/title");
    ASSERT_TRUE(tile && row);
    QQuickItem* b = bars(row);
    ASSERT_NE(b, nullptr);
    const double room = contentSize(row) - viewSize(row);
    ASSERT_GT(room, 60);
    // On the bars; the second time, once they have moved left, beside them.
    const QPointF onBars(viewSize(row) / 2, b->mapToItem(row, QPointF(0, b->height() / 2)).y());
    ASSERT_TRUE(b->contains(row->mapToItem(b, onBars)));
    driver->reveal(row);
    // Left: the content follows the pointer, the end of the row comes into view.
    driver->press(row, onBars);
    driver->moveBy({-30, 0});  // past the start of a drag
    const double started = pos(row);
    EXPECT_GT(started, 0);
    driver->moveBy({-40, 0});
    EXPECT_NEAR(pos(row), started + 40, 0.01);
    driver->release();
    settle(row);
    EXPECT_NEAR(pos(row), started + 40, 0.01);
    EXPECT_FALSE(tile->property("open").toBool()) << "a drag is no click";
    // And right again, back to its start.
    driver->press(row, onBars);
    driver->moveBy({100, 0});
    driver->release();
    settle(row);
    EXPECT_EQ(pos(row), 0);
    EXPECT_FALSE(tile->property("open").toBool());
}

TEST_F(PointerTest, ShiftTurnsTheWheelSidewaysOverARow) {
    start(1366, 768);
    QQuickItem* columnView = viewAt("damagecolumn");
    QQuickItem* row = viewAt("frostflake/title");
    ASSERT_TRUE(columnView && row);
    struct Case {
        const char* what;
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        int rowMoves;     // the sign of the row's move
        int columnMoves;  // and of the column's
    };
    const Case cases[] = {
        {"shift + wheel down", {0, -120}, Qt::ShiftModifier, 1, 0},
        {"shift + wheel up", {0, 120}, Qt::ShiftModifier, -1, 0},
        {"tilt right", {-120, 0}, Qt::NoModifier, 1, 0},
        {"wheel down", {0, -120}, Qt::NoModifier, 0, 1},
    };
    for (const Case& c : cases) {
        driver->reveal(row);
        row->setProperty("contentX", c.rowMoves < 0 ? contentSize(row) - viewSize(row) : 0.0);
        const double x = pos(row), y = pos(columnView);
        QQuickItem* b = bars(row);
        const double barsY = b->mapToItem(row, QPointF(0, b->height() / 2)).y();
        driver->wheel(row, QPointF(viewSize(row) / 2, barsY), c.angle, c.modifiers);
        settle(row);
        settle(columnView);
        auto sign = [](double d) { return d > 0.5 ? 1 : d < -0.5 ? -1 : 0; };
        EXPECT_EQ(sign(pos(row) - x), c.rowMoves) << c.what;
        EXPECT_EQ(sign(pos(columnView) - y), c.columnMoves) << c.what;
    }
}

double room(QQuickItem* view) { return std::max(0.0, contentSize(view) - viewSize(view)); }

// A notch moves the view under the pointer by the same step each time, however
// long after the one before it and whatever the player did before: the view
// takes no speed from the time between notches, nor one kept from a drag or
// from a press it never saw end (the right button on a text of the row).
TEST_F(PointerTest, EveryNotchMovesTheViewTheSameStep) {
    start(1366, 768);
    const double step = 72;  // three lines of 24 px, the platform's notch
    auto rightClickOnText = [&](QQuickItem* row) {
        QQuickItem* text = findItemWithText(row, QStringLiteral("Non-Crit:"));
        ASSERT_NE(text, nullptr);
        driver->rightClick(text, QPointF(4, text->height() / 2));
        // The copy menu opens; Escape closes it, as a player would first.
        auto menuShows = [&] {
            QObject* m = application->window()->findChild<QObject*>(QStringLiteral("textmenu"));
            return m && m->property("visible").toBool();
        };
        ASSERT_TRUE(waitUntil(menuShows));
        driver->key(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !menuShows(); }));
    };
    auto dragOnBars = [&](QQuickItem* row) {
        QQuickItem* b = bars(row);
        ASSERT_NE(b, nullptr);
        driver->press(row, QPointF(viewSize(row) / 2, b->mapToItem(row, QPointF(0, b->height() / 2)).y()));
        driver->moveBy({-60, 0});
        driver->release();
    };
    struct Case {
        const char* what;
        const char* view;  // the view at or under this key
        QPoint notch;      // one notch towards the content's end
        Qt::KeyboardModifiers modifiers;
        std::function<void(QQuickItem*)> before;
        int apartMs;
    };
    // clang-format off
    const Case cases[] = {
        {"the stats column, notches 2 s apart", "statscolumn", {0, -120}, {}, nullptr, 2000},
        {"a row, Shift, 2 s apart", "frostflake/title", {0, -120}, Qt::ShiftModifier, nullptr, 2000},
        {"a row, tilt, after a right click on its text", "frostflake/title", {-120, 0}, {}, rightClickOnText, 2000},
        {"a row, Shift, after a right click on its text", "frostflake/title", {0, -120}, Qt::ShiftModifier,
         rightClickOnText, 500},
        {"a row, Shift, after a drag on its bars", "frostflake/title", {0, -120}, Qt::ShiftModifier, dragOnBars, 2000},
        {"a row, tilt, after a drag on its bars", "frostflake/title", {-120, 0}, {}, dragOnBars, 60},
    };
    // clang-format on
    for (const Case& c : cases) {
        QQuickItem* view = viewAt(c.view);
        ASSERT_NE(view, nullptr) << c.what;
        ASSERT_GT(room(view), step) << c.what;
        driver->reveal(view);
        if (c.before) c.before(view);
        settle(view);
        view->setProperty(horizontal(view) ? "contentX" : "contentY", 0.0);
        // Towards the end and back, twice: a full step each time.
        for (int towards : {1, -1, 1, -1}) {
            const double was = pos(view);
            turn(view, c.notch * towards, c.modifiers, c.apartMs);
            settle(view);
            EXPECT_NEAR(pos(view) - was, towards * step, 0.01) << c.what;
        }
    }
    // Three notches in quick succession, each while the view still glides: three steps.
    QQuickItem* column = viewAt("statscolumn");
    column->setProperty("contentY", 0.0);
    for (int i = 0; i < 3; ++i) turn(column, {0, -120}, {}, 20);
    settle(column);
    EXPECT_NEAR(pos(column), 3 * step, 0.01);
}

// A touchpad moves a view by its pixels, sideways too, and never by notches.
TEST_F(PointerTest, ATouchpadMovesAViewByItsPixels) {
    start(1366, 768);
    struct Case {
        const char* view;
        QPoint pixels;
        Qt::KeyboardModifiers modifiers;
        double moves;
    };
    const Case cases[] = {
        {"statscolumn", {0, -30}, {}, 30},
        {"statscolumn", {0, 12}, {}, -12},
        {"frostflake/title", {-25, 0}, {}, 25},
        {"frostflake/title", {0, -25}, Qt::ShiftModifier, 25},
    };
    for (const Case& c : cases) {
        QQuickItem* view = viewAt(c.view);
        ASSERT_NE(view, nullptr) << c.view;
        driver->reveal(view);
        view->setProperty(horizontal(view) ? "contentX" : "contentY", 40.0);
        turn(view, c.pixels * 4, c.modifiers, 16, c.pixels);
        turn(view, c.pixels * 4, c.modifiers, 16, c.pixels);
        settle(view);
        EXPECT_NEAR(pos(view), 40 + 2 * c.moves, 0.01) << c.view << " by " << c.pixels.x() << "," << c.pixels.y();
    }
}

// A view gives the view around it every notch it cannot use: the stats column at
// the end of its content, as short as 800 px on a laptop, lets the page scroll on
// (at 1920x1080 the page's last few pixels); a column that can still move takes
// every notch itself, the page standing still.
TEST_F(PointerTest, AColumnAtItsEndPassesTheWheelToThePage) {
    for (QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
        const std::string what = std::to_string(size.width()) + "x" + std::to_string(size.height());
        start(size.width(), size.height());
        QQuickItem* column = viewAt("statscolumn");
        QQuickItem* page = viewAt("home");
        ASSERT_TRUE(column && page && column != page) << what;
        ASSERT_GT(room(page), 0) << what;
        ASSERT_EQ(pos(page), 0) << what;
        // Down to the column's end: the column alone moves.
        for (int n = 0; pos(column) < room(column) && n < 40; ++n) {
            const double was = pos(column);
            turn(column, {0, -120});
            settle(column);
            EXPECT_NEAR(pos(column), std::min(was + 72, room(column)), 0.01) << what;
            EXPECT_EQ(pos(page), 0) << what;
        }
        ASSERT_EQ(pos(column), room(column)) << what;
        // At its end, the next notch moves the page.
        turn(column, {0, -120});
        settle(page);
        EXPECT_NEAR(pos(page), std::min(72.0, room(page)), 0.01) << what;
        EXPECT_EQ(pos(column), room(column)) << what;
        // Back up: the column, which can move that way, takes the notch.
        const double pageAt = pos(page);
        turn(column, {0, 120});
        settle(column);
        EXPECT_NEAR(pos(column), room(column) - 72, 0.01) << what;
        EXPECT_EQ(pos(page), pageAt) << what;
        application.reset();
    }
}

TEST_F(PointerTest, AClickOnASectionTitlesWordsTogglesItAndADragSelectsThem) {
    start(1920, 1080);
    QQuickItem* section = item("section-manualadjusts");
    ASSERT_NE(section, nullptr);
    QQuickItem* words = findItem(section, [&](QQuickItem* it) {
        return it != section && it->property("text").toString() == QLatin1String("Manual Adjusts");
    });
    ASSERT_NE(words, nullptr);
    const QPointF onWords(words->width() / 3, words->height() / 2);
    ASSERT_FALSE(section->property("open").toBool());
    driver->click(words, onWords);
    EXPECT_TRUE(section->property("open").toBool());
    EXPECT_NE(item("manualatkOn"), nullptr) << "its content shows";
    driver->click(words, onWords);
    EXPECT_FALSE(section->property("open").toBool());
    // A drag across the words selects them and leaves the section closed.
    driver->drag(words, QPointF(1, words->height() / 2), QPointF(words->width() - 1, words->height() / 2));
    EXPECT_EQ(words->property("selectedText").toString(), QStringLiteral("Manual Adjusts"));
    EXPECT_FALSE(section->property("open").toBool());
}

// The texts heading a damage row's tile (its label and figures) select and copy
// as any text does, while a click on them, or beside them, still toggles it.
TEST_F(PointerTest, ADamageRowsHeaderTextsSelectWhileAClickTogglesItsTile) {
    start(1366, 768);
    QQuickItem* tile = item("frostflake");
    QQuickItem* row = viewAt("frostflake/title");
    ASSERT_TRUE(tile && row);
    driver->reveal(row);
    auto open = [&] { return tile->property("open").toBool(); };
    auto selected = [](QQuickItem* t) { return t->property("selectedText").toString(); };
    auto shape = [&] { return application->window()->cursor().shape(); };

    // A drag across a text selects it and Ctrl+C copies it; the tile and the row stay.
    for (const char* text : {"Frostflake Arrow:(204.8%)", "Non-Crit:", "5192.1"}) {
        QQuickItem* t = findItemWithText(row, QString::fromUtf8(text));
        ASSERT_NE(t, nullptr) << text;
        const double y = t->height() / 2;
        driver->hover(t);  // the row scrolls to show it whole
        EXPECT_EQ(shape(), Qt::IBeamCursor) << text;
        const double x = pos(row);
        driver->drag(t, {1, y}, {t->width() - 1, y});
        EXPECT_EQ(selected(t), QString::fromUtf8(text));
        QGuiApplication::clipboard()->clear();
        driver->key(Qt::Key_C, QStringLiteral("c"), Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(text));
        EXPECT_FALSE(open()) << text << ": a drag is no click";
        EXPECT_EQ(pos(row), x) << text;
    }

    // A click on a text, or beside the texts (the hand shows there), toggles once.
    QQuickItem* nc = findItemWithText(row, QStringLiteral("Non-Crit:"));
    QQuickItem* b = bars(row);
    ASSERT_TRUE(nc && b);
    struct Click {
        const char* where;
        QQuickItem* on;
        QPointF at;
    };
    const Click clicks[] = {
        {"on a text", nc, {4, nc->height() / 2}},
        {"on the bars", b, {4, b->height() / 2}},
        {"beside the row", tile, {tile->width() - 60, 8}},
    };
    for (const Click& c : clicks) {
        if (c.on != nc) {
            driver->reveal(c.on);
            QTest::mouseMove(application->window(), c.on->mapToScene(c.at).toPoint());
            EXPECT_EQ(shape(), Qt::PointingHandCursor) << c.where;
        }
        for (bool before : {false, true}) {
            ASSERT_EQ(open(), before) << c.where;
            driver->click(c.on, c.at);
            EXPECT_EQ(open(), !before) << c.where;
        }
    }

    // A double click selects the word and leaves the tile as it was, closed or open.
    for (bool before : {false, true}) {
        if (open() != before) driver->click(b, {4, b->height() / 2});
        ASSERT_EQ(open(), before);
        QQuickItem* t = findItemWithText(row, QStringLiteral("Non-Crit:"));
        driver->doubleClick(t, {4, t->height() / 2});
        EXPECT_EQ(selected(t), QStringLiteral("Non")) << "open before: " << before;
        EXPECT_EQ(open(), before);
    }
}

TEST_F(PointerTest, TheHandShowsOverWhatOpensSomethingOnAClick) {
    start(1366, 768);
    struct Case {
        const char* key;
        Qt::CursorShape shape;
    };
    const Case cases[] = {
        // Pictures on a rounded box of their own, which takes no tap itself.
        {"weaponcard", Qt::PointingHandCursor},
        {"setA", Qt::PointingHandCursor},
        {"setB", Qt::PointingHandCursor},
        {"piece1icon", Qt::PointingHandCursor},
        {"piece1summary", Qt::PointingHandCursor},
        // The element icon on the name card: nothing to open.
        {"element", Qt::ArrowCursor},
    };
    for (const Case& c : cases) {
        QQuickItem* it = item(c.key);
        ASSERT_NE(it, nullptr) << c.key;
        driver->hover(it);
        EXPECT_EQ(application->window()->cursor().shape(), c.shape) << c.key;
    }
}

class CopyMenuTest : public PointerTest {
protected:
    QQuickItem* atkLine() {
        return findItem(item("basicpanel"), [](QQuickItem* it) {
            return it->property("text").toString().startsWith(QStringLiteral("ATK:"));
        });
    }
    QObject* menu() { return application->window()->findChild<QObject*>(QStringLiteral("textmenu")); }
    bool menuShows() { return menu() && menu()->property("opened").toBool(); }
    QQuickItem* entry(const char* name) {
        return menu() ? menu()->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
    }
    void choose(const char* name) {
        QQuickItem* e = entry(name);
        ASSERT_TRUE(e && e->isVisible() && e->isEnabled()) << name;
        driver->click(e);
        ASSERT_TRUE(waitUntil([&] { return !menu()->property("visible").toBool(); })) << name;
    }
};

TEST_F(CopyMenuTest, TheRightButtonOpensCopyAndSelectAll) {
    start();
    QQuickItem* tile = item("frostflake");
    ASSERT_NE(tile, nullptr);
    struct Case {
        const char* what;
        QQuickItem* line;
        const char* word;  // at its start
    };
    const Case cases[] = {
        {"a stat line", atkLine(), "ATK"},
        {"a damage row's header", findItemWithText(tile, QStringLiteral("Non-Crit:")), "Non"},  // heading its tile
    };
    for (const Case& c : cases) {
        QQuickItem* line = c.line;
        ASSERT_NE(line, nullptr) << c.what;
        const QString all = line->property("text").toString();
        const QString first = QString::fromLatin1(c.word);
        auto selected = [&] { return line->property("selectedText").toString(); };
        const QPointF word(4, line->height() / 2);

        driver->doubleClick(line, word);
        ASSERT_EQ(selected(), first) << c.what;
        driver->rightClick(line, word);
        ASSERT_TRUE(waitUntil([&] { return menuShows(); })) << c.what;
        EXPECT_EQ(entry("copy")->property("text").toString(), QStringLiteral("Copy"));
        EXPECT_EQ(entry("selectall")->property("text").toString(), QStringLiteral("Select All"));
        EXPECT_EQ(selected(), first) << c.what << ": the menu keeps the selection";
        QGuiApplication::clipboard()->clear();
        choose("copy");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), first) << c.what;

        driver->rightClick(line, word);
        ASSERT_TRUE(waitUntil([&] { return menuShows(); })) << c.what;
        choose("selectall");
        EXPECT_EQ(selected(), all) << c.what;
        driver->rightClick(line, word);
        ASSERT_TRUE(waitUntil([&] { return menuShows(); })) << c.what;
        choose("copy");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), all) << c.what;
    }
    EXPECT_FALSE(tile->property("open").toBool()) << "neither the double click nor the menu leaves it toggled";

    // Another text has the same menu, for its own selection.
    QQuickItem* other = findItem(item("basicpanel"), [](QQuickItem* it) {
        return it->property("text").toString().startsWith(QStringLiteral("HP:"));
    });
    ASSERT_NE(other, nullptr);
    const QPointF word(4, other->height() / 2);
    driver->doubleClick(other, word);
    driver->rightClick(other, word);
    ASSERT_TRUE(waitUntil([&] { return menuShows(); }));
    choose("copy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("HP"));
}

TEST_F(CopyMenuTest, ALongTouchOpensItInTheLanguageShown) {
    start(1920, 1080, 0, view::Locale{"ja", "", "JP"});
    QQuickItem* line = findItem(item("basicpanel"), [](QQuickItem* it) {
        return it->property("selectedText").isValid() && !it->property("text").toString().isEmpty();
    });
    ASSERT_NE(line, nullptr);
    static QPointingDevice* finger = QTest::createTouchDevice();
    QQuickWindow* window = application->window();
    const QPoint at = line->mapToScene(QPointF(6, line->height() / 2)).toPoint();
    // The word is selected while the finger stays; the menu opens as it lifts.
    QTest::touchEvent(window, finger).press(0, at, window);
    ASSERT_TRUE(waitUntil([&] { return !line->property("selectedText").toString().isEmpty(); }));
    EXPECT_FALSE(menuShows());
    QTest::touchEvent(window, finger).release(0, at, window);
    ASSERT_TRUE(waitUntil([&] { return menuShows(); }));
    EXPECT_FALSE(line->property("selectedText").toString().isEmpty());
    EXPECT_EQ(entry("copy")->property("text").toString(), QStringLiteral("コピー"));
    EXPECT_EQ(entry("selectall")->property("text").toString(), QStringLiteral("すべて選択"));
}

// The pattern drawn in one drag from a start point at a window size: down,
// right, up by 150 each (or the pattern of the settings).
class StrokeTest : public PointerTest {
protected:
    // Where the item stands: no view scrolls before the press.
    void draw(QQuickItem* from, QPointF at, const std::vector<QPointF>& moves) {
        ::testing::internal::CaptureStdout();
        driver->press(from, at);
        for (QPointF m : moves) driver->moveBy(m);
        driver->release();
        console = ::testing::internal::GetCapturedStdout();
    }
    std::string console;
};

const std::vector<QPointF> kDownRightUp{{0, 150}, {150, 0}, {0, -150}};

TEST_F(StrokeTest, ThePatternFiresFromAnyStartPointAtEverySize) {
    struct Case {
        int width, height;
        const char* from;
        QPointF at;          // in the item
        bool scrolledFirst;  // the page scrolled to its end before
    };
    const Case cases[] = {
        {1920, 1080, "importdata", {20, 10}, false},
        {1920, 1080, "charactercolumn", {100, 150}, true},
        {1366, 768, "statscolumn", {80, 120}, false},
        {1366, 768, "critpanel", {30, 30}, false},   // on its texts and rows
        {1366, 768, "frostflake", {30, 14}, false},  // on the label heading a damage row's tile
        {800, 1200, "statscolumn", {80, 120}, false},
        {800, 1200, "critpanel", {30, 30}, false},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.from) + " at " + std::to_string(c.width) + "x" +
                                 std::to_string(c.height) + (c.scrolledFirst ? ", scrolled" : "");
        start(c.width, c.height);
        if (c.scrolledFirst) {
            QQuickItem* page = viewAt("home");
            ASSERT_GT(contentSize(page), viewSize(page)) << what;
            page->setProperty("contentY", contentSize(page) - viewSize(page));
        }
        QQuickItem* it = item(c.from);
        ASSERT_NE(it, nullptr) << what;
        if (!c.scrolledFirst) driver->reveal(it);
        draw(it, c.at, kDownRightUp);
        EXPECT_TRUE(store().state().spoilermode) << what;
        EXPECT_NE(console.find("spoilermode:true"), std::string::npos) << what;
        application.reset();
    }
}

TEST_F(StrokeTest, ASettingsPatternFiresFromTheCritPanel) {
    QSettings(settingsFile(), QSettings::IniFormat)
        .setValue(QStringLiteral("services/strokePattern"), "left,up,right");
    start(1920, 1080);
    QQuickItem* panel = item("critpanel");
    ASSERT_NE(panel, nullptr);
    driver->reveal(panel);
    // The default pattern no longer fires; the set one does, from the right of the panel.
    draw(panel, {panel->width() - 30, 200}, kDownRightUp);
    EXPECT_FALSE(store().state().spoilermode);
    draw(panel, {panel->width() - 30, 200}, {{-150, 0}, {0, -150}, {150, 0}});
    EXPECT_TRUE(store().state().spoilermode);
}

}  // namespace
}  // namespace app
