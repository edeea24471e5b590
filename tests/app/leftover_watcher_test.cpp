// The leftover watcher of a real driver process, stopped and killed. A stopped
// watcher never holds the window: the settings choices go on answering, none is
// said not to be saved, and the watcher is replaced. A killed one is replaced at
// once: what it was told is finished once the share lets go, though the
// application is killed too. A replacement that dies while it loads leaves the
// process to remove its files itself at its end.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>

#include "calc/data/characters.h"
#include "calc/state/state.h"
#include "drive/lib/driver.h"
#include "drive_process.h"
#include "share/buildtext.h"
#include "stalled_fs.h"

namespace app {
namespace {

using testing::waitUntil;

using testing::whileRunning;

// Only ends a wait on something that never comes: each wait below ends first on
// what decides it (the driver's end, the watcher's end, the share's answer).
constexpr int kSafetyMs = 300000;

std::string joined(const std::vector<std::string>& names) {
    std::string all;
    for (const std::string& n : names) all += n + " ";
    return all;
}

bool put(const std::string& path, const std::string& bytes) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::WriteOnly) &&
           f.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

std::string bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(unreadable)");
}

// The driver's children other than `but`: the watcher that took its place.
std::vector<qint64> othersThan(qint64 driver, qint64 but) {
    std::vector<qint64> others;
    for (qint64 child : testing::childrenOf(driver))
        if (child != but) others.push_back(child);
    return others;
}

// Kills the watcher and waits until another has been started in its place.
qint64 killAndReplace(const testing::DriveProcess& drive, qint64 watcher) {
    std::vector<qint64> next;
    EXPECT_EQ(::kill(static_cast<pid_t>(watcher), SIGKILL), 0);
    EXPECT_TRUE(whileRunning(drive, [&] { return !(next = othersThan(drive.pid(), watcher)).empty(); }))
        << "no watcher took the killed one's place";
    return next.empty() ? 0 : next.front();
}

// The driver is up, and its watcher forked: that watcher.
qint64 upWithItsWatcher(const testing::DriveProcess& drive) {
    EXPECT_TRUE(drive.started());
    EXPECT_TRUE(whileRunning(drive, [&] { return drive.printed().find("level=") != std::string::npos; }))
        << drive.printed();
    const std::vector<qint64> watchers = testing::childrenOf(drive.pid());
    EXPECT_EQ(watchers.size(), 1u) << "the watcher, forked at the start";
    return watchers.empty() ? 0 : watchers.front();
}

// The theme index the store keeps for a character.
int themeOf(std::string_view character) {
    for (int i = 0; i < calc::data::kThemeCount; ++i)
        if (calc::data::themecharacter(i) == character) return i;
    return -1;
}

// Stopped (a debugger, a task manager's pause), the watcher reads nothing while
// the player picks a character 240 times in the drawer: each pick is told to it
// on a socket that soon fills. The window answers every pick, no red bar says
// the local store does not answer, the store keeps the last pick, and the
// stopped watcher is killed and replaced (it would act on old choices if it went
// on). It stays stopped all the while: a window that waits on it never answers,
// so the bound below only ends a broken run.
TEST(LeftoverWatcher, AStoppedWatcherNeverHoldsTheWindowAndIsReplaced) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString store = dir.filePath(QStringLiteral("settings.ini"));
    ASSERT_TRUE(put(store.toStdString(), "[General]\nlocale=ja_JP\n"));
    testing::DriveProcess drive("size 992 700\ntap menu\nget level\n", {QStringLiteral("--settings"), store}, {},
                                true);
    const qint64 stopped = upWithItsWatcher(drive);
    ASSERT_NE(stopped, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(stopped), SIGSTOP), 0);
    std::string picks;
    for (int i = 0; i < 120; ++i) picks += "tap character-raiden\ntap character-xiao\n";
    drive.more(picks + "get level\n");
    drive.endScript();
    // Its replacement, seen before the end.
    std::vector<qint64> next;
    const bool replaced = whileRunning(drive, [&] { return !(next = othersThan(drive.pid(), stopped)).empty(); });
    const bool ended = drive.finish(kSafetyMs);
    const bool killed = testing::mainThreadEnded(stopped);
    if (!killed) ::kill(static_cast<pid_t>(stopped), SIGKILL);
    const std::string printed = drive.printed();
    EXPECT_TRUE(ended) << "the window waited on the stopped watcher\n" << printed;
    EXPECT_TRUE(drive.endedWell()) << printed;
    EXPECT_NE(printed.find("level="), printed.rfind("level=")) << "the last command answered\n" << printed;
    EXPECT_EQ(printed.find("snack"), std::string::npos) << printed;
    EXPECT_TRUE(replaced);
    EXPECT_TRUE(killed) << "the stopped watcher is left to act later";
    EXPECT_EQ(bytesOf(store), "[General]\nlocale=ja_JP\nselectedThemeId=" + std::to_string(themeOf("xiao")) + "\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("settings.ini")});
}

// The watcher is killed (a player who took it for a stray process) before an
// export, or while the share holds the export's write or a settings save; then
// the application ends while the share still holds the write: its script ends
// (a quit), or it is killed too. Another watcher takes the killed one's place at
// once, told all that is on its way, and once the share lets the write go it
// removes the file beside the target and writes the choices the red bar promised
// to save.
TEST(LeftoverWatcher, AKilledWatcherIsReplacedAtOnceAndFinishesTheHeldWork) {
    struct Case {
        const char* name;
        bool settings;  // a settings save held, else an export
        bool before;    // the watcher killed before the work, else while the share holds it
        int end;        // what ends the application: 0 its script's end (a quit), or a signal
    };
    const Case cases[] = {
        {"export, killed before it, a quit", false, true, 0},
        {"export, killed while held, a quit", false, false, 0},
        {"export, killed while held, SIGKILL", false, false, SIGKILL},
        {"settings, killed while held, SIGKILL", true, false, SIGKILL},
    };
    const std::string services = "\n[services]\nwebsite=https://a.example\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::StalledFileSystem share(share::buildText(calc::MyHomePageState{}), 60000);
        REQUIRE_MOUNT(share);
        // The store's own writes answer at once; those of a file named slow... are held.
        const std::string store = share.folder() + (c.settings ? "/slow.ini" : "/store.ini"),
                          before = "[General]\nlocale=en\nselectedThemeId=1\n" + services;
        ASSERT_TRUE(put(share.folder() + "/seed.ini", before));
        ASSERT_EQ(::rename((share.folder() + "/seed.ini").c_str(), store.c_str()), 0) << std::strerror(errno);
        const std::vector<std::string> settled = share.names();
        testing::DriveProcess drive("size 992 700\nget level\n",
                                    {QStringLiteral("--settings"), QString::fromStdString(store)}, {}, true);
        qint64 watcher = upWithItsWatcher(drive);
        ASSERT_NE(watcher, 0);
        if (c.before) {
            ASSERT_NE(watcher = killAndReplace(drive, watcher), 0);
        }
        drive.more(c.settings ? "tap menu\ntap language-ja\ntap character-raiden\nget currentcharacter\n"
                              : "file " + share.folder() + "/slow.txt\ntap exportdata\nget level\n");
        ASSERT_TRUE(whileRunning(drive, [&] { return share.writesHeld() > 0; })) << drive.printed();
        if (c.settings) {
            ASSERT_TRUE(whileRunning(drive, [&] {
                return drive.printed().find("currentcharacter=raiden\n") != std::string::npos;
            })) << drive.printed();
        }
        if (!c.before) {
            ASSERT_NE(watcher = killAndReplace(drive, watcher), 0);
        }
        if (c.end) {
            ASSERT_EQ(::kill(static_cast<pid_t>(drive.pid()), c.end), 0);
        } else drive.endScript();
        ASSERT_TRUE(testing::beforeTheShareAnswers(share, [&] { return testing::mainThreadEnded(drive.pid()); }))
            << drive.printed();
        EXPECT_EQ(share.names().size(), settled.size() + 1) << "the file beside, held: " << joined(share.names());
        share.answerWrites();
        EXPECT_TRUE(drive.finish(kSafetyMs)) << drive.printed();
        // Once the application has gone the new watcher does its work and ends.
        EXPECT_TRUE(waitUntil([&] { return testing::mainThreadEnded(watcher); }, kSafetyMs))
            << "the new watcher outlived the application";
        EXPECT_EQ(share.names(), settled) << joined(share.names());
        if (c.settings) {
            EXPECT_EQ(share.bytesOf("slow.ini"), "[General]\nlocale=ja_JP\nselectedThemeId=" +
                                                     std::to_string(themeOf("raiden")) + "\n" + services);
        }
        EXPECT_EQ(drive.endedWell(), c.end == 0) << drive.printed();
    }
}

// No watcher can take a killed one's place: the program started again dies
// while it loads (as where its libraries have gone), before it says it watches.
// The process removes the file beside a held export itself as it ends.
TEST(LeftoverWatcher, WhereNoneCanTakeAKilledOnesPlaceTheProcessRemovesItsFilesAtItsEnd) {
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "killed before the export" : "killed while the share holds its write");
        testing::StalledFileSystem share(share::buildText(calc::MyHomePageState{}), 60000);
        REQUIRE_MOUNT(share);
        testing::DriveProcess drive("size 992 700\nget level\n", {},
                                    {{QStringLiteral("VC_LEFTOVER_WATCHER_START_FAILS"), QStringLiteral("1")}}, true);
        const qint64 watcher = upWithItsWatcher(drive);
        ASSERT_NE(watcher, 0);
        if (before) {
            ASSERT_EQ(::kill(static_cast<pid_t>(watcher), SIGKILL), 0);
        }
        drive.more("file " + share.folder() + "/slow.txt\ntap exportdata\nget level\n");
        ASSERT_TRUE(whileRunning(drive, [&] { return share.writesHeld() > 0; })) << drive.printed();
        if (!before) {
            ASSERT_EQ(::kill(static_cast<pid_t>(watcher), SIGKILL), 0);
        }
        EXPECT_EQ(share.names().size(), 2u) << joined(share.names());
        drive.endScript();
        // At its end, none watching, while the share still holds the write, it
        // removes the file (which waits until the share lets it go).
        EXPECT_TRUE(testing::beforeTheShareAnswers(share, [&] {
            return drive.printed().find(
                       "leftover watcher: none could be started again: the files left on their way "
                       "are removed now\n") != std::string::npos;
        })) << drive.printed();
        share.answerWrites();
        EXPECT_TRUE(drive.finish(kSafetyMs)) << drive.printed();
        EXPECT_EQ(share.names(), std::vector<std::string>{"build.txt"}) << joined(share.names());
        EXPECT_TRUE(drive.endedWell()) << drive.printed();
    }
}

}  // namespace
}  // namespace app
