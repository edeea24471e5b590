// The build-transfer buttons in the real window, pressed with real clicks: a
// pasted build switches the character and the figures, a bad one only shows the
// red snack bar, and a build goes out and back in through the file dialogs; a file
// that is there is replaced only when the player chooses Replace.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <memory>

#include "app/application.h"
#include "app/qt_services.h"
#include "calc/data/characters.h"
#include "drive/lib/driver.h"
#include "share/buildtext.h"
#include "view/store.h"
#include "layout_window.h"

namespace app {
namespace {

using testing::Driver;
using testing::findItemWithText;
using testing::waitUntil;

// Serves as both the pasted input and the expected output: the same state gives the same text, so
// the test can compare the store's text with a second call.
std::string yelanBuild() {
    calc::MyHomePageState s;
    s.currentcharacter = "yelan";
    s.weapon = "aqua";
    s.level = 90;
    s.artifactAselect = s.artifactBselect = "emblem";
    s.artifact4mainstatcat = 7;
    // The rolls count as switched on as well as given a value; the 10.5 set here is the figure
    // later looked for in the first piece's summary.
    s.stat1CRpercentOn = s.stat1CDpercentOn = true;
    s.stat1CRpercent = 10.5;
    s.stat1CDpercent = 21.0;
    return share::buildText(s);
}

class TransferWindow : public testing::HomeWindow {
protected:
    void SetUp() override {
        // Must come first: the lines after it reach through the application.
        start();
        // Reads the member when a dialog asks, not when this is set, so a test can name its path
        // later and change it between presses.
        application->services().fileAnswer = [this]() -> std::optional<QString> { return fileAnswer; };
        application->services().watch.log = [](const std::string&) {};  // the pasted texts stay off the output
    }
    const calc::MyHomePageState& state() { return application->store().state(); }
    // A failed assertion here leaves only this helper, not the test; the caller then runs on to
    // its own wait.
    void press(std::string_view key) {
        QQuickItem* it = driver->item(key);
        ASSERT_NE(it, nullptr) << key;
        driver->reveal(it);
        driver->click(it);
    }
    // Empty when the bar is missing, hidden or blank, so text left in a hidden bar does not count
    // as a message.
    QString snack() {
        auto* bar = application->window()->findChild<QQuickItem*>(QStringLiteral("snackbar"));
        return bar && bar->isVisible() ? bar->property("text").toString() : QString();
    }

    // Each test gets its own fixture object and so a fresh directory, removed with it.
    QTemporaryDir dir;
    std::optional<QString> fileAnswer;
};

TEST_F(TransferWindow, PasteGoodThenBadThenExportAndImport) {
    // Taken before the paste, so that a later difference shows the figures were worked out again,
    // not just the inputs replaced.
    const double atkBefore = state().allatk;
    QGuiApplication::clipboard()->setText(QString::fromStdString(yelanBuild()));
    press("pastebuild");
    ASSERT_TRUE(waitUntil([&] { return state().currentcharacter == "yelan"; }));
    EXPECT_EQ(application->store().themeIndex(), calc::data::findCharacter("yelan")->color);
    EXPECT_EQ(state().weapon, "aqua");
    EXPECT_NE(findItemWithText(driver->item("charactercontent"), QStringLiteral("Yelan")), nullptr);
    EXPECT_NE(state().allatk, atkBefore);
    // A full round trip: whatever the build text carries has to come back out unchanged.
    EXPECT_EQ(share::buildText(state()), yelanBuild());
    EXPECT_NE(findItemWithText(driver->item("piece1summary"), QStringLiteral("Critical Rate%:10.5")), nullptr);
    EXPECT_EQ(snack(), QString());

    const std::string before = share::buildText(state());
    // The character is valid and stands before the bad level, a string where a number belongs. An
    // import that applied fields one by one would leave ganyu behind, which the checks below would
    // catch.
    QGuiApplication::clipboard()->setText(QStringLiteral("{\"character\":\"ganyu\",\"level\":\"90\"}"));
    press("pastebuild");
    // Waits on the message because a refused build gives no state change to wait for.
    ASSERT_TRUE(waitUntil([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), QStringLiteral("Error: level: expected an integer, got a string"));
    EXPECT_EQ(share::buildText(state()), before);
    EXPECT_EQ(state().currentcharacter, "yelan");

    const QString path = dir.filePath("yelan.txt");
    fileAnswer = path;
    press("exportdata");
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(path); }));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), before);

    // Another character, then the file back in.
    calc::MyHomePageState other;
    other.currentcharacter = "xiao";
    other.weapon = "primordialjadewingedspear";
    QGuiApplication::clipboard()->setText(QString::fromStdString(share::buildText(other)));
    press("pastebuild");
    ASSERT_TRUE(waitUntil([&] { return state().currentcharacter == "xiao"; }));
    // The file answer is still the exported path, while the clipboard holds xiao, so yelan can
    // only come back from the file.
    press("importdata");
    ASSERT_TRUE(waitUntil([&] { return state().currentcharacter == "yelan"; }));
    EXPECT_EQ(share::buildText(state()), before);
    EXPECT_EQ(application->store().themeIndex(), calc::data::findCharacter("yelan")->color);
}

TEST_F(TransferWindow, TheReplaceQuestionKeepsTheFileUnlessReplaceIsChosen) {
    const QString path = dir.filePath("ganyu.txt");
    const std::string old = "{}";
    struct Case {
        const char* what;
        std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
        bool replaced;
    };
    const Case cases[] = {
        {"Return", {{Qt::Key_Return, Qt::NoModifier}}, false},
        {"keypad Enter", {{Qt::Key_Enter, Qt::KeypadModifier}}, false},
        {"Space", {{Qt::Key_Space, Qt::NoModifier}}, false},
        {"Escape", {{Qt::Key_Escape, Qt::NoModifier}}, false},
        {"Tab to Replace, then Return", {{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}}, true},
    };
    for (const Case& c : cases) {
        QFile f(path);
        // Opening for writing empties the file, so every case starts from the same two bytes, even
        // after one that replaced them.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(old.data()) == 2);
        f.close();
        fileAnswer = path;
        press("exportdata");
        ASSERT_TRUE(waitUntil([&] { return driver->item("question") != nullptr; })) << c.what;
        QQuickItem* cancel = driver->item("keepfile");
        ASSERT_NE(cancel, nullptr);
        // Keys go to whatever has focus, so they are sent only after waiting for Cancel to hold
        // it; Return then keeps the file, and one Tab first moves on to Replace.
        EXPECT_TRUE(waitUntil([&] { return cancel->hasActiveFocus(); })) << c.what << ": Cancel is the default";
        for (const auto& [key, modifiers] : c.keys) driver->key(key, {}, modifiers);
        ASSERT_TRUE(waitUntil([&] { return driver->item("question") == nullptr; })) << c.what;
        ASSERT_TRUE(filesAnswered()) << c.what;
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Compares two truths: after Escape the text must equal the old "{}", after Tab and Return
        // it must differ. What the new text says is not checked here.
        EXPECT_EQ(f.readAll().toStdString() == old, !c.replaced) << c.what;
        f.close();
        EXPECT_EQ(snack(), QString()) << c.what;
    }
}

}  // namespace
}  // namespace app
