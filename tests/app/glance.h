#pragma once
// Pictures as a glance takes them in, and how far two of them stand apart: each
// drawn on white and averaged down to 32x32 cells, and the mean colour difference
// (CIE76 delta E, in CIELAB) of their cells. About 2.3 is the least difference an
// eye tells; 10 over a whole picture is one seen at once. Two pictures that differ
// only in a shade of their colour, or in a mark too small to read at a glance,
// stay under it (flowers of one shape in near hues: 0.1 to 5.6).
#include <QImage>
#include <cmath>
#include <vector>

namespace app::testing {

constexpr int kCells = 32;
constexpr double kApart = 10;

struct Lab {
    double l, a, b;
};

inline double linear(double channel) {
    const double c = channel / 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// sRGB (0-255) to CIELAB under D65.
inline Lab lab(double r, double g, double b) {
    const double lr = linear(r), lg = linear(g), lb = linear(b);
    const double x = (0.4124 * lr + 0.3576 * lg + 0.1805 * lb) / 0.95047;
    const double y = 0.2126 * lr + 0.7152 * lg + 0.0722 * lb;
    const double z = (0.0193 * lr + 0.1192 * lg + 0.9505 * lb) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

using Glance = std::vector<Lab>;

inline Glance glance(const QImage& picture) {
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    Glance cells;
    for (int cy = 0; cy < kCells; ++cy)
        for (int cx = 0; cx < kCells; ++cx) {
            const int x0 = cx * img.width() / kCells, x1 = (cx + 1) * img.width() / kCells;
            const int y0 = cy * img.height() / kCells, y1 = (cy + 1) * img.height() / kCells;
            double sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const QRgb p = img.pixel(x, y);
                    const double a = qAlpha(p) / 255.0;
                    sum[0] += qRed(p) * a + 255 * (1 - a);
                    sum[1] += qGreen(p) * a + 255 * (1 - a);
                    sum[2] += qBlue(p) * a + 255 * (1 - a);
                }
            const double n = double(x1 - x0) * (y1 - y0);
            cells.push_back(lab(sum[0] / n, sum[1] / n, sum[2] / n));
        }
    return cells;
}

inline double difference(const Glance& a, const Glance& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::hypot(a[i].l - b[i].l, a[i].a - b[i].a, a[i].b - b[i].b);
    return sum / double(a.size());
}

}  // namespace app::testing
