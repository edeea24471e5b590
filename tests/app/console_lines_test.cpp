// Every console line, Qt's own included, names an address without its user,
// password and query values; the red "Could not launch" bar shows the link so
// cleaned, while the browser gets it as sent.
#include <gtest/gtest.h>

#include <QTemporaryFile>
#include <QtGlobal>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "drive/lib/driver.h"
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

}  // namespace
}  // namespace app
