// The enemy-type box of the home screen: each of its 113 names shows whole in
// the closed box, at a readable size and broken only between words, in every
// language and at the window widths of a phone, a small and a large desktop; the
// full name comes as a tooltip and the pointer turns to a hand over the box. Its
// open list has a thumb that drags, and a wheel notch moves it as far as it moves
// a column.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

#include "calc/data/enemies.h"
#include "layout_window.h"
#include "word_breaks.h"

namespace app {
namespace {

using testing::waitUntil;
using testing::wholeBetweenWords;

const view::Locale kLocales[] = {{"en", "", ""}, {"zh", "Hans", "CN"}, {"ja", "", "JP"}};

QRectF sceneRect(QQuickItem* it) { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())); }

class EnemyTypeBox : public testing::HomeWindow {};

TEST_F(EnemyTypeBox, EveryNameShowsWholeBetweenWordsInEveryLanguageAndWidth) {
    struct Case {
        int width, height;
        int smallest;  // pixels
    };
    // A window narrower than 992 stacks the columns; at 992 each is a quarter of it.
    const Case cases[] = {{1920, 1080, 11}, {1366, 768, 11}, {992, 700, 9}, {390, 844, 11}};
    for (const Case& c : cases)
        for (const view::Locale& l : kLocales) {
            SCOPED_TRACE(std::to_string(c.width) + " " + l.tag());
            start(c.width, c.height, 0, l);
            QQuickItem* box = item("enemytype");
            QQuickItem* card = item("enemyresistancepanel");
            ASSERT_TRUE(box && card);
            auto* value = box->property("contentItem").value<QQuickItem*>();
            auto* arrow = box->property("indicator").value<QQuickItem*>();
            ASSERT_TRUE(value && arrow);
            const QRectF inCard = sceneRect(card).adjusted(10, 10, -10, -10);
            QSet<QString> shown;
            for (const calc::data::EnemyMenuEntry& e : calc::data::enemymenu()) {
                store().update([&](calc::MyHomePageState& s) { s.enemytype = e.type; });
                const QString name = QString::fromStdString(store().env().tr(e.label));
                SCOPED_TRACE(name.toStdString());
                ASSERT_EQ(box->property("displayText").toString(), name);
                const QStringList lines = value->property("text").toString().split(QLatin1Char('\n'));
                EXPECT_TRUE(wholeBetweenWords(name, lines));
                // Drawn as given: no further breaks, nothing elided or outside the box.
                EXPECT_EQ(value->property("lineCount").toInt(), lines.size());
                EXPECT_FALSE(value->property("truncated").toBool());
                const double left = value->property("leftPadding").toReal();
                EXPECT_LE(left + value->property("contentWidth").toReal(), value->width() + 0.5);
                EXPECT_LE(value->property("contentHeight").toReal(), value->height() + 0.5);
                EXPECT_LE(value->mapToItem(box, QPointF(left + value->property("contentWidth").toReal(), 0)).x(),
                          arrow->x() + 6);
                EXPECT_TRUE(inCard.adjusted(-0.5, -0.5, 0.5, 0.5).contains(sceneRect(box)));
                EXPECT_GE(value->property("fontInfo").value<QVariantMap>().value("pixelSize").toInt(), c.smallest);
                shown.insert(value->property("text").toString());
            }
            EXPECT_EQ(shown.size(), 113);
            driver.reset();
            application.reset();
        }
}

TEST_F(EnemyTypeBox, TheClosedBoxShowsTheFullNameAsATooltipAndAHandPointer) {
    start(1366, 768);
    store().update([](calc::MyHomePageState& s) { s.enemytype = 105; });
    QQuickItem* box = item("enemytype");
    auto* tip = application->window()->findChild<QQuickItem*>(QStringLiteral("tooltip"));
    ASSERT_TRUE(box && tip);
    driver->hover(box);
    ASSERT_TRUE(waitUntil([&] { return tip->isVisible(); }));
    EXPECT_EQ(tip->property("text").toString(),
              QStringLiteral("Magatsu Mitake Narukami no Mikoto(Baleful Shadowlord)"));
    EXPECT_EQ(application->window()->cursor().shape(), Qt::PointingHandCursor);
    // The open list is not covered by it.
    driver->click(box);
    auto* popup = box->property("popup").value<QObject*>();
    ASSERT_TRUE(waitUntil([&] { return popup->property("opened").toBool(); }));
    EXPECT_FALSE(tip->isVisible());
    driver->key(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !popup->property("visible").toBool(); }));
    // The pointer leaves: the tooltip goes.
    driver->hover(item("enemydefencepanel"));
    EXPECT_TRUE(waitUntil([&] { return !tip->isVisible(); }));

    // Every drop-down opens a list on a click: the hand over each.
    driver->hover(item("artifact4mainstatcat"));
    EXPECT_EQ(application->window()->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(EnemyTypeBox, TheOpenListHasAThumbThatDragsAndTheWheelStepOfAColumn) {
    start(1366, 768);
    auto settle = [](QQuickItem* view) {
        testing::spin(20);
        ASSERT_TRUE(
            waitUntil([&] { return !view->property("moving").toBool() && !view->property("gliding").toBool(); }));
    };
    auto y = [](QQuickItem* view) { return view->property("contentY").toDouble(); };
    // A column's notch.
    QQuickItem* panel = item("basicpanel");
    QQuickItem* column =
        testing::findItem(item("statscolumn"), [](QQuickItem* it) { return it->inherits("QQuickFlickable"); });
    ASSERT_TRUE(panel && column);
    const double columnAt = y(column);
    driver->wheel(panel, QPointF(panel->width() / 2, 20), {0, -120});
    settle(column);
    const double notch = y(column) - columnAt;
    ASSERT_GT(notch, 20);

    QQuickItem* box = item("enemytype");
    // As on a desktop, where the entry under the pointer is highlighted as the list moves.
    box->setProperty("hoverEnabled", true);
    driver->click(box);
    auto* popup = box->property("popup").value<QObject*>();
    ASSERT_TRUE(waitUntil([&] { return popup->property("opened").toBool(); }));
    auto* list = popup->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->property("contentHeight").toDouble(), list->height() * 3);
    const QPointF middle(list->width() / 2, list->height() / 2);
    const double top = y(list);
    for (int i = 0; i < 3; ++i) {
        const double from = y(list);
        driver->wheel(list, middle, {0, -120});
        settle(list);
        EXPECT_NEAR(y(list) - from, notch, 0.5) << "notch " << i;
    }
    driver->wheel(list, middle, {0, 360});
    settle(list);
    EXPECT_NEAR(y(list), top, 0.5);
    // At its top a further notch moves nothing, the column under the list neither.
    const double columnBefore = y(column);
    driver->wheel(list, middle, {0, 120});
    settle(list);
    settle(column);
    EXPECT_NEAR(y(list), top, 0.5);
    EXPECT_EQ(y(column), columnBefore);

    // The bar shows while the list is longer than its view, and its thumb follows a drag.
    QQuickItem* bar = testing::findItem(list, [](QQuickItem* it) { return it->inherits("QQuickScrollBar"); });
    ASSERT_NE(bar, nullptr);
    auto* thumb = bar->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(bar->isVisible() && thumb && thumb->isVisible() && thumb->opacity() > 0 && thumb->height() > 10);
    // The content moves by the drag times content / track.
    const double perPixel = list->property("contentHeight").toDouble() / bar->property("availableHeight").toDouble();
    driver->press(thumb, QPointF(thumb->width() / 2, thumb->height() / 2));
    driver->moveBy({0, 100});
    driver->release();
    settle(list);
    EXPECT_NEAR(y(list) - top, 100 * perPixel, 2 * perPixel);
    EXPECT_TRUE(popup->property("visible").toBool());
}

}  // namespace
}  // namespace app
