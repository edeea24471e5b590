// The leftover watcher of a real driver process, stopped and killed. A stopped
// watcher never holds the window: the settings choices go on answering, none is
// said not to be saved, and the watcher is replaced. A killed one is replaced at
// once, named as the program: what it was told is finished once the share lets
// go, though the application is killed too; so is one killed again while it
// loads. A replacement that ends of itself while it loads leaves the process to
// remove its files itself at its end, and to say which choices may be lost. A
// watcher continued late leaves a store saved since as it is.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "calc/data/characters.h"
#include "calc/state/state.h"
#include "drive/lib/driver.h"
#include "drive_process.h"
#include "failing_file_system.h"
#include "file_helpers.h"
#include "share/buildtext.h"
#include "stalled_fs.h"

namespace app {
namespace {

using testing::bytesOf;
using testing::put;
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

// The driver's children other than `but`: the watcher that took its place.
std::vector<qint64> othersThan(qint64 driver, qint64 but) {
    std::vector<qint64> others;
    for (qint64 child : testing::childrenOf(driver))
        if (child != but) others.push_back(child);
    return others;
}

// The name a process has in the process list (ps, top, a task manager).
std::string nameOf(qint64 pid) {
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed().toStdString() : std::string();
}

// Whether a watcher has come as far as its loop: it leads a session of its own.
bool leadsItsSession(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return after.size() > 3 && after[3].toLongLong() == pid;
}

// Kills the watcher and waits until another has been started in its place and
// come as far as its loop, named as the program, as the first one is.
qint64 killAndReplace(const testing::DriveProcess& drive, qint64 watcher) {
    const std::string program = nameOf(drive.pid());
    std::vector<qint64> next;
    EXPECT_EQ(::kill(static_cast<pid_t>(watcher), SIGKILL), 0);
    EXPECT_TRUE(whileRunning(drive, [&] { return !(next = othersThan(drive.pid(), watcher)).empty(); }))
        << "no watcher took the killed one's place";
    if (next.empty()) return 0;
    EXPECT_TRUE(whileRunning(drive, [&] { return leadsItsSession(next.front()); })) << drive.printed();
    EXPECT_EQ(nameOf(next.front()), program);
    return next.front();
}

// The driver's children as its threads list them, without a look at the
// children themselves: one that a frozen share holds in its start (closing a
// file of the share that it was born with) holds a look at its state too.
std::vector<qint64> spawnedBy(qint64 driver) {
    std::vector<qint64> children;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(driver);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile list(tasks + QLatin1Char('/') + task + QStringLiteral("/children"));
        if (!list.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& child : list.readAll().split(' '))
            if (!child.trimmed().isEmpty()) children.push_back(child.trimmed().toLongLong());
    }
    return children;
}

// Kills the watcher while the share is frozen, the program started with its
// libraries looked for on the share first: the one started in its place stays
// loading, before it can say it watches, until the share thaws. That one.
qint64 killWhileTheNextLoads(const testing::DriveProcess& drive, testing::StalledFileSystem& share, qint64 watcher) {
    share.freeze();
    qint64 next = 0;
    EXPECT_EQ(::kill(static_cast<pid_t>(watcher), SIGKILL), 0);
    EXPECT_TRUE(whileRunning(drive, [&] {
        for (const qint64 child : spawnedBy(drive.pid()))
            if (child != watcher && share.frozenThreads().contains(static_cast<std::uint32_t>(child))) next = child;
        return next != 0;
    })) << "no watcher started in the killed one's place";
    return next;
}

// The environment that keeps a watcher started again loading while the share is frozen.
std::map<QString, QString> librariesOn(const testing::StalledFileSystem& share) {
    return {{QStringLiteral("LD_LIBRARY_PATH"), QString::fromStdString(share.folder())}};
}

// A store on the share holding `text` (made beside it and renamed, as the share
// takes a file).
::testing::AssertionResult storeOn(const testing::StalledFileSystem& share, const std::string& name,
                                   const std::string& text) {
    if (!put(share.folder() + "/seed.ini", text)) return ::testing::AssertionFailure() << "seed.ini not written";
    if (::rename((share.folder() + "/seed.ini").c_str(), (share.folder() + "/" + name).c_str()) != 0)
        return ::testing::AssertionFailure() << std::strerror(errno);
    return ::testing::AssertionSuccess();
}

// The red bar of a settings save the share holds, in Japanese, with what it
// says of the choices: saved once it answers, or lost if the window closes first.
std::string heldBar(const std::string& store, bool kept) {
    return "snack error: エラー：設定ファイル" + store + "をまだ保存できません：ファイルが応答しません。" +
           (kept ? "ファイルが応答したら、選んだ言語とキャラクターを保存します"
                 : "ファイルが応答する前にウィンドウを閉じると、選んだ言語とキャラクターが失われる可能性があります") +
           "\n";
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
    EXPECT_EQ(bytesOf(store.toStdString()),
              "[General]\nlocale=ja_JP\nselectedThemeId=" + std::to_string(themeOf("xiao")) + "\n");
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
        const std::string name = c.settings ? "slow.ini" : "store.ini", store = share.folder() + "/" + name,
                          before = "[General]\nlocale=en\nselectedThemeId=1\n" + services;
        ASSERT_TRUE(storeOn(share, name, before));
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

// Loses the watcher: it is killed, and the one started in its place ends of
// itself while it loads (as where its libraries have gone), before it says it
// watches; none is started after it.
void loseTheWatcher(const testing::DriveProcess& drive, testing::StalledFileSystem& share, qint64 watcher) {
    const qint64 next = killWhileTheNextLoads(drive, share, watcher);
    share.thaw();
    ASSERT_NE(next, 0);
    ASSERT_TRUE(whileRunning(drive, [&] { return spawnedBy(drive.pid()).empty(); })) << drive.printed();
}

// The red bars the driver printed, each with its line's end.
std::vector<std::string> redBars(const std::string& printed) {
    std::vector<std::string> bars;
    for (std::size_t at = printed.find("snack error: "); at != std::string::npos;
         at = printed.find("snack error: ", at + 1))
        bars.push_back(printed.substr(at, printed.find('\n', at) + 1 - at));
    return bars;
}

// No watcher can take a killed one's place, before the work or while the share
// holds its write. The process removes the file beside a held write itself as
// it ends. A settings save the share holds is not promised to be saved once it
// answers: the red bar says that the choices may be lost should the window
// close first (again, where it promised so before the watcher was lost), and
// the quit names them on the console.
TEST(LeftoverWatcher, WhereNoneCanTakeAKilledOnesPlaceTheProcessRemovesItsFilesAtItsEnd) {
    struct Case {
        const char* name;
        bool settings;  // a settings save held, else an export
        bool before;    // the watcher lost before the work, else while the share holds its write
    };
    const Case cases[] = {
        {"export, lost before it", false, true},
        {"export, lost while the share holds its write", false, false},
        {"settings, lost before the save", true, true},
        {"settings, lost after the red bar promised", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::StalledFileSystem share(share::buildText(calc::MyHomePageState{}), 60000);
        REQUIRE_MOUNT(share);
        const std::string store = share.folder() + "/slow.ini";
        ASSERT_TRUE(storeOn(share, "slow.ini", "[General]\nlocale=en\nselectedThemeId=1\n"));
        const std::vector<std::string> settled = share.names();
        std::map<QString, QString> env = librariesOn(share);
        env[QStringLiteral("VC_LEFTOVER_WATCHER_START_FAILS")] = QStringLiteral("1");
        testing::DriveProcess drive("size 992 700\nget level\n",
                                    {QStringLiteral("--settings"), QString::fromStdString(store)}, env, true);
        const qint64 watcher = upWithItsWatcher(drive);
        ASSERT_NE(watcher, 0);
        if (c.before) {
            ASSERT_NO_FATAL_FAILURE(loseTheWatcher(drive, share, watcher));
        }
        drive.more(c.settings ? "tap menu\ntap language-ja\ntap character-raiden\nget currentcharacter\n"
                              : "file " + share.folder() + "/slow.txt\ntap exportdata\nget level\n");
        ASSERT_TRUE(whileRunning(drive, [&] { return share.writesHeld() > 0; })) << drive.printed();
        if (c.settings) {
            // (The red bar of a held save is told within the last pick.)
            ASSERT_TRUE(whileRunning(drive, [&] {
                return drive.printed().find("currentcharacter=raiden\n") != std::string::npos;
            })) << drive.printed();
        }
        if (!c.before) {
            ASSERT_NO_FATAL_FAILURE(loseTheWatcher(drive, share, watcher));
        }
        // One more action, which the window answers once it has told what it must.
        if (c.settings) drive.more("hold heading-languages 100\n");
        EXPECT_EQ(share.names().size(), settled.size() + 1) << joined(share.names());
        drive.endScript();
        // At its end, none watching, while the share still holds the write, it
        // removes the file (which waits until the share lets it go).
        const std::string choices =
            "leftover watcher: none could be started again: the choices on their way to the "
            "settings " +
            store + " may be lost: locale=ja_JP selectedThemeId=" + std::to_string(themeOf("raiden")) + "\n";
        EXPECT_TRUE(testing::beforeTheShareAnswers(share, [&] {
            return drive.printed().find(
                       "leftover watcher: none could be started again: the files left on their way "
                       "are removed now\n") != std::string::npos;
        })) << drive.printed();
        const std::string printed = drive.printed();
        if (c.settings) {
            EXPECT_NE(printed.find(choices), std::string::npos) << printed;
            std::vector<std::string> bars{heldBar(store, false)};
            if (!c.before) bars.insert(bars.begin(), heldBar(store, true));
            EXPECT_EQ(redBars(printed), bars) << printed;
        }
        share.answerWrites();
        EXPECT_TRUE(drive.finish(kSafetyMs)) << drive.printed();
        EXPECT_EQ(share.names(), settled) << joined(share.names());
        EXPECT_TRUE(drive.endedWell()) << drive.printed();
    }
}

// The watcher is killed, and the one started in its place too while it loads,
// before it says it watches (every process of the program killed twice).
// Another is started after a pause, and a settings save that a share then holds
// is promised to be saved once it answers, and is, though the window has closed
// before.
TEST(LeftoverWatcher, OneKilledWhileItLoadsIsReplacedAgain) {
    testing::StalledFileSystem share(share::buildText(calc::MyHomePageState{}), 60000);
    REQUIRE_MOUNT(share);
    const std::string store = share.folder() + "/slow.ini";
    ASSERT_TRUE(storeOn(share, "slow.ini", "[General]\nlocale=en\nselectedThemeId=1\n"));
    const std::vector<std::string> settled = share.names();
    testing::DriveProcess drive("size 992 700\nget level\n",
                                {QStringLiteral("--settings"), QString::fromStdString(store)}, librariesOn(share),
                                true);
    const qint64 watcher = upWithItsWatcher(drive);
    ASSERT_NE(watcher, 0);
    const qint64 loading = killWhileTheNextLoads(drive, share, watcher);
    ASSERT_NE(loading, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(loading), SIGKILL), 0);
    share.thaw();
    drive.more("tap menu\ntap language-ja\ntap character-raiden\nget currentcharacter\n");
    drive.endScript();
    // Its end, or its word that none watches (after which its end waits on the share).
    const auto lost = [&] { return drive.printed().find("none could be started again") != std::string::npos; };
    EXPECT_TRUE(testing::beforeTheShareAnswers(share, [&] {
        return testing::mainThreadEnded(drive.pid()) || lost();
    })) << drive.printed();
    const std::string printed = drive.printed();
    EXPECT_EQ(redBars(printed), std::vector<std::string>{heldBar(store, true)}) << printed;
    ASSERT_FALSE(lost()) << printed;
    // The share holds the driver's process until it answers: the watcher there now.
    const std::vector<qint64> watchers = testing::childrenOf(drive.pid());
    EXPECT_EQ(watchers.size(), 1u) << "none took the place of the one killed while it loaded";
    share.answerWrites();
    EXPECT_TRUE(drive.finish(kSafetyMs)) << drive.printed();
    for (const qint64 w : watchers)
        EXPECT_TRUE(waitUntil([&] { return testing::mainThreadEnded(w); }, kSafetyMs))
            << "it outlived the application";
    EXPECT_EQ(share.bytesOf("slow.ini"),
              "[General]\nlocale=ja_JP\nselectedThemeId=" + std::to_string(themeOf("raiden")) + "\n");
    EXPECT_EQ(share.names(), settled) << joined(share.names());
    EXPECT_TRUE(drive.endedWell()) << drive.printed();
}

// Instance A is killed while a save of its language is on its way: the share
// froze as it began, or it holds the save's rename, which lands after A's end.
// A's watcher, stopped meanwhile (a debugger, a task manager's pause) or not,
// writes A's choices only on the store that save found (or left there): a store
// that instance B saved since is newer and stays as it is, and A's console says
// so; a store holding A's own save, landed late, gets the character A picked
// after it.
TEST(LeftoverWatcher, AWatcherContinuedLateLeavesAStoreSavedSinceAsItIs) {
    struct Case {
        const char* name;
        bool another;  // B saves after A's end while A's watcher is stopped, else A's rename is held
    };
    const Case cases[] = {
        {"another instance saved since", true},
        {"its own save landed after its end", false},
    };
    const std::string raiden = std::to_string(themeOf("raiden"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::StalledFileSystem share(share::buildText(calc::MyHomePageState{}), 60000);
        REQUIRE_MOUNT(share);
        const std::string store = share.folder() + "/s.ini";
        const QStringList args{QStringLiteral("--settings"), QString::fromStdString(store)};
        ASSERT_TRUE(storeOn(share, "s.ini", "[General]\nlocale=en\nselectedThemeId=1\n"));
        const std::vector<std::string> settled = share.names();
        testing::DriveProcess a("size 992 700\ntap menu\nget level\n", args, {}, true);
        const qint64 watcher = upWithItsWatcher(a);
        ASSERT_NE(watcher, 0);
        // Never left stopped.
        const std::unique_ptr<const qint64, void (*)(const qint64*)> ends(&watcher, [](const qint64* w) {
            if (!testing::mainThreadEnded(*w)) ::kill(static_cast<pid_t>(*w), SIGKILL);
        });
        if (c.another) {
            ASSERT_EQ(::kill(static_cast<pid_t>(watcher), SIGSTOP), 0);
        }
        const std::set<int> justA{static_cast<int>(a.pid())};
        share.freeze();
        a.more("tap language-ja\n");
        ASSERT_TRUE(whileRunning(a, [&] { return share.frozenProcesses() == justA; })) << a.printed();
        if (!c.another) {
            share.thaw(false);
            ASSERT_TRUE(whileRunning(a, [&] { return share.frozenProcesses() == justA; })) << "its rename, held";
            a.more("tap character-raiden\nget currentcharacter\n");
            ASSERT_TRUE(whileRunning(a, [&] {
                return a.printed().find("currentcharacter=raiden\n") != std::string::npos;
            })) << a.printed();
        }
        ASSERT_EQ(::kill(static_cast<pid_t>(a.pid()), SIGKILL), 0);
        share.thaw();
        EXPECT_TRUE(a.finish(kSafetyMs)) << a.printed();
        std::string after = "[General]\nlocale=ja_JP\nselectedThemeId=" + raiden + "\n";
        if (c.another) {
            testing::DriveProcess b("size 992 700\ntap menu\ntap character-raiden\ntap language-en\n", args);
            EXPECT_TRUE(b.finish(kSafetyMs)) << b.printed();
            EXPECT_TRUE(b.endedWell()) << b.printed();
            after = "[General]\nlocale=en\nselectedThemeId=" + raiden + "\n";
            EXPECT_EQ(share.bytesOf("s.ini"), after);
            ASSERT_EQ(::kill(static_cast<pid_t>(watcher), SIGCONT), 0);
        }
        EXPECT_TRUE(waitUntil([&] { return testing::mainThreadEnded(watcher); }, kSafetyMs))
            << "the watcher outlived the application";
        EXPECT_EQ(share.bytesOf("s.ini"), after);
        const std::string newer = "leftover watcher: the settings " + store +
                                  " were saved by another program since these choices were made: the newer file "
                                  "stays, and these are not written: locale=ja_JP\n";
        EXPECT_EQ(a.printed().find(newer) != std::string::npos, c.another) << a.printed();
        EXPECT_EQ(share.names(), settled) << joined(share.names());
    }
}

// A share that interrupts every write of the store: the application has gone,
// and its watcher, finishing the save, asks again at a slow pace. A SIGTERM (a
// logout) ends it: the save is given up, nothing is left beside the store and
// its lock is let go, and the console names the choices not written and why.
TEST(LeftoverWatcher, AWatcherFinishingASaveTheShareInterruptsEndsOnSigterm) {
    using F = testing::FailingFileSystem;
    const std::string stored = "[General]\nlocale=en\n";
    F disk(stored, {.failCalls = F::kWrite});
    REQUIRE_MOUNT(disk);
    const std::string store = disk.path("old.txt");
    testing::DriveProcess drive("size 992 700\nget level\n",
                                {QStringLiteral("--settings"), QString::fromStdString(store)}, {}, true);
    const qint64 watcher = upWithItsWatcher(drive);
    ASSERT_NE(watcher, 0);
    drive.more("tap menu\ntap character-raiden\nget currentcharacter\n");
    drive.endScript();
    EXPECT_TRUE(drive.finish(kSafetyMs)) << drive.printed();
    // The watcher's own writes, once the application has gone.
    const int byTheApplication = disk.callsFailed();
    ASSERT_TRUE(waitUntil([&] { return disk.callsFailed() > byTheApplication; }, kSafetyMs)) << drive.printed();
    ASSERT_EQ(::kill(static_cast<pid_t>(watcher), SIGTERM), 0);
    EXPECT_TRUE(waitUntil([&] { return testing::mainThreadEnded(watcher); }, kSafetyMs));
    const std::string printed = drive.printed();
    EXPECT_NE(printed.find("leftover watcher: the settings " + store +
                           " cannot be saved: the file does not answer, and these are not written: selectedThemeId=" +
                           std::to_string(themeOf("raiden")) + "\n"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("leftover watcher: quitting on SIGTERM\n"), std::string::npos) << printed;
    EXPECT_EQ(disk.files(), (std::map<std::string, std::string>{{"old.txt", stored}}));
}

}  // namespace
}  // namespace app
