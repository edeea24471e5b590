#include "app/leftover_watcher.h"

#if defined(__unix__) || defined(__APPLE__)
#include <cerrno>
#include <climits>
#include <csignal>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace app {
namespace {

// The application's end of the socket, and what it says: one message a name,
// '+' or '-' before the absolute path; or a settings save, 'S' before the path,
// a NUL and the entries as lines of key=value, and 's' before the path once it
// has come back.
class Leftovers {
public:
    static Leftovers& get() {
        // Never destroyed: a writer may outlive the destructors of the end.
        static Leftovers* const leftovers = new Leftovers;
        return *leftovers;
    }
    void watchedBy(int socket) {
        std::lock_guard<std::mutex> hold(m_);
        socket_ = socket;
    }
    void tell(char what, std::string path) {
        if (!path.starts_with('/')) {
            char here[PATH_MAX];
            if (!::getcwd(here, sizeof here)) return;
            path.insert(0, std::string(here) + '/');
        }
        path.insert(path.begin(), what);
        std::lock_guard<std::mutex> hold(m_);
        if (socket_ < 0) return;
        ssize_t sent;
        do sent = ::send(socket_, path.data(), path.size(), MSG_NOSIGNAL);
        while (sent < 0 && errno == EINTR);
    }

private:
    std::mutex m_;
    int socket_ = -1;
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
        if (equals < end) entries.push_back({lines.substr(at, equals - at), lines.substr(equals + 1, end - equals - 1)});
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
    for (const auto& [file, lines] : settings) settings_file::save(file, entriesOf(lines));
    ::_exit(0);
}

}  // namespace

void startLeftoverWatcher() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return;
    const pid_t pid = ::fork();
    if (pid == 0) watch(ends[1]);
    ::close(ends[1]);
    if (pid < 0) ::close(ends[0]);
    else Leftovers::get().watchedBy(ends[0]);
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
void startLeftoverWatcher() {}
void watchLeftover(const std::string&) {}
void forgetLeftover(const std::string&) {}
void watchSettings(const std::string&, const std::vector<settings_file::Entry>&) {}
void settingsSettled(const std::string&) {}
}  // namespace app

#endif
