// Service addresses that do not parse strictly are never asked, and the website
// setting gives share links only its scheme, host and port; through the driver,
// with real servers on 127.0.0.1 that count what they are asked.
#include <gtest/gtest.h>

#include <httplib.h>

#include <QtGlobal>
#include <atomic>
#include <mutex>
#include <thread>

#include "app/driver.h"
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
    struct Case {
        const char* tail;  // after the server's scheme, host and port
        const char* fault;
        bool environment;  // given by the environment (a newline cannot stand in a script's line)
    };
    const Case cases[] = {
        {"/ x", "holds a blank or a control character", false},
        {"/\x01", "holds a blank or a control character", false},
        {"/\nX-Evil: 1", "holds a blank or a control character", true},
        {"/?tok=QueryVal1", "has a query or a fragment", false},
        {"/#top", "has a query or a fragment", false},
        {"/a|b", "is not a well-formed address", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        CountingServer content, showcase;
        const std::string contentAddress = content.address() + c.tail, showcaseAddress = showcase.address() + c.tail;
        std::string script;
        if (c.environment) {
            qputenv("VC_CONTENT_SERVER", QByteArray::fromStdString(contentAddress));
            qputenv("VC_SHOWCASE_SERVER", QByteArray::fromStdString(showcaseAddress));
        } else {
            script = "setting contentServer " + contentAddress + "\nsetting showcaseServer " + showcaseAddress + "\n";
        }
        const std::string out = testing::driveScript(
            script + "setting uploadToken T0ken\nsize 1280 800\nwait\ntap sharebuild\nwait\ntap snackclose\n"
                     "tap menu\ntap paneldojo\nwait\nback\nback\n"
                     "tap importfromuid\ntype uid 800000001\ntap import\nwait\n");
        qunsetenv("VC_CONTENT_SERVER");
        qunsetenv("VC_SHOWCASE_SERVER");
        EXPECT_EQ(content.askedBefore(), 0) << out;
        EXPECT_EQ(showcase.askedBefore(), 0) << out;
        for (const char* name : {"contentServer", "showcaseServer"}) {
            const std::string head = std::string("log: ") + name + ": http://127.0.0.1:";
            const std::string tail = std::string(" ") + c.fault + "; nothing is asked of it\n";
            std::size_t at = out.find(head);
            ASSERT_NE(at, std::string::npos) << out;
            EXPECT_NE(out.find(tail, at), std::string::npos) << out;
            EXPECT_EQ(out.find(head, at + 1), std::string::npos) << "one line each\n" << out;
        }
        const std::string red = "snack error: Could not reach the content server: the address is not an http or https address\n";
        EXPECT_NE(out.find(red), std::string::npos) << out;
        EXPECT_NE(out.find("snack error: Failed to get (the address is not an http or https address)\n"),
                  std::string::npos)
            << out;
        EXPECT_EQ(out.find("QueryVal1"), std::string::npos) << out;
    }
}

TEST(ServiceAddresses, AShareLinkTakesTheWebsiteSettingsSchemeHostAndPortOnly) {
    testing::FakeContentServer server;
    const std::string out = testing::driveScript(
        "setting contentServer " + server.address() + "\nsetting uploadToken " + server.token +
        "\nsetting website https://webuser:WebPw@vantiro.example:8443/?ref=WebQ\n"
        "size 1280 800\ntap sharebuild\nwait\ntexts sharelink\ntap copylink\ntap openlink\n");
    const std::string link = "https://vantiro.example:8443/build.html?id=100";
    EXPECT_NE(out.find("text: " + link + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("copied: " + link + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("open: " + link + "\n"), std::string::npos) << out;
    const std::string note = "log: website: https://vantiro.example:8443/?ref=*** holds more than a scheme, a host "
                             "and a port; share links use https://vantiro.example:8443\n";
    const std::size_t at = out.find(note);
    EXPECT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.find("log: website:", at + 1), std::string::npos) << "named once\n" << out;
    for (const char* hidden : {"webuser", "WebPw", "WebQ"}) EXPECT_EQ(out.find(hidden), std::string::npos) << out;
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
                         showcase.address() + "\nsetting uploadToken T0ken\nsize 1280 800\nwait\n"
                         "tap importfromuid\ntype uid 800000001\ntap import\nwait\nback\ntap snackclose\n"
                         "tap sharebuild\nwait\n");
    const std::vector<std::string> shown = showcase.seen(), own = content.seen();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "GET /u/800000001/__data.json ") << "the content server's cookie went to the showcase service";
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[1], "POST /api/dbuilds/ sid=ContentCookie") << "the content server gets its own back";
}

}  // namespace
}  // namespace app
