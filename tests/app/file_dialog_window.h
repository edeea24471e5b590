#pragma once
// Fixtures of the file dialog tests: the home window with its file dialogs and
// its red bar at hand, and Qt's own dialog as the player meets it.
#include <gtest/gtest.h>

#include <QFile>
#include <QMetaEnum>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "calc/state/state.h"
#include "drive/lib/driver.h"
#include "layout_window.h"
#include "share/buildtext.h"

namespace app::testing {

inline std::string buildOf(const std::string& character) {
    calc::MyHomePageState s;
    s.currentcharacter = character;
    return share::buildText(s);
}

inline bool writeFile(const QString& path, const std::string& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) &&
           f.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

class FileDialogWindow : public HomeWindow {
protected:
    void begin(view::Locale locale = view::english()) {
        start(1280, 800, 0, std::move(locale));
        application->services().watch.log = [this](const std::string& line) { logs.push_back(line); };
    }
    const calc::MyHomePageState& state() { return application->store().state(); }
    void press(std::string_view key) {
        QQuickItem* it = item(key);
        ASSERT_NE(it, nullptr) << key;
        driver->reveal(it);
        driver->click(it);
    }
    // The file dialog the services have open, if any.
    QObject* dialog() { return application->services().findChild<QObject*>(QStringLiteral("filedialog")); }
    QString snack() {
        auto* bar = application->window()->findChild<QQuickItem*>(QStringLiteral("snackbar"));
        return bar && bar->isVisible() ? bar->property("text").toString() : QString();
    }

    QTemporaryDir dir;
    std::vector<std::string> logs;
};

// Qt's own dialog as the player meets it: its list, its name field and its
// buttons, in the window's overlay.
class OwnFileDialog : public FileDialogWindow {
protected:
    QQuickItem* overlay() {
        return findItem(application->window()->contentItem(),
                        [](QQuickItem* i) { return i->inherits("QQuickOverlay"); });
    }
    void waitForDialog() {
        ASSERT_TRUE(waitUntil([&] { return dialog() && dialog()->property("visible").toBool(); }));
    }
    // The names its list shows, once it has read the folder.
    QStringList listed() {
        QStringList names;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* i) {
            if (i->isVisible() && i->objectName().startsWith(QLatin1String("fileDialogDelegate")))
                names << i->property("file").toUrl().fileName();
            for (QQuickItem* c : i->childItems()) walk(c);
        };
        walk(overlay());
        names.sort();
        return names;
    }
    QQuickItem* entry(const QString& name) {
        return findItem(overlay(), [&](QQuickItem* i) {
            return i->isVisible() && i->objectName().startsWith(QLatin1String("fileDialogDelegate")) &&
                   i->property("file").toUrl().fileName() == name;
        });
    }
    QQuickItem* shows(const QString& text) { return findItemWithText(overlay(), text); }
    QQuickItem* button(const QString& label) {
        return findItem(overlay(), [&](QQuickItem* i) {
            return i->isVisible() && i->inherits("QQuickAbstractButton") && i->property("text").toString() == label;
        });
    }
    QQuickItem* nameField() {
        return findItem(overlay(), [](QQuickItem* i) {
            return i->isVisible() && i->objectName() == QLatin1String("fileNameTextField");
        });
    }
    QString folder() { return dialog() ? dialog()->property("currentFolder").toUrl().toLocalFile() : QString(); }
    // Until its list has read the folder it is in (on a thread of Qt's), and
    // what that sets going in the dialog has run and been drawn.
    void waitForListing() {
        auto read = [&] {
            auto* list = findItem(
                overlay(), [](QQuickItem* i) { return i->objectName() == QLatin1String("fileDialogListView"); });
            QObject* model = list ? list->property("model").value<QObject*>() : nullptr;
            if (!model || model->property("folder").toUrl().toLocalFile() != folder()) return false;
            const QMetaObject* m = model->metaObject();
            const QMetaEnum status = m->enumerator(m->indexOfEnumerator("Status"));
            return model->property("status").toInt() == status.keyToValue("Ready");
        };
        ASSERT_TRUE(waitUntil(read)) << folder().toStdString();
        ASSERT_TRUE(driver->waitStill());
        ASSERT_TRUE(waitForFrame(application->window()));
    }
    // Replaces what the name field holds, with real keys and no Return.
    void typeName(const QString& name) {
        QQuickItem* field = nameField();
        ASSERT_NE(field, nullptr);
        driver->click(field);
        driver->key(Qt::Key_A, {}, Qt::ControlModifier);
        for (QChar ch : name) driver->key(0, ch);
    }
    void clickButton(const QString& label) {
        QQuickItem* b = button(label);
        ASSERT_NE(b, nullptr) << label.toStdString();
        ASSERT_TRUE(waitUntil([&] { return b->isEnabled(); })) << label.toStdString() << " stays grey";
        driver->click(b);
    }
    std::string bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(none)");
    }
};

}  // namespace app::testing
