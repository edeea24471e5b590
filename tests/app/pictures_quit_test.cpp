// The application quits at once whatever a picture's server sends: the driver
// on the video page of a content server whose covers are hostile or heavy.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "app/picture_network.h"
#include "drive/lib/driver.h"
#include "drive_process.h"
#include "fake_content_server.h"
#include "picture_server.h"
#include "solid_png.h"

namespace app {
namespace {

using testing::drawing;
using testing::PictureServer;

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

}  // namespace
}  // namespace app
