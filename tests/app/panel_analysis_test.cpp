// The "Panel Analysis" dialog in the real window, offscreen: the floating button opens
// it with the current character's options, an option press closes it and rebuilds the
// home screen (a drag on an option does not), a press outside it closes it and changes
// nothing, and no line runs under its scroll bar.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <memory>

#include "app/application.h"
#include "drive/lib/driver.h"
#include "layout_window.h"
#include "app/renderer.h"
#include "calc/analysis/analysis.h"
#include "calc/format.h"
#include "view/store.h"

namespace app {
namespace {

using testing::Driver;
using testing::findItem;
using testing::findItemWithText;
using testing::waitUntil;

QString qs(const std::string& s) { return QString::fromStdString(s); }

class PanelAnalysisWindow : public testing::HomeWindow {
protected:
    void start(int theme, int width = 1920, int height = 1080, view::Locale locale = {"en", "", ""}) {
        HomeWindow::start(width, height, theme, std::move(locale));
    }

    // Presses the floating button and waits until the option shows, fully opened.
    QQuickItem* open(std::string_view firstOption) {
        QQuickItem* fab = item("panelanalysis");
        if (!fab) return nullptr;
        driver->click(fab);
        if (!waitUntil([&] { return store().roots().size() == 2; })) return nullptr;
        QQuickItem* option = item(firstOption);
        if (!option) return nullptr;
        waitUntil([&] {
            QQuickItem* p = option;
            while (p && p->opacity() >= 1.0) p = p->parentItem();
            return p == nullptr && option->window() != nullptr;
        });
        return option;
    }
};

TEST_F(PanelAnalysisWindow, GanyuOptionPressRebuildsTheHomeScreen) {
    start(0);
    QQuickItem* option = open("analysis-ganyu");
    ASSERT_NE(option, nullptr);
    EXPECT_NE(findItemWithText(option, "Analysis Target:Frostflake Arrow All"), nullptr);
    const auto rows = calc::analysis::panelAnalysis(store().state()).front().rows;
    EXPECT_NE(findItemWithText(option, qs("DMG+" + calc::fmt::one(rows[0].pairs[1].gain) + "%")), nullptr);
    // At full size in a wide window.
    EXPECT_EQ(findItem(option, [](QQuickItem* it) { return it->scale() < 1.0; }), nullptr);

    const unsigned passes = store().passCount();
    // On the portrait card, which has no handler of its own.
    QQuickItem* portrait = item("portrait");
    ASSERT_NE(portrait, nullptr);
    driver->click(portrait);
    ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 1; }));
    EXPECT_EQ(store().state().dialoglabel, "user1");
    EXPECT_GT(store().passCount(), passes);
}

TEST_F(PanelAnalysisWindow, TartagliaShowsBothOptionsOneAboveTheOther) {
    start(14);
    QQuickItem* havoc = open("analysis-tartaglia-havoc");
    ASSERT_NE(havoc, nullptr);
    QQuickItem* tide = item("analysis-tartaglia-ragingtide");
    ASSERT_NE(tide, nullptr);
    EXPECT_NE(findItemWithText(havoc, "Analysis Target:Havoc:Obliteration Melee Damage"), nullptr);
    EXPECT_NE(findItemWithText(tide, "Analysis Target:Raging Tide Normal Attack Damage"), nullptr);
    EXPECT_GE(tide->mapToScene({0, 0}).y(), havoc->mapToScene({0, havoc->height()}).y());
    driver->click(tide);
    ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 1; }));
    EXPECT_EQ(store().state().dialoglabel, "user1");
}

TEST_F(PanelAnalysisWindow, ADragOnAnOptionIsNoPress) {
    // Ganyu's option fits the dialog at 1366x768: nothing scrolls under the drag.
    struct Case {
        const char* what;
        QPointF by;   // from the option's centre, in steps of a pixel
        bool closes;  // with "user1"
    };
    const Case cases[] = {
        {"a 150-px drag, as to scroll", {0, 150}, false},
        {"a sideways drag", {-60, 0}, false},
        {"a press that wobbles a pixel or two", {2, 1}, true},
    };
    for (const Case& c : cases) {
        start(0, 1366, 768);
        QQuickItem* option = open("analysis-ganyu");
        ASSERT_NE(option, nullptr) << c.what;
        const std::string label = store().state().dialoglabel;
        const QPointF centre(option->width() / 2, option->height() / 4);
        driver->dragPath(option, {centre, centre + c.by}, 1);
        ASSERT_TRUE(driver->waitStill()) << c.what;
        EXPECT_EQ(store().roots().size(), c.closes ? 1u : 2u) << c.what;
        EXPECT_EQ(store().state().dialoglabel, c.closes ? "user1" : label) << c.what;
    }
}

TEST_F(PanelAnalysisWindow, ALongTargetLineStaysClearOfTheScrollBar) {
    start(14, 992, 700);
    ASSERT_NE(open("analysis-tartaglia-havoc"), nullptr);
    QQuickItem* tide = item("analysis-tartaglia-ragingtide");
    ASSERT_NE(tide, nullptr);
    QQuickItem* line = findItemWithText(tide, "Analysis Target:Raging Tide Normal Attack Damage");
    ASSERT_NE(line, nullptr);
    QQuickItem* view = findItem(application->window()->contentItem(), [&](QQuickItem* it) {
        return it->inherits("QQuickFlickable") && it->isAncestorOf(tide);
    });
    ASSERT_NE(view, nullptr);
    QQuickItem* thumb = findItem(view, [](QQuickItem* it) { return it->objectName() == QLatin1String("thumb"); });
    ASSERT_TRUE(thumb && thumb->isVisible()) << "the list scrolls at this size";
    const double lineEnd = line->mapToScene(QPointF(line->property("contentWidth").toDouble(), 0)).x();
    // Also while the thumb is held, when it is drawn wider.
    const double barStart = view->mapToScene(QPointF(view->width() - 1 - 8, 0)).x();
    EXPECT_LE(lineEnd, barStart) << "the bar lies over the end of the line";
}

TEST_F(PanelAnalysisWindow, ZhongliNoteAndAPressOutsideClosesWithoutAValue) {
    start(8);
    QQuickItem* option = open("analysis-zhongli");
    ASSERT_NE(option, nullptr);
    EXPECT_NE(findItemWithText(option, "There is no panel analysis for current character"), nullptr);
    const std::string label = store().state().dialoglabel;
    driver->click(application->window()->contentItem(), QPointF(20, 300));
    ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 1; }));
    EXPECT_EQ(store().state().dialoglabel, label);
}

TEST_F(PanelAnalysisWindow, NarrowWindowScalesAnOptionAsAWhole) {
    start(0, 420, 900);
    QQuickItem* option = open("analysis-ganyu");
    ASSERT_NE(option, nullptr);
    QQuickItem* scaled = findItem(option, [](QQuickItem* it) { return it->scale() < 1.0; });
    ASSERT_NE(scaled, nullptr);
    // The whole 500-wide box fits the window, its proportions kept.
    const QRectF shown = scaled->mapRectToScene(QRectF(0, 0, scaled->width(), scaled->height()));
    EXPECT_LE(shown.width(), 420);
    EXPECT_NEAR(shown.width() / shown.height(), 1.0, 0.05);
}

TEST_F(PanelAnalysisWindow, LongTranslatedRowsStayInsideTheDialog) {
    start(3, 1920, 1080, view::Locale{"ja", "", "JP"});
    QQuickItem* option = open("analysis-raiden");
    ASSERT_NE(option, nullptr);
    QQuickItem* dialogBody = option->parentItem();
    ASSERT_NE(dialogBody, nullptr);
    const QRectF body = dialogBody->mapRectToScene(QRectF(0, 0, dialogBody->width(), dialogBody->height()));
    const QRectF shown = option->mapRectToScene(option->childrenRect());
    EXPECT_LE(shown.right(), body.right() + 0.5);
    // Its last line ends within the option it belongs to.
    QQuickItem* last = findItemWithText(option, qs("元素チャージ効率+6.5%"));
    ASSERT_NE(last, nullptr);
    QQuickItem* gain = last->parentItem()->childItems().back();
    EXPECT_LE(gain->mapRectToScene(QRectF(0, 0, gain->width(), gain->height())).right(), body.right() + 0.5);
}

TEST_F(PanelAnalysisWindow, AWidenedOptionKeepsItsPortraitAndTitlesCentred) {
    // An Energy Recharge row longer than the option's box: Xingqiu's in English,
    // Raiden's in Japanese.
    struct Case {
        int theme;
        const char* option;
        view::Locale locale;
    };
    const Case cases[] = {{11, "analysis-xingqiu", {"en", "", ""}}, {3, "analysis-raiden", {"ja", "", "JP"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        start(c.theme, 1920, 1080, c.locale);
        QQuickItem* option = open(c.option);
        ASSERT_NE(option, nullptr);
        const double boxWidth = calc::analysis::panelAnalysis(store().state()).front().width;
        QQuickItem* portrait = item("portrait");
        ASSERT_NE(portrait, nullptr);
        QQuickItem* parts = portrait->parentItem();
        const QRectF across = parts->mapRectToScene(QRectF(0, 0, parts->width(), parts->height()));
        ASSERT_GT(across.width(), boxWidth + 1) << "no row widens the option";  // drawn at full size
        auto middle = [](QQuickItem* it) { return it->mapToScene(QPointF(it->width() / 2, 0)).x(); };
        QQuickItem* card = portrait->childItems().value(0);
        QQuickItem* target = item("target")->childItems().value(0);
        ASSERT_NE(card, nullptr);
        ASSERT_NE(target, nullptr);
        EXPECT_NEAR(middle(card), across.center().x(), 1);
        EXPECT_NEAR(middle(target), across.center().x(), 1);
    }
}

}  // namespace
}  // namespace app
