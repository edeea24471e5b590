// Han characters are drawn with the current language's face: the Chinese screen
// must not show Japanese glyph shapes (角, 骨, 直 differ) nor the other way round,
// and a change of language changes the face of the items already on screen.
#include <gtest/gtest.h>

#include <QFont>
#include <QSettings>
#include <QGlyphRun>
#include <QQuickItem>
#include <QRawFont>
#include <QTextLayout>

#include "app/layout_window.h"
#include "fake_content_server.h"
#include "view/home/slots.h"
#include "view/store.h"

namespace app {
namespace {


const QString kHan = QStringLiteral("角骨直");

// One of each kind of item that shows words: a plain text, a chip, a list tile
// and a drop-down, all with the same Han characters.
view::Node hanItems(const calc::MyHomePageState&, const view::Env&) {
    using namespace view;
    const std::string han = kHan.toStdString();
    ListTileSpec tile;
    tile.title = han;
    return page(appBar(text("").keyed("title"), kBlack),
                column({
                    text(han).keyed("text"),
                    chip("chip", han, {}, [](Context&, const Value&) {}),
                    listTile("tile", tile, [](Context&, const Value&) {}),
                    dropDown(
                        "dropdown", {{1, han, 0}, {2, han + "%", 10}}, 2, [](Context&, const Value&) {}, 110),
                }));
}

// The faces that draw `text` in `font`, in order, joined by ", ".
std::string facesDrawing(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns()) faces << run.rawFont().familyName();
    return faces.join(QStringLiteral(", ")).toStdString();
}

class FontsTest : public testing::LayoutWindowTest {
protected:
    void SetUp() override {
        StartOptions o;
        o.locale = view::supportedLocales()[1];  // Simplified Chinese
        start(hanItems, o);
    }

    // The font each item draws its Han characters with (the text element inside
    // a control, the control itself for a drop-down's shown value).
    std::vector<std::pair<std::string, QFont>> itemFonts() {
        std::vector<std::pair<std::string, QFont>> out;
        for (const char* key : {"text", "chip", "tile"}) {
            QQuickItem* root = item(key);
            QQuickItem* shown = root ? testing::findItemWithText(root, kHan) : nullptr;
            EXPECT_NE(shown, nullptr) << key;
            if (shown) out.emplace_back(key, shown->property("font").value<QFont>());
        }
        QQuickItem* box = item("dropdown");
        auto* content = box ? box->property("contentItem").value<QQuickItem*>() : nullptr;
        EXPECT_NE(content, nullptr);
        if (content) out.emplace_back("dropdown", content->property("font").value<QFont>());
        return out;
    }
};

TEST_F(FontsTest, HanCharactersTakeTheFaceOfTheCurrentLanguage) {
    struct Case {
        std::size_t locale;  // index into the supported locales
        const char* face;
    };
    for (const Case& c : {Case{1, "Noto Sans CJK SC"}, Case{2, "Noto Sans CJK JP"}, Case{1, "Noto Sans CJK SC"}}) {
        const view::Locale locale = view::supportedLocales()[c.locale];
        application->store().setLocale(locale);
        ASSERT_TRUE(testing::Driver(*application).waitStill());
        for (const auto& [key, font] : itemFonts())
            EXPECT_EQ(facesDrawing(font, kHan), c.face)
                << locale.tag() << " " << key << ": " << font.families().join(", ").toStdString();
    }
}

TEST_F(FontsTest, LatinLettersKeepOneFaceInEveryLanguage) {
    std::optional<std::string> english;
    for (std::size_t i : {0, 1, 2}) {
        application->store().setLocale(view::supportedLocales()[i]);
        ASSERT_TRUE(testing::Driver(*application).waitStill());
        for (const auto& [key, font] : itemFonts()) {
            const std::string face = facesDrawing(font, QStringLiteral("ATK"));
            if (!english) english = face;
            EXPECT_EQ(face, *english) << view::supportedLocales()[i].tag() << " " << key;
            EXPECT_EQ(face.find("CJK"), std::string::npos) << key;
        }
    }
}

// A verified build's title and info are written in Chinese whatever language the
// reader has chosen: the Panel Dojo card draws them with the Chinese face.
class CommunityTextTest : public testing::HomeWindow {};

TEST_F(CommunityTextTest, ABuildCardsChineseTextTakesTheChineseFaceInEveryLanguage) {
    testing::FakeContentServer server;
    const nlohmann::json text{
        {"character", "ganyu"},          {"Constellation", 0},           {"weapon", "amos"}, {"weaponref", 1},
        {"artifactAselect", "blizzard"}, {"artifactBselect", "blizzard"}};
    server.builds = {{{"id", 7},
                      {"attributes",
                       {{"character", "ganyu"},
                        {"buildinfo", text.dump()},
                        {"verified", true},
                        {"official", false},
                        {"CNtitle", kHan.toStdString()},
                        {"CNinfo", kHan.toStdString()}}}}};
    {
        QSettings s(settingsFile(), QSettings::IniFormat);
        s.setValue("services/contentServer", QString::fromStdString(server.address()));
    }
    for (const view::Locale& locale : {view::Locale{"ja", "", "JP"}, view::Locale{"en", "", ""}}) {
        driver.reset();
        application.reset();
        start(1280, 900, 0, locale);
        store().dispatch(store().roots().front().id,
                         [](view::Context& c, const view::Value&) { view::home::openpaneldojo(c); }, {});
        auto first = [&](const char* path) -> QQuickItem* {
            const auto found = application->renderer().itemsFor(path);
            return found.empty() ? nullptr : found.front().item;
        };
        QQuickItem* info = nullptr;
        ASSERT_TRUE(
            testing::waitUntil([&] { return (info = first("verifiedstrip/build-7/infotext")) != nullptr; }, 15000))
            << locale.tag();
        QQuickItem* title = testing::findItemWithText(first("verifiedstrip/build-7/title"), kHan);
        ASSERT_NE(title, nullptr) << locale.tag();
        for (QQuickItem* shown : {info, title})
            EXPECT_EQ(facesDrawing(shown->property("font").value<QFont>(), kHan), "Noto Sans CJK SC") << locale.tag();
    }
}

}  // namespace
}  // namespace app
