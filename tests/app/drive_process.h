#pragma once
// The driver as a process of its own, offscreen: a script on its input, what it
// printed (both channels) in a file; and whether its own thread has ended while
// a thread that the system holds in a file call keeps the process.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The driver started with posix_spawn, not QProcess: QProcess's child runs in
// this process's memory until it runs the program (a clone with CLONE_VM), and
// under the thread sanitizer that child runs the sanitizer's after-fork hook
// there. The hook lets go of the sanitizer's thread registry a second time, so
// a thread this process starts afterwards can find the registry torn.
// posix_spawn's child runs none of it.
class DriveProcess {
public:
    // `args` go before the script's "-"; `env` is added to this process's environment.
    // With `moreToCome` the script goes on with more() until endScript().
    explicit DriveProcess(const std::string& script, QStringList args = {},
                          const std::map<QString, QString>& env = {}, bool moreToCome = false) {
        qtApp();
        noCoreFiles();
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        // Under the address sanitizer the leak check at exit stops every thread
        // first, and one in a hung file call never stops: the check would hold
        // the process, not the driver.
        const QString asan = e.value(QStringLiteral("ASAN_OPTIONS"));
        e.insert(QStringLiteral("ASAN_OPTIONS"), asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
        for (const auto& [name, value] : env) e.insert(name, value);
        std::vector<QByteArray> variables, words{QByteArrayLiteral(VC_DRIVE_PROGRAM)};
        for (const QString& v : e.toStringList()) variables.push_back(v.toLocal8Bit());
        for (const QString& a : args << QStringLiteral("-")) words.push_back(QFile::encodeName(a));
        const std::vector<char*> envp = pointers(variables), argv = pointers(words);

        // The script through a socket, written with MSG_NOSIGNAL: a driver that
        // has gone does not end the test with SIGPIPE. Both ends close on exec,
        // so a driver started meanwhile holds none (the script's end would never
        // come); the child's own copy as its input is kept.
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
        const QByteArray out = QFile::encodeName(dir_.filePath(QStringLiteral("out.txt")));
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
        ::posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // The signals as a terminal gives them (a test run in the background
        // ignores Ctrl+C's), none blocked; SIGPIPE's default as well, which a
        // library of this process may have ignored.
        posix_spawnattr_t attributes;
        ::posix_spawnattr_init(&attributes);
        sigset_t defaults, none;
        ::sigemptyset(&defaults);
        for (int s : {SIGINT, SIGHUP, SIGTERM, SIGPIPE}) ::sigaddset(&defaults, s);
        ::sigemptyset(&none);
        ::posix_spawnattr_setsigdefault(&attributes, &defaults);
        ::posix_spawnattr_setsigmask(&attributes, &none);
        ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        started_ = ::posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data()) == 0;
        ::posix_spawnattr_destroy(&attributes);
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        input_ = ends[0];
        more(script);
        if (!moreToCome) endScript();
    }
    ~DriveProcess() {
        endScript();
        if (running()) kill();
    }
    DriveProcess(const DriveProcess&) = delete;
    DriveProcess& operator=(const DriveProcess&) = delete;

    void more(const std::string& script) {
        for (std::size_t at = 0; input_ >= 0 && at < script.size();) {
            const ssize_t sent = ::send(input_, script.data() + at, script.size() - at, MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR) continue;
            if (sent <= 0) return;  // it has gone: its end says why
            at += static_cast<std::size_t>(sent);
        }
    }
    void endScript() {
        if (input_ >= 0) ::close(std::exchange(input_, -1));
    }

    bool started() const { return started_; }
    qint64 pid() const { return started_ ? pid_ : 0; }
    // Waits for its end, at most `ms`; false when it did not come (and the
    // process is killed). An end already seen counts.
    bool finish(int ms) {
        if (reaped(ms)) return true;
        kill();
        return false;
    }
    bool endedWell() const { return ended_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 0; }
    // How it ended, for a failure's message.
    std::string howEnded() const {
        if (!ended_) return "still running";
        return WIFEXITED(status_) ? "exit code " + std::to_string(WEXITSTATUS(status_))
                                  : std::string("signal ") + ::strsignal(WTERMSIG(status_));
    }
    std::string printed() const {
        QFile out(dir_.filePath(QStringLiteral("out.txt")));
        return out.open(QIODevice::ReadOnly) ? out.readAll().toStdString() : std::string();
    }

private:
    // A crash a test makes leaves no core file. posix_spawn cannot set a limit
    // for the child alone, so this process's own soft limit is lowered once,
    // and every child inherits it (this process's crashes leave none either).
    // What exec takes: the strings' own bytes, then a null.
    static std::vector<char*> pointers(std::vector<QByteArray>& strings) {
        std::vector<char*> all;
        for (QByteArray& s : strings) all.push_back(s.data());
        all.push_back(nullptr);
        return all;
    }
    static void noCoreFiles() {
        static const bool once = [] {
            rlimit core{};
            ::getrlimit(RLIMIT_CORE, &core);
            core.rlim_cur = 0;
            return ::setrlimit(RLIMIT_CORE, &core) == 0;
        }();
        (void)once;
    }
    bool running() {
        if (!started_ || ended_) return false;
        if (::waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
        return !ended_;
    }
    // Whether it has ended, waiting at most `ms`: no child of this process
    // wakes a wait for one pid, so it looks again every few milliseconds.
    bool reaped(int ms) {
        QElapsedTimer waited;
        waited.start();
        while (running() && waited.elapsed() < ms) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return !running();
    }
    // A thread held in a hung file call keeps a killed process until the file
    // system answers: the wait for it is bounded.
    void kill() {
        ::kill(pid_, SIGKILL);
        reaped(5000);
    }

    QTemporaryDir dir_;
    bool started_ = false, ended_ = false;
    pid_t pid_ = 0;
    int input_ = -1;
    int status_ = 0;
};

// Waits until `what` holds, or the driver's own thread has ended (then it never
// will): whether it holds. The bound only ends a wait on a driver that hangs.
template <class What>
bool whileRunning(const DriveProcess& drive, What what, int safetyMs = 300000) {
    waitUntil([&] { return what() || mainThreadEnded(drive.pid()); }, safetyMs);
    return what();
}

}  // namespace app::testing
