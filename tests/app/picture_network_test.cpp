// The fetcher of pictures from the web: every fetch bounded in time, size and
// where it may be sent on, and no more than six at once to one server.
#include <gtest/gtest.h>

#include <zlib.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/picture_network.h"
#include "drive/lib/driver.h"
#include "picture_server.h"

namespace app {
namespace {

using testing::PictureServer;
using testing::redPng;
using testing::waitUntil;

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

}  // namespace
}  // namespace app
