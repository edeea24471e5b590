#pragma once
// The bytes of a PNG of one colour, for the pictures the test servers serve.
#include <QBuffer>
#include <QImage>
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

}  // namespace app::testing
