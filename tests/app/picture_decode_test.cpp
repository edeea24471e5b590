// What decoding takes on, the bytes of any server: raster pictures only,
// within the pixel limit and the memory a progressive JPEG takes, in time,
// scaled to their bound.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>
#include <atomic>

#include "app/picture_decode.h"
#include "solid_png.h"

namespace app {
namespace {

using testing::drawing;
using testing::kTeal;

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
