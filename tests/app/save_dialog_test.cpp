// "Export Data" in Qt's own save dialog, as the player meets it: it keeps its
// name across folders, takes what is typed, opens with that name ready for
// Return, and replaces a file that is there only when told to.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QUrl>
#include <optional>

#include "file_dialog_window.h"
#include "share/buildtext.h"

namespace app {
namespace {

using testing::FileDialogWindow;
using testing::waitUntil;
using testing::OwnFileDialog;
using testing::writeFile;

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

}  // namespace
}  // namespace app
