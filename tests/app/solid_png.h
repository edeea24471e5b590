#pragma once
// The bytes of pictures of one colour, for the pictures the test servers serve.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QtEndian>
#include <string>

namespace app::testing {

inline std::string solidPng(int width, int height, Qt::GlobalColor color) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes.toStdString();
}

// The same through Qt's writer of `format` ("JPEG", "WEBP", ...).
inline QByteArray solidPicture(const char* format, int width, int height, QColor color) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format, 100);
    return bytes;
}

inline QByteArray bigEndian32(quint32 v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

inline quint32 crc32(const QByteArray& data) {
    quint32 c = 0xffffffffu;
    for (char ch : data) {
        c ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A PNG made by hand, so that its header may say what it likes: `rows` are the
// filtered scan lines (a filter byte before each).
inline QByteArray pngFile(quint32 width, quint32 height, int bitDepth, int colourType, const QByteArray& palette,
                          const QByteArray& rows) {
    auto chunk = [](const char* type, const QByteArray& data) {
        const QByteArray body = QByteArray(type) + data;
        return bigEndian32(static_cast<quint32>(data.size())) + body + bigEndian32(crc32(body));
    };
    QByteArray header = bigEndian32(width) + bigEndian32(height);
    header += static_cast<char>(bitDepth);
    header += static_cast<char>(colourType);
    header += QByteArray(3, '\0');  // deflate, adaptive filters, not interlaced
    QByteArray png("\x89PNG\r\n\x1a\n");
    png += chunk("IHDR", header);
    if (!palette.isEmpty()) png += chunk("PLTE", palette);
    png += chunk("IDAT", qCompress(rows, 9).mid(4));  // a zlib stream after Qt's length
    return png + chunk("IEND", {});
}

inline QByteArray rgb(QColor c) {
    const char bytes[] = {static_cast<char>(c.red()), static_cast<char>(c.green()), static_cast<char>(c.blue())};
    return QByteArray(bytes, 3);
}

// A 1-bit PNG whose palette holds one colour, every pixel of it.
inline QByteArray monoPng(int width, int height, QColor color) {
    return pngFile(width, height, 1, 3, rgb(color), QByteArray(qsizetype(height) * (1 + (width + 7) / 8), '\0'));
}

// A GIF of one colour. Its codes (3 bits wide, a clear code before every two
// pixels, so the code width never grows) are not compressed.
inline QByteArray solidGif(int width, int height, QColor color) {
    auto le16 = [](int v) {
        const char bytes[] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
        return QByteArray(bytes, 2);
    };
    QByteArray gif("GIF89a");
    gif += le16(width) + le16(height) + QByteArray("\x81\x00\x00", 3);  // a table of 4 colours
    gif += rgb(color);
    gif += QByteArray(9, '\0');
    gif += ',' + le16(0) + le16(0) + le16(width) + le16(height) + QByteArray(1, '\0') + QByteArray(1, '\2');
    QByteArray codes;
    quint32 bits = 0;
    int held = 0;
    auto put = [&](int code) {
        bits |= static_cast<quint32>(code) << held;
        held += 3;
        while (held >= 8) {
            codes += static_cast<char>(bits & 0xff);
            bits >>= 8;
            held -= 8;
        }
    };
    for (qint64 i = 0; i < qint64(width) * height; ++i) {
        if (i % 2 == 0) put(4);  // clear
        put(0);
    }
    put(5);  // end
    if (held > 0) codes += static_cast<char>(bits & 0xff);
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif += static_cast<char>(block.size()) + block;
    }
    return gif + QByteArray(1, '\0') + ';';
}

// The colour of the pictures the picture tests draw: no primary, so that a
// mix-up shows.
inline const QColor kTeal(0x33, 0x99, 0xcc);

// A drawing (SVG) of translucent circles, heavier to draw the more it holds.
inline QByteArray drawing(int circles) {
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"200\">";
    for (quint64 i = 0; i < quint64(circles); ++i)
        svg += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"50\" fill=\"#%3\" opacity=\"0.5\"/>")
                   .arg(i % 300)
                   .arg(i * 7 % 200)
                   .arg(i * 2654435761u & 0xffffff, 6, 16, QLatin1Char('0'))
                   .toLatin1();
    return svg + "</svg>";
}

}  // namespace app::testing
