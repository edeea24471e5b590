// The file calls of the file dialogs on threads of their own: the read, the
// save's conversation (what lies at the path, the player's yes, the write;
// asked again when what lies there has changed by the write) and the wait for
// an answer. The calls themselves are system_calls.h's and file_replace.h's.
#include "app/file_work.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string>
#include <thread>

#include "files/file_replace.h"
#include "files/system_calls.h"

#include "app/qt_services.h"
#include "share/file_errors.h"
#include "share/shown_text.h"

namespace app {
namespace {

using share::FileFailure;

using replace::Spot;
using replace::Written;

// The file's bytes, or why not: only a regular file (after links) is read; a
// file longer than maxBytes is not.
view::PickResult readPicked(const QString& path, std::uint64_t maxBytes, const io::Abandon& abandoned) {
    using S = view::PickResult::Status;
    io::WholeFile f = io::readFile(QFile::encodeName(path).constData(), maxBytes, abandoned);
    view::PickResult r;
    r.path = path.toStdString();
    r.size = f.size;
    r.error = f.failure;
    r.status = f.tooLarge ? S::TooLarge : f.failure.failed() ? S::Failed : S::Read;
    if (r.status == S::Read) r.bytes = std::move(f.bytes);
    return r;
}

Spot spotAt(const QString& path) { return replace::spotAt(QFile::encodeName(path).toStdString()); }

// What changed at the path between the player's answer about `before` and the
// write that found `now`. Nothing there before: the question is a first one,
// unless a link stands there now, which the question names with its end.
void changedSince(const Spot& before, const Spot& now, view::ReplaceAsk& question) {
    using C = view::ReplaceAsk::Change;
    if (now.link && (!before.link || before.resolved != now.resolved)) {
        question.change = C::NowLink;
        question.linkTo = QFile::decodeName(QByteArray::fromStdString(now.resolved)).toStdString();
    } else if (before.exists || before.link) {
        const bool same = before.dev == now.dev && before.ino == now.ino && before.resolved == now.resolved;
        question.change = same ? C::Changed : C::AnotherFile;
    }
}
Written writeFile(const QString& path, const QByteArray& data, const Spot& expected, io::Abandon& abandoned) {
    return replace::writeFile(QFile::encodeName(path).toStdString(), std::string_view(data.constData(), data.size()),
                              expected, abandoned);
}


}  // namespace

// One file call on a thread of its own. The thread is never waited for: a
// call that the file system does not answer holds it until the process ends.
struct FileCalls::FileWork {
    std::mutex m;
    QtServices* services = nullptr;  // under m: none once the services have gone
    bool settled = false;            // answered, or given up on (UI thread)
    bool ended = false;              // under m: the call has returned
    io::Abandon abandoned;
};

template <class T>
void FileCalls::offThread(std::function<T(io::Abandon& abandoned)> call, std::function<void(std::optional<T>)> done,
                          std::function<void()> held) {
    auto work = std::make_shared<FileWork>();
    work->services = &services_;
    // A call given up on may still return: its services must know where they went.
    std::erase_if(fileWork_, [](const std::shared_ptr<FileWork>& w) {
        std::lock_guard<std::mutex> hold(w->m);
        return w->settled && w->ended;
    });
    fileWork_.push_back(work);
    auto settle = [work, done, held](std::optional<T> result) {
        if (work->settled) return;  // the late answer of a call given up on changes nothing
        // No answer in time: given up on, unless it has begun changing the
        // file; then its answer comes when it comes.
        if (!result && !work->abandoned.giveUp()) {
            // Told so: an interrupted call of it is asked again at a slow pace.
            work->abandoned.tell();
            if (held) held();
            return;
        }
        work->settled = true;
        done(std::move(result));
    };
    QTimer::singleShot(services_.fileAnswerMs, &services_, [settle] { settle(std::nullopt); });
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

FileCalls::~FileCalls() {
    for (const auto& work : fileWork_) {
        // The window has gone: every file call still on its way is given up.
        work->abandoned.giveUp();
        std::lock_guard<std::mutex> hold(work->m);
        work->services = nullptr;
    }
}

int FileCalls::fileWorkInFlight() const {
    return static_cast<int>(
        std::count_if(fileWork_.begin(), fileWork_.end(), [](const auto& w) { return !w->settled; }));
}

void FileCalls::read(const QString& file, std::uint64_t maxBytes, std::function<void(view::PickResult)> done) {
    offThread<view::PickResult>(
        [file, maxBytes](io::Abandon& abandoned) { return readPicked(file, maxBytes, abandoned); },
        [this, file, done](std::optional<view::PickResult> r) {
            if (!r) {
                r.emplace();
                r->path = file.toStdString();
                r->status = view::PickResult::Status::Failed;
                r->error = FileFailure::noAnswer();
            }
            if (r->status == view::PickResult::Status::Failed)
                services_.log("cannot read " + share::visibleControls(r->path) + ": " +
                              share::fileFailureMessage(r->error).english());
            if (done) done(std::move(*r));
        });
}

// One save: what lies at the path, the player's yes to replace a file, the
// write; asked again when what lies there has changed by the write.
struct FileCalls::Save : std::enable_shared_from_this<Save> {
    FileCalls* calls;
    QPointer<QtServices> services;
    QString file;
    QByteArray data;
    view::ReplaceQuestion askReplace;
    std::function<void(view::SaveResult)> done;
    bool late = false;  // the player has been told the file may still be written

    void finish(view::SaveResult r) {
        if (done) done(std::move(r));
    }
    void failed(FileFailure why) {
        if (services)
            services->log("cannot save " + share::visibleControls(file.toStdString()) + ": " +
                          share::fileFailureMessage(why).english());
        finish({view::SaveResult::Status::Failed, std::move(why), file.toStdString()});
    }
    // Nothing is replaced without a yes; asked again, the question says what
    // changed since `before`, the last thing the player answered about.
    void ask(const Spot& spot, const std::optional<Spot>& before = std::nullopt) {
        if (!askReplace) return finish({view::SaveResult::Status::Cancelled, {}, {}});
        view::ReplaceAsk question{QFileInfo(file).fileName().toStdString()};
        if (before) changedSince(*before, spot, question);
        askReplace(question, [run = shared_from_this(), spot](bool go) {
            if (go) run->write(spot);
            else run->finish({view::SaveResult::Status::Cancelled, {}, {}});
        });
    }
    void write(const Spot& spot) {
        if (!services) return finish({view::SaveResult::Status::Cancelled, {}, {}});
        calls->offThread<Written>(
            [file = file, data = data, spot](io::Abandon& abandoned) {
                return writeFile(file, data, spot, abandoned);
            },
            [run = shared_from_this(), spot](std::optional<Written> w) {
                using Old = FileFailure::OldFile;
                if (!w) return run->failed(FileFailure::noAnswer().with(spot.isFile() ? Old::Kept : Old::None));
                if (w->nowThere && w->nowThere->error.failed()) return run->failed(w->nowThere->error);
                if (w->nowThere) return run->ask(*w->nowThere, spot);
                if (w->failure.failed()) return run->failed(w->failure);
                run->finish({view::SaveResult::Status::Saved, {}, run->file.toStdString(), run->late});
            },
            [run = shared_from_this()] {
                run->late = true;
                run->failed(FileFailure::noAnswer().with(FileFailure::OldFile::MayBeWritten));
            });
    }
};

void FileCalls::save(const QString& file, const QByteArray& data, bool platformAsked,
                     view::ReplaceQuestion askReplace, std::function<void(view::SaveResult)> done) {
    auto run = std::make_shared<Save>();
    run->calls = this;  // (its services own these calls)
    run->services = &services_;
    run->file = file;
    run->data = data;
    run->askReplace = std::move(askReplace);
    run->done = std::move(done);
    // What is there is asked off the window's thread as well.
    offThread<Spot>([file](io::Abandon&) { return spotAt(file); },
                    [run, platformAsked](std::optional<Spot> spot) {
                        if (!spot) return run->failed(FileFailure::noAnswer());
                        if (spot->error.failed()) return run->failed(spot->error);
                        if (spot->isFile() && !platformAsked) return run->ask(*spot);
                        run->write(*spot);
                    });
}

}  // namespace app
