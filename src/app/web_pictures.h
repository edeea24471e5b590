#pragma once
// A web picture reaches QML as image://web/<its address, encoded>: fetched on
// the UI thread (PictureFetcher), decoded on threads of this object's own
// (decodePicture), handed to Qt Quick through an asynchronous image provider.
// Qt Quick's loader thread only waits; nothing of the network or the decoding
// lives in it, so the engine can go at any moment.
//
// The fetcher and everything of a fetch stay on the UI thread. What passes
// between the threads (a picture asked for or no longer wanted, a fetched body
// to decode, a decoding that failed, a picture's end) is left in the Hub under
// its lock, and the thread it is for is woken by a queued signal that carries
// nothing: no object is made on one thread and read on another behind Qt's own
// queues, where the thread sanitizer cannot follow.
#include <QImage>
#include <QObject>
#include <QQuickImageResponse>
#include <QThreadPool>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/picture_decode.h"
#include "app/picture_network.h"

class QQmlError;
class QQuickAsyncImageProvider;
class QQuickTextureFactory;

namespace app {

class PictureProvider;

// The QML source that shows the picture at a web address.
QUrl webPictureUrl(const std::string& address);

struct PictureLimits {
    FetchLimits fetch;
    DecodeLimits decode;
    int decoders = 2;  // pictures decoded at once
};

class WebPictures : public QObject {
    Q_OBJECT
public:
    explicit WebPictures(PictureLimits limits = {}, QObject* parent = nullptr);
    ~WebPictures() override;

    // The provider to add to the engine as "web" (the engine takes it).
    QQuickAsyncImageProvider* provider();
    // Ends every picture on its way and waits for the decoders and the
    // provider's replies; nothing starts after it. Call before the engine goes.
    void shutDown();

    // A picture that will not show, in one line (its address clipped, without
    // its query); from the UI thread.
    std::function<void(const QString&)> log;

    // The warning Qt Quick prints for such a picture, with a QML source path:
    // the log line above has said it in the application's own words.
    static bool isFailureWarning(const QQmlError& warning);

    struct Job;
    struct Hub;

signals:
    // From another thread: the hub holds work for this one.
    void handedOver(QPrivateSignal);

private:
    friend class PictureProvider;
    friend class PictureResponse;
    // The pictures asked for, no longer wanted or not decoded, as the hub holds them.
    void takeHandedOver();
    // On a decoder's thread: the next fetched body the hub holds.
    void decodeNext();
    void start(const std::shared_ptr<Job>& job);
    void drop(const std::shared_ptr<Job>& job);
    void fail(const std::shared_ptr<Job>& job, const QString& why);

    const PictureLimits limits_;
    std::shared_ptr<Hub> hub_;
    PictureFetcher fetcher_;
    QThreadPool decoders_;
    bool closed_ = false;
};

// Qt Quick's reply for one picture (here for moc, as it has a signal of its
// own). It lives in the loader thread, which deletes it once it has said it is
// finished: so it says so once, from its own thread, after the loader has
// connected to it.
class PictureResponse : public QQuickImageResponse {
    Q_OBJECT
public:
    explicit PictureResponse(std::shared_ptr<WebPictures::Job> job);
    ~PictureResponse() override;
    void cancel() override;
    QQuickTextureFactory* textureFactory() const override;
    QString errorString() const override;

signals:
    // From any thread, under the job's lock: the job has ended.
    void ended();

private:
    void finishHere();

    const std::shared_ptr<WebPictures::Job> job_;
    QImage image_;
};

}  // namespace app
