#pragma once
// The Qt side of view::Services: snack bars in the window, clipboard, file
// dialogs, the browser, HTTP and timers, all on the UI thread.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QNetworkReply>

#include "view/services.h"

class QNetworkAccessManager;
class QQmlEngine;
class QQuickItem;

namespace app {

// Why a request got no reply, as the player is told it (a key of the
// translation tables; "Host %1 not found" with the host filled in): one for
// every error Qt can give. Qt's own text goes to the console only.
std::string noReplyReason(QNetworkReply::NetworkError error, const QString& host);

// Turns a QML dialog's accepted/rejected signals into callbacks.
class DialogRelay : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    std::function<void()> accepted, rejected;
public slots:
    void onAccepted() { if (accepted) accepted(); }
    void onRejected() { if (rejected) rejected(); }
};

// Runs a call when a QML object's signal fires.
class CallRelay : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    std::function<void()> call;
public slots:
    void fire() { if (call) call(); }
};

class QtServices : public QObject, public view::Services {
    Q_OBJECT
public:
    QtServices(QQmlEngine& engine, QObject* parent = nullptr);
    ~QtServices() override;
    // The window's snack-bar item (from Main.qml).
    void attachWindow(QQuickItem* snackBar);

    void showSnackBar(const std::string& text, view::SnackKind kind) override;
    void hideSnackBar() override;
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
    void changeAppIcon(const std::string& iconName,
                       std::function<void(bool, std::string)> done) override;
    void log(const std::string& line) override;
    const view::Secrets& secrets() const override { return secrets_; }
    void setSecrets(view::Secrets s);
    // Service addresses refused at the start: nothing under one is ever asked.
    void refuseAddresses(std::vector<std::string> addresses) { refused_ = std::move(addresses); }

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
    int requestsInFlight() const { return static_cast<int>(requests_.size()); }
    // How often requests are looked over for an owner that has gone (its page
    // or dialog closed): those are aborted, or never sent while they wait.
    int ownerCheckMs = 250;

    // A file that has not answered a read or a write after this long is one that
    // does not answer: the player is told so, and its late answer changes nothing.
    int fileAnswerMs = 5000;
    // File calls on their way that the player still waits for.
    int fileWorkInFlight() const;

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
    struct Request;
    void sendWaiting();
    void send(const std::shared_ptr<Request>& q);
    // Drops the requests whose owner has gone: their replies would be dropped anyway.
    void dropOrphans();
    // Ends a running request now, as a failure unless its reply has come whole.
    void end(const std::shared_ptr<Request>& q);
    void finish(const std::shared_ptr<Request>& q);
    struct FileWork;
    // Runs `call` off the window's thread; `done` gets its result on it, or
    // nullopt once fileAnswerMs have passed without one. `call` may look at
    // whether it has been given up on.
    template <class T>
    void offThread(std::function<T(const std::atomic<bool>& abandoned)> call, std::function<void(std::optional<T>)> done);
    QObject* makeFileDialog();
    // Shows the dialog for files with the extension, or asks fileAnswer; then
    // `chosen` gets a local path or nullopt, and whether the platform's own
    // dialog has asked before replacing a file. False, and `chosen` never
    // called, when no dialog could be shown.
    using Chosen = std::function<void(std::optional<QString> path, bool platformAsked)>;
    bool askFile(int fileMode, const QString& extension, const view::FileDialogWords& words,
                 const QString& suggested, Chosen chosen);
    // Where the next file dialog opens: the folder of the last file chosen in
    // this run, else the user's documents. A last folder that does not answer
    // at once is forgotten.
    QString startFolder();

    QQmlEngine& engine_;
    QPointer<QQuickItem> snack_;
    QPointer<QQuickItem> windowContent_;
    QTimer snackTimer_;
    QString lastFolder_;
    QNetworkAccessManager* network_ = nullptr;
    view::Secrets secrets_;
    std::vector<std::string> secretForms_;
    std::vector<std::string> refused_;  // each secret as it is and as an address holds it
    std::list<std::shared_ptr<Request>> requests_;  // in the order they were made
    QTimer ownerCheck_;
    std::vector<std::shared_ptr<FileWork>> fileWork_;
};

}  // namespace app
