#include "app/picture_decode.h"

#include <QDeadlineTimer>
#include <QIODevice>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace app {
namespace {

// The bytes as a device that fails its reads once the decoding is no longer
// wanted or has run out of time. The decoders read as they go (PNG, JPEG and
// GIF a few KB at a time), so a failed read ends them at once.
class GuardedBytes : public QIODevice {
public:
    GuardedBytes(const QByteArray& bytes, const std::atomic<bool>& cancelled, int timeoutMs)
        : bytes_(bytes), cancelled_(cancelled), deadline_(timeoutMs) {}
    bool isSequential() const override { return false; }
    qint64 size() const override { return bytes_.size(); }
    bool cancelled() const { return cancelled_.load(); }
    bool stopped() const { return stopped_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (cancelled_.load() || deadline_.hasExpired()) {
            stopped_ = true;
            return -1;
        }
        const qint64 n = std::min(maxSize, bytes_.size() - pos());
        if (n <= 0) return 0;
        std::memcpy(data, bytes_.constData() + pos(), static_cast<std::size_t>(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray& bytes_;
    const std::atomic<bool>& cancelled_;
    const QDeadlineTimer deadline_;
    bool stopped_ = false;
};

// Pixels scaled smoothly from the decoded picture at most (a tenth of a second).
constexpr qint64 kSmoothlyScaled = 4 << 20;

bool indexed(QImage::Format f) {
    return f == QImage::Format_Mono || f == QImage::Format_MonoLSB || f == QImage::Format_Indexed8;
}

// The memory libjpeg holds for the whole picture before it draws any of it: the
// coefficients of every component (blocks of 64 samples, two bytes each, whole
// MCUs) for a progressive JPEG or one whose first scan lacks a component. 0 for
// one decoded as it is read, or a header this does not understand (the decoder
// refuses that one itself).
qint64 wholeScanBytes(const QByteArray& b) {
    auto at = [&b](qsizetype i) { return static_cast<uchar>(b.at(i)); };
    auto word = [&](qsizetype i) { return at(i) << 8 | at(i + 1); };
    qint64 width = 0, height = 0;
    bool progressive = false;
    struct Component {
        int h, v;
    };
    std::vector<Component> components;
    qsizetype i = 2;  // past SOI
    while (i + 4 <= b.size()) {
        if (at(i) != 0xff) return 0;
        const uchar marker = at(i + 1);
        if (marker == 0xff) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {  // no length
            i += 2;
            continue;
        }
        const int length = word(i + 2);
        const qsizetype data = i + 4;
        if (length < 2 || data + length - 2 > b.size()) return 0;
        // SOF0-3, 5-7, 9-11, 13-15 (not DHT, JPG or DAC).
        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
            if (length < 8) return 0;
            progressive = (marker & 0x3) == 2;
            height = word(data + 1);
            width = word(data + 3);
            const int count = at(data + 5);
            if (length < 8 + 3 * count) return 0;
            components.clear();
            for (int c = 0; c < count; ++c) {
                const int hv = at(data + 6 + 3 * c + 1);
                components.push_back({hv >> 4, hv & 0xf});
            }
        } else if (marker == 0xda) {  // the first scan: the header ends here
            if (components.empty() || length < 3) return 0;
            if (!progressive && at(data) >= static_cast<int>(components.size())) return 0;
            int hMax = 1, vMax = 1;
            for (const Component& c : components) {
                if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4) return 0;
                hMax = std::max(hMax, c.h);
                vMax = std::max(vMax, c.v);
            }
            auto blocks = [](qint64 samples, int factor, int most) {
                const qint64 n = (samples * factor + most * 8 - 1) / (most * 8);
                return (n + factor - 1) / factor * factor;
            };
            qint64 bytes = 0;
            for (const Component& c : components)
                bytes += blocks(width, c.h, hMax) * blocks(height, c.v, vMax) * 64 * 2;
            return bytes;
        }
        i = data + length - 2;
    }
    return 0;
}

}  // namespace

QByteArray rasterFormat(const QByteArray& b) {
    if (b.startsWith("\x89PNG\r\n\x1a\n")) return "png";
    if (b.startsWith("\xff\xd8\xff")) return "jpeg";
    if (b.startsWith("GIF87a") || b.startsWith("GIF89a")) return "gif";
    if (b.size() >= 12 && b.startsWith("RIFF") && b.mid(8, 4) == "WEBP") return "webp";
    return {};
}

QSize sizeWithin(QSize size, QSize bound) {
    double ratio = 1;
    if (bound.width() > 0 && bound.width() < size.width()) ratio = double(bound.width()) / size.width();
    if (bound.height() > 0 && bound.height() < size.height())
        ratio = std::min(ratio, double(bound.height()) / size.height());
    if (ratio >= 1) return size;
    return {std::max(1, static_cast<int>(std::lround(size.width() * ratio))),
            std::max(1, static_cast<int>(std::lround(size.height() * ratio)))};
}

Decoded decodePicture(const QByteArray& bytes, QSize bound, const DecodeLimits& limits,
                      const std::atomic<bool>& cancelled) {
    const QByteArray format = rasterFormat(bytes);
    if (format.isEmpty()) return {{}, QStringLiteral("not a PNG, JPEG, GIF or WebP picture")};
    GuardedBytes device(bytes, cancelled, limits.timeoutMs);
    device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QImageReader reader(&device, format);
    reader.setAutoDetectImageFormat(false);  // that decoder and no other
    const QSize size = reader.size();
    auto stopped = [&] {
        return device.cancelled() ? QStringLiteral("cancelled")
                                  : QStringLiteral("not decoded within %1 ms").arg(limits.timeoutMs);
    };
    if (device.stopped()) return {{}, stopped()};
    if (size.width() <= 0 || size.height() <= 0) return {{}, QStringLiteral("its size cannot be read")};
    if (qint64(size.width()) * size.height() > limits.maxPixels)
        return {{},
                QStringLiteral("%1 x %2 pixels, more than %3")
                    .arg(size.width())
                    .arg(size.height())
                    .arg(limits.maxPixels)};
    if (format == "jpeg") {
        const qint64 held = wholeScanBytes(bytes);
        if (held > limits.maxScanBytes)
            return {
                {},
                QStringLiteral(
                    "a progressive or multi-scan JPEG of %1 x %2 pixels would take %3 MB to decode, more than %4 MB")
                    .arg(size.width())
                    .arg(size.height())
                    .arg((held + (1 << 20) - 1) >> 20)
                    .arg(limits.maxScanBytes >> 20)};
    }
    // Qt's own limit (128 MB decoded) stays too: with two pictures decoded at a
    // time, memory stays within a few hundred MB.
    const QSize target = sizeWithin(size, bound);
    // JPEG, WebP and colour PNG are decoded straight to a smaller size, as they
    // are read. Not an indexed picture (1-bit, palette), whose colours Qt's
    // scaled decoding mixes up; not a grey one, which Qt would turn into colour
    // at full size first; nor a GIF, which Qt would scale once read, out of
    // reach of a stop.
    const QImage::Format decoded = reader.imageFormat();
    const bool whole = format == "gif" || indexed(decoded) || decoded == QImage::Format_Grayscale8 ||
                       decoded == QImage::Format_Grayscale16;
    if (!whole && target != size) reader.setScaledSize(target);
    QImage image;
    const bool read = reader.read(&image);
    if (device.stopped() || device.cancelled()) return {{}, stopped()};
    if (!read || image.isNull()) return {{}, QStringLiteral("it cannot be decoded (%1)").arg(reader.errorString())};
    if (image.size() != target) {
        // A large picture comes down to twice the size by its nearest pixels
        // first (a palette's colours stay as they are), so that the smooth
        // scaling, which nothing stops, has little to do.
        if (qint64(image.width()) * image.height() > kSmoothlyScaled && image.width() > 2 * target.width() &&
            image.height() > 2 * target.height())
            image = image.scaled(target * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (indexed(image.format()))
            image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                  : QImage::Format_RGB32);
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return {image, {}};
}

}  // namespace app
