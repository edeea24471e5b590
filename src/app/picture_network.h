#pragma once
// Qt Quick fetches the pictures it shows from the web itself, outside
// QtServices; its managers come from here, so that those fetches are bounded as
// the application's own requests are.
#include <QQmlNetworkAccessManagerFactory>
#include <QtGlobal>

namespace app {

struct FetchLimits {
    // The whole fetch, redirects included, as every request of QtServices.
    int timeoutMs = 15000;
    // A cover or a site's picture is tens to hundreds of KB; this leaves room for
    // a large one. The loader fetches a handful at a time (6 from one server), so
    // the bodies in flight hold a few tens of MB at most.
    qint64 maxBytes = 4 << 20;
};

// A fetch past a limit is aborted (the picture shows nothing); a redirect is
// followed only to http or https, and never from https to http.
class PictureNetworkFactory : public QQmlNetworkAccessManagerFactory {
public:
    explicit PictureNetworkFactory(FetchLimits limits = {}) : limits_(limits) {}
    // Called on the picture loader's thread; the manager lives there.
    QNetworkAccessManager* create(QObject* parent) override;

private:
    const FetchLimits limits_;
};

}  // namespace app
