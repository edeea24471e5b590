#pragma once
// The file dialogs: the platform's, or Qt's own drawn in the window (refused
// where it cannot load, mended where Qt falls short: its captions, the name a
// save keeps), the folder they open in, or a test's answers instead.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "view/services.h"

class QQmlEngine;
class QQuickItem;

namespace app {

class QtServices;

// Turns a QML dialog's accepted/rejected signals into callbacks.
class DialogRelay : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    std::function<void()> accepted, rejected;
public slots:
    void onAccepted() {
        if (accepted) accepted();
    }
    void onRejected() {
        if (rejected) rejected();
    }
};

// Runs a call when a QML object's signal fires.
class CallRelay : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    std::function<void()> call;
public slots:
    void fire() {
        if (call) call();
    }
};

// The file dialogs of one QtServices: they are its children, its fileAnswer
// answers them when set, and its log is told why one could not be shown.
class FileDialogs {
public:
    FileDialogs(QtServices& services, QQmlEngine& engine) : services_(services), engine_(engine) {}
    // The window's item the dialogs are shown over.
    void attachWindow(QQuickItem* windowContent);

    // Shows the dialog for files with the extension, or asks fileAnswer; then
    // `chosen` gets a local path or nullopt, and whether the platform's own
    // dialog has asked before replacing a file. False, and `chosen` never
    // called, when no dialog could be shown.
    using Chosen = std::function<void(std::optional<QString> path, bool platformAsked)>;
    bool askFile(int fileMode, const QString& extension, const view::FileDialogWords& words, const QString& suggested,
                 Chosen chosen);

private:
    QObject* makeFileDialog();
    // Where the next file dialog opens: the folder of the last file chosen in
    // this run, else the user's documents. A last folder that does not answer
    // at once is forgotten.
    QString startFolder();

    QtServices& services_;
    QQmlEngine& engine_;
    QPointer<QQuickItem> windowContent_;
    QString lastFolder_;
};

}  // namespace app
