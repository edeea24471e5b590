#include "app/picture_network.h"

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <algorithm>
#include <map>
#include <utility>

#include "app/http_requests.h"

namespace app {
namespace {

bool webScheme(const QUrl& url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// Why a reply failed, in the words of its error's code: Qt's own texts quote
// the address, query and all.
QString failure(const QNetworkReply& reply) {
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) return QStringLiteral("the server answered %1").arg(status);
    return QString::fromStdString(noReplyReason(reply.error(), reply.url().host()));
}

}  // namespace

struct PictureFetcher::Fetch {
    quint64 id = 0;
    QUrl url;        // where the request goes: the last redirect's target
    QString server;  // scheme, host and port
    Done done;
    bool refused = false;  // never sent
    QNetworkReply* reply = nullptr;
    QTimer* clock = nullptr;
    QDeadlineTimer deadline{QDeadlineTimer::Forever};  // set at the first sending
    QByteArray body;
    int redirects = 0;
};

PictureFetcher::PictureFetcher(FetchLimits limits, QObject* parent) : QObject(parent), limits_(limits) {}

PictureFetcher::~PictureFetcher() { cancelAll(); }

quint64 PictureFetcher::fetch(const QUrl& url, Done done) {
    auto f = std::make_unique<Fetch>();
    f->id = ++lastId_;
    f->url = url;
    f->server = url.scheme() + QLatin1String("://") + url.host() + QLatin1Char(':') + QString::number(url.port());
    f->done = std::move(done);
    const quint64 id = f->id;
    if (!url.isValid() || !webScheme(url)) {
        f->refused = true;
        const QString why = url.isValid() ? QStringLiteral("not an http or https address")
                                          : QStringLiteral("not a valid web address");
        QTimer::singleShot(0, this, [this, id, why] { end(id, {{}, why}); });
    }
    fetches_.push_back(std::move(f));
    sendWaiting();
    return id;
}

void PictureFetcher::cancel(quint64 id) { end(id, {}, false); }

void PictureFetcher::cancelAll() {
    while (!fetches_.empty()) end(fetches_.front()->id, {}, false);
}

void PictureFetcher::sendWaiting() {
    std::map<QString, int> sent;
    for (const auto& f : fetches_)
        if (f->reply) ++sent[f->server];
    for (const auto& f : fetches_) {
        if (f->reply || f->refused || sent[f->server] >= limits_.perServer) continue;
        ++sent[f->server];
        send(*f);
    }
}

void PictureFetcher::send(Fetch& f) {
    if (!network_) network_ = new QNetworkAccessManager(this);
    QNetworkRequest request(f.url);
    // Redirects are followed here, a request each: Qt's own following ends the
    // reply early and goes on sending in its network thread, whose objects are
    // then never freed if the manager goes meanwhile.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = network_->get(request);
    f.reply = reply;
    // The body is taken as it comes; Qt reads no further ahead than this.
    reply->setReadBufferSize(64 << 10);
    // To this object's slots, not to functors: a connection let go of is freed
    // by whichever thread next emits a signal of the reply, Qt's network thread
    // as well, and a functor's captures would go with it there.
    connect(reply, SIGNAL(metaDataChanged()), this, SLOT(replyMetaData()));
    connect(reply, SIGNAL(readyRead()), this, SLOT(replyRead()));
    // At once: after an error Qt's own finished may never come (a compression
    // bomb's decompression error met by an abort).
    connect(reply, SIGNAL(errorOccurred(QNetworkReply::NetworkError)), this, SLOT(replyFailed()));
    connect(reply, SIGNAL(finished()), this, SLOT(replyFinished()));
    // The whole fetch, redirects included, not only a quiet spell.
    if (f.deadline.isForever()) f.deadline = QDeadlineTimer(limits_.timeoutMs);
    f.clock = new QTimer(reply);
    f.clock->setSingleShot(true);
    const quint64 id = f.id;
    connect(f.clock, &QTimer::timeout, this, [this, id] { end(id, {{}, QStringLiteral("timed out")}); });
    f.clock->start(static_cast<int>(f.deadline.remainingTime()));
}

PictureFetcher::Fetch* PictureFetcher::replying() {
    const QObject* reply = sender();
    auto it = std::find_if(fetches_.begin(), fetches_.end(), [reply](const auto& f) { return f->reply == reply; });
    return it == fetches_.end() ? nullptr : it->get();
}

PictureFetcher::Result PictureFetcher::tooLarge() const {
    return {{}, QStringLiteral("larger than %1 bytes").arg(limits_.maxBytes)};
}

void PictureFetcher::replyMetaData() {
    Fetch* f = replying();
    if (f && f->reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > limits_.maxBytes)
        end(f->id, tooLarge());
}

void PictureFetcher::replyRead() {
    Fetch* f = replying();
    if (!f) return;
    f->body += f->reply->readAll();
    if (f->body.size() > limits_.maxBytes) end(f->id, tooLarge());
}

void PictureFetcher::replyFailed() {
    if (Fetch* f = replying()) end(f->id, {{}, failure(*f->reply)});
}

void PictureFetcher::replyFinished() {
    Fetch* f = replying();
    if (!f) return;
    QNetworkReply* reply = f->reply;
    const quint64 id = f->id;
    if (reply->error() != QNetworkReply::NoError) return end(id, {{}, failure(*reply)});
    f->body += reply->readAll();
    if (f->body.size() > limits_.maxBytes) return end(id, tooLarge());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (status >= 300 && status <= 399 && target.isValid()) {
        if (++f->redirects > limits_.maxRedirects) return end(id, {{}, QStringLiteral("too many redirects")});
        const QUrl to = reply->url().resolved(target);
        const bool downgrade =
            reply->url().scheme() == QLatin1String("https") && to.scheme() == QLatin1String("http");
        if (!webScheme(to) || downgrade)
            return end(id, {{}, QStringLiteral("redirected to a %1 address").arg(to.scheme())});
        letGo(*f);
        f->body.clear();
        f->url = to;
        return send(*f);
    }
    if (status < 200 || status > 299) return end(id, {{}, QStringLiteral("the server answered %1").arg(status)});
    end(id, {std::move(f->body), {}});
}

void PictureFetcher::letGo(Fetch& f) {
    QNetworkReply* reply = std::exchange(f.reply, nullptr);
    f.clock->stop();
    reply->disconnect(this);
    // Once Qt's own signal has returned, as Qt goes on with the reply after it;
    // a reply that has failed already is not aborted a second time.
    QMetaObject::invokeMethod(
        reply,
        [reply] {
            if (reply->error() == QNetworkReply::NoError && !reply->isFinished()) reply->abort();
            reply->deleteLater();
        },
        Qt::QueuedConnection);
}

void PictureFetcher::end(quint64 id, Result result, bool tell) {
    auto it = std::find_if(fetches_.begin(), fetches_.end(), [id](const auto& f) { return f->id == id; });
    if (it == fetches_.end()) return;
    std::unique_ptr<Fetch> f = std::move(*it);
    fetches_.erase(it);
    if (f->reply) letGo(*f);
    sendWaiting();
    if (tell && f->done) f->done(std::move(result));
}

}  // namespace app
