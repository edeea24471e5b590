// The player-id import against a showcase service on 127.0.0.1, through the
// application's own HTTP client: the snack bars and slots of every kind of reply,
// replies in the wrong order, a reply that never ends, and the whole import done
// with real clicks and keys in the real window.
#include <gtest/gtest.h>

#include <httplib.h>

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/application.h"
#include "app/qt_services.h"
#include "calc/data/characters.h"
#include "drive/lib/driver.h"
#include "fixtures/showcase.h"
#include "share/showcase.h"
#include "view/store.h"
#include "layout_window.h"

namespace app {
namespace {

using testing::Driver;
using testing::findItem;
using testing::findItemWithText;
using testing::waitUntil;

const char* const kKey = "T3stK3yAbcdEfgh1234";

// What the service answers, by player id.
constexpr const char* kGood = "800000001";
constexpr const char* kMissing = "800000404";
constexpr const char* kBroken = "800000500";
constexpr const char* kNotJson = "800000000";
constexpr const char* kHangs = "800000009";
constexpr const char* kSlow = "800000002";  // late, with a reply that lacks Ayaka
constexpr const char* kEcho = "800000003";  // an empty list and the address it was asked at

class ShowcaseServer {
public:
    ShowcaseServer() {
        const std::string reply = fixtures::showcaseReply();
        nlohmann::json lacking = nlohmann::json::parse(reply);
        lacking["avatarInfoList"].erase(2);
        const std::string slowReply = lacking.dump();
        server_.Get(R"(/u/(\d*)/__data\.json)", [this, reply, slowReply](const httplib::Request& req,
                                                                         httplib::Response& res) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                keys_.push_back(req.get_param_value("key"));
            }
            const std::string uid = req.matches[1];
            if (uid == kMissing) {
                res.status = 404;
                res.set_content("{\"error\":\"not found\"}", "application/json");
            } else if (uid == kBroken) {
                res.status = 500;
            } else if (uid == kNotJson) {
                res.set_content("<html>maintenance</html>", "text/html");
            } else if (uid == kHangs) {
                for (int i = 0; i < 1500 && !stopping_; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                res.status = 500;
            } else if (uid == kEcho) {
                res.set_content(
                    nlohmann::json{{"avatarInfoList", nlohmann::json::array()}, {"asked", req.target}}.dump(),
                    "application/json");
            } else if (uid == kSlow) {
                std::this_thread::sleep_for(std::chrono::milliseconds(3000));
                res.set_content(slowReply, "application/json");
            } else {
                res.set_content(reply, "application/json");
            }
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~ShowcaseServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> keys() {
        std::lock_guard<std::mutex> lock(mutex_);
        return keys_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<std::string> keys_;
};

share::ShowcaseSlots realSlots() {
    return {"yoimiya", std::nullopt, "ayaka", "raiden", "zhongli", std::nullopt, std::nullopt, std::nullopt};
}

class ShowcaseWindow : public testing::HomeWindow {
protected:
    void start(const std::string& address = "", const std::string& key = kKey, int width = 1920, int height = 1080) {
        {
            QSettings s(settingsFile(), QSettings::IniFormat);
            s.setValue("services/showcaseServer",
                       QString::fromStdString(address.empty() ? server.address() : address));
            s.setValue("services/showcaseKey", QString::fromStdString(key));
        }
        HomeWindow::start(width, height);
        application->services().watch.log = [this](const std::string& line) { logs.push_back(line); };
    }

    const calc::MyHomePageState& state() { return store().state(); }

    void fetch(const char* uid) {
        fire("uid", std::string(uid));
        fire("import");
    }
    // The window's snack bar as the player reads it, "" while hidden.
    QString snack() {
        auto* bar = application->window()->findChild<QQuickItem*>(QStringLiteral("snackbar"));
        return bar && bar->isVisible() ? bar->property("text").toString() : QString();
    }
    bool settled() { return application->services().requestsInFlight() == 0; }

    ShowcaseServer server;
    std::vector<std::string> logs;
};

TEST_F(ShowcaseWindow, EachKindOfReply) {
    struct Case {
        const char* uid;
        const char* snack;
        bool filled;
    };
    const Case cases[] = {
        {kMissing, "Failed to get 404", false},
        {kBroken, "Failed to get 500", false},
        {kNotJson, "Failed to get (the reply is not a JSON object)", false},
        {kGood, "", true},
        {kMissing, "Failed to get 404", true},  // the cards of the last good reply stay
    };
    start();
    fire("importfromuid");
    for (const Case& c : cases) {
        fetch(c.uid);
        EXPECT_EQ(snack(), QStringLiteral("Loading.....")) << c.uid;
        ASSERT_TRUE(waitUntil([&] { return settled(); }, 15000)) << c.uid;
        EXPECT_EQ(snack(), QString::fromUtf8(c.snack)) << c.uid;
        EXPECT_EQ(state().showcasecharacters, c.filled ? realSlots() : share::ShowcaseSlots(8)) << c.uid;
        EXPECT_EQ(view::find(store().top(), "showcaseslot2") != nullptr, c.filled) << c.uid;
    }
    // The service got the key; the console never did.
    for (const std::string& k : server.keys()) EXPECT_EQ(k, kKey);
    for (const std::string& line : logs) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    EXPECT_NE(std::find(logs.begin(), logs.end(),
                        "showcase: GET " + server.address() + "/u/" + kGood + "/__data.json?key=***"),
              logs.end());
}

TEST_F(ShowcaseWindow, AReplyThatNeverEndsTimesOut) {
    start();
    application->services().requestTimeoutMs = 800;
    fire("importfromuid");
    fetch(kHangs);
    EXPECT_EQ(snack(), QStringLiteral("Loading....."));
    ASSERT_TRUE(waitUntil([&] { return settled(); }, 15000));
    EXPECT_EQ(snack(), QStringLiteral("Failed to get (timed out)"));
    EXPECT_EQ(state().showcasedata, std::nullopt);
}

TEST_F(ShowcaseWindow, ALateReplyToAnEarlierPressIsDropped) {
    start();
    fire("importfromuid");
    fetch(kSlow);  // answered after the next one
    fetch(kGood);
    ASSERT_TRUE(waitUntil([&] { return settled(); }, 15000));
    EXPECT_EQ(state().showcasecharacters, realSlots()) << "the newest press's reply stands";
    EXPECT_EQ(snack(), QString());
}

TEST_F(ShowcaseWindow, SevenQuickPressesAgainstASlowServiceEndInItsReply) {
    start();
    // Each answer takes longer than half the limit: seven requests queued on six
    // connections would run out of time.
    application->services().requestTimeoutMs = 5000;
    fire("importfromuid");
    for (int i = 0; i < 7; ++i) fetch(kSlow);
    ASSERT_TRUE(waitUntil([&] { return settled(); }, 15000));
    // A press while the button counts down still asks; only the newest request's reply counts.
    EXPECT_EQ(
        std::count_if(logs.begin(), logs.end(), [](const std::string& l) { return l.starts_with("showcase: GET"); }),
        7);
    EXPECT_EQ(snack(), QString());
    ASSERT_TRUE(state().showcasedata);
    EXPECT_EQ(state().showcasecharacters[2], "raiden");  // the reply that lacks Ayaka
}

TEST_F(ShowcaseWindow, AKeyOfAnyCharactersArrivesWholeAndStaysHidden) {
    const std::string key = "KEY SECRET+b81d&x=1#é";
    start(server.address() + "/", key);  // a slash at the end of the address doubles none
    fire("importfromuid");
    fetch(kEcho);
    ASSERT_TRUE(waitUntil([&] { return settled(); }, 15000));
    EXPECT_EQ(server.keys(), std::vector<std::string>{key});
    ASSERT_TRUE(state().showcasedata);
    EXPECT_NE(state().showcasedata->find("/u/800000003/__data.json?key=KEY%20SECRET%2Bb81d%26x%3D1%23%C3%A9"),
              std::string::npos);
    bool echoed = false;
    for (const std::string& line : logs) {
        for (const std::string& form : {key, std::string("KEY%20SECRET%2Bb81d"), std::string("KEY SECRET%2Bb81d")})
            EXPECT_EQ(line.find(form), std::string::npos) << line;
        echoed = echoed || line.find("?key=[hidden]") != std::string::npos;
    }
    EXPECT_TRUE(echoed);
}

TEST_F(ShowcaseWindow, AServiceAddressThatIsNotTheWebIsNeverAsked) {
    // A local file that holds a good reply: Qt would read it as the service's answer.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("reply.json"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(fixtures::showcaseReply()));
    }
    start("file://" + file.toStdString() + "#");
    fire("importfromuid");
    fetch(kGood);
    ASSERT_TRUE(waitUntil([&] { return snack() != QStringLiteral("Loading....."); }, 15000));
    EXPECT_EQ(snack(), QStringLiteral("Failed to get (the address is not an http or https address)"));
    EXPECT_FALSE(state().showcasedata.has_value()) << "the file was read as the reply";
    EXPECT_EQ(state().showcasecharacters, share::ShowcaseSlots(8));
}

TEST_F(ShowcaseWindow, TypeAnIdPressImportTapACard) {
    start("", kKey, 1366, 768);
    driver->click(item("importfromuid"));
    ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 2; }));
    QQuickItem* field = item("uid");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(waitUntil([&] { return field->isVisible() && field->window(); }));
    driver->click(field);
    ASSERT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));
    for (const char* c = kGood; *c; ++c) driver->key(Qt::Key_0 + (*c - '0'), QString(QChar(*c)));
    EXPECT_EQ(state().uid, kGood);

    driver->click(item("import"));
    // The button counts down from the press, whenever the reply comes.
    auto counts = [&](const char* digits) {
        for (const char* d = digits; *d; ++d)
            if (findItemWithText(item("import"), QString(QChar(*d)))) return true;
        return false;
    };
    EXPECT_TRUE(counts("5")) << "the button counts down";
    EXPECT_TRUE(waitUntil([&] { return counts("4321"); })) << "the button counts down";
    ASSERT_TRUE(waitUntil([&] { return item("showcaseslot3") != nullptr; }, 15000));
    EXPECT_NE(item("showcasehint"), nullptr);
    // Tab from the field over "import" to the first card, whose ring shows whole.
    QQuickItem* first = item("showcaseslot0");
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 4 && !first->hasActiveFocus(); ++i) driver->key(Qt::Key_Tab);
    ASSERT_TRUE(first->hasActiveFocus());
    EXPECT_TRUE(testing::focusRingWhole(application->window()));

    QQuickItem* card = item("showcaseslot3");  // raiden
    driver->click(card);
    ASSERT_TRUE(waitUntil([&] { return state().currentcharacter == "raiden"; }));
    EXPECT_EQ(store().themeIndex(), calc::data::findCharacter("raiden")->color);
    EXPECT_EQ(store().roots().size(), 2u) << "the dialog stays open";
    ASSERT_TRUE(driver->waitStill());
    driver->click(application->window()->contentItem(), QPointF(20, 300));  // outside the dialog
    ASSERT_TRUE(waitUntil([&] { return store().roots().size() == 1; }));

    // The flower's lines and the Crit Panel show the imported sub stats.
    QQuickItem* flower = item("piece1summary");
    ASSERT_NE(flower, nullptr);
    EXPECT_NE(findItemWithText(flower, QStringLiteral("Energy Recharge%:16.8")), nullptr);
    EXPECT_NE(findItemWithText(flower, QStringLiteral("Critical Rate%:2.7")), nullptr);
    EXPECT_EQ(findItemWithText(flower, QStringLiteral("Please click to set stats")), nullptr);
    // Sub stats 2.7 + 7.0 + 7.4 + 7.4, the circlet's CRIT Rate main stat 31.1 and
    // the 40 of the Blizzard Strayer sets the build had before.
    QQuickItem* crit = item("critpanel");
    ASSERT_NE(crit, nullptr);
    EXPECT_NE(findItemWithText(crit, QStringLiteral("Critical Rate:5.0% + 95.6% = 100.6%")), nullptr);
}

}  // namespace
}  // namespace app
