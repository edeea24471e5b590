#pragma once
// The settings store: the theme index and locale picked last, and the runtime
// settings' stored values (runtime_settings.h). The store's file, in
// QSettings' INI form, is read and written without QSettings
// (files/settings_file.h); a store the platform keeps elsewhere goes through
// QSettings.
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "share/file_errors.h"
#include "share/message.h"
#include "view/locale.h"

class QObject;
class QTimer;

namespace app {

class SettingsStore {
public:
    // An empty path uses the platform's own store. The store is read on a
    // thread of its own, once this process's saves on their way to it are back
    // (waited for at most as long as a quit waits): what is read below waits
    // for it at most `wait` from when that thread begins to read, and a store
    // that is not a plain file (a named pipe, a socket, a device) is refused at
    // once. A read that answers later (a disk spinning up, a network home) is
    // taken when it comes (readLate): until then the defaults are read here, and
    // what is chosen meanwhile is held, then set in what was read and saved. A
    // store that could not be read gives the defaults, and nothing is written
    // to it.
    explicit SettingsStore(const QString& iniPath = {},
                           std::chrono::milliseconds wait = std::chrono::milliseconds(500));
    // Waits at most quitWait for the saves on their way; a share that does not
    // answer keeps the last of them on its thread past that, and should the
    // process end first, the leftover watcher finishes it (leftover_watcher.h),
    // as it does the choices held for a read that has not come.
    ~SettingsStore();

    // The saved theme index; 0 when none is saved, it cannot be read as an
    // integer, or it lies outside the theme table.
    int themeIndex() const;
    void saveThemeIndex(int index);
    std::optional<std::string> locale() const;
    void saveLocale(const view::Locale& l);
    // A stored text, or "" when there is none.
    std::string text(const QString& key) const;
    // Saves a runtime setting (isRuntimeSetting) in the group "services".
    void saveRuntimeSetting(std::string_view name, const std::string& value);

    // The store's file (where the platform keeps one).
    std::string file() const;
    // Why the store could not be read (share/file_errors.h); empty when it was
    // read, is not there yet, or its read has not answered yet.
    share::Message readFault() const;
    // Called once, on the thread that made this, when a read that had not
    // answered in time answers: `fault` why it could not be read after all
    // (what was chosen meanwhile is then not saved), or empty and `taken` the
    // keys read from it, those not chosen meanwhile.
    std::function<void(const share::Message& fault, const QStringList& taken)> readLate;
    // Called once when the read has not answered after readWait from when its
    // thread began (a share that does not answer), with why; its late answer
    // is still taken (readLate).
    std::function<void(const share::Message& why)> readUnanswered;
    std::chrono::milliseconds readWait{5000};
    // A save that did not reach the store: why, and whether it may have all
    // the same (its last step answered with an error, and what became of the
    // store cannot be told).
    struct Unsaved {
        share::Message why;
        bool perhaps = false;
    };
    // Saves are written on a thread of their own, the latest value of each key
    // first handed over while one is on its way. Called once, on the thread
    // that made this, at the first save that does not reach the store.
    std::function<void(const Unsaved&)> unsaved;
    // Called once when a save has not come back after saveWait, with why: the
    // file does not answer (a share), or another program holds it locked (a
    // backup or sync tool) and the save waits for it. What is chosen meanwhile
    // is written when it answers, or is let go, and `outlivesWindow`: should
    // the window close first, still written then by the leftover watcher; false
    // where none is left (leftoverWatcherLost). Called again with false once, should the
    // watcher be lost while it is held (watcherLost).
    std::function<void(const share::FileFailure& why, bool outlivesWindow)> unanswered;
    // Called when the saves told as unanswered have all come back written (the
    // player was told they were not saved yet).
    std::function<void()> savedLate;
    std::chrono::milliseconds saveWait{5000};
    std::chrono::milliseconds quitWait{2000};
    // Whether every save asked has come back from the store and what it gave
    // has been told here, or it has been told that the store does not answer
    // (and, where the watcher has been lost since, that).
    bool answered() const;
    // The leftover watcher is lost (leftover_watcher.h): a save told as held
    // is told again, as not kept should the window close.
    void watcherLost();

private:
    struct Read;
    struct Saving;
    struct Values {
        QVariantMap values;
        share::Message fault;
        QString file;
    };
    // What was read, waiting for it as long as the bound allows.
    const Values& values() const;
    void save(const QString& key, const QVariant& value);
    void checkAnswered();
    void readLanded();
    void checkRead();
    void savesBack();
    static void writeSaves(const std::shared_ptr<Saving>& s, const QString& iniPath, const QString& file,
                           const std::function<void(const Unsaved&)>& denied, const std::function<void()>& back);

    QString iniPath_;
    QString storeFile_;  // the store's file; "" where the platform keeps it elsewhere
    std::shared_ptr<Read> read_;
    std::chrono::steady_clock::time_point askedAt_;
    std::chrono::milliseconds wait_{};
    mutable std::optional<Values> values_;
    mutable bool late_ = false;  // the read had not answered when values() gave up waiting
    QVariantMap meanwhile_;      // chosen while it is late, saved once it answers
    bool toldUnread_ = false;
    std::shared_ptr<Saving> saving_;
    std::unique_ptr<QObject> receiver_;  // what the saving thread tells comes here
    std::unique_ptr<QTimer> answer_;     // a save's time to come back
    std::unique_ptr<QTimer> unread_;     // the read's time to answer
    std::uint64_t awaited_ = 0;          // the save that must have come back by then
    bool toldUnanswered_ = false;
    bool toldLost_ = false;  // ... as not kept should the window close
    share::FileFailure whyUnanswered_;
};

}  // namespace app
