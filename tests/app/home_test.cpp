// The real home screen in the real window, offscreen, driven by real mouse
// events: the drawer, the scale slider, the weapon picker and the enemy sliders
// reach the state, and the screen follows.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QPointingDevice>
#include <QTest>
#include <QQuickItem>
#include <QRegularExpression>
#include <QStyleHints>
#include <QTimer>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "app/application.h"
#include "app/renderer.h"
#include "calc/data/characters.h"
#include "calc/format.h"
#include "drive/lib/driver.h"
#include "view/dialogs/pickers.h"
#include "view/store.h"
#include "view/theme.h"
#include "layout_window.h"

namespace app {
namespace {

using testing::Driver;
using testing::findItem;
using testing::findItemWithText;
using testing::waitUntil;

QString qs(const std::string& s) { return QString::fromStdString(s); }

class HomeWindowTest : public testing::HomeWindow {
protected:
    void start(std::optional<view::Locale> locale = std::nullopt, int width = 1920) {
        HomeWindow::start(width, 1080, 0, locale.value_or(view::Locale{"en", "", ""}));
    }

    const calc::MyHomePageState& state() { return store().state(); }

    // The three overlaid bars of a damage tile's own row.
    QQuickItem* tileBars(std::string_view tile) {
        return findItem(item(tile), [](QQuickItem* it) { return it->property("critWidth").isValid(); });
    }
    // The crit bar as drawn (the lowest of the three), whose width animates.
    static QQuickItem* critBar(QQuickItem* bars) { return bars->childItems().value(0); }
};

TEST_F(HomeWindowTest, DrawerCharacterTileSwitchesCharacterThemeAndTexts) {
    start(view::Locale{"ja", "", "JP"});
    QQuickItem* appBar = item("appbar");
    ASSERT_NE(appBar, nullptr);
    auto* menu = appBar->findChild<QQuickItem*>(QStringLiteral("menubutton"));
    ASSERT_NE(menu, nullptr);
    driver->click(menu);
    QObject* drawer = application->renderer().drawerPopup();
    ASSERT_NE(drawer, nullptr);
    ASSERT_TRUE(waitUntil([&] { return drawer->property("position").toDouble() >= 1.0; }));
    // The drawer covers the window from top to bottom.
    EXPECT_EQ(drawer->property("height").toDouble(), application->window()->height());

    QQuickItem* tile = item("character-yoimiya");
    ASSERT_NE(tile, nullptr);
    driver->click(tile);

    EXPECT_EQ(state().currentcharacter, "yoimiya");
    EXPECT_EQ(store().themeIndex(), 1);
    const QColor red = QColor::fromRgba(view::themeFor(1).primary);
    EXPECT_EQ(appBar->property("color").value<QColor>(), red);
    EXPECT_EQ(application->window()->property("primaryColor").value<QColor>(), red);
    // The header's second line is the English name whatever the language; the
    // name card shows the translated one.
    QQuickItem* header = item("drawerheader");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->property("line2").toString(), QStringLiteral("Yoimiya"));
    QQuickItem* name = item("name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->property("text").toString(), header->property("name").toString());
    EXPECT_NE(name->property("text").toString(), QStringLiteral("Yoimiya"));
    // No character tile closes the drawer.
    EXPECT_TRUE(drawer->property("opened").toBool());
}

TEST_F(HomeWindowTest, DmgScaleSliderResizesEveryDamageBarWithAnAnimation) {
    start();
    QQuickItem* bars = tileBars("caim");
    ASSERT_NE(bars, nullptr);
    const double before = bars->property("critWidth").toDouble();
    ASSERT_GT(before, 0);
    QQuickItem* drawn = critBar(bars);
    ASSERT_NE(drawn, nullptr);
    EXPECT_DOUBLE_EQ(drawn->width(), before);  // a new bar shows its width at once
    ASSERT_EQ(state().dmgscale, 10);

    QQuickItem* slider = item("dmgscale");
    ASSERT_NE(slider, nullptr);
    driver->dragSliderTo(slider, 5);
    QElapsedTimer since;
    since.start();
    ASSERT_EQ(state().dmgscale, 5);

    // The target halves at once; the drawn bar gets there over half a second.
    const double target = bars->property("critWidth").toDouble();
    EXPECT_NEAR(target, before / 2, 1e-9);
    if (since.elapsed() < 250) {
        EXPECT_GT(drawn->width(), target + 1) << "the width jumped";
    }
    EXPECT_TRUE(waitUntil([&] { return std::abs(drawn->width() - target) < 1e-6; }));
    // The printed numbers stay.
    EXPECT_NE(findItemWithText(item("caim"), qs(calc::fmt::one(state().ganyucaimdmgc))), nullptr);
}

TEST_F(HomeWindowTest, WeaponPickerChoiceShowsTheWeaponAndNewDamage) {
    start();
    const std::string chosen = "prototypecrescent";
    ASSERT_NE(state().weapon, chosen);
    const double critBefore = state().ganyucaimdmgc;
    QQuickItem* bars = tileBars("caim");
    ASSERT_NE(bars, nullptr);
    const double widthBefore = bars->property("critWidth").toDouble();

    QQuickItem* card = item("weaponcard");
    ASSERT_NE(card, nullptr);
    driver->click(card);
    ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 2; }));
    QQuickItem* option = item(chosen);
    ASSERT_NE(option, nullptr);
    ASSERT_TRUE(waitUntil([&] { return option->isVisible() && option->window() != nullptr; }));
    // Let the dialog finish opening before the choice.
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* p = option;
        while (p && p->opacity() >= 1.0) p = p->parentItem();
        return p == nullptr;
    }));
    driver->click(option);

    ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 1; }));
    EXPECT_EQ(state().weapon, chosen);
    // The card shows the new weapon's picture ...
    const auto path = calc::data::weaponimage(chosen);
    ASSERT_TRUE(path.has_value());
    QQuickItem* picture = findItem(item("weaponcard"), [](QQuickItem* it) {
        return it->property("fillMode").isValid() && !it->property("source").toUrl().isEmpty();
    });
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->property("source").toUrl().toString().endsWith(qs(std::string(*path))));
    // ... and the damage rows follow.
    EXPECT_NE(state().ganyucaimdmgc, critBefore);
    EXPECT_NE(bars->property("critWidth").toDouble(), widthBefore);
    EXPECT_NE(findItemWithText(item("caim"), qs(calc::fmt::one(state().ganyucaimdmgc))), nullptr);
}

TEST_F(HomeWindowTest, EnemyLevelSliderMovesTheDamage) {
    start();
    QQuickItem* slider = item("enemylv");
    ASSERT_NE(slider, nullptr);
    const int levelBefore = state().enemylv;
    const double ncBefore = state().ganyucaimdmgnc;
    driver->dragSliderTo(slider, 20);
    ASSERT_NE(state().enemylv, levelBefore);
    EXPECT_LT(state().enemylv, levelBefore);
    // A weaker enemy takes more damage, and the row prints the new figure.
    EXPECT_GT(state().ganyucaimdmgnc, ncBefore);
    EXPECT_NE(findItemWithText(item("caim"), qs(calc::fmt::one(state().ganyucaimdmgnc))), nullptr);
    EXPECT_EQ(findItemWithText(item("caim"), qs(calc::fmt::one(ncBefore))), nullptr);
    // The caption beside the slider shows the level the slider stored.
    EXPECT_NE(findItemWithText(item("enemylvrow"), qs("EnemyLv: " + calc::fmt::integer(state().enemylv))), nullptr);
}

TEST_F(HomeWindowTest, TappingADamageRowOpensItsTileAndAChipShowsItsTooltipAbove) {
    start();
    QQuickItem* tile = item("caim");
    ASSERT_NE(tile, nullptr);
    ASSERT_FALSE(tile->property("open").toBool());
    EXPECT_EQ(item("hit1"), nullptr);
    driver->click(tile, QPointF(40, 12));
    ASSERT_TRUE(tile->property("open").toBool());
    QQuickItem* hit1 = item("hit1");
    ASSERT_NE(hit1, nullptr);
    EXPECT_GE(hit1->mapToItem(tile, QPointF(0, 0)).y(), tile->property("headerHeight").toDouble());

    QQuickItem* chip = item("undividedheart");
    ASSERT_NE(chip, nullptr);
    driver->hover(chip);
    auto* tip = application->window()->findChild<QQuickItem*>(QStringLiteral("tooltip"));
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(waitUntil([&] { return tip->isVisible(); }));
    EXPECT_EQ(tip->property("text").toString(), QStringLiteral("Undivided Heart: CRIT Rate + 20%"));
    auto gap = [&] { return chip->mapToScene(QPointF(0, 0)).y() - tip->mapToScene(QPointF(0, tip->height())).y(); };
    EXPECT_GE(gap(), 0);
    const double before = gap();

    // The column moves under a pointer that stays over the chip (a glide after
    // a wheel turn): the tooltip stays above the chip.
    QQuickItem* view = chip->parentItem();
    while (view && !view->inherits("QQuickFlickable")) view = view->parentItem();
    ASSERT_NE(view, nullptr);
    const double y0 = chip->mapToScene(QPointF(0, 0)).y();
    view->setProperty("contentY", view->property("contentY").toDouble() + 6);
    ASSERT_TRUE(waitUntil([&] { return chip->mapToScene(QPointF(0, 0)).y() != y0; }));
    ASSERT_TRUE(testing::waitForFrame(application->window()));  // the tooltip is placed as a frame is drawn
    EXPECT_TRUE(tip->isVisible());
    EXPECT_NEAR(gap(), before, 0.5);
}

TEST_F(HomeWindowTest, PressDragOverANumberSelectsItAndCopyPutsItOnTheClipboard) {
    start();
    QQuickItem* line = findItem(item("basicpanel"), [](QQuickItem* it) {
        return it->property("text").toString().startsWith(QStringLiteral("ATK:"));
    });
    ASSERT_NE(line, nullptr);
    const QString all = line->property("text").toString();
    auto selected = [&] { return line->property("selectedText").toString(); };
    auto glyphsShown = [&] { return line->property("color").value<QColor>().alpha() > 0; };
    EXPECT_TRUE(glyphsShown());

    const double y = line->height() / 2;
    driver->drag(line, QPointF(1, y), QPointF(line->width() - 1, y));
    EXPECT_EQ(selected(), all);
    EXPECT_FALSE(glyphsShown()) << "the editor draws the text while it shows";
    QGuiApplication::clipboard()->clear();
    driver->key(Qt::Key_C, {}, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), all);

    // A double click selects one word of it; select-all takes the whole line again.
    driver->doubleClick(line, QPointF(line->width() - 8, y));
    EXPECT_FALSE(selected().isEmpty());
    EXPECT_NE(selected(), all);
    EXPECT_TRUE(all.endsWith(selected())) << selected().toStdString();
    driver->key(Qt::Key_A, {}, Qt::ControlModifier);
    EXPECT_EQ(selected(), all);

    // Another text taking the focus clears this one's selection; with the pointer
    // gone, its editor goes and its own glyphs show again.
    QQuickItem* other = findItem(item("basicpanel"), [](QQuickItem* it) {
        return it->property("text").toString().startsWith(QStringLiteral("HP:"));
    });
    ASSERT_NE(other, nullptr);
    driver->click(other, QPointF(2, other->height() / 2));
    EXPECT_TRUE(waitUntil([&] { return selected().isEmpty() && glyphsShown(); }));
}

// A phone has no hover: a long press of a finger makes the editor and selects the
// word under it; a short touch selects nothing.
TEST_F(HomeWindowTest, ALongTouchSelectsTheWordUnderTheFinger) {
    start();
    QQuickItem* line = findItem(item("basicpanel"), [](QQuickItem* it) {
        return it->property("text").toString().startsWith(QStringLiteral("ATK:"));
    });
    ASSERT_NE(line, nullptr);
    static QPointingDevice* finger = QTest::createTouchDevice();
    QQuickWindow* window = application->window();
    const QPoint at = line->mapToScene(QPointF(6, line->height() / 2)).toPoint();
    auto touch = [&](bool press) {
        if (press) QTest::touchEvent(window, finger).press(0, at, window);
        else QTest::touchEvent(window, finger).release(0, at, window);
    };
    auto selected = [&] { return line->property("selectedText").toString(); };

    touch(true);
    // Started after the press with the long press's interval: once it has run,
    // a long press begun by this touch would have selected.
    bool held = false;
    QObject marker;
    QTimer::singleShot(QGuiApplication::styleHints()->mousePressAndHoldInterval(), &marker, [&] { held = true; });
    touch(false);
    ASSERT_TRUE(waitUntil([&] { return held; }));
    EXPECT_TRUE(selected().isEmpty());

    touch(true);
    EXPECT_TRUE(waitUntil([&] { return !selected().isEmpty(); }));
    touch(false);
    EXPECT_EQ(selected(), QStringLiteral("ATK")) << selected().toStdString();
}

TEST_F(HomeWindowTest, OnlyAsciiTextsGoWithoutShaping) {
    start();
    QQuickItem* name = item("name");
    ASSERT_NE(name, nullptr);
    auto shaped = [&] { return !(name->property("font").value<QFont>().styleStrategy() & QFont::PreferNoShaping); };
    ASSERT_EQ(name->property("text").toString(), QStringLiteral("Ganyu"));
    EXPECT_FALSE(shaped());
    // The same item, now with Japanese glyphs, which need shaping.
    store().setLocale({"ja", "", "JP"});
    ASSERT_EQ(item("name"), name);
    ASSERT_NE(name->property("text").toString(), QStringLiteral("Ganyu"));
    EXPECT_TRUE(shaped());
    // A number in the same language keeps the language's other font flags.
    QQuickItem* number = findItem(item("basicpanel"), [](QQuickItem* it) {
        static const QRegularExpression digits(QStringLiteral("^[0-9.]+$"));
        return digits.match(it->property("text").toString()).hasMatch() && it->property("font").isValid();
    });
    ASSERT_NE(number, nullptr);
    const auto strategy = [](QQuickItem* it) { return it->property("font").value<QFont>().styleStrategy(); };
    EXPECT_TRUE(strategy(number) & QFont::PreferNoShaping);
    EXPECT_EQ(strategy(number) & ~QFont::PreferNoShaping, strategy(name));
    store().setLocale({"en", "", ""});
    EXPECT_FALSE(shaped());
}

TEST_F(HomeWindowTest, AClosedSectionShowsTheCurrentFiguresTheMomentItOpens) {
    using S = calc::MyHomePageState;
    struct Case {
        const char* section;
        QPointF header;     // where a tap toggles it
        const char* child;  // an item of its content
        std::function<void(S&)> change;
        std::function<QString(const S&)> shows;  // a text the child shows after the change
    };
    // clang-format off
    const Case cases[] = {
        {"caim", {40, 12}, "hit1", [](S& s) { s.level = 90; },
         [](const S& s) { return qs(calc::fmt::one(s.hit1dmgnc)); }},
        {"section-usualbuffs", {300, 24}, "elegyfortheendbuffOn", [](S& s) { s.elegyfortheendref = 3; },
         [](const S& s) {
             const int r = s.elegyfortheendref;
             return QStringLiteral("Elegy for the End: EM +%1 ATK +%2%").arg(25 * r + 75).arg(5 * r + 15);
         }},
    };
    // clang-format on
    start();
    auto shown = [&](const Case& c) -> QString {
        QQuickItem* child = item(c.child);
        if (!child) return {};
        if (child->property("label").isValid()) return child->property("label").toString();
        QQuickItem* t = findItemWithText(child, c.shows(state()));
        return t ? t->property("text").toString() : QString();
    };
    for (const Case& c : cases) {
        QQuickItem* section = item(c.section);
        ASSERT_NE(section, nullptr) << c.section;
        ASSERT_FALSE(section->property("open").toBool()) << c.section;
        EXPECT_EQ(item(c.child), nullptr) << c.section;
        // Opened: its content is there at once, then gone again when closed.
        driver->click(section, c.header);
        ASSERT_TRUE(section->property("open").toBool()) << c.section;
        EXPECT_NE(item(c.child), nullptr) << c.section;
        const QString before = shown(c);
        EXPECT_FALSE(before.isEmpty()) << c.section;
        driver->click(section, c.header);
        ASSERT_FALSE(section->property("open").toBool()) << c.section;
        EXPECT_EQ(item(c.child), nullptr) << c.section;
        // The figures change while it is closed; opened again, it shows the new ones.
        store().update(c.change);
        const QString want = c.shows(state());
        ASSERT_NE(want, before) << c.section;
        driver->click(section, c.header);
        ASSERT_TRUE(section->property("open").toBool()) << c.section;
        EXPECT_EQ(shown(c), want) << c.section;
    }
}

TEST_F(HomeWindowTest, AnOverflowingDamageRowShowsItsScrollBarUnderTheBars) {
    start(std::nullopt, 1280);  // four narrow columns: long rows scroll sideways
    QQuickItem* tile = item("frostflakeall");
    ASSERT_NE(tile, nullptr);
    QQuickItem* scroll = findItem(tile, [](QQuickItem* it) { return it->property("horizontal").toBool(); });
    ASSERT_NE(scroll, nullptr);
    ASSERT_GT(scroll->property("contentWidth").toDouble(), scroll->width());
    QQuickItem* bar = findItem(scroll, [&](QQuickItem* it) {
        return it->parentItem() == scroll && it->isVisible() && it->property("radius").isValid();
    });
    ASSERT_NE(bar, nullptr) << "no scroll bar shows";
    EXPECT_GT(bar->width(), 0);
    EXPECT_LT(bar->width(), scroll->width());
    // Below everything the row draws, inside the view.
    EXPECT_GE(bar->y(), scroll->property("contentHeight").toDouble());
    EXPECT_LE(bar->y() + bar->height(), scroll->height());
}

}  // namespace
}  // namespace app
