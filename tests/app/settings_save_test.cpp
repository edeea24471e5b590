// The settings store's saves that do not land as asked: a store that cannot be
// written, a rename answered with an error, a full disk, each said once in red;
// and saves that land in order, two writers of one process keeping each
// other's keys.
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
#include <algorithm>
#include <bit>
#include <chrono>
#include <map>
#include <memory>
#include <vector>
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
#include "interruption_clock.h"
#include "file_helpers.h"
#include "layout_window.h"
#include "small_disk.h"
#include "share/buildtext.h"
#include "stalled_fs.h"

namespace app {
namespace {

using testing::bytesOf;
using testing::countOf;
using testing::namesIn;
using testing::put;
using testing::waitUntil;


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

TEST(SettingsSave, OneThatCannotBeWrittenSaysOnceInRedThatChoicesAreNotKept) {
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
        EXPECT_EQ(countOf(out.str(), "snack error: "), 1) << out.str();
        EXPECT_NE(out.str().find(snack), std::string::npos) << out.str();
        EXPECT_EQ(
            countOf(out.str(), "log: settings: cannot save " + path +
                                   ": Read-only file system; the language and character chosen will not be kept\n"),
            1)
            << out.str();
        EXPECT_EQ(store.content(), stored);
    }
}

// The store's rename is made, then answered with an error: what lies at the
// store's name says what became of the save. The file written: nothing to
// tell, and its folder synced. Nothing that can be told: the red bar says so, in the player's
// language.
TEST(SettingsSave, ARenameAnsweredWithAnErrorIsLookedAt) {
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
            EXPECT_EQ(disk.files(),
                      (std::map<std::string, std::string>{
                          {"old.txt", std::string(c.stored) + "selectedThemeId=" +
                                          std::to_string(calc::data::findCharacter("raiden")->color) + "\n"}}));
        }
    }
}

// A full disk: no inode for a file beside the store, or no block for its text.
// The red bar gives the system's reason in the player's language, the store is
// as it was and nothing is left beside it.
TEST(SettingsSave, OnAFullDiskTheRedBarSaysWhyAndTheStoreIsAsItWas) {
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
        EXPECT_EQ(countOf(out.str(), "snack error: "), 1) << out.str();
        EXPECT_NE(out.str().find(QString::fromUtf8(c.snack).arg(QString::fromStdString(path)).toStdString()),
                  std::string::npos)
            << out.str();
        EXPECT_EQ(
            countOf(out.str(), "log: settings: cannot save " + path +
                                   ": No space left on device; the language and character chosen will not be kept\n"),
            1)
            << out.str();
        EXPECT_EQ(bytesOf(path), c.stored.value_or(testing::kUnreadable));
        EXPECT_EQ(namesIn(disk.folder()), names);
    }
}

// The store in a window of its own on the test's file system, each save's red
// bars and console lines noted.
struct StoreWindow {
    explicit StoreWindow(const std::string& path, std::chrono::milliseconds answer = std::chrono::seconds(5)) {
        testing::qtApp();
        StartOptions o;
        o.maximize = false;
        o.width = 992;
        o.height = 700;
        o.settingsFile = QString::fromStdString(path);
        o.settingsAnswer = answer;
        application = std::make_unique<Application>(o);
        started = application->start();
        if (!started) return;
        application->services().watch.snack = [this](const std::string& text, view::SnackKind kind) {
            if (kind == view::SnackKind::Error) snacks.push_back(text);
        };
        application->services().watch.log = [this](const std::string& line) { logs.push_back(line); };
    }
    // Picks the character: its theme index, as the store keeps it.
    std::string pick(const char* character) {
        const int theme = calc::data::findCharacter(character)->color;
        application->store().setThemeIndex(theme);
        return std::to_string(theme);
    }
    bool logged(const std::string& line) const { return std::find(logs.begin(), logs.end(), line) != logs.end(); }

    std::unique_ptr<Application> application;
    bool started = false;
    std::vector<std::string> snacks, logs;
};

// A call of the store's read or save that the system interrupts (a signal on a
// share mounted with NFS's intr, CIFS, sshfs) is made again: the pick is saved
// and nothing is said. A save that fails all the same is told in red, and the
// next pick is saved as any other.
TEST(SettingsSave, AnInterruptedCallIsMadeAgainAndAFailedSaveKeepsNoLaterPickUnsaved) {
    using F = testing::FailingFileSystem;
    const std::string stored = "[General]\nlocale=en\n";
    struct Case {
        const char* name;
        F::Faults faults;
        const char* snack;  // the first save's; %1 the file
    };
    const Case cases[] = {
        {"the create", {.failCalls = F::kCreate, .callErrors = 1}, ""},
        {"a write", {.failCalls = F::kWrite, .callErrors = 1}, ""},
        {"the sync", {.failCalls = F::kFsync, .callErrors = 1}, ""},
        {"the rename", {.failCalls = F::kRename, .callErrors = 1}, ""},
        // The read at the start and the save's each.
        {"the store's open and read", {.failCalls = F::kOpen | F::kRead, .callErrors = 2}, ""},
        {"a create that fails once",
         {.failCalls = F::kCreate, .callError = EIO, .callErrors = 1},
         "Error: could not save the settings %1: Input/output error. The language and character you pick will not "
         "be kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        F disk(stored, c.faults);
        REQUIRE_MOUNT(disk);
        const std::string path = disk.path("old.txt");
        StoreWindow window(path);
        ASSERT_TRUE(window.started);
        const std::map<std::string, std::string> before{{"old.txt", stored}};
        const std::string raiden = window.pick("raiden");
        const std::map<std::string, std::string> first{{"old.txt", stored + "selectedThemeId=" + raiden + "\n"}};
        ASSERT_TRUE(waitUntil([&] { return window.application->settingsStore().answered(); }, 30000));
        EXPECT_EQ(disk.files(), *c.snack ? before : first);
        EXPECT_EQ(
            window.snacks,
            *c.snack
                ? std::vector<std::string>{QString::fromUtf8(c.snack).arg(QString::fromStdString(path)).toStdString()}
                : std::vector<std::string>{});
        EXPECT_EQ(disk.callsFailed(), c.faults.callErrors * std::popcount(c.faults.failCalls));
        const std::string xiao = window.pick("xiao");
        const std::map<std::string, std::string> second{{"old.txt", stored + "selectedThemeId=" + xiao + "\n"}};
        EXPECT_TRUE(waitUntil([&] { return disk.files() == second; }, 30000)) << disk.files()["old.txt"];
    }
}

// A share that interrupts every write of the store: asked again until the
// player has been told the save does not answer, then at a slow pace, and
// given up after the bound: said in red and on the console, as a save that
// cannot be written is. The store is as it was, nothing beside it.
TEST(SettingsSave, AShareThatInterruptsEveryWriteIsGivenUpAfterTheBoundAndSaidSo) {
    using F = testing::FailingFileSystem;
    const std::string stored = "[General]\nlocale=en\n";
    F disk(stored, {.failCalls = F::kWrite});
    REQUIRE_MOUNT(disk);
    const std::string path = disk.path("old.txt");
    testing::HeldInterruptions clock;
    StoreWindow window(path, std::chrono::milliseconds(300));
    ASSERT_TRUE(window.started);
    window.pick("raiden");
    // The bound runs once the player has been told.
    ASSERT_TRUE(waitUntil([&] { return !window.snacks.empty(); }, 30000));
    clock.letGo();
    EXPECT_TRUE(waitUntil([&] { return window.snacks.size() == 2; }, 30000));
    EXPECT_EQ(window.snacks,
              (std::vector<std::string>{
                  "Error: could not save the settings " + path +
                      " yet: the file does not answer. The language and character you pick are saved once it answers",
                  "Error: could not save the settings " + path +
                      ": Interrupted system call. The language and character you pick will not be kept"}));
    EXPECT_TRUE(window.logged("settings: cannot save " + path +
                              ": Interrupted system call; the language and character chosen will not be kept"));
    EXPECT_TRUE(waitUntil([&] { return window.application->settingsStore().answered(); }, 30000));
    EXPECT_EQ(disk.files(), (std::map<std::string, std::string>{{"old.txt", stored}}));
}

// The kept script of settings given before the first action, run again and
// again: each save lands before the next read of the store, and two saves of
// one process never drop each other's keys.
TEST(SettingsSave, SettingsGivenBeforeTheStartLandInOrder) {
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
TEST(SettingsSave, TwoWritersOfOneProcessKeepEachOthersKeys) {
    testing::FailingFileSystem disk("[General]\nlocale=en\n", {.holdRenames = true});
    REQUIRE_MOUNT(disk);
    testing::qtApp();
    const QString path = QString::fromStdString(disk.path("old.txt"));
    SettingsStore language(path), theme(path);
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

}  // namespace
}  // namespace app
