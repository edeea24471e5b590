// The home screen's controls in the real window as a player finds them: slider
// value labels while dragging, pasting into number fields, the option tiles'
// titles, and how chips wrap in narrow and wide columns.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "app/application.h"
#include "drive/lib/driver.h"
#include "layout_window.h"
#include "app/renderer.h"
#include "view/store.h"

namespace app {
namespace {

using testing::Driver;
using testing::findItem;
using testing::waitUntil;

class OptionsWindowTest : public testing::HomeWindow {
protected:
    // Opens a closed section with a tap on its header.
    void open(std::string_view section) {
        QQuickItem* s = item(section);
        ASSERT_NE(s, nullptr) << section;
        if (!s->property("open").toBool()) driver->click(s, QPointF(s->width() / 2, 24));
        ASSERT_TRUE(s->property("open").toBool()) << section;
    }
    // An item's rectangle in another item's coordinates.
    static QRectF rectIn(QQuickItem* it, QQuickItem* frame) {
        return {it->mapToItem(frame, QPointF(0, 0)), it->size()};
    }
};

TEST_F(OptionsWindowTest, SliderValueLabelShowsTheStoredValueWhileDragging) {
    struct Case {
        int theme;
        const char* key;
        double to;          // where the thumb is held
        const char* label;  // "" : the whole part of the thumb's value
    };
    const Case cases[] = {
        {0, "level", 1 + 89.0 / 9, "10"},          // the stop at 10.89 stores 10
        {0, "weaponlv", 1 + 89.0 / 18 * 9, "45"},  // 45.5
        {0, "flv", 4.8, "4"},
        {0, "enemylv", 57.34, ""},  // no divisions: any position
        {5, "grimheartstacks", 1 + 1.0 / 30, "1"},
        {13, "adaptwitheaseseconds", 14, "50.0"},  // the percentage, not the seconds
    };
    start(1920, 1080);
    for (const Case& c : cases) {
        store().setThemeIndex(c.theme);
        QQuickItem* slider = item(c.key);
        ASSERT_NE(slider, nullptr) << c.key;
        auto* label = slider->findChild<QObject*>(QStringLiteral("valueLabel"));
        ASSERT_NE(label, nullptr) << c.key;
        driver->pressSliderHandle(slider);
        driver->holdSliderAt(slider, c.to);
        ASSERT_TRUE(slider->property("pressed").toBool()) << c.key;
        const double held = slider->property("value").toDouble();
        ASSERT_NEAR(held, c.to, 1.0) << c.key;
        EXPECT_TRUE(label->property("visible").toBool()) << c.key;
        const QString want = *c.label ? QString::fromLatin1(c.label) : QString::number(int(held));
        EXPECT_EQ(label->property("text").toString(), want) << c.key << " held at " << held;
        driver->releaseSlider();
    }
}

// Released past the track's end, the thumb takes a press at once: the label
// over it, still fading, lets the press through.
TEST_F(OptionsWindowTest, TheThumbTakesASecondPressRightAfterARelease) {
    start(1366, 768);
    QQuickItem* slider = item("level");
    ASSERT_NE(slider, nullptr);
    const auto& s = store().state();
    const int targets[] = {20, 60, 1};
    for (int target : targets) {
        SCOPED_TRACE(target);
        driver->pressSliderHandle(slider);
        driver->moveBy(QPointF(slider->width() + 60, 0));
        driver->releaseSlider();
        ASSERT_EQ(s.level, 90);
        driver->pressSliderHandle(slider);
        driver->holdSliderAt(slider, target);
        driver->releaseSlider();
        EXPECT_EQ(s.level, target);
    }
}

TEST_F(OptionsWindowTest, NumberFieldKeepsThePastedDigitsUpToItsLength) {
    start(1920, 1080);
    open("section-manualadjusts");
    QQuickItem* field = item("manualatkpercent");  // takes 3 digits
    ASSERT_NE(field, nullptr);
    driver->click(field);
    ASSERT_TRUE(field->hasActiveFocus());
    const auto& s = store().state();
    struct Case {
        const char* what;
        const char* paste;  // nullptr: type the key instead
        bool replaceAll;
        const char* shown;
        int stored;
        bool passes;
    };
    const Case cases[] = {
        {"letters among digits", "12ab3", true, "123", 123, true},
        {"more digits than the field takes", "4567", true, "456", 456, true},
        {"a digit into the full field", "9", false, "456", 456, false},
        {"only letters", "ab", false, "456", 456, false},
        {"a typed letter", nullptr, false, "456", 456, false},
        {"letters over the whole text", "ab", true, "", 0, true},
    };
    for (const Case& c : cases) {
        const unsigned before = store().passCount();
        if (c.replaceAll) driver->key(Qt::Key_A, {}, Qt::ControlModifier);
        if (c.paste) {
            QGuiApplication::clipboard()->setText(QString::fromLatin1(c.paste));
            driver->key(Qt::Key_V, {}, Qt::ControlModifier);
        } else {
            driver->key(Qt::Key_X, QStringLiteral("x"));
        }
        EXPECT_EQ(field->property("text").toString(), QString::fromLatin1(c.shown)) << c.what;
        EXPECT_EQ(s.manualatkpercent, c.stored) << c.what;
        EXPECT_EQ(s.manualatkpercentcontroller.text, c.shown) << c.what;
        EXPECT_EQ(store().passCount() != before, c.passes) << c.what;
    }
}

TEST_F(OptionsWindowTest, TileTitlesStandFlushAndSelect) {
    start(1920, 1080);
    struct Case {
        const char* section;
        double titleX;
        bool selectable;
    };
    const Case cases[] = {
        {"section-weapon", 16, false},
        {"section-artifact", 0, true},
        {"section-usualbuffs", 0, true},
        {"section-manualadjusts", 0, true},
    };
    for (const Case& c : cases) {
        QQuickItem* section = item(c.section);
        ASSERT_NE(section, nullptr) << c.section;
        const QString title = section->property("title").toString();
        QQuickItem* text = findItem(
            section, [&](QQuickItem* it) { return it != section && it->property("text").toString() == title; });
        ASSERT_NE(text, nullptr) << c.section;
        EXPECT_EQ(rectIn(text, section).x(), c.titleX) << c.section;
        // A press-drag across the title selects it and leaves the section as it was.
        const bool wasOpen = section->property("open").toBool();
        driver->drag(text, QPointF(1, text->height() / 2), QPointF(text->width() - 1, text->height() / 2));
        QString selected = text->property("selectedText").toString();
        EXPECT_EQ(selected == title, c.selectable) << c.section << " selected '" << selected.toStdString() << "'";
        EXPECT_EQ(section->property("open").toBool(), wasOpen) << c.section;
    }
}

TEST_F(OptionsWindowTest, ChipsStandInOneWrappingRowOnANarrowWindow) {
    start(700, 1200);
    // Only a set's 4-piece chips with its stacks form one item: the blizzard
    // 2-piece chip shares its line with the first 4-piece one.
    QQuickItem* row = item("setchips");
    ASSERT_NE(row, nullptr);
    QQuickItem* two = item("blizzard-2");
    QQuickItem* four = item("blizzard-4");
    QQuickItem* frozen = item("blizzard-4b");
    ASSERT_TRUE(two && four && frozen);
    const QRectF a = rectIn(two, row), b = rectIn(four, row), c = rectIn(frozen, row);
    EXPECT_EQ(a.y(), 0);
    EXPECT_EQ(b.y(), a.y());
    EXPECT_EQ(b.x(), a.right() + 10);
    EXPECT_EQ(c.x(), 0);
    EXPECT_EQ(c.y(), a.bottom() + 10);
}

TEST_F(OptionsWindowTest, ALongChipWrapsItsLabelInsideItsColumn) {
    struct Case {
        int theme;
        const char* section;  // opened first
        const char* key;
    };
    const Case cases[] = {
        {0, "section-weapon", "amos-2"},  // Strong-Willed2
        {0, "section-usualbuffs", "vsetOn"},
        {0, "section-usualbuffs", "freedomswornbuffOn"},
        {3, "section-character", "enlightenedone"},
    };
    start(1920, 1080);
    for (const Case& c : cases) {
        store().setThemeIndex(c.theme);
        open(c.section);
        QQuickItem* section = item(c.section);
        const view::Node* node = view::find(store().home(), std::string(c.section) + "/" + c.key);
        ASSERT_NE(node, nullptr) << c.key;
        // Found by its label: a legend entry elsewhere may share its key.
        QQuickItem* chip = findItem(section, [&](QQuickItem* it) {
            return it->property("label").toString() == QString::fromStdString(node->text);
        });
        ASSERT_NE(chip, nullptr) << c.key;
        const QRectF at = rectIn(chip, section);
        EXPECT_GE(at.x(), 0) << c.key;
        EXPECT_LE(at.right(), section->width()) << c.key;
        QQuickItem* label = findItem(chip, [&](QQuickItem* it) {
            return it != chip && it->property("text").toString() == chip->property("label").toString();
        });
        ASSERT_NE(label, nullptr) << c.key;
        // Every line of the label inside the chip.
        EXPECT_GT(label->property("lineCount").toInt(), 1) << c.key;
        EXPECT_LE(label->property("contentWidth").toReal(), label->width() + 0.5) << c.key;
        // (the chip's row of check mark and label settles at the next frame)
        EXPECT_TRUE(waitUntil([&] { return rectIn(label, chip).right() <= chip->width(); })) << c.key;
        EXPECT_GE(chip->height(), label->height() + 14) << c.key;
    }
}

// Four columns side by side leave the options a column 208 to 260 wide: every
// drop-down (its value and arrow), number field (its label and underline) and
// text of the buff and manual rows stays inside it, drawn smaller where it must.
TEST_F(OptionsWindowTest, BuffAndManualRowsFitTheirColumn) {
    struct Case {
        int width;
        view::Locale locale;
    };
    // clang-format off
    const Case cases[] = {
        {992, {"ja", "", "JP"}},
        {992, {"zh", "Hans", "CN"}},
        {992, {"en", "", ""}},
        {1100, {"en", "", ""}},
        {1150, {"en", "", ""}},
        {1199, {"ja", "", "JP"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + c.locale.tag());
        start(c.width, 850, 0, c.locale);
        for (const char* key : {"section-usualbuffs", "section-manualadjusts"}) {
            open(key);
            QQuickItem* section = item(key);
            const QRectF room = section->mapRectToScene(QRectF(0, 0, section->width(), section->height()));
            std::vector<QQuickItem*> controls;
            findItem(section, [&](QQuickItem* it) {
                if (it->isVisible() && (it->inherits("QQuickText") || it->inherits("QQuickTextEdit") ||
                                        it->inherits("QQuickTextInput") || it->inherits("QQuickComboBox")))
                    controls.push_back(it);
                return false;
            });
            ASSERT_GT(controls.size(), 30u) << key;
            for (QQuickItem* it : controls) {
                const QRectF at = it->mapRectToScene(QRectF(0, 0, it->width(), it->height()));
                EXPECT_GE(at.left(), room.left() - 0.5)
                    << key << " " << it->property("text").toString().toStdString();
                EXPECT_LE(at.right(), room.right() + 0.5)
                    << key << " " << it->property("text").toString().toStdString();
            }
        }
        application.reset();
    }
}

}  // namespace
}  // namespace app
