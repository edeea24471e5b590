// A file on a share that does not answer (a FUSE file system of the test's own
// whose reads and look-ups hang): Import Data and Export Data say so in red
// after a few seconds, in the player's language; the window stays free all the
// while, the late answer changes nothing, and the application ends at once
// while the read still hangs, in the process and as a process of its own.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <sstream>
#include <thread>

#include "app/application.h"
#include "app/drive.h"
#include "drive_script.h"
#include "app/driver.h"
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

#define SKIP_WITHOUT_FUSE(fs) \
    if (!(fs).unavailable().empty()) GTEST_SKIP() << (fs).unavailable()

TEST(StalledFile, ImportAndExportSayInRedThatTheFileDoesNotAnswerAndChangeNothing) {
    // The share holds a read for a minute: far past the few seconds a busy
    // machine may add to the window's own waits.
    testing::StalledFileSystem share(buildAtLevel70(), 60000);
    SKIP_WITHOUT_FUSE(share);
    struct Case {
        const char* locale;
        std::string importSnack, exportSnack;
    };
    const std::string hang = share.folder() + "/hang.txt";
    const Case cases[] = {
        {"en", "snack error: Error: could not read " + share.file() + ": the file does not answer",
         "snack error: Error: could not save " + hang + ": the file does not answer"},
        {"ja-JP", "snack error: エラー：" + share.file() + "を読み込めません：ファイルが応答しません",
         "snack error: エラー：" + hang + "を保存できません：ファイルが応答しません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const int reads = share.readsAsked();
        QElapsedTimer took;
        took.start();
        const std::string out = testing::driveScript(std::string("size 992 700\nlocale ") + c.locale +
                                      "\nget level\nfile " + share.file() + "\ntap importdata\nget level\nfile " +
                                      hang + "\ntap exportdata\n");
        EXPECT_GT(share.readsAsked(), reads) << "the file was read";
        EXPECT_LT(took.elapsed(), 40000) << "a few seconds each, not the share's minute";
        EXPECT_NE(out.find(c.importSnack + "\n"), std::string::npos) << out;
        EXPECT_NE(out.find(c.exportSnack + "\n"), std::string::npos) << out;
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

    QElapsedTimer since;
    since.start();
    driver->click(item("importdata"));
    ASSERT_TRUE(waitUntil([&] { return share.readsAsked() > 0; }, 10000));
    // While the read hangs the window takes a click: the drawer opens, and closes.
    driver->click(item("appbar")->findChild<QQuickItem*>(QStringLiteral("menubutton")));
    EXPECT_TRUE(waitUntil([&] { return application->renderer().topPopup() != nullptr; }, 10000));
    EXPECT_LT(since.elapsed(), 20000) << "the window waited for the file";
    driver->key(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return application->renderer().topPopup() == nullptr; }, 10000));

    ASSERT_TRUE(waitUntil([&] { return !snacks.empty(); }, 10000));
    EXPECT_EQ(snacks, std::vector<std::string>{"Error: could not read " + share.file() + ": the file does not answer"});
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
    QElapsedTimer ending;
    ending.start();
    driver.reset();
    application.reset();
    EXPECT_LT(ending.elapsed(), 20000) << "the end waited for the file";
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
        QQuickItem* button = testing::findItemWithText(application->window()->contentItem(), QStringLiteral("Cancel"));
        ASSERT_NE(button, nullptr);
        driver->click(button);
        ASSERT_TRUE(waitUntil([&] { return !services.findChild<QObject*>(QStringLiteral("filedialog")); }));
    };
    const std::string gone = share.folder() + "/hangs";
    services.fileAnswer = [&]() -> std::optional<QString> { return QString::fromStdString(gone + "/mine.txt"); };
    driver->click(item("exportdata"));
    ASSERT_TRUE(waitUntil([&] { return share.lookupsHeld() > 0; }, 10000));

    services.fileAnswer = nullptr;
    QElapsedTimer since;
    since.start();
    driver->click(item("importdata"));
    auto* dialog = services.findChild<QObject*>(QStringLiteral("filedialog"));
    ASSERT_TRUE(waitUntil([&] {
        dialog = services.findChild<QObject*>(QStringLiteral("filedialog"));
        return dialog && dialog->property("visible").toBool();
    }, 10000));
    EXPECT_LT(since.elapsed(), 20000) << "the window waited for the share";
    const QString opened = dialog->property("currentFolder").toUrl().toLocalFile();
    EXPECT_FALSE(opened.startsWith(QString::fromStdString(share.folder()))) << opened.toStdString();
    EXPECT_NE(std::find(logs.begin(), logs.end(), "file dialog: " + gone + " does not answer"), logs.end());
    cancel();

    // Forgotten: the next dialog does not ask the share again.
    since.start();
    driver->click(item("importdata"));
    ASSERT_TRUE(waitUntil([&] {
        dialog = services.findChild<QObject*>(QStringLiteral("filedialog"));
        return dialog && dialog->property("visible").toBool();
    }, 10000));
    EXPECT_LT(since.elapsed(), 20000);
    cancel();
}

// Whether the process's own thread has ended: the process is gone, or only a
// thread that the system holds in a file call is left of it.
bool mainThreadEnded(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.size() < close + 3 || line.at(close + 2) == 'Z' || line.at(close + 2) == 'X';
}

// The driver, a process of its own: its script ends while the read still hangs,
// and the process with it. A read the file system has taken is ended by the
// system only once the share answers (a hung share's read cannot be killed):
// until then that one thread is all that is left.
TEST(StalledFileQuit, TheProcessEndsAtOnceWhileTheReadHangs) {
    testing::qtApp();
    testing::StalledFileSystem share(buildAtLevel70(), 60000);
    SKIP_WITHOUT_FUSE(share);
    QTemporaryDir dir;
    QProcess drive;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    // Under the address sanitizer the leak check at exit stops every thread
    // first, and the one in the hung read never stops: the check would hold
    // the process, not the driver.
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
    drive.setProcessEnvironment(env);
    drive.setProcessChannelMode(QProcess::MergedChannels);
    drive.setStandardOutputFile(dir.filePath(QStringLiteral("out.txt")));
    drive.start(QStringLiteral(VC_DRIVE_PROGRAM), {QStringLiteral("-")});
    ASSERT_TRUE(drive.waitForStarted());
    drive.write(QByteArray("size 992 700\nfile ") + QByteArray::fromStdString(share.file()) + "\ntap importdata\n");
    drive.waitForBytesWritten();
    drive.closeWriteChannel();
    drive.waitForBytesWritten();
    QElapsedTimer took;
    took.start();
    const qint64 pid = drive.processId();
    while (!mainThreadEnded(pid) && took.elapsed() < 20000) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const qint64 ms = took.elapsed();
    const int reads = share.readsAsked();
    share.answerReads();
    const bool ended = drive.waitForFinished(10000);
    if (!ended) {
        drive.kill();
        drive.waitForFinished();
    }
    QFile out(dir.filePath(QStringLiteral("out.txt")));
    const std::string printed = out.open(QIODevice::ReadOnly) ? out.readAll().toStdString() : std::string();
    EXPECT_LT(ms, 15000) << "the driver ran on while the read hung\n" << printed;
    EXPECT_GT(reads, 0);
    EXPECT_TRUE(ended) << printed;
    EXPECT_NE(printed.find("the file does not answer"), std::string::npos) << printed;
    EXPECT_EQ(drive.exitStatus(), QProcess::NormalExit) << printed;
    EXPECT_EQ(drive.exitCode(), 0) << printed;
}

}  // namespace
}  // namespace app
