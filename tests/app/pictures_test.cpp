// Pictures from the web (video covers, the outside sites' pictures), fetched by
// Qt Quick's own loader from a server on 127.0.0.1: decoded no larger than they
// are drawn, and every fetch bounded in time, size and where it may be sent on.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "app/application.h"
#include "app/driver.h"
#include "app/picture_network.h"
#include "app/renderer.h"
#include "layout_window.h"
#include "solid_png.h"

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

    explicit PictureServer(const QString& localPicture) {
        srv_.Get(R"(/pic/(\d+)x(\d+)\.png)", [](const httplib::Request& q, httplib::Response& r) {
            r.set_content(redPng(std::stoi(q.matches[1]), std::stoi(q.matches[2])), "image/png");
        });
        srv_.Get(R"(/svg/(\d+)x(\d+)\.svg)", [](const httplib::Request& q, httplib::Response& r) {
            const std::string w = q.matches[1], h = q.matches[2];
            r.set_content("<svg xmlns='http://www.w3.org/2000/svg' width='" + w + "' height='" + h + "'><rect width='" +
                              w + "' height='" + h + "' fill='red'/></svg>",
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
        srv_.Get("/trickle", [](const httplib::Request&, httplib::Response& r) {
            r.set_chunked_content_provider("image/png", [](std::size_t offset, httplib::DataSink& sink) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                return offset < 1200 && sink.write("\0", 1);  // a minute at most
            });
        });
        srv_.Get("/to-file", [localPicture](const httplib::Request&, httplib::Response& r) {
            r.set_redirect(QUrl::fromLocalFile(localPicture).toString().toStdString());
        });
        srv_.Get("/to-pic", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/pic/40x20.png"); });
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
        float room;         // the box it stands in
        float width;        // the width the layout gives it; -1: none
        QSize decoded;      // in a window 800 high
    };
    const Case cases[] = {
        {"wider than its room", "/pic/400x200.png", 100, -1, {100, 50}},
        {"narrower than its room", "/pic/120x60.png", 300, -1, {120, 60}},
        {"given a width", "/pic/401x200.png", 300, 50, {50, 25}},
        {"taller than the window", "/pic/100x4000.png", 300, -1, {20, 800}},
        {"a drawing wider than its room", "/svg/200x100.svg", 100, -1, {100, 50}},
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
        EXPECT_TRUE(waitUntil([&] { return pic->property("status").toInt() == Ready && decoded() == c.decoded; }, 5000))
            << c.name << ": " << decoded().width() << "x" << decoded().height();
        const QSizeF drawn = c.width > 0 ? QSizeF(c.width, c.width * c.decoded.height() / c.decoded.width())
                                         : QSizeF(c.decoded);
        EXPECT_EQ(pic->size(), drawn) << c.name;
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
    ASSERT_TRUE(waitUntil([&] { return pic->property("status").toInt() == Error; }, 5000));
    EXPECT_EQ(pic->height(), 0);
    EXPECT_EQ(item("below")->y(), 0);
}

// Qt Quick's loader with the application's managers, their limits lowered.
TEST(PictureFetches, APictureTooLargeTooSlowOrSentToAnotherSchemeShowsNothing) {
    testing::qtApp();
    QTemporaryDir files;
    {
        QFile f(files.filePath("red.png"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(redPng(30, 30)));
    }
    PictureServer server(files.filePath("red.png"));
    PictureNetworkFactory factory(FetchLimits{.timeoutMs = 500, .maxBytes = 64000});
    QQmlEngine engine;
    engine.setNetworkAccessManagerFactory(&factory);
    QQmlComponent image(&engine);
    image.setData("import QtQuick\nImage {}", QUrl());
    struct Case {
        const char* path;
        bool shows;
    };
    const Case cases[] = {
        {"/padded/64000", true},  // at the size limit
        {"/padded/64001", false},
        {"/trickle", false},      // past the time limit
        {"/to-file", false},
        {"/to-pic", true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QObject> pic(image.create());
        ASSERT_TRUE(pic) << image.errorString().toStdString();
        pic->setProperty("source", QUrl(QString::fromStdString(server.url(c.path))));
        ASSERT_TRUE(waitUntil([&] { return pic->property("status").toInt() != Loading; }, 5000)) << c.path;
        EXPECT_EQ(pic->property("status").toInt(), c.shows ? Ready : Error) << c.path;
    }
}

}  // namespace
}  // namespace app
