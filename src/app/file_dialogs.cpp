// The file dialogs: VFileDialog.qml over the window, Qt's own dialog mended
// where it falls short (its captions, a save's name), and the folder they open in.
#include "app/file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/qml_module.h"
#include "app/qt_services.h"
#include "share/shown_text.h"

namespace app {
namespace {

// Without a native dialog Qt falls back on its own one, made from this file; when
// that cannot load (a module it imports is missing) opening the dialog crashes.
// Loading it first tells. Another Qt that keeps it elsewhere is not second-guessed.
bool fallbackDialogLoads(QQmlEngine& engine) {
    const QString file = QStringLiteral(":/qt-project.org/imports/QtQuick/Dialogs/quickimpl/qml/FileDialog.qml");
    if (!QFile::exists(file)) return true;
    QQmlComponent c(&engine, QUrl(QStringLiteral("qrc") + file));
    return c.isReady();
}

}  // namespace

void FileDialogs::attachWindow(QQuickItem* windowContent) { windowContent_ = windowContent; }

QObject* FileDialogs::makeFileDialog() {
    QQmlComponent c(&engine_, componentUrl(QStringLiteral("VFileDialog")));
    QObject* d = c.create();
    if (!d) {
        services_.log("file dialog: " + c.errorString().toStdString());
        return nullptr;
    }
    if (!fallbackDialogLoads(engine_)) {  // (the dialog's module brings that file)
        services_.log("file dialog: Qt's own file dialog cannot be loaded on this system");
        delete d;
        return nullptr;
    }
    d->setObjectName(QStringLiteral("filedialog"));
    if (windowContent_) d->setProperty("parentWindow", QVariant::fromValue(windowContent_->window()));
    d->setParent(&services_);
    return d;
}

namespace {

// A local path from what a dialog gives: Qt's own save dialog gives a typed
// name as a path without the file scheme.
QString localPath(const QUrl& url) {
    return url.isLocalFile() ? url.toLocalFile() : url.scheme().isEmpty() ? url.path() : QString();
}

// Qt's own dialogs, the ones drawn in the window (none where the platform's
// dialog is shown instead).
std::vector<QObject*> ownDialogs(QQuickWindow* window) {
    std::vector<QObject*> found;
    if (window)
        for (QObject* o : window->findChildren<QObject*>())
            if (o->inherits("QQuickFileDialogImpl")) found.push_back(o);
    return found;
}

// Qt's own dialog in the player's language: what the public properties do not reach.
void translateCaptions(QObject* impl, const view::FileDialogWords& words) {
    const std::pair<QString, std::string> captions[] = {{QStringLiteral("File name"), words.fileName},
                                                        {QStringLiteral("Filter"), words.filter}};
    auto* footer = impl->property("footer").value<QQuickItem*>();
    if (!footer) return;
    for (QQuickItem* item : footer->childItems())
        for (const auto& [english, shown] : captions)
            if (!shown.empty() && item->inherits("QQuickLabel") && item->property("text").toString() == english)
                item->setProperty("text", QString::fromStdString(shown));
}

// Qt's own save dialog (6.4) forgets the name in its field when the folder
// changes (it shows the folder's name, then nothing), takes a typed name only
// on Return (and saves nothing on it) and turns a typed path into nonsense.
// This keeps the name the player gave (or picked from the list, or was
// offered), saves on Return in the field as its button does, and is asked for
// the file it names.
class SaveNameKeeper {
public:
    SaveNameKeeper(QObject* impl, QString name, QString suffix)
        : impl_(impl), name_(std::move(name)), suffix_(std::move(suffix)) {
        auto* footer = impl->property("footer").value<QQuickItem*>();
        field_ = footer ? footer->findChild<QQuickItem*>(QStringLiteral("fileNameTextField")) : nullptr;
        list_ = impl->property("contentItem").value<QQuickItem*>();
        // The field shows what this keeps, no longer what Qt selects (a binding
        // that would also rewrite it while the player types).
        if (field_) QQmlProperty::write(field_, QStringLiteral("text"), name_);
    }
    bool usable() const { return impl_ && field_; }

    // Qt gives its file list the focus as the dialog opens, with its first entry
    // current, and again to the entry of the name once its folder is read: Return
    // would open that entry (or ask to replace it) instead of saving the name
    // shown. The name field takes it, its name selected up to the suffix, ready to
    // be typed over or taken with Return.
    void focusName() {
        if (!field_) return;
        field_->forceActiveFocus(Qt::PopupFocusReason);
        const QString ending = QLatin1Char('.') + suffix_;
        const bool suffixed =
            !suffix_.isEmpty() && name_.endsWith(ending, Qt::CaseInsensitive) && name_.size() > ending.size();
        QMetaObject::invokeMethod(
            field_, "select", Q_ARG(int, 0),
            Q_ARG(int, static_cast<int>(suffixed ? name_.size() - ending.size() : name_.size())));
    }

    // Wires the dialog's signals; the relays live as long as `owner`.
    static void attach(const std::shared_ptr<SaveNameKeeper>& keeper, QObject* owner) {
        auto relay = [&](QObject* from, const char* signal, void (SaveNameKeeper::*what)(),
                         Qt::ConnectionType type = Qt::AutoConnection) {
            auto* r = new CallRelay(owner);
            r->call = [k = std::weak_ptr<SaveNameKeeper>(keeper), what] {
                if (auto kept = k.lock()) ((*kept).*what)();
            };
            QObject::connect(from, signal, r, SLOT(fire()), type);
        };
        relay(keeper->field_, SIGNAL(textEdited()), &SaveNameKeeper::typed);
        relay(keeper->field_, SIGNAL(accepted()), &SaveNameKeeper::submit);
        relay(keeper->impl_, SIGNAL(selectedFileChanged(QUrl)), &SaveNameKeeper::selectionChanged);
        relay(keeper->impl_, SIGNAL(currentFolderChanged(QUrl)), &SaveNameKeeper::restore);
        // Queued: after Qt has moved the focus to the list for the folder read.
        if (keeper->list_ && keeper->list_->metaObject()->indexOfSignal("countChanged()") >= 0)
            relay(keeper->list_, SIGNAL(countChanged()), &SaveNameKeeper::listFilled, Qt::QueuedConnection);
    }

    // The file the name stands for: in the dialog's folder unless it is a path
    // of its own, with the suffix when it has none; empty for no name.
    QString path() const {
        const QString name = name_.trimmed();
        if (!impl_ || name.isEmpty()) return {};
        const QString folder = localPath(impl_->property("currentFolder").toUrl());
        QString p = QDir::cleanPath(QDir(folder).absoluteFilePath(name));
        if (!suffix_.isEmpty() && QFileInfo(p).suffix().isEmpty()) p += QLatin1Char('.') + suffix_;
        return p;
    }

private:
    void typed() {
        if (!field_) return;
        name_ = field_->property("text").toString();
        select();
    }
    // Return or Enter in the field: a click on the dialog's accept button, unless
    // it is grey.
    void submit() {
        constexpr int kAcceptRole = 0;  // the platform dialog helper's AcceptRole
        auto* footer = impl_ ? impl_->property("footer").value<QQuickItem*>() : nullptr;
        QQmlContext* context = footer ? qmlContext(footer) : nullptr;
        if (!context) return;
        for (QQuickItem* button : footer->findChildren<QQuickItem*>()) {
            if (!button->inherits("QQuickAbstractButton") || !button->isEnabled()) continue;
            const QQmlProperty role(button, QStringLiteral("DialogButtonBox.buttonRole"), context);
            if (role.isValid() && role.read().toInt() == kAcceptRole) {
                QMetaObject::invokeMethod(button, "clicked");
                return;
            }
        }
    }
    // A file picked in the list becomes the name; anything else Qt puts there
    // (a folder, nothing, a typed path gone wrong) gives way to the name kept.
    void selectionChanged() {
        if (busy_) return;
        const QFileInfo picked(localPath(impl_->property("selectedFile").toUrl()));
        if (picked.isFile() && picked.absoluteFilePath() != path()) {
            name_ = picked.fileName();
            show();
            return;
        }
        restore();
    }
    // The first folder read, at the opening: the focus back to the name, unless
    // the player has put it elsewhere than the list.
    void listFilled() {
        if (filled_ || !list_ || list_->property("count").toInt() == 0) return;
        filled_ = true;
        const QQuickWindow* window = list_->window();
        QQuickItem* focus = window ? window->activeFocusItem() : nullptr;
        if (focus && (focus == list_ || list_->isAncestorOf(focus))) focusName();
    }
    void restore() {
        if (busy_) return;
        show();
        select();
    }
    void show() {
        if (field_ && field_->property("text").toString() != name_) field_->setProperty("text", name_);
    }
    // The dialog's selection follows the name, which enables its button.
    void select() {
        const QString p = path();
        const QUrl url = p.isEmpty() ? QUrl() : QUrl::fromLocalFile(p);
        if (!impl_ || impl_->property("selectedFile").toUrl() == url) return;
        busy_ = true;
        impl_->setProperty("selectedFile", url);
        busy_ = false;
    }

    QPointer<QObject> impl_;
    QPointer<QQuickItem> field_, list_;
    QString name_, suffix_;
    bool busy_ = false, filled_ = false;
};

// Whether the path is a folder, asked on a thread of its own: a share that does
// not answer holds that thread, and the window no longer than `wait`. Nullopt
// when no answer came in time.
std::optional<bool> isFolderWithin(const QString& path, std::chrono::milliseconds wait) {
    struct Answer {
        std::mutex m;
        std::condition_variable came;
        std::optional<bool> folder;
    };
    auto answer = std::make_shared<Answer>();
    std::thread([answer, path] {
        const bool folder = QFileInfo(path).isDir();
        std::lock_guard<std::mutex> hold(answer->m);
        answer->folder = folder;
        answer->came.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(answer->m);
    answer->came.wait_for(lock, wait, [&] { return answer->folder.has_value(); });
    return answer->folder;
}
}  // namespace

QString FileDialogs::startFolder() {
    if (!lastFolder_.isEmpty()) {
        const std::optional<bool> folder = isFolderWithin(lastFolder_, std::chrono::milliseconds(250));
        if (folder == true) return lastFolder_;
        // Gone, or on a share that does not answer: not a place to start from.
        if (!folder)
            services_.log("file dialog: " + share::visibleControls(lastFolder_.toStdString()) + " does not answer");
        lastFolder_.clear();
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

bool FileDialogs::askFile(int fileMode, const QString& extension, const view::FileDialogWords& words,
                          const QString& suggested, Chosen chosen) {
    auto remember = [this](const std::optional<QString>& path) {
        if (path && !path->isEmpty()) lastFolder_ = QFileInfo(*path).absolutePath();
    };
    if (services_.fileAnswer) {
        std::optional<QString> answer = services_.fileAnswer();
        remember(answer);
        QMetaObject::invokeMethod(
            &services_, [chosen = std::move(chosen), answer] { chosen(answer, false); }, Qt::QueuedConnection);
        return true;
    }
    QObject* d = makeFileDialog();
    if (!d) return false;
    const QString folder = startFolder();
    auto say = [](const std::string& s) { return QString::fromStdString(s); };
    d->setProperty("fileMode", fileMode);
    if (!words.title.empty()) d->setProperty("title", say(words.title));
    if (!words.accept.empty()) d->setProperty("acceptLabel", say(words.accept));
    if (!words.cancel.empty()) d->setProperty("rejectLabel", say(words.cancel));
    if (!extension.isEmpty()) {
        // Qt's own dialog lists by the patterns of a filter that has a name; a
        // bare pattern is taken for a name and lists every file.
        const QString pattern = QStringLiteral("*.") + extension;
        const QString kind = words.fileKind.empty() ? QStringLiteral("*") : say(words.fileKind);
        d->setProperty("nameFilters", QStringList{QStringLiteral("%1 (%2)").arg(kind, pattern)});
        if (auto* filter = d->property("selectedNameFilter").value<QObject*>()) filter->setProperty("index", 0);
        d->setProperty("defaultSuffix", extension);
    }
    d->setProperty("currentFolder", QUrl::fromLocalFile(folder));
    if (!suggested.isEmpty()) d->setProperty("selectedFile", QUrl::fromLocalFile(QDir(folder).filePath(suggested)));
    auto keeper = std::make_shared<std::shared_ptr<SaveNameKeeper>>();
    auto native = std::make_shared<bool>(false);
    auto* relay = new DialogRelay(d);
    relay->accepted = [d, chosen, keeper, native, remember] {
        QString path = localPath(d->property("selectedFile").toUrl());
        if (*keeper) path = (*keeper)->path();
        d->deleteLater();
        remember(path);
        // A platform's save dialog asks before it replaces a file; Qt's own does not.
        chosen(path, *native);
    };
    relay->rejected = [d, chosen] {
        d->deleteLater();
        chosen(std::nullopt, false);
    };
    QObject::connect(d, SIGNAL(accepted()), relay, SLOT(onAccepted()));
    QObject::connect(d, SIGNAL(rejected()), relay, SLOT(onRejected()));
    QMetaObject::invokeMethod(d, "open");
    if (!d->property("visible").toBool()) {
        services_.log("file dialog: it did not open");
        delete d;
        return false;
    }
    const std::vector<QObject*> own = ownDialogs(windowContent_ ? windowContent_->window() : nullptr);
    // Only where Qt drew none is the platform's dialog taken to have asked.
    *native = own.empty();
    auto showing = std::find_if(own.begin(), own.end(), [](QObject* o) { return o->property("visible").toBool(); });
    if (showing != own.end()) {
        QObject* shown = *showing;
        // Qt leaves its own dialog in the window when the dialog that made it goes.
        QObject::connect(d, &QObject::destroyed, shown, &QObject::deleteLater);
        translateCaptions(shown, words);
        if (fileMode == 2) {
            auto k = std::make_shared<SaveNameKeeper>(shown, suggested, extension);
            if (k->usable()) {
                SaveNameKeeper::attach(k, d);
                k->focusName();
                *keeper = std::move(k);
            }
        }
    }
    return true;
}

}  // namespace app
