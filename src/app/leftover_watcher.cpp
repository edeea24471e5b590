#include "app/leftover_watcher.h"

#if defined(__unix__) || defined(__APPLE__)
#include <cerrno>
#include <climits>
#include <csignal>
#include <mutex>
#include <set>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace app {
namespace {

// The application's end of the socket, and what it says: one message a name,
// '+' or '-' before the absolute path.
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

// The watcher's life: keeps the names it is told and, once the application's
// end of the socket closes, removes those still on their way, then ends.
[[noreturn]] void watch(int from) {
    ::setsid();
    for (int s : {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGPIPE}) ::signal(s, SIG_IGN);
    // Nothing of the application kept open: its console, its files.
    if (from > 0) ::close_range(0, static_cast<unsigned>(from - 1), 0);
    ::close_range(static_cast<unsigned>(from + 1), ~0U, 0);
    std::set<std::string> paths;
    std::vector<char> message(PATH_MAX + 2);
    for (;;) {
        const ssize_t n = ::recv(from, message.data(), message.size(), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        const std::string path(message.data() + 1, static_cast<std::size_t>(n - 1));
        if (message[0] == '+') paths.insert(path);
        else paths.erase(path);
    }
    for (const std::string& p : paths) ::unlink(p.c_str());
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

}  // namespace app

#else

namespace app {
void startLeftoverWatcher() {}
void watchLeftover(const std::string&) {}
void forgetLeftover(const std::string&) {}
}  // namespace app

#endif
