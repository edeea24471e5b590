#pragma once
// The Qt side of view::Services: snack bars in the window, clipboard, file
// dialogs, the browser, HTTP and timers. Each is asked on the UI thread and
// answers there. The file reads and writes run on threads of their own, as does
// the dialogs' question whether a path is a folder (waited for a moment at most),
// so a share that does not answer does not hold the window. The file dialogs,
// their file calls and the requests are units of their own, which this owns.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/file_dialogs.h"
#include "app/file_work.h"
#include "app/http_requests.h"
#include "view/services.h"

class QQmlEngine;
class QQuickItem;

namespace app {

class QtServices : public QObject, public view::Services {
    Q_OBJECT
public:
    QtServices(QQmlEngine& engine, QObject* parent = nullptr);
    ~QtServices() override;
    // The window's snack-bar item (from Main.qml).
    void attachWindow(QQuickItem* snackBar);

    void showSnackBar(const std::string& text, view::SnackKind kind) override;
    void queueSnackBar(const std::string& text, view::SnackKind kind) override;
    void hideSnackBar() override;
    // How long a plain bar shows.
    int plainSnackMs = 4000;
    void readClipboard(std::function<void(std::optional<std::string>)> done) override;
    void writeClipboard(const std::string& text) override;
    void pickFile(const std::string& extension, std::uint64_t maxBytes, const view::FileDialogWords& words,
                  std::function<void(view::PickResult)> done) override;
    void saveFile(const std::string& suggestedName, const std::string& bytes, const view::FileDialogWords& words,
                  view::ReplaceQuestion askReplace, std::function<void(view::SaveResult)> done) override;
    bool canLaunchUrl(const std::string& url) override;
    bool launchUrl(const std::string& url) override;
    void startRequest(view::HttpRequest request, std::function<void(view::HttpResponse)> done,
                      std::weak_ptr<void> owner) override;
    void startTimer(int ms, std::function<void()> done, std::weak_ptr<void> owner) override;
    void changeAppIcon(const std::string& iconName, std::function<void(bool, std::string)> done) override;
    void log(const std::string& line) override;
    const view::Secrets& secrets() const override { return secrets_; }
    void setSecrets(view::Secrets s);
    // Service addresses refused at the start: nothing under one is ever asked.
    void refuseAddresses(std::vector<std::string> addresses) { requests_.refuseAddresses(std::move(addresses)); }

    // Every request ends after this long from its sending at the latest, as a
    // failure without a reply.
    int requestTimeoutMs = 15000;
    // A reply body larger than this is not taken: the request ends as a failure
    // without a reply. Over twenty times the largest reply read (a showcase of
    // 150 KB, a page of builds of 100 KB), and at most about 110 MB once parsed,
    // whatever the JSON's shape.
    qint64 maxReplyBytes = 4 << 20;
    // Requests sent to one server at a time: as many as Qt opens connections to
    // it. Later ones wait here, before their time limit starts, rather than in
    // Qt's queue, where it would run.
    int requestsPerServer = 6;
    // Requests sent or waiting to be sent.
    int requestsInFlight() const { return requests_.requestsInFlight(); }
    // How often requests are looked over for an owner that has gone (its page
    // or dialog closed): those are aborted, or never sent while they wait.
    int ownerCheckMs = 250;

    // A file that has not answered a read or a write after this long is one that
    // does not answer: the player is told so, and its late answer changes nothing.
    int fileAnswerMs = 5000;
    // File calls on their way that the player still waits for.
    int fileWorkInFlight() const { return files_.fileWorkInFlight(); }

    // What the user is shown or given, as it happens (the driver prints it).
    // A set `launch` takes the URLs instead of the browser.
    struct Watch {
        std::function<void(const std::string&, view::SnackKind)> snack;
        std::function<void(const std::string&)> log, launch, copied;
    };
    Watch watch;
    // When set, file dialogs are answered from here instead of being shown: a
    // path, or nullopt for a cancel.
    std::function<std::optional<QString>()> fileAnswer;

private slots:
    void onSnackClose() { hideSnackBar(); }

private:
    // The text with every secret's value replaced: nothing logged or shown holds one.
    std::string withoutSecrets(std::string text) const;

    // The first bar that waits, once the place is free.
    void showWaitingSnack();

    QPointer<QQuickItem> snack_;
    QTimer snackTimer_;
    std::deque<std::pair<std::string, view::SnackKind>> waitingSnacks_;
    view::Secrets secrets_;
    std::vector<std::string> secretForms_;  // each secret as it is and as an address holds it
    FileDialogs dialogs_;
    HttpRequests requests_;
    // Last: its calls still on their way are given up before anything else of
    // the services goes.
    FileCalls files_;
};

}  // namespace app
