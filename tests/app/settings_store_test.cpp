// The settings store as a player meets it when it is not an ordinary file: a
// named pipe or a file on a share that does not answer gives the window at once
// with the defaults, a console line and a red bar that says so; a store that
// cannot be written says once, in red, that the choices will not be kept.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <iostream>
#include <sstream>

#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "calc/state/state.h"
#include "drive/lib/drive.h"
#include "drive/lib/driver.h"
#include "drive_process.h"
#include "share/buildtext.h"
#include "stalled_fs.h"

namespace app {
namespace {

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
    if (share.unavailable().empty())
        cases.push_back({share.file(), "ja_JP.UTF-8", "the file does not answer",
                         "snack error: エラー：設定ファイル" + share.file() +
                             "を読み込めません：ファイルが応答しません。既定の設定で始めます。選んだ言語とキャラクターは次回の起動時"
                             "に引き継がれません\n"});
    else
        std::cout << "no share that does not answer: " << share.unavailable() << "\n";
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
        if (!store.unavailable().empty()) GTEST_SKIP() << store.unavailable();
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
        EXPECT_EQ(count(out.str(), "log: settings: cannot save " + path +
                                       ": Read-only file system; the language and character chosen will not be kept\n"),
                  1)
            << out.str();
        EXPECT_EQ(store.content(), stored);
    }
}

}  // namespace
}  // namespace app
