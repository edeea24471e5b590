// Service addresses that do not parse strictly are never asked, and the website
// setting gives share links only its scheme, host and port; through the driver,
// with real servers on 127.0.0.1 that count what they are asked.
#include <gtest/gtest.h>

#include <httplib.h>

#include <QtGlobal>
#include <atomic>
#include <mutex>
#include <sstream>
#include <thread>

#include "drive/lib/driver.h"
#include "drive_script.h"
#include "fake_content_server.h"

namespace app {
namespace {

// Answers 404 to anything and counts it, one connection after another in the
// order they came.
class CountingServer {
public:
    CountingServer() {
        srv_.new_task_queue = [] { return new httplib::ThreadPool(1); };
        srv_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response& r) {
            ++asked;
            r.status = 404;
            return httplib::Server::HandlerResponse::Handled;
        });
        port_ = srv_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { srv_.listen_after_bind(); });
        while (!srv_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~CountingServer() {
        srv_.stop();
        thread_.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The requests asked of it before now: one of ours, answered after them all.
    int askedBefore() {
        httplib::Client("127.0.0.1", port_).Get("/last");
        return asked - 1;
    }
    std::atomic<int> asked{0};

private:
    httplib::Server srv_;
    std::thread thread_;
    int port_ = 0;
};

TEST(ServiceAddresses, AnAddressThatDoesNotParseStrictlyIsRefusedAtStartAndNeverAsked) {
    // What the red bars say, in each language, after "Could not reach the
    // content server: " (Share Build) and inside "Failed to get (...)" (the import).
    struct Reason {
        const char* en;
        const char* zh;
        const char* ja;
    };
    const Reason blank{"the address holds a blank or a control character", "该地址含有空白或控制字符",
                       "アドレスに空白または制御文字が含まれています"};
    const Reason query{"the address has a query or a fragment", "该地址带有查询或片段",
                       "アドレスにクエリまたはフラグメントがあります"};
    const Reason malformed{"the address is not well formed", "该地址格式不正确", "アドレスの形式が正しくありません"};
    struct Case {
        const char* tail;  // after the server's scheme, host and port
        const char* fault;
        const Reason* red;
        bool environment;  // given by the environment (a newline cannot stand in a script's line)
        const char* locale = "en";
    };
    const Case cases[] = {
        {"/ x", "holds a blank or a control character", &blank, false},
        {" ", "holds a blank or a control character", &blank, true, "ja-JP"},
        {"/\x01", "holds a blank or a control character", &blank, false},
        {"/\nX-Evil: 1", "holds a blank or a control character", &blank, true},
        // Unicode's blanks (U+00A0; U+3000, which a Chinese or Japanese keyboard
        // types) and a zero-width space (U+200B), as the ASCII blank.
        {"/\xC2\xA0x", "holds a blank or a control character", &blank, false},
        {"/\xE3\x80\x80", "holds a blank or a control character", &blank, true, "zh-Hans-CN"},
        {"/\xE2\x80\x8B", "holds a blank or a control character", &blank, false, "ja-JP"},
        {"/?tok=QueryVal1", "has a query or a fragment", &query, false},
        {"/?", "has a query or a fragment", &query, false, "zh-Hans-CN"},
        {"/#top", "has a query or a fragment", &query, false, "ja-JP"},
        {"/a|b", "is not a well-formed address", &malformed, false},
        {":1", "is not a well-formed address", &malformed, false, "zh-Hans-CN"},  // a second port
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tail) + " " + c.locale);
        CountingServer content, showcase;
        const std::string contentAddress = content.address() + c.tail, showcaseAddress = showcase.address() + c.tail;
        std::string script = std::string("locale ") + c.locale + "\n";
        if (c.environment) {
            qputenv("VC_CONTENT_SERVER", QByteArray::fromStdString(contentAddress));
            qputenv("VC_SHOWCASE_SERVER", QByteArray::fromStdString(showcaseAddress));
        } else {
            script +=
                "setting contentServer " + contentAddress + "\nsetting showcaseServer " + showcaseAddress + "\n";
        }
        const std::string out = testing::driveScript(
            script +
            "setting uploadToken T0ken\nsize 1280 800\nwait\ntap sharebuild\nwait\ntap snackclose\n"
            "tap menu\ntap paneldojo\nwait\nback\nback\n"
            "tap importfromuid\ntype uid 800000001\ntap import\nwait\n");
        qunsetenv("VC_CONTENT_SERVER");
        qunsetenv("VC_SHOWCASE_SERVER");
        EXPECT_EQ(content.askedBefore(), 0) << out;
        EXPECT_EQ(showcase.askedBefore(), 0) << out;
        for (const char* name : {"contentServer", "showcaseServer"}) {
            // (A blank at the end takes the port for a password's end: "http://***".)
            const std::string head = std::string("log: ") + name + ": http://";
            const std::string tail = std::string(" ") + c.fault + "; nothing is asked of it\n";
            std::size_t at = out.find(head);
            ASSERT_NE(at, std::string::npos) << out;
            EXPECT_NE(out.find(tail, at), std::string::npos) << out;
            EXPECT_EQ(out.find(head, at + 1), std::string::npos) << "one line each\n" << out;
        }
        const std::string locale = c.locale;
        const std::string reason = locale == "en" ? c.red->en : locale == "ja-JP" ? c.red->ja : c.red->zh;
        const std::string reach = locale == "en"      ? "Could not reach the content server: "
                                  : locale == "ja-JP" ? "コンテンツサーバーに接続できません："
                                                      : "无法连接内容服务器：";
        EXPECT_NE(out.find("snack error: " + reach + reason + "\n"), std::string::npos) << out;
        const std::string get = locale == "en" ? "Failed to get " : locale == "ja-JP" ? "取得失敗 " : "获取失败 ";
        EXPECT_NE(out.find("snack error: " + get + "(" + reason + ")\n"), std::string::npos) << out;
        EXPECT_EQ(out.find("http or https"), std::string::npos) << "an http address is not said to be another\n"
                                                                << out;
        EXPECT_EQ(out.find("QueryVal1"), std::string::npos) << out;
    }
}

TEST(ServiceAddresses, AShareLinkTakesTheWebsiteSettingsSchemeHostAndPortOnly) {
    testing::FakeContentServer server;
    const std::string out =
        testing::driveScript("setting contentServer " + server.address() + "\nsetting uploadToken " + server.token +
                             "\nsetting website https://webuser:WebPw@vantiro.example:8443/?ref=WebQ\n"
                             "size 1280 800\ntap sharebuild\nwait\ntexts sharelink\ntap copylink\ntap openlink\n");
    const std::string link = "https://vantiro.example:8443/build.html?id=100";
    EXPECT_NE(out.find("text: " + link + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("copied: " + link + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("open: " + link + "\n"), std::string::npos) << out;
    const std::string note =
        "log: website: https://vantiro.example:8443/?ref=*** holds more than a scheme, a host "
        "and a port; share links use https://vantiro.example:8443\n";
    const std::size_t at = out.find(note);
    EXPECT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.find("log: website:", at + 1), std::string::npos) << "named once\n" << out;
    for (const char* hidden : {"webuser", "WebPw", "WebQ"}) EXPECT_EQ(out.find(hidden), std::string::npos) << out;
}

// The website setting gets the service addresses' check: one that is no web
// site's address gives no share link to show, copy or open; the dialog and the
// drawer's tile say why in red, in the player's language, and the console once
// at the start, the same reason each, the setting's blanks made visible.
TEST(ServiceAddresses, AWebsiteSettingThatIsNoWebSiteGivesNoShareLinkAndSaysWhy) {
    // The share dialog and the drawer's website tile.
    struct Case {
        const char* website;
        const char* shown;  // on the console
        const char* fault;
        const char* locale;
        const char* red;
        const char* tile;
    };
    const Case cases[] = {
        {"javascript:alert(1)//", "javascript:alert(1)//", "is not an http or https address", "en",
         "No share link can be made from the website address: the address is not an http or https address",
         "Could not launch javascript:alert(1)//: the address is not an http or https address"},
        {"https://", "https://", "has no host", "zh-Hans-CN", "无法用网站地址生成分享链接：该地址没有主机名",
         "无法打开 https://：该地址没有主机名"},
        {"vantiro.example", "vantiro.example", "is not an http or https address", "ja-JP",
         "ウェブサイトのアドレスから共有リンクを作れません：アドレスがhttpまたはhttpsのアドレスではありません",
         "vantiro.exampleを開けませんでした：アドレスがhttpまたはhttpsのアドレスではありません"},
        {"https://vantiro.example\t.evil/", "https://vantiro.example%09.evil/",
         "holds a blank or a control character", "en",
         "No share link can be made from the website address: the address holds a blank or a control character",
         "Could not launch https://vantiro.example%09.evil/: the address holds a blank or a control character"},
        {"file:///etc/passwd", "file:///etc/passwd", "is not an http or https address", "en",
         "No share link can be made from the website address: the address is not an http or https address",
         "Could not launch file:///etc/passwd: the address is not an http or https address"},
        {" \u00A0\u200B", "%20\\u00A0\\u200B", "is empty or only blanks", "en",
         "No share link can be made from the website address: the link is empty",
         "Could not launch: the link is empty"},
        {"\u3000", "\\u3000", "is empty or only blanks", "ja-JP",
         "ウェブサイトのアドレスから共有リンクを作れません：リンクが空です", "開けませんでした：リンクが空です"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.website);
        testing::FakeContentServer server;
        qputenv("VC_WEBSITE", c.website);
        const std::string out = testing::driveScript(
            "setting contentServer " + server.address() + "\nsetting uploadToken " + server.token + "\nlocale " +
            c.locale +
            "\nsize 1280 800\ntap sharebuild\nwait\ntexts\nback\nget level\ntap menu\ntap officialwebsite\n");
        qunsetenv("VC_WEBSITE");
        // Nor does the drawer's website tile hand it to the browser: it says so in red.
        EXPECT_NE(out.find(std::string("snack error: ") + c.tile + "\n", out.find("level=")), std::string::npos)
            << out;
        EXPECT_EQ(server.seen().size(), 2u) << "the version and the upload\n" << out;
        EXPECT_NE(out.find(std::string("text: ") + c.red + "\n"), std::string::npos) << out;
        for (const char* none : {"build.html", "copied:", "open:"})
            EXPECT_EQ(out.find(none), std::string::npos) << out;
        const std::size_t at =
            out.find(std::string("log: website: ") + c.shown + " " + c.fault + "; no share link is made\n");
        ASSERT_NE(at, std::string::npos) << out;
        EXPECT_EQ(out.find("log: website:", at + 1), std::string::npos) << "named once\n" << out;
    }
}

// The drawer's website tile with a setting it will not open: the red bar shows
// the address with what hides in it or turns it around made visible, and why,
// in the player's language; the console line makes the same visible.
TEST(ServiceAddresses, TheWebsiteTileShowsWhatHidesInAnAddressItWillNotOpenAndWhy) {
    struct Case {
        const char* website;
        const char* locale;
        const char* red;
        const char* shown;  // in the console
    };
    const Case cases[] = {
        {"https://site.example/\u202Egnp.exe", "en",
         "Could not launch https://site.example/\\u202Egnp.exe: the address holds a blank or a control character",
         "https://site.example/\\u202Egnp.exe"},
        {"https://site.example/\u200B\u00AD\u2060\uFEFF\uFEFF", "ja-JP",
         "https://site.example/\\u200B\\u00AD\\u2060\\uFEFF\\uFEFFを開けませんでした：アドレスに空白または制御文字が含まれています",
         "https://site.example/\\u200B\\u00AD\\u2060\\uFEFF\\uFEFF"},
        {"https://site.example/\u3000\u00A0x", "zh-Hans-CN",
         "无法打开 https://site.example/\\u3000\\u00A0x：该地址含有空白或控制字符",
         "https://site.example/\u3000\u00A0x"},
        {"https://site.example:0", "zh-Hans-CN", "无法打开 https://site.example:0：该地址的端口为 0",
         "https://site.example:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.website);
        qputenv("VC_WEBSITE", c.website);
        const std::string out = testing::driveScript(std::string("locale ") + c.locale +
                                                     "\nsize 1280 800\ntap menu\ntap officialwebsite\n");
        qunsetenv("VC_WEBSITE");
        EXPECT_NE(out.find(std::string("snack error: ") + c.red + "\n"), std::string::npos) << out;
        EXPECT_NE(out.find(std::string("log: Could not launch ") + c.shown + ": "), std::string::npos) << out;
        EXPECT_EQ(out.find("open:"), std::string::npos) << out;
    }
}

// A link that is not opened says what is wrong with it, in the player's
// language: a link of blanks is empty; an http address with nothing after "://"
// has no host; one Qt finds malformed is never handed to the system, and says
// why (a blank or a direction mark in its host, a letter no host has, a port out
// of range); every blank and hidden character of the shown link is visible.
// The video page's links, then the drawer's website tile.
TEST(LinkWords, ALinkThatIsNotOpenedSaysWhatIsWrongWithIt) {
    enum Reason { Empty, NotWeb, NoHost, Blank, Malformed, Opened };
    struct Link {
        const char* link;
        const char* shown;  // in the red bar
        Reason reason;
    };
    const Link links[] = {
        {"   ", "", Empty},
        {"\t\u3000", "", Empty},
        {"http://", "http://", NoHost},
        {"HTTPS://", "HTTPS://", NoHost},
        {"ftp://files.example/ a", "ftp://files.example/%20a", NotWeb},
        {"http:// evil.example/", "http://%20evil.example/", Blank},
        {"https://\u202Eevil.example/gnp.exe", "https://\\u202Eevil.example/gnp.exe", Blank},
        {"https://bad!host.example/v", "https://bad!host.example/v", Malformed},
        {"https://video.example:99999/v", "https://video.example:99999/v", Malformed},
        {"https://video.example/a b", "", Opened},  // a blank in the path: the browser gets it as sent
    };
    struct Language {
        const char* locale;
        std::string (*launch)(const std::string& shown, const std::string& why);
        const char* why[5];  // for Empty .. Malformed
    };
    // clang-format off
    const Language languages[] = {
        {"en", [](const std::string& l, const std::string& w) { return l.empty() ? "Could not launch: " + w : "Could not launch " + l + ": " + w; },
         {"the link is empty", "the address is not an http or https address", "the address has no host",
              "the address holds a blank or a control character", "the address is not well formed"}},
        {"zh-Hans-CN", [](const std::string& l, const std::string& w) { return l.empty() ? "无法打开：" + w : "无法打开 " + l + "：" + w; },
         {"链接为空", "该地址不是 http 或 https 地址", "该地址没有主机名", "该地址含有空白或控制字符", "该地址格式不正确"}},
        {"ja-JP", [](const std::string& l, const std::string& w) { return l.empty() ? "開けませんでした：" + w : l + "を開けませんでした：" + w; },
         {"リンクが空です", "アドレスがhttpまたはhttpsのアドレスではありません", "アドレスにホスト名がありません",
              "アドレスに空白または制御文字が含まれています", "アドレスの形式が正しくありません"}},
    };
    // clang-format on
    testing::FakeContentServer server;
    for (const Link& l : links)
        server.videos.push_back({{"id", server.videos.size() + 1},
                                 {"attributes", {{"title", "t"}, {"user", "u"}, {"videolink", l.link}}}});
    for (const Language& lang : languages) {
        SCOPED_TRACE(lang.locale);
        // The video page's tile is in the Chinese drawer: the language changes after.
        std::string script = "setting contentServer " + server.address() +
                             "\nsize 1280 800\nlocale zh-Hans-CN\ntap menu\ntap recommendedvideo\nwait\nlocale " +
                             lang.locale + "\n";
        for (std::size_t i = 0; i < std::size(links); ++i)
            script += "tap video-" + std::to_string(i) + "/openvideo\n" +
                      (links[i].reason == Opened ? "" : "tap snackclose\n");
        const std::string out = testing::driveScript(script);
        std::istringstream lines(out);
        std::vector<std::string> red, opened;
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("snack error: ")) red.push_back(line.substr(13));
            if (line.starts_with("open: ")) opened.push_back(line.substr(6));
        }
        std::vector<std::string> wantRed;
        for (const Link& l : links)
            if (l.reason != Opened) wantRed.push_back(lang.launch(l.shown, lang.why[l.reason]));
        EXPECT_EQ(red, wantRed) << out;
        EXPECT_EQ(opened, std::vector<std::string>{"https://video.example/a b"}) << out;
        EXPECT_EQ(out.find("could not open"), std::string::npos) << "the system was never asked\n" << out;
    }

    // The drawer's website tile.
    const std::pair<const char*, const char*> sites[] = {
        {"   ", "開けませんでした：リンクが空です"},
        {"https://site.example/a b", "无法打开 https://site.example/a%20b：该地址含有空白或控制字符"},
        {"https://", "Could not launch https://: the address has no host"},
    };
    const char* const siteLocales[] = {"ja-JP", "zh-Hans-CN", "en"};
    for (std::size_t i = 0; i < std::size(sites); ++i) {
        SCOPED_TRACE(sites[i].first);
        qputenv("VC_WEBSITE", sites[i].first);
        const std::string out = testing::driveScript(std::string("locale ") + siteLocales[i] +
                                                     "\nsize 1280 800\ntap menu\ntap officialwebsite\n");
        qunsetenv("VC_WEBSITE");
        EXPECT_NE(out.find(std::string("snack error: ") + sites[i].second + "\n"), std::string::npos) << out;
        EXPECT_EQ(out.find("open:"), std::string::npos) << out;
    }
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// A service on 127.0.0.1 that sets a cookie on its version reply and keeps the
// Cookie header of every request.
class CookieServer {
public:
    CookieServer() {
        srv_.set_pre_routing_handler([this](const httplib::Request& q, httplib::Response& r) {
            {
                std::lock_guard<std::mutex> hold(m_);
                cookies_.push_back(q.method + " " + q.path + " " + q.get_header_value("Cookie"));
            }
            if (q.path == "/api/version") {
                r.set_header("Set-Cookie", "sid=ContentCookie; Path=/");
                r.set_content(R"({"data":{"id":1,"attributes":{"version":"1.5"}},"meta":{}})", "application/json");
            } else if (q.method == "POST") {
                r.set_content(R"({"data":{"id":7,"attributes":{}},"meta":{}})", "application/json");
            } else {
                r.status = 404;
            }
            return httplib::Server::HandlerResponse::Handled;
        });
        port_ = srv_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { srv_.listen_after_bind(); });
        while (!srv_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~CookieServer() {
        srv_.stop();
        thread_.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // "METHOD /path Cookie-header" of each request.
    std::vector<std::string> seen() {
        std::lock_guard<std::mutex> hold(m_);
        return cookies_;
    }

private:
    httplib::Server srv_;
    std::thread thread_;
    int port_ = 0;
    std::mutex m_;
    std::vector<std::string> cookies_;
};

TEST(ServiceCookies, EachServiceKeepsItsOwnCookies) {
    CookieServer content, showcase;
    testing::driveScript("setting contentServer " + content.address() + "\nsetting showcaseServer " +
                         showcase.address() +
                         "\nsetting uploadToken T0ken\nsize 1280 800\nwait\n"
                         "tap importfromuid\ntype uid 800000001\ntap import\nwait\nback\ntap snackclose\n"
                         "tap sharebuild\nwait\n");
    const std::vector<std::string> shown = showcase.seen(), own = content.seen();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "GET /u/800000001/__data.json ")
        << "the content server's cookie went to the showcase service";
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[1], "POST /api/dbuilds/ sid=ContentCookie") << "the content server gets its own back";
}

}  // namespace
}  // namespace app
