// Every line the application writes about an address, walked through with the
// driver: the showcase request and its failure, the content server's failures,
// a picture that does not show, a link refused, and a service address refused at
// the start. Each names its address without user, password or query value.
#include <gtest/gtest.h>

#include <sstream>

#include "drive/lib/drive.h"
#include "drive/lib/driver.h"
#include "fake_content_server.h"

namespace app {
namespace {

// What the lines may not hold: every user, password and query value below.
// clang-format off
const char* const kHidden[] = {"alice", "C0ntentPw", "bob", "Sh0wcasePw", "carol", "P1cturePw", "P1ctureQ",
                               "dave",  "0penPw",    "0penQ", "erin",  "F1lePw",     "F1leQ", "Sh0wcaseKey01234567"};
// clang-format on

std::vector<std::string> loggedLines(const std::string& script) {
    testing::qtApp();
    std::istringstream in(script);
    std::ostringstream out;
    EXPECT_EQ(drive::run(in, out), 0) << out.str();
    std::vector<std::string> lines;
    std::istringstream read(out.str());
    for (std::string l; std::getline(read, l);)
        if (l.starts_with("log: ")) lines.push_back(l.substr(5));
    return lines;
}

// A port that nothing listens on any more.
int closedPort() {
    testing::FakeContentServer gone;
    const std::string a = gone.address();
    return std::stoi(a.substr(a.rfind(':') + 1));
}

TEST(LoggedAddresses, NoLineNamesAUserAPasswordOrAQueryValue) {
    const std::string closed = "127.0.0.1:" + std::to_string(closedPort());
    testing::FakeContentServer server;
    server.videos = {{{"id", 1},
                      {"attributes",
                       {{"title", "t"},
                        {"user", "u"},
                        {"videolink", "ftp://dave:0penPw@127.0.0.1/v.mp4?t=0penQ"},
                        {"videoimagelink", "http://carol:P1cturePw@" + closed + "/c.png?sig=P1ctureQ"}}}}};
    const std::string here = server.address().substr(7);  // 127.0.0.1:port
    struct Expected {
        std::string start, end;  // of one line
    };
    std::vector<std::string> lines =
        loggedLines("setting contentServer http://alice:C0ntentPw@" + here + "\n" +
                    "setting showcaseServer http://bob:Sh0wcasePw@" + closed + "/\n" +
                    "setting showcaseKey Sh0wcaseKey01234567\n"
                    "size 1400 900\n"
                    "tap importfromuid\ntype uid 800000001\ntap import\nwait\nback\ntap snackclose\n"
                    // (The drawer offers the video page in Chinese.)
                    "locale zh-Hans-CN\ntap menu\ntap recommendedvideo\nwait\ntap video-0/openvideo\n");
    const std::vector<std::string> more = loggedLines(
        "setting contentServer http://alice:C0ntentPw@" + closed + "\n" +
        "setting showcaseServer file://erin:F1lePw@localhost/etc/hostname?x=F1leQ#\n"
        "setting outsideSite1 ftp://dave:0penPw@127.0.0.1/site?t=0penQ\n"
        "setting outsideSite1Picture http://" +
        closed + "/1.png\nsetting outsideSite2Picture http://" + closed +
        "/2.png\n"
        "size 1400 900\ntap menu\ntap paneldojo\nwait\nback\nback\ntap menu\ntap toolbox\ntap sitebutton\n");
    lines.insert(lines.end(), more.begin(), more.end());
    const Expected expected[] = {
        {"showcase: GET http://" + closed + "/u/800000001/__data.json?key=***", ""},
        {"no reply from http://" + closed + "/u/800000001/__data.json?key=***: ", ""},
        {"picture not shown (", "): http://" + closed + "/c.png?sig=***"},
        {"Could not launch ftp://127.0.0.1/site?t=***: ", "the address is not an http or https address"},
        {"Could not launch ftp://127.0.0.1/v.mp4?t=***", ""},
        {"showcaseServer: file://localhost/etc/hostname?x=*** is not an http or https address; nothing is asked of it",
         ""},
        {"no reply from http://" + closed + "/api/version: ", ""},
        {"no reply from http://" + closed + "/api/dbuilds?populate=***&sort[0]=***&", ""},
    };
    for (const Expected& e : expected)
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.starts_with(e.start) && l.ends_with(e.end); }))
            << e.start << "..." << e.end;
    for (const std::string& line : lines) {
        if (line.starts_with("{")) continue;  // a reply's item, printed as the server sent it
        for (const char* hidden : kHidden) EXPECT_EQ(line.find(hidden), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace app
