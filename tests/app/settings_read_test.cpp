// The settings store's read as a player meets it: a store that is not an
// ordinary file (a named pipe, one too large) gives the window at once with the
// defaults, a console line and a red bar that says so; one that answers late is
// taken when it comes, what was picked meanwhile set in it and saved; a read
// sees every save of its process made before it.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <fstream>
#include <thread>
#include <atomic>
#include <iterator>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include <sys/mount.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "app/settings_store.h"
#include "calc/data/characters.h"
#include "calc/state/state.h"
#include "drive/lib/drive.h"
#include "drive/lib/driver.h"
#include "drive_process.h"
#include "failing_file_system.h"
#include "file_helpers.h"
#include "layout_window.h"
#include "small_disk.h"
#include "share/buildtext.h"
#include "stalled_fs.h"

namespace app {
namespace {

using testing::bytesOf;
using testing::countOf;
using testing::put;
using testing::waitUntil;

TEST(SettingsRead, OneThatCannotBeReadGivesTheWindowAtOnceWithTheDefaultsAndSaysWhy) {
    testing::StalledFileSystem share(share::buildText(calc::MyHomePageState{}), 60000);
    QTemporaryDir dir;
    const std::string pipe = dir.filePath(QStringLiteral("settings.ini")).toStdString();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);
    struct Case {
        std::string store;
        const char* language;  // the system's: the store holds none that can be read
        std::string log, snack;
    };
    const std::string nothingSaved = "; the defaults are used and nothing is saved\n";
    std::vector<Case> cases{
        {pipe, "en_US.UTF-8", ": it is not a plain file" + nothingSaved,
         "snack error: Error: could not read the settings " + pipe +
             ": it is not a plain file. The defaults are used, and the language and character you pick will not be "
             "kept\n"},
    };
    // Far larger than a store: refused as it is, not parsed until it seems not to answer.
    const std::string large = dir.filePath(QStringLiteral("large.ini")).toStdString();
    {
        QFile f(QString::fromStdString(large));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[General]\nlocale=en\nselectedThemeId=3\n");
        const QByteArray line = "; " + QByteArray(1000, 'x') + "\n";
        for (int i = 0; i < 2100; ++i) f.write(line);
    }
    cases.push_back(
        {large, "ja_JP.UTF-8", ": File too large" + nothingSaved,
         "snack error: エラー：設定ファイル" + large +
             "を読み込めません：ファイルが大きすぎます。既定の設定で始めます。選んだ言語とキャラクターは次回の起動時"
             "に引き継がれません\n"});
    if (share.unavailable().empty())
        cases.push_back(
            {share.file(), "ja_JP.UTF-8",
             " yet: the file does not answer; the defaults are used until it answers, and what is chosen is saved "
             "then\n",
             "snack error: エラー：設定ファイル" + share.file() +
                 "をまだ読み込めません：ファイルが応答しません。ファイルが応答するまで既定の設定を使います。選んだ言語と"
                 "キャラクターは応答後に保存します\n"});
    else testing::withoutMount("no share that does not answer: " + share.unavailable());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        testing::DriveProcess drive("size 992 700\nget currentcharacter\ntap menu\ntap character-raiden\nback\n",
                                    {QStringLiteral("--settings"), QString::fromStdString(c.store)},
                                    {{QStringLiteral("LC_ALL"), QString::fromLatin1(c.language)},
                                     {QStringLiteral("LANG"), QString::fromLatin1(c.language)},
                                     {QStringLiteral("LANGUAGE"), QString()}});
        ASSERT_TRUE(drive.started());
        // The share holds its read for a minute: the script ends before it answers.
        const auto ended = [&] { return testing::mainThreadEnded(drive.pid()); };
        EXPECT_TRUE(c.store == share.file() ? testing::beforeTheShareAnswers(share, ended) : waitUntil(ended, 120000))
            << drive.printed();
        if (c.store == share.file()) share.answerReads();
        EXPECT_TRUE(drive.finish(20000));
        const std::string out = drive.printed();
        EXPECT_TRUE(drive.endedWell()) << out;
        EXPECT_NE(out.find("currentcharacter=ganyu\n"), std::string::npos) << out;
        EXPECT_EQ(countOf(out, "snack error: "), 1) << out;
        EXPECT_NE(out.find(c.snack), std::string::npos) << out;
        EXPECT_NE(out.find("log: settings: cannot read " + c.store + c.log), std::string::npos) << out;
    }
    // Nothing was written over them.
    struct stat st {};
    ASSERT_EQ(::stat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(QFileInfo(QString::fromStdString(large)).size(), 38 + 2100 * 1003);
    // The share's store answered late: the character picked meanwhile is set
    // in it, and nothing is left beside it.
    if (share.unavailable().empty()) {
        EXPECT_TRUE(waitUntil(
            [&] { return share.bytesOf("build.txt").find("\nselectedThemeId=3\n") != std::string::npos; }, 30000))
            << share.bytesOf("build.txt");
        const std::vector<std::string> names = share.names();
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), std::set<std::string>{"build.txt"});
    }
}

// The window, 992 by 700, on the store at `path`; not yet started.
std::unique_ptr<Application> windowOn(const std::string& path) {
    StartOptions o;
    o.maximize = false;
    o.width = 992;
    o.height = 700;
    o.settingsFile = QString::fromStdString(path);
    return std::make_unique<Application>(o);
}

// A store whose read answers late (a disk spinning up, a network home): the
// window starts at once with the defaults; what the store holds is made
// current when its read comes, and what was picked meanwhile wins, set in what
// the store holds and saved. Only one silent for several seconds is told as one
// that does not answer; its late answer is taken all the same, and said to be:
// the red bar goes at the answer, and the window turns to the store's language
// before the bar that says it answered, which reads in that language.
TEST(SettingsRead, AReadThatAnswersLateIsTakenWhenItComesAndChoicesMadeMeanwhileWin) {
    testing::qtApp();
    struct Case {
        int answersAfterMs;  // its reads; 60 s: answered by the test once the red bar is up
        bool told;
    };
    const Case cases[] = {{800, false}, {3000, false}, {60000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answersAfterMs);
        testing::StalledFileSystem share("", c.answersAfterMs);
        REQUIRE_MOUNT(share);
        const std::string path = share.folder() + "/late.ini";  // its reads are held
        const std::string before = "[General]\nlocale=ja_JP\nselectedThemeId=3\nzzz=1\n";
        ASSERT_TRUE(put(path, before));
        auto application = windowOn(path);
        ASSERT_TRUE(application->start());
        std::vector<std::pair<view::SnackKind, std::string>> snacks;
        application->services().watch.snack = [&](const std::string& text, view::SnackKind kind) {
            snacks.emplace_back(kind, text);
        };
        view::Store& store = application->store();
        // Each time the bar shows or goes, with the window's language then.
        std::vector<std::pair<bool, view::Locale>> bar;
        QQuickItem* snackBar = application->window()->findChild<QQuickItem*>(QStringLiteral("snackbar"));
        ASSERT_NE(snackBar, nullptr);
        QObject::connect(snackBar, &QQuickItem::visibleChanged, snackBar,
                         [&] { bar.emplace_back(snackBar->isVisible(), store.locale()); });
        // Picked before the read's answer is taken: nothing has run since the
        // start (on a busy machine the window's own load may outlast 0.8 s).
        store.setThemeIndex(7);
        std::vector<std::pair<view::SnackKind, std::string>> told;
        if (c.told) {
            told = {{view::SnackKind::Error,
                     "Error: could not read the settings " + path +
                         " yet: the file does not answer. The defaults are used until it answers; the language and "
                         "character you pick are saved then"},
                    {view::SnackKind::Plain, "ファイルが応答しました：設定ファイル" + path + "を読み込みました"}};
            ASSERT_TRUE(waitUntil([&] { return !snacks.empty(); }, 30000));
            EXPECT_EQ(snacks.front(), told.front());
            EXPECT_EQ(share.bytesOf("late.ini"), before) << "written before the store answered";
            share.answerReads();
        }
        EXPECT_TRUE(waitUntil([&] { return store.locale() == view::Locale{"ja", "", "JP"}; }, 30000));
        EXPECT_EQ(store.themeIndex(), 7);
        const std::string after = "[General]\nlocale=ja_JP\nselectedThemeId=7\nzzz=1\n";
        EXPECT_TRUE(waitUntil([&] { return share.bytesOf("late.ini") == after; }, 30000))
            << share.bytesOf("late.ini");
        EXPECT_TRUE(waitUntil([&] { return application->settingsStore().answered(); }, 30000));
        EXPECT_EQ(snacks, told);
        if (c.told) {
            const view::Locale en = view::english(), ja{"ja", "", "JP"};
            ASSERT_GE(bar.size(), 3u);
            EXPECT_EQ(std::vector(bar.begin(), bar.begin() + 3),
                      (std::vector<std::pair<bool, view::Locale>>{{true, en}, {false, en}, {true, ja}}));
        }
    }
}

// A store another program replaced while its read was held (a sync tool, another
// instance's save): at the answer the store is looked at again, and the file
// there now is read. Its language is made current, and the character picked
// meanwhile is set in it and saved.
TEST(SettingsRead, AStoreReplacedWhileItsReadWasHeldIsReadAgainAtTheAnswer) {
    testing::qtApp();
    testing::StalledFileSystem share("", 60000);
    REQUIRE_MOUNT(share);
    const std::string path = share.folder() + "/late.ini";  // its first read is held
    ASSERT_TRUE(put(path, "[General]\nlocale=ja_JP\nselectedThemeId=3\n"));
    auto application = windowOn(path);
    ASSERT_TRUE(application->start());
    view::Store& store = application->store();
    ASSERT_TRUE(waitUntil([&] { return share.readsAsked() > 0; }, 30000));
    // Written beside it and renamed over it, as a save is.
    ASSERT_TRUE(put(share.folder() + "/new.ini", "[General]\nlocale=zh_Hans_CN\nselectedThemeId=9\n"));
    ASSERT_EQ(::rename((share.folder() + "/new.ini").c_str(), path.c_str()), 0) << std::strerror(errno);
    store.setThemeIndex(7);
    share.answerReads();
    EXPECT_TRUE(waitUntil([&] { return store.locale() == view::Locale{"zh", "Hans", "CN"}; }, 30000));
    EXPECT_EQ(store.themeIndex(), 7);
    const std::string after = "[General]\nlocale=zh_Hans_CN\nselectedThemeId=7\n";
    EXPECT_TRUE(waitUntil([&] { return share.bytesOf("late.ini") == after; }, 30000)) << share.bytesOf("late.ini");
    EXPECT_TRUE(waitUntil([&] { return application->settingsStore().answered(); }, 30000));
    EXPECT_EQ(store.locale(), (view::Locale{"zh", "Hans", "CN"}));
}

// A read of the store sees every save of its process made before it: one whose
// file has the size and the time of what was read before (a clock coarser than
// two saves), and one still on its way when the read is asked.
TEST(SettingsRead, AReadSeesEverySaveMadeBeforeIt) {
    testing::qtApp();
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("settings.ini"));
    SettingsStore(store).saveThemeIndex(5);
    struct stat first {};
    ASSERT_EQ(::stat(QFile::encodeName(store).constData(), &first), 0);
    {
        SettingsStore read(store);
        EXPECT_EQ(read.themeIndex(), 5);
        read.saveThemeIndex(3);
    }
    const timespec times[2] = {first.st_atim, first.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(store).constData(), times, 0), 0);
    EXPECT_EQ(SettingsStore(store).themeIndex(), 3);

    testing::StalledFileSystem share(share::buildText(calc::MyHomePageState{}), 60000);
    REQUIRE_MOUNT(share);
    const QString slow = QString::fromStdString(share.folder() + "/slow.ini");  // its writes are held
    {
        SettingsStore held(slow);
        held.quitWait = std::chrono::milliseconds(0);
        held.saveLocale(view::Locale{"ja", "", "JP"});
        ASSERT_TRUE(waitUntil([&] { return share.writesHeld() > 0; }, 10000));
    }
    // The share answers a moment after the next read is asked: a read that did
    // not wait for the save would have read the store by then.
    std::atomic<bool> reading{false};
    std::thread answer([&] {
        while (!reading) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        share.answerWrites();
    });
    reading = true;
    SettingsStore next(slow);
    answer.join();
    EXPECT_EQ(next.locale(), std::optional<std::string>("ja_JP"));
}

}  // namespace
}  // namespace app
