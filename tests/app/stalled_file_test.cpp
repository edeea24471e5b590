// A file on a share that does not answer (a FUSE file system of the test's own
// whose reads and look-ups hang): Import Data and Export Data say so in red
// after a few seconds, in the player's language; the window stays free all the
// while, the late answer changes nothing, and the application ends at once
// while the read still hangs, in the process and as a process of its own. An
// export the share holds when the window or the process ends leaves no file
// behind, and a read that always fails with EINTR is not asked again and again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <sstream>

#include "app/application.h"
#include "drive/lib/drive.h"
#include "drive/lib/driver.h"
#include "drive_process.h"
#include "drive_script.h"
#include "app/qt_services.h"
#include "calc/state/state.h"
#include "layout_window.h"
#include "share/buildtext.h"
#include "stalled_fs.h"
#include "view/store.h"

namespace app {
namespace {

using testing::waitUntil;

std::string buildAtLevel70() {
    calc::MyHomePageState s;
    s.level = 70;
    return share::buildText(s);
}

#define SKIP_WITHOUT_FUSE(fs) REQUIRE_MOUNT(fs)

TEST(StalledFile, ImportAndExportSayInRedThatTheFileDoesNotAnswerAndChangeNothing) {
    using Snack = std::string (*)(const std::string& path);
    struct Case {
        const char* locale;
        Snack importSnack, exportSnack;
    };
    // clang-format off
    const Case cases[] = {
        {"en", [](const std::string& p) { return "snack error: Error: could not read " + p + ": the file does not answer"; },
         [](const std::string& p) { return "snack error: Error: could not save " + p + ": the file does not answer"; }},
        {"ja-JP", [](const std::string& p) { return "snack error: エラー：" + p + "を読み込めません：ファイルが応答しません"; },
         [](const std::string& p) { return "snack error: エラー：" + p + "を保存できません：ファイルが応答しません"; }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // A share of its own for each: its held read and look-up are answered
        // only after a minute, so the red bars must come before any answer.
        testing::StalledFileSystem share(buildAtLevel70(), 60000);
        SKIP_WITHOUT_FUSE(share);
        const std::string hang = share.folder() + "/hang.txt";
        const std::string out =
            testing::driveScript(std::string("size 992 700\nlocale ") + c.locale + "\nget level\nfile " +
                                 share.file() + "\ntap importdata\nget level\nfile " + hang + "\ntap exportdata\n");
        EXPECT_GT(share.readsAsked(), 0) << "the file was read";
        EXPECT_GT(share.lookupsHeld(), 0) << "the export asked the share";
        EXPECT_EQ(share.heldAnswered(), 0) << "the script waited for the share's answer\n" << out;
        const std::string importSnack = c.importSnack(share.file()), exportSnack = c.exportSnack(hang);
        EXPECT_NE(out.find(importSnack + "\n"), std::string::npos) << out;
        EXPECT_NE(out.find(exportSnack + "\n"), std::string::npos) << out;
        EXPECT_NE(out.find("log: cannot read " + share.file() + ": the file does not answer\n"), std::string::npos)
            << out;
        EXPECT_EQ(out.find("level=70"), std::string::npos) << out;
    }
}

class StalledFileWindow : public testing::HomeWindow {};

TEST_F(StalledFileWindow, TheWindowStaysFreeTheLateAnswerChangesNothingAndTheEndComesAtOnce) {
    testing::StalledFileSystem share(buildAtLevel70(), 60000);
    SKIP_WITHOUT_FUSE(share);
    start(1280, 800);
    QtServices& services = application->services();
    services.fileAnswer = [&]() -> std::optional<QString> { return QString::fromStdString(share.file()); };
    auto* snack = application->window()->findChild<QQuickItem*>(QStringLiteral("snackbar"));
    std::vector<std::string> snacks;
    services.watch.snack = [&](const std::string& text, view::SnackKind) { snacks.push_back(text); };
    const int level = store().state().level;

    driver->click(item("importdata"));
    ASSERT_TRUE(waitUntil([&] { return share.readsAsked() > 0; }, 10000));
    // While the read hangs the window takes a click: the drawer opens, and
    // closes, and the red bar comes, all before the share answers.
    driver->click(item("appbar")->findChild<QQuickItem*>(QStringLiteral("menubutton")));
    EXPECT_TRUE(testing::beforeTheShareAnswers(share, [&] { return application->renderer().topPopup() != nullptr; }))
        << "the window waited for the file";
    driver->key(Qt::Key_Escape);
    EXPECT_TRUE(testing::beforeTheShareAnswers(share, [&] { return application->renderer().topPopup() == nullptr; }));

    ASSERT_TRUE(testing::beforeTheShareAnswers(share, [&] { return !snacks.empty(); }));
    EXPECT_EQ(snacks,
              std::vector<std::string>{"Error: could not read " + share.file() + ": the file does not answer"});
    EXPECT_TRUE(snack->isVisible());

    // The answer comes late: it changes nothing.
    share.answerReads();
    ASSERT_TRUE(waitUntil([&] { return share.readersEnded(); }, 30000));
    ASSERT_TRUE(testing::waitQueued());  // what the ended read sent the window
    EXPECT_EQ(snacks.size(), 1u);
    EXPECT_EQ(store().state().level, level);

    // A second import hangs as well; the application ends while it does.
    driver->click(application->window()->findChild<QQuickItem*>(QStringLiteral("snackclose")));
    const int reads = share.readsAsked();
    testing::StalledFileSystem second(buildAtLevel70(), 60000);
    services.fileAnswer = [&]() -> std::optional<QString> { return QString::fromStdString(second.file()); };
    driver->click(item("importdata"));
    ASSERT_TRUE(waitUntil([&] { return second.readsAsked() > 0; }, 10000));
    EXPECT_EQ(share.readsAsked(), reads);
    driver.reset();
    application.reset();
    EXPECT_EQ(second.heldAnswered(), 0) << "the end waited for the file";
}

// The folder of the last file chosen lies on the share, and no longer answers:
// the next file dialog opens at once, elsewhere, and the window stays free.
TEST_F(StalledFileWindow, AFileDialogOpensAtOnceWhenTheLastFolderDoesNotAnswer) {
    testing::StalledFileSystem share(buildAtLevel70(), 60000);
    SKIP_WITHOUT_FUSE(share);
    start(1280, 800);
    QtServices& services = application->services();
    std::vector<std::string> logs;
    services.watch.log = [&](const std::string& line) { logs.push_back(line); };
    services.fileAnswerMs = 300;
    // Its own Cancel button, clicked.
    auto cancel = [&] {
        QQuickItem* button =
            testing::findItemWithText(application->window()->contentItem(), QStringLiteral("Cancel"));
        ASSERT_NE(button, nullptr);
        driver->click(button);
        ASSERT_TRUE(waitUntil([&] { return !services.findChild<QObject*>(QStringLiteral("filedialog")); }));
    };
    const std::string gone = share.folder() + "/hangs";
    services.fileAnswer = [&]() -> std::optional<QString> { return QString::fromStdString(gone + "/mine.txt"); };
    driver->click(item("exportdata"));
    ASSERT_TRUE(waitUntil([&] { return share.lookupsHeld() > 0; }, 10000));

    services.fileAnswer = nullptr;
    driver->click(item("importdata"));
    QObject* dialog = nullptr;
    auto shown = [&] {
        dialog = services.findChild<QObject*>(QStringLiteral("filedialog"));
        return dialog && dialog->property("visible").toBool();
    };
    ASSERT_TRUE(testing::beforeTheShareAnswers(share, shown)) << "the window waited for the share";
    const QString opened = dialog->property("currentFolder").toUrl().toLocalFile();
    EXPECT_FALSE(opened.startsWith(QString::fromStdString(share.folder()))) << opened.toStdString();
    EXPECT_NE(std::find(logs.begin(), logs.end(), "file dialog: " + gone + " does not answer"), logs.end());
    cancel();

    // Forgotten: the next dialog does not ask the share again.
    const int lookups = share.lookupsHeld();
    driver->click(item("importdata"));
    ASSERT_TRUE(testing::beforeTheShareAnswers(share, shown)) << "the window waited for the share";
    EXPECT_EQ(share.lookupsHeld(), lookups);
    cancel();
}

// The driver, a process of its own: its script ends while the read still hangs,
// and the process with it. A read the file system has taken is ended by the
// system only once the share answers (a hung share's read cannot be killed):
// until then that one thread is all that is left.
TEST(StalledFileQuit, TheProcessEndsAtOnceWhileTheReadHangs) {
    testing::StalledFileSystem share(buildAtLevel70(), 60000);
    SKIP_WITHOUT_FUSE(share);
    testing::DriveProcess drive("size 992 700\nfile " + share.file() + "\ntap importdata\n");
    ASSERT_TRUE(drive.started());
    // Its own thread ends before the share answers the read (after a minute).
    const bool first = testing::beforeTheShareAnswers(share, [&] { return testing::mainThreadEnded(drive.pid()); });
    const int reads = share.readsAsked();
    share.answerReads();
    const bool ended = drive.finish(60000);
    const std::string printed = drive.printed();
    EXPECT_TRUE(first) << "the driver ran on while the read hung\n" << printed;
    EXPECT_GT(reads, 0);
    EXPECT_TRUE(ended) << printed;
    EXPECT_NE(printed.find("the file does not answer"), std::string::npos) << printed;
    EXPECT_TRUE(drive.endedWell()) << printed;
}

std::string joined(const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& n : names) all += n + " ";
    return all;
}

// The driver ends while the share holds an export's write (after the player
// was told the file does not answer): the file it wrote beside slow.txt goes as
// soon as the write returns, with the process; nothing of it is left.
TEST(StalledFileQuit, AnExportHeldAtTheEndLeavesNoFileOnceTheWriteReturns) {
    testing::StalledFileSystem share(buildAtLevel70(), 60000);
    SKIP_WITHOUT_FUSE(share);
    testing::DriveProcess drive("size 992 700\nfile " + share.folder() + "/slow.txt\ntap exportdata\n");
    ASSERT_TRUE(drive.started());
    ASSERT_TRUE(testing::beforeTheShareAnswers(share, [&] { return testing::mainThreadEnded(drive.pid()); }))
        << drive.printed();
    EXPECT_GT(share.writesHeld(), 0);
    EXPECT_EQ(share.names().size(), 2u) << joined(share.names());
    share.answerWrites();
    EXPECT_TRUE(drive.finish(20000)) << drive.printed();
    EXPECT_TRUE(waitUntil([&] { return share.names() == std::vector<std::string>{"build.txt"}; }, 20000))
        << joined(share.names());
    EXPECT_NE(drive.printed().find("snack error: Error: could not save " + share.folder() +
                                   "/slow.txt: the file does not answer\n"),
              std::string::npos)
        << drive.printed();
    EXPECT_TRUE(drive.endedWell()) << drive.printed();
}

// The driver gets a signal while the share holds an export's write, before the
// player was told it does not answer. SIGTERM, SIGHUP and SIGINT quit it as the
// window's close does: it ends while the share still holds the write. After
// SIGKILL or a crash it cannot do anything: the watcher it started with removes
// the file beside slow.txt once the write returns. No process of the run is left
// after the share's answer.
TEST(StalledFileQuit, ASignalDuringAHeldExportLeavesNothingOnceTheWriteReturns) {
    struct Case {
        int signal;
        const char* quit;  // the console's word of a quit; null: the signal ends the process
    };
    const Case cases[] = {{SIGTERM, "log: quitting on SIGTERM"},
                          {SIGHUP, "log: quitting on SIGHUP"},
                          {SIGINT, "log: quitting on SIGINT"},
                          {SIGKILL, nullptr},
                          {SIGSEGV, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::strsignal(c.signal));
        testing::StalledFileSystem share(buildAtLevel70(), 60000);
        SKIP_WITHOUT_FUSE(share);
        testing::DriveProcess drive("size 992 700\nfile " + share.folder() + "/slow.txt\ntap exportdata\n");
        ASSERT_TRUE(drive.started());
        ASSERT_TRUE(testing::whileRunning(drive, [&] { return share.writesHeld() > 0; })) << drive.printed();
        const std::vector<qint64> watchers = testing::childrenOf(drive.pid());
        ASSERT_EQ(watchers.size(), 1u) << "the watcher, forked at the start";
        EXPECT_EQ(share.names().size(), 2u) << joined(share.names());
        ASSERT_EQ(::kill(static_cast<pid_t>(drive.pid()), c.signal), 0);
        if (c.quit) {
            // The share holds the write for a minute and answers only when told.
            EXPECT_TRUE(waitUntil([&] { return testing::mainThreadEnded(drive.pid()); }, 40000)) << drive.printed();
            EXPECT_EQ(share.names().size(), 2u) << "still held: " << joined(share.names());
        }
        share.answerWrites();
        EXPECT_TRUE(drive.finish(20000)) << drive.printed();
        // A crash handler of the process's own (a sanitizer's) may let the write
        // finish and the export land whole before the process ends; either way
        // no file beside slow.txt is left.
        const auto left = [&] {
            const std::vector<std::string> names = share.names();
            return names == std::vector<std::string>{"build.txt"} ||
                   (c.signal == SIGSEGV && names == std::vector<std::string>{"build.txt", "slow.txt"});
        };
        EXPECT_TRUE(waitUntil(left, 20000)) << joined(share.names());
        EXPECT_TRUE(waitUntil([&] { return testing::mainThreadEnded(watchers.front()); }, 20000))
            << "the watcher outlived the application";
        if (c.quit) {
            EXPECT_NE(drive.printed().find(std::string(c.quit) + "\n"), std::string::npos) << drive.printed();
            EXPECT_TRUE(drive.endedWell()) << drive.printed();
        } else {
            EXPECT_FALSE(drive.endedWell());
        }
    }
}

// The window goes while an export's write is held, before the player is told:
// the export is given up, and when the write returns its file goes.
TEST_F(StalledFileWindow, AnExportOnItsWayWhenTheWindowGoesLeavesNothing) {
    testing::StalledFileSystem share(buildAtLevel70(), 60000);
    SKIP_WITHOUT_FUSE(share);
    start(1280, 800);
    application->services().fileAnswer = [&]() -> std::optional<QString> {
        return QString::fromStdString(share.folder() + "/slow.txt");
    };
    driver->click(item("exportdata"));
    ASSERT_TRUE(waitUntil([&] { return share.writesHeld() > 0; }, 10000));
    driver.reset();
    application.reset();
    share.answerWrites();
    EXPECT_TRUE(waitUntil([&] { return share.names() == std::vector<std::string>{"build.txt"}; }, 20000))
        << joined(share.names());
}

// Every read of the file fails with EINTR: it is asked again after a pause,
// never as fast as the share answers, and let go once the player is told; the
// same for Import Data and for the settings store read at the start, whose
// window then lives on for a while.
TEST(StalledFile, AFileWhoseReadsAreAlwaysInterruptedIsAskedAtAPaceAndLetGoOnceThePlayerIsTold) {
    struct Case {
        const char* what;
        bool store;          // the file is the settings store
        const char* script;  // %1: the file
        const char* snack;   // %1: the file
    };
    const Case cases[] = {
        {"Import Data", false, "size 992 700\nfile %1\ntap importdata\n",
         "snack error: Error: could not read %1: the file does not answer\n"},
        // Its answer is taken whenever it comes: asked again, at a slower pace once told.
        {"the settings store", true, "size 992 700\nget currentcharacter\nwait 1500\n",
         "snack error: Error: could not read the settings %1 yet: the file does not answer. The defaults are used "
         "until it answers; the language and character you pick are saved then\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::StalledFileSystem share(buildAtLevel70(), 60000);
        SKIP_WITHOUT_FUSE(share);
        const QString file = QString::fromStdString(share.interrupted());
        testing::qtApp();
        std::istringstream script(QString::fromUtf8(c.script).arg(file).toStdString());
        std::ostringstream printed;
        drive::Options options;
        if (c.store) options.settingsFile = file;
        EXPECT_EQ(drive::run(script, printed, options), 0) << printed.str();
        const std::string out = printed.str();
        EXPECT_NE(out.find(QString::fromUtf8(c.snack).arg(file).toStdString()), std::string::npos) << out;
        const int asked = share.interruptedReads();
        EXPECT_GT(asked, 0);
        // A few dozen in the seconds before the red bar, not thousands.
        EXPECT_LT(asked, 200);
        if (!c.store) {
            EXPECT_TRUE(waitUntil([&] { return share.interruptedLetGo(); }, 10000))
                << "still asked after the red bar: " << share.interruptedReads() << " reads";
        }
    }
}

}  // namespace
}  // namespace app
