// "Import Data" and "Export Data" with Qt's real file dialogs on the offscreen
// platform (no answer hook): they open, cancel and take a file through their own
// interface; the open dialog lists text files only; both speak the player's
// language; where Qt's own dialog cannot load the player is told in red.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>

#include "app/qt_services.h"
#include "file_dialog_window.h"
#include "share/buildtext.h"
#include "view/home/slots.h"
#include "view/store.h"

namespace app {
namespace {

using testing::FileDialogWindow;
using testing::waitUntil;
using testing::OwnFileDialog;
using testing::buildOf;
using testing::writeFile;

// Each round begins afresh and takes the build as text before the button is pressed. After the
// cancel, that same text, an empty snack bar and an empty folder together show that neither import
// nor export did anything.
TEST_F(FileDialogWindow, TheRealDialogsOpenAndCancel) {
    struct Case {
        const char* button;
        int fileMode;  // FileDialog.OpenFile, FileDialog.SaveFile
    };
    for (const Case& c : {Case{"importdata", 0}, Case{"exportdata", 2}}) {
        begin();
        const std::string before = share::buildText(state());
        press(c.button);
        ASSERT_TRUE(waitUntil([&] { return dialog() && dialog()->property("visible").toBool(); })) << c.button;
        EXPECT_EQ(dialog()->property("fileMode").toInt(), c.fileMode) << c.button;
        // Its own Cancel button, clicked.
        QQuickItem* cancel =
            testing::findItemWithText(application->window()->contentItem(), QStringLiteral("Cancel"));
        ASSERT_NE(cancel, nullptr) << c.button;
        driver->click(cancel);
        ASSERT_TRUE(waitUntil([&] { return !dialog(); })) << c.button << ": the dialog is let go once closed";
        // Qt's own drawing of the dialog is a separate object under the window, so it gets a wait
        // of its own: dialog() being null does not prove that it is gone as well. It is matched by
        // class name, which ties this check to Qt's internals.
        EXPECT_TRUE(waitUntil([&] {
            const QList<QObject*> left = application->window()->findChildren<QObject*>();
            return std::none_of(left.begin(), left.end(),
                                [](QObject* o) { return o->inherits("QQuickFileDialogImpl"); });
        })) << c.button
            << ": and so is what Qt drew for it";
        EXPECT_EQ(snack(), QString()) << c.button;
        EXPECT_EQ(share::buildText(state()), before) << c.button;
        EXPECT_TRUE(QDir(dir.path()).isEmpty()) << c.button;
    }
}

TEST_F(FileDialogWindow, AFileChosenInTheRealDialogIsWrittenThenReadBack) {
    begin();
    // The dialog is sent to the folder through its own interface; then the player
    // types a name and Return; or clicks a file of its list, and "Open" or Return.
    auto openIn = [&] {
        // The folder can be set only on a dialog that exists, so this waits for it to appear
        // before touching it.
        ASSERT_TRUE(waitUntil([&] { return dialog() && dialog()->property("visible").toBool(); }));
        dialog()->setProperty("currentFolder", QUrl::fromLocalFile(dir.path()));
    };
    QQuickItem* root = application->window()->contentItem();
    auto clickAccept = [&](const QString& label) {
        QQuickItem* accept = testing::findItemWithText(root, label);
        ASSERT_NE(accept, nullptr);
        // The button may stay disabled until the dialog has taken in the selected file, and a
        // click on a disabled button would be lost.
        ASSERT_TRUE(waitUntil([&] { return accept->isEnabled(); }));
        driver->click(accept);
    };
    auto choose = [&](const QString& file, bool byReturn) {
        openIn();
        QQuickItem* entry = nullptr;
        // The list fills some time after the folder changes, so the entry is looked up anew on
        // each poll and the one found is kept for the click.
        ASSERT_TRUE(waitUntil([&] { return (entry = testing::findItemWithText(root, file)) != nullptr; }))
            << file.toStdString();
        driver->click(entry);
        if (byReturn) driver->key(Qt::Key_Return, QStringLiteral("\r"));
        else clickAccept(QStringLiteral("Open"));
    };

    // This text is the reference for the whole round trip: the exported file must equal it, and so
    // must the build after that file is read back.
    const std::string ganyu = share::buildText(state());
    press("exportdata");
    openIn();
    // Its name field: the dialog's one text field that takes typing (popups live
    // in the window's overlay).
    QQuickItem* overlay = testing::findItem(root, [](QQuickItem* i) { return i->inherits("QQuickOverlay"); });
    ASSERT_NE(overlay, nullptr);
    QQuickItem* name = testing::findItem(
        overlay, [](QQuickItem* i) { return i->isVisible() && i->isEnabled() && i->inherits("QQuickTextField"); });
    ASSERT_NE(name, nullptr);
    driver->click(name);
    driver->key(Qt::Key_A, {}, Qt::ControlModifier);  // in place of the name offered
    // The key code is 0 because a text field inserts the text an event carries, so no code has to
    // be worked out for letters or the dot.
    for (QChar ch : QStringLiteral("mine.txt")) driver->key(0, ch);
    driver->key(Qt::Key_Return);
    const QString saved = dir.filePath("mine.txt");
    // Waits for a size above zero, not for mere existence, since a file can exist before its
    // content is written. A new QFileInfo on each poll avoids reading a cached size.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(saved).size() > 0; })) << snack().toStdString();
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), ganyu);

    // Importing another character first makes the last step count: the build goes from ganyu to
    // yelan, so only a real read of mine.txt can bring ganyu back.
    ASSERT_TRUE(writeFile(dir.filePath("yelan.txt"), buildOf("yelan")));
    press("importdata");
    choose(QStringLiteral("yelan.txt"), false);
    ASSERT_TRUE(waitUntil([&] { return state().currentcharacter == "yelan"; }));

    press("importdata");
    choose(QStringLiteral("mine.txt"), true);
    ASSERT_TRUE(waitUntil([&] { return state().currentcharacter == "ganyu"; }));
    EXPECT_EQ(share::buildText(state()), ganyu);
    EXPECT_EQ(snack(), QString());
}

TEST_F(OwnFileDialog, TheOpenDialogListsTextFilesOnly) {
    // One name with the wanted extension, one with another and one with none, so a filter that
    // lets either of the last two through fails the exact comparison below.
    for (const char* name : {"a.txt", "b.log", "c"}) ASSERT_TRUE(writeFile(dir.filePath(name), "{}"));
    begin();
    press("importdata");
    waitForDialog();
    dialog()->setProperty("currentFolder", QUrl::fromLocalFile(dir.path()));
    EXPECT_TRUE(waitUntil([&] { return listed() == QStringList{"a.txt"}; }))
        << listed().join(QLatin1Char(' ')).toStdString();
    EXPECT_NE(shows(QStringLiteral("Import Data")), nullptr) << "its title";
    EXPECT_NE(shows(QStringLiteral("Text files (*.txt)")), nullptr) << "its filter";
    clickButton(QStringLiteral("Cancel"));
}

TEST_F(OwnFileDialog, TheDialogsSpeakThePlayersLanguage) {
    struct Case {
        view::Locale locale;
        const char* button;  // the home screen's
        std::vector<const char*> words;
    };
    // The third word of each list must be the label of the cancel button, because the loop clicks
    // words[2] to close the dialog. The other words may stand in any order.
    const Case cases[] = {
        {{"zh", "Hans", "CN"}, "exportdata", {"导出数据", "保存", "取消", "文件名", "筛选", "文本文件 (*.txt)"}},
        {{"ja", "", "JP"},
         "importdata",
         {"データをインポート", "開く", "キャンセル", "フィルター", "テキストファイル (*.txt)"}},
    };
    for (const Case& c : cases) {
        begin(c.locale);
        press(c.button);
        waitForDialog();
        for (const char* w : c.words) EXPECT_NE(shows(QString::fromUtf8(w)), nullptr) << w;
        clickButton(QString::fromUtf8(c.words[2]));
        ASSERT_TRUE(waitUntil([&] { return !dialog(); }));
    }
}

// An import path that holds every installed QML module but one: a system
// where that module was never installed.
QStringList importPathsWithout(const QTemporaryDir& mirror, const QString& hidden) {
    const QString installed = QLibraryInfo::path(QLibraryInfo::QmlImportsPath);
    QString from = installed, to = mirror.path();
    // Linking a whole parent folder would bring the hidden module along, so each folder on the way
    // to it is made for real and only its other entries are linked. For Qt/labs/folderlistmodel,
    // the top level links all but Qt, Qt links all but labs, and labs links all but
    // folderlistmodel, which ends up as an empty folder.
    for (const QString& part : hidden.split(QLatin1Char('/'))) {
        for (const QFileInfo& e : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (e.fileName() != part) QFile::link(e.absoluteFilePath(), to + QLatin1Char('/') + e.fileName());
        from += QLatin1Char('/') + part;
        to += QLatin1Char('/') + part;
        QDir().mkpath(to);
    }
    QStringList paths;
    // Only the installed path is swapped for the mirror; other import paths keep their place and
    // could still supply the module.
    for (const QString& p : QQmlEngine().importPathList()) paths << (p == installed ? mirror.path() : p);
    return paths;
}

TEST(FileDialogsMissing, WhereQtsOwnDialogCannotLoadNothingOpensAndThePlayerIsToldInRed) {
    testing::qtApp();
    // Declared before the engine so that it is destroyed after it: the engine's import path points
    // into this folder, which is deleted with the object.
    QTemporaryDir mirror;
    QQmlEngine engine;
    engine.setImportPathList(importPathsWithout(mirror, QStringLiteral("Qt/labs/folderlistmodel")));
    // Checks that the module is really out of reach before the test relies on it. QML type
    // registrations belong to the process, so a new engine with other paths is not enough by
    // itself.
    QQmlComponent probe(&engine);
    probe.setData("import Qt.labs.folderlistmodel\nimport QtQml\nQtObject {}", QUrl());
    if (probe.isReady()) GTEST_SKIP() << "another test of this process has loaded the module; run this one alone";

    QtServices services(engine);
    std::vector<std::pair<std::string, view::SnackKind>> snacks;
    services.watch.snack = [&](const std::string& text, view::SnackKind kind) { snacks.emplace_back(text, kind); };
    services.watch.log = [](const std::string&) {};
    // The view is a bare box because only the actions matter here; it gives the store a root whose
    // id dispatch can name.
    view::Store store([](const calc::MyHomePageState&, const view::Env&) { return view::box({}); }, services,
                      view::Store::Hooks{}, view::BuildSettings{});
    store.start(0, view::english());
    for (auto action : {&view::home::importbuildfile, &view::home::exportbuildfile}) {
        // Emptied for each action, so the count below covers this one alone.
        snacks.clear();
        store.dispatch(store.roots().front().id, [action](view::Context& c, const view::Value&) { action(c); }, {});
        ASSERT_TRUE(waitUntil([&] { return !snacks.empty(); }));
        ASSERT_TRUE(testing::waitQueued());  // a second bar would have come by now
        ASSERT_EQ(snacks.size(), 1u);
        EXPECT_EQ(snacks[0].first, "Error: the file dialog could not be opened");
        EXPECT_EQ(snacks[0].second, view::SnackKind::Error);
        // The failed attempt must also leave no dialog object behind among the children of the
        // services.
        EXPECT_EQ(services.findChild<QObject*>(QStringLiteral("filedialog")), nullptr);
    }
}

}  // namespace
}  // namespace app
