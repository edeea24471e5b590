#pragma once
// Qt's warnings (and anything worse) collected while one of these lives, each
// also passed on to the handler that was there before: all of them, or those a
// filter keeps, such as Qt's words about its own pointer bookkeeping. Several
// may live at once, each with its own filter.
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace app::testing {

class QtWarnings {
public:
    using Filter = bool (*)(const char* category, const QString& message);
    explicit QtWarnings(Filter keep = nullptr) : keep_(keep) {
        const std::lock_guard lock(mutex());
        if (live().empty()) before() = qInstallMessageHandler(&QtWarnings::handle);
        live().push_back(this);
    }
    ~QtWarnings() {
        const std::lock_guard lock(mutex());
        live().erase(std::find(live().begin(), live().end(), this));
        if (live().empty()) qInstallMessageHandler(before());
    }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;

    // Each as "category: message".
    std::vector<std::string> seen() const {
        const std::lock_guard lock(mutex());
        return seen_;
    }
    std::vector<std::string> take() {
        const std::lock_guard lock(mutex());
        return std::exchange(seen_, {});
    }

    // A pointer handler still holding a finger that was neither cancelled nor
    // released, a point the device no longer knows: by its category, or its
    // words where Qt gives it none.
    static bool isPointerWarning(const char* category, const QString& message) {
        const QString c = QString::fromLatin1(category ? category : "");
        return c.startsWith(QLatin1String("qt.quick.touch")) || c.startsWith(QLatin1String("qt.pointer")) ||
               c.startsWith(QLatin1String("qt.quick.handler")) ||
               message.contains(QLatin1String("neither canceled nor released")) ||
               message.contains(QLatin1String("is not in activePoints"));
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        QtMessageHandler previous = nullptr;
        {
            const std::lock_guard lock(mutex());
            previous = before();
            if (type != QtDebugMsg && type != QtInfoMsg)
                for (QtWarnings* self : live())
                    if (!self->keep_ || self->keep_(context.category, message))
                        self->seen_.push_back(std::string(context.category ? context.category : "") + ": " +
                                              message.toStdString());
        }
        if (previous) previous(type, context, message);
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<QtWarnings*>& live() {
        static std::vector<QtWarnings*> all;
        return all;
    }
    static QtMessageHandler& before() {
        static QtMessageHandler h = nullptr;
        return h;
    }

    Filter keep_;
    std::vector<std::string> seen_;
};

}  // namespace app::testing
