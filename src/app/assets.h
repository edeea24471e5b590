#pragma once
// Asset files (images, translation tables) and the image provider that serves
// them: a missing image shows a placeholder, a round portrait is cut to a circle.
#include <QQuickImageProvider>
#include <QString>
#include <string>

namespace app {

// The folder holding images/ and langs/: $VC_ASSET_DIR, else next to the
// program, else the source tree.
QString assetRoot();
QString assetPath(const std::string& relative);
// "image://asset/<path>" or "image://circle/<path>"; empty for an empty path.
QString assetUrl(const std::string& relative, bool circle = false);
// "image://roundcover/<radius>/<path>": the picture scaled to cover the size asked
// for, cut to it, its corners rounded; empty for an empty path.
QString roundCoverUrl(const std::string& relative, double radius);

class AssetImageProvider : public QQuickImageProvider {
public:
    explicit AssetImageProvider(bool circle);
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    bool circle_;
};

// Serves roundCoverUrl: the software renderer clips to rectangles only, so a
// rounded box's cover comes with its corners already cut.
class RoundCoverProvider : public QQuickImageProvider {
public:
    RoundCoverProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

}  // namespace app
