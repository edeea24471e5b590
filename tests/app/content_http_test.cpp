// The content-server client over real HTTP: the application's services (Qt
// Network) against a local server that answers as the real one does.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <set>

#include "app/application.h"
#include "app/driver.h"
#include "app/qt_services.h"
#include "app/renderer.h"
#include "fake_content_server.h"
#include "solid_png.h"
#include "view/dialogs/share.h"
#include "view/home/slots.h"
#include "view/pages/content_client.h"
#include "view/pages/paneldojo.h"
#include "view/store.h"

namespace app {
namespace {

using testing::FakeContentServer;
using testing::qtApp;
using testing::waitUntil;

nlohmann::json buildItem(int id, const std::string& character, bool verified) {
    nlohmann::json text{{"character", character}, {"Constellation", 0}, {"weapon", "amos"}, {"weaponref", 1},
                        {"artifactAselect", "blizzard"}, {"artifactBselect", "blizzard"}};
    return {{"id", id},
            {"attributes",
             {{"character", character}, {"buildinfo", text.dump()}, {"verified", verified}, {"official", false},
              {"CNtitle", nullptr}, {"CNinfo", nullptr}}}};
}

view::Node emptyHome(const calc::MyHomePageState&, const view::Env&) { return view::box({}); }

// The store and the application's own services, without a window.
struct Client {
    explicit Client(const std::string& server, std::string token = "", view::Layout home = emptyHome)
        : services(engine) {
        view::BuildSettings b;
        b.contentServer = server;
        b.websiteAddress = "https://site.example/";
        services.setSecrets({std::move(token), "KEY0123456789abcdefg"});
        services.watch.log = [this](const std::string& line) { logs.push_back(line); };
        services.watch.snack = [this](const std::string& text, view::SnackKind kind) {
            snacks.emplace_back(text, kind);
        };
        store = std::make_unique<view::Store>(std::move(home), services, view::Store::Hooks{}, b);
        store->start(0, view::english());
    }
    void run(void (*action)(view::Context&)) {
        store->dispatch(store->roots().front().id, [action](view::Context& c, const view::Value&) { action(c); }, {});
    }
    bool settle(int ms = 5000) { return waitUntil([this] { return services.requestsInFlight() == 0; }, ms); }
    const view::Node* find(std::string_view key) const {
        for (auto it = store->roots().rbegin(); it != store->roots().rend(); ++it)
            if (const view::Node* n = view::find(it->tree, key)) return n;
        return nullptr;
    }
    bool fire(std::string_view key, const view::Value& v = {}) {
        const auto& roots = store->roots();
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            if (const view::Node* n = view::find(it->tree, key)) {
                view::Action a = n->action;
                store->dispatch(it->id, a, v);
                return true;
            }
        return false;
    }
    std::string lastSnack() const { return snacks.empty() ? "" : snacks.back().first; }
    std::size_t cards(std::string_view strip) const {
        const view::Node* s = find(strip);
        std::size_t n = 0;
        if (s)
            for (const view::Node* c : view::findAll(*s, view::Kind::Card)) n += c->key.rfind("build-", 0) == 0;
        return n;
    }

    bool ready = (qtApp(), true);  // the application object comes first
    QQmlEngine engine;
    QtServices services;
    std::unique_ptr<view::Store> store;
    std::vector<std::string> logs;
    std::vector<std::pair<std::string, view::SnackKind>> snacks;
};

std::string listReply(const nlohmann::json& items, const nlohmann::json& pageCount) {
    return nlohmann::json{{"data", items}, {"meta", {{"pagination", {{"pageCount", pageCount}}}}}}.dump();
}

std::string errorOf(const Client& c, const std::string& strip) {
    const view::Node* error = c.find(strip + "/error");
    return error ? view::findAll(*error, view::Kind::Text).at(0)->text : "<no error>";
}

}  // namespace

TEST(ContentHttp, EveryRequestReachesTheServerAsWritten) {
    FakeContentServer server;
    server.builds = {buildItem(2, "yelan", true), buildItem(1, "ganyu", false)};
    Client c(server.address(), server.token);
    c.run(view::content::fetchserverversion);
    c.run(view::home::openpaneldojo);
    ASSERT_TRUE(c.settle());
    const auto keys = view::pages::characterFilterItems();
    const auto yelan = std::find(keys.begin(), keys.end(), "yelan") - keys.begin();
    ASSERT_TRUE(c.fire("filter", static_cast<int>(yelan)));
    ASSERT_TRUE(c.settle());
    ASSERT_TRUE(c.fire("next"));        // all builds, page 2
    c.run(view::home::openvideopage);
    c.run(view::home::sharebuild);
    ASSERT_TRUE(c.settle());

    std::multiset<std::string> got;
    for (const auto& s : server.seen()) got.insert(s.method + " " + s.target);
    const std::string list = "/api/dbuilds?populate=*&sort[0]=updatedAt:desc";  // as the server decodes it
    const std::multiset<std::string> expected{
        "GET /api/version",
        "GET " + list + "&filters[verified][$eq]=true&pagination[page]=1&pagination[pageSize]=24",
        "GET " + list + "&pagination[page]=1&pagination[pageSize]=24",
        "GET " + list + "&filters[character][$eq]=yelan&filters[verified][$eq]=true&pagination[page]=1&pagination[pageSize]=24",
        "GET " + list + "&pagination[page]=1&pagination[pageSize]=24&filters[character][$eq]=yelan",
        "GET " + list + "&pagination[page]=2&pagination[pageSize]=24&filters[character][$eq]=yelan",
        "GET /api/d-videos?populate=*&pagination[pageSize]=24",
        "GET /api/d-videos?populate=*&sort[0]=updatedAt:desc&pagination[page]=1&pagination[pageSize]=24",
        "POST /api/dbuilds/",
    };
    EXPECT_EQ(got, expected);
    for (const auto& s : server.seen()) {
        if (s.method != "GET") continue;
        EXPECT_TRUE(s.authorization.empty()) << s.target;  // the token goes with uploads only
    }
}

TEST(ContentHttp, UploadOutcomes) {
    struct Case {
        const char* name;
        bool withToken;
        std::string token;  // the client's; "" for none
        bool unreadable;
        int delayMs;
        std::string result;  // the dialog's link, or the red message
    };
    const std::string good(256, 'c');
    const Case cases[] = {
        {"accepted", true, good, false, 0, "https://site.example/build.html?id=100"},
        {"no token", false, "", false, 0, "Failed to post 403"},
        {"wrong token", true, std::string(256, 'd'), false, 0, "Failed to post 401"},
        {"unreadable reply", true, good, true, 0,
         "The build may have been uploaded, but the server's reply could not be read"},
        {"time-out", true, good, false, 1500, "Could not reach the content server: timed out"},
    };
    for (const Case& k : cases) {
        FakeContentServer server;
        server.unreadableUpload = k.unreadable;
        server.delayMs = k.delayMs;
        Client c(server.address(), k.token);
        c.services.requestTimeoutMs = 300;
        c.run(view::home::sharebuild);
        ASSERT_FALSE(c.snacks.empty());
        EXPECT_EQ(c.snacks.front(), (std::pair<std::string, view::SnackKind>{"Loading.....", view::SnackKind::Progress}));
        ASSERT_TRUE(c.settle()) << k.name;
        const view::Node* link = c.find("sharelink");
        if (link) {
            EXPECT_EQ(link->text, k.result) << k.name;
        } else {
            EXPECT_EQ(c.lastSnack(), k.result) << k.name;
            EXPECT_EQ(c.snacks.back().second, view::SnackKind::Error) << k.name;
        }
        EXPECT_EQ(link != nullptr, k.name == std::string("accepted")) << k.name;
        for (const auto& line : c.logs) {
            if (k.token.empty()) continue;
            EXPECT_EQ(line.find(k.token), std::string::npos) << k.name;
        }
        if (k.delayMs == 0) {
            ASSERT_EQ(server.seen().size(), 1u);
            const std::string auth = server.seen()[0].authorization;
            EXPECT_EQ(auth, k.withToken ? "Bearer " + k.token : auth.substr(0, 6)) << k.name;
            EXPECT_EQ(auth.substr(0, 6), "Bearer") << k.name;
        }
    }
}

TEST(ContentHttp, ListsLiveThroughABadItemAndATimeOut) {
    FakeContentServer server;
    nlohmann::json bad = buildItem(9, "xiao", false);
    bad["attributes"]["buildinfo"] = "not a build";
    server.builds = {buildItem(3, "hutao", false), bad, buildItem(1, "ganyu", true)};
    Client c(server.address());
    c.run(view::home::openpaneldojo);
    ASSERT_TRUE(c.settle());
    EXPECT_EQ(c.cards("allstrip"), 2u);
    EXPECT_EQ(c.cards("verifiedstrip"), 1u);

    server.delayMs = 1500;
    c.services.requestTimeoutMs = 300;
    ASSERT_TRUE(c.fire("filter", 1));  // both strips ask again
    ASSERT_FALSE(c.find("allstrip/error"));
    ASSERT_TRUE(c.settle());
    const view::Node* error = c.find("allstrip/error");
    ASSERT_TRUE(error);
    EXPECT_EQ(view::findAll(*error, view::Kind::Text).at(0)->text,
              "Could not reach the content server: timed out");
    server.delayMs = 0;
}

TEST(ContentHttp, BodiesAreReadInTheirCharsetAndUtf8WithoutOne) {
    struct Case {
        const char* contentType;
        std::string body;
        std::string stored;
    };
    auto reply = [](const std::string& v) { return R"({"data":{"attributes":{"version":")" + v + R"("}}})"; };
    const Case cases[] = {
        {"application/json", reply("1.6 测试版"), "1.6 测试版"},
        {"application/json; charset=utf-8", reply("1.6 测试版"), "1.6 测试版"},
        {"application/json; charset=iso-8859-1", reply("1.6 \xE9t\xE9"), "1.6 été"},
    };
    for (const Case& k : cases) {
        FakeContentServer server;
        server.versionContentType = k.contentType;
        server.versionBody = k.body;
        Client c(server.address());
        c.run(view::content::fetchserverversion);
        ASSERT_TRUE(c.settle());
        EXPECT_EQ(c.store->state().serverversion, k.stored) << k.contentType;
    }
}

TEST(ContentHttp, SecretsStayOutOfErrorTextsAndLogs) {
    qtApp();
    QQmlEngine engine;
    QtServices services(engine);
    const std::string key = "KEY0123456789abcdefg";
    services.setSecrets({std::string(256, 'e'), key});
    std::vector<std::string> logs;
    services.watch.log = [&](const std::string& l) { logs.push_back(l); };
    FakeContentServer server;
    std::optional<view::HttpResponse> got;
    // Nothing listens on this port any more; whatever Qt's error text names, the key is not in it.
    std::string closed;
    {
        FakeContentServer gone;
        closed = gone.address();
    }
    view::HttpRequest r;
    r.url = closed + "/u/800000001/__data.json?key=" + key;
    services.startRequest(r, [&](view::HttpResponse resp) { got = resp; }, {});
    ASSERT_TRUE(waitUntil([&] { return got.has_value(); }, 5000));
    EXPECT_EQ(got->status, 0);
    EXPECT_FALSE(got->error.empty());
    EXPECT_EQ(got->error.find(key), std::string::npos) << got->error;
    services.log("asked " + r.url + " with " + std::string(256, 'e'));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].find(key), std::string::npos);
    EXPECT_EQ(logs[0].find(std::string(256, 'e')), std::string::npos);
    EXPECT_NE(logs[0].find("[hidden]"), std::string::npos);
}

TEST(ContentHttp, ARemotePictureTakesItsRoomOnceItHasArrived) {
    FakeContentServer server;
    server.png = testing::solidPng(120, 60, Qt::red);
    const std::string url = server.address() + "/cover.png";
    QTemporaryDir dir;
    StartOptions o;
    o.maximize = false;
    o.show = true;
    o.settingsFile = dir.filePath("settings.ini");
    o.home = [url](const calc::MyHomePageState&, const view::Env&) {
        using namespace view;
        return page(appBar(text("t"), kBlack),
                    column({image(url).keyed("picture"), text("below").keyed("below")}).keyed("body"));
    };
    qtApp();
    Application application(o);
    ASSERT_TRUE(application.start());
    QQuickItem* below = application.renderer().itemFor("below");
    ASSERT_TRUE(below);
    // Laid out at once, before the picture is there: it takes no room yet.
    ASSERT_TRUE(waitUntil([&] { return below->y() == 60; }, 5000)) << below->y();
    EXPECT_EQ(application.renderer().itemFor("picture")->width(), 120);
}

}  // namespace app

namespace app {

TEST(ContentHttp, NoRequestFollowsARedirect) {
    FakeContentServer other;  // where every redirect points: another origin
    for (int code : {301, 302, 303, 307, 308}) {
        FakeContentServer server;
        server.redirectStatus = code;
        server.redirectTo = other.address();
        Client c(server.address(), server.token);
        c.run(view::home::sharebuild);
        c.run(view::content::fetchserverversion);
        c.run(view::home::openpaneldojo);
        ASSERT_TRUE(c.settle()) << code;
        EXPECT_EQ(c.snacks.back(), (std::pair<std::string, view::SnackKind>{
                                       "The server answered with a redirect; the build was not uploaded",
                                       view::SnackKind::Error}))
            << code;
        EXPECT_FALSE(c.find("sharelink")) << code;
        EXPECT_EQ(c.store->state().serverversion, "1.5") << code;
        const auto seen = server.seen();
        ASSERT_EQ(seen.size(), 4u) << code;  // the upload, the version and both lists, once each
        const auto post = std::find_if(seen.begin(), seen.end(), [](const auto& q) { return q.method == "POST"; });
        ASSERT_NE(post, seen.end()) << code;
        EXPECT_EQ(post->authorization, "Bearer " + server.token) << code;
    }
    EXPECT_TRUE(other.seen().empty());  // neither the token nor the build, nor any other request
}

TEST(ContentHttp, HostileListRepliesEndInARedMessageAndKeepThePageCount) {
    const std::string good = buildItem(1, "ganyu", true).dump();
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string readable = listReply(nlohmann::json::array({nlohmann::json::parse(good)}), 1);
    struct Case {
        const char* name;
        std::string body;
        bool truncated, endless;
        std::string error;  // what both strips show (the start of it)
    };
    const std::string unreadable = "The server's reply could not be read", tooLarge = "Could not reach the content server: the reply is too large";
    const Case cases[] = {
        {"nested past any stack", R"({"meta":{"pagination":{"pageCount":1}},"data":[)" + deep + "]}", false, false, unreadable},
        {"a negative page count", listReply(nlohmann::json::array({nlohmann::json::parse(good)}), -5), false, false, unreadable},
        {"a NUL byte, then more", readable + std::string("\0garbage", 8), false, false, "The server's reply is not JSON"},
        {"larger than a reply is", readable + std::string(5 << 20, ' '), false, false, tooLarge},
        {"never ending", "", false, true, tooLarge},
        {"cut off before its length", readable, true, false, "Could not reach the content server: "},
    };
    for (const Case& k : cases) {
        FakeContentServer server;
        server.listBody = k.body;
        server.truncatedLists = k.truncated;
        server.endlessLists = k.endless;
        server.versionBody = R"({"data":{"attributes":{"version":)" + deep + "}}}";
        Client c(server.address());
        c.services.requestTimeoutMs = 10000;  // the body that never ends would run into it
        c.run(view::content::fetchserverversion);
        c.run(view::home::openpaneldojo);
        ASSERT_TRUE(c.settle(15000)) << k.name;
        for (const std::string strip : {"allstrip", "verifiedstrip"})
            EXPECT_TRUE(errorOf(c, strip).starts_with(k.error)) << k.name << ": " << errorOf(c, strip);
        EXPECT_EQ(c.cards("allstrip"), 0u) << k.name;
        for (const char* indicator : {"indicator", "vindicator"}) {
            const view::Node* n = c.find(indicator);
            EXPECT_EQ(n ? n->text : "", "1/1") << k.name;
        }
        EXPECT_EQ(c.store->state().serverversion, "1.5") << k.name;
        for (const std::string& line : c.logs) EXPECT_LT(line.size(), 1100u) << k.name;
    }
}

TEST(ContentHttp, PagerPressesReplaceTheRunningRequest) {
    FakeContentServer server;
    for (int i = 0; i < 30; ++i) server.builds.push_back(buildItem(i, "ganyu", false));
    Client c(server.address());
    c.run(view::home::openpaneldojo);
    ASSERT_TRUE(c.settle());
    // Each answer takes longer than half the limit: seven requests queued on
    // six connections would run out of time.
    server.delayMs = 1000;
    c.services.requestTimeoutMs = 1900;
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(c.fire(i % 2 ? "prev" : "next"));
    EXPECT_EQ(c.services.requestsInFlight(), 1);
    ASSERT_TRUE(c.settle());
    EXPECT_EQ(errorOf(c, "allstrip"), "<no error>");
    EXPECT_EQ(c.cards("allstrip"), 6u);  // page 2: builds 24 to 29
    EXPECT_EQ(c.find("indicator")->text, "2/2");
}

TEST(ContentHttp, RequestsBeyondSixWaitBeforeTheirTimeLimitStarts) {
    FakeContentServer server;
    server.delayMs = 1000;
    Client c(server.address(), server.token);
    c.services.requestTimeoutMs = 1900;
    for (int i = 0; i < 8; ++i) c.run(view::home::sharebuild);  // eight independent uploads
    ASSERT_TRUE(c.settle(10000));
    std::size_t dialogs = 0;
    for (const auto& root : c.store->roots()) dialogs += view::find(root.tree, "sharelink") != nullptr;
    EXPECT_EQ(dialogs, 8u);
    for (const auto& [text, kind] : c.snacks) EXPECT_NE(kind, view::SnackKind::Error) << text;
}

}  // namespace app
