// Every console line, Qt's own included, names an address without its user,
// password and query values; the red "Could not launch" bar shows the link so
// cleaned, while the browser gets it as sent.
#include <gtest/gtest.h>

#include <QTemporaryFile>
#include <QChar>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "drive/lib/driver.h"
#include "share/address.h"
#include "drive_script.h"
#include "fake_content_server.h"

namespace app {
namespace {

const char* const kHidden[] = {"vuser", "VidLinkPw", "LinkTok3n"};

// What the process writes to its standard error while `write` runs.
std::string standardErrorOf(const std::function<void()>& write) {
    std::fflush(stderr);
    QTemporaryFile file;
    EXPECT_TRUE(file.open());
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(file.handle(), STDERR_FILENO);
    write();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::ifstream in(file.fileName().toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ConsoleLines, QtsOwnLinesAreCleanedAsTheApplicationsAre) {
    testing::qtApp();
    const std::string written = standardErrorOf([] {
        qWarning("Unable to detect a web browser to launch '%s'",
                 "https://vuser:VidLinkPw@video.example/2/v?x=1&token=LinkTok3n");
        qWarning("a name that turns the line: evil\u202Egnp.txt");
    });
    EXPECT_NE(written.find("Unable to detect a web browser to launch 'https://video.example/2/v?x=***&token=***'"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("evil\\u202Egnp.txt"), std::string::npos) << written;
    for (const char* hidden : kHidden) EXPECT_EQ(written.find(hidden), std::string::npos) << written;
}

TEST(ConsoleLines, ALinkThatCannotOpenIsShownCleanedAndTheBrowserGetsItAsSent) {
    testing::FakeContentServer server;
    const std::string refused = "ftp://vuser:VidLinkPw@video.example/v?x=1&token=LinkTok3n";
    const std::string opened = "https://vuser:VidLinkPw@video.example/w?token=LinkTok3n";
    for (const std::string& link : {refused, opened})
        server.videos.push_back(
            {{"id", server.videos.size() + 1}, {"attributes", {{"title", "t"}, {"user", "u"}, {"videolink", link}}}});
    const std::string out =
        testing::driveScript("setting contentServer " + server.address() +
                             "\nsize 1280 800\nlocale zh-Hans-CN\ntap menu\ntap recommendedvideo\n"
                             "wait\ntap video-0/openvideo\ntap snackclose\ntap video-1/openvideo\n");
    EXPECT_NE(
        out.find("snack error: 无法打开 ftp://video.example/v?x=***&token=***：该地址不是 http 或 https 地址\n"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("log: Could not launch ftp://video.example/v?x=***&token=***\n"), std::string::npos) << out;
    EXPECT_NE(out.find("open: " + opened + "\n"), std::string::npos) << out;
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);) {
        if (l.starts_with("open: ")) continue;
        for (const char* hidden : kHidden) EXPECT_EQ(l.find(hidden), std::string::npos) << l;
    }
}

// A console line shows every character that shows as nothing or turns, joins
// or breaks the text around it as an escape: each of Unicode's format
// characters (category Cf, as Qt's own tables have them: U+061C, the joiners,
// the tag characters ...), controls and line or paragraph separators; every
// other character Qt knows stays as it is (a newline keeps the lines apart).
TEST(ConsoleLines, EveryFormatAndControlCharacterIsAnEscapeAndNothingElse) {
    std::vector<std::string> wrong;
    int formats = 0;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_NotAssigned || category == QChar::Other_Surrogate ||
            category == QChar::Other_PrivateUse || c == U'\n')
            continue;
        formats += category == QChar::Other_Format;
        const bool hidden = category == QChar::Other_Format || category == QChar::Other_Control ||
                            category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
        // (After a letter: U+FEFF at the start would be read as a byte-order mark.)
        const char32_t letters[] = {U'a', c};
        const std::string text = QString::fromUcs4(letters, 2).toStdString();
        if ((share::consoleLine(text) != text) != hidden)
            wrong.push_back(QString::number(static_cast<uint>(c), 16).toStdString());
    }
    EXPECT_GT(formats, 150) << "Qt's tables name the format characters";
    EXPECT_EQ(wrong, std::vector<std::string>{});
}

}  // namespace
}  // namespace app
