#include "app/web_pictures.h"

#include <QQmlError>
#include <QQuickAsyncImageProvider>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <tuple>
#include <utility>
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

// Shared by the providers (Qt Quick's loader thread), WebPictures (UI thread)
// and the decoders: every hand-over between them is made here, under m.
struct WebPictures::Hub {
    std::mutex m;
    std::condition_variable gone;
    WebPictures* owner = nullptr;            // null once shut down
    bool woken = false;                      // a handedOver is on its way to the owner
    std::atomic<bool> closing{false};        // stops the decodings under way
    std::vector<std::shared_ptr<Job>> jobs;  // not ended yet
    // For the UI thread: pictures to start, no longer wanted, or to log, then end.
    std::vector<std::shared_ptr<Job>> asked, dropped;
    std::vector<std::pair<std::shared_ptr<Job>, QString>> failed;
    // For the decoders: the fetched bodies.
    std::deque<std::pair<std::shared_ptr<Job>, QByteArray>> toDecode;
    int responses = 0;  // the provider's replies still alive

    // Under m: the owner takes what is left for it, once, a turn later on its thread.
    void wake() {
        if (!owner || std::exchange(woken, true)) return;
        emit owner->handedOver(QPrivateSignal());
    }
};

// One picture asked for by Qt Quick: it ends once, with an image or without.
struct WebPictures::Job {
    Job(const QString& a, QSize b, std::shared_ptr<Hub> h) : address(a), url(a), bound(b), hub(std::move(h)) {}
    void end(const QImage& result);

    const QString address;  // as given
    const QUrl url;
    const QSize bound;
    const std::shared_ptr<Hub> hub;
    std::atomic<bool> cancelled{false};
    quint64 fetchId = 0;  // UI thread
    std::mutex m;
    PictureResponse* response = nullptr;  // under m; null once it has gone
    bool ended = false;                   // under m
    QImage image;                         // under m: what it ended with
};

PictureResponse::PictureResponse(std::shared_ptr<WebPictures::Job> job) : job_(std::move(job)) {
    job_->response = this;  // not shared yet
    connect(this, &PictureResponse::ended, this, &PictureResponse::finishHere, Qt::QueuedConnection);
    std::lock_guard<std::mutex> l(job_->hub->m);
    ++job_->hub->responses;
}

PictureResponse::~PictureResponse() {
    {
        std::lock_guard<std::mutex> l(job_->m);
        job_->response = nullptr;
    }
    job_->cancelled = true;
    std::lock_guard<std::mutex> l(job_->hub->m);
    --job_->hub->responses;
    job_->hub->gone.notify_all();
}

void PictureResponse::cancel() {
    job_->cancelled = true;
    job_->end({});
    std::lock_guard<std::mutex> l(job_->hub->m);
    if (!job_->hub->owner) return;
    job_->hub->dropped.push_back(job_);
    job_->hub->wake();
}

QQuickTextureFactory* PictureResponse::textureFactory() const {
    return image_.isNull() ? nullptr : QQuickTextureFactory::textureFactoryForImage(image_);
}

QString PictureResponse::errorString() const { return image_.isNull() ? kNotShown : QString(); }

void PictureResponse::finishHere() {
    {
        std::lock_guard<std::mutex> l(job_->m);
        image_ = job_->image;
    }
    emit finished();
}

void WebPictures::Job::end(const QImage& result) {
    {
        std::lock_guard<std::mutex> l(m);
        if (ended) return;
        ended = true;
        image = result;
        // The response is alive while this holds m (its destructor waits for it).
        if (response) emit response->ended();
    }
    std::shared_ptr<Job> self;  // let go of after the lock
    std::lock_guard<std::mutex> l(hub->m);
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
        {
            std::lock_guard<std::mutex> l(hub_->m);
            if (hub_->owner) {
                hub_->jobs.push_back(job);
                hub_->asked.push_back(job);
                hub_->wake();
                return response;
            }
        }
        job->end({});
        return response;
    }

private:
    const std::shared_ptr<WebPictures::Hub> hub_;
};

WebPictures::WebPictures(PictureLimits limits, QObject* parent)
    : QObject(parent), limits_(limits), hub_(std::make_shared<Hub>()), fetcher_(limits.fetch) {
    hub_->owner = this;
    decoders_.setMaxThreadCount(limits_.decoders);
    connect(this, &WebPictures::handedOver, this, &WebPictures::takeHandedOver, Qt::QueuedConnection);
}

WebPictures::~WebPictures() { shutDown(); }

QQuickAsyncImageProvider* WebPictures::provider() { return new PictureProvider(hub_); }

bool WebPictures::isFailureWarning(const QQmlError& warning) { return warning.description().endsWith(kNotShown); }

void WebPictures::takeHandedOver() {
    std::vector<std::shared_ptr<Job>> asked, dropped;
    std::vector<std::pair<std::shared_ptr<Job>, QString>> failed;
    {
        std::lock_guard<std::mutex> l(hub_->m);
        hub_->woken = false;
        asked.swap(hub_->asked);
        dropped.swap(hub_->dropped);
        failed.swap(hub_->failed);
    }
    // A picture dropped is never in an earlier turn than its asking.
    for (const auto& job : asked) start(job);
    for (const auto& job : dropped) drop(job);
    for (const auto& [job, why] : failed) fail(job, why);
}

void WebPictures::start(const std::shared_ptr<Job>& job) {
    if (job->cancelled) return;
    if (!job->url.isValid()) return fail(job, QStringLiteral("not a valid web address"));
    if (!webScheme(job->url)) return fail(job, QStringLiteral("not an http or https address"));
    job->fetchId = fetcher_.fetch(job->url, [this, job](PictureFetcher::Result fetched) {
        job->fetchId = 0;
        if (job->cancelled) return;
        if (!fetched.error.isEmpty()) return fail(job, fetched.error);
        {
            std::lock_guard<std::mutex> l(hub_->m);
            hub_->toDecode.emplace_back(job, std::move(fetched.body));
        }
        // A task per body; it takes the body from the hub, not from the pool's queue.
        decoders_.start([this] { decodeNext(); });
    });
}

void WebPictures::decodeNext() {
    std::shared_ptr<Hub> hub;
    std::shared_ptr<Job> job;
    QByteArray body;
    DecodeLimits limits;
    {
        std::lock_guard<std::mutex> l(hub_->m);
        if (hub_->toDecode.empty()) return;  // dropped by the shut-down
        std::tie(job, body) = std::move(hub_->toDecode.front());
        hub_->toDecode.pop_front();
        hub = hub_;
        limits = limits_.decode;
    }
    // The fetch's clock has stopped; the decoding has its own. One that has
    // begun runs to its end (a few ms) when the picture is no longer wanted,
    // as a decoder that is stopped complains on the console; only the
    // application's end stops it.
    if (job->cancelled) return;
    const Decoded d = decodePicture(body, job->bound, limits, hub->closing);
    if (d.error.isEmpty() || job->cancelled) return job->end(d.image);
    // Logged before it ends: once it has ended Qt Quick lets go of its reply,
    // which marks it cancelled.
    {
        std::lock_guard<std::mutex> l(hub->m);
        if (hub->owner) {
            hub->failed.emplace_back(job, d.error);
            hub->wake();
            return;
        }
    }
    job->end({});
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
    std::deque<std::pair<std::shared_ptr<Job>, QByteArray>> toDecode;
    {
        std::lock_guard<std::mutex> l(hub_->m);
        hub_->owner = nullptr;
        jobs.swap(hub_->jobs);
        toDecode.swap(hub_->toDecode);
    }
    for (const auto& job : jobs) {
        job->cancelled = true;
        job->end({});
    }
    // What was left for this thread is let go of (the jobs hold the hub): every
    // job has ended, so nothing starts and nothing is logged.
    takeHandedOver();
    fetcher_.cancelAll();
    decoders_.clear();
    decoders_.waitForDone();
    // The loader thread lets go of the replies it was handed back within a few
    // ms; none is left to outlive the engine. Taking the lock also orders the
    // decoders' last steps before whatever follows.
    std::unique_lock<std::mutex> l(hub_->m);
    hub_->gone.wait_for(l, std::chrono::milliseconds(500), [this] { return hub_->responses == 0; });
}

}  // namespace app
