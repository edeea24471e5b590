// Words too long for their control are shown whole: a drop-down's value, a list
// tile's subtitle and a number field's label neither run out of their item nor
// lose letters at either end.
#include <gtest/gtest.h>

#include "app/layout_window.h"
#include "view/store.h"

namespace app {
namespace {

const std::string kLong = "Critical Damage%";
const std::string kLongCjk = "冰元素伤害加成%";
const std::string kSubtitle = "新バージョン 2.0 が公開されました。更新してください";
const std::string kFieldLabel = "Bennett Basic atk:";

view::Node longTexts(const calc::MyHomePageState&, const view::Env&) {
    using namespace view;
    auto none = [](Context&, const Value&) {};
    ListTileSpec tile;
    tile.title = "Official Website";
    tile.subtitle = kSubtitle;
    tile.leadingIcon = "web";
    Node field = numberField("field", "500", none, 100, kFieldLabel);
    return page(appBar(text("").keyed("title"), kBlack),
                column({
                    dropDown("latin", {{1, "ATK%", 15}, {2, kLong, 10}}, 2, none, 110).withHeight(50),
                    dropDown("cjk", {{1, "ATK%", 15}, {2, kLongCjk, 10}}, 2, none, 110).withHeight(50),
                    box(BoxStyle{.width = 304}, listTile("tile", tile, none)).keyed("tilebox"),
                    std::move(field),
                }));
}

class TextFitTest : public testing::LayoutWindowTest {
protected:
    void SetUp() override { start(longTexts); }
};

// The text item shows all of its text inside its own box and inside `outer`.
void expectWhole(QQuickItem* text, QQuickItem* outer, const std::string& what) {
    ASSERT_NE(text, nullptr) << what;
    EXPECT_FALSE(text->property("truncated").toBool()) << what;
    const double w = text->property("contentWidth").toReal();
    const double pad = text->property("leftPadding").toReal() + text->property("rightPadding").toReal();
    EXPECT_LE(w + pad, text->width() + 0.5) << what;
    EXPECT_GE(text->property("fontInfo").value<QVariantMap>().value("pixelSize").toReal(), 7) << what;
    const QRectF box = text->mapRectToItem(outer, QRectF(0, 0, text->width(), text->height()));
    EXPECT_GE(box.left(), -0.5) << what;
    EXPECT_LE(box.right(), outer->width() + 0.5) << what;
    EXPECT_LE(box.bottom(), outer->height() + 0.5) << what;
}

TEST_F(TextFitTest, LongWordsStayWholeInsideTheirControl) {
    for (const char* key : {"latin", "cjk"}) {
        QQuickItem* box = item(key);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->width(), 110) << key;
        auto* content = box->property("contentItem").value<QQuickItem*>();
        expectWhole(content, box, key);
        // It ends before the arrow's glyph begins.
        auto* arrow = box->property("indicator").value<QQuickItem*>();
        ASSERT_NE(arrow, nullptr);
        const double textEnd = content
                                   ->mapToItem(box, QPointF(content->property("leftPadding").toReal() +
                                                                content->property("contentWidth").toReal(),
                                                            0))
                                   .x();
        EXPECT_LE(textEnd, arrow->x() + 6) << key;
    }

    // The open list is as wide as its widest item: each item has its whole width.
    for (const char* key : {"latin", "cjk"}) {
        QObject* popup = item(key)->property("popup").value<QObject*>();
        ASSERT_NE(popup, nullptr);
        QMetaObject::invokeMethod(popup, "open");
        ASSERT_TRUE(testing::waitUntil([&] { return popup->property("opened").toBool(); }));
        auto* list = popup->property("contentItem").value<QQuickItem*>();
        auto* rows = list ? list->property("contentItem").value<QQuickItem*>() : nullptr;
        ASSERT_NE(rows, nullptr) << key;
        int shown = 0;
        for (QQuickItem* row : rows->childItems()) {
            if (row->property("text").toString().isEmpty()) continue;
            ++shown;
            auto* words = row->property("contentItem").value<QQuickItem*>();
            ASSERT_NE(words, nullptr);
            EXPECT_LE(words->implicitWidth(), row->property("availableWidth").toReal() + 0.5)
                << key << " " << row->property("text").toString().toStdString();
        }
        EXPECT_EQ(shown, 2) << key;
        QMetaObject::invokeMethod(popup, "close");
    }

    QQuickItem* tile = item("tile");
    QQuickItem* subtitle = testing::findItemWithText(tile, QString::fromStdString(kSubtitle));
    expectWhole(subtitle, tile, "subtitle");
    EXPECT_GT(subtitle->property("lineCount").toInt(), 1);

    QQuickItem* field = item("field");
    expectWhole(field->findChild<QQuickItem*>(QStringLiteral("floatingLabel")), field, "field label");
}

// The goblet's long main stat in Chinese and Japanese, on the home screen where
// its column is narrowest: two lines at the item's own size, as the English one
// takes between words, never shrunk to fit one line.
class MainStatWindow : public testing::HomeWindow {};

TEST_F(MainStatWindow, ChineseAndJapaneseValuesWrapAtTheirItemSize) {
    for (const view::Locale& locale : {view::Locale{"zh", "Hans", "CN"}, view::Locale{"ja", "", "JP"}}) {
        driver.reset();
        application.reset();
        start(992, 1080, 0, locale);  // four columns, each a quarter of the narrowest such window
        store().update([](calc::MyHomePageState& s) { s.artifact4mainstatcat = 8; });  // Cryo DMG Bonus
        ASSERT_TRUE(driver->waitStill()) << locale.tag();
        QQuickItem* box = item("artifact4mainstatcat");
        ASSERT_NE(box, nullptr);
        auto* value = box->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->property("text").toString().toStdString(), store().env().tr("Cryo Damage") + "%");
        EXPECT_EQ(value->property("fontInfo").value<QVariantMap>().value("pixelSize").toInt(), 10) << locale.tag();
        EXPECT_EQ(value->property("lineCount").toInt(), 2) << locale.tag();
        expectWhole(value, box, locale.tag());
    }
}

}  // namespace
}  // namespace app
