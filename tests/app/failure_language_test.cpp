// Failures in the real window read in the player's language: a live switch to a
// language whose table cannot be read keeps the language and says why in the red
// snack bar, and the player-id import's failures over real HTTP (a status, a
// time-out, a refused connection, a reply that is no JSON) carry no English.
#include <gtest/gtest.h>

#include <httplib.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "app/application.h"
#include "app/qt_services.h"
#include "drive/lib/driver.h"
#include "layout_window.h"
#include "view/store.h"

namespace app {
namespace {

using testing::waitUntil;

const view::Locale kEnglish{"en", "", ""}, kChinese{"zh", "Hans", "CN"}, kJapanese{"ja", "", "JP"};

class FailureLanguageTest : public testing::LayoutWindowTest {
protected:
    void start(const view::Locale& locale, const QString& tables = {}) {
        driver.reset();
        application.reset();
        StartOptions o;
        o.width = 1280;
        o.height = 900;
        o.themeIndex = 0;
        o.locale = locale;
        o.tables = tables;
        LayoutWindowTest::start({}, o);  // the home screen
        ASSERT_TRUE(application->startError().isEmpty()) << application->startError().toStdString();
        driver = std::make_unique<testing::Driver>(*application);
        ASSERT_TRUE(waitUntil([&] { return application->window()->isExposed(); }));
        snack = application->window()->findChild<QQuickItem*>(QStringLiteral("snackbar"));
        ASSERT_NE(snack, nullptr);
    }
    // The red snack bar as the player reads it, "" while none shows.
    std::string redSnack() const {
        if (!snack->isVisible() || snack->property("color").value<QColor>() != QColor(0xF4, 0x43, 0x36)) return "";
        return snack->property("text").toString().toStdString();
    }
    view::Store& store() { return application->store(); }
    // Types the player id over the one in the field and presses "import", as a player does.
    void importId(const char* uid) {
        QQuickItem* field = item("uid");
        ASSERT_NE(field, nullptr);
        driver->click(field);
        ASSERT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));
        driver->key(Qt::Key_A, {}, Qt::ControlModifier);
        for (const char* c = uid; *c; ++c) driver->key(Qt::Key_0 + (*c - '0'), QString(QChar(*c)));
        driver->click(item("import"));
    }

    std::unique_ptr<testing::Driver> driver;
    QQuickItem* snack = nullptr;
};

TEST_F(FailureLanguageTest, AFailedLiveSwitchKeepsTheLanguageAndSaysWhyInRed) {
    struct Case {
        view::Locale from;
        const char* japaneseTable;  // nullptr: no file
        const char* snack;
    };
    const Case cases[] = {
        {kEnglish, "{\"title\": ", "Error: the translation table is not valid JSON"},
        {kChinese, nullptr, "错误：无法读取翻译表 ja-JP.json"},
        {kChinese, "[\"title\"]", "错误：翻译表不是 JSON 对象"},
    };
    const QDir langs(QStringLiteral(VC_SOURCE_DIR "/langs"));
    for (const Case& c : cases) {
        QTemporaryDir tables;
        for (const char* tag : {"en", "zh-Hans-CN"})
            ASSERT_TRUE(QFile::copy(langs.filePath(QString("%1.json").arg(tag)),
                                    tables.filePath(QString("%1.json").arg(tag))));
        if (c.japaneseTable) {
            QFile broken(tables.filePath("ja-JP.json"));
            ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
            broken.write(c.japaneseTable);
        }
        start(c.from, tables.path());
        const std::string title = store().env().tr("title");
        driver->click(item("appbar")->findChild<QQuickItem*>(QStringLiteral("menubutton")));
        QQuickItem* tile = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (tile = item("language-ja")) && tile->isVisible(); })) << c.snack;
        ASSERT_TRUE(driver->waitStill()) << c.snack;  // the drawer has slid in
        driver->click(tile);
        ASSERT_TRUE(waitUntil([&] { return !redSnack().empty(); })) << c.snack;
        EXPECT_EQ(redSnack(), c.snack);
        EXPECT_EQ(store().locale(), c.from) << c.snack;
        EXPECT_EQ(store().env().tr("title"), title) << "the screen keeps its language";
        EXPECT_NE(QSettings(prefs.filePath("settings.ini"), QSettings::IniFormat).value("locale").toString(),
                  QStringLiteral("ja_JP"));
    }
}

// A showcase service on 127.0.0.1 that answers 404, never answers in time, or
// answers with a page that is no JSON, by player id; stopped, it refuses.
class FailingShowcase {
public:
    FailingShowcase() {
        server_.Get(R"(/u/(\d*)/__data\.json)", [](const httplib::Request& req, httplib::Response& res) {
            const std::string uid = req.matches[1];
            if (uid == "800000404") res.status = 404;
            if (uid == "800000009") std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("<html>busy</html>", "text/html");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FailingShowcase() { stop(); }
    void stop() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

TEST_F(FailureLanguageTest, ThePlayerIdImportFailsInThePlayersLanguage) {
    struct Case {
        const char* uid;
        bool refused;  // asked after the service has stopped
        bool hangs;    // answered only after the time limit
    };
    const Case cases[] = {{"800000404", false, false},
                          {"800000009", false, true},
                          {"800000000", false, false},
                          {"800000001", true, false}};
    for (const view::Locale& locale : {kChinese, kJapanese}) {
        FailingShowcase service;
        {
            QSettings s(prefs.filePath("settings.ini"), QSettings::IniFormat);
            s.setValue("services/showcaseServer", QString::fromStdString(service.address()));
            s.setValue("services/showcaseKey", "K3yForTheTestOnly99");
        }
        start(locale);
        driver->click(item("importfromuid"));
        ASSERT_TRUE(waitUntil([&] { return item("uid") != nullptr; }));
        std::vector<std::string> seen;
        for (const Case& c : cases) {
            if (c.refused) service.stop();
            // Only the one that hangs runs out of time: a busy machine's answer may be slow.
            application->services().requestTimeoutMs = c.hangs ? 800 : 15000;
            importId(c.uid);
            ASSERT_EQ(store().state().uid, c.uid);
            ASSERT_TRUE(waitUntil([&] { return application->services().requestsInFlight() == 0; }, 15000)) << c.uid;
            ASSERT_TRUE(waitUntil([&] { return !redSnack().empty(); })) << locale.tag() << " " << c.uid;
            seen.push_back(redSnack());
            // The name of the format is the one word kept in Latin letters.
            std::string words = seen.back();
            for (std::size_t at; (at = words.find("JSON")) != std::string::npos;) words.erase(at, 4);
            EXPECT_EQ(words.find_first_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos)
                << locale.tag() << " " << c.uid << ": " << seen.back();
        }
        EXPECT_EQ(seen.front(), store().env().tr("Failed to get ") + "404") << locale.tag();
    }
}

}  // namespace
}  // namespace app
