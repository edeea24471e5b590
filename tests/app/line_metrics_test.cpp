// Chinese and Japanese texts stand where English ones do: a text's glyphs stay
// inside the box it was laid out in (Han and kana come from a face with taller
// line metrics than the Latin face in front of it), a label and its figure share
// one baseline, and a legend's label ends above its value.
#include <gtest/gtest.h>

#include <QFont>
#include <QGlyphRun>
#include <QQuickItem>
#include <QRawFont>
#include <QTextLayout>

#include "app/layout_window.h"
#include "view/store.h"

namespace app {
namespace {

using testing::findItem;

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The room the faces drawing a text's first line claim, from the top of its
// highest ascent to the bottom of its lowest descent, in the item's coordinates
// (the glyphs are designed to stay inside it).
struct GlyphBox {
    double top, bottom;
};
GlyphBox glyphBox(QQuickItem* text) {
    QTextLayout layout(text->property("text").toString(), text->property("font").value<QFont>());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    double ascent = 0, descent = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        ascent = std::max(ascent, run.rawFont().ascent());
        descent = std::max(descent, run.rawFont().descent());
    }
    const double base = text->baselineOffset();
    // Further lines of a fixed line height stand that far apart.
    const int lines = std::max(1, text->property("lineCount").toInt());
    const double step = text->property("lineHeightMode").toInt() == 1 ? text->property("lineHeight").toReal() : 0;
    return {base - ascent, base + (lines - 1) * step + descent};
}

double sceneY(QQuickItem* it, double y) { return it->mapToScene(QPointF(0, y)).y(); }
double baselineInScene(QQuickItem* text) { return sceneY(text, text->baselineOffset()); }

// Every text the renderer made (plain and selectable), visible, in the window.
std::vector<QQuickItem*> shownTexts(QQuickItem* root) {
    std::vector<QQuickItem*> out;
    std::vector<QQuickItem*> queue{root};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        QQuickItem* it = queue[i];
        if (!it->isVisible()) continue;
        const QString type = QString::fromLatin1(it->metaObject()->className());
        if ((type.startsWith(u"VText") || type.startsWith(u"VSelText")) && !it->property("text").toString().isEmpty())
            out.push_back(it);
        for (QQuickItem* c : it->childItems()) queue.push_back(c);
    }
    return out;
}

const view::Locale kChinese{"zh", "Hans", "CN"}, kJapanese{"ja", "", "JP"}, kEnglish{"en", "", ""};

class LineMetricsTest : public testing::HomeWindow {
protected:
    std::string tr(const std::string& key) { return store().env().tr(key); }

    void show(const view::Locale& locale) {
        driver.reset();
        application.reset();
        start(1920, 1080, 0, locale);
    }

    // Every option section open, as a player reads the whole panel.
    void openSections() {
        for (const char* key : {"section-usualbuffs", "section-manualadjusts"}) {
            QQuickItem* section = item(key);
            ASSERT_NE(section, nullptr) << key;
            driver->reveal(section);
            driver->click(section, QPointF(section->width() / 2, 20));
            ASSERT_TRUE(testing::waitUntil([&] { return section->property("open").toBool(); })) << key;
            ASSERT_TRUE(driver->waitStill()) << key;
        }
    }
};

TEST_F(LineMetricsTest, GlyphsStayInsideTheirTextBoxes) {
    for (const view::Locale& locale : {kEnglish, kChinese, kJapanese}) {
        show(locale);
        openSections();
        int checked = 0;
        for (QQuickItem* text : shownTexts(application->window()->contentItem())) {
            const GlyphBox g = glyphBox(text);
            EXPECT_GE(g.top, -0.5) << locale.tag() << ": " << text->property("text").toString().toStdString();
            EXPECT_LE(g.bottom, text->height() + 0.5)
                << locale.tag() << ": " << text->property("text").toString().toStdString() << " height "
                << text->height();
            ++checked;
        }
        EXPECT_GT(checked, 200) << locale.tag();
    }
}

TEST_F(LineMetricsTest, LabelsAndFiguresShareABaseline) {
    for (const view::Locale& locale : {kEnglish, kChinese, kJapanese}) {
        show(locale);
        // The first damage row of the Normal-attack panel and the first DMG line of the
        // reactions panel: label, figure, label, figure ...
        struct Row {
            const char* panel;
            std::string label;
        };
        for (const Row& r : {Row{"normalatkpanel", tr("Non-Crit") + ":"}, Row{"reactionspanel", tr("DMG") + ":"}}) {
            QQuickItem* label = testing::findItemWithText(item(r.panel), qs(r.label));
            ASSERT_NE(label, nullptr) << locale.tag() << " " << r.label;
            const QList<QQuickItem*> parts = label->parentItem()->childItems();
            ASSERT_GE(parts.size(), 2) << r.label;
            for (QQuickItem* part : parts)
                EXPECT_NEAR(baselineInScene(part), baselineInScene(label), 1.0)
                    << locale.tag() << " " << r.label << " / " << part->property("text").toString().toStdString();
        }
    }
}

TEST_F(LineMetricsTest, LegendLabelsEndAboveTheirValues) {
    for (const view::Locale& locale : {kEnglish, kChinese, kJapanese}) {
        show(locale);
        int checked = 0;
        for (const char* panel : {"basicpanel", "critpanel", "damagepluspanel"}) {
            // A legend entry: the colour square, then its label over its value.
            std::vector<QQuickItem*> texts = shownTexts(item(panel));
            for (QQuickItem* label : texts) {
                QQuickItem* pair = label->parentItem();
                const QList<QQuickItem*> lines = pair->childItems();
                if (lines.size() != 2 || lines[0] != label ||
                    label->property("font").value<QFont>().pixelSize() != 10)
                    continue;
                QQuickItem* value = lines[1];
                EXPECT_LT(sceneY(label, glyphBox(label).bottom), sceneY(value, glyphBox(value).top) + 0.5)
                    << locale.tag() << " " << panel << ": " << label->property("text").toString().toStdString()
                    << " over " << value->property("text").toString().toStdString();
                ++checked;
            }
        }
        EXPECT_GT(checked, 5) << locale.tag();
    }
}

}  // namespace
}  // namespace app
