// The sands' sub-stat editor in the real window, driven by real mouse events:
// the checkbox, the arrows and the slider reach the state, and the card, the Crit
// Panel and a damage row behind the open dialog follow; a press outside closes it
// and keeps all.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <memory>

#include "app/application.h"
#include "drive/lib/driver.h"
#include "layout_window.h"
#include "app/renderer.h"
#include "calc/format.h"
#include "view/store.h"

namespace app {
namespace {

using testing::Driver;
using testing::findItemWithText;
using testing::waitUntil;

QString qs(const std::string& s) { return QString::fromStdString(s); }

class SubStatEditorWindowTest : public testing::HomeWindow {
protected:
    void SetUp() override { start(); }  // Ganyu, 1920x1080, English

    const calc::MyHomePageState& state() { return store().state(); }
    QQuickItem* item(std::string_view key) { return driver->item(key); }

    // The item is on screen and no longer fading in with its dialog.
    bool settled(QQuickItem* it) {
        if (!it || !it->isVisible() || !it->window()) return false;
        for (QQuickItem* p = it; p; p = p->parentItem())
            if (p->opacity() < 1.0) return false;
        return true;
    }
    bool shows(std::string_view key, const std::string& text) {
        return findItemWithText(item(key), qs(text)) != nullptr;
    }
    std::string crLine() {
        return "Critical Rate:" + calc::fmt::one(state().baseCR) + "% + " + calc::fmt::one(state().bonusCR) +
               "% = " + calc::fmt::one(state().allCR) + "%";
    }
};

TEST_F(SubStatEditorWindowTest, SandsCritRateFollowsBehindTheOpenDialogAndStaysAfterClosing) {
    const double crBefore = state().allCR;
    const double expBefore = state().ganyucaimdmgexp;
    ASSERT_TRUE(shows("piece3summary", "Please click to set stats"));
    ASSERT_TRUE(shows("critpanel", crLine()));

    QQuickItem* card = item("piece3summary");
    ASSERT_NE(card, nullptr);
    driver->click(card);
    ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 2; }));
    QQuickItem* tick = item("stat3CRpercentOn");
    ASSERT_TRUE(waitUntil([&] { return settled(tick); }));
    ASSERT_TRUE(shows("stat3CRpercentrow", "Critical Rate%:0.0"));

    driver->click(tick);
    ASSERT_TRUE(state().stat3CRpercentOn);
    EXPECT_TRUE(tick->property("checked").toBool());
    EXPECT_TRUE(shows("piece3summary", "Critical Rate%:0.0"));

    QQuickItem* up = item("stat3CRpercentup");
    ASSERT_NE(up, nullptr);
    for (int i = 0; i < 3; ++i) driver->click(up);
    EXPECT_DOUBLE_EQ(state().stat3CRpercent, 0.3);
    EXPECT_TRUE(shows("stat3CRpercentrow", "Critical Rate%:0.3"));
    EXPECT_NEAR(state().allCR, crBefore + 0.3, 1e-9);

    QQuickItem* slider = item("stat3CRpercent");
    ASSERT_NE(slider, nullptr);
    driver->dragSliderTo(slider, 12.34);
    const double stored = state().stat3CRpercent;
    EXPECT_NEAR(stored, 12.34, 0.5);
    EXPECT_EQ(calc::fmt::shortest(stored), calc::fmt::one(stored)) << "whole tenths";
    // Let go, the slider stands at the value the row stored.
    EXPECT_EQ(slider->property("value").toDouble(), stored);

    // Everything behind the dialog follows while it is open.
    ASSERT_EQ(store().roots().size(), 2u);
    const std::string line = "Critical Rate%:" + calc::fmt::shortest(stored);
    EXPECT_TRUE(shows("stat3CRpercentrow", line));
    EXPECT_TRUE(shows("piece3summary", line));
    EXPECT_NEAR(state().allCR, crBefore + stored, 1e-9);
    EXPECT_TRUE(shows("critpanel", crLine()));
    EXPECT_GT(state().ganyucaimdmgexp, expBefore);
    EXPECT_TRUE(shows("caim", calc::fmt::one(state().ganyucaimdmgexp)));

    // A press outside closes it; nothing is undone.
    driver->click(application->window()->contentItem(), QPointF(20, 1060));
    ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 1; }));
    EXPECT_DOUBLE_EQ(state().stat3CRpercent, stored);
    EXPECT_TRUE(state().stat3CRpercentOn);
    EXPECT_TRUE(shows("piece3summary", line));
    EXPECT_TRUE(shows("critpanel", crLine()));
}

}  // namespace
}  // namespace app
