#pragma once
// Pictures from the web (video covers, the outside sites' pictures) are fetched
// here, on the UI thread, not by Qt Quick's loader: its fetches ran in its one
// loader thread, whose clocks stood still while it decoded, and its managers
// died in that thread after the engine had gone.
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <list>
#include <memory>

class QNetworkAccessManager;

namespace app {

struct FetchLimits {
    // From the sending to the body's end, redirects included, as every request
    // of QtServices; a fetch waiting for a free connection has no clock yet.
    int timeoutMs = 15000;
    // A cover or a site's picture is tens to hundreds of KB; this leaves room for
    // a large one. Six fetches at a time to one server hold a few tens of MB.
    qint64 maxBytes = 4 << 20;
    // Sent at once to one server: as many as Qt opens connections to it.
    int perServer = 6;
    // A redirect loop ends after the first request and this many redirects.
    int maxRedirects = 6;
};

// A fetch past a limit fails; a redirect is followed only to http or https, and
// never from https to http. Nothing but the address is sent (no token, no key).
class PictureFetcher : public QObject {
    Q_OBJECT
public:
    struct Result {
        QByteArray body;
        QString error;  // empty: the body came whole
    };
    using Done = std::function<void(Result)>;

    explicit PictureFetcher(FetchLimits limits = {}, QObject* parent = nullptr);
    ~PictureFetcher() override;

    // `done` runs once, later, on this thread; never after cancel(id).
    quint64 fetch(const QUrl& url, Done done);
    void cancel(quint64 id);
    void cancelAll();
    // Fetches sent or waiting to be sent.
    int inFlight() const { return static_cast<int>(fetches_.size()); }

private slots:
    // The reply's signals, from the reply that sent them (sender()).
    void replyMetaData();
    void replyRead();
    void replyFailed();
    void replyFinished();

private:
    struct Fetch;
    void sendWaiting();
    void send(Fetch& f);
    // The fetch whose reply sent the signal; null once it has been let go of.
    Fetch* replying();
    Result tooLarge() const;
    // Stops its clock and lets go of its reply: aborted unless ended, and deleted, a turn later.
    void letGo(Fetch& f);
    // Takes the fetch out (its reply let go of) and, unless cancelled, tells its owner.
    void end(quint64 id, Result result, bool tell = true);

    const FetchLimits limits_;
    QNetworkAccessManager* network_ = nullptr;
    std::list<std::unique_ptr<Fetch>> fetches_;  // in the order asked for
    quint64 lastId_ = 0;
};

}  // namespace app
