// Renderer details of wraps, number fields and drop-downs in the real window.
#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <memory>

#include "app/application.h"
#include "app/renderer.h"
#include "calc/state/state.h"
#include "drive/lib/driver.h"
#include "view/store.h"
#include "layout_window.h"

namespace app {
namespace {

using testing::qtApp;
using testing::waitUntil;

view::Node controls(const calc::MyHomePageState& s, const view::Env& env) {
    using namespace view;
    auto swatch = [](std::string key) {
        return box({.width = 100, .height = 10, .background = grey(500)}).keyed(std::move(key));
    };
    // Three 100-wide swatches, 10 apart, in 300: two fit in the first run, one wraps.
    auto frame = [&](std::string key, Align main) {
        Node w = wrap({swatch(key + "1"), swatch(key + "2"), swatch(key + "3")}, {.spacing = 10});
        w.mainAlign = main;
        return box({.width = 300, .background = grey(100)}, std::move(w)).keyed("f-" + key);
    };
    // A centred box that wishes to be 280 wide, holding a swatch, in a room of its own.
    auto fluid = [](std::string key, float room, float child) {
        Node wish = box({.width = 280, .align = Align::Center, .fluid = true},
                        box({.width = child, .height = 10}).keyed(key + "-child"))
                        .keyed(key);
        return room > 0 ? box({.width = room}, std::move(wish)) : row({std::move(wish)});
    };
    auto ignore = [](Context&, const Value&) {};
    return page(appBar(text(env.tr("title")), env.theme.primary),
                column({
                    frame("start", Align::Start),
                    frame("center", Align::Center),
                    frame("end", Align::End),
                    frame("between", Align::SpaceBetween),
                    frame("evenly", Align::SpaceEvenly),
                    numberField("filled", s.manualatkcontroller.text, ignore, 100, "Shenhe atk:"),
                    numberField("empty", "", ignore, 100, "Kazuha EM:"),
                    dropDown("mainstat", {{1, "HP%", 15}, {5, "Cryo Damage%", 10}, {7, "Plain"}},
                             s.artifact4mainstatcat, ignore, 110),
                    row({box({.width = 150}, text("Normal Attack DMG Bonus +20%",
                                                  {.size = 20, .lineHeight = 1.1f, .selectable = true})
                                                 .keyed("wrapped")),
                         box({.width = 240}, text("Normal Attack DMG Bonus +20%",
                                                  {.size = 20, .lineHeight = 1.1f, .selectable = true})
                                                 .keyed("wrappedwide")),
                         box({.width = 150},
                             text("普通攻击伤害加成 +20%", {.size = 20, .lineHeight = 1.1f, .selectable = true})
                                 .keyed("wrappedhan"))}),
                    fluid("narrowroom", 200, 100),
                    fluid("wideroom", 400, 100),
                    fluid("widechild", 400, 330),
                    fluid("widerthanroom", 400, 500),
                    fluid("unbounded", 0, 100),
                }));
}

class RendererControlsTest : public testing::LayoutWindowTest {
protected:
    void SetUp() override {
        StartOptions o;
        o.width = 800;
        o.height = 600;
        start(controls, o);
    }
};

TEST_F(RendererControlsTest, WrapRunsHonourTheMainAlignment) {
    struct Case {
        const char* key;
        double x1, x2, x3;  // the swatches' x in the frame; the third starts the second run
    };
    // clang-format off
    const Case cases[] = {
        {"start", 0, 110, 0},
        {"center", 45, 155, 100},
        {"end", 90, 200, 200},
        {"between", 0, 200, 0},
        {"evenly", 30, 170, 100},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string k = c.key;
        QQuickItem* frame = item("f-" + k);
        ASSERT_NE(frame, nullptr) << c.key;
        const double want[] = {c.x1, c.x2, c.x3};
        for (int i = 0; i < 3; ++i) {
            QQuickItem* it = item(k + std::to_string(i + 1));
            ASSERT_NE(it, nullptr) << c.key << i;
            const QPointF at = it->mapToItem(frame, QPointF(0, 0));
            EXPECT_EQ(at.x(), want[i]) << c.key << " swatch " << i + 1;
            EXPECT_EQ(at.y(), i < 2 ? 0 : 10) << c.key << " swatch " << i + 1;
        }
    }
}

TEST_F(RendererControlsTest, AFluidBoxGivesWayToItsRoomAndItsChild) {
    struct Case {
        const char* key;
        double width, childX;
    };
    const Case cases[] = {
        {"narrowroom", 200, 50},    // narrowed to the room
        {"wideroom", 280, 90},      // the width it wishes
        {"widechild", 330, 0},      // widened by its child
        {"widerthanroom", 400, 0},  // no wider than the room: the child runs past its end
        {"unbounded", 280, 90},     // in a row: no room to give way to
    };
    for (const Case& c : cases) {
        QQuickItem* box = item(c.key);
        QQuickItem* child = item(std::string(c.key) + "-child");
        ASSERT_TRUE(box && child) << c.key;
        EXPECT_EQ(box->width(), c.width) << c.key;
        EXPECT_EQ(child->x(), c.childX) << c.key;
    }
}

TEST_F(RendererControlsTest, NumberFieldLabelStaysInViewOnceTheFieldHoldsText) {
    auto label = [](QQuickItem* field) { return field->findChild<QQuickItem*>(QStringLiteral("floatingLabel")); };
    QQuickItem* filled = item("filled");
    QQuickItem* empty = item("empty");
    ASSERT_TRUE(filled && empty);
    ASSERT_FALSE(application->store().state().manualatkcontroller.text.empty());

    // Holding text: the label floats above it, inside the field.
    QQuickItem* floating = label(filled);
    ASSERT_NE(floating, nullptr);
    EXPECT_TRUE(floating->isVisible());
    EXPECT_EQ(floating->property("text").toString(), QStringLiteral("Shenhe atk:"));
    EXPECT_TRUE(filled->property("placeholderText").toString().isEmpty());
    EXPECT_LE(floating->y() + floating->height(), filled->property("topPadding").toReal());
    EXPECT_LE(filled->height(), 50);  // fits the 50-high box the options put it in

    // Empty and unfocused: the label stands in the field itself.
    ASSERT_NE(label(empty), nullptr);
    EXPECT_FALSE(label(empty)->isVisible());
    EXPECT_EQ(empty->property("placeholderText").toString(), QStringLiteral("Kazuha EM:"));

    // Emptied by the state: the label goes back into the field.
    application->store().update([](calc::MyHomePageState& s) { s.manualatkcontroller.text = ""; });
    ASSERT_TRUE(testing::Driver(*application).waitStill());
    EXPECT_FALSE(label(filled)->isVisible());
    EXPECT_EQ(filled->property("placeholderText").toString(), QStringLiteral("Shenhe atk:"));
}

TEST_F(RendererControlsTest, DropDownDrawsEachItemAtItsOwnSize) {
    QQuickItem* box = item("mainstat");
    ASSERT_NE(box, nullptr);
    auto shownSize = [&] {
        auto* content = box->property("contentItem").value<QQuickItem*>();
        return content ? content->property("font").value<QFont>().pixelSize() : -2;
    };
    const QFont own = box->property("font").value<QFont>();
    struct Case {
        int value;
        int size;  // -1: the box's own font
    };
    for (const Case& c : {Case{1, 15}, Case{5, 10}, Case{7, -1}}) {
        application->store().update([&](calc::MyHomePageState& s) { s.artifact4mainstatcat = c.value; });
        ASSERT_TRUE(testing::Driver(*application).waitStill()) << c.value;
        if (c.size > 0) {
            EXPECT_EQ(shownSize(), c.size) << c.value;
        } else {
            EXPECT_EQ(shownSize(), own.pixelSize()) << c.value;
        }
    }

    // The list's entries too.
    QObject* popup = box->property("popup").value<QObject*>();
    ASSERT_NE(popup, nullptr);
    QMetaObject::invokeMethod(popup, "open");
    ASSERT_TRUE(waitUntil([&] { return popup->property("opened").toBool(); }));
    auto entry = [&](const QString& text) {
        return testing::findItem(box->window()->contentItem(), [&](QQuickItem* it) {
            return it->property("text").toString() == text && it->property("highlighted").isValid();
        });
    };
    for (auto [text, size] : {std::pair{"HP%", 15}, std::pair{"Cryo Damage%", 10}}) {
        QQuickItem* e = entry(QString::fromLatin1(text));
        ASSERT_NE(e, nullptr) << text;
        EXPECT_EQ(e->property("font").value<QFont>().pixelSize(), size) << text;
    }
    QMetaObject::invokeMethod(popup, "close");
}

TEST_F(RendererControlsTest, SelectableTextKeepsItsLineHeightWhileItsEditorShows) {
    // The same text in two widths: each further line adds 1.1 x 20.
    QQuickItem* t = item("wrapped");
    QQuickItem* wide = item("wrappedwide");
    ASSERT_TRUE(t && wide);
    const int more = t->property("lineCount").toInt() - wide->property("lineCount").toInt();
    ASSERT_GT(more, 0);
    EXPECT_NEAR(t->height() - wide->height(), more * 22.0, 0.01);

    // The editor's lines stand where the text's did: the window looks the same,
    // also where a face behind the base one draws the words (Han).
    QQuickWindow* w = application->window();
    testing::Driver driver(*application);
    for (const char* key : {"wrapped", "wrappedhan"}) {
        QQuickItem* shown = item(key);
        ASSERT_NE(shown, nullptr) << key;
        const QRect area = shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height())).toAlignedRect();
        auto shot = [&] {
            EXPECT_TRUE(driver.waitStill()) << key;
            return w->grabWindow().copy(area);
        };
        const QImage plain = shot();
        driver.hover(shown);
        auto* editor = shown->findChild<QObject*>(QStringLiteral("editor"));
        ASSERT_NE(editor, nullptr) << key;
        ASSERT_TRUE(waitUntil([&] { return editor->property("item").value<QObject*>() != nullptr; })) << key;
        EXPECT_EQ(shot(), plain) << key;
    }
}

}  // namespace
}  // namespace app
