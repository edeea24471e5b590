// Pictures from the web (video covers, the outside sites' pictures) from servers
// on 127.0.0.1: raster pictures only, told by their bytes; decoded no larger
// than they are drawn, and never beyond a size read from their header; every
// fetch bounded in time, size and where it may be sent on; and the application
// quits at once whatever a picture's server sends.
#include <gtest/gtest.h>
#include <httplib.h>

#include <zlib.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QQuickAsyncImageProvider>
#include <QQuickItem>
#include <QQuickTextureFactory>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "app/application.h"
#include "app/picture_decode.h"
#include "app/picture_network.h"
#include "app/renderer.h"
#include "app/web_pictures.h"
#include "drive/lib/driver.h"
#include "drive_process.h"
#include "fake_content_server.h"
#include "layout_window.h"
#include "share/address.h"
#include "solid_png.h"
#include "view/home/slots.h"
#include "view/store.h"

namespace app {
namespace {

using testing::waitUntil;

enum ImageStatus { Null, Ready, Loading, Error };  // QQuickImageBase::Status

std::string redPng(int w, int h) { return testing::solidPng(w, h, Qt::red); }

class PictureServer {
public:
    static constexpr std::size_t kMostServed = 256u << 20;  // an endless body ends here after all

    std::atomic<std::size_t> endlessSent{0};
    std::atomic<bool> endlessCutOff{false};  // the client hung up before the end
    std::atomic<int> trickles{0};
    std::atomic<int> asked{0};  // for /at/...
    std::atomic<int> loops{0};  // for /loop

    // What /at/NAME serves: its bytes, type and encoding.
    struct Served {
        std::string bytes, type = "image/png", encoding;
    };
    // Under a lock: the server's threads read it, and only a request through the
    // kernel, which the thread sanitizer cannot see, follows the test's write.
    void serve(const std::string& name, Served s) {
        std::lock_guard<std::mutex> g(atLock_);
        at_[name] = std::make_shared<const Served>(std::move(s));
    }

    explicit PictureServer(const QString& localPicture = {}) {
        srv_.Get(R"(/pic/(\d+)x(\d+)\.png)", [](const httplib::Request& q, httplib::Response& r) {
            r.set_content(redPng(std::stoi(q.matches[1]), std::stoi(q.matches[2])), "image/png");
        });
        srv_.Get(R"(/svg/(\d+)x(\d+)\.svg)", [](const httplib::Request& q, httplib::Response& r) {
            const std::string w = q.matches[1], h = q.matches[2];
            r.set_content("<svg xmlns='http://www.w3.org/2000/svg' width='" + w + "' height='" + h +
                              "'><rect width='" + w + "' height='" + h + "' fill='red'/></svg>",
                          "image/svg+xml");
        });
        srv_.Get(R"(/padded/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
            std::string png = redPng(40, 20);  // what follows its end is not read
            png.resize(std::stoul(q.matches[1]), '\0');
            r.set_content(png, "image/png");
        });
        srv_.Get("/endless", [this](const httplib::Request&, httplib::Response& r) {
            r.set_chunked_content_provider(
                "image/png",
                [this](std::size_t, httplib::DataSink& sink) {
                    static const std::string block(1 << 16, '\0');
                    if (endlessSent >= kMostServed) {
                        sink.done();
                        return true;
                    }
                    if (!sink.write(block.data(), block.size())) return false;
                    endlessSent += block.size();
                    return true;
                },
                [this](bool success) { endlessCutOff = !success; });
        });
        srv_.Get("/trickle", [this](const httplib::Request&, httplib::Response& r) {
            ++trickles;
            r.set_chunked_content_provider("image/png", [](std::size_t offset, httplib::DataSink& sink) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                return offset < 1200 && sink.write("\0", 1);  // a minute at most
            });
        });
        srv_.Get(R"(/at/([^/]+)(/\d+)?)", [this](const httplib::Request& q, httplib::Response& r) {
            ++asked;
            std::shared_ptr<const Served> s;
            {
                std::lock_guard<std::mutex> g(atLock_);
                s = at_.at(q.matches[1]);
            }
            if (!s->encoding.empty()) r.set_header("Content-Encoding", s->encoding);
            r.set_content_provider(s->bytes.size(), s->type,
                                   [s](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                       return sink.write(s->bytes.data() + offset, length);
                                   });
        });
        srv_.Get("/to-file", [localPicture](const httplib::Request&, httplib::Response& r) {
            r.set_redirect(QUrl::fromLocalFile(localPicture).toString().toStdString());
        });
        srv_.Get("/loop", [this](const httplib::Request&, httplib::Response& r) {
            ++loops;
            r.set_redirect("/loop");
        });
        srv_.Get("/to-pic", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/pic/40x20.png"); });
        // Room for the fetches a test leaves hanging.
        srv_.new_task_queue = [] { return new httplib::ThreadPool(32); };
        port_ = srv_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { srv_.listen_after_bind(); });
        while (!srv_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PictureServer() {
        srv_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server srv_;
    std::thread thread_;
    int port_ = 0;
    std::mutex atLock_;
    std::map<std::string, std::shared_ptr<const Served>> at_;
};

class PicturesWindow : public testing::LayoutWindowTest {
protected:
    // The window goes first: the server waits for the connections it holds.
    void TearDown() override { application.reset(); }

    QTemporaryDir files;
    PictureServer server{files.filePath("red.png")};
};

TEST_F(PicturesWindow, APictureIsDecodedNoLargerThanItIsDrawn) {
    struct Case {
        const char* name;
        const char* path;
        float room;     // the box it stands in
        float width;    // the width the layout gives it; -1: none
        QSize decoded;  // in a window 800 high
    };
    const Case cases[] = {
        {"wider than its room", "/pic/400x200.png", 100, -1, {100, 50}},
        {"narrower than its room", "/pic/120x60.png", 300, -1, {120, 60}},
        {"given a width", "/pic/401x200.png", 300, 50, {50, 25}},
        {"taller than the window", "/pic/100x4000.png", 300, -1, {20, 800}},
    };
    std::vector<std::string> urls;
    for (const Case& c : cases) urls.push_back(server.url(c.path));
    start([&](const calc::MyHomePageState&, const view::Env&) {
        using namespace view;
        std::vector<Node> rows;
        for (std::size_t i = 0; i < std::size(cases); ++i)
            rows.push_back(box({.width = cases[i].room},
                               image(urls[i], {.width = cases[i].width}).keyed("pic" + std::to_string(i))));
        return page(appBar(text("t"), kBlack), column(std::move(rows)).keyed("body"));
    });
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        QQuickItem* pic = item("pic" + std::to_string(i));
        ASSERT_NE(pic, nullptr) << c.name;
        auto decoded = [&] { return QSize(qRound(pic->implicitWidth()), qRound(pic->implicitHeight())); };
        EXPECT_TRUE(
            waitUntil([&] { return pic->property("status").toInt() == Ready && decoded() == c.decoded; }, 15000))
            << c.name << ": " << decoded().width() << "x" << decoded().height();
        const QSizeF drawn =
            c.width > 0 ? QSizeF(c.width, c.width * c.decoded.height() / c.decoded.width()) : QSizeF(c.decoded);
        // Laid out again once its size is known.
        EXPECT_TRUE(waitUntil([&] { return pic->size() == drawn; }))
            << c.name << ": " << pic->width() << "x" << pic->height();
    }
    // It shows: the first one's middle is red on the screen.
    QQuickItem* first = item("pic0");
    const QPointF middle = first->mapToScene(QPointF(first->width() / 2, first->height() / 2));
    EXPECT_EQ(application->window()->grabWindow().pixelColor(middle.toPoint()), QColor(Qt::red));
}

TEST_F(PicturesWindow, AnEndlessPictureIsCutOffAtTheSizeLimitAndShowsNothing) {
    const std::string url = server.url("/endless");
    start([url](const calc::MyHomePageState&, const view::Env&) {
        using namespace view;
        return page(appBar(text("t"), kBlack),
                    column({image(url).keyed("picture"), text("below").keyed("below")}).keyed("body"));
    });
    QQuickItem* pic = item("picture");
    ASSERT_NE(pic, nullptr);
    // Taken up to the limit; sent a little more, which the sockets hold. Without a
    // limit it runs to the server's own end.
    ASSERT_TRUE(waitUntil([&] { return server.endlessCutOff.load(); }, 10000)) << server.endlessSent.load();
    EXPECT_LT(server.endlessSent.load(), 16u << 20);
    ASSERT_TRUE(waitUntil([&] { return pic->property("status").toInt() == Error; }, 15000));
    EXPECT_EQ(pic->height(), 0);
    EXPECT_EQ(item("below")->y(), 0);
}

// The colour of the pictures below: no primary, so that a mix-up shows.
const QColor kTeal(0x33, 0x99, 0xcc);

// Pixels of the item on the screen (a pixel in from its edges) not of `colour`.
int pixelsOff(QQuickWindow* window, QQuickItem* it, QColor colour) {
    const QImage shot = window->grabWindow();
    const QRect r =
        it->mapRectToScene(QRectF(0, 0, it->width(), it->height())).toAlignedRect().adjusted(1, 1, -1, -1);
    int off = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            off += std::abs(c.red() - colour.red()) > 6 || std::abs(c.green() - colour.green()) > 6 ||
                   std::abs(c.blue() - colour.blue()) > 6;
        }
    return off;
}

QByteArray drawing(int circles) {
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"200\">";
    for (quint64 i = 0; i < quint64(circles); ++i)
        svg += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"50\" fill=\"#%3\" opacity=\"0.5\"/>")
                   .arg(i % 300)
                   .arg(i * 7 % 200)
                   .arg(i * 2654435761u & 0xffffff, 6, 16, QLatin1Char('0'))
                   .toLatin1();
    return svg + "</svg>";
}

TEST_F(PicturesWindow, OnlyRasterPicturesShowToldByTheirBytes) {
    const QByteArray png = testing::solidPicture("PNG", 160, 80, kTeal);
    const QByteArray svg = drawing(1);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* type;
        bool shows;
    };
    const Case cases[] = {
        {"png", png, "image/png", true},
        {"jpeg", testing::solidPicture("JPEG", 160, 80, kTeal), "image/jpeg", true},
        {"gif", testing::solidGif(160, 80, kTeal), "image/gif", true},
        {"webp", testing::solidPicture("WEBP", 160, 80, kTeal), "image/webp", true},
        {"png-called-a-page", png, "text/html", true},
        {"one-bit-one-colour", testing::monoPng(640, 320, kTeal), "image/png", true},
        {"svg", svg, "image/svg+xml", false},
        {"svg-called-a-png", svg, "image/png", false},
        {"page", "<html><body>a picture</body></html>", "text/html", false},
    };
    std::vector<std::string> urls;
    for (const Case& c : cases) {
        server.serve(c.name, {c.bytes.toStdString(), c.type, {}});
        urls.push_back(server.url(std::string("/at/") + c.name));
    }
    start([&](const calc::MyHomePageState&, const view::Env&) {
        using namespace view;
        std::vector<Node> rows;
        for (std::size_t i = 0; i < std::size(cases); ++i)
            rows.push_back(box({.width = 100}, image(urls[i]).keyed(cases[i].name)));
        return page(appBar(text("t"), kBlack), column(std::move(rows)).keyed("body"));
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem* pic = item(c.name);
        ASSERT_NE(pic, nullptr);
        ASSERT_TRUE(waitUntil([&] { return pic->property("status").toInt() != Loading; }, 15000));
        EXPECT_EQ(pic->property("status").toInt(), c.shows ? Ready : Error);
        if (!c.shows) {
            EXPECT_EQ(pic->height(), 0);
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return pic->size() == QSizeF(100, 50); }))
            << pic->width() << "x" << pic->height();
        EXPECT_EQ(pixelsOff(application->window(), pic, kTeal), 0);
    }
}

// The outside sites' page with a 1-bit picture whose palette holds one colour,
// drawn smaller than it is.
class SitePicture : public testing::HomeWindow {
protected:
    void TearDown() override {
        driver.reset();
        application.reset();
    }
    PictureServer server;
};

TEST_F(SitePicture, AOneColourOneBitPictureReadsBackAsItsColour) {
    server.serve("site", {testing::monoPng(1200, 400, kTeal).toStdString()});
    {
        QSettings s(settingsFile(), QSettings::IniFormat);
        s.setValue("services/outsideSite2Picture", QString::fromStdString(server.url("/at/site")));
    }
    start(800, 900);
    store().dispatch(store().roots().front().id,
                     [](view::Context& c, const view::Value&) { view::home::openwebsitepage(c); }, {});
    ASSERT_TRUE(waitUntil([&] { return item("tab1") != nullptr; }));
    driver->click(item("tab1"));
    QQuickItem* picture = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            picture = item("picture");
            return picture && picture->property("status").toInt() == Ready && picture->width() > 0;
        },
        15000));
    ASSERT_TRUE(driver->waitStill());  // laid out at the picture's size
    EXPECT_EQ(picture->width(), 450);  // half the window's height
    EXPECT_EQ(pixelsOff(application->window(), picture, kTeal), 0);
}

// The driver on the video page of a content server whose 24 covers are hostile
// or heavy: its script ends while they are fetched and decoded, and the process
// with it, at once and cleanly.
TEST(PicturesQuit, TheApplicationEndsAtOnceWhilePicturesAreFetchedAndDecoded) {
    testing::qtApp();
    struct Case {
        const char* name;
        QByteArray cover;  // served at /at/cover/N; empty: /trickle, a byte every 50 ms
        const char* type;
    };
    const Case cases[] = {
        {"drawings of 60,000 translucent circles", drawing(60000), "image/svg+xml"},
        {"1-bit PNGs of 20000 x 20000", testing::monoPng(20000, 20000, Qt::black), "image/png"},
        {"PNG headers claiming 100000 x 100000", testing::pngFile(100000, 100000, 8, 2, {}, QByteArray(64, '\0')),
         "image/png"},
        {"grey PNGs of 5000 x 5000, decoded", testing::pngFile(5000, 5000, 8, 0, {}, QByteArray(5000 * 5001, '\0')),
         "image/png"},
        {"covers that trickle in", {}, "image/png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureServer covers;
        covers.serve("cover", {c.cover.toStdString(), c.type, {}});
        testing::FakeContentServer content;
        for (int i = 0; i < 24; ++i)
            content.videos.push_back(
                {{"id", i},
                 {"attributes",
                  {{"title", "t" + std::to_string(i)},
                   {"videolink", "https://example.org/v"},
                   {"videoimagelink", covers.url(c.cover.isEmpty() ? "/trickle?" + std::to_string(i)
                                                                   : "/at/cover/" + std::to_string(i))}}}});
        // The language is set once the window is up: one stored before the start
        // is lost when reading the settings file takes longer than the store's
        // wait, as on a busy machine (the drawer's video tile is Chinese only).
        testing::DriveProcess drive(
            "size 1400 1000\nget level\nlocale zh-Hans-CN\ntap menu\ntap recommendedvideo\n", {},
            {{QStringLiteral("VC_CONTENT_SERVER"), QString::fromStdString(content.address())}}, true);
        ASSERT_TRUE(drive.started());
        const auto running = [&] { return !testing::mainThreadEnded(drive.pid()); };
        const auto printed = [&] {
            const std::string all = drive.printed();
            return all.substr(all.size() - std::min<std::size_t>(all.size(), 2000));
        };
        // The driver runs the window only while it carries out a line: a line
        // every 50 ms, as a player's events would come, until six covers have
        // been asked for, and for a while after. Each line is answered before
        // the next goes, so no backlog of lines is left when the script ends
        // (a slow build would otherwise still be working through them).
        int answered = 1;  // the first get level above
        auto step = [&] {
            drive.more("size 1400 1000\nget level\n");  // the first runs the window a while
            ++answered;
            for (int w = 0; w < 600 && running(); ++w) {
                if (QByteArray::fromStdString(drive.printed()).count("level=") >= answered) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        };
        QElapsedTimer since, firstAsked;
        since.start();
        for (int i = 0; i < 1200 && running(); ++i) {
            const int asked = covers.asked + covers.trickles;
            if (asked > 0 && !firstAsked.isValid()) firstAsked.start();
            if (asked < 6) since.start();
            else if (since.elapsed() > 1500) break;
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_GE(covers.asked + covers.trickles, 6) << printed();

        // Sooner than the first fetches' own clock would end them: a quit that
        // waited for the covers on their way would last at least that long
        // (the trickles last a minute, and more wait their turn behind them).
        const qint64 clockLeft = FetchLimits{}.timeoutMs - firstAsked.elapsed();
        QElapsedTimer quitting;
        quitting.start();
        drive.endScript();
        const bool ended = drive.finish(static_cast<int>(std::max<qint64>(clockLeft, 0)));
        const qint64 ms = quitting.elapsed();
        EXPECT_TRUE(ended) << "still running after " << ms << " ms, when the fetches' clock had " << clockLeft
                           << " ms left";
        EXPECT_TRUE(drive.endedWell()) << drive.howEnded() << "\n" << printed();
    }
}

// 2 GB of blanks in 2 MB: 1 MB blocks, each flushed whole (so all but the first
// come out alike), with the trailer of the whole.
QByteArray gzipBomb(int megabytes) {
    const QByteArray block(1 << 20, ' ');
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    auto squeeze = [&z](const QByteArray& in, int flush) {
        QByteArray out;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        z.avail_in = static_cast<uInt>(in.size());
        char buf[1 << 16];
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            deflate(&z, flush);
            out.append(buf, static_cast<qsizetype>(sizeof buf - z.avail_out));
        } while (z.avail_out == 0);
        return out;
    };
    QByteArray bomb = squeeze(block, Z_FULL_FLUSH);
    const QByteArray again = squeeze(block, Z_FULL_FLUSH);
    for (int i = 2; i < megabytes; ++i) bomb += again;
    QByteArray end = squeeze({}, Z_FINISH);
    deflateEnd(&z);
    end.chop(8);
    const uLong one = crc32(0, reinterpret_cast<const Bytef*>(block.constData()), static_cast<uInt>(block.size()));
    uLong all = one;
    for (int i = 1; i < megabytes; ++i) all = crc32_combine(all, one, block.size());
    const quint32 trailer[2] = {qToLittleEndian(static_cast<quint32>(all)),
                                qToLittleEndian(static_cast<quint32>(qint64(megabytes) << 20))};
    return bomb + end + QByteArray(reinterpret_cast<const char*>(trailer), sizeof trailer);
}

// The fetcher's limits, lowered.
TEST(PictureFetches, APictureTooLargeTooSlowOrSentToAnotherSchemeIsNotTaken) {
    testing::qtApp();
    QTemporaryDir files;
    {
        QFile f(files.filePath("red.png"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(redPng(30, 30)));
    }
    PictureServer server(files.filePath("red.png"));
    server.serve("bomb", {gzipBomb(2048).toStdString(), "image/png", "gzip"});
    // A second's limit where it is what the case is about; room elsewhere, as a
    // busy machine's answer may be slow.
    PictureFetcher fetcher(FetchLimits{.timeoutMs = 15000, .maxBytes = 64000}),
        hurried(FetchLimits{.timeoutMs = 1000, .maxBytes = 64000});
    struct Case {
        const char* path;
        const char* error;  // empty: the body came; null: refused in Qt's own words
        bool hurried = false;
    };
    const Case cases[] = {
        {"/padded/64000", ""},  // at the size limit
        {"/padded/64001", "larger than 64000 bytes"},
        {"/at/bomb", nullptr, true},  // at once, not at the time limit
        {"/trickle", "timed out", true},
        {"/to-file", nullptr},
        {"/to-pic", ""},
        {"/loop", "too many redirects"},
    };
    for (const Case& c : cases) {
        std::optional<PictureFetcher::Result> got;
        (c.hurried ? hurried : fetcher)
            .fetch(QUrl(QString::fromStdString(server.url(c.path))), [&](PictureFetcher::Result r) { got = r; });
        ASSERT_TRUE(waitUntil([&] { return got.has_value(); }, 15000)) << c.path;
        if (c.error) {
            EXPECT_EQ(got->error.toStdString(), c.error) << c.path;
        } else {
            EXPECT_TRUE(!got->error.isEmpty() && got->error != QStringLiteral("timed out")) << c.path;
        }
        EXPECT_EQ(got->body.isEmpty(), !c.error || *c.error) << c.path;
    }
    EXPECT_EQ(fetcher.inFlight(), 0);
    EXPECT_EQ(hurried.inFlight(), 0);
    // The loop took the first request and six redirects, each sent by the fetcher.
    EXPECT_EQ(server.loops.load(), 7);
}

TEST(PictureFetches, SixGoToOneServerAtOnceEachTimedFromItsSending) {
    testing::qtApp();
    PictureServer server;
    {
        // The process's first request starts Qt's network access (seconds under
        // the thread sanitizer), within that request's clock: not these.
        PictureFetcher first;
        std::optional<PictureFetcher::Result> got;
        first.fetch(QUrl(QString::fromStdString(server.url("/pic/1x1.png"))),
                    [&](PictureFetcher::Result r) { got = r; });
        ASSERT_TRUE(waitUntil([&] { return got.has_value(); }, 15000));
    }
    PictureFetcher fetcher(FetchLimits{.timeoutMs = 2000});
    std::vector<QString> errors;
    int askedAtFirstEnd = 0;  // requests the server had when the first of the six ended
    for (int i = 0; i < 7; ++i)
        fetcher.fetch(QUrl(QString::fromStdString(server.url("/trickle"))), [&](PictureFetcher::Result r) {
            if (errors.empty()) askedAtFirstEnd = server.trickles.load();
            errors.push_back(r.error);
        });
    ASSERT_TRUE(waitUntil([&] { return server.trickles == 6; }));
    // The seventh waits while the six run: until the first of them has ended.
    ASSERT_TRUE(waitUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(askedAtFirstEnd, 6);
    // The seventh is sent once one of them has ended, then has its own time.
    ASSERT_TRUE(waitUntil([&] { return errors.size() == 7; }, 10000));
    EXPECT_EQ(std::count(errors.begin(), errors.end(), QStringLiteral("timed out")), 7);
    EXPECT_EQ(server.trickles.load(), 7);
}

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

// What decoding takes on: the bytes of any server.

// A JPEG in several scans, coarse to fine; `size`, if given, is written into its
// header (the scans then hold less than it claims).
QByteArray progressiveJpeg(int width, int height, QSize size = {}) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(kTeal);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QImageWriter writer(&buf, "jpeg");
    writer.setQuality(100);
    writer.setProgressiveScanWrite(true);
    writer.write(img);
    if (size.isValid()) {
        const qsizetype sof = bytes.indexOf("\xff\xc2");
        qToBigEndian<quint16>(size.height(), bytes.data() + sof + 5);
        qToBigEndian<quint16>(size.width(), bytes.data() + sof + 7);
    }
    return bytes;
}

TEST(PictureDecoding, OnlyARasterPictureWithinThePixelLimitIsDecodedInTime) {
    const std::atomic<bool> wanted{false}, unwanted{true};
    const QByteArray grey = testing::pngFile(5000, 5000, 8, 0, {}, QByteArray(5000 * 5001, '\0'));
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize bound;
        DecodeLimits limits;
        const std::atomic<bool>& cancelled;
        QSize decoded;      // when it is
        const char* error;  // when it is not
    };
    const DecodeLimits small{.maxPixels = 100 * 100};
    // clang-format off
    const Case cases[] = {
        {"at the pixel limit", testing::monoPng(100, 100, kTeal), {}, small, wanted, {100, 100}, ""},
        {"over it", testing::monoPng(101, 100, kTeal), {}, small, wanted, {}, "101 x 100 pixels, more than 10000"},
        {"a header claiming more than the bytes hold", testing::pngFile(100000, 100000, 8, 2, {}, QByteArray(64, '\0')),
         {}, {}, wanted, {}, "100000 x 100000 pixels, more than 67108864"},
        {"past its time", grey, {300, 0}, {.timeoutMs = 1}, wanted, {}, "not decoded within 1 ms"},
        {"no longer wanted", grey, {300, 0}, {}, unwanted, {}, "cancelled"},
        {"a drawing", drawing(1), {}, {}, wanted, {}, "not a PNG, JPEG, GIF or WebP picture"},
        {"scaled to its bound", testing::solidPicture("JPEG", 1200, 400, kTeal), {358, 0}, {}, wanted, {358, 119}, ""},
        // Held whole before it is drawn, at any size it is decoded at.
        {"a progressive JPEG within its memory", progressiveJpeg(1200, 400), {358, 0}, {}, wanted, {358, 119}, ""},
        {"a progressive JPEG past it", progressiveJpeg(1200, 400), {358, 0}, {.maxScanBytes = 1 << 20}, wanted, {},
         "a progressive or multi-scan JPEG of 1200 x 400 pixels would take 2 MB to decode, more than 1 MB"},
        {"a progressive JPEG header claiming 8000 x 7999", progressiveJpeg(16, 16, {8000, 7999}), {300, 0}, {}, wanted,
         {}, "a progressive or multi-scan JPEG of 8000 x 7999 pixels would take 184 MB to decode, more than 96 MB"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded d = decodePicture(c.bytes, c.bound, c.limits, c.cancelled);
        EXPECT_EQ(d.error.toStdString(), c.error);
        EXPECT_EQ(d.image.isNull() ? QSize() : d.image.size(), c.decoded);
    }
    // A one-colour picture of one bit, scaled down, keeps its colour.
    const Decoded mono = decodePicture(testing::monoPng(1200, 400, kTeal), {358, 0}, {}, wanted);
    ASSERT_EQ(mono.image.size(), QSize(358, 119));
    for (int y = 0; y < mono.image.height(); ++y)
        for (int x = 0; x < mono.image.width(); ++x) ASSERT_EQ(mono.image.pixelColor(x, y), kTeal) << x << "," << y;
}

}  // namespace
}  // namespace app
