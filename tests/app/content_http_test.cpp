// The content-server client over real HTTP: the application's services (Qt
// Network) against a local server that answers as the real one does.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMetaEnum>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <fstream>
#include <set>
#include <sstream>

#include "app/application.h"
#include "app/qt_services.h"
#include "app/renderer.h"
#include "drive/lib/driver.h"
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
    nlohmann::json text{
        {"character", character},        {"Constellation", 0},           {"weapon", "amos"}, {"weaponref", 1},
        {"artifactAselect", "blizzard"}, {"artifactBselect", "blizzard"}};
    return {{"id", id},
            {"attributes",
             {{"character", character},
              {"buildinfo", text.dump()},
              {"verified", verified},
              {"official", false},
              {"CNtitle", nullptr},
              {"CNinfo", nullptr}}}};
}

view::Node emptyHome(const calc::MyHomePageState&, const view::Env&) { return view::box({}); }

nlohmann::json langTable(const std::string& tag) {
    std::ifstream in(std::string(VC_SOURCE_DIR) + "/langs/" + tag + ".json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

// The store and the application's own services, without a window; in English,
// or in the language of `locale` with its table.
struct Client {
    explicit Client(const std::string& server, std::string token = "", view::Layout home = emptyHome,
                    const view::Locale& locale = view::english())
        : services(engine) {
        view::BuildSettings b;
        b.contentServer = server;
        b.websiteAddress = "https://site.example/";
        services.setSecrets({std::move(token), "KEY0123456789abcdefg"});
        services.watch.log = [this](const std::string& line) { logs.push_back(line); };
        services.watch.snack = [this](const std::string& text, view::SnackKind kind) {
            snacks.emplace_back(text, kind);
        };
        view::Store::Hooks hooks;
        if (locale != view::english())
            hooks.loadTranslator = [](const view::Locale& l) {
                return view::Translator::fromJson(langTable(l.tag()).dump());
            };
        store = std::make_unique<view::Store>(std::move(home), services, std::move(hooks), b);
        store->start(0, locale);
    }
    void run(void (*action)(view::Context&)) {
        store->dispatch(store->roots().front().id, [action](view::Context& c, const view::Value&) { action(c); }, {});
    }
    // Leaves the page on top, as its back arrow does.
    void back() { store->closeRoot(store->roots().back().id, std::nullopt); }
    bool settle(int ms = 15000) {
        return waitUntil([this] { return services.requestsInFlight() == 0; }, ms);
    }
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

// `megabytes` of blanks, gzip-compressed about a thousandfold: one deflated
// megabyte, flushed whole so that it can be repeated, as many times as asked.
std::string gzipBomb(int megabytes) {
    const std::string blanks(1 << 20, ' ');
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::string chunk(deflateBound(&z, blanks.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(blanks.data()));
    z.avail_in = static_cast<uInt>(blanks.size());
    z.next_out = reinterpret_cast<Bytef*>(chunk.data());
    z.avail_out = static_cast<uInt>(chunk.size());
    deflate(&z, Z_FULL_FLUSH);
    chunk.resize(chunk.size() - z.avail_out);
    deflateEnd(&z);
    uLong crc = crc32(0, nullptr, 0);
    const uLong crcOfOne = crc32(0, reinterpret_cast<const Bytef*>(blanks.data()), static_cast<uInt>(blanks.size()));
    for (int i = 0; i < megabytes; ++i) crc = crc32_combine(crc, crcOfOne, static_cast<z_off_t>(blanks.size()));
    std::string bomb("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10);
    bomb.reserve(bomb.size() + chunk.size() * static_cast<std::size_t>(megabytes) + 10);
    for (int i = 0; i < megabytes; ++i) bomb += chunk;
    bomb += std::string("\x03\0", 2);  // the last block, empty
    const std::uint32_t tail[2] = {static_cast<std::uint32_t>(crc), static_cast<std::uint32_t>(megabytes) << 20};
    bomb.append(reinterpret_cast<const char*>(tail), sizeof tail);
    return bomb;
}

// Qt's warnings while it lives, for a test that looks for one.
struct QtWarnings {
    QtWarnings() {
        seen().clear();
        previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { seen().push_back(text.toStdString()); });
    }
    ~QtWarnings() { qInstallMessageHandler(previous); }
    static std::vector<std::string>& seen() {
        static std::vector<std::string> lines;
        return lines;
    }
    QtMessageHandler previous;
};

// A server on 127.0.0.1 that answers every request with the same bytes, as
// they stand, and closes the connection.
class RawServer {
public:
    explicit RawServer(std::string answer) : answer_(std::move(answer)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&a), size) != 0 || listen(fd_, 16) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            ADD_FAILURE() << "no socket to listen on";
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            for (int c; (c = accept(fd_, nullptr, nullptr)) >= 0; close(c)) {
                std::string asked;
                char buffer[4096];
                for (ssize_t n;
                     asked.find("\r\n\r\n") == std::string::npos && (n = read(c, buffer, sizeof buffer)) > 0;)
                    asked.append(buffer, static_cast<std::size_t>(n));
                (void)!write(c, answer_.data(), answer_.size());
            }
        });
    }
    ~RawServer() {
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    std::string answer_;
    int fd_ = -1, port_ = 0;
    std::thread thread_;
};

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
    ASSERT_TRUE(c.fire("next"));  // all builds, page 2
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
        "GET " + list +
            "&filters[character][$eq]=yelan&filters[verified][$eq]=true&pagination[page]=1&pagination[pageSize]=24",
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
        // Only the delayed one runs out of time: a busy machine's answer may be slow.
        c.services.requestTimeoutMs = k.delayMs ? 300 : 15000;
        c.run(view::home::sharebuild);
        ASSERT_FALSE(c.snacks.empty());
        EXPECT_EQ(c.snacks.front(),
                  (std::pair<std::string, view::SnackKind>{"Loading.....", view::SnackKind::Progress}));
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
    EXPECT_EQ(view::findAll(*error, view::Kind::Text).at(0)->text, "Could not reach the content server: timed out");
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
    ASSERT_TRUE(waitUntil([&] { return got.has_value(); }, 15000));
    EXPECT_EQ(got->status, 0);
    EXPECT_FALSE(got->error.empty());
    EXPECT_EQ(got->error.find(key), std::string::npos) << got->error;
    ASSERT_EQ(logs.size(), 1u);  // Qt's own words for the failure
    services.log("asked " + r.url + " with " + std::string(256, 'e'));
    ASSERT_EQ(logs.size(), 2u);
    for (const std::string& line : logs) {
        EXPECT_EQ(line.find(key), std::string::npos) << line;
        EXPECT_EQ(line.find(std::string(256, 'e')), std::string::npos) << line;
    }
    EXPECT_NE(logs[1].find("[hidden]"), std::string::npos);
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
    ASSERT_TRUE(waitUntil([&] { return below->y() == 60; }, 15000)) << below->y();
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
        EXPECT_EQ(c.snacks.back(),
                  (std::pair<std::string, view::SnackKind>{
                      "The server answered with a redirect; the build was not uploaded", view::SnackKind::Error}))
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
    const std::string unreadable = "The server's reply could not be read",
                      tooLarge = "Could not reach the content server: the reply is too large";
    const Case cases[] = {
        {"nested past any stack", R"({"meta":{"pagination":{"pageCount":1}},"data":[)" + deep + "]}", false, false,
         unreadable},
        {"a negative page count", listReply(nlohmann::json::array({nlohmann::json::parse(good)}), -5), false, false,
         unreadable},
        {"a NUL byte, then more", readable + std::string("\0garbage", 8), false, false,
         "The server's reply is not JSON"},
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
    server.delayMs = 3000;
    c.services.requestTimeoutMs = 5000;
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(c.fire(i % 2 ? "prev" : "next"));
    EXPECT_EQ(c.services.requestsInFlight(), 1);
    ASSERT_TRUE(c.settle());
    EXPECT_EQ(errorOf(c, "allstrip"), "<no error>");
    EXPECT_EQ(c.cards("allstrip"), 6u);  // page 2: builds 24 to 29
    EXPECT_EQ(c.find("indicator")->text, "2/2");
}

TEST(ContentHttp, RequestsBeyondSixWaitBeforeTheirTimeLimitStarts) {
    FakeContentServer server;
    server.delayMs = 3000;
    Client c(server.address(), server.token);
    c.services.requestTimeoutMs = 5000;
    for (int i = 0; i < 8; ++i) c.run(view::home::sharebuild);  // eight independent uploads
    ASSERT_TRUE(c.settle(20000));
    std::size_t dialogs = 0;
    for (const auto& root : c.store->roots()) dialogs += view::find(root.tree, "sharelink") != nullptr;
    EXPECT_EQ(dialogs, 8u);
    for (const auto& [text, kind] : c.snacks) EXPECT_NE(kind, view::SnackKind::Error) << text;
}

}  // namespace app

namespace app {

TEST(ContentHttp, ACompressionBombEndsAtOnceWithItsReasonInThePlayersLanguage) {
    const view::Locale chinese{"zh", "Hans", "CN"};
    // About 1 MB and 2 MB on the wire; Qt stops decompressing either.
    for (int megabytes : {1024, 2048}) {
        QtWarnings warnings;
        FakeContentServer server;
        server.listBody = gzipBomb(megabytes);
        server.listEncoding = "gzip";
        Client c(server.address(), "", emptyHome, chinese);
        // Far more than the test waits: a bomb that stalls does not end in it.
        c.services.requestTimeoutMs = 60000;
        c.run(view::home::openpaneldojo);
        ASSERT_TRUE(c.settle(10000)) << megabytes << " MB: still running";
        for (const std::string strip : {"allstrip", "verifiedstrip"})
            EXPECT_EQ(errorOf(c, strip), "无法连接内容服务器：回复无法解压") << megabytes;
        for (const std::string& line : warnings.seen())
            EXPECT_EQ(line.find("Internal problem"), std::string::npos) << line;
        // Qt's own words go to the console only.
        EXPECT_NE(
            std::find_if(c.logs.begin(), c.logs.end(),
                         [](const std::string& l) { return l.find("Decompression failed") != std::string::npos; }),
            c.logs.end());
    }
}

TEST(ContentHttp, EveryNetworkErrorHasAReasonInEachLanguage) {
    const QMetaEnum errors = QMetaEnum::fromType<QNetworkReply::NetworkError>();
    std::set<std::string> reasons;
    for (int i = 0; i < errors.keyCount(); ++i)
        reasons.insert(noReplyReason(static_cast<QNetworkReply::NetworkError>(errors.value(i)), "h.example"));
    // A host Qt could not convert to a name has none in its reply.
    EXPECT_EQ(noReplyReason(QNetworkReply::HostNotFoundError, QString()), "the host was not found");
    reasons.insert("the host was not found");
    EXPECT_TRUE(reasons.count("Host h.example not found"));
    EXPECT_TRUE(reasons.count("the reply could not be decompressed"));
    EXPECT_TRUE(reasons.count("the address is not an http or https address"));
    reasons.erase("Host h.example not found");
    reasons.insert(
        {"Host %1 not found", "timed out", "the reply is too large", "the server sent only an interim reply"});
    for (const char* tag : {"en", "zh-Hans-CN", "ja-JP"}) {
        const nlohmann::json table = langTable(tag);
        for (const std::string& reason : reasons) {
            EXPECT_TRUE(table.contains(reason)) << tag << ": " << reason;
            if (std::string(tag) != "en" && table.contains(reason)) {
                EXPECT_NE(table[reason], reason) << tag;
            }
        }
    }
    // A mistyped address gets its reason, not Qt's words.
    Client c("ftp://127.0.0.1:1");
    c.run(view::home::openpaneldojo);
    ASSERT_TRUE(c.settle());
    EXPECT_EQ(errorOf(c, "allstrip"),
              "Could not reach the content server: the address is not an http or https address");
}

TEST(ContentHttp, AServerAddressThatIsNotTheWebIsNeverAsked) {
    // What Qt would answer itself, in place of a server: a local file, an
    // address that holds its reply, the application's own resources.
    QTemporaryDir dir;
    const std::string list = listReply(nlohmann::json::array({buildItem(1, "ganyu", false)}), 1);
    const QString file = dir.filePath(QStringLiteral("list.json"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(list.data(), static_cast<qint64>(list.size()));
    }
    const std::string refused = "Could not reach the content server: the address is not an http or https address";
    for (const std::string& address : {"file://" + file.toStdString() + "#", "data:application/json," + list + "#",
                                       std::string("qrc:/qml/Main.qml#")}) {
        Client c(address, std::string(256, 'c'));
        c.run(view::home::openpaneldojo);
        ASSERT_TRUE(c.settle()) << address;
        EXPECT_EQ(errorOf(c, "allstrip"), refused) << address;
        EXPECT_EQ(c.cards("allstrip"), 0u) << address;
        c.back();
        c.run(view::content::fetchserverversion);
        c.run(view::home::sharebuild);
        // Its answer comes a turn later, after the version check's.
        ASSERT_TRUE(waitUntil([&] { return !c.snacks.empty() && c.snacks.back().second == view::SnackKind::Error; }))
            << address;
        EXPECT_EQ(c.lastSnack(), refused) << address;
        EXPECT_TRUE(c.logs.empty()) << address << ": " << c.logs.front();  // nothing read, nothing echoed

        // Nor do the services themselves ask such an address.
        std::optional<view::HttpResponse> got;
        view::HttpRequest r;
        r.url = address;
        c.services.startRequest(r, [&](view::HttpResponse resp) { got = resp; }, {});
        ASSERT_TRUE(waitUntil([&] { return got.has_value(); })) << address;
        EXPECT_EQ(got->status, 0) << address;
        EXPECT_EQ(got->error, "the address is not an http or https address") << address;
        EXPECT_EQ(got->body, "") << address;
    }
}

TEST(ContentHttp, AnInterimStatusAloneIsSaidInItsOwnWords) {
    const std::string list = listReply(nlohmann::json::array({buildItem(1, "ganyu", true)}), 1);
    for (int interim : {102, 103}) {
        RawServer server(
            "HTTP/1.1 " + std::to_string(interim) + " Interim\r\nLink: </x.css>; rel=preload\r\n\r\n" +
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
            std::to_string(list.size()) + "\r\n\r\n" + list);
        Client c(server.address());
        c.run(view::home::openpaneldojo);
        ASSERT_TRUE(c.settle()) << interim;
        EXPECT_EQ(errorOf(c, "allstrip"), "Could not reach the content server: the server sent only an interim reply")
            << interim;
    }
}

TEST(ContentHttp, AClosedPageFreesItsRequests) {
    FakeContentServer server;
    server.builds = {buildItem(1, "ganyu", true)};
    server.silentLists = 6;  // as many as go to one server at a time
    Client c(server.address());
    c.services.requestTimeoutMs = 60000;
    for (int i = 0; i < 3; ++i) {
        c.run(view::home::openpaneldojo);
        ASSERT_EQ(c.services.requestsInFlight(), 2);
        // Closed once the server holds both: each takes one of its silences.
        ASSERT_TRUE(waitUntil([&] { return server.seen().size() == 2u * (i + 1); })) << "opening " << i + 1;
        c.back();
        // Aborted soon after, without waiting for the next request.
        EXPECT_TRUE(c.settle(15000)) << "opening " << i + 1 << ": its requests still run";
    }
    c.run(view::home::openpaneldojo);
    ASSERT_TRUE(c.settle(15000)) << "the open page waits behind the closed ones";
    EXPECT_EQ(c.cards("allstrip"), 1u);
    EXPECT_EQ(c.cards("verifiedstrip"), 1u);
}

TEST(ContentHttp, AWaitingRequestOfAClosedPageIsNeverSent) {
    FakeContentServer server;
    server.delayMs = 1000;
    Client c(server.address());
    c.services.requestsPerServer = 1;
    c.run(view::content::fetchserverversion);
    c.run(view::home::openvideopage);
    ASSERT_EQ(c.services.requestsInFlight(), 3);  // the version sent, the page's two waiting
    c.back();
    ASSERT_TRUE(c.settle());
    const auto seen = server.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].target, "/api/version");
}

}  // namespace app
