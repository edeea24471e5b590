#include "app/qt_services.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickItem>
#include <QUrl>
#include <algorithm>
#include <iostream>

#include "share/address.h"
#include "share/showcase.h"

namespace app {

QtServices::QtServices(QQmlEngine& engine, QObject* parent)
    : QObject(parent), dialogs_(*this, engine), requests_(*this), files_(*this) {
    snackTimer_.setSingleShot(true);
    connect(&snackTimer_, &QTimer::timeout, this, [this] { hideSnackBar(); });
}

QtServices::~QtServices() = default;

void QtServices::attachWindow(QQuickItem* windowContent) {  // the snack-bar item
    dialogs_.attachWindow(windowContent);
    snack_ = windowContent;
    if (snack_) connect(snack_, SIGNAL(closeClicked()), this, SLOT(onSnackClose()));
}

void QtServices::showSnackBar(const std::string& text, view::SnackKind kind) {
    if (watch.snack) watch.snack(text, kind);
    if (!snack_) {
        std::cout << text << std::endl;
        return;
    }
    // A new snack bar replaces the one showing (a failed request's error replaces its progress).
    snackTimer_.stop();
    snack_->setProperty("text", QString::fromStdString(text));
    QColor color = kind == view::SnackKind::Error      ? QColor(0xF4, 0x43, 0x36)
                   : kind == view::SnackKind::Progress ? QColor(0x21, 0x96, 0xF3)
                                                       : QColor(0x32, 0x32, 0x32);
    snack_->setProperty("color", color);
    snack_->setProperty("closable", kind != view::SnackKind::Plain);
    snack_->setVisible(true);
    if (kind == view::SnackKind::Plain) snackTimer_.start(plainSnackMs);
}

void QtServices::queueSnackBar(const std::string& text, view::SnackKind kind) {
    if (snack_ && (snack_->isVisible() || !waitingSnacks_.empty())) {
        waitingSnacks_.emplace_back(text, kind);
        return;
    }
    showSnackBar(text, kind);
}

void QtServices::hideSnackBar() {
    snackTimer_.stop();
    if (snack_) snack_->setVisible(false);
    // A turn later: a bar the same handler shows at once (a failed request's
    // error after its progress) goes first, and the waiting one after it.
    if (!waitingSnacks_.empty()) QMetaObject::invokeMethod(this, &QtServices::showWaitingSnack, Qt::QueuedConnection);
}

void QtServices::showWaitingSnack() {
    if (waitingSnacks_.empty() || !snack_ || snack_->isVisible()) return;
    auto [text, kind] = std::move(waitingSnacks_.front());
    waitingSnacks_.pop_front();
    showSnackBar(text, kind);
}

void QtServices::readClipboard(std::function<void(std::optional<std::string>)> done) {
    QString text = QGuiApplication::clipboard()->text();
    QMetaObject::invokeMethod(
        this,
        [done = std::move(done), text] {
            if (done) done(text.isNull() ? std::nullopt : std::optional(text.toStdString()));
        },
        Qt::QueuedConnection);
}

void QtServices::writeClipboard(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    if (watch.copied) watch.copied(text);
}

void QtServices::pickFile(const std::string& extension, std::uint64_t maxBytes, const view::FileDialogWords& words,
                          std::function<void(view::PickResult)> done) {
    auto read = [this, maxBytes, done](std::optional<QString> path, bool) {
        if (!path) {
            if (done) done({});
            return;
        }
        files_.read(*path, maxBytes, done);
    };
    bool shown = dialogs_.askFile(0, QString::fromStdString(extension), words, {}, read);
    if (!shown && done) done({view::PickResult::Status::NoDialog});
}

void QtServices::saveFile(const std::string& suggestedName, const std::string& bytes,
                          const view::FileDialogWords& words, view::ReplaceQuestion askReplace,
                          std::function<void(view::SaveResult)> done) {
    QString name = QString::fromStdString(suggestedName);
    while (name.startsWith(QLatin1Char('/'))) name.remove(0, 1);
    auto data = QByteArray::fromStdString(bytes);
    QPointer<QtServices> self(this);
    auto chosen = [self, data, askReplace, done](std::optional<QString> path, bool platformAsked) {
        if (!path || path->isEmpty() || !self) {
            if (done) done({view::SaveResult::Status::Cancelled, {}, {}});
            return;
        }
        self->files_.save(*path, data, platformAsked, askReplace, done);
    };
    bool shown = dialogs_.askFile(2, QFileInfo(name).suffix(), words, name, chosen);
    if (!shown && done) done({view::SaveResult::Status::NoDialog, {}, {}});
}

// Qt takes no address whose host does not parse (a blank or a direction mark
// in it, a letter no host name has) or whose port is out of range: such a link
// cannot be opened, and no system is asked.
bool QtServices::canLaunchUrl(const std::string& url) {
    return view::isWebUrl(url) && QUrl(QString::fromStdString(url)).isValid();
}

bool QtServices::launchUrl(const std::string& url) {
    if (!view::isWebUrl(url)) {
        log("refused to open " + share::loggedAddress(url));
        return false;
    }
    if (watch.launch) {
        watch.launch(url);
        return true;
    }
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void QtServices::setSecrets(view::Secrets s) {
    secrets_ = std::move(s);
    secretForms_.clear();
    for (const std::string* secret : {&secrets_.uploadToken, &secrets_.showcaseKey}) {
        if (secret->empty()) continue;
        const std::string encoded = share::percentEncoded(*secret);
        // Qt shows an address with blanks and letters beyond ASCII decoded, the rest still encoded.
        const std::string shown =
            QUrl(QStringLiteral("http://h/?") + QString::fromStdString(encoded)).query().toStdString();
        for (const std::string& form : {*secret, encoded, shown})
            if (!form.empty() && std::find(secretForms_.begin(), secretForms_.end(), form) == secretForms_.end())
                secretForms_.push_back(form);
    }
}

std::string QtServices::withoutSecrets(std::string text) const {
    for (const std::string& form : secretForms_) text = share::withoutSecret(std::move(text), form, "[hidden]");
    return text;
}

void QtServices::startRequest(view::HttpRequest request, std::function<void(view::HttpResponse)> done,
                              std::weak_ptr<void> owner) {
    requests_.startRequest(std::move(request), std::move(done), std::move(owner));
}

void QtServices::startTimer(int ms, std::function<void()> done, std::weak_ptr<void> owner) {
    QTimer::singleShot(ms, this, [done = std::move(done), owner] {
        if (!ownerGone(owner) && done) done();
    });
}

void QtServices::changeAppIcon(const std::string&, std::function<void(bool, std::string)> done) {
    // Launcher icons are a phone facility.
    QMetaObject::invokeMethod(
        this,
        [done = std::move(done)] {
            if (done) done(false, "not available on this platform");
        },
        Qt::QueuedConnection);
}

void QtServices::log(const std::string& line) {
    // Every line, a server's echoed item too: no user, password or query value of
    // an address, no secret, nothing that turns the line around.
    const std::string safe = share::consoleLine(withoutSecrets(line));
    if (watch.log) watch.log(safe);
    else std::cout << safe << std::endl;
}

}  // namespace app
