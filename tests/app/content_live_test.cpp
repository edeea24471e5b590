// Against the real content server (../shared/content-server: Strapi on
// PostgreSQL, started by .ci/run): the application's client uploads a build,
// finds it first among all builds and not among the verified ones, filters by
// character and reads the version; then, in the real window, Share Build opens
// its link, Panel Dojo shows the seeded builds, and Copy Panel then Paste Build
// loads one. Skipped
// with a message when the server is not up, unless VC_REQUIRE_CONTENT_SERVER=1
// (as .ci/run sets it), which turns a missing server into a failure.
#include <gtest/gtest.h>

#include <QFile>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <httplib.h>

#include <fstream>
#include <sstream>

#include "app/qt_services.h"
#include "calc/data/characters.h"
#include "drive/lib/drive.h"
#include "drive/lib/driver.h"
#include "view/home/slots.h"
#include "view/pages/content_client.h"
#include "view/pages/paneldojo.h"
#include "view/store.h"

namespace app {
namespace {

using testing::qtApp;
using testing::waitUntil;

struct Peer {
    std::string address = "http://127.0.0.1:1337";
    std::string token;  // read at run time; never printed
    std::string why;    // why it cannot be used; "" when it can
};

Peer peer() {
    Peer p;
    if (const char* a = std::getenv("VC_LIVE_CONTENT_SERVER"); a && *a) p.address = a;
    QFile f(QStringLiteral("/tmp/strapi-peer/token"));
    if (f.open(QIODevice::ReadOnly)) p.token = f.readAll().trimmed().toStdString();
    httplib::Client probe(p.address);
    probe.set_connection_timeout(2);
    auto health = probe.Get("/_health");
    if (!health || health->status != 204) p.why = "the content server at " + p.address + " does not answer /_health";
    else if (p.token.size() != 256) p.why = "no upload token in /tmp/strapi-peer/token";
    return p;
}

#define REQUIRE_PEER(p)                                                                  \
    if (!(p).why.empty()) {                                                              \
        const char* required = std::getenv("VC_REQUIRE_CONTENT_SERVER");                 \
        if (required && std::string(required) == "1") {                                  \
            FAIL() << (p).why;                                                           \
        }                                                                                \
        GTEST_SKIP() << (p).why                                                          \
                     << " (../shared/content-server/setup.sh and start.sh bring it up; " \
                        ".ci/run does)";                                                 \
    }

view::Node emptyHome(const calc::MyHomePageState&, const view::Env&) { return view::box({}); }

struct Client {
    Client(const Peer& p, std::string token) : services(engine) {
        view::BuildSettings b;
        b.contentServer = p.address;
        services.setSecrets({std::move(token), ""});
        services.watch.snack = [this](const std::string& t, view::SnackKind) { snacks.push_back(t); };
        services.watch.log = [](const std::string&) {};
        store = std::make_unique<view::Store>(emptyHome, services, view::Store::Hooks{}, b);
        store->start(0, view::english());
    }
    void run(void (*action)(view::Context&)) {
        store->dispatch(store->roots().front().id, [action](view::Context& c, const view::Value&) { action(c); }, {});
    }
    bool settle() {
        return waitUntil([this] { return services.requestsInFlight() == 0; }, 15000);
    }
    const view::Node* find(std::string_view key) const {
        for (auto it = store->roots().rbegin(); it != store->roots().rend(); ++it)
            if (const view::Node* n = view::find(it->tree, key)) return n;
        return nullptr;
    }
    // The ids of the cards of a strip, in order.
    std::vector<std::string> ids(std::string_view strip) const {
        std::vector<std::string> out;
        if (const view::Node* s = find(strip))
            for (const view::Node* c : view::findAll(*s, view::Kind::Card))
                if (c->key.rfind("build-", 0) == 0) out.push_back(c->key.substr(6));
        return out;
    }
    bool ready = (qtApp(), true);
    QQmlEngine engine;
    QtServices services;
    std::unique_ptr<view::Store> store;
    std::vector<std::string> snacks;
};

}  // namespace

// The client alone: version, upload, the new build first among all builds and
// missing from the verified ones, the filter.
void uploadListFilterAndVersion(const Peer& p) {
    Client c(p, p.token);

    c.run(view::content::fetchserverversion);
    ASSERT_TRUE(c.settle());
    EXPECT_EQ(c.store->state().serverversion, "1.5");
    EXPECT_FALSE(c.store->state().newversionavailable);

    c.run(view::home::sharebuild);
    ASSERT_TRUE(c.settle());
    const view::Node* link = c.find("sharelink");
    ASSERT_TRUE(link) << (c.snacks.empty() ? "" : c.snacks.back());
    const std::string id = link->text.substr(link->text.rfind('=') + 1);
    ASSERT_FALSE(id.empty());
    c.store->closeRoot(c.store->roots().back().id, std::nullopt);

    c.run(view::home::openpaneldojo);
    ASSERT_TRUE(c.settle());
    std::vector<std::string> all = c.ids("allstrip"), verified = c.ids("verifiedstrip");
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front(), id) << "the new build is the most recently updated";
    EXPECT_EQ(std::find(verified.begin(), verified.end(), id), verified.end()) << "uploads are not verified";
    EXPECT_FALSE(verified.empty());

    // Filter by the uploaded build's character (ganyu): every card of both strips is hers.
    const auto keys = view::pages::characterFilterItems();
    const int ganyu = static_cast<int>(std::find(keys.begin(), keys.end(), "ganyu") - keys.begin());
    const view::Node* filter = c.find("filter");
    ASSERT_TRUE(filter);
    view::Action pick = filter->action;
    c.store->dispatch(c.store->roots().back().id, pick, ganyu);
    ASSERT_TRUE(c.settle());
    const std::string splash(calc::data::findCharacter("ganyu")->splashimage);
    for (const char* strip : {"allstrip", "verifiedstrip"}) {
        const view::Node* s = c.find(strip);
        ASSERT_TRUE(s);
        ASSERT_FALSE(c.ids(strip).empty()) << strip;
        for (const view::Node* content : view::findAll(*s, view::Kind::Box)) {
            if (content->key != "content") continue;
            EXPECT_EQ(content->image, splash) << strip;
        }
    }
    EXPECT_EQ(c.ids("allstrip").front(), id);
}

TEST(ContentLive, UploadWithoutTheTokenIsRefused) {
    Peer p = peer();
    REQUIRE_PEER(p);
    Client c(p, "");
    c.run(view::home::sharebuild);
    ASSERT_TRUE(c.settle());
    EXPECT_FALSE(c.find("sharelink"));
    ASSERT_FALSE(c.snacks.empty());
    EXPECT_EQ(c.snacks.back(), "Failed to post 403");
}

// The real window, driven as a player: Share Build, Panel Dojo's seeded builds,
// Copy Panel, then Paste Build on the home screen.
void inTheWindow(const Peer& p) {
    qtApp();
    // The token reaches the application as it would in use: from the environment.
    qputenv("VC_UPLOAD_TOKEN", QByteArray::fromStdString(p.token));
    // The driver script kept in the repository, as a player would run it.
    std::ifstream script(std::string(VC_SOURCE_DIR) + "/tools/drive/scripts/community.drive");
    ASSERT_TRUE(script.good());
    QTemporaryDir shots;
    std::ostringstream out;
    drive::Options o;
    o.args = {p.address, shots.path().toStdString()};
    const int status = drive::run(script, out, o);
    qunsetenv("VC_UPLOAD_TOKEN");
    const std::string text = out.str();
    ASSERT_EQ(status, 0) << text.substr(0, 2000);
    EXPECT_EQ(text.find(p.token), std::string::npos);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (l.rfind("log: ", 0) != 0) lines.push_back(l);
    auto has = [&](const std::string& prefix) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(has("snack progress: Loading.....")) << text.substr(0, 2000);
    EXPECT_TRUE(has("text: https://vantiro.example/build.html?id=")) << text.substr(0, 2000);
    EXPECT_TRUE(has("text: #1"));  // a seeded verified build (build 2 is copied below)
    EXPECT_TRUE(QFile::exists(shots.filePath(QStringLiteral("paneldojo.png"))));
    EXPECT_TRUE(QFile::exists(shots.filePath(QStringLiteral("videos.png"))));
    EXPECT_TRUE(has("copied: {\"character\":\"yelan\""));
    EXPECT_TRUE(has("snack plain: Copied to your clipboard !"));
    // Paste Build loads the copied seed build (yelan with her Aqua bow).
    EXPECT_TRUE(has("currentcharacter=yelan")) << text.substr(0, 2000);
    EXPECT_TRUE(has("weapon=aqua"));
}

// One test, so that no other upload of this suite can come between an upload
// and the list that must show it first.
TEST(ContentLive, ClientThenWindow) {
    Peer p = peer();
    REQUIRE_PEER(p);
    uploadListFilterAndVersion(p);
    if (HasFatalFailure()) return;
    inTheWindow(p);
}

}  // namespace app
