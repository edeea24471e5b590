// A phone player's taps: quick taps on one control each count, by finger as by
// mouse; a vertical swipe never sets a slider, wherever it lies and whether or
// not a view under it scrolls; after a long press, one touch elsewhere closes
// the copy menu and leaves nothing selected.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <cmath>
#include <regex>

#include "calc/state/field_text.h"
#include "calc/state/registry.h"
#include "drive/lib/driver.h"
#include "layout_window.h"
#include "view/node.h"

namespace app {
namespace {

using testing::waitUntil;
using view::Kind;
using view::Node;

void collect(const Node& n, const std::function<bool(const Node&)>& take, std::vector<std::string>& out) {
    if (take(n) && !n.key.empty()) out.push_back(n.key);
    for (const Node& c : n.children) collect(c, take, out);
}

class FingerTaps : public testing::HomeWindow {
protected:
    std::string field(const char* name) { return calc::fieldText(store().state(), name).value_or("?"); }
    std::string fields() {
        std::string out;
        for (const calc::FieldInfo& f : calc::fieldRegistry())
            out += std::string(f.name) + "=" + calc::fieldText(store().state(), f.name).value_or("") + ";";
        return out;
    }
    void settle() {
        testing::spin(30);
        waitUntil([&] { return !application->renderer().animating(false); }, 5000);
    }
    // The fling after a swipe that scrolled a view: no part of what is checked.
    void stopGlides() {
        std::vector<QQuickItem*> queue{application->window()->contentItem()};
        for (std::size_t i = 0; i < queue.size(); ++i) {
            if (queue[i]->inherits("QQuickFlickable") && queue[i]->property("moving").toBool())
                QMetaObject::invokeMethod(queue[i], "cancelFlick");
            for (QQuickItem* c : queue[i]->childItems()) queue.push_back(c);
        }
    }
    void openEditor(const char* piece) {
        driver->click(item(piece));
        ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 2; }));
        settle();
    }
    void openEverySection() {
        std::vector<std::string> keys;
        collect(
            store().home(),
            [](const Node& n) { return n.kind == Kind::Expansion && n.key.rfind("section-", 0) == 0; }, keys);
        for (const std::string& k : keys) {
            QQuickItem* s = item(k);
            if (s && !s->property("open").toBool()) driver->click(s, QPointF(s->width() - 24, 24));
        }
        settle();
    }
    std::vector<std::string> sliders() {
        std::vector<std::string> keys;
        collect(
            store().roots().back().tree, [](const Node& n) { return n.kind == Kind::Slider; }, keys);
        return keys;
    }
};

// N taps 150 ms apart on one control give N effects (each tap runs a pass),
// with a finger and with the mouse.
TEST_F(FingerTaps, QuickTapsOnOneControlEachCount) {
    struct Case {
        const char* name;
        const char* editor;  // a piece whose sub-stat editor holds the control ("": the home screen)
        std::string key;     // "": the first stack chip found
        int taps;
        const char* field;
        std::string from, to;  // the field before and after ("": not checked)
    };
    const Case cases[] = {
        {"a sub-stat's arrow", "piece2summary", "stat2atkpercentup", 5, "stat2atkpercent", "0.0", "0.5"},
        {"a tick box, three taps", "piece2summary", "stat2defOn", 3, "stat2defOn", "false", "true"},
        {"a tick box, four taps", "piece2summary", "stat2defOn", 4, "stat2defOn", "false", "false"},
        {"a chip, three taps", "", "ganyuc1", 3, "ganyuc1On", "false", "true"},
        {"a chip, two taps", "", "ganyuc1", 2, "ganyuc1On", "false", "false"},
        {"a stack chip", "", "", 3, nullptr, "", ""},
    };
    for (bool finger : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (finger ? " by a finger" : " by the mouse"));
            start(390, 844);
            if (*c.editor) openEditor(c.editor);
            else openEverySection();
            std::string key = c.key;
            if (key.empty()) {
                std::vector<std::string> stacks;
                collect(
                    store().home(), [](const Node& n) { return std::regex_search(n.key, std::regex("-n[0-9]$")); },
                    stacks);
                ASSERT_FALSE(stacks.empty()) << "no stack chip";
                key = stacks.front();
            }
            QQuickItem* it = item(key);
            ASSERT_NE(it, nullptr) << key;
            driver->reveal(it);
            settle();
            if (c.field) {
                ASSERT_EQ(field(c.field), c.from);
            }
            const unsigned passes = store().passCount();
            if (finger) driver->taps(it, c.taps, 150);
            else driver->clicks(it, c.taps, 150);
            settle();
            EXPECT_GE(store().passCount() - passes, unsigned(c.taps)) << "a tap was lost";
            if (c.field) {
                EXPECT_EQ(field(c.field), c.to);
            }
            application.reset();
        }
    }
}

// Every slider of the home screen (every option section open) and of the
// sub-stat editors, under a vertical swipe from a point of its track away
// from its handle: the value stays, at a phone's, a tablet's and a desktop's size.
TEST_F(FingerTaps, AVerticalSwipeNeverSetsASlider) {
    const QSize sizes[] = {{390, 844}, {800, 1200}, {1366, 768}};
    for (QSize size : sizes) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        start(size.width(), size.height());
        openEverySection();
        int tried = 0;
        auto swipeEach = [&](const std::vector<std::string>& keys) {
            for (const std::string& key : keys) {
                SCOPED_TRACE(key);
                QQuickItem* slider = item(key);
                if (!slider || !slider->isVisible()) continue;
                driver->reveal(slider);
                const double from = slider->property("from").toDouble(), to = slider->property("to").toDouble();
                const double at = (slider->property("value").toDouble() - from) / (to - from);
                // A quarter of the track from the end the handle is away from.
                const QPointF start(slider->width() * (at > 0.5 ? 0.2 : 0.8), slider->height() / 2);
                const QPointF p = slider->mapToScene(start);
                const double room = application->window()->height() - 4;
                const QPointF by(0, p.y() + 120 < room ? 120 : -120);
                ASSERT_GT(p.y() + by.y(), 0) << "no room for the swipe";
                const std::string before = fields();
                driver->swipe(slider, {start, start + by}, 30);
                stopGlides();
                settle();
                EXPECT_EQ(fields(), before) << "a vertical swipe set a value";
                ++tried;
            }
        };
        swipeEach(sliders());
        for (const char* piece : {"piece1summary", "piece5summary"}) {
            SCOPED_TRACE(piece);
            openEditor(piece);
            swipeEach(sliders());
            driver->key(Qt::Key_Escape);
            ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 1; }));
            settle();
        }
        EXPECT_GT(tried, 20);
        application.reset();
    }
}

// A long press selects a word and opens Copy / Select All; one touch elsewhere
// closes the menu and leaves nothing selected.
TEST_F(FingerTaps, OneTouchAfterALongPressClearsTheMenuAndTheSelection) {
    start(390, 844);
    QQuickItem* line = testing::findItemWithText(item("basicpanel"), QStringLiteral("ATK:827 + 1071.0 = 1898.0"));
    ASSERT_NE(line, nullptr);
    driver->reveal(line);
    driver->hold(line, QPointF(12, line->height() / 2), 1200);
    QObject* menu = application->window()->findChild<QObject*>(QStringLiteral("textmenu"));
    ASSERT_TRUE(waitUntil([&] { return menu && menu->property("opened").toBool(); }));
    ASSERT_FALSE(line->property("selectedText").toString().isEmpty());
    const std::string before = fields();
    // A touch on the panel's heading, away from the line and the menu.
    QQuickItem* heading = testing::findItemWithText(item("basicpanel"), QStringLiteral("Basic Panel"));
    ASSERT_NE(heading, nullptr);
    driver->hold(heading, QPointF(heading->width() / 2, heading->height() / 2), 40);
    EXPECT_TRUE(waitUntil([&] { return !menu->property("visible").toBool(); })) << "the menu stayed";
    EXPECT_TRUE(waitUntil([&] { return line->property("selectedText").toString().isEmpty(); }))
        << "the word stayed selected";
    EXPECT_EQ(fields(), before);
}

}  // namespace
}  // namespace app
