#include "app/qt_services.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QDesktopServices>
#include <QFile>
#include <QSaveFile>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "share/address.h"
#include "share/file_errors.h"
#include "share/showcase.h"
#include "share/shown_text.h"

namespace app {
namespace {

bool ownerGone(const std::weak_ptr<void>& owner) {
    bool owned = owner.owner_before(std::weak_ptr<void>{}) || std::weak_ptr<void>{}.owner_before(owner);
    return owned && owner.expired();
}

}  // namespace

QtServices::QtServices(QQmlEngine& engine, QObject* parent) : QObject(parent), engine_(engine) {
    snackTimer_.setSingleShot(true);
    connect(&snackTimer_, &QTimer::timeout, this, [this] { hideSnackBar(); });
    connect(&ownerCheck_, &QTimer::timeout, this, [this] { sendWaiting(); });
}

void QtServices::attachWindow(QQuickItem* windowContent) {  // the snack-bar item
    windowContent_ = windowContent;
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
    if (kind == view::SnackKind::Plain) snackTimer_.start(4000);
}

void QtServices::hideSnackBar() {
    snackTimer_.stop();
    if (snack_) snack_->setVisible(false);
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

// The file calls below run on a thread of their own: a file on a share that
// does not answer holds that thread, never the window. Each gives its failure in
// the words of share/file_errors.h.
constexpr const char* kNotPlain = "it is not a plain file";
constexpr const char* kNoAnswer = "the file does not answer";

#ifdef Q_OS_UNIX

std::string errnoWords() { return share::fileErrorWords(errno); }

// Whether a call the system interrupted (EINTR) is made again: never once the
// player has been told the file does not answer, and each time after a longer
// pause (1 ms, doubling, then every quarter second): a share that answers every
// call so would otherwise be asked as fast as it can answer, for good.
bool askAgain(int& interruptions, const std::atomic<bool>& abandoned) {
    if (abandoned) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(250, 1 << std::min(interruptions, 8))));
    ++interruptions;
    return !abandoned;
}

// Every byte written, or the reason not.
std::string writeAll(int fd, const QByteArray& data, const std::atomic<bool>& abandoned) {
    qsizetype done = 0;
    int interruptions = 0;
    while (done < data.size()) {
        if (abandoned) return kNoAnswer;
        const ssize_t n = ::write(fd, data.constData() + done, static_cast<std::size_t>(data.size() - done));
        const int error = errno;
        if (n < 0 && error == EINTR && askAgain(interruptions, abandoned)) continue;
        if (n < 0) return error == EINTR ? kNoAnswer : share::fileErrorWords(error);
        done += n;
    }
    return {};
}

// The files an export writes beside the one it replaces, while they are on
// their way. A process that ends while one is (its write held by a slow share:
// the system lets the thread go only when the share answers, and then ends it
// before it can remove its file) leaves a small process of its own behind,
// which removes them once the whole process has gone.
class Leftovers {
public:
    static Leftovers& get() {
        // Never destroyed: a writer may outlive the destructors of the end.
        static Leftovers* const leftovers = [] {
            auto* l = new Leftovers;
            std::atexit([] { get().atEnd(); });
            return l;
        }();
        return *leftovers;
    }
    // Whether a file may be made at `path`: not once the process is ending.
    bool add(const QByteArray& path) {
        std::lock_guard<std::mutex> hold(m_);
        if (ending_) return false;
        paths_.push_back(path.toStdString());
        return true;
    }
    // The file at `path` is gone, renamed, or was never made.
    void remove(const QByteArray& path) {
        std::lock_guard<std::mutex> hold(m_);
        if (auto p = std::find(paths_.begin(), paths_.end(), path.toStdString()); p != paths_.end()) paths_.erase(p);
    }

private:
    void atEnd() {
        std::vector<std::string> paths;
        {
            std::lock_guard<std::mutex> hold(m_);
            ending_ = true;
            paths = paths_;
        }
        if (paths.empty()) return;
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        const pid_t pid = ::fork();
        if (pid < 0) {
            for (int end : ends) ::close(end);
            return;
        }
        if (pid == 0) {
            // Only calls that are safe in the child of a process with threads.
            // It keeps nothing of the process open (a console's pipe, the file
            // itself) but the pipe's reading end, which ends when the last
            // thread of the process has gone.
            ::setsid();
            if (ends[0] > 0) ::close_range(0, static_cast<unsigned>(ends[0] - 1), 0);
            ::close_range(static_cast<unsigned>(ends[0] + 1), ~0U, 0);
            char c;
            while (::read(ends[0], &c, 1) != 0 && errno == EINTR) {}
            for (const std::string& p : paths) ::unlink(p.c_str());
            ::_exit(0);
        }
        ::close(ends[0]);  // the writing end stays open until the process has gone
    }

    std::mutex m_;
    std::vector<std::string> paths_;
    bool ending_ = false;
};

// Opens the file without waiting on it: a named pipe, a socket or a terminal,
// which no build is kept in, would hold the thread until another process came
// to it or let go of it; then takes only what `plain` allows, waiting again.
int openWithoutWaiting(const QByteArray& name, int flags, bool (*plain)(const struct stat&), std::string* why) {
    struct stat st {};
    // Asked first as well: a pipe with no reader refuses a write open with a
    // reason of its own.
    if (::stat(name.constData(), &st) == 0 && !plain(st)) {
        *why = kNotPlain;
        return -1;
    }
    // A terminal opened here never becomes the process's own.
    const int fd = ::open(name.constData(), flags | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        *why = errnoWords();
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !plain(st)) {
        *why = kNotPlain;
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool readable(const struct stat& st) { return S_ISREG(st.st_mode); }
// A device is written as a file is (/dev/null); a pipe, a socket or a folder is not.
bool writable(const struct stat& st) { return !S_ISFIFO(st.st_mode) && !S_ISSOCK(st.st_mode) && !S_ISDIR(st.st_mode); }

// The file's bytes, or why not: only a regular file (after links) is read; a
// file longer than maxBytes is not.
view::PickResult readPicked(const QString& path, std::uint64_t maxBytes, const std::atomic<bool>& abandoned) {
    using S = view::PickResult::Status;
    view::PickResult r;
    r.path = path.toStdString();
    r.status = S::Failed;
    const int fd = openWithoutWaiting(QFile::encodeName(path), O_RDONLY, readable, &r.error);
    if (fd < 0) return r;
    struct stat st {};
    ::fstat(fd, &st);
    r.size = static_cast<std::uint64_t>(std::max<off_t>(0, st.st_size));
    if (r.size > maxBytes) {
        ::close(fd);
        r.status = S::TooLarge;
        return r;
    }
    // A file that grows, or one of /proc, may hold more than its size said.
    std::string bytes;
    char buffer[1 << 16];
    int interruptions = 0;
    while (bytes.size() <= maxBytes) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        const int error = errno;
        if (n < 0 && error == EINTR && askAgain(interruptions, abandoned)) continue;
        if (n < 0 || abandoned) {
            r.error = n < 0 && error != EINTR ? share::fileErrorWords(error) : kNoAnswer;
            ::close(fd);
            return r;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    r.size = std::max<std::uint64_t>(r.size, bytes.size());
    r.status = bytes.size() > maxBytes ? S::TooLarge : S::Read;
    if (r.status == S::Read) r.bytes = std::move(bytes);
    return r;
}

// What lies at a path a save is to write: nothing, a file (after links: the
// save asks before it replaces one) or something else; or why it cannot tell.
struct Found {
    bool file = false;
    std::string error;
};
Found lookAt(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) return {S_ISREG(st.st_mode), {}};
    // (A dangling link or nothing: the write makes the file.)
    return {false, errno == ENOENT ? std::string() : errnoWords()};
}

// Writes the bytes where the file is: a device, a link, a file the folder
// would not let be replaced.
std::string writeInPlace(const QByteArray& name, const QByteArray& data, const std::atomic<bool>& abandoned) {
    std::string why;
    const int fd = openWithoutWaiting(name, O_WRONLY | O_CREAT | O_TRUNC, writable, &why);
    if (fd < 0) return why;
    why = writeAll(fd, data, abandoned);
    struct stat st {};
    if (why.empty() && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fsync(fd) != 0) why = errnoWords();
    if (::close(fd) != 0 && why.empty() && errno != EINTR) why = errnoWords();
    return why;
}

// Saves the bytes; "" once they are there. A file is replaced whole or not at
// all: written beside it, then renamed over it. A device or a link is written
// where it is, as a rename would replace it (a pipe or a socket is refused); so
// is a file that cannot be written, for the system's own reason, and a folder
// that takes no new file. Nothing goes on once the player has been told the
// file does not answer, or the window has gone: the file beside is removed.
std::string writeFile(const QString& path, const QByteArray& data, const std::atomic<bool>& abandoned) {
    const QByteArray name = QFile::encodeName(path);
    struct stat link {};
    const bool there = ::lstat(name.constData(), &link) == 0;
    const bool replaceable = !there || (S_ISREG(link.st_mode) && ::access(name.constData(), W_OK) == 0);
    if (!replaceable) return writeInPlace(name, data, abandoned);
    if (abandoned) return kNoAnswer;
    int fd = -1;
    QByteArray beside;
    static std::atomic<unsigned> made{0};
    Leftovers& leftovers = Leftovers::get();
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        beside = name + '.' + QByteArray::number(::getpid()) + '-' + QByteArray::number(made++);
        // Known before it is made: a create the share holds makes it later.
        if (!leftovers.add(beside)) return kNoAnswer;
        fd = ::open(beside.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, there ? 0600 : 0666);
        const int error = errno;
        if (fd < 0) leftovers.remove(beside);
        if (fd < 0 && error != EEXIST) break;
    }
    if (fd < 0) return writeInPlace(name, data, abandoned);
    std::string why;
    // Whether to go no further: a step failed, or the export was given up.
    auto stop = [&] {
        if (why.empty() && abandoned) why = kNoAnswer;
        return !why.empty();
    };
    if (!stop() && there && ::fchmod(fd, link.st_mode & 07777) != 0) why = errnoWords();
    if (!stop()) why = writeAll(fd, data, abandoned);
    if (!stop() && ::fsync(fd) != 0) why = errnoWords();
    if (::close(fd) != 0 && why.empty() && errno != EINTR) why = errnoWords();
    if (!stop() && ::rename(beside.constData(), name.constData()) != 0) why = errnoWords();
    if (!why.empty()) ::unlink(beside.constData());
    leftovers.remove(beside);
    return why;
}

#else

view::PickResult readPicked(const QString& path, std::uint64_t maxBytes, const std::atomic<bool>&) {
    view::PickResult r;
    r.path = path.toStdString();
    r.status = view::PickResult::Status::Failed;
    QFile f(path);
    if (QFileInfo(path).exists() && !QFileInfo(path).isFile()) {
        r.error = kNotPlain;
    } else if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString().toStdString();
    } else {
        r.size = static_cast<std::uint64_t>(std::max<qint64>(0, f.size()));
        const QByteArray bytes = r.size > maxBytes ? QByteArray() : f.read(static_cast<qint64>(maxBytes) + 1);
        r.size = std::max<std::uint64_t>(r.size, bytes.size());
        r.status = r.size > maxBytes ? view::PickResult::Status::TooLarge : view::PickResult::Status::Read;
        if (r.status == view::PickResult::Status::Read) r.bytes = bytes.toStdString();
    }
    return r;
}

struct Found {
    bool file = false;
    std::string error;
};
Found lookAt(const QString& path) { return {QFileInfo(path).isFile(), {}}; }

std::string writeFile(const QString& path, const QByteArray& data, const std::atomic<bool>&) {
    QSaveFile f(path);
    f.setDirectWriteFallback(true);
    if (f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.commit()) return {};
    return f.errorString().toStdString();
}

#endif

}  // namespace

QObject* QtServices::makeFileDialog() {
    QQmlComponent c(&engine_, QUrl(QStringLiteral("qrc:/qml/VFileDialog.qml")));
    QObject* d = c.create();
    if (!d) {
        log("file dialog: " + c.errorString().toStdString());
        return nullptr;
    }
    if (!fallbackDialogLoads(engine_)) {  // (the dialog's module brings that file)
        log("file dialog: Qt's own file dialog cannot be loaded on this system");
        delete d;
        return nullptr;
    }
    d->setObjectName(QStringLiteral("filedialog"));
    if (windowContent_) d->setProperty("parentWindow", QVariant::fromValue(windowContent_->window()));
    d->setParent(this);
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
        const bool suffixed = !suffix_.isEmpty() && name_.endsWith(ending, Qt::CaseInsensitive) &&
                              name_.size() > ending.size();
        QMetaObject::invokeMethod(field_, "select", Q_ARG(int, 0),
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

QString QtServices::startFolder() {
    if (!lastFolder_.isEmpty()) {
        const std::optional<bool> folder = isFolderWithin(lastFolder_, std::chrono::milliseconds(250));
        if (folder == true) return lastFolder_;
        // Gone, or on a share that does not answer: not a place to start from.
        if (!folder) log("file dialog: " + share::visibleControls(lastFolder_.toStdString()) + " does not answer");
        lastFolder_.clear();
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

bool QtServices::askFile(int fileMode, const QString& extension, const view::FileDialogWords& words,
                         const QString& suggested, Chosen chosen) {
    auto remember = [this](const std::optional<QString>& path) {
        if (path && !path->isEmpty()) lastFolder_ = QFileInfo(*path).absolutePath();
    };
    if (fileAnswer) {
        std::optional<QString> answer = fileAnswer();
        remember(answer);
        QMetaObject::invokeMethod(
            this, [chosen = std::move(chosen), answer] { chosen(answer, false); }, Qt::QueuedConnection);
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
    connect(d, SIGNAL(accepted()), relay, SLOT(onAccepted()));
    connect(d, SIGNAL(rejected()), relay, SLOT(onRejected()));
    QMetaObject::invokeMethod(d, "open");
    if (!d->property("visible").toBool()) {
        log("file dialog: it did not open");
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
        connect(d, &QObject::destroyed, shown, &QObject::deleteLater);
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

// One file call on a thread of its own. The thread is never waited for: a
// call that the file system does not answer holds it until the process ends.
struct QtServices::FileWork {
    std::mutex m;
    QtServices* services = nullptr;  // under m: none once the services have gone
    bool settled = false;            // answered, or given up on (UI thread)
    bool ended = false;              // under m: the call has returned
    std::atomic<bool> abandoned{false};
};

template <class T>
void QtServices::offThread(std::function<T(const std::atomic<bool>& abandoned)> call,
                           std::function<void(std::optional<T>)> done) {
    auto work = std::make_shared<FileWork>();
    work->services = this;
    // A call given up on may still return: its services must know where they went.
    std::erase_if(fileWork_, [](const std::shared_ptr<FileWork>& w) {
        std::lock_guard<std::mutex> hold(w->m);
        return w->settled && w->ended;
    });
    fileWork_.push_back(work);
    auto settle = [work, done](std::optional<T> result) {
        if (work->settled) return;  // a late answer changes nothing
        work->settled = true;
        if (!result) work->abandoned = true;
        done(std::move(result));
    };
    QTimer::singleShot(fileAnswerMs, this, [settle] { settle(std::nullopt); });
    std::thread([work, call = std::move(call), settle]() mutable {
        T result = call(work->abandoned);
        std::lock_guard<std::mutex> hold(work->m);
        work->ended = true;
        if (work->services)
            QMetaObject::invokeMethod(
                work->services, [settle, result = std::move(result)]() mutable { settle(std::move(result)); },
                Qt::QueuedConnection);
    }).detach();
}

QtServices::~QtServices() {
    for (const auto& work : fileWork_) {
        // The window has gone: every file call still on its way is given up.
        work->abandoned = true;
        std::lock_guard<std::mutex> hold(work->m);
        work->services = nullptr;
    }
}

int QtServices::fileWorkInFlight() const {
    return static_cast<int>(
        std::count_if(fileWork_.begin(), fileWork_.end(), [](const auto& w) { return !w->settled; }));
}

void QtServices::pickFile(const std::string& extension, std::uint64_t maxBytes, const view::FileDialogWords& words,
                          std::function<void(view::PickResult)> done) {
    auto read = [this, maxBytes, done](std::optional<QString> path, bool) {
        if (!path) {
            if (done) done({});
            return;
        }
        const QString file = *path;
        offThread<view::PickResult>(
            [file, maxBytes](const std::atomic<bool>& abandoned) { return readPicked(file, maxBytes, abandoned); },
            [this, file, done](std::optional<view::PickResult> r) {
                if (!r) {
                    r.emplace();
                    r->path = file.toStdString();
                    r->status = view::PickResult::Status::Failed;
                    r->error = kNoAnswer;
                }
                if (r->status == view::PickResult::Status::Failed)
                    log("cannot read " + share::visibleControls(r->path) + ": " + r->error);
                if (done) done(std::move(*r));
            });
    };
    bool shown = askFile(0, QString::fromStdString(extension), words, {}, read);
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
        auto finish = [done](view::SaveResult r) {
            if (done) done(std::move(r));
        };
        if (!path || path->isEmpty() || !self) return finish({view::SaveResult::Status::Cancelled, {}, {}});
        const QString file = *path;
        auto failed = [self, file, finish](const std::string& why) {
            if (self) self->log("cannot save " + share::visibleControls(file.toStdString()) + ": " + why);
            finish({view::SaveResult::Status::Failed, why, file.toStdString()});
        };
        auto write = [self, data, file, finish, failed](bool go) {
            if (!go || !self) return finish({view::SaveResult::Status::Cancelled, {}, {}});
            self->offThread<std::string>(
                [file, data](const std::atomic<bool>& abandoned) { return writeFile(file, data, abandoned); },
                [file, finish, failed](std::optional<std::string> why) {
                    if (!why) return failed(kNoAnswer);
                    if (!why->empty()) return failed(*why);
                    finish({view::SaveResult::Status::Saved, {}, file.toStdString()});
                });
        };
        // What is there is asked off the window's thread as well.
        self->offThread<Found>([file](const std::atomic<bool>&) { return lookAt(file); },
                               [file, platformAsked, askReplace, write, failed](std::optional<Found> found) {
                                   if (!found) return failed(kNoAnswer);
                                   if (!found->error.empty()) return failed(found->error);
                                   if (found->file && !platformAsked) {
                                       // Nothing is replaced without a yes.
                                       if (askReplace) askReplace(QFileInfo(file).fileName().toStdString(), write);
                                       else write(false);
                                       return;
                                   }
                                   write(true);
                               });
    };
    bool shown = askFile(2, QFileInfo(name).suffix(), words, name, chosen);
    if (!shown && done) done({view::SaveResult::Status::NoDialog, {}, {}});
}

bool QtServices::canLaunchUrl(const std::string& url) { return view::isWebUrl(url); }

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

void QtServices::setSecrets(view::Secrets s) {
    secrets_ = std::move(s);
    secretForms_.clear();
    for (const std::string* secret : {&secrets_.uploadToken, &secrets_.showcaseKey}) {
        if (secret->empty()) continue;
        const std::string encoded = share::percentEncoded(*secret);
        // Qt shows an address with blanks and letters beyond ASCII decoded, the rest still encoded.
        const std::string shown = QUrl(QStringLiteral("http://h/?") + QString::fromStdString(encoded)).query().toStdString();
        for (const std::string& form : {*secret, encoded, shown})
            if (!form.empty() && std::find(secretForms_.begin(), secretForms_.end(), form) == secretForms_.end())
                secretForms_.push_back(form);
    }
}

std::string QtServices::withoutSecrets(std::string text) const {
    for (const std::string& form : secretForms_)
        text = share::withoutSecret(std::move(text), form, "[hidden]");
    return text;
}

struct QtServices::Request {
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
    return e == QNetworkReply::ProtocolInvalidOperationError || e == QNetworkReply::ProxyAuthenticationRequiredError ||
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
    case N::HostNotFoundError: return "Host " + host.toStdString() + " not found";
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

void QtServices::startRequest(view::HttpRequest request, std::function<void(view::HttpResponse)> done,
                              std::weak_ptr<void> owner) {
    const std::string& address = request.url;
    const bool refused =
        std::any_of(refused_.begin(), refused_.end(), [&](const std::string& a) { return address.starts_with(a); }) ||
        std::any_of(address.begin(), address.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
    if (!view::isWebUrl(address) || refused) {
        // Qt would answer a file:, qrc: or data: address itself, with what it
        // holds, and percent-encode a blank or a control character.
        QMetaObject::invokeMethod(
            this,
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

void QtServices::dropOrphans() {
    std::vector<std::shared_ptr<Request>> orphans;
    for (const auto& q : requests_)
        if (ownerGone(q->owner)) orphans.push_back(q);
    for (const auto& q : orphans) {
        q->dropped = true;
        requests_.remove(q);
        end(q);
    }
}

void QtServices::sendWaiting() {
    dropOrphans();
    std::map<QString, int> sent;
    for (const auto& q : requests_)
        if (q->reply) ++sent[q->server];
    for (const auto& q : requests_) {
        if (q->reply || sent[q->server] >= requestsPerServer) continue;
        ++sent[q->server];
        send(q);
    }
    // A page closes without telling: its requests are looked for while any runs.
    if (requests_.empty()) {
        ownerCheck_.stop();
    } else if (!ownerCheck_.isActive()) {
        ownerCheck_.start(ownerCheckMs);
    }
}

void QtServices::send(const std::shared_ptr<Request>& q) {
    if (!network_) {
        network_ = new QNetworkAccessManager(this);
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
    connect(limit, &QTimer::timeout, this, [this, q] {
        q->timedOut = true;
        end(q);
    });
    limit->start(requestTimeoutMs);
    // Takes what has come of the body; past the limit, announced or as it
    // comes, the request ends.
    auto take = [this, reply, q] {
        if (q->tooLarge) return;
        q->body += reply->readAll();
        if (q->body.size() <= maxReplyBytes &&
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() <= maxReplyBytes)
            return;
        q->tooLarge = true;
        q->body.clear();
        // Once Qt's own signal has returned: Qt goes on with the reply after it.
        QMetaObject::invokeMethod(this, [this, q] { end(q); }, Qt::QueuedConnection);
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, take);
    connect(reply, &QNetworkReply::readyRead, this, take);
    // Every error but one is followed at once by finished, which has ended the
    // request by the time this runs. Qt's own stop while it decompresses the
    // body (a compression bomb) is not: without this the request would wait
    // for its time limit.
    connect(reply, &QNetworkReply::errorOccurred, this, [this, q] {
        QMetaObject::invokeMethod(this, [this, q] { end(q); }, Qt::QueuedConnection);
    });
    connect(reply, &QNetworkReply::finished, this, [this, q] { finish(q); });
}

void QtServices::end(const std::shared_ptr<Request>& q) {
    QNetworkReply* reply = q->reply;
    if (!reply || q->ended) return;
    // Qt takes only one error a reply: aborting one that has its own (or has
    // finished) meets it a second time, and the reply never finishes.
    if (!reply->isFinished() && reply->error() == QNetworkReply::NoError) reply->abort();  // finishes it
    finish(q);
}

void QtServices::finish(const std::shared_ptr<Request>& q) {
    QNetworkReply* reply = q->reply;
    if (!reply || q->ended) return;
    q->ended = true;
    reply->disconnect(this);
    reply->deleteLater();  // its transfer, if still running, ends with it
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
        log("no reply from " + logged + ": " + qtWords(reply, logged));
    } else if (status < 200) {
        // An interim status (102 Processing, 103 Early Hints): Qt ends the reply
        // there, and the final one that follows is lost.
        r.error = "the server sent only an interim reply";
        log("no reply from " + share::loggedAddress(q->request.url) + ": only the interim status " +
            std::to_string(status));
    } else {
        r.status = status;
        q->body += reply->readAll();
        r.body = decodeBody(q->body, reply->header(QNetworkRequest::ContentTypeHeader).toString());
    }
    q->done(std::move(r));
}

void QtServices::startTimer(int ms, std::function<void()> done, std::weak_ptr<void> owner) {
    QTimer::singleShot(ms, this, [done = std::move(done), owner] {
        if (!ownerGone(owner) && done) done();
    });
}

void QtServices::changeAppIcon(const std::string&, std::function<void(bool, std::string)> done) {
    // Launcher icons are a phone facility.
    QMetaObject::invokeMethod(
        this, [done = std::move(done)] { if (done) done(false, "not available on this platform"); },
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
