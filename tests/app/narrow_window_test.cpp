// Narrow and tiny windows, in three languages: the player-id dialog and the
// credit line keep their texts inside a phone's window, a ten-line summary card
// keeps its lines clear of its border, "Enemytype:" and its value share a
// baseline, and a window shrunk to nothing leaves the console quiet.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

#include "drive/lib/driver.h"
#include "layout_window.h"

namespace app {
namespace {

using testing::waitUntil;

QRectF sceneRect(QQuickItem* it) { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())); }

const view::Locale kLocales[] = {{"en", "", ""}, {"zh", "Hans", "CN"}, {"ja", "", "JP"}};

// Every text item at or under the item that shows.
void texts(QQuickItem* it, std::vector<QQuickItem*>& out) {
    if (!it->isVisible()) return;
    if (it->inherits("QQuickText") && !it->property("text").toString().trimmed().isEmpty()) out.push_back(it);
    for (QQuickItem* c : it->childItems()) texts(c, out);
}

class NarrowWindow : public testing::HomeWindow {};

TEST_F(NarrowWindow, ThePlayerIdDialogKeepsItsTextsInsideAPhonesWindow) {
    for (const view::Locale& l : kLocales) {
        SCOPED_TRACE(l.tag());
        start(390, 844, 0, l);
        driver->click(item("importfromuid"));
        ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 2; }));
        QObject* dialog = application->renderer().topPopup();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(waitUntil([&] { return dialog->property("opened").toBool(); }));
        auto* surface = dialog->property("contentItem").value<QQuickItem*>()->parentItem();
        const QRectF box = sceneRect(surface);
        EXPECT_GE(box.left(), 0);
        EXPECT_LE(box.right(), 390);
        std::vector<QQuickItem*> found;
        texts(surface, found);
        ASSERT_GE(found.size(), 3u);
        for (QQuickItem* t : found)
            EXPECT_TRUE(box.contains(sceneRect(t))) << t->property("text").toString().toStdString();
        EXPECT_TRUE(box.contains(sceneRect(item("showcasehelp"))));
        EXPECT_TRUE(box.contains(sceneRect(item("showcasestrip"))));
        application.reset();
    }
}

TEST_F(NarrowWindow, TheCreditLineFitsAPhonesWindow) {
    for (const view::Locale& l : kLocales) {
        SCOPED_TRACE(l.tag());
        start(390, 844, 0, l);
        QQuickItem* credit = item("credit");
        ASSERT_NE(credit, nullptr);
        const QRectF at = sceneRect(credit);
        EXPECT_GE(at.left(), 0);
        EXPECT_LE(at.right(), 390);
        EXPECT_EQ(credit->property("lineCount").toInt(), 1);
        application.reset();
    }
}

TEST_F(NarrowWindow, ATenLineSummaryCardKeepsItsFirstAndLastLinesClearOfItsBorder) {
    const int widths[] = {1920, 390};
    for (int width : widths)
        for (const view::Locale& l : kLocales) {
            SCOPED_TRACE(std::to_string(width) + " " + l.tag());
            start(width, 844, 0, l);
            store().update([](calc::MyHomePageState& s) {
                for (bool* on : {&s.stat1atkpercentOn, &s.stat1hppercentOn, &s.stat1defpercentOn, &s.stat1CRpercentOn,
                                 &s.stat1CDpercentOn, &s.stat1EMOn, &s.stat1ERpercentOn, &s.stat1atkOn, &s.stat1hpOn,
                                 &s.stat1defOn})
                    *on = true;
            });
            ASSERT_TRUE(driver->waitStill());
            auto under = [&](const char* path) {
                auto found = application->renderer().itemsFor(path);
                return found.size() == 1 ? found.front().item : nullptr;
            };
            QQuickItem* card = item("piece1summary");
            QQuickItem* first = under("piece1summary/line1");
            QQuickItem* last = under("piece1summary/line10");
            ASSERT_TRUE(card && first && last);
            const QRectF box = sceneRect(card), top = sceneRect(first), bottom = sceneRect(last);
            // As clear as the lines are of the sides: the card's 5 px, scaled as the row is.
            const double room = 4 * card->mapRectToScene(QRectF(0, 0, 1, 1)).height();
            EXPECT_GE(top.top() - box.top(), room);
            EXPECT_GE(box.bottom() - bottom.bottom(), room);
            EXPECT_GE(top.left() - box.left(), room);
            application.reset();
        }
}

TEST_F(NarrowWindow, TheEnemyTypeAndItsValueStandOnOneBaseline) {
    for (const view::Locale& l : kLocales) {
        SCOPED_TRACE(l.tag());
        start(1920, 1080, 0, l);
        QQuickItem* row = item("enemytyperow");
        QQuickItem* box = item("enemytype");
        ASSERT_TRUE(row && box);
        QQuickItem* label = testing::findItem(row, [](QQuickItem* it) {
            return it->inherits("QQuickText") && it->property("text").toString().endsWith(": ");
        });
        auto* value = box->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(label && value);
        const double labelLine = label->mapToScene(QPointF(0, label->baselineOffset())).y();
        const double valueLine = value->mapToScene(QPointF(0, value->baselineOffset())).y();
        EXPECT_NEAR(labelLine, valueLine, 0.5);
        application.reset();
    }
}

QStringList* warnings = nullptr;
void keepWarning(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (warnings) warnings->push_back(text);
}

// Ayato's talent options in a phone's window: the Namisen chip, the stack row
// under it and the Suiyuu chip are centred in the options column, whether the
// stack's slider stands beside its caption or under it.
TEST_F(NarrowWindow, AyatosTalentOptionsStayCentredInTheColumn) {
    for (const view::Locale& locale : kLocales) {
        SCOPED_TRACE(locale.language);
        start(390, 844, 10, locale);
        QQuickItem* section = item("section-character");
        ASSERT_NE(section, nullptr);
        const double middle = sceneRect(section).center().x();
        for (const char* key : {"namisen", "namisenstackrow", "suiyuu"}) {
            QQuickItem* it = item(key);
            ASSERT_NE(it, nullptr) << key;
            // A chip by itself, the row by what it shows: its caption and its slider.
            const bool row = std::string_view(key) == "namisenstackrow";
            QRectF at;
            for (QQuickItem* c : row ? it->childItems() : QList<QQuickItem*>{it})
                if (c->isVisible() && c->width() > 0) at |= sceneRect(c);
            EXPECT_NEAR(at.center().x(), middle, 1.0) << key << " " << at.left() << ".." << at.right();
        }
    }
}

TEST_F(NarrowWindow, ShrinkingTheWindowToNothingWarnsOfNoBindingLoop) {
    start(1920, 1080);
    // Sections full of chips, whose labels wrap in a narrow window.
    for (const char* key : {"section-usualbuffs", "section-manualadjusts"}) {
        QQuickItem* s = item(key);
        ASSERT_NE(s, nullptr);
        if (!s->property("open").toBool()) driver->click(s, QPointF(s->width() - 24, 24));
        ASSERT_TRUE(s->property("open").toBool());
    }
    QStringList seen;
    warnings = &seen;
    QtMessageHandler before = qInstallMessageHandler(keepWarning);
    for (QSize s : {QSize(150, 150), QSize(1, 1), QSize(150, 150), QSize(1, 1), QSize(1920, 1080), QSize(150, 150),
                    QSize(800, 600)}) {
        application->window()->resize(s);
        // Laid out and drawn at that size, where a loop would warn.
        EXPECT_TRUE(waitUntil([&] { return application->window()->contentItem()->size() == QSizeF(s); }));
        EXPECT_TRUE(driver->waitStill());
        EXPECT_TRUE(testing::waitForFrame(application->window()));
    }
    qInstallMessageHandler(before);
    warnings = nullptr;
    EXPECT_FALSE(seen.join('\n').contains(QStringLiteral("Binding loop"))) << seen.join('\n').toStdString();
}

}  // namespace
}  // namespace app
