#pragma once
// The driver as a process of its own, offscreen: a script on its input, what it
// printed (both channels) in a file; and whether its own thread has ended while
// a thread that the system holds in a file call keeps the process.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <map>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/resource.h>

#include "drive/lib/driver.h"

namespace app::testing {

// Whether the process's own thread has ended: the process is gone, or only a
// thread that the system holds in a file call is left of it.
inline bool mainThreadEnded(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.size() < close + 3 || line.at(close + 2) == 'Z' || line.at(close + 2) == 'X';
}

// The pids of the processes whose parent is `pid` (a driver's watcher).
inline std::vector<qint64> childrenOf(qint64 pid) {
    std::vector<qint64> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 child = entry.toLongLong(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> after = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (after.size() > 1 && after[1].toLongLong() == pid) children.push_back(child);
    }
    return children;
}

class DriveProcess {
public:
    // `args` go before the script's "-"; `env` is added to this process's environment.
    // With `moreToCome` the script goes on with more() until endScript().
    explicit DriveProcess(const std::string& script, QStringList args = {},
                          const std::map<QString, QString>& env = {}, bool moreToCome = false) {
        qtApp();
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        // Under the address sanitizer the leak check at exit stops every thread
        // first, and one in a hung file call never stops: the check would hold
        // the process, not the driver.
        const QString asan = e.value(QStringLiteral("ASAN_OPTIONS"));
        e.insert(QStringLiteral("ASAN_OPTIONS"), asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
        for (const auto& [name, value] : env) e.insert(name, value);
        process_.setProcessEnvironment(e);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.setStandardOutputFile(dir_.filePath(QStringLiteral("out.txt")));
        // The signals as a terminal gives them (a test run in the background
        // ignores Ctrl+C's), and no core file from a crash a test makes.
        process_.setChildProcessModifier([] {
            for (int s : {SIGINT, SIGHUP, SIGTERM}) ::signal(s, SIG_DFL);
            const rlimit none{0, 0};
            ::setrlimit(RLIMIT_CORE, &none);
        });
        process_.start(QStringLiteral(VC_DRIVE_PROGRAM), args << QStringLiteral("-"));
        started_ = process_.waitForStarted();
        pid_ = process_.processId();
        more(script);
        if (!moreToCome) endScript();
    }
    ~DriveProcess() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished(5000);
    }

    void more(const std::string& script) {
        process_.write(QByteArray::fromStdString(script));
        process_.waitForBytesWritten();
    }
    void endScript() { process_.closeWriteChannel(); }

    bool started() const { return started_; }
    qint64 pid() const { return pid_; }
    // Waits for its end, at most `ms`; false when it did not come (and the
    // process is killed).
    bool finish(int ms) {
        // An end already seen (while a wait ran the event loop) is not waited for again.
        if (process_.state() == QProcess::NotRunning || process_.waitForFinished(ms)) return true;
        process_.kill();
        process_.waitForFinished(5000);
        return false;
    }
    bool endedWell() const { return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0; }
    std::string printed() const {
        QFile out(dir_.filePath(QStringLiteral("out.txt")));
        return out.open(QIODevice::ReadOnly) ? out.readAll().toStdString() : std::string();
    }

private:
    QTemporaryDir dir_;
    QProcess process_;
    bool started_ = false;
    qint64 pid_ = 0;
};

// Waits until `what` holds, or the driver's own thread has ended (then it never
// will): whether it holds. The bound only ends a wait on a driver that hangs.
template <class What>
bool whileRunning(const DriveProcess& drive, What what, int safetyMs = 300000) {
    waitUntil([&] { return what() || mainThreadEnded(drive.pid()); }, safetyMs);
    return what();
}

}  // namespace app::testing
