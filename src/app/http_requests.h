#pragma once
// The HTTP requests: a few at a time to each server, the rest waiting; each
// with a time limit and a largest reply, dropped once its owner has gone, its
// failure in the player's words; cookies kept apart for each server.
#include <QNetworkReply>
#include <QString>
#include <QTimer>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "view/services.h"

class QNetworkAccessManager;

namespace app {

class QtServices;

// Why a request got no reply, as the player is told it (a key of the
// translation tables; "Host %1 not found" with the host filled in, "the host
// was not found" where Qt has none): one for every error Qt can give. Qt's own
// text goes to the console only.
std::string noReplyReason(QNetworkReply::NetworkError error, const QString& host);

// Whether a call's owner was given and has gone: its answer is dropped.
bool ownerGone(const std::weak_ptr<void>& owner);

// The requests of one QtServices: they are sent by its network access, its
// replies and timers go to it, its limits hold (requestTimeoutMs,
// maxReplyBytes, requestsPerServer, ownerCheckMs) and its log is told of failures.
class HttpRequests {
public:
    explicit HttpRequests(QtServices& services);
    HttpRequests(const HttpRequests&) = delete;
    HttpRequests& operator=(const HttpRequests&) = delete;

    // Service addresses refused at the start: nothing under one is ever asked.
    void refuseAddresses(std::vector<std::string> addresses) { refused_ = std::move(addresses); }
    void startRequest(view::HttpRequest request, std::function<void(view::HttpResponse)> done,
                      std::weak_ptr<void> owner);
    // Requests sent or waiting to be sent.
    int requestsInFlight() const { return static_cast<int>(requests_.size()); }

private:
    struct Request;
    void sendWaiting();
    void send(const std::shared_ptr<Request>& q);
    // Drops the requests whose owner has gone: their replies would be dropped anyway.
    void dropOrphans();
    // Ends a running request now, as a failure unless its reply has come whole.
    void end(const std::shared_ptr<Request>& q);
    void finish(const std::shared_ptr<Request>& q);

    QtServices& services_;
    QNetworkAccessManager* network_ = nullptr;  // a child of the services, made at the first request
    std::vector<std::string> refused_;
    std::list<std::shared_ptr<Request>> requests_;  // in the order they were made
    QTimer ownerCheck_;
};

}  // namespace app
