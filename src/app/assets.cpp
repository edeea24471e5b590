#include "app/assets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace app {

QString assetRoot() {
    // Worked out at the first call and kept, so a later change of VC_ASSET_DIR has no effect. That
    // variable wins unchecked; the program's folder counts only if it holds langs/en.json.
    static const QString root = [] {
        QString env = qEnvironmentVariable("VC_ASSET_DIR");
        if (!env.isEmpty()) return env;
        QString beside = QCoreApplication::applicationDirPath();
        if (!beside.isEmpty() && QFileInfo::exists(beside + QStringLiteral("/langs/en.json"))) return beside;
        return QStringLiteral(VC_SOURCE_DIR);
    }();
    return root;
}

QString assetPath(const std::string& relative) {
    return assetRoot() + QLatin1Char('/') + QString::fromStdString(relative);
}

QString assetUrl(const std::string& relative, bool circle) {
    if (relative.empty()) return {};
    return (circle ? QStringLiteral("image://circle/") : QStringLiteral("image://asset/")) +
           QString::fromStdString(relative);
}

QString roundCoverUrl(const std::string& relative, double radius) {
    if (relative.empty()) return {};
    return QStringLiteral("image://roundcover/%1/").arg(radius) + QString::fromStdString(relative);
}

QImage RoundCoverProvider::requestImage(const QString& id, QSize* size, const QSize& requested) {
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    // Text that is no number reads as 0, and a negative radius becomes 0: square corners.
    const double radius = std::max(0.0, id.left(slash).toDouble());
    QImage img = AssetImageProvider(false).requestImage(slash < 0 ? QString() : id.mid(slash + 1), nullptr, {});
    if (requested.width() > 0 && requested.height() > 0) {
        // Fills the requested size and cuts the middle: 200x100 asked as 50x50 scales to 100x50,
        // then loses 25 columns on each side.
        img = img.scaled(requested, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        img = img.copy((img.width() - requested.width()) / 2, (img.height() - requested.height()) / 2,
                       requested.width(), requested.height());
    }
    QImage cut(img.size(), QImage::Format_ARGB32_Premultiplied);
    cut.fill(Qt::transparent);
    QPainter p(&cut);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, img.width(), img.height()), radius, radius);
    p.setClipPath(path);
    p.drawImage(QPoint(0, 0), img);
    p.end();
    if (size) *size = cut.size();
    return cut;
}

AssetImageProvider::AssetImageProvider(bool circle)
    : QQuickImageProvider(QQuickImageProvider::Image), circle_(circle) {}

QImage AssetImageProvider::requestImage(const QString& id, QSize* size, const QSize& requested) {
    QImage img;
    // Only files under the asset root.
    QString clean = QDir::cleanPath(id);
    // cleanPath folds inner steps first, so "a/../../b" becomes "../b" and is not loaded; it gets
    // the placeholder.
    if (!clean.startsWith(QLatin1String("..")) && !QDir::isAbsolutePath(clean))
        img.load(assetRoot() + QLatin1Char('/') + clean);
    if (img.isNull()) {
        // Placeholder: a light grey tile with a darker frame.
        img = QImage(64, 64, QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor(0xEE, 0xEE, 0xEE));
        QPainter p(&img);
        p.setPen(QPen(QColor(0xBD, 0xBD, 0xBD), 4));
        p.drawRect(2, 2, 60, 60);
        p.drawLine(2, 62, 62, 2);
    }
    if (requested.isValid() && !requested.isEmpty())
        img = img.scaled(requested, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (circle_) {
        // The circle comes from the middle: for 100x60, d is 60 and the picture is drawn 20 to the
        // left.
        int d = std::min(img.width(), img.height());
        QImage round(d, d, QImage::Format_ARGB32_Premultiplied);
        round.fill(Qt::transparent);
        QPainter p(&round);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addEllipse(0, 0, d, d);
        p.setClipPath(path);
        p.drawImage(QPoint(-(img.width() - d) / 2, -(img.height() - d) / 2), img);
        img = round;
    }
    if (size) *size = img.size();
    return img;
}

}  // namespace app
