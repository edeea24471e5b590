// "Import Data" and "Export Data" with Qt's real file dialogs on the offscreen
// platform (no answer hook): they open, cancel and take a file through their own
// interface; where Qt's own dialog cannot load the player is told in red; an
// imported file over the limit is refused unread and logged by its length.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "app/application.h"
#include "app/driver.h"
#include "app/qt_services.h"
#include "calc/state/state.h"
#include "share/buildtext.h"
#include "view/home/slots.h"
#include "view/store.h"
#include "layout_window.h"

namespace app {
namespace {

using testing::waitUntil;

std::string buildOf(const std::string& character) {
    calc::MyHomePageState s;
    s.currentcharacter = character;
    return share::buildText(s);
}

bool writeFile(const QString& path, const std::string& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                                                   static_cast<qint64>(bytes.size());
}

class FileDialogWindow : public testing::HomeWindow {
protected:
    void begin(view::Locale locale = view::english()) {
        start(1280, 800, 0, std::move(locale));
        application->services().watch.log = [this](const std::string& line) { logs.push_back(line); };
    }
    const calc::MyHomePageState& state() { return application->store().state(); }
    void press(std::string_view key) {
        QQuickItem* it = item(key);
        ASSERT_NE(it, nullptr) << key;
        driver->reveal(it);
        driver->click(it);
    }
    // The file dialog the services have open, if any.
    QObject* dialog() { return application->services().findChild<QObject*>(QStringLiteral("filedialog")); }
    QString snack() {
        auto* bar = application->window()->findChild<QQuickItem*>(QStringLiteral("snackbar"));
        return bar && bar->isVisible() ? bar->property("text").toString() : QString();
    }

    QTemporaryDir dir;
    std::vector<std::string> logs;
};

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
        EXPECT_EQ(snack(), QString()) << c.button;
        EXPECT_EQ(share::buildText(state()), before) << c.button;
        EXPECT_TRUE(QDir(dir.path()).isEmpty()) << c.button;
    }
}

TEST_F(FileDialogWindow, AFileChosenInTheRealDialogIsWrittenThenReadBack) {
    begin();
    // The dialog is sent to the folder through its own interface; then the player
    // types a name and Return (a save), or clicks a file of its list, and "Open".
    auto openIn = [&] {
        ASSERT_TRUE(waitUntil([&] { return dialog() && dialog()->property("visible").toBool(); }));
        dialog()->setProperty("currentFolder", QUrl::fromLocalFile(dir.path()));
    };
    QQuickItem* root = application->window()->contentItem();
    auto clickOpen = [&] {
        QQuickItem* accept = testing::findItemWithText(root, QStringLiteral("Open"));
        ASSERT_NE(accept, nullptr);
        ASSERT_TRUE(waitUntil([&] { return accept->isEnabled(); }));
        driver->click(accept);
    };
    auto choose = [&](const QString& file) {
        openIn();
        QQuickItem* entry = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (entry = testing::findItemWithText(root, file)) != nullptr; }))
            << file.toStdString();
        driver->click(entry);
        clickOpen();
    };

    const std::string ganyu = share::buildText(state());
    press("exportdata");
    openIn();
    // Its name field: the dialog's one text field that takes typing (popups live
    // in the window's overlay).
    QQuickItem* overlay = testing::findItem(root, [](QQuickItem* i) { return i->inherits("QQuickOverlay"); });
    ASSERT_NE(overlay, nullptr);
    QQuickItem* name = testing::findItem(overlay, [](QQuickItem* i) {
        return i->isVisible() && i->isEnabled() && i->inherits("QQuickTextField");
    });
    ASSERT_NE(name, nullptr);
    driver->click(name);
    for (QChar ch : QStringLiteral("mine.txt")) driver->key(0, ch);
    driver->key(Qt::Key_Return);
    clickOpen();
    const QString saved = dir.filePath("mine.txt");
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(saved).size() > 0; })) << snack().toStdString();
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), ganyu);

    ASSERT_TRUE(writeFile(dir.filePath("yelan.txt"), buildOf("yelan")));
    press("importdata");
    choose(QStringLiteral("yelan.txt"));
    ASSERT_TRUE(waitUntil([&] { return state().currentcharacter == "yelan"; }));

    press("importdata");
    choose(QStringLiteral("mine.txt"));
    ASSERT_TRUE(waitUntil([&] { return state().currentcharacter == "ganyu"; }));
    EXPECT_EQ(share::buildText(state()), ganyu);
    EXPECT_EQ(snack(), QString());
}

TEST_F(FileDialogWindow, AnImportedFileOverTheLimitIsRefusedUnreadAndLoggedByItsLength) {
    constexpr qint64 kLimit = 1 << 20;
    struct Case {
        const char* name;
        qint64 size;         // a build text, then blanks (or nothing: a sparse file) to this length
        view::Locale locale;
        const char* snack;   // nullptr: imported
    };
    const Case cases[] = {
        {"at the limit", kLimit, view::english(), nullptr},
        {"a byte over", kLimit + 1, view::english(), "Error: the file is larger than 1 MB"},
        {"far over", 64 * kLimit, {"zh", "Hans", "CN"}, "错误：文件大于 1 MB"},
    };
    for (const Case& c : cases) {
        logs.clear();
        begin(c.locale);
        const std::string yelan = buildOf("yelan");
        const QString path = dir.filePath(QStringLiteral("%1.txt").arg(c.size));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << c.name;
            f.write(yelan.data(), static_cast<qint64>(yelan.size()));
            ASSERT_TRUE(f.resize(c.size)) << c.name;
            if (!c.snack) {
                f.seek(static_cast<qint64>(yelan.size()));
                f.write(std::string(static_cast<std::size_t>(c.size) - yelan.size(), ' ').c_str());
            }
        }
        application->services().fileAnswer = [&] { return std::optional<QString>(path); };
        press("importdata");
        if (!c.snack) {
            ASSERT_TRUE(waitUntil([&] { return state().currentcharacter == "yelan"; })) << c.name;
            EXPECT_EQ(snack(), QString()) << c.name;
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return !snack().isEmpty(); })) << c.name;
        EXPECT_EQ(snack(), QString::fromUtf8(c.snack)) << c.name;
        EXPECT_EQ(state().currentcharacter, "ganyu") << c.name;
        const std::string length = "refused a file of " + std::to_string(c.size) + " bytes";
        EXPECT_TRUE(std::any_of(logs.begin(), logs.end(),
                                [&](const std::string& l) { return l.find(length) != std::string::npos; }))
            << c.name;
        for (const std::string& line : logs)
            EXPECT_EQ(line.find("yelan"), std::string::npos) << c.name << ": " << line.substr(0, 80);
    }
}

// An import path that holds every installed QML module but one: a system
// where that module was never installed.
QStringList importPathsWithout(const QTemporaryDir& mirror, const QString& hidden) {
    const QString installed = QLibraryInfo::path(QLibraryInfo::QmlImportsPath);
    QString from = installed, to = mirror.path();
    for (const QString& part : hidden.split(QLatin1Char('/'))) {
        for (const QFileInfo& e : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (e.fileName() != part) QFile::link(e.absoluteFilePath(), to + QLatin1Char('/') + e.fileName());
        from += QLatin1Char('/') + part;
        to += QLatin1Char('/') + part;
        QDir().mkpath(to);
    }
    QStringList paths;
    for (const QString& p : QQmlEngine().importPathList()) paths << (p == installed ? mirror.path() : p);
    return paths;
}

TEST(FileDialogsMissing, WhereQtsOwnDialogCannotLoadNothingOpensAndThePlayerIsToldInRed) {
    testing::qtApp();
    QTemporaryDir mirror;
    QQmlEngine engine;
    engine.setImportPathList(importPathsWithout(mirror, QStringLiteral("Qt/labs/folderlistmodel")));
    QQmlComponent probe(&engine);
    probe.setData("import Qt.labs.folderlistmodel\nimport QtQml\nQtObject {}", QUrl());
    if (probe.isReady()) GTEST_SKIP() << "another test of this process has loaded the module; run this one alone";

    QtServices services(engine);
    std::vector<std::pair<std::string, view::SnackKind>> snacks;
    services.watch.snack = [&](const std::string& text, view::SnackKind kind) { snacks.emplace_back(text, kind); };
    services.watch.log = [](const std::string&) {};
    view::Store store([](const calc::MyHomePageState&, const view::Env&) { return view::box({}); }, services,
                      view::Store::Hooks{}, view::BuildSettings{});
    store.start(0, view::english());
    for (auto action : {&view::home::importbuildfile, &view::home::exportbuildfile}) {
        snacks.clear();
        store.dispatch(store.roots().front().id, [action](view::Context& c, const view::Value&) { action(c); }, {});
        testing::spin(50);
        ASSERT_EQ(snacks.size(), 1u);
        EXPECT_EQ(snacks[0].first, "Error: the file dialog could not be opened");
        EXPECT_EQ(snacks[0].second, view::SnackKind::Error);
        EXPECT_EQ(services.findChild<QObject*>(QStringLiteral("filedialog")), nullptr);
    }
}

}  // namespace
}  // namespace app
