// A file the player picks that cannot be taken: a failed save says why in the
// player's language; a pipe, a folder, a terminal or a device is refused without
// waiting on it; an imported file over the limit is refused unread and logged by
// its length.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_dialog_window.h"

namespace app {
namespace {

using testing::FileDialogWindow;
using testing::waitUntil;
using testing::buildOf;

TEST_F(FileDialogWindow, AFailedSaveSaysWhyInThePlayersLanguage) {
    struct Case {
        const char* path;
        const char* snack;
    };
    const Case cases[] = {
        {"/nonexistent-dir/x.txt", "错误：无法保存 /nonexistent-dir/x.txt：文件或文件夹不存在"},
        {"/dev/full", "错误：无法保存 /dev/full：磁盘空间不足"},
        // Read-only to root as well; the file is there, so the save asks first.
        {"/proc/sys/kernel/osrelease",
         "错误：无法保存 /proc/sys/kernel/osrelease：权限不足。原有文件保持原样，未被改动"},
    };
    for (const Case& c : cases) {
        begin({"zh", "Hans", "CN"});
        application->services().fileAnswer = [&] { return std::optional<QString>(QString::fromUtf8(c.path)); };
        press("exportdata");
        if (QFileInfo(QString::fromUtf8(c.path)).isFile()) {
            ASSERT_TRUE(waitUntil([&] { return item("replace") != nullptr; })) << c.path;
            press("replace");
        }
        ASSERT_TRUE(waitUntil([&] { return !snack().isEmpty(); })) << c.path;
        EXPECT_EQ(snack(), QString::fromUtf8(c.snack));
    }
}

// Stands in, after a while, for the process a named pipe waits for, so that a
// build which opens the pipe and waits on it ends the case instead of hanging.
class PipePartner {
public:
    PipePartner(const QString& path, bool writer)
        : thread_([this, name = QFile::encodeName(path), writer] {
              for (int i = 0; i < 60 && !stop_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
              if (stop_) return;
              const int fd = ::open(name.constData(), (writer ? O_WRONLY : O_RDONLY) | O_NONBLOCK);
              if (fd < 0) return;
              ::fcntl(fd, F_SETFL, 0);
              char buf[4096];
              while (!writer && ::read(fd, buf, sizeof buf) > 0) {}
              ::close(fd);
          }) {}
    ~PipePartner() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(FileDialogWindow, APipeOrAFolderIsRefusedAtOnceAndSaidInRed) {
    const QString pipe = dir.filePath(QStringLiteral("pipe.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pipe, dir.filePath(QStringLiteral("link.txt"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
    struct Case {
        const char* file;
        const char* button;
        view::Locale locale;
        const char* snack;  // %1: the path
    };
    const Case cases[] = {
        {"pipe.txt", "importdata", view::english(), "Error: could not read %1: it is not a plain file"},
        {"link.txt", "importdata", {"ja", "", "JP"}, "エラー：%1を読み込めません：通常のファイルではありません"},
        {"folder.txt", "importdata", view::english(), "Error: could not read %1: it is not a plain file"},
        {"pipe.txt", "exportdata", {"zh", "Hans", "CN"}, "错误：无法保存 %1：不是普通文件"},
        {"link.txt", "exportdata", view::english(), "Error: could not save %1: it is not a plain file"},
    };
    for (const Case& c : cases) {
        begin(c.locale);
        const QString path = dir.filePath(QString::fromUtf8(c.file));
        application->services().fileAnswer = [&] { return std::optional<QString>(path); };
        PipePartner partner(pipe, std::string_view(c.button) == "importdata");
        press(c.button);
        ASSERT_TRUE(waitUntil([&] { return !snack().isEmpty(); })) << c.file << " " << c.button;
        EXPECT_EQ(snack().toStdString(), QString::fromUtf8(c.snack).arg(path).toStdString())
            << c.file << " " << c.button;
        EXPECT_EQ(state().currentcharacter, "ganyu");
    }
    EXPECT_FALSE(QFileInfo(pipe).isFile()) << "the pipe is left as it was";
}

// A terminal whose other end is held open, as a terminal program holds it: a
// read of it waits for a line. The other end lets go once the case releases it,
// or after a minute, so that a build which reads the terminal ends the case
// instead of hanging; the red bar must come before that.
class HeldTerminal {
public:
    HeldTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) name_ = ::ptsname(master_);
        thread_ = std::thread([this] {
            std::unique_lock<std::mutex> l(m_);
            if (!released_.wait_for(l, std::chrono::seconds(60), [this] { return release_; })) lapsed_ = true;
            ::close(master_);
        });
    }
    ~HeldTerminal() {
        {
            std::lock_guard<std::mutex> l(m_);
            release_ = true;
        }
        released_.notify_all();
        thread_.join();
    }
    const std::string& name() const { return name_; }
    // The other end let go by itself: whoever read the terminal waited for it.
    bool lapsed() {
        std::lock_guard<std::mutex> l(m_);
        return lapsed_;
    }

private:
    int master_ = -1;
    std::string name_;
    std::mutex m_;
    std::condition_variable released_;
    bool release_ = false, lapsed_ = false;
    std::thread thread_;
};

TEST_F(FileDialogWindow, ATerminalOrADeviceIsRefusedAtOnceAndSaidInRed) {
    const QString link = dir.filePath(QStringLiteral("tty.txt"));
    const QString null = dir.filePath(QStringLiteral("null.txt"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), null));
    struct Case {
        QString path;  // empty: the terminal itself
        view::Locale locale;
        const char* snack;  // %1: the path
    };
    const Case cases[] = {
        {link, view::english(), "Error: could not read %1: it is not a plain file"},
        {{}, {"zh", "Hans", "CN"}, "错误：无法读取 %1：不是普通文件"},
        {QStringLiteral("/dev/zero"), {"ja", "", "JP"}, "エラー：%1を読み込めません：通常のファイルではありません"},
        {null, view::english(), "Error: could not read %1: it is not a plain file"},
    };
    for (const Case& c : cases) {
        begin(c.locale);  // first: the terminal's minute is the press's, not the start's
        HeldTerminal tty;
        ASSERT_FALSE(tty.name().empty()) << "no pseudo-terminal";
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(QString::fromStdString(tty.name()), link));
        const QString path = c.path.isEmpty() ? QString::fromStdString(tty.name()) : c.path;
        application->services().fileAnswer = [&] { return std::optional<QString>(path); };
        press("importdata");
        ASSERT_TRUE(waitUntil([&] { return !snack().isEmpty() || tty.lapsed(); }, 120000)) << path.toStdString();
        EXPECT_FALSE(tty.lapsed()) << path.toStdString() << ": the window waited for the terminal";
        ASSERT_FALSE(snack().isEmpty()) << path.toStdString();
        EXPECT_EQ(snack().toStdString(), QString::fromUtf8(c.snack).arg(path).toStdString());
        EXPECT_EQ(state().currentcharacter, "ganyu");
    }
}

TEST_F(FileDialogWindow, AnImportedFileOverTheLimitIsRefusedUnreadAndLoggedByItsLength) {
    constexpr qint64 kLimit = 1 << 20;
    struct Case {
        const char* name;
        qint64 size;  // a build text, then blanks (or nothing: a sparse file) to this length
        view::Locale locale;
        const char* snack;  // nullptr: imported
    };
    const Case cases[] = {
        {"at the limit", kLimit, view::english(), nullptr},
        {"a byte over", kLimit + 1, view::english(), "Error: the file is larger than 1 MB"},
        {"far over", 64 * kLimit, {"zh", "Hans", "CN"}, "错误：文件大于 1 MB"},
    };
    for (const Case& c : cases) {
        logs.clear();
        begin(c.locale);
        const std::string yelan = buildOf("yelan");
        const QString path = dir.filePath(QStringLiteral("%1.txt").arg(c.size));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << c.name;
            f.write(yelan.data(), static_cast<qint64>(yelan.size()));
            ASSERT_TRUE(f.resize(c.size)) << c.name;
            if (!c.snack) {
                f.seek(static_cast<qint64>(yelan.size()));
                f.write(std::string(static_cast<std::size_t>(c.size) - yelan.size(), ' ').c_str());
            }
        }
        application->services().fileAnswer = [&] { return std::optional<QString>(path); };
        press("importdata");
        if (!c.snack) {
            ASSERT_TRUE(waitUntil([&] { return state().currentcharacter == "yelan"; })) << c.name;
            EXPECT_EQ(snack(), QString()) << c.name;
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return !snack().isEmpty(); })) << c.name;
        EXPECT_EQ(snack(), QString::fromUtf8(c.snack)) << c.name;
        EXPECT_EQ(state().currentcharacter, "ganyu") << c.name;
        const std::string length = "refused a file of " + std::to_string(c.size) + " bytes";
        EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [&](const std::string& l) {
            return l.find(length) != std::string::npos;
        })) << c.name;
        for (const std::string& line : logs)
            EXPECT_EQ(line.find("yelan"), std::string::npos) << c.name << ": " << line.substr(0, 80);
    }
}

}  // namespace
}  // namespace app
