// Saves of the settings store that a share or another program holds: the
// window stays free, the red bar says so and what becomes of the choices, and
// they land once the store answers or is let go, with two instances on one
// store, and after the process has ended.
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
using testing::put;
using testing::waitUntil;


// The share stops answering the store's writes in mid-use: the window takes
// taps and keys all the while, says so once in red, and what was chosen
// meanwhile, the latest of it, is on the share once it answers, though the
// window has gone by then.
TEST(SettingsHeld, SavesTheShareHoldsLeaveTheWindowFreeAndAreWrittenWhenItAnswers) {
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
TEST(SettingsHeld, AStoreAnotherProgramHoldsLockedIsSaidToBeInUseAndSavedOnceLetGo) {
    struct Case {
        const char* locale;
        const char* snack;  // %1: the file
        const char* saved;  // once it is let go
    };
    const Case cases[] = {
        {"en",
         "Error: could not save the settings %1 yet: another program is using the file. The language and character "
         "you pick are saved once that program lets go of it",
         "The file answered: %1 is saved"},
        {"zh_Hans_CN",
         "错误：暂时无法保存设置文件 %1：另一个程序正在使用该文件。该程序释放文件后将保存所选的语言和角色",
         "文件已响应：%1 已保存"},
        {"ja_JP",
         "エラー：設定ファイル%1をまだ保存できません：別のプログラムがファイルを使用しています。そのプログラムがファイルを"
         "解放したら、選んだ言語とキャラクターを保存します",
         "ファイルが応答しました：%1を保存しました"},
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
        std::vector<std::string> snacks, plain, logs;
        application->services().watch.snack = [&](const std::string& text, view::SnackKind kind) {
            (kind == view::SnackKind::Error ? snacks : plain).push_back(text);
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
        const std::string after =
            before + "selectedThemeId=" + std::to_string(calc::data::findCharacter("raiden")->color) + "\n";
        EXPECT_TRUE(waitUntil([&] { return bytesOf(path) == after; }, 30000)) << bytesOf(path);
        // The words that it is not saved yet are false now: it says so.
        EXPECT_TRUE(waitUntil([&] { return !plain.empty(); }, 30000));
        EXPECT_EQ(plain, std::vector<std::string>{QString::fromUtf8(c.saved).arg(file).toStdString()});
        EXPECT_EQ(snacks.size(), 1u);
    }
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
TEST(SettingsHeldTwo, TwoInstancesSavingWhileTheShareIsFrozenKeepBothChoices) {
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
    const std::string saved =
        "[General]\nlocale=ja_JP\nselectedThemeId=" + std::to_string(calc::data::findCharacter("raiden")->color) +
        "\n";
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
TEST(SettingsHeldQuit, ChoicesHeldByTheShareAreSavedOnceItAnswersThoughTheProcessHasEnded) {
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
        const std::string after = "[General]\nlocale=" + std::string(c.after) + "\nselectedThemeId=" +
                                  std::to_string(calc::data::findCharacter(c.character)->color) + "\n" + services;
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
