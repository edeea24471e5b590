#pragma once
// Turning a web picture's bytes into an image, on a thread of the caller's
// choosing: raster formats only, told by their first bytes; the size read from
// the header and checked before any pixel is decoded; the decoding bounded in
// time and stopped within milliseconds when it is no longer wanted.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>

namespace app {

struct DecodeLimits {
    // Read from the header before any pixel is decoded.
    qint64 maxPixels = 64LL << 20;
    // A progressive (or multi-scan) JPEG is held whole as coefficients, two
    // bytes a sample, before anything is drawn, whatever size it is decoded at:
    // read from the header too. 96 MB: 16 M pixels in full colour, 32 M with
    // the usual halved colour.
    qint64 maxScanBytes = 96LL << 20;
    // From the decoding's start; a picture of the largest size decodes in about a second.
    int timeoutMs = 3000;
};

struct Decoded {
    QImage image;
    QString error;  // empty: the image is there
};

// "png", "jpeg", "gif" or "webp" by the bytes' signature; empty for anything else
// (a drawing, a page, a format whose decoder is not wanted on web input).
QByteArray rasterFormat(const QByteArray& bytes);

// The picture no larger than `bound` (0 or less in a dimension: no bound there),
// only ever scaled down, its proportions kept. An indexed or grey picture and
// a GIF are decoded whole, then scaled.
Decoded decodePicture(const QByteArray& bytes, QSize bound, const DecodeLimits& limits,
                      const std::atomic<bool>& cancelled);

// The size a picture of `size` is decoded at within `bound`, by the rule above.
QSize sizeWithin(QSize size, QSize bound);

}  // namespace app
