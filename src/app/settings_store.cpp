#include "app/settings_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <cerrno>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "files/ini_text.h"
#include "files/leftover_watcher.h"
#include "files/settings_file.h"
#include "files/system_calls.h"
#include "share/file_errors.h"
#include "view/theme.h"

namespace app {
namespace {

std::unique_ptr<QSettings> openStore(const QString& iniPath) {
    return iniPath.isEmpty() ? std::make_unique<QSettings>()
                             : std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
}

// The file the store is kept in, known before it is read: the given one, or
// where Qt keeps the platform's store as a file; "" where it keeps it elsewhere.
QString storeFile(const QString& iniPath) {
    if (!iniPath.isEmpty()) return QFileInfo(iniPath).absoluteFilePath();
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
           QCoreApplication::organizationName() + QLatin1Char('/') + QCoreApplication::applicationName() +
           QStringLiteral(".conf");
#else
    return {};
#endif
}

// How long a read of the store waits for this process's saves on their way to
// it, as the quit does.
constexpr std::chrono::milliseconds kSavesWait{2000};

// The saves of this process on their way, by store file: a read of the store
// waits for them first, so that it sees every save made before it.
struct SavesOnTheirWay {
    std::mutex m;
    std::condition_variable back;
    std::map<QString, int> count;
};
SavesOnTheirWay& savesOnTheirWay() {
    static auto* saves = new SavesOnTheirWay;  // never destroyed: a writer may outlive main
    return *saves;
}

// What the store's file holds, read once (again where it was replaced while the
// read was held); its fault, empty when it could be read or is not there. The
// saves made from now on are based on what it read.
share::Message readStore(const QString& file, QVariantMap* values, const io::Abandon& going) {
    const io::WholeFile f = settings_file::read(QFile::encodeName(file).toStdString(), going);
    if (f.tooLarge) return share::fileFailureMessage(share::FileFailure::system(EFBIG));
    const bool none = f.failure.cause == share::FileFailure::Cause::System && f.failure.code == ENOENT;
    if (f.failure.failed() && !none) return share::fileFailureMessage(f.failure);
    if (none) return {};
    for (const auto& [key, value] : settings_file::valuesIn(f.bytes))
        values->insert(QString::fromStdString(key),
                       value ? QVariant(QString::fromStdString(*value)) : QVariant(QStringList()));
    return {};
}

}  // namespace

// What the thread that reads the store hands over.
struct SettingsStore::Read {
    std::mutex m;
    std::condition_variable came;
    bool done = false;
    // When the thread began to read: the bound is the file's, and a busy
    // machine may start the thread late.
    std::optional<std::chrono::steady_clock::time_point> began;
    Values got;
    QObject* receiver = nullptr;  // told when it is done, while the SettingsStore lasts
    // Never given up: a read that answers late is taken when it comes. Told
    // once the player is told it does not answer.
    io::Abandon going;
};

// What the thread that writes the store shares with the window's side.
struct SettingsStore::Saving {
    std::mutex m;
    std::condition_variable idle;
    QVariantMap pending;   // the latest value of each key not yet handed to the store
    QVariantMap inFlight;  // those handed to it, not yet back
    bool writing = false;
    std::uint64_t asked = 0, back = 0;  // saves asked, and come back from the store
    QObject* receiver = nullptr;        // while the SettingsStore lasts
    bool toldDenied = false;
    bool denialOnItsWay = false;  // posted to the receiver, not yet told
    bool backOnItsWay = false;    // the last round's end, posted to the receiver
    bool lockWaited = false;      // the save waits for a lock another process holds on the store
    // The round on its way (never given up: a save the share holds lands when it
    // answers), told once the player is told it does not answer, as those after
    // it are until the saves are back.
    io::Abandon* round = nullptr;
    bool told = false;
};

// The values as the store's file holds them.
std::vector<settings_file::Entry> entriesOf(const QVariantMap& values) {
    std::vector<settings_file::Entry> entries;
    for (auto v = values.cbegin(); v != values.cend(); ++v)
        entries.push_back({v.key().toStdString(), v.value().typeId() == QMetaType::Int
                                                      ? settings_file::iniNumber(v.value().toInt())
                                                      : settings_file::iniText(v.value().toString().toStdString())});
    return entries;
}

// Hands the pending values to the store until none are left. Each round takes
// what was asked meanwhile, the latest value of a key only. A store kept in a
// file is written as an export is (settings_file.h), the leftover watcher told
// when nothing is on its way any more, and a read of the store in this process
// waits for the last round; the platform's other stores are written through
// QSettings.
void SettingsStore::writeSaves(const std::shared_ptr<Saving>& s, const QString& iniPath, const QString& file,
                               const std::function<void(const Unsaved&)>& denied, const std::function<void()>& back) {
    std::unique_ptr<QSettings> store;
    for (;;) {
        QVariantMap batch;
        std::uint64_t upto;
        {
            std::lock_guard<std::mutex> hold(s->m);
            if (s->pending.isEmpty()) {
                s->writing = false;
                s->inFlight.clear();
                if (!file.isEmpty()) settingsSettled(QFile::encodeName(file).toStdString());
                {
                    SavesOnTheirWay& saves = savesOnTheirWay();
                    std::lock_guard<std::mutex> count(saves.m);
                    if (--saves.count[file] == 0) saves.count.erase(file);
                    saves.back.notify_all();
                }
                if (s->receiver) {
                    s->backOnItsWay = true;
                    QMetaObject::invokeMethod(
                        s->receiver,
                        [s, back] {
                            {
                                std::lock_guard<std::mutex> told(s->m);
                                s->backOnItsWay = false;
                            }
                            back();
                        },
                        Qt::QueuedConnection);
                }
                s->idle.notify_all();
                return;
            }
            batch.swap(s->pending);
            s->inFlight = batch;
            upto = s->asked;
        }
        Unsaved why;
        bool written = false;
        if (!file.isEmpty()) {
            io::Abandon going;
            {
                std::lock_guard<std::mutex> hold(s->m);
                s->round = &going;
                if (s->told) going.tell();
            }
            const share::FileFailure failure = settings_file::save(
                QFile::encodeName(file).toStdString(), entriesOf(batch),
                [&s](bool waiting) {
                    std::lock_guard<std::mutex> hold(s->m);
                    s->lockWaited = waiting;
                },
                going);
            {
                std::lock_guard<std::mutex> hold(s->m);
                s->round = nullptr;
            }
            using Old = share::FileFailure::OldFile;
            why = {share::fileFailureMessage(failure.with(Old::None)), failure.old == Old::Unknown};
            written = true;
        }
        if (!written) {
            if (!store) store = openStore(iniPath);
            for (auto v = batch.cbegin(); v != batch.cend(); ++v) store->setValue(v.key(), v.value());
            store->sync();
            if (store->status() == QSettings::AccessError) why.why = share::words("the file could not be written");
        }
        std::lock_guard<std::mutex> hold(s->m);
        s->back = upto;
        if (why.why.empty() || s->toldDenied || !s->receiver) continue;
        s->toldDenied = s->denialOnItsWay = true;
        QMetaObject::invokeMethod(
            s->receiver,
            [s, denied, why] {
                {
                    std::lock_guard<std::mutex> told(s->m);
                    s->denialOnItsWay = false;
                }
                denied(why);
            },
            Qt::QueuedConnection);
    }
}

SettingsStore::SettingsStore(const QString& iniPath, std::chrono::milliseconds wait)
    : iniPath_(iniPath),
      storeFile_(storeFile(iniPath)),
      read_(std::make_shared<Read>()),
      saving_(std::make_shared<Saving>()),
      receiver_(std::make_unique<QObject>()),
      answer_(std::make_unique<QTimer>()),
      unread_(std::make_unique<QTimer>()) {
    saving_->receiver = receiver_.get();
    read_->receiver = receiver_.get();
    answer_->setSingleShot(true);
    QObject::connect(answer_.get(), &QTimer::timeout, receiver_.get(), [this] { checkAnswered(); });
    unread_->setSingleShot(true);
    QObject::connect(unread_.get(), &QTimer::timeout, receiver_.get(), [this] { checkRead(); });
    const QString file = storeFile_;
    {
        SavesOnTheirWay& saves = savesOnTheirWay();
        std::unique_lock<std::mutex> count(saves.m);
        saves.back.wait_for(count, kSavesWait, [&] { return !saves.count.contains(file); });
    }
    wait_ = wait;
    askedAt_ = std::chrono::steady_clock::now();
    // The thread is never waited for past the bound: a share that does not
    // answer holds it, never the window.
    std::thread([read = read_, iniPath, file, self = this] {
        {
            std::lock_guard<std::mutex> hold(read->m);
            read->began = std::chrono::steady_clock::now();
        }
        read->came.notify_all();
        Values got{{}, {}, file};
        if (!file.isEmpty()) {
            got.fault = readStore(file, &got.values, read->going);
        } else {
            const std::unique_ptr<QSettings> store = openStore(iniPath);
            for (const QString& key : store->allKeys()) got.values.insert(key, store->value(key));
            got.file = store->fileName();
        }
        std::lock_guard<std::mutex> hold(read->m);
        read->got = std::move(got);
        read->done = true;
        read->came.notify_all();
        if (read->receiver)
            QMetaObject::invokeMethod(
                read->receiver, [self] { self->readLanded(); }, Qt::QueuedConnection);
    }).detach();
}

SettingsStore::~SettingsStore() {
    // Choices held for a read that has not answered go to the store as it is
    // when it answers, as any save does.
    if (late_ && !meanwhile_.isEmpty()) {
        late_ = false;
        for (auto v = meanwhile_.cbegin(); v != meanwhile_.cend(); ++v) save(v.key(), v.value());
    }
    std::unique_lock<std::mutex> lock(saving_->m);
    saving_->idle.wait_for(lock, quitWait, [this] { return !saving_->writing; });
    // What the threads tell from now on goes nowhere.
    saving_->receiver = nullptr;
    lock.unlock();
    std::lock_guard<std::mutex> hold(read_->m);
    read_->receiver = nullptr;
}

const SettingsStore::Values& SettingsStore::values() const {
    if (values_) return *values_;
    std::unique_lock<std::mutex> lock(read_->m);
    // A thread not yet begun is the machine's delay, not the share's: it is
    // waited for as long as saves on their way are.
    const auto until = [this] { return read_->began ? *read_->began + wait_ : askedAt_ + wait_ + kSavesWait; };
    while (!read_->done && std::chrono::steady_clock::now() < until()) read_->came.wait_until(lock, until());
    if (read_->done) return *(values_ = read_->got);
    // The defaults until it answers; told as one that does not answer only
    // once it has been silent for readWait.
    late_ = true;
    values_ = Values{{}, {}, storeFile_};
    const auto began = read_->began.value_or(std::chrono::steady_clock::now());
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(began + readWait - std::chrono::steady_clock::now());
    unread_->start(std::max(left, std::chrono::milliseconds(0)));
    return *values_;
}

void SettingsStore::checkRead() {
    if (!late_ || toldUnread_) return;
    toldUnread_ = true;
    read_->going.tell();
    if (readUnanswered) readUnanswered(share::fileFailureMessage(share::FileFailure::noAnswer()));
}

void SettingsStore::readLanded() {
    if (!late_) return;  // taken in time, or never asked for
    late_ = false;
    unread_->stop();
    Values got;
    {
        std::lock_guard<std::mutex> hold(read_->m);
        got = read_->got;
    }
    const QVariantMap chosen = std::exchange(meanwhile_, {});
    if (!got.fault.empty()) {
        // A store that could not be read is left as it is: the choices held for it go.
        values_->fault = got.fault;
        if (!storeFile_.isEmpty() && !chosen.isEmpty()) settingsSettled(QFile::encodeName(storeFile_).toStdString());
        if (readLate) readLate(got.fault, {});
        return;
    }
    values_->file = got.file;
    QStringList taken;
    for (auto v = got.values.cbegin(); v != got.values.cend(); ++v)
        if (!chosen.contains(v.key())) {
            values_->values.insert(v.key(), v.value());
            taken.push_back(v.key());
        }
    for (auto v = chosen.cbegin(); v != chosen.cend(); ++v) save(v.key(), v.value());
    if (readLate) readLate({}, taken);
}

std::string SettingsStore::file() const { return values().file.toStdString(); }

share::Message SettingsStore::readFault() const { return values().fault; }

void SettingsStore::save(const QString& key, const QVariant& value) {
    // A store that could not be read is left as it is: the player has been told.
    if (!values().fault.empty()) return;
    values_->values.insert(key, value);
    if (late_) {
        // Held for the read; should the process end first, the leftover
        // watcher sets them in the store as it is then.
        meanwhile_.insert(key, value);
        if (!storeFile_.isEmpty()) watchSettings(QFile::encodeName(storeFile_).toStdString(), entriesOf(meanwhile_));
        return;
    }
    {
        std::lock_guard<std::mutex> hold(saving_->m);
        saving_->pending.insert(key, value);
        ++saving_->asked;
        // Should the process end before the save is back, the leftover watcher
        // finishes it: all that is on its way.
        if (!storeFile_.isEmpty()) {
            QVariantMap onItsWay = saving_->inFlight;
            onItsWay.insert(saving_->pending);
            watchSettings(QFile::encodeName(storeFile_).toStdString(), entriesOf(onItsWay));
        }
        if (!saving_->writing) {
            saving_->writing = true;
            {
                SavesOnTheirWay& saves = savesOnTheirWay();
                std::lock_guard<std::mutex> count(saves.m);
                ++saves.count[storeFile_];
            }
            // Told on this thread, through the receiver; never past this object.
            auto denied = [this](const Unsaved& why) {
                if (unsaved) unsaved(why);
            };
            auto back = [this] { savesBack(); };
            std::thread([s = saving_, path = iniPath_, file = storeFile_, denied, back] {
                writeSaves(s, path, file, denied, back);
            }).detach();
        }
    }
    if (!toldUnanswered_ && !answer_->isActive()) {
        awaited_ = saving_->asked;
        answer_->start(saveWait);
    }
}

void SettingsStore::checkAnswered() {
    std::uint64_t back, asked;
    bool inUse;
    {
        std::lock_guard<std::mutex> hold(saving_->m);
        back = saving_->back;
        asked = saving_->asked;
        inUse = saving_->lockWaited;
    }
    if (back < awaited_) {
        toldUnanswered_ = true;
        {
            std::lock_guard<std::mutex> hold(saving_->m);
            saving_->told = true;
            if (saving_->round) saving_->round->tell();
        }
        whyUnanswered_ = inUse ? share::FileFailure::inUse() : share::FileFailure::noAnswer();
        toldLost_ = leftoverWatcherLost();
        if (unanswered) unanswered(whyUnanswered_, !toldLost_);
    } else if (back < asked) {
        // Those asked since have their own time.
        awaited_ = asked;
        answer_->start(saveWait);
    }
}

void SettingsStore::savesBack() {
    {
        std::lock_guard<std::mutex> hold(saving_->m);
        if (saving_->writing) return;
        saving_->told = false;
        if (saving_->toldDenied || saving_->denialOnItsWay) return;
    }
    if (!toldUnanswered_) return;
    // Told as held, now written: the words that it is not saved yet are false.
    toldUnanswered_ = toldLost_ = false;
    if (savedLate) savedLate();
}

void SettingsStore::watcherLost() {
    if (!toldUnanswered_ || toldLost_) return;
    {
        std::lock_guard<std::mutex> hold(saving_->m);
        if (!saving_->writing) return;
    }
    toldLost_ = true;
    if (unanswered) unanswered(whyUnanswered_, false);
}

bool SettingsStore::answered() const {
    // A read that has not answered: until it does, or is told as one that does not.
    if (late_) return toldUnread_;
    std::lock_guard<std::mutex> hold(saving_->m);
    const bool lostUntold = toldUnanswered_ && !toldLost_ && saving_->writing && leftoverWatcherLost();
    return (toldUnanswered_ && !lostUntold) ||
           (!saving_->writing && !saving_->denialOnItsWay && !saving_->backOnItsWay);
}

int SettingsStore::themeIndex() const {
    bool ok = false;
    int i = values().values.value(QStringLiteral("selectedThemeId")).toInt(&ok);
    return ok && view::isThemeIndex(i) ? i : view::kDefaultThemeIndex;
}

void SettingsStore::saveThemeIndex(int index) { save(QStringLiteral("selectedThemeId"), index); }

std::optional<std::string> SettingsStore::locale() const {
    QVariant v = values().values.value(QStringLiteral("locale"));
    if (!v.isValid()) return std::nullopt;
    return v.toString().toStdString();
}

void SettingsStore::saveLocale(const view::Locale& l) {
    save(QStringLiteral("locale"), QString::fromStdString(l.stored()));
}

void SettingsStore::saveRuntimeSetting(std::string_view name, const std::string& value) {
    save(QStringLiteral("services/") + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
         QString::fromStdString(value));
}

std::string SettingsStore::text(const QString& key) const {
    return values().values.value(key).toString().toStdString();
}

}  // namespace app
