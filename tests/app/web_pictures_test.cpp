// The provider Qt Quick asks for web pictures: a picture not shown is logged
// once, with its reason and its address cleaned, and every picture asked for
// from the loader's thread finishes once, whatever becomes of it.
#include <gtest/gtest.h>

#include <QQuickAsyncImageProvider>
#include <QQuickTextureFactory>
#include <QThread>
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/web_pictures.h"
#include "drive/lib/driver.h"
#include "picture_server.h"
#include "share/address.h"
#include "solid_png.h"

namespace app {
namespace {

using testing::drawing;
using testing::PictureServer;
using testing::redPng;
using testing::waitUntil;

// The line logged for a picture that does not show: the reason in the
// application's words, the address as given, clipped, without user info and
// with its query's values hidden.
TEST(PictureLog, APictureNotShownIsLoggedWithItsReasonAndAddress) {
    testing::qtApp();
    PictureServer server;
    const QString loop = QString::fromStdString(server.url("/loop"));
    struct Case {
        QString address, line;
    };
    const Case cases[] = {
        {"http://127.0.0.1:99999/c/0", "picture not shown (not a valid web address): http://127.0.0.1:99999/c/0"},
        {"http://me:secret@127.0.0.1:99999/c/0?key=1#k",
         "picture not shown (not a valid web address): http://127.0.0.1:99999/c/0?key=***"},
        {loop + "?key=1", "picture not shown (too many redirects): " + loop + "?key=***"},
        {"ftp://127.0.0.1/c.png", "picture not shown (not an http or https address): ftp://127.0.0.1/c.png"},
    };
    WebPictures pictures;
    std::vector<std::string> lines;
    pictures.log = [&](const QString& line) { lines.push_back(line.toStdString()); };
    std::unique_ptr<QQuickAsyncImageProvider> provider(pictures.provider());
    for (const Case& c : cases) {
        lines.clear();
        const QString id = QString::fromLatin1(
            c.address.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        std::unique_ptr<QQuickImageResponse> response(provider->requestImageResponse(id, {}));
        ASSERT_TRUE(waitUntil([&] { return !lines.empty(); }, 15000)) << c.address.toStdString();
        EXPECT_EQ(lines, std::vector<std::string>{c.line.toStdString()});
    }
}

// Qt Quick's loader as the provider meets it: a thread of its own, with its
// event loop, that asks for pictures, gives some up (every third at once, every
// third but one once the first reply has finished, while the others are fetched
// and decoded) and lets go of each reply once it says it is finished.
class Loader : public QThread {
public:
    struct Asked {
        QString address;
        bool givenUp = false;
        int finished = 0;  // times it said so
        bool shown = false;
    };
    Loader(QQuickAsyncImageProvider& provider, const std::vector<QString>& addresses, bool givesUp)
        : provider_(provider), givesUp_(givesUp) {
        for (const QString& a : addresses) asked_.push_back({a});
    }
    std::vector<Asked> asked() {
        std::lock_guard<std::mutex> l(m_);
        return asked_;
    }
    bool allAsked() {
        std::lock_guard<std::mutex> l(m_);
        return allAsked_;
    }
    ~Loader() override {
        quit();
        wait();
    }

protected:
    void run() override {
        std::vector<std::pair<std::size_t, QQuickImageResponse*>> later;
        for (std::size_t i = 0; i < std::size(asked_); ++i) {
            const QString id = QString::fromLatin1(
                asked()[i].address.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
            QQuickImageResponse* r = provider_.requestImageResponse(id, QSize(50, 0));
            QObject::connect(r, &QQuickImageResponse::finished, r, [this, r, i, &later] {
                std::unique_ptr<QQuickTextureFactory> texture(r->textureFactory());
                r->deleteLater();
                bool all;
                {
                    std::lock_guard<std::mutex> l(m_);
                    asked_[i].shown = texture != nullptr;
                    ++asked_[i].finished;
                    all = std::all_of(asked_.begin(), asked_.end(), [](const Asked& a) { return a.finished; });
                }
                for (const auto& [j, other] : std::exchange(later, {})) giveUp(j, other);
                if (all) quit();
            });
            if (givesUp_ && i % 3 == 0) giveUp(i, r);
            if (givesUp_ && i % 3 == 1) later.emplace_back(i, r);
        }
        {
            std::lock_guard<std::mutex> l(m_);
            allAsked_ = true;
        }
        exec();
    }

private:
    // Unless it has finished already (and been let go of).
    void giveUp(std::size_t i, QQuickImageResponse* r) {
        {
            std::lock_guard<std::mutex> l(m_);
            if (asked_[i].finished) return;
            asked_[i].givenUp = true;
        }
        r->cancel();
    }

    QQuickAsyncImageProvider& provider_;
    const bool givesUp_;
    std::mutex m_;
    std::vector<Asked> asked_;  // its size is set before the thread starts
    bool allAsked_ = false;
};

// Pictures asked for on the loader's thread while others are fetched, decoded,
// refused and given up, then more that the shut-down meets on their way: every
// reply says once that it is finished, a picture that shows with its image, and
// every picture not shown that was still wanted is logged once.
TEST(PictureHandOver, EveryPictureAskedFromTheLoadersThreadFinishesOnce) {
    testing::qtApp();
    PictureServer server;
    server.serve("png", {redPng(120, 60)});
    server.serve("drawing", {drawing(1).toStdString(), "image/svg+xml", {}});
    WebPictures pictures;
    std::vector<std::string> lines;
    pictures.log = [&](const QString& line) { lines.push_back(line.toStdString()); };
    std::unique_ptr<QQuickAsyncImageProvider> provider(pictures.provider());
    struct Kind {
        std::string path;  // numbered after it
        bool shows;
    };
    const Kind kinds[] = {{"/at/png/", true}, {"/at/drawing/", false}, {"/missing/", false}, {"/trickle?", false}};
    auto addresses = [&](int each, const std::string& batch) {
        std::vector<QString> all;
        for (int i = 0; i < each; ++i)
            for (const Kind& k : kinds)
                all.push_back(QString::fromStdString(server.url(k.path + batch + std::to_string(i))));
        all.push_back(QStringLiteral("ftp://127.0.0.1/") + QString::fromStdString(batch));
        return all;
    };
    auto kindOf = [&](const QString& address) {
        return std::find_if(std::begin(kinds), std::end(kinds),
                            [&](const Kind& k) { return address.contains(QString::fromStdString(k.path)); });
    };

    // A picture not shown is logged a turn after its reply has finished.
    auto logged = [&](const QString& address) {
        const std::string shown = share::loggedAddress(address.toStdString());
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(shown) != std::string::npos; });
    };
    auto settled = [&](const Loader::Asked& a) {
        return a.finished && (a.givenUp || a.shown || logged(a.address) > 0);
    };
    Loader loader(*provider, addresses(6, "1"), true);
    loader.start();
    // The trickles end at the fetch limit: the rest is waited for without them.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto asked = loader.asked();
            return std::all_of(asked.begin(), asked.end(), [&](const Loader::Asked& a) {
                return settled(a) || (!a.finished && !a.givenUp && kindOf(a.address) == std::end(kinds) - 1);
            });
        },
        30000))
        << [&] {
               std::string left;
               for (const Loader::Asked& a : loader.asked())
                   if (!settled(a))
                       left += a.address.toStdString() + " finished " + std::to_string(a.finished) + " given up " +
                               std::to_string(a.givenUp) + " logged " + std::to_string(logged(a.address)) + "\n";
               return left;
           }();
    for (const Loader::Asked& a : loader.asked()) {
        SCOPED_TRACE(a.address.toStdString());
        if (a.givenUp || a.finished == 0) continue;
        EXPECT_EQ(a.finished, 1);
        const auto kind = kindOf(a.address);
        EXPECT_EQ(a.shown, kind != std::end(kinds) && kind->shows);
        EXPECT_EQ(logged(a.address), a.shown ? 0 : 1);
    }

    // More on their way when the application ends: each finishes, without a picture.
    Loader last(*provider, addresses(3, "2"), false);
    last.start();
    ASSERT_TRUE(waitUntil([&] { return last.allAsked(); }));
    pictures.shutDown();
    ASSERT_TRUE(waitUntil([&] { return loader.isFinished() && last.isFinished(); }, 30000));
    for (Loader* l : {&loader, &last})
        for (const Loader::Asked& a : l->asked()) {
            SCOPED_TRACE(a.address.toStdString());
            EXPECT_EQ(a.finished, 1);
        }
}

}  // namespace
}  // namespace app
