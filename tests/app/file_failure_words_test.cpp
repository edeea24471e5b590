// Why a file could not be read or saved, through the driver, in Chinese and
// Japanese: every reason in the player's language (no English left in the
// line), and a file name's tab and direction override shown as visible escapes
// in the red bar and on the console.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sstream>

#include <unistd.h>

#include "drive/lib/drive.h"
#include "drive/lib/driver.h"
#include "drive_script.h"

namespace app {
namespace {

std::vector<std::string> linesStarting(const std::string& out, const std::string& head) {
    std::vector<std::string> found;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        if (l.starts_with(head)) found.push_back(l);
    return found;
}

// Latin letters, as English words would bring them (names and numbers aside).
bool holdsEnglish(const std::string& line) {
    int run = 0;
    for (char c : line) {
        run = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? run + 1 : 0;
        if (run >= 4) return true;
    }
    return false;
}

TEST(FileFailureWords, EveryReasonReadsInThePlayersLanguage) {
    QTemporaryDir dir;
    const std::string d = dir.path().toStdString();
    ASSERT_TRUE(QFile(dir.filePath("plain")).open(QIODevice::WriteOnly));
    ASSERT_EQ(::symlink("loop", dir.filePath("loop").toLocal8Bit().constData()), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    struct Case {
        std::string action;  // file PATH then the button
        const char* zh;
        const char* ja;
    };
    const std::string tooLong = d + "/" + std::string(300, 'L') + ".txt";
    const Case cases[] = {
        {"file " + tooLong + "\ntap exportdata\n", "文件名过长", "ファイル名が長すぎます"},
        {"file " + d + "/plain/x.txt\ntap exportdata\n", "不是文件夹", "フォルダーではありません"},
        {"file " + d + "/loop/x.txt\ntap exportdata\n", "符号链接的层级过多", "シンボリックリンクが多すぎます"},
        {"file " + d + "/none.txt\ntap importdata\n", "文件或文件夹不存在", "ファイルまたはフォルダーが存在しません"},
        {"file " + d + "/folder\ntap importdata\n", "不是普通文件", "通常のファイルではありません"},
        {"file " + tooLong + "\ntap importdata\n", "文件名过长", "ファイル名が長すぎます"},
    };
    for (const Case& c : cases) {
        for (const char* locale : {"zh-Hans-CN", "ja-JP"}) {
            const std::string out =
                testing::driveScript(std::string("size 992 700\nlocale ") + locale + "\n" + c.action);
            const std::vector<std::string> red = linesStarting(out, "snack error: ");
            ASSERT_EQ(red.size(), 1u) << out;
            const std::string reason = locale[0] == 'z' ? c.zh : c.ja;
            EXPECT_TRUE(red[0].ends_with(reason)) << red[0];
            // Once the path (ASCII, cut short in its middle) is gone, no English word is left.
            std::string words = red[0].substr(13);
            const std::size_t at = words.find(d);
            ASSERT_NE(at, std::string::npos) << red[0];
            std::size_t end = at;
            while (end < words.size() &&
                   (static_cast<unsigned char>(words[end]) < 0x80 || words.compare(end, 3, "…") == 0))
                end += static_cast<unsigned char>(words[end]) < 0x80 ? 1 : 3;
            words.erase(at, end - at);
            EXPECT_FALSE(holdsEnglish(words)) << red[0];
        }
    }
}

TEST(FileFailureWords, ATabAndADirectionOverrideInANameShowAsEscapes) {
    QTemporaryDir dir;
    const std::string name = dir.path().toStdString() + "/evil\tname\u202Egnp.txt";
    const std::string shown = dir.path().toStdString() + "/evil\\tname\\u202Egnp.txt";
    const std::string out =
        testing::driveScript("size 992 700\nfile " + name + "\ntap importdata\nfile " + dir.path().toStdString() +
                             "/missing/evil\tname\u202Egnp.txt\ntap exportdata\n");
    EXPECT_NE(out.find("snack error: Error: could not read " + shown + ": No such file or directory\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("log: cannot read " + shown + ": No such file or directory\n"), std::string::npos) << out;
    EXPECT_NE(out.find("snack error: Error: could not save " + dir.path().toStdString() +
                       "/missing/evil\\tname\\u202Egnp.txt: No such file or directory\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find('\t'), std::string::npos) << out;
    EXPECT_EQ(out.find("\u202E"), std::string::npos) << out;
}

}  // namespace
}  // namespace app
