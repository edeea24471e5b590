// The settings store as a player meets it when it is not an ordinary file: a
// named pipe or a file on a share that does not answer gives the window at once
// with the defaults, a console line and a red bar that says so; a store that
// cannot be written says once, in red, that the choices will not be kept.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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
using testing::namesIn;
using testing::put;
using testing::waitUntil;

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(SettingsStore, OneThatCannotBeReadGivesTheWindowAtOnceWithTheDefaultsAndSaysWhy) {
    testing::StalledFileSystem share(share::buildText(calc::MyHomePageState{}), 60000);
    QTemporaryDir dir;
    const std::string pipe = dir.filePath(QStringLiteral("settings.ini")).toStdString();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);
    struct Case {
        std::string store;
        const char* language;  // the system's: the store holds none that can be read
        std::string reason, snack;
    };
    std::vector<Case> cases{
        {pipe, "en_US.UTF-8", "it is not a plain file",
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
        {large, "ja_JP.UTF-8", "File too large",
         "snack error: エラー：設定ファイル" + large +
             "を読み込めません：ファイルが大きすぎます。既定の設定で始めます。選んだ言語とキャラクターは次回の起動時"
             "に引き継がれません\n"});
    if (share.unavailable().empty())
        cases.push_back(
            {share.file(), "ja_JP.UTF-8", "the file does not answer",
             "snack error: エラー：設定ファイル" + share.file() +
                 "を読み込めません：ファイルが応答しません。既定の設定で始めます。選んだ言語とキャラクターは次回の起動時"
                 "に引き継がれません\n"});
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
        EXPECT_EQ(count(out, "snack error: "), 1) << out;
        EXPECT_NE(out.find(c.snack), std::string::npos) << out;
        EXPECT_NE(out.find("log: settings: cannot read " + c.store + ": " + c.reason +
                           "; the defaults are used and nothing is saved\n"),
                  std::string::npos)
            << out;
    }
    // Nothing was written over them.
    struct stat st {};
    ASSERT_EQ(::stat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(QFileInfo(QString::fromStdString(large)).size(), 38 + 2100 * 1003);
    if (share.unavailable().empty()) {
        EXPECT_EQ(share.names(), std::vector<std::string>{"build.txt"});
    }
}

// A file system of the test's own, mounted read-only (a tmpfs, remounted),
// holding settings.ini; mounting needs the right to (root), else unavailable()
// says why.
class ReadOnlyStore {
public:
    explicit ReadOnlyStore(const std::string& content) {
        if (!dir_.isValid()) {
            why_ = "no folder to mount on";
            return;
        }
        const QByteArray folder = QFile::encodeName(dir_.path());
        if (::mount("vc-settings", folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) {
            why_ = std::string("a tmpfs cannot be mounted here: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
        QFile f(file());
        if (!f.open(QIODevice::WriteOnly) || f.write(content.data(), static_cast<qint64>(content.size())) < 0) {
            why_ = "settings.ini cannot be written";
            return;
        }
        f.close();
        if (::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            why_ = std::string("the tmpfs cannot be made read-only: ") + std::strerror(errno);
    }
    ~ReadOnlyStore() {
        if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    const std::string& unavailable() const { return why_; }
    QString file() const { return dir_.filePath(QStringLiteral("settings.ini")); }
    std::string content() const {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }

private:
    QTemporaryDir dir_;
    std::string why_;
    bool mounted_ = false;
};

TEST(SettingsStore, OneThatCannotBeWrittenSaysOnceInRedThatChoicesAreNotKept) {
    const std::string stored = "[General]\nlocale=en\n";
    struct Case {
        const char* picks;
        const char* snack;  // in the language of the moment the first choice is lost; %1 the file
    };
    const Case cases[] = {
        {"tap character-raiden\ntap language-ja\n",
         "snack error: Error: could not save the settings %1: Read-only file system. The language and character you "
         "pick will not be kept\n"},
        {"tap language-ja\ntap character-raiden\n",
         "snack error: エラー：設定ファイル%1を保存できません：読み取り専用のファイルシステムです。選んだ言語とキャラクターは次回"
         "の起動時に引き継がれません\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picks);
        ReadOnlyStore store(stored);
        REQUIRE_MOUNT(store);
        const std::string path = store.file().toStdString();
        const std::string snack = QString::fromUtf8(c.snack).arg(store.file()).toStdString();
        testing::qtApp();
        std::istringstream script(std::string("size 992 700\ntap menu\n") + c.picks + "back\nget currentcharacter\n");
        std::ostringstream out;
        drive::Options options;
        options.settingsFile = store.file();
        EXPECT_EQ(drive::run(script, out, options), 0) << out.str();
        EXPECT_NE(out.str().find("currentcharacter=raiden\n"), std::string::npos) << out.str();
        EXPECT_EQ(count(out.str(), "snack error: "), 1) << out.str();
        EXPECT_NE(out.str().find(snack), std::string::npos) << out.str();
        EXPECT_EQ(
            count(out.str(), "log: settings: cannot save " + path +
                                 ": Read-only file system; the language and character chosen will not be kept\n"),
            1)
            << out.str();
        EXPECT_EQ(store.content(), stored);
    }
}


// The theme index the store keeps for a character.
int themeOf(std::string_view character) {
    for (int i = 0; i < calc::data::kThemeCount; ++i)
        if (calc::data::themecharacter(i) == character) return i;
    return -1;
}

// The store's rename is made, then answered with an error: what lies at the
// store's name says what became of the save. The file written: nothing to
// tell, and its folder synced. Nothing that can be told: the red bar says so, in the player's
// language.
TEST(SettingsStore, ARenameAnsweredWithAnErrorIsLookedAt) {
    using Faults = testing::FailingFileSystem::Faults;
    struct Case {
        const char* stored;
        Faults faults;
        const char* snack;  // %1: the file; "" for none
    };
    const Case cases[] = {
        {"[General]\nlocale=en\n", {.renameError = ENOENT}, ""},
        {"[General]\nlocale=en\n",
         {.renameError = EIO, .renameLoses = true},
         "snack error: Error: could not tell whether the settings %1 were saved: Input/output error. The language and "
         "character you pick may not be kept\n"},
        {"[General]\nlocale=zh_Hans_CN\n",
         {.renameError = EIO, .renameLoses = true},
         "snack error: 错误：无法确定设置文件 %1 是否已保存：输入/输出错误。所选的语言和角色在下次启动时可能不会保留\n"},
        {"[General]\nlocale=ja_JP\n",
         {.renameError = EIO, .renameLoses = true},
         "snack error: エラー：設定ファイル%1が保存されたかどうか分かりません：入出力エラーです。選んだ言語とキャラクターは次回の起動時に"
         "引き継がれないかもしれません\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.snack);
        testing::FailingFileSystem disk(c.stored, c.faults);
        REQUIRE_MOUNT(disk);
        const QString path = QString::fromStdString(disk.path("old.txt"));
        testing::qtApp();
        std::istringstream script("size 992 700\ntap menu\ntap character-raiden\nback\nget currentcharacter\n");
        std::ostringstream out;
        drive::Options options;
        options.settingsFile = path;
        EXPECT_EQ(drive::run(script, out, options), 0) << out.str();
        EXPECT_NE(out.str().find("currentcharacter=raiden\n"), std::string::npos) << out.str();
        if (*c.snack) {
            EXPECT_NE(out.str().find(QString::fromUtf8(c.snack).arg(path).toStdString()), std::string::npos)
                << out.str();
            EXPECT_NE(out.str().find("log: settings: cannot save " + path.toStdString() +
                                     ": Input/output error; whether the language and character chosen are kept is "
                                     "not known\n"),
                      std::string::npos)
                << out.str();
        } else {
            EXPECT_EQ(out.str().find("snack error"), std::string::npos) << out.str();
            // The store's new name lasts: its folder is synced after the rename.
            const std::vector<std::string> calls = disk.calls();
            const auto rename = std::find_if(calls.begin(), calls.end(),
                                             [](const std::string& call) { return call.ends_with(" old.txt"); });
            EXPECT_NE(std::find(rename, calls.end(), "fsyncdir"), calls.end());
            EXPECT_EQ(
                disk.files(),
                (std::map<std::string, std::string>{{"old.txt", std::string(c.stored) + "selectedThemeId=" +
                                                                    std::to_string(themeOf("raiden")) + "\n"}}));
        }
    }
}

// A full disk: no inode for a file beside the store, or no block for its text.
// The red bar gives the system's reason in the player's language, the store is
// as it was and nothing is left beside it.
TEST(SettingsStore, OnAFullDiskTheRedBarSaysWhyAndTheStoreIsAsItWas) {
    struct Case {
        std::optional<std::string> stored;  // none: the first save makes the store
        bool inodeLeft;                     // one inode free, so that the write is what fails
        const char* snack;                  // %1: the file
    };
    const Case cases[] = {
        {std::nullopt, false,
         "snack error: Error: could not save the settings %1: No space left on device. The language and character you "
         "pick will not be kept\n"},
        {"[General]\nlocale=en\n", false,
         "snack error: Error: could not save the settings %1: No space left on device. The language and character you "
         "pick will not be kept\n"},
        {"[General]\nlocale=zh_Hans_CN\nselectedThemeId=0\n", true,
         "snack error: 错误：无法保存设置文件 %1：磁盘空间不足。所选的语言和角色在下次启动时不会保留\n"},
        {"[General]\nlocale=ja_JP\n", true,
         "snack error: エラー：設定ファイル%1を保存できません：ディスクの空き容量が足りません。選んだ言語とキャラクターは次回の起動時に引き継がれません\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or(testing::kUnreadable) + (c.inodeLeft ? " one inode left" : ""));
        testing::SmallDisk disk(2, 64);
        REQUIRE_MOUNT(disk);
        const std::string path = disk.path("settings.ini");
        ASSERT_TRUE(!c.stored || put(path, *c.stored));
        disk.fill();
        ASSERT_TRUE(!c.inodeLeft || ::unlink(disk.path("i0").c_str()) == 0);
        const std::set<std::string> names = namesIn(disk.folder());
        testing::qtApp();
        std::istringstream script("size 992 700\ntap menu\ntap character-raiden\nback\nget currentcharacter\n");
        std::ostringstream out;
        drive::Options options;
        options.settingsFile = QString::fromStdString(path);
        EXPECT_EQ(drive::run(script, out, options), 0) << out.str();
        EXPECT_NE(out.str().find("currentcharacter=raiden\n"), std::string::npos) << out.str();
        EXPECT_EQ(count(out.str(), "snack error: "), 1) << out.str();
        EXPECT_NE(out.str().find(QString::fromUtf8(c.snack).arg(QString::fromStdString(path)).toStdString()),
                  std::string::npos)
            << out.str();
        EXPECT_EQ(
            count(out.str(), "log: settings: cannot save " + path +
                                 ": No space left on device; the language and character chosen will not be kept\n"),
            1)
            << out.str();
        EXPECT_EQ(bytesOf(path), c.stored.value_or(testing::kUnreadable));
        EXPECT_EQ(namesIn(disk.folder()), names);
    }
}


// The share stops answering the store's writes in mid-use: the window takes
// taps and keys all the while, says so once in red, and what was chosen
// meanwhile, the latest of it, is on the share once it answers, though the
// window has gone by then.
TEST(SettingsStore, SavesTheShareHoldsLeaveTheWindowFreeAndAreWrittenWhenItAnswers) {
    testing::StalledFileSystem share(share::buildText(calc::MyHomePageState{}), 60000);
    REQUIRE_MOUNT(share);
    testing::qtApp();
    const std::string path = share.folder() + "/slow.ini";  // its writes are held; made, it is read at once
    StartOptions o;
    o.maximize = false;
    o.width = 992;
    o.height = 700;
    o.settingsFile = QString::fromStdString(path);
    o.settingsAnswer = std::chrono::milliseconds(300);
    auto application = std::make_unique<Application>(o);
    ASSERT_TRUE(application->start());
    auto driver = std::make_unique<testing::Driver>(*application);
    std::vector<std::string> snacks;
    application->services().watch.snack = [&](const std::string& text, view::SnackKind kind) {
        if (kind == view::SnackKind::Error) snacks.push_back(text);
    };
    std::vector<std::string> logs;
    application->services().watch.log = [&](const std::string& line) { logs.push_back(line); };
    view::Store& store = application->store();
    auto tap = [&](const char* key) {
        QQuickItem* it = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (it = driver->item(key)) && it->isVisible(); })) << key;
        ASSERT_TRUE(driver->waitStill()) << key;
        driver->click(it);
    };
    auto drawerOpen = [&] { return application->renderer().topPopup() != nullptr; };

    driver->click(driver->item("appbar")->findChild<QQuickItem*>(QStringLiteral("menubutton")));
    ASSERT_TRUE(waitUntil(drawerOpen));
    tap("language-ja");
    ASSERT_TRUE(waitUntil([&] { return share.writesHeld() > 0; }, 10000));
    // Held: the window still takes taps and keys.
    tap("character-raiden");
    EXPECT_TRUE(waitUntil([&] { return store.state().currentcharacter == "raiden"; }));
    const int theme = store.themeIndex();
    tap("language-en");
    tap("language-ja");
    driver->key(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !drawerOpen(); }));
    const std::string snack =
        "エラー：設定ファイル" + path +
        "をまだ保存できません：ファイルが応答しません。ファイルが応答したら、選んだ言語とキャラクターを保存します";
    EXPECT_TRUE(waitUntil([&] { return !snacks.empty(); }, 10000));
    EXPECT_EQ(snacks, std::vector<std::string>{snack});
    EXPECT_NE(std::find(logs.begin(), logs.end(),
                        "settings: cannot save " + path +
                            ": the file does not answer; what is chosen is saved once it answers"),
              logs.end());
    EXPECT_EQ(share.bytesOf("slow.ini"), "") << "written before the share answered";

    // The window goes while the share still holds the write: a bounded wait.
    driver.reset();
    application.reset();
    EXPECT_EQ(share.bytesOf("slow.ini"), "");
    share.answerWrites();
    const std::string saved = "selectedThemeId=" + std::to_string(theme);
    std::string bytes;
    EXPECT_TRUE(waitUntil(
        [&] {
            bytes = share.bytesOf("slow.ini");
            return bytes.find("locale=ja_JP") != std::string::npos && bytes.find(saved) != std::string::npos;
        },
        30000))
        << bytes;
}

// Another program holds the store locked (a backup or sync tool): a choice
// waits for the lock, and the red bar says, in the player's language, that
// another program is using the file and that the choice is saved once it lets
// go of it; so it is, once the lock is let go.
TEST(SettingsStore, AStoreAnotherProgramHoldsLockedIsSaidToBeInUseAndSavedOnceLetGo) {
    struct Case {
        const char* locale;
        const char* snack;  // %1: the file
    };
    const Case cases[] = {
        {"en",
         "Error: could not save the settings %1 yet: another program is using the file. The language and character "
         "you pick are saved once that program lets go of it"},
        {"zh_Hans_CN",
         "错误：暂时无法保存设置文件 %1：另一个程序正在使用该文件。该程序释放文件后将保存所选的语言和角色"},
        {"ja_JP",
         "エラー：設定ファイル%1をまだ保存できません：別のプログラムがファイルを使用しています。そのプログラムがファイルを"
         "解放したら、選んだ言語とキャラクターを保存します"},
    };
    testing::qtApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("settings.ini"));
        const std::string path = file.toStdString(), before = "[General]\nlocale=" + std::string(c.locale) + "\n";
        ASSERT_TRUE(put(path, before));
        // The other program's lock: an open of the file of its own, which
        // flock treats as another holder, as it does another process.
        const int other = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(other, 0);
        ASSERT_EQ(::flock(other, LOCK_EX), 0);
        StartOptions o;
        o.maximize = false;
        o.width = 992;
        o.height = 700;
        o.settingsFile = file;
        o.settingsAnswer = std::chrono::milliseconds(300);
        auto application = std::make_unique<Application>(o);
        ASSERT_TRUE(application->start());
        testing::Driver driver(*application);
        std::vector<std::string> snacks, logs;
        application->services().watch.snack = [&](const std::string& text, view::SnackKind kind) {
            if (kind == view::SnackKind::Error) snacks.push_back(text);
        };
        application->services().watch.log = [&](const std::string& line) { logs.push_back(line); };
        driver.click(driver.item("appbar")->findChild<QQuickItem*>(QStringLiteral("menubutton")));
        QQuickItem* raiden = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (raiden = driver.item("character-raiden")) && raiden->isVisible(); }));
        ASSERT_TRUE(driver.waitStill());
        driver.click(raiden);
        EXPECT_TRUE(waitUntil([&] { return !snacks.empty(); }, 10000));
        EXPECT_EQ(snacks, std::vector<std::string>{QString::fromUtf8(c.snack).arg(file).toStdString()});
        EXPECT_NE(std::find(logs.begin(), logs.end(),
                            "settings: cannot save " + path +
                                ": another program is using the file; what is chosen is saved once that program "
                                "lets go of it"),
                  logs.end());
        EXPECT_EQ(bytesOf(path), before) << "written through the lock";
        ::close(other);
        const std::string after = before + "selectedThemeId=" + std::to_string(themeOf("raiden")) + "\n";
        EXPECT_TRUE(waitUntil([&] { return bytesOf(path) == after; }, 30000)) << bytesOf(path);
    }
}

// The kept script of settings given before the first action, run again and
// again: each save lands before the next read of the store, and two saves of
// one process never drop each other's keys.
TEST(SettingsStore, SettingsGivenBeforeTheStartLandInOrder) {
    std::ifstream in(std::string(VC_SOURCE_DIR) + "/tools/drive/scripts/settings-before-start.drive");
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(script.empty());
    testing::qtApp();
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE(run);
        QTemporaryDir dir;
        std::istringstream lines(script);
        std::ostringstream out;
        drive::Options options;
        options.settingsFile = dir.filePath(QStringLiteral("settings.ini"));
        EXPECT_EQ(drive::run(lines, out, options), 0) << out.str();
        EXPECT_NE(out.str().find("currentcharacter=raiden\n"), std::string::npos) << out.str();
        EXPECT_EQ(bytesOf(options.settingsFile.toStdString()),
                  "[General]\nlocale=ja_JP\nselectedThemeId=3\n\n[services]\nwebsite=https://a.example\n");
    }
}

// A read of the store sees every save of its process made before it: one whose
// file has the size and the time of what was read before (a clock coarser than
// two saves), and one still on its way when the read is asked.
TEST(SettingsStore, AReadSeesEverySaveMadeBeforeIt) {
    testing::qtApp();
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("settings.ini"));
    Preferences(store).saveThemeIndex(5);
    struct stat first {};
    ASSERT_EQ(::stat(QFile::encodeName(store).constData(), &first), 0);
    {
        Preferences read(store);
        EXPECT_EQ(read.themeIndex(), 5);
        read.saveThemeIndex(3);
    }
    const timespec times[2] = {first.st_atim, first.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(store).constData(), times, 0), 0);
    EXPECT_EQ(Preferences(store).themeIndex(), 3);

    testing::StalledFileSystem share(share::buildText(calc::MyHomePageState{}), 60000);
    REQUIRE_MOUNT(share);
    const QString slow = QString::fromStdString(share.folder() + "/slow.ini");  // its writes are held
    {
        Preferences held(slow);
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
    Preferences next(slow);
    answer.join();
    EXPECT_EQ(next.locale(), std::optional<std::string>("ja_JP"));
}

// Whether a thread of this process waits for a lock on the file at `path`
// (the kernel's list of locks names each waiter, after "->").
bool waitsForALockOn(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    char file[64];
    std::snprintf(file, sizeof file, " %d %02x:%02x:%lu ", static_cast<int>(::getpid()), ::major(st.st_dev),
                  ::minor(st.st_dev), static_cast<unsigned long>(st.st_ino));
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);)
        if (line.find("-> FLOCK") != std::string::npos && line.find(file) != std::string::npos) return true;
    return false;
}

// Two stores of one process save at once, one the language, the other the
// theme, while the share holds the first one's rename: the second waits for
// the lock the first holds through it and sets its key in what the first left
// (had it read the store before the rename landed, its own rename would drop
// the language).
TEST(SettingsStore, TwoWritersOfOneProcessKeepEachOthersKeys) {
    testing::FailingFileSystem disk("[General]\nlocale=en\n", {.holdRenames = true});
    REQUIRE_MOUNT(disk);
    testing::qtApp();
    const QString path = QString::fromStdString(disk.path("old.txt"));
    Preferences language(path), theme(path);
    language.quitWait = theme.quitWait = std::chrono::milliseconds(30000);
    language.saveLocale(view::Locale{"ja", "", "JP"});
    ASSERT_TRUE(waitUntil([&] { return disk.renamesHeld() == 1; }, 30000));
    theme.saveThemeIndex(3);
    ASSERT_TRUE(waitUntil([&] { return waitsForALockOn(disk.path("old.txt")); }, 30000));
    disk.letRenamesGo();
    const std::string both = "[General]\nlocale=ja_JP\nselectedThemeId=3\n";
    const std::map<std::string, std::string> left{{"old.txt", both}};
    EXPECT_TRUE(waitUntil([&] { return disk.files() == left; }, 30000)) << disk.files()["old.txt"];
}


// A driver's script given a few lines at a time: a named pipe, which the
// driver reads as its script file until it is closed here.
class ScriptPipe {
public:
    explicit ScriptPipe(const QString& path) : path_(path) {
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) == 0)
            fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    }
    ~ScriptPipe() { close(); }
    bool ready() const { return fd_ >= 0; }
    const QString& path() const { return path_; }
    void say(const std::string& lines) {
        ASSERT_EQ(::write(fd_, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    QString path_;
    int fd_ = -1;
};

// Two instances of the application keep their store on a share that freezes
// while each saves a choice, one the language, the other the character, then
// thaws slow to rename; with both windows still open, the store comes to hold
// both choices, and nothing is left beside it.
TEST(SettingsStoreTwo, TwoInstancesSavingWhileTheShareIsFrozenKeepBothChoices) {
    testing::StalledFileSystem share(share::buildText(calc::MyHomePageState{}), 60000);
    REQUIRE_MOUNT(share);
    const std::string store = share.folder() + "/s.ini";
    ASSERT_TRUE(put(share.folder() + "/seed.ini", "[General]\nlocale=en\nselectedThemeId=1\n"));
    ASSERT_EQ(::rename((share.folder() + "/seed.ini").c_str(), store.c_str()), 0) << std::strerror(errno);
    QTemporaryDir dir;
    ScriptPipe scripts[] = {ScriptPipe(dir.filePath(QStringLiteral("a"))),
                            ScriptPipe(dir.filePath(QStringLiteral("b")))};
    std::vector<std::unique_ptr<testing::DriveProcess>> drives;
    for (ScriptPipe& script : scripts) {
        ASSERT_TRUE(script.ready());
        drives.push_back(std::make_unique<testing::DriveProcess>(
            "", QStringList{QStringLiteral("--settings"), QString::fromStdString(store), script.path()}));
        ASSERT_TRUE(drives.back()->started());
        script.say("size 992 700\ntap menu\nget currentcharacter\n");
    }
    for (const auto& drive : drives)
        ASSERT_TRUE(waitUntil([&] { return drive->printed().find("currentcharacter=") != std::string::npos; }, 60000))
            << drive->printed();
    share.freeze();
    scripts[0].say("tap language-ja\n");
    scripts[1].say("tap character-raiden\n");
    // Both saves wait on the share.
    const std::set<int> both{static_cast<int>(drives[0]->pid()), static_cast<int>(drives[1]->pid())};
    ASSERT_TRUE(waitUntil([&] { return share.frozenProcesses() == both; }, 60000));
    // It thaws slow to rename: the first save's rename is held a while, time
    // for the other to come as far as it can (had it read the store before the
    // rename landed, it would drop the first one's key).
    share.thaw(false);
    ASSERT_TRUE(waitUntil([&] { return !share.frozenProcesses().empty(); }, 30000));
    waitUntil([&] { return share.frozenProcesses() == both; }, 2000);
    share.thaw();
    const std::string saved = "[General]\nlocale=ja_JP\nselectedThemeId=" + std::to_string(themeOf("raiden")) + "\n";
    EXPECT_TRUE(waitUntil([&] { return share.bytesOf("s.ini") == saved; }, 30000)) << share.bytesOf("s.ini");
    for (std::size_t i = 0; i < drives.size(); ++i) {
        scripts[i].close();
        EXPECT_TRUE(drives[i]->finish(30000)) << drives[i]->printed();
        EXPECT_TRUE(drives[i]->endedWell()) << drives[i]->printed();
        EXPECT_EQ(drives[i]->printed().find("will not be kept"), std::string::npos) << drives[i]->printed();
    }
    EXPECT_EQ(share.bytesOf("s.ini"), saved);
    EXPECT_EQ(share.names(), (std::vector<std::string>{"build.txt", "s.ini"}));
}


// The application ends while the share holds a save of the store, after the red
// bar said that the choices are saved once it answers: its window closed (the
// script's end), SIGTERM, SIGKILL. Once the share answers, the store holds the
// language and character picked last and the rest as it was, and no other file
// of ours is left beside it.
TEST(SettingsStoreQuit, ChoicesHeldByTheShareAreSavedOnceItAnswersThoughTheProcessHasEnded) {
    struct Case {
        int signal;  // 0: the script ends, as a closed window does
        const char *before, *language, *character, *after;
        const char* snack;  // %1: the file
    };
    const Case cases[] = {
        {0, "en", "ja", "raiden", "ja_JP",
         "snack error: エラー：設定ファイル%1をまだ保存できません：ファイルが応答しません。ファイルが応答したら、選んだ言語とキャラクターを保存します\n"},
        {SIGTERM, "en", "zh", "xiao", "zh_Hans_CN",
         "snack error: 错误：暂时无法保存设置文件 %1：文件没有响应。文件响应后将保存所选的语言和角色\n"},
        {SIGKILL, "ja_JP", "en", "hutao", "en",
         "snack error: Error: could not save the settings %1 yet: the file does not answer. The language and character "
         "you pick are saved once it answers\n"},
    };
    const std::string services = "\n[services]\nwebsite=https://a.example\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal ? ::strsignal(c.signal) : "the script's end");
        testing::StalledFileSystem share(share::buildText(calc::MyHomePageState{}), 60000);
        REQUIRE_MOUNT(share);
        // The store's own writes answer at once; those of a file named slow... are held.
        const std::string store = share.folder() + "/slow.ini",
                          before = "[General]\nlocale=" + std::string(c.before) + "\nselectedThemeId=1\n" + services;
        ASSERT_TRUE(put(share.folder() + "/seed.ini", before));
        ASSERT_EQ(::rename((share.folder() + "/seed.ini").c_str(), store.c_str()), 0) << std::strerror(errno);
        std::string script = "size 992 700\ntap menu\ntap language-" + std::string(c.language) + "\ntap character-" +
                             c.character + "\nget currentcharacter\n";
        // Kept going until the signal comes.
        for (int i = 0; c.signal && i < 300; ++i) script += "hold heading-languages 100\n";
        testing::DriveProcess drive(script, {QStringLiteral("--settings"), QString::fromStdString(store)});
        ASSERT_TRUE(drive.started());
        const std::string snack = QString::fromUtf8(c.snack).arg(QString::fromStdString(store)).toStdString();
        // Both picked, and the player told.
        const std::string picked = "currentcharacter=" + std::string(c.character) + "\n";
        ASSERT_TRUE(testing::beforeTheShareAnswers(share, [&] {
            const std::string out = drive.printed();
            return out.find(snack) != std::string::npos && out.find(picked) != std::string::npos;
        })) << drive.printed();
        ASSERT_TRUE(!c.signal || ::kill(static_cast<pid_t>(drive.pid()), c.signal) == 0);
        EXPECT_TRUE(testing::beforeTheShareAnswers(share, [&] { return testing::mainThreadEnded(drive.pid()); }))
            << drive.printed();
        EXPECT_EQ(share.bytesOf("slow.ini"), before);
        EXPECT_EQ(share.names().size(), 3u) << "the store, and the file beside it whose write is held";
        share.answerWrites();
        EXPECT_TRUE(drive.finish(20000)) << drive.printed();
        const std::string after = "[General]\nlocale=" + std::string(c.after) +
                                  "\nselectedThemeId=" + std::to_string(themeOf(c.character)) + "\n" + services;
        EXPECT_TRUE(waitUntil([&] { return share.bytesOf("slow.ini") == after; }, 20000))
            << share.bytesOf("slow.ini");
        EXPECT_TRUE(waitUntil(
            [&] {
                return share.names() == std::vector<std::string>{"build.txt", "slow.ini"};
            },
            20000));
        EXPECT_EQ(drive.endedWell(), c.signal != SIGKILL) << drive.printed();
    }
}

}  // namespace
}  // namespace app
