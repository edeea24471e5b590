// The HTTP requests on Qt's network access: their queue per server, their time
// and size limits, their owners, and why one got no reply; cookies per server.
#include "app/http_requests.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QPointer>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>
#include <map>

#include "app/qt_services.h"
#include "share/address.h"

namespace app {

bool ownerGone(const std::weak_ptr<void>& owner) {
    bool owned = owner.owner_before(std::weak_ptr<void>{}) || std::weak_ptr<void>{}.owner_before(owner);
    return owned && owner.expired();
}

namespace {

// The body as text: in the charset the reply names, UTF-8 when it names none
// (or one this build cannot decode).
std::string decodeBody(const QByteArray& raw, const QString& contentType) {
    QString charset;
    for (const QString& part : contentType.split(QLatin1Char(';'))) {
        QString p = part.trimmed();
        if (p.startsWith(QLatin1String("charset="), Qt::CaseInsensitive))
            charset = p.mid(8).remove(QLatin1Char('"')).trimmed();
    }
    if (!charset.isEmpty() && charset.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) != 0) {
        QStringDecoder decoder(charset.toLatin1().constData());
        if (decoder.isValid()) return QString(decoder(raw)).toStdString();
    }
    return QString::fromUtf8(raw).toStdString();
}

}  // namespace

struct HttpRequests::Request {
    view::HttpRequest request;
    std::function<void(view::HttpResponse)> done;
    std::weak_ptr<void> owner;
    QString server;                 // scheme, host and port
    QPointer<QNetworkReply> reply;  // once sent
    QByteArray body;                // what has come of the reply's body
    bool dropped = false;           // replaced, or its owner has gone: `done` never runs
    bool ended = false, timedOut = false, tooLarge = false;
};

namespace {

bool sameOwner(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// The errors Qt gives a reply for its HTTP status (400 and above): the reply
// itself came whole. Any other error means it did not.
bool statusError(QNetworkReply::NetworkError e) {
    return e == QNetworkReply::ProtocolInvalidOperationError ||
           e == QNetworkReply::ProxyAuthenticationRequiredError ||
           (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError) ||
           (e >= QNetworkReply::InternalServerError && e <= QNetworkReply::UnknownServerError);
}

// Qt's words for a reply that failed, with its address, where they quote it,
// as the console gets it.
std::string qtWords(const QNetworkReply* reply, const std::string& logged) {
    QString words = reply->errorString();
    const QUrl& url = reply->url();
    for (const QString& form : {url.toString(), url.toString(QUrl::FullyEncoded), url.toDisplayString()})
        if (!form.isEmpty()) words.replace(form, QString::fromStdString(logged));
    return words.toStdString();
}

}  // namespace

std::string noReplyReason(QNetworkReply::NetworkError error, const QString& host) {
    using N = QNetworkReply;
    switch (error) {
    case N::ConnectionRefusedError: return "Connection refused";
    case N::RemoteHostClosedError: return "Connection closed";
    // Qt gives no host for one it could not convert to a name to look up.
    case N::HostNotFoundError:
        return host.isEmpty() ? "the host was not found" : "Host " + host.toStdString() + " not found";
    case N::TimeoutError: return "Connection timed out";
    case N::TemporaryNetworkFailureError:
    case N::NetworkSessionFailedError:
    case N::BackgroundRequestNotAllowedError: return "Network unreachable";
    case N::UnknownNetworkError: return "the connection failed";
    case N::SslHandshakeFailedError: return "the secure connection could not be made";
    case N::TooManyRedirectsError:
    case N::InsecureRedirectError: return "the redirect was not followed";
    case N::ProxyConnectionRefusedError:
    case N::ProxyConnectionClosedError:
    case N::ProxyNotFoundError:
    case N::ProxyTimeoutError:
    case N::ProxyAuthenticationRequiredError:
    case N::UnknownProxyError: return "the proxy server failed";
    case N::ContentAccessDenied:
    case N::ContentOperationNotPermittedError:
    case N::ContentNotFoundError:
    case N::AuthenticationRequiredError:
    case N::ContentReSendError:
    case N::ContentConflictError:
    case N::ContentGoneError: return "the server refused the request";
    // Below status 400 (a status error is a reply): the body could not be decoded.
    case N::UnknownContentError: return "the reply could not be decompressed";
    case N::ProtocolUnknownError: return std::string(view::kNotWebAddress);
    case N::ProtocolInvalidOperationError:
    case N::ProtocolFailure: return "the reply broke the HTTP protocol";
    case N::InternalServerError:
    case N::OperationNotImplementedError:
    case N::ServiceUnavailableError:
    case N::UnknownServerError: return "the server failed";
    case N::NoError:
    case N::OperationCanceledError: break;
    }
    return "no reply";
}

namespace {

// A server as the requests are counted and cookies kept: scheme, host and port.
QString serverOf(const QUrl& url) {
    return url.scheme() + QLatin1String("://") + url.host() + QLatin1Char(':') + QString::number(url.port());
}

// Cookies kept apart for each server: what one service sets never goes to
// another one on the same host.
class ServerCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl& url) const override { return jar(url).cookiesForUrl(url); }
    bool setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url) override {
        return jar(url).setCookiesFromUrl(cookies, url);
    }

private:
    QNetworkCookieJar& jar(const QUrl& url) const {
        std::unique_ptr<QNetworkCookieJar>& j = jars_[serverOf(url)];
        if (!j) j = std::make_unique<QNetworkCookieJar>();
        return *j;
    }
    mutable std::map<QString, std::unique_ptr<QNetworkCookieJar>> jars_;
};

}  // namespace

HttpRequests::HttpRequests(QtServices& services) : services_(services) {
    QObject::connect(&ownerCheck_, &QTimer::timeout, &services_, [this] { sendWaiting(); });
}

void HttpRequests::startRequest(view::HttpRequest request, std::function<void(view::HttpResponse)> done,
                                std::weak_ptr<void> owner) {
    const std::string& address = request.url;
    const bool refused =
        std::any_of(refused_.begin(), refused_.end(), [&](const std::string& a) { return address.starts_with(a); }) ||
        std::any_of(address.begin(), address.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
    if (!view::isWebUrl(address) || refused) {
        // Qt would answer a file:, qrc: or data: address itself, with what it
        // holds, and percent-encode a blank or a control character.
        QMetaObject::invokeMethod(
            &services_,
            [done = std::move(done), owner] {
                if (!ownerGone(owner) && done) done({0, {}, std::string(view::kNotWebAddress)});
            },
            Qt::QueuedConnection);
        return;
    }
    auto q = std::make_shared<Request>();
    q->server = serverOf(QUrl(QString::fromStdString(request.url)));
    q->request = std::move(request);
    q->done = std::move(done);
    q->owner = std::move(owner);
    if (!q->request.kind.empty()) {
        std::vector<std::shared_ptr<Request>> replaced;
        for (const auto& p : requests_)
            if (p->request.kind == q->request.kind && sameOwner(p->owner, q->owner)) replaced.push_back(p);
        for (const auto& p : replaced) {
            p->dropped = true;
            requests_.remove(p);
            end(p);
        }
    }
    requests_.push_back(q);
    sendWaiting();
}

void HttpRequests::dropOrphans() {
    std::vector<std::shared_ptr<Request>> orphans;
    for (const auto& q : requests_)
        if (ownerGone(q->owner)) orphans.push_back(q);
    for (const auto& q : orphans) {
        q->dropped = true;
        requests_.remove(q);
        end(q);
    }
}

void HttpRequests::sendWaiting() {
    dropOrphans();
    std::map<QString, int> sent;
    for (const auto& q : requests_)
        if (q->reply) ++sent[q->server];
    for (const auto& q : requests_) {
        if (q->reply || sent[q->server] >= services_.requestsPerServer) continue;
        ++sent[q->server];
        send(q);
    }
    // A page closes without telling: its requests are looked for while any runs.
    if (requests_.empty()) {
        ownerCheck_.stop();
    } else if (!ownerCheck_.isActive()) {
        ownerCheck_.start(services_.ownerCheckMs);
    }
}

void HttpRequests::send(const std::shared_ptr<Request>& q) {
    if (!network_) {
        network_ = new QNetworkAccessManager(&services_);
        network_->setCookieJar(new ServerCookieJar(network_));
        // A redirect could carry the token or the key to another server.
        network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    }
    const view::HttpRequest& request = q->request;
    QNetworkRequest req(QUrl(QString::fromStdString(request.url)));
    for (const auto& [k, v] : request.headers)
        req.setRawHeader(QByteArray::fromStdString(k), QByteArray::fromStdString(v));
    QNetworkReply* reply = nullptr;
    QByteArray body = QByteArray::fromStdString(request.body);
    if (request.method == "GET") reply = network_->get(req);
    else if (request.method == "POST") reply = network_->post(req, body);
    else reply = network_->sendCustomRequest(req, QByteArray::fromStdString(request.method), body);
    q->reply = reply;
    // The body is taken as it comes, and Qt reads no further ahead than this:
    // a body that comes faster than the UI thread takes it would otherwise
    // pile up unseen (Qt holds back readyRead until it has caught up).
    reply->setReadBufferSize(1 << 20);
    // The whole request, not just a quiet spell, has a time limit.
    auto* limit = new QTimer(reply);
    limit->setSingleShot(true);
    QObject::connect(limit, &QTimer::timeout, &services_, [this, q] {
        q->timedOut = true;
        end(q);
    });
    limit->start(services_.requestTimeoutMs);
    // Takes what has come of the body; past the limit, announced or as it
    // comes, the request ends.
    auto take = [this, reply, q] {
        if (q->tooLarge) return;
        q->body += reply->readAll();
        if (q->body.size() <= services_.maxReplyBytes &&
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() <= services_.maxReplyBytes)
            return;
        q->tooLarge = true;
        q->body.clear();
        // Once Qt's own signal has returned: Qt goes on with the reply after it.
        QMetaObject::invokeMethod(
            &services_, [this, q] { end(q); }, Qt::QueuedConnection);
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &services_, take);
    QObject::connect(reply, &QNetworkReply::readyRead, &services_, take);
    // Every error but one is followed at once by finished, which has ended the
    // request by the time this runs. Qt's own stop while it decompresses the
    // body (a compression bomb) is not: without this the request would wait
    // for its time limit.
    QObject::connect(reply, &QNetworkReply::errorOccurred, &services_, [this, q] {
        QMetaObject::invokeMethod(
            &services_, [this, q] { end(q); }, Qt::QueuedConnection);
    });
    QObject::connect(reply, &QNetworkReply::finished, &services_, [this, q] { finish(q); });
}

void HttpRequests::end(const std::shared_ptr<Request>& q) {
    QNetworkReply* reply = q->reply;
    if (!reply || q->ended) return;
    // Qt takes only one error a reply: aborting one that has its own (or has
    // finished) meets it a second time, and the reply never finishes.
    if (!reply->isFinished() && reply->error() == QNetworkReply::NoError) reply->abort();  // finishes it
    finish(q);
}

void HttpRequests::finish(const std::shared_ptr<Request>& q) {
    QNetworkReply* reply = q->reply;
    if (!reply || q->ended) return;
    q->ended = true;
    reply->disconnect(&services_);
    reply->deleteLater();                                          // its transfer, if still running, ends with it
    if (auto* limit = reply->findChild<QTimer*>()) limit->stop();  // it may be a while before deleteLater
    requests_.remove(q);
    sendWaiting();
    if (q->dropped || ownerGone(q->owner) || !q->done) return;  // replaced, or its page or dialog has closed
    view::HttpResponse r;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (q->timedOut) {
        r.error = "timed out";
    } else if (q->tooLarge) {
        r.error = "the reply is too large";
    } else if (const QNetworkReply::NetworkError e = reply->error();
               status == 0 || (e != QNetworkReply::NoError && !(status >= 400 && statusError(e)))) {
        r.error = noReplyReason(e, reply->url().host());
        const std::string logged = share::loggedAddress(q->request.url);
        services_.log("no reply from " + logged + ": " + qtWords(reply, logged));
    } else if (status < 200) {
        // An interim status (102 Processing, 103 Early Hints): Qt ends the reply
        // there, and the final one that follows is lost.
        r.error = "the server sent only an interim reply";
        services_.log("no reply from " + share::loggedAddress(q->request.url) + ": only the interim status " +
                      std::to_string(status));
    } else {
        r.status = status;
        q->body += reply->readAll();
        r.body = decodeBody(q->body, reply->header(QNetworkRequest::ContentTypeHeader).toString());
    }
    q->done(std::move(r));
}

}  // namespace app
