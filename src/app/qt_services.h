#pragma once
// The Qt side of view::Services: snack bars in the window, clipboard, file
// dialogs, the browser, HTTP and timers, all on the UI thread.
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "view/services.h"

class QNetworkAccessManager;
class QQmlEngine;
class QQuickItem;

namespace app {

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

class QtServices : public QObject, public view::Services {
    Q_OBJECT
public:
    QtServices(QQmlEngine& engine, QObject* parent = nullptr);
    // The window's snack-bar item (from Main.qml).
    void attachWindow(QQuickItem* snackBar);

    void showSnackBar(const std::string& text, view::SnackKind kind) override;
    void hideSnackBar() override;
    void readClipboard(std::function<void(std::optional<std::string>)> done) override;
    void writeClipboard(const std::string& text) override;
    void pickFile(const std::string& extension,
                  std::function<void(std::optional<std::string>)> done) override;
    void saveFile(const std::string& suggestedName, const std::string& bytes) override;
    bool canLaunchUrl(const std::string& url) override;
    bool launchUrl(const std::string& url) override;
    void startRequest(view::HttpRequest request, std::function<void(view::HttpResponse)> done,
                      std::weak_ptr<void> owner) override;
    void startTimer(int ms, std::function<void()> done, std::weak_ptr<void> owner) override;
    void changeAppIcon(const std::string& iconName,
                       std::function<void(bool, std::string)> done) override;
    void log(const std::string& line) override;

    int requestTimeoutMs = 30000;

private slots:
    void onSnackClose() { hideSnackBar(); }

private:
    QObject* makeFileDialog();

    QQmlEngine& engine_;
    QPointer<QQuickItem> snack_;
    QPointer<QQuickItem> windowContent_;
    QTimer snackTimer_;
    QNetworkAccessManager* network_ = nullptr;
};

}  // namespace app
