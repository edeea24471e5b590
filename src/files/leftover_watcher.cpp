#include "files/leftover_watcher.h"

#if defined(__unix__) || defined(__APPLE__)
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace app {
namespace {

// A process started again as a watcher finds its end of the socket here.
constexpr const char* kWatcherVariable = "VC_LEFTOVER_WATCHER";
constexpr int kWatcherSocket = 3;

[[noreturn]] void watch(int from);
FinishSettings finishSettings = nullptr;

// The application's end of the socket, and what it says: one message a name,
// '+' or '-' before the absolute path; or a settings save, 'S' before the path,
// a NUL and the entries as lines of key=value, and 's' before the path once it
// has come back. What is still on its way is kept here too: a watcher that has
// gone (killed: a player who took it for a stray process, the system out of
// memory) is noticed when a message cannot reach it, or at the end of the
// process, and another is started and told all of it; where none can be, the
// process removes its files itself as it ends.
class Leftovers {
public:
    static Leftovers& get() {
        // Never destroyed: a writer may outlive the destructors of the end.
        static Leftovers* const leftovers = new Leftovers;
        return *leftovers;
    }
    void watchedBy(int socket, pid_t watcher) {
        std::lock_guard<std::mutex> hold(m_);
        socket_ = socket;
        watcher_ = watcher;
    }
    void tell(char what, std::string text) {
        if (!text.starts_with('/')) {
            char here[PATH_MAX];
            if (!::getcwd(here, sizeof here)) return;
            text.insert(0, std::string(here) + '/');
        }
        std::lock_guard<std::mutex> hold(m_);
        if (socket_ == kNever) return;
        remember(what, text);
        if (socket_ >= 0 && send(what + text)) return;
        restart();
    }
    // At the end of the process: a watcher that has gone is replaced now, or,
    // where none can be, what is on its way is removed here.
    void atEnd() {
        std::lock_guard<std::mutex> hold(m_);
        if (socket_ == kNever) return;
        pollfd gone{socket_, 0, 0};
        if (socket_ >= 0 && (::poll(&gone, 1, 0) == 0 || !(gone.revents & (POLLHUP | POLLERR)))) return;
        if (restart()) return;
        for (const auto& [key, message] : onItsWay_)
            if (message[0] == '+') ::unlink(message.c_str() + 1);
    }

private:
    static constexpr int kNever = -1;  // no watcher was started: nothing is kept
    static constexpr int kGone = -2;   // the watcher has gone and none could take its place

    // A message opens what its closing one ends ('+' and '-', a capital letter
    // and its small one), both keyed by their text up to a NUL.
    void remember(char what, const std::string& text) {
        const std::string key = text.substr(0, text.find('\0'));
        if (what == '+' || (what >= 'A' && what <= 'Z')) onItsWay_[std::string(1, what) + key] = what + text;
        else if (what == '-') onItsWay_.erase('+' + key);
        else if (what >= 'a' && what <= 'z')
            onItsWay_.erase(std::string(1, static_cast<char>(what - 'a' + 'A')) + key);
    }
    bool send(const std::string& message) {
        ssize_t sent;
        do sent = ::send(socket_, message.data(), message.size(), MSG_NOSIGNAL);
        while (sent < 0 && errno == EINTR);
        return sent >= 0;
    }
    // Starts another watcher (the application's program again, which becomes
    // one at its start) and tells it all that is on its way.
    bool restart() {
        if (socket_ >= 0) ::close(socket_);
        socket_ = kGone;
        if (watcher_ > 0) ::waitpid(watcher_, nullptr, WNOHANG);  // the one that has gone
        watcher_ = -1;
#ifdef __linux__
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return false;
        // Its end at kWatcherSocket without close-on-exec: dup2 to another number clears it.
        int theirs = ends[1];
        if (theirs == kWatcherSocket) theirs = ::fcntl(ends[1], F_DUPFD_CLOEXEC, kWatcherSocket + 1);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, theirs, kWatcherSocket);
        std::vector<std::string> variables{std::string(kWatcherVariable) + '=' + std::to_string(kWatcherSocket)};
        for (char** e = environ; *e; ++e)
            if (!std::string(*e).starts_with(std::string(kWatcherVariable) + '=')) variables.emplace_back(*e);
        std::vector<char*> env;
        for (std::string& v : variables) env.push_back(v.data());
        env.push_back(nullptr);
        char program[] = "/proc/self/exe";
        // Named in the process list as the program it is.
        char name[PATH_MAX] = {};
        if (::readlink(program, name, sizeof name - 1) <= 0) std::snprintf(name, sizeof name, "%s", program);
        char* argv[] = {name, nullptr};
        pid_t pid = -1;
        const bool started = ::posix_spawn(&pid, program, &actions, nullptr, argv, env.data()) == 0;
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        if (theirs != ends[1]) ::close(theirs);
        if (!started) {
            ::close(ends[0]);
            return false;
        }
        socket_ = ends[0];
        watcher_ = pid;
        for (const auto& [key, message] : onItsWay_)
            if (!send(message)) return false;
        return true;
#else
        return false;
#endif
    }

    std::mutex m_;
    int socket_ = kNever;
    pid_t watcher_ = -1;
    std::map<std::string, std::string> onItsWay_;  // the messages that opened what is on its way
};

std::string linesOf(const std::vector<settings_file::Entry>& entries) {
    std::string lines;
    for (const settings_file::Entry& e : entries) lines += e.key + '=' + e.value + '\n';
    return lines;
}

// (A key is a plain name; a value as the store's file holds it has no line break.)
std::vector<settings_file::Entry> entriesOf(const std::string& lines) {
    std::vector<settings_file::Entry> entries;
    for (std::size_t at = 0, end; (end = lines.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::size_t equals = lines.find('=', at);
        if (equals < end)
            entries.push_back({lines.substr(at, equals - at), lines.substr(equals + 1, end - equals - 1)});
    }
    return entries;
}

// The watcher's life: keeps the names and the settings saves it is told and,
// once the application's end of the socket closes, removes the files still on
// their way and finishes the saves, then ends.
[[noreturn]] void watch(int from) {
    ::setsid();
    for (int s : {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGPIPE}) ::signal(s, SIG_IGN);
    // Nothing of the application kept open: its console, its files.
    if (from > 0) ::close_range(0, static_cast<unsigned>(from - 1), 0);
    ::close_range(static_cast<unsigned>(from + 1), ~0U, 0);
    std::set<std::string> paths;
    std::map<std::string, std::string> settings;  // by the store's file: the entries' lines
    std::vector<char> message(PATH_MAX + 4096);
    for (;;) {
        const ssize_t n = ::recv(from, message.data(), message.size(), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        const std::string text(message.data() + 1, static_cast<std::size_t>(n - 1));
        const std::size_t nul = text.find('\0');
        switch (message[0]) {
        case '+': paths.insert(text); break;
        case '-': paths.erase(text); break;
        case 'S':
            if (nul != std::string::npos) settings[text.substr(0, nul)] = text.substr(nul + 1);
            break;
        case 's': settings.erase(text); break;
        }
    }
    for (const std::string& p : paths) ::unlink(p.c_str());
    if (finishSettings)
        for (const auto& [file, lines] : settings) finishSettings(file, entriesOf(lines));
    ::_exit(0);
}

}  // namespace

void startLeftoverWatcher(FinishSettings finish) {
    finishSettings = finish;
    // Started again to take a gone watcher's place (Leftovers::restart).
    if (const char* variable = std::getenv(kWatcherVariable)) {
        const int from = std::atoi(variable);
        ::unsetenv(kWatcherVariable);
        struct stat st {};
        if (from > 2 && ::fstat(from, &st) == 0 && S_ISSOCK(st.st_mode)) watch(from);
    }
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return;
    const pid_t pid = ::fork();
    if (pid == 0) watch(ends[1]);
    ::close(ends[1]);
    if (pid < 0) {
        ::close(ends[0]);
        return;
    }
    Leftovers::get().watchedBy(ends[0], pid);
    std::atexit([] { Leftovers::get().atEnd(); });
}

void watchLeftover(const std::string& path) { Leftovers::get().tell('+', path); }
void forgetLeftover(const std::string& path) { Leftovers::get().tell('-', path); }
void watchSettings(const std::string& path, const std::vector<settings_file::Entry>& entries) {
    Leftovers::get().tell('S', path + '\0' + linesOf(entries));
}
void settingsSettled(const std::string& path) { Leftovers::get().tell('s', path); }

}  // namespace app

#else

namespace app {
void startLeftoverWatcher(FinishSettings) {}
void watchLeftover(const std::string&) {}
void forgetLeftover(const std::string&) {}
void watchSettings(const std::string&, const std::vector<settings_file::Entry>&) {}
void settingsSettled(const std::string&) {}
}  // namespace app

#endif
