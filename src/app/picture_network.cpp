#include "app/picture_network.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <algorithm>
#include <cstring>

namespace app {
namespace {

bool webScheme(const QUrl& url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// What the picture loader gets: the network reply's body taken off it as it
// comes and cut off past the limit. The loader itself reads a body only once it
// has ended, and a network reply holds whatever arrives meanwhile (its own
// buffer limit can stall a transfer short of ours); so the network reply keeps
// a small buffer, emptied here, and the transfer waits on it.
class BoundedReply : public QNetworkReply {
public:
    BoundedReply(QNetworkReply* network, const FetchLimits& limits, QObject* parent)
        : QNetworkReply(parent), network_(network), maxBytes_(limits.maxBytes) {
        network_->setParent(this);
        network_->setReadBufferSize(64 << 10);
        setRequest(network_->request());
        setOperation(network_->operation());
        setUrl(network_->url());
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        connect(network_, &QNetworkReply::redirected, this, [this](const QUrl& to) {
            const bool downgrade =
                network_->url().scheme() == QLatin1String("https") && to.scheme() == QLatin1String("http");
            if (webScheme(to) && !downgrade) emit network_->redirectAllowed();
            else stop(QStringLiteral("redirected to %1").arg(to.scheme()));
        });
        connect(network_, &QNetworkReply::metaDataChanged, this, [this] {
            if (network_->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxBytes_)
                return stop(tooLarge());
            copyMetaData();
            emit metaDataChanged();
        });
        connect(network_, &QNetworkReply::readyRead, this, [this] {
            if (take()) emit readyRead();
        });
        connect(network_, &QNetworkReply::downloadProgress, this, &QNetworkReply::downloadProgress);
        connect(network_, &QNetworkReply::finished, this, &BoundedReply::end);
        // The whole fetch, redirects included, not only a quiet spell.
        auto* limit = new QTimer(this);
        limit->setSingleShot(true);
        connect(limit, &QTimer::timeout, this, [this] { stop(QStringLiteral("timed out")); });
        limit->start(limits.timeoutMs);
    }

    void abort() override {
        if (!isFinished()) network_->abort();
    }
    void close() override {
        abort();
        QNetworkReply::close();
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return body_.size() - read_ + QNetworkReply::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = std::min<qint64>(maxSize, body_.size() - read_);
        if (n <= 0) return isFinished() ? -1 : 0;
        std::memcpy(data, body_.constData() + read_, static_cast<std::size_t>(n));
        read_ += n;
        return n;
    }

private:
    QString tooLarge() const { return QStringLiteral("larger than %1 bytes").arg(maxBytes_); }
    // Ends the fetch as a failure that says why.
    void stop(const QString& why) {
        if (isFinished()) return;
        why_ = why;
        network_->abort();
    }
    // False once the body has gone past the limit (the fetch is stopped then).
    bool take() {
        body_ += network_->readAll();
        if (body_.size() <= maxBytes_) return true;
        stop(tooLarge());
        return false;
    }
    // Only what a picture needs: where a redirect would lead is left out, as the
    // loader would follow it on its own.
    void copyMetaData() {
        setUrl(network_->url());
        for (auto h : {QNetworkRequest::ContentTypeHeader, QNetworkRequest::ContentLengthHeader})
            setHeader(h, network_->header(h));
        for (auto a : {QNetworkRequest::HttpStatusCodeAttribute, QNetworkRequest::HttpReasonPhraseAttribute})
            setAttribute(a, network_->attribute(a));
    }
    void end() {
        if (isFinished()) return;
        if (network_->error() == NoError && !take()) why_ = tooLarge();
        copyMetaData();
        if (!why_.isEmpty() || network_->error() != NoError) {
            body_.clear();
            const NetworkError code = why_.isEmpty() ? network_->error() : OperationCanceledError;
            setError(code, why_.isEmpty() ? network_->errorString() : why_);
            emit errorOccurred(code);
        }
        setFinished(true);
        emit finished();
    }

    QNetworkReply* network_;
    const qint64 maxBytes_;
    QByteArray body_;
    qint64 read_ = 0;
    QString why_;  // why it was stopped here
};

class BoundedManager : public QNetworkAccessManager {
public:
    BoundedManager(FetchLimits limits, QObject* parent) : QNetworkAccessManager(parent), limits_(limits) {}

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& original, QIODevice* data) override {
        QNetworkRequest request(original);
        // Nothing but the web: the loader may ask for where a redirect led.
        if (!webScheme(request.url())) request.setUrl(QUrl());
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        return new BoundedReply(QNetworkAccessManager::createRequest(op, request, data), limits_, this);
    }

private:
    const FetchLimits limits_;
};

}  // namespace

QNetworkAccessManager* PictureNetworkFactory::create(QObject* parent) { return new BoundedManager(limits_, parent); }

}  // namespace app
