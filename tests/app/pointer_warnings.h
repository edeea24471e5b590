#pragma once
// Qt's warnings about its own pointer bookkeeping, collected while one of these
// lives: a pointer handler still holding a finger that was neither cancelled
// nor released, a point the device no longer knows. Each is also passed on to
// the handler that was there before.
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>
#include <mutex>
#include <string>
#include <vector>

namespace app::testing {

class PointerWarnings {
public:
    PointerWarnings() {
        const std::lock_guard lock(mutex());
        previous_ = qInstallMessageHandler(&PointerWarnings::handle);
        current() = this;
    }
    ~PointerWarnings() {
        const std::lock_guard lock(mutex());
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    PointerWarnings(const PointerWarnings&) = delete;
    PointerWarnings& operator=(const PointerWarnings&) = delete;

    std::vector<std::string> seen() const {
        const std::lock_guard lock(mutex());
        return seen_;
    }

    // Whether the message is one of them: by its category, or its words where
    // Qt gives it none.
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
            if (PointerWarnings* self = current()) {
                previous = self->previous_;
                if (type != QtDebugMsg && type != QtInfoMsg && isPointerWarning(context.category, message))
                    self->seen_.push_back(message.toStdString());
            }
        }
        if (previous) previous(type, context, message);
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static PointerWarnings*& current() {
        static PointerWarnings* p = nullptr;
        return p;
    }

    QtMessageHandler previous_ = nullptr;
    std::vector<std::string> seen_;
};

}  // namespace app::testing
