// Export Data over a file that holds a build never loses it: on a small disk
// with no free block or inode the new text goes in place only once its room is
// taken (or not at all, and the red bar says the old file is kept); a name too
// long for the file beside it and a link are replaced whole. A file swapped
// (for a link, or another file) while "Replace NAME?" is open is asked about again.
// On a dying device a write in place that cannot be put back says so, and names
// the file beside it that holds the old bytes, which the watcher leaves.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQuickItem>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/application.h"
#include "app/qt_services.h"
#include "calc/state/registry.h"
#include "calc/state/state.h"
#include "drive/lib/driver.h"
#include "drive_process.h"
#include "failing_file_system.h"
#include "file_helpers.h"
#include "layout_window.h"
#include "share/buildtext.h"
#include "small_disk.h"
#include "view/store.h"

namespace app {
namespace {

using testing::bytesOf;
using testing::namesIn;
using testing::put;
using testing::SmallDisk;
using testing::waitUntil;

class FileReplace : public testing::HomeWindow {
protected:
    void begin(view::Locale locale = view::english()) { start(1280, 800, 0, std::move(locale)); }
    void exportTo(const std::string& path) {
        application->services().fileAnswer = [path] { return std::optional<QString>(QString::fromStdString(path)); };
        fire("exportdata");
    }
    // "Replace NAME?" is open: its button pressed (with the press's events).
    void replace(const char* button = "replace") {
        ASSERT_TRUE(waitUntil([&] { return item(button) != nullptr; }));
        driver->click(item(button));
    }
    QString snack() {
        auto* bar = application->window()->findChild<QQuickItem*>(QStringLiteral("snackbar"));
        return bar && bar->isVisible() ? bar->property("text").toString() : QString();
    }
    // A build text longer than a page: every number of the build with many
    // digits, the manual adjusts at a million.
    std::string lengthen() {
        store().update([](calc::MyHomePageState& s) {
            for (const calc::FieldInfo* f : calc::buildTextFields()) {
                if (const auto* d = std::get_if<double calc::MyHomePageState::*>(&f->member))
                    s.*(*d) = 1.23456789012345;
                const auto* i = std::get_if<int calc::MyHomePageState::*>(&f->member);
                if (i && f->name.starts_with("manual")) s.*(*i) = 1000000;
            }
        });
        return share::buildText(store().state());
    }
};

#define SKIP_WITHOUT(disk) REQUIRE_MOUNT(disk)

// The old file holds a level-70 build (one page). No block and no inode is free.
TEST_F(FileReplace, OnAFullDiskTheOldFileIsReplacedOnlyWhenTheNewTextFitsWhereItIs) {
    calc::MyHomePageState level70;
    level70.level = 70;
    const std::string old = share::buildText(level70);
    struct Case {
        view::Locale locale;
        bool longer;        // the new text needs a page more than the old file has
        const char* snack;  // %1: the path; "" when saved
    };
    const Case cases[] = {
        {view::english(), true, "Error: could not save %1: No space left on device. The old file is kept as it was"},
        {{"zh", "Hans", "CN"}, true, "错误：无法保存 %1：磁盘空间不足。原有文件保持原样，未被改动"},
        {{"ja", "", "JP"},
         true,
         "エラー：%1を保存できません：ディスクの空き容量が足りません。元のファイルは変更されずにそのまま残っています"},
        {view::english(), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.snack);
        SmallDisk disk(4, 8);
        SKIP_WITHOUT(disk);
        begin(c.locale);
        const std::string text = c.longer ? lengthen() : share::buildText(store().state());
        ASSERT_EQ(text.size() > 4096, c.longer) << text.size();
        ASSERT_LE(old.size(), 4096u);
        ASSERT_TRUE(put(disk.path("old.txt"), old));
        disk.fill();
        const std::set<std::string> names = namesIn(disk.folder());
        exportTo(disk.path("old.txt"));
        replace();
        ASSERT_TRUE(filesAnswered());
        testing::spin(50);
        const QString expected =
            *c.snack ? QString::fromUtf8(c.snack).arg(QString::fromStdString(disk.path("old.txt"))) : QString();
        EXPECT_EQ(snack().toStdString(), expected.toStdString());
        EXPECT_EQ(bytesOf(disk.path("old.txt")), c.longer ? old : text);
        EXPECT_EQ(namesIn(disk.folder()), names) << "a file was left beside it";
    }
}

TEST_F(FileReplace, ANameTooLongForTheFileBesideItAndALinkAreReplacedWhole) {
    QTemporaryDir dir;
    const std::string d = dir.path().toStdString();
    // 250 bytes: with ".<pid>-N" the name of the file beside it passes 255.
    const std::string longName = std::string(246, 'n') + ".txt";
    ASSERT_TRUE(put(d + "/" + longName, "old"));
    ASSERT_TRUE(put(d + "/target.txt", "old"));
    ASSERT_EQ(::symlink("target.txt", (d + "/link.txt").c_str()), 0);
    begin();
    const std::string text = share::buildText(store().state());
    struct Case {
        std::string chosen, written;
    };
    const Case cases[] = {{longName, longName}, {"link.txt", "target.txt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        const std::set<std::string> names = namesIn(d);
        exportTo(d + "/" + c.chosen);
        replace();
        ASSERT_TRUE(filesAnswered());
        EXPECT_EQ(snack().toStdString(), "");
        EXPECT_EQ(bytesOf(d + "/" + c.written), text);
        EXPECT_EQ(namesIn(d), names);
    }
    struct stat st {};
    ASSERT_EQ(::lstat((d + "/link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is kept";
}

// While "Replace old.txt?" is open, old.txt becomes a link to another file,
// another file, or is written to: Replace asks again, saying what changed (for
// a link, the file a yes replaces), and only a second yes writes.
TEST_F(FileReplace, AFileSwappedWhileReplaceIsAskedIsAskedAboutAgainSayingWhatChanged) {
    QTemporaryDir dir;
    const std::string d = dir.path().toStdString();
    struct Case {
        const char* swap;
        view::Locale locale;
        const char* question;  // the second; %1: the folder
        const char* second;    // the answer to it
        bool oldWritten, victimWritten;
    };
    // clang-format off
    const Case cases[] = {
        {"link", view::english(), "old.txt has changed since you were asked: it is now a link to %1/victim.txt. Replace %1/victim.txt?",
         "keepfile", false, false},
        {"link", {"zh", "Hans", "CN"}, "old.txt 在询问您之后已被更改：现在是指向 %1/victim.txt 的链接。要替换 %1/victim.txt 吗？",
         "replace", false, true},
        {"link", {"ja", "", "JP"}, "old.txtは確認のあとで変更されました：%1/victim.txtへのリンクになっています。%1/victim.txtを置き換えますか？",
         "keepfile", false, false},
        {"file", view::english(), "old.txt has changed since you were asked: it is now another file. Replace it?", "replace", true, false},
        {"write", view::english(), "old.txt has changed since you were asked. Replace it?", "replace", true, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.swap) + " " + c.question);
        begin(c.locale);
        const std::string text = share::buildText(store().state());
        const std::string old = d + "/old.txt", victim = d + "/victim.txt";
        QFile::remove(QString::fromStdString(old));
        ASSERT_TRUE(put(old, "old"));
        ASSERT_TRUE(put(victim, "victim"));
        exportTo(old);
        ASSERT_TRUE(waitUntil([&] { return item("replace") != nullptr; }));
        QPointer<QQuickItem> first = item("replace");
        // (Another file made before the old one goes, so that it cannot take its inode.)
        if (c.swap == std::string("write")) {
            ASSERT_TRUE(put(old, "other"));
        } else if (c.swap == std::string("file")) {
            ASSERT_TRUE(put(old + ".new", "victim"));
            ASSERT_EQ(::rename((old + ".new").c_str(), old.c_str()), 0);
        } else {
            ASSERT_EQ(::unlink(old.c_str()), 0);
            ASSERT_EQ(::symlink("victim.txt", old.c_str()), 0);
        }
        const std::string before = bytesOf(old);
        replace();
        ASSERT_TRUE(waitUntil([&] { return !first && item("replace") != nullptr; })) << "not asked again";
        EXPECT_EQ(item("question")->property("text").toString().toStdString(),
                  QString::fromUtf8(c.question).arg(dir.path()).toStdString());
        EXPECT_EQ(bytesOf(victim), "victim");
        replace(c.second);
        ASSERT_TRUE(filesAnswered());
        EXPECT_EQ(bytesOf(old), c.oldWritten || c.victimWritten ? text : before);
        EXPECT_EQ(bytesOf(victim), c.victimWritten ? text : "victim");
        EXPECT_EQ(snack().toStdString(), "");
        ::unlink(old.c_str());
    }
}

// The share holds the rename past the time the player waits: the red bar says
// the file may still be written when it answers, and when it answers, that it
// is saved. A rename made, then answered with an error, is looked at: saved
// (the file written beside is there), or said not to be known. In the player's
// language.
TEST_F(FileReplace, ARenameTheShareHoldsOrAnswersWithAnErrorIsToldAsItEnds) {
    using Faults = testing::FailingFileSystem::Faults;
    struct Case {
        view::Locale locale;
        Faults faults;
        std::vector<const char*> snacks;  // "error: " or "plain: ", then the words; %1: the path
        bool written;                     // old.txt holds the new text; else it is gone
    };
    const view::Locale zh{"zh", "Hans", "CN"}, ja{"ja", "", "JP"};
    // clang-format off
    const Case cases[] = {
        {view::english(), {.holdRenames = true},
         {"error: Error: could not save %1: the file does not answer; it may still be written when it answers",
          "plain: The file answered: %1 is saved"}, true},
        {zh, {.holdRenames = true}, {"error: 错误：无法保存 %1：文件没有响应；文件响应后仍可能被写入", "plain: 文件已响应：%1 已保存"}, true},
        {ja, {.holdRenames = true},
         {"error: エラー：%1を保存できません：ファイルが応答しません。ファイルが応答したあとで書き込まれる可能性があります",
          "plain: ファイルが応答しました：%1を保存しました"}, true},
        {view::english(), {.renameError = ENOENT}, {}, true},
        {view::english(), {.renameError = EIO, .renameLoses = true},
         {"error: Error: could not save %1: Input/output error. It is not known whether the file was written"}, false},
        {zh, {.renameError = EIO, .renameLoses = true}, {"error: 错误：无法保存 %1：输入/输出错误。无法确定文件是否已写入"}, false},
        {ja, {.renameError = EIO, .renameLoses = true},
         {"error: エラー：%1を保存できません：入出力エラーです。ファイルが書き込まれたかどうかは分かりません"}, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.snacks.empty() ? "saved" : c.snacks.front());
        testing::FailingFileSystem disk("old", c.faults);
        SKIP_WITHOUT(disk);
        begin(c.locale);
        std::vector<std::string> snacks;
        application->services().watch.snack = [&](const std::string& text, view::SnackKind kind) {
            snacks.push_back((kind == view::SnackKind::Error ? "error: " : "plain: ") + text);
        };
        const std::string path = disk.path("old.txt"), text = share::buildText(store().state());
        std::vector<std::string> expected;
        for (const char* s : c.snacks)
            expected.push_back(QString::fromUtf8(s).arg(QString::fromStdString(path)).toStdString());
        exportTo(path);
        replace();
        if (c.faults.holdRenames) {
            // Told while the share still holds the rename.
            ASSERT_TRUE(waitUntil([&] { return !snacks.empty(); }, 30000));
            EXPECT_EQ(disk.renamesHeld(), 1);
            EXPECT_EQ(snacks, std::vector<std::string>{expected.front()});
            disk.letRenamesGo();
        }
        ASSERT_TRUE(filesAnswered());
        EXPECT_TRUE(waitUntil([&] { return snacks.size() >= expected.size(); }));
        EXPECT_EQ(snacks, expected);
        std::map<std::string, std::string> left;
        if (c.written) left["old.txt"] = text;
        EXPECT_EQ(disk.files(), left);
    }
}

// The driver, a process of its own with its watcher, exports over old.txt (a
// kilobyte) on a device whose writes to old.txt all fail past its 500th byte;
// the build text does not fit beside it, so it goes in place, and the old bytes
// cannot go back. Where a kilobyte fits beside it they are saved there, and the
// file stays once the watcher has ended.
TEST(FileReplaceDying, AnOldFileThatCouldNotBePutBackIsSaidSoAndItsBytesNamed) {
    const std::string old(1000, 'o');
    struct Case {
        const char* locale;
        std::size_t room;
        const char* snack;  // %1: old.txt's path
    };
    const Case cases[] = {
        {"en", 0, "Error: could not save %1: Input/output error. The old file could not be put back"},
        {"en", 1500,
         "Error: could not save %1: Input/output error. The old file could not be put back; what it held "
         "is saved in %1.old"},
        {"zh-Hans-CN", 1500, "错误：无法保存 %1：输入/输出错误。原有文件无法恢复原样，其原有内容已保存到 %1.old"},
        {"ja-JP", 1500,
         "エラー：%1を保存できません：入出力エラーです。元のファイルを元に戻せませんでした。元の内容は%1.oldに保存してあります"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.room));
        testing::FailingFileSystem disk(old, {.room = c.room, .dieAt = 500});
        REQUIRE_MOUNT(disk);
        const std::string path = disk.path("old.txt");
        testing::DriveProcess drive(std::string("size 992 700\nlocale ") + c.locale + "\nfile " + path +
                                    "\ntap exportdata\ntap replace\nwait\n");
        ASSERT_TRUE(drive.started());
        std::vector<qint64> watcher;
        ASSERT_TRUE(waitUntil([&] { return !(watcher = testing::childrenOf(drive.pid())).empty(); }));
        EXPECT_TRUE(drive.finish(60000)) << drive.printed();
        EXPECT_TRUE(drive.endedWell()) << drive.printed();
        ASSERT_TRUE(waitUntil([&] { return testing::mainThreadEnded(watcher.front()); }, 20000));
        const std::string red =
            "snack error: " + QString::fromUtf8(c.snack).arg(QString::fromStdString(path)).toStdString();
        EXPECT_NE(drive.printed().find(red + "\n"), std::string::npos) << drive.printed();
        const std::map<std::string, std::string> files = disk.files();
        EXPECT_FALSE(files.at("old.txt") == old) << "said not put back, yet it is whole";
        EXPECT_EQ(files.size(), c.room ? 2u : 1u);
        if (c.room) {
            ASSERT_EQ(files.count("old.txt.old"), 1u) << "the saved old bytes were removed";
            EXPECT_TRUE(files.at("old.txt.old") == old);
        }
    }
}

}  // namespace
}  // namespace app
