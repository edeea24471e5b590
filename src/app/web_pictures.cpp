#include "app/web_pictures.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QQmlError>
#include <QQuickAsyncImageProvider>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <QWaitCondition>
#include <algorithm>
#include <atomic>
#include <vector>

#include "share/address.h"

namespace app {
namespace {

// What Qt Quick is told of a picture that will not show (it prints it).
const QString kNotShown = QStringLiteral("the picture is not shown");

bool webScheme(const QUrl& url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// Enough of the address to know the picture, as the console gets every address.
QString clipped(const QString& address) {
    const QString s = QString::fromStdString(share::loggedAddress(address.toStdString()));
    return s.size() > 100 ? s.left(99) + QChar(0x2026) : s;
}

}  // namespace

QUrl webPictureUrl(const std::string& address) {
    const QByteArray id =
        QByteArray::fromStdString(address).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QUrl(QStringLiteral("image://web/") + QString::fromLatin1(id));
}

// Shared by the providers (Qt Quick's loader thread) and WebPictures (UI thread).
struct WebPictures::Hub {
    QMutex m;
    QWaitCondition gone;
    WebPictures* owner = nullptr;            // null once shut down
    std::atomic<bool> closing{false};        // stops the decodings under way
    std::vector<std::shared_ptr<Job>> jobs;  // not ended yet
    int responses = 0;                       // the provider's replies still alive
};

class PictureResponse;

// One picture asked for by Qt Quick: it ends once, with an image or without.
struct WebPictures::Job {
    Job(const QString& a, QSize b, std::shared_ptr<Hub> h) : address(a), url(a), bound(b), hub(std::move(h)) {}
    void end(const QImage& image);

    const QString address;  // as given
    const QUrl url;
    const QSize bound;
    const std::shared_ptr<Hub> hub;
    std::atomic<bool> cancelled{false};
    quint64 fetchId = 0;  // UI thread
    QMutex m;
    PictureResponse* response = nullptr;  // under m; null once it has gone
    bool ended = false;                   // under m
};

// Lives in the loader thread, which deletes it once it has said it is finished:
// so it says so once, from its own thread, after the loader has connected to it.
class PictureResponse : public QQuickImageResponse {
public:
    explicit PictureResponse(std::shared_ptr<WebPictures::Job> job) : job_(std::move(job)) {
        job_->response = this;  // not shared yet
        QMutexLocker l(&job_->hub->m);
        ++job_->hub->responses;
    }
    ~PictureResponse() override {
        {
            QMutexLocker l(&job_->m);
            job_->response = nullptr;
        }
        job_->cancelled = true;
        QMutexLocker l(&job_->hub->m);
        --job_->hub->responses;
        job_->hub->gone.wakeAll();
    }
    void finish(const QImage& image) {
        image_ = image;
        emit finished();
    }
    void cancel() override {
        job_->cancelled = true;
        job_->end({});
        QMutexLocker l(&job_->hub->m);
        if (WebPictures* owner = job_->hub->owner)
            QMetaObject::invokeMethod(
                owner, [owner, job = job_] { owner->drop(job); }, Qt::QueuedConnection);
    }
    QQuickTextureFactory* textureFactory() const override {
        return image_.isNull() ? nullptr : QQuickTextureFactory::textureFactoryForImage(image_);
    }
    QString errorString() const override { return image_.isNull() ? kNotShown : QString(); }

private:
    const std::shared_ptr<WebPictures::Job> job_;
    QImage image_;
};

void WebPictures::Job::end(const QImage& image) {
    {
        QMutexLocker l(&m);
        if (ended) return;
        ended = true;
        // The response is alive while this holds m (its destructor waits for it).
        if (response)
            QMetaObject::invokeMethod(
                response, [r = response, image] { r->finish(image); }, Qt::QueuedConnection);
    }
    std::shared_ptr<Job> self;  // let go of after the lock
    QMutexLocker l(&hub->m);
    auto it = std::find_if(hub->jobs.begin(), hub->jobs.end(), [this](const auto& j) { return j.get() == this; });
    if (it == hub->jobs.end()) return;
    self = std::move(*it);
    hub->jobs.erase(it);
}

class PictureProvider : public QQuickAsyncImageProvider {
public:
    explicit PictureProvider(std::shared_ptr<WebPictures::Hub> hub) : hub_(std::move(hub)) {}
    // On the loader thread.
    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override {
        const QString address =
            QString::fromUtf8(QByteArray::fromBase64(id.toLatin1(), QByteArray::Base64UrlEncoding));
        auto job = std::make_shared<WebPictures::Job>(address, requestedSize, hub_);
        auto* response = new PictureResponse(job);
        QMutexLocker l(&hub_->m);
        if (WebPictures* owner = hub_->owner) {
            hub_->jobs.push_back(job);
            QMetaObject::invokeMethod(
                owner, [owner, job] { owner->start(job); }, Qt::QueuedConnection);
        } else {
            l.unlock();
            job->end({});
        }
        return response;
    }

private:
    const std::shared_ptr<WebPictures::Hub> hub_;
};

WebPictures::WebPictures(PictureLimits limits, QObject* parent)
    : QObject(parent), limits_(limits), hub_(std::make_shared<Hub>()), fetcher_(limits.fetch) {
    hub_->owner = this;
    decoders_.setMaxThreadCount(limits_.decoders);
}

WebPictures::~WebPictures() { shutDown(); }

QQuickAsyncImageProvider* WebPictures::provider() { return new PictureProvider(hub_); }

bool WebPictures::isFailureWarning(const QQmlError& warning) { return warning.description().endsWith(kNotShown); }

void WebPictures::start(const std::shared_ptr<Job>& job) {
    if (job->cancelled) return;
    if (!job->url.isValid()) return fail(job, QStringLiteral("not a valid web address"));
    if (!webScheme(job->url)) return fail(job, QStringLiteral("not an http or https address"));
    job->fetchId = fetcher_.fetch(job->url, [this, job](PictureFetcher::Result fetched) {
        job->fetchId = 0;
        if (job->cancelled) return;
        if (!fetched.error.isEmpty()) return fail(job, fetched.error);
        // The fetch's clock has stopped; the decoding has its own. One that has
        // begun runs to its end (a few ms) when the picture is no longer wanted,
        // as a decoder that is stopped complains on the console; only the
        // application's end stops it.
        decoders_.start([this, job, body = std::move(fetched.body)] {
            if (job->cancelled) return;
            const Decoded d = decodePicture(body, job->bound, limits_.decode, job->hub->closing);
            job->end(d.image);
            if (!d.error.isEmpty() && !job->cancelled)
                QMetaObject::invokeMethod(
                    this, [this, job, why = d.error] { fail(job, why); }, Qt::QueuedConnection);
        });
    });
}

void WebPictures::drop(const std::shared_ptr<Job>& job) {
    if (job->fetchId) fetcher_.cancel(job->fetchId);
    job->fetchId = 0;
}

void WebPictures::fail(const std::shared_ptr<Job>& job, const QString& why) {
    if (log) log(QStringLiteral("picture not shown (%1): %2").arg(why, clipped(job->address)));
    job->end({});
}

void WebPictures::shutDown() {
    if (closed_) return;
    closed_ = true;
    log = nullptr;
    hub_->closing = true;
    std::vector<std::shared_ptr<Job>> jobs;
    {
        QMutexLocker l(&hub_->m);
        hub_->owner = nullptr;
        jobs.swap(hub_->jobs);
    }
    for (const auto& job : jobs) {
        job->cancelled = true;
        job->end({});
    }
    fetcher_.cancelAll();
    decoders_.clear();
    decoders_.waitForDone();
    // The loader thread lets go of the replies it was handed back within a few
    // ms; none is left to outlive the engine.
    QMutexLocker l(&hub_->m);
    const QDeadlineTimer deadline(500);
    while (hub_->responses > 0 && hub_->gone.wait(&hub_->m, deadline)) {}
}

}  // namespace app
