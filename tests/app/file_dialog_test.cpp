// "Import Data" and "Export Data" with Qt's real file dialogs on the offscreen
// platform (no answer hook): they open, cancel and take a file through their own
// interface; the open dialog lists text files only; the save dialog keeps its
// name across folders, takes what is typed, opens with that name ready for
// Return and replaces a file only when told to; both speak the player's
// language, and so does a failed save; a pipe, a folder, a terminal or a device
// is refused without waiting on it; where Qt's own dialog cannot load the player
// is told in red; an imported file over the limit is refused unread and logged
// by its length.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/application.h"
#include "app/qt_services.h"
#include "calc/state/state.h"
#include "drive/lib/driver.h"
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
    return f.open(QIODevice::WriteOnly) &&
           f.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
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
        ASSERT_TRUE(waitUntil([&] { return dialog() && dialog()->property("visible").toBool(); }));
        dialog()->setProperty("currentFolder", QUrl::fromLocalFile(dir.path()));
    };
    QQuickItem* root = application->window()->contentItem();
    auto clickAccept = [&](const QString& label) {
        QQuickItem* accept = testing::findItemWithText(root, label);
        ASSERT_NE(accept, nullptr);
        ASSERT_TRUE(waitUntil([&] { return accept->isEnabled(); }));
        driver->click(accept);
    };
    auto choose = [&](const QString& file, bool byReturn) {
        openIn();
        QQuickItem* entry = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (entry = testing::findItemWithText(root, file)) != nullptr; }))
            << file.toStdString();
        driver->click(entry);
        if (byReturn) driver->key(Qt::Key_Return, QStringLiteral("\r"));
        else clickAccept(QStringLiteral("Open"));
    };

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
    for (QChar ch : QStringLiteral("mine.txt")) driver->key(0, ch);
    driver->key(Qt::Key_Return);
    const QString saved = dir.filePath("mine.txt");
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(saved).size() > 0; })) << snack().toStdString();
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), ganyu);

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

// Qt's own dialog as the player meets it: its list, its name field and its
// buttons, in the window's overlay.
class OwnFileDialog : public FileDialogWindow {
protected:
    QQuickItem* overlay() {
        return testing::findItem(application->window()->contentItem(),
                                 [](QQuickItem* i) { return i->inherits("QQuickOverlay"); });
    }
    void waitForDialog() {
        ASSERT_TRUE(waitUntil([&] { return dialog() && dialog()->property("visible").toBool(); }));
    }
    // The names its list shows, once it has read the folder.
    QStringList listed() {
        QStringList names;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* i) {
            if (i->isVisible() && i->objectName().startsWith(QLatin1String("fileDialogDelegate")))
                names << i->property("file").toUrl().fileName();
            for (QQuickItem* c : i->childItems()) walk(c);
        };
        walk(overlay());
        names.sort();
        return names;
    }
    QQuickItem* entry(const QString& name) {
        return testing::findItem(overlay(), [&](QQuickItem* i) {
            return i->isVisible() && i->objectName().startsWith(QLatin1String("fileDialogDelegate")) &&
                   i->property("file").toUrl().fileName() == name;
        });
    }
    QQuickItem* shows(const QString& text) { return testing::findItemWithText(overlay(), text); }
    QQuickItem* button(const QString& label) {
        return testing::findItem(overlay(), [&](QQuickItem* i) {
            return i->isVisible() && i->inherits("QQuickAbstractButton") && i->property("text").toString() == label;
        });
    }
    QQuickItem* nameField() {
        return testing::findItem(overlay(), [](QQuickItem* i) {
            return i->isVisible() && i->objectName() == QLatin1String("fileNameTextField");
        });
    }
    QString folder() { return dialog() ? dialog()->property("currentFolder").toUrl().toLocalFile() : QString(); }
    // Until its list has read the folder it is in (on a thread of Qt's), and
    // what that sets going in the dialog has run and been drawn.
    void waitForListing() {
        auto read = [&] {
            auto* list = testing::findItem(
                overlay(), [](QQuickItem* i) { return i->objectName() == QLatin1String("fileDialogListView"); });
            QObject* model = list ? list->property("model").value<QObject*>() : nullptr;
            if (!model || model->property("folder").toUrl().toLocalFile() != folder()) return false;
            const QMetaObject* m = model->metaObject();
            const QMetaEnum status = m->enumerator(m->indexOfEnumerator("Status"));
            return model->property("status").toInt() == status.keyToValue("Ready");
        };
        ASSERT_TRUE(waitUntil(read)) << folder().toStdString();
        ASSERT_TRUE(driver->waitStill());
        ASSERT_TRUE(testing::waitForFrame(application->window()));
    }
    // Replaces what the name field holds, with real keys and no Return.
    void typeName(const QString& name) {
        QQuickItem* field = nameField();
        ASSERT_NE(field, nullptr);
        driver->click(field);
        driver->key(Qt::Key_A, {}, Qt::ControlModifier);
        for (QChar ch : name) driver->key(0, ch);
    }
    void clickButton(const QString& label) {
        QQuickItem* b = button(label);
        ASSERT_NE(b, nullptr) << label.toStdString();
        ASSERT_TRUE(waitUntil([&] { return b->isEnabled(); })) << label.toStdString() << " stays grey";
        driver->click(b);
    }
    std::string bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(none)");
    }
};

TEST_F(OwnFileDialog, TheOpenDialogListsTextFilesOnly) {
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

TEST_F(OwnFileDialog, TheSaveDialogKeepsTheNameAcrossFoldersAndTakesWhatIsTyped) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("builds")));
    const QString builds = dir.filePath(QStringLiteral("builds"));
    begin();
    const std::string ganyu = share::buildText(state());
    press("exportdata");
    waitForDialog();
    EXPECT_NE(shows(QStringLiteral("Export Data")), nullptr) << "its title";
    EXPECT_EQ(button(QStringLiteral("Open")), nullptr) << "a save dialog's button says so";
    ASSERT_NE(button(QStringLiteral("Save")), nullptr);
    dialog()->setProperty("currentFolder", QUrl::fromLocalFile(dir.path()));
    // Into a folder of its list, with a double click.
    QQuickItem* sub = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sub = entry(QStringLiteral("builds"))) != nullptr; }));
    driver->doubleClick(sub, QPointF(sub->width() / 2, sub->height() / 2));
    ASSERT_TRUE(waitUntil([&] { return folder() == builds; }));
    ASSERT_NO_FATAL_FAILURE(waitForListing());
    ASSERT_NE(nameField(), nullptr);
    EXPECT_EQ(nameField()->property("text").toString(), QStringLiteral("ganyu.txt")) << "the name offered stays";
    EXPECT_TRUE(button(QStringLiteral("Save"))->isEnabled());
    // A name without its suffix, and the button pressed at once.
    typeName(QStringLiteral("mine"));
    clickButton(QStringLiteral("Save"));
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(builds + QStringLiteral("/mine.txt")); }))
        << QDir(builds).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(bytesOf(builds + QStringLiteral("/mine.txt")), ganyu);
    EXPECT_FALSE(QFileInfo::exists(builds + QStringLiteral("/mine")));

    // The next dialog opens where the last file went; a whole path typed is taken.
    press("exportdata");
    waitForDialog();
    EXPECT_EQ(folder(), builds);
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.txt"));
    typeName(elsewhere);
    clickButton(QStringLiteral("Save"));
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(elsewhere); }));
    EXPECT_EQ(bytesOf(elsewhere), ganyu);
    EXPECT_EQ(snack(), QString());
}

TEST_F(OwnFileDialog, AFileThatIsThereIsReplacedOnlyAfterReplaceIsPressed) {
    const QString there = dir.filePath(QStringLiteral("ganyu.txt"));
    const std::string old = "{\"character\":\"ganyu\",\"level\":20}";
    ASSERT_TRUE(writeFile(there, old));
    begin();
    const std::string ganyu = share::buildText(state());
    struct Case {
        const char* press;
        std::string bytes;  // the file's after it
    };
    for (const Case& c : {Case{"keepfile", old}, Case{"replace", ganyu}}) {
        press("exportdata");
        waitForDialog();
        dialog()->setProperty("currentFolder", QUrl::fromLocalFile(dir.path()));
        ASSERT_TRUE(waitUntil([&] { return entry(QStringLiteral("ganyu.txt")) != nullptr; }));
        clickButton(QStringLiteral("Save"));
        QQuickItem* question = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (question = item("question")) != nullptr; })) << c.press;
        EXPECT_EQ(question->property("text").toString(), QStringLiteral("Replace ganyu.txt?"));
        EXPECT_EQ(bytesOf(there), old) << c.press << ": nothing is written before the answer";
        press(c.press);
        ASSERT_TRUE(waitUntil([&] { return item("question") == nullptr; })) << c.press;
        ASSERT_TRUE(filesAnswered()) << c.press;
        EXPECT_EQ(bytesOf(there), c.bytes) << c.press;
        EXPECT_EQ(snack(), QString()) << c.press;
    }
}

TEST_F(OwnFileDialog, ReturnInTheNameFieldSavesAsTheButtonDoes) {
    const std::string old = "{}";
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("old.txt")), old));
    begin();
    const std::string ganyu = share::buildText(state());
    struct Case {
        const char* typed;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* file;  // what it is written to
        bool asked;        // the file is there: replaced only after a yes
    };
    const Case cases[] = {
        {"ret1", Qt::Key_Return, Qt::NoModifier, "ret1.txt", false},
        {"ret2", Qt::Key_Enter, Qt::KeypadModifier, "ret2.txt", false},
        {"old", Qt::Key_Return, Qt::NoModifier, "old.txt", true},
    };
    for (const Case& c : cases) {
        press("exportdata");
        waitForDialog();
        dialog()->setProperty("currentFolder", QUrl::fromLocalFile(dir.path()));
        ASSERT_TRUE(waitUntil([&] { return entry(QStringLiteral("old.txt")) != nullptr; })) << c.typed;
        typeName(QString::fromUtf8(c.typed));
        driver->key(c.key, QStringLiteral("\r"), c.modifiers);
        const QString written = dir.filePath(QString::fromUtf8(c.file));
        if (c.asked) {
            QQuickItem* question = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (question = item("question")) != nullptr; })) << c.typed;
            EXPECT_EQ(question->property("text").toString(), QStringLiteral("Replace old.txt?"));
            EXPECT_EQ(bytesOf(written), old) << "nothing is written before the answer";
            press("replace");
        }
        ASSERT_TRUE(waitUntil([&] { return bytesOf(written) == ganyu; })) << c.typed;
        EXPECT_TRUE(waitUntil([&] { return !dialog(); })) << c.typed << ": the dialog closes";
        EXPECT_EQ(snack(), QString()) << c.typed;
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("ret1")))) << "the suffix is added";
}

TEST_F(OwnFileDialog, ReturnAtOnceSavesTheNameShownNotTheListsFirstEntry) {
    // The folder of the last export, which the dialog opens in; a file or a
    // folder comes first in its list.
    const std::string old = "{}";
    struct Case {
        const char* what;
        view::Locale locale;
        const char* first;  // its list's first entry: a file, or a folder when it ends in "/"
        bool there;         // ganyu.txt is there: Return asks, and Return again keeps it
    };
    const Case cases[] = {
        {"a file first", view::english(), "a.txt", false},
        {"a folder first", {"ja", "", "JP"}, "dir.txt/", false},
        {"the name shown is there", view::english(), "a.txt", true},
    };
    for (const Case& c : cases) {
        QTemporaryDir here;
        const QString first = QString::fromUtf8(c.first), ganyuFile = here.filePath(QStringLiteral("ganyu.txt"));
        if (first.endsWith(QLatin1Char('/'))) {
            ASSERT_TRUE(QDir(here.path()).mkdir(first.chopped(1)));
        } else {
            ASSERT_TRUE(writeFile(here.filePath(first), old));
        }
        if (c.there) {
            ASSERT_TRUE(writeFile(ganyuFile, old));
        }
        begin(c.locale);
        const std::string ganyu = share::buildText(state());
        // An export through the hook sets the folder the dialog opens in.
        application->services().fileAnswer = [&] { return std::optional<QString>(here.filePath("last.txt")); };
        press("exportdata");
        ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(here.filePath("last.txt")); })) << c.what;
        ASSERT_TRUE(QFile::remove(here.filePath("last.txt")));
        application->services().fileAnswer = nullptr;

        press("exportdata");
        waitForDialog();
        ASSERT_EQ(folder(), here.path()) << c.what;
        // Once the folder is read, as Qt then moves the focus again.
        ASSERT_TRUE(waitUntil([&] { return !listed().isEmpty(); })) << c.what;
        ASSERT_NO_FATAL_FAILURE(waitForListing());
        QQuickItem* name = nameField();
        ASSERT_NE(name, nullptr) << c.what;
        EXPECT_TRUE(name->hasActiveFocus()) << c.what << ": the name field has the focus";
        EXPECT_EQ(name->property("selectedText").toString().toStdString(), "ganyu") << c.what;
        driver->key(Qt::Key_Return, QStringLiteral("\r"));
        if (c.there) {
            QQuickItem* question = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (question = item("question")) != nullptr; })) << c.what;
            EXPECT_EQ(question->property("text").toString(), QStringLiteral("Replace ganyu.txt?"));
            driver->key(Qt::Key_Return, QStringLiteral("\r"));
            ASSERT_TRUE(waitUntil([&] { return item("question") == nullptr; })) << c.what;
        } else {
            ASSERT_TRUE(waitUntil([&] { return bytesOf(ganyuFile) == ganyu; })) << c.what;
        }
        EXPECT_TRUE(waitUntil([&] { return !dialog(); })) << c.what << ": the dialog closes";
        ASSERT_TRUE(filesAnswered()) << c.what;
        EXPECT_EQ(bytesOf(ganyuFile), c.there ? old : ganyu) << c.what;
        if (!first.endsWith(QLatin1Char('/'))) {
            EXPECT_EQ(bytesOf(here.filePath(first)), old) << c.what;
        }
        EXPECT_EQ(item("question"), nullptr) << c.what;
        EXPECT_EQ(snack(), QString()) << c.what;
    }
}

TEST_F(OwnFileDialog, TheDialogsSpeakThePlayersLanguage) {
    struct Case {
        view::Locale locale;
        const char* button;  // the home screen's
        std::vector<const char*> words;
    };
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

TEST_F(FileDialogWindow, AFailedSaveSaysWhyInThePlayersLanguage) {
    struct Case {
        const char* path;
        const char* snack;
    };
    const Case cases[] = {
        {"/nonexistent-dir/x.txt", "错误：无法保存 /nonexistent-dir/x.txt：文件或文件夹不存在"},
        {"/dev/full", "错误：无法保存 /dev/full：磁盘空间不足"},
        // Read-only to root as well; the file is there, so the save asks first.
        {"/proc/sys/kernel/osrelease",
         "错误：无法保存 /proc/sys/kernel/osrelease：权限不足。原有文件保持原样，未被改动"},
    };
    for (const Case& c : cases) {
        begin({"zh", "Hans", "CN"});
        application->services().fileAnswer = [&] { return std::optional<QString>(QString::fromUtf8(c.path)); };
        press("exportdata");
        if (QFileInfo(QString::fromUtf8(c.path)).isFile()) {
            ASSERT_TRUE(waitUntil([&] { return item("replace") != nullptr; })) << c.path;
            press("replace");
        }
        ASSERT_TRUE(waitUntil([&] { return !snack().isEmpty(); })) << c.path;
        EXPECT_EQ(snack(), QString::fromUtf8(c.snack));
    }
}

// Stands in, after a while, for the process a named pipe waits for, so that a
// build which opens the pipe and waits on it ends the case instead of hanging.
class PipePartner {
public:
    PipePartner(const QString& path, bool writer)
        : thread_([this, name = QFile::encodeName(path), writer] {
              for (int i = 0; i < 60 && !stop_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
              if (stop_) return;
              const int fd = ::open(name.constData(), (writer ? O_WRONLY : O_RDONLY) | O_NONBLOCK);
              if (fd < 0) return;
              ::fcntl(fd, F_SETFL, 0);
              char buf[4096];
              while (!writer && ::read(fd, buf, sizeof buf) > 0) {}
              ::close(fd);
          }) {}
    ~PipePartner() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(FileDialogWindow, APipeOrAFolderIsRefusedAtOnceAndSaidInRed) {
    const QString pipe = dir.filePath(QStringLiteral("pipe.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pipe, dir.filePath(QStringLiteral("link.txt"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
    struct Case {
        const char* file;
        const char* button;
        view::Locale locale;
        const char* snack;  // %1: the path
    };
    const Case cases[] = {
        {"pipe.txt", "importdata", view::english(), "Error: could not read %1: it is not a plain file"},
        {"link.txt", "importdata", {"ja", "", "JP"}, "エラー：%1を読み込めません：通常のファイルではありません"},
        {"folder.txt", "importdata", view::english(), "Error: could not read %1: it is not a plain file"},
        {"pipe.txt", "exportdata", {"zh", "Hans", "CN"}, "错误：无法保存 %1：不是普通文件"},
        {"link.txt", "exportdata", view::english(), "Error: could not save %1: it is not a plain file"},
    };
    for (const Case& c : cases) {
        begin(c.locale);
        const QString path = dir.filePath(QString::fromUtf8(c.file));
        application->services().fileAnswer = [&] { return std::optional<QString>(path); };
        PipePartner partner(pipe, std::string_view(c.button) == "importdata");
        press(c.button);
        ASSERT_TRUE(waitUntil([&] { return !snack().isEmpty(); })) << c.file << " " << c.button;
        EXPECT_EQ(snack().toStdString(), QString::fromUtf8(c.snack).arg(path).toStdString())
            << c.file << " " << c.button;
        EXPECT_EQ(state().currentcharacter, "ganyu");
    }
    EXPECT_FALSE(QFileInfo(pipe).isFile()) << "the pipe is left as it was";
}

// A terminal whose other end is held open, as a terminal program holds it: a
// read of it waits for a line. The other end lets go once the case releases it,
// or after a minute, so that a build which reads the terminal ends the case
// instead of hanging; the red bar must come before that.
class HeldTerminal {
public:
    HeldTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) name_ = ::ptsname(master_);
        thread_ = std::thread([this] {
            std::unique_lock<std::mutex> l(m_);
            if (!released_.wait_for(l, std::chrono::seconds(60), [this] { return release_; })) lapsed_ = true;
            ::close(master_);
        });
    }
    ~HeldTerminal() {
        {
            std::lock_guard<std::mutex> l(m_);
            release_ = true;
        }
        released_.notify_all();
        thread_.join();
    }
    const std::string& name() const { return name_; }
    // The other end let go by itself: whoever read the terminal waited for it.
    bool lapsed() {
        std::lock_guard<std::mutex> l(m_);
        return lapsed_;
    }

private:
    int master_ = -1;
    std::string name_;
    std::mutex m_;
    std::condition_variable released_;
    bool release_ = false, lapsed_ = false;
    std::thread thread_;
};

TEST_F(FileDialogWindow, ATerminalOrADeviceIsRefusedAtOnceAndSaidInRed) {
    const QString link = dir.filePath(QStringLiteral("tty.txt"));
    const QString null = dir.filePath(QStringLiteral("null.txt"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), null));
    struct Case {
        QString path;  // empty: the terminal itself
        view::Locale locale;
        const char* snack;  // %1: the path
    };
    const Case cases[] = {
        {link, view::english(), "Error: could not read %1: it is not a plain file"},
        {{}, {"zh", "Hans", "CN"}, "错误：无法读取 %1：不是普通文件"},
        {QStringLiteral("/dev/zero"), {"ja", "", "JP"}, "エラー：%1を読み込めません：通常のファイルではありません"},
        {null, view::english(), "Error: could not read %1: it is not a plain file"},
    };
    for (const Case& c : cases) {
        begin(c.locale);  // first: the terminal's minute is the press's, not the start's
        HeldTerminal tty;
        ASSERT_FALSE(tty.name().empty()) << "no pseudo-terminal";
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(QString::fromStdString(tty.name()), link));
        const QString path = c.path.isEmpty() ? QString::fromStdString(tty.name()) : c.path;
        application->services().fileAnswer = [&] { return std::optional<QString>(path); };
        press("importdata");
        ASSERT_TRUE(waitUntil([&] { return !snack().isEmpty() || tty.lapsed(); }, 120000)) << path.toStdString();
        EXPECT_FALSE(tty.lapsed()) << path.toStdString() << ": the window waited for the terminal";
        ASSERT_FALSE(snack().isEmpty()) << path.toStdString();
        EXPECT_EQ(snack().toStdString(), QString::fromUtf8(c.snack).arg(path).toStdString());
        EXPECT_EQ(state().currentcharacter, "ganyu");
    }
}

TEST_F(FileDialogWindow, AnImportedFileOverTheLimitIsRefusedUnreadAndLoggedByItsLength) {
    constexpr qint64 kLimit = 1 << 20;
    struct Case {
        const char* name;
        qint64 size;  // a build text, then blanks (or nothing: a sparse file) to this length
        view::Locale locale;
        const char* snack;  // nullptr: imported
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
        EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [&](const std::string& l) {
            return l.find(length) != std::string::npos;
        })) << c.name;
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
        ASSERT_TRUE(waitUntil([&] { return !snacks.empty(); }));
        ASSERT_TRUE(testing::waitQueued());  // a second bar would have come by now
        ASSERT_EQ(snacks.size(), 1u);
        EXPECT_EQ(snacks[0].first, "Error: the file dialog could not be opened");
        EXPECT_EQ(snacks[0].second, view::SnackKind::Error);
        EXPECT_EQ(services.findChild<QObject*>(QStringLiteral("filedialog")), nullptr);
    }
}

}  // namespace
}  // namespace app
