#include "files/leftover_watcher.h"

#if defined(__unix__) || defined(__APPLE__)
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include "share/shown_text.h"

extern char** environ;

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// A process started again as a watcher finds its end of the socket here.
constexpr const char* kWatcherVariable = "VC_LEFTOVER_WATCHER";
constexpr int kWatcherSocket = 3;
// ... and the program's name, which it takes (a program started through
// /proc/self/exe is named "exe").
constexpr const char* kNameVariable = "VC_LEFTOVER_WATCHER_NAME";
// Set in the application's environment, a watcher started again ends before it
// watches, as one whose libraries have gone does (the tests' stand-in).
constexpr const char* kStartFailsVariable = "VC_LEFTOVER_WATCHER_START_FAILS";
// The watcher's one word to the application: it is in its loop, watching.
constexpr char kWatching = '!';
// How long a watcher started again has to say so. The program's start (its
// libraries loaded) takes well under a second, a few on a busy machine or under
// a sanitizer. Only the keeper thread waits so long, and the process's end
// while a start is on its way; never the window.
constexpr auto kHelloBound = std::chrono::seconds(10);
// Watchers killed before they say they watch (every process of the program
// killed again, the system out of memory): at most so many started in a row,
// the first at once, each later one after twice the pause before it.
constexpr int kMostUnheard = 5;
constexpr auto kFirstPause = std::chrono::milliseconds(250);

// What the application tells the watcher: one message a letter, then the
// absolute path; a settings save's path is followed by a NUL and its entries as
// lines of key=value.
enum class Tell : char {
    Watch = '+',   // a file on its way: removed at the end unless forgotten
    Forget = '-',  // that file is renamed, gone or never made
    Save = 'S',    // a settings save on its way, with the entries it sets
    Saved = 's',   // that save has come back
    Found = 'F',   // the store's file as this process last found it (settingsFound)
};
// The message that ends what another opened.
constexpr std::pair<Tell, Tell> kEnds[] = {{Tell::Forget, Tell::Watch}, {Tell::Saved, Tell::Save}};

[[noreturn]] void watch(int from);
FinishSettings finishSettings = nullptr;

// What the watcher finishes once the application has gone: given up at a SIGTERM.
io::Abandon finishing;
volatile std::sig_atomic_t terminated = 0;
void onTerminate(int) {
    terminated = 1;
    finishing.giveUp();
}

// The application's side. What is on its way is kept here as well as told, so
// that a watcher that has gone (killed: a player who took it for a stray
// process, the system out of memory) or stopped (a debugger, a task manager's
// pause) is replaced by another told all of it.
//
// Nothing here waits on the watcher: a message is sent without waiting, and a
// socket too full to take it means a watcher that does not read, taken for gone
// and killed at once (our own child: a stopped one never acts later on what it
// was told). A thread of its own, the keeper, hears a watcher's end on the
// socket (its hang-up) and starts the next: the application's program again,
// which startLeftoverWatcher turns into a watcher. What is on its way is put in
// the new socket before it starts, so that a replacement that lives has it even
// if the application is killed while it loads; it counts as watching once it
// says so. One killed before (a signal; ours too, after kHelloBound of silence)
// is replaced again, kMostUnheard in a row at most; one that ends of itself
// first is the last: the process removes its files itself at its end. The lock
// is never held across a call that waits.
class Leftovers {
public:
    static Leftovers& get() {
        // Never destroyed: a writer may outlive the destructors of the end.
        static Leftovers* const leftovers = new Leftovers;
        return *leftovers;
    }
    // The first watcher, forked: watched from now on.
    void watchedBy(int socket, pid_t watcher) {
        if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) return;
        if (::pipe2(lostNotice_, O_CLOEXEC | O_NONBLOCK) != 0) lostNotice_[0] = lostNotice_[1] = -1;
#ifdef __linux__
        // (On the main thread, first thing in main: the program's own name.)
        ::prctl(PR_GET_NAME, name_);
#endif
        std::lock_guard<std::mutex> hold(m_);
        socket_ = socket;
        watcher_ = watcher;
        state_ = State::Starting;
        helloBy_ = Clock::now() + kHelloBound;
        try {
            std::thread([this] { keep(); }).detach();
            keeperRuns_ = true;
        } catch (const std::system_error&) {
            // None to hear it or replace it: a fork is in its loop already.
            state_ = State::Watching;
        }
    }
    // False for a file on its way told once the process has removed those itself.
    bool tell(Tell what, std::string text) {
        if (!text.starts_with('/')) {
            char here[PATH_MAX];
            if (!::getcwd(here, sizeof here)) return true;
            text.insert(0, std::string(here) + '/');
        }
        std::lock_guard<std::mutex> hold(m_);
        if (state_ == State::Never) return true;
        if (what == Tell::Watch && removedAtEnd_) return false;
        remember(what, text);
        if (!lost_ && state_ != State::Gone && !send(static_cast<char>(what) + text)) dropWatcher();
        return true;
    }
    bool lost() {
        std::lock_guard<std::mutex> hold(m_);
        return state_ == State::Gone;
    }
    int lostNotice() const { return lostNotice_[0]; }
    // At the end of the process: a watcher that has gone is replaced first or,
    // where none can be, what is on its way is removed here, and the settings
    // choices a share holds are named on the console.
    void atEnd() {
        std::vector<std::string> paths, choices;
        {
            std::unique_lock<std::mutex> hold(m_);
            if (state_ == State::Never) return;
            // (One that ended just now, before the keeper heard it.)
            pollfd gone{socket_, 0, 0};
            if (!lost_ && socket_ >= 0 && ::poll(&gone, 1, 0) > 0) dropWatcher();
            const auto watching = [&] { return state_ == State::Watching && !lost_; };
            settled_.wait_for(hold, 2 * kHelloBound, [&] { return watching() || state_ == State::Gone; });
            if (watching()) return;
            removedAtEnd_ = true;
            for (const auto& [key, message] : onItsWay_) {
                if (key.first == Tell::Watch) paths.push_back(message.substr(1));
                if (key.first == Tell::Save) {
                    std::string lines = message.substr(message.find('\0') + 1);
                    while (lines.ends_with('\n')) lines.pop_back();
                    std::replace(lines.begin(), lines.end(), '\n', ' ');
                    choices.push_back(
                        "leftover watcher: none could be started again: the choices on their way to "
                        "the settings " +
                        share::visibleFormats(key.second) + " may be lost: " + share::visibleFormats(lines) + "\n");
                }
            }
        }
        for (const std::string& line : choices) std::fputs(line.c_str(), stderr);
        if (paths.empty()) return;
        std::fputs("leftover watcher: none could be started again: the files left on their way are removed now\n",
                   stderr);
        // (One whose write a share holds waits until the share lets it go.)
        for (const std::string& p : paths) ::unlink(p.c_str());
    }

private:
    enum class State {
        Never,     // no watcher was started: nothing is kept
        Starting,  // told, not yet heard from
        Watching,  // it said it watches
        Gone,      // none could take a gone one's place
    };

    // Under m_. Keyed by what opened it and its text up to a NUL.
    void remember(Tell what, const std::string& text) {
        const std::string key = text.substr(0, text.find('\0'));
        for (const auto& [closing, opening] : kEnds) {
            if (what == closing) {
                onItsWay_.erase({opening, key});
                return;
            }
        }
        onItsWay_[{what, key}] = static_cast<char>(what) + text;
    }
    // Under m_.
    bool send(const std::string& message) {
        ssize_t sent;
        do sent = ::send(socket_, message.data(), message.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        while (sent < 0 && errno == EINTR);
        return sent >= 0;
    }
    // Under m_: the watcher is gone or does not read. Killed now, so that a
    // stopped one never acts on what it holds; the keeper does the rest.
    void dropWatcher() {
        lost_ = true;
        if (watcher_ > 0) ::kill(watcher_, SIGKILL);
        if (!keeperRuns_) return end();
        (void)!::write(wake_[1], "", 1);
        settled_.notify_all();
    }

    // The keeper thread's life: waits for the watcher's word, hears its end,
    // puts another in its place.
    void keep() {
        // The process's signals are for its other threads.
        sigset_t all;
        sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
        for (;;) {
            std::unique_lock<std::mutex> hold(m_);
            if (state_ == State::Gone) return;
            if (lost_) {
                hold.unlock();
                restartWatcher();
                continue;
            }
            const State state = state_;
            const int socket = socket_;
            const long long left = std::chrono::ceil<std::chrono::milliseconds>(helloBy_ - Clock::now()).count();
            hold.unlock();
            pollfd on[2] = {{socket, static_cast<short>(state == State::Starting ? POLLIN : 0), 0},
                            {wake_[0], POLLIN, 0}};
            const int ready =
                ::poll(on, 2, state == State::Starting ? static_cast<int>(std::clamp(left, 0LL, 3600000LL)) : -1);
            char drain[64];
            while (::read(wake_[0], drain, sizeof drain) > 0) {}
            hold.lock();
            if (lost_ || socket_ != socket || ready < 0) continue;
            if (on[0].revents & POLLIN) {
                char word = 0;
                const ssize_t got = ::recv(socket, &word, 1, MSG_DONTWAIT);
                if (got == 1 && word == kWatching) {
                    state_ = State::Watching;
                    unheard_ = 0;
                    settled_.notify_all();
                } else if (got >= 0 || (errno != EAGAIN && errno != EINTR)) {
                    dropWatcher();
                }
            }
            if (lost_) continue;
            if ((on[0].revents & (POLLHUP | POLLERR)) || (state_ == State::Starting && Clock::now() >= helloBy_))
                dropWatcher();
        }
    }
    // The watcher lost: it is reaped and another started in its place if it
    // had said it watched, or was killed before it could (a few in a row, with
    // a pause between); one that ended of itself first is the last.
    void restartWatcher() {
        pid_t gone;
        bool heard;
        int unheard;
        {
            std::lock_guard<std::mutex> hold(m_);
            gone = std::exchange(watcher_, -1);
            if (socket_ >= 0) ::close(std::exchange(socket_, -1));
            heard = state_ == State::Watching;
            unheard = unheard_;
        }
        // Killed (dropWatcher): it ends at once.
        int status = 0;
        if (gone > 0)
            while (::waitpid(gone, &status, 0) < 0 && errno == EINTR) {}
        const bool killed = gone > 0 && WIFSIGNALED(status);
        const bool again = heard || (killed && unheard < kMostUnheard);
        if (again && !heard && unheard > 0) std::this_thread::sleep_for(kFirstPause * (1 << (unheard - 1)));
        int ends[2] = {-1, -1};
        const bool paired = again && ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) == 0;
        std::unique_lock<std::mutex> hold(m_);
        lost_ = false;
        if (!paired) return end();
        socket_ = ends[0];
        state_ = State::Starting;
        ++unheard_;
        for (const auto& [key, message] : onItsWay_)
            if (!send(message)) lost_ = true;
        const bool told = !lost_;
        hold.unlock();
        const pid_t started = told ? spawn(ends[1], name_) : -1;
        ::close(ends[1]);
        hold.lock();
        if (started < 0) return end();
        watcher_ = started;
        helloBy_ = Clock::now() + kHelloBound;
        if (lost_) ::kill(watcher_, SIGKILL);
    }
    // Under m_: no watcher from now on.
    void end() {
        if (socket_ >= 0) ::close(std::exchange(socket_, -1));
        state_ = State::Gone;
        if (lostNotice_[1] >= 0) (void)!::write(lostNotice_[1], "", 1);
        settled_.notify_all();
    }
    // The application's program again, as a watcher on `theirs` named `name`:
    // its pid, or -1 where it cannot be started.
    static pid_t spawn(int theirs, const char* name) {
#ifdef __linux__
        // Its end at kWatcherSocket without close-on-exec: dup2 to another number clears it.
        const int at = theirs == kWatcherSocket ? ::fcntl(theirs, F_DUPFD_CLOEXEC, kWatcherSocket + 1) : theirs;
        if (at < 0) return -1;
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, at, kWatcherSocket);
        // Not the keeper's blocked signals.
        posix_spawnattr_t attributes;
        ::posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        ::posix_spawnattr_setsigmask(&attributes, &none);
        ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
        std::vector<std::string> variables{std::string(kWatcherVariable) + '=' + std::to_string(kWatcherSocket),
                                           std::string(kNameVariable) + '=' + name};
        for (char** e = environ; *e; ++e) {
            const std::string_view v(*e);
            if (!v.starts_with(std::string(kWatcherVariable) + '=') &&
                !v.starts_with(std::string(kNameVariable) + '='))
                variables.emplace_back(v);
        }
        std::vector<char*> env;
        for (std::string& v : variables) env.push_back(v.data());
        env.push_back(nullptr);
        // The running program, whatever lies at its path now (a file replaced
        // since is never run); its path as its first word.
        char program[] = "/proc/self/exe";
        char path[PATH_MAX] = {};
        if (::readlink(program, path, sizeof path - 1) <= 0) std::snprintf(path, sizeof path, "%s", program);
        char* argv[] = {path, nullptr};
        pid_t pid = -1;
        const bool started = ::posix_spawn(&pid, program, &actions, &attributes, argv, env.data()) == 0;
        ::posix_spawnattr_destroy(&attributes);
        ::posix_spawn_file_actions_destroy(&actions);
        if (at != theirs) ::close(at);
        return started ? pid : -1;
#else
        (void)theirs;
        (void)name;
        return -1;
#endif
    }

    std::mutex m_;
    std::condition_variable settled_;  // a watcher heard from, or none left
    State state_ = State::Never;
    bool lost_ = false;          // the watcher is gone or does not read: the keeper replaces it
    bool keeperRuns_ = false;    // the keeper thread runs
    bool removedAtEnd_ = false;  // none watching at the end: what was on its way is removed here
    int unheard_ = 0;            // watchers started in a row that have not said they watch
    int socket_ = -1;
    pid_t watcher_ = -1;
    Clock::time_point helloBy_;
    char name_[17] = {};                                            // the program's, as the first watcher has it
    int wake_[2] = {-1, -1};                                        // dropWatcher() wakes the keeper
    int lostNotice_[2] = {-1, -1};                                  // written to once none is left
    std::map<std::pair<Tell, std::string>, std::string> onItsWay_;  // the messages that opened what is on its way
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

// A Found as a message carries it: its numbers in a line.
std::string formatFound(const settings_file::Found& f) {
    std::ostringstream out;
    out << f.exists << ' ' << f.dev << ' ' << f.ino << ' ' << f.size << ' ' << f.mtime << ' ' << f.ctime << ' '
        << f.leavesHash;
    return out.str();
}
std::optional<settings_file::Found> parseFound(const std::string& text) {
    settings_file::Found f;
    std::istringstream in(text);
    if (!(in >> f.exists >> f.dev >> f.ino >> f.size >> f.mtime >> f.ctime >> f.leavesHash)) return std::nullopt;
    return f;
}

// The watcher's life: says it watches, keeps the names and the settings saves
// it is told and, once the application's end of the socket closes, removes the
// files still on their way and finishes the saves, then ends.
[[noreturn]] void watch(int from) {
    ::setsid();
    for (int s : {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGPIPE}) ::signal(s, SIG_IGN);
    // Nothing of the application kept open (its input, its files) but its
    // console's error channel, where the watcher says what it leaves undone.
    for (int f = 0; f < from; ++f)
        if (f != STDERR_FILENO) ::close(f);
    ::close_range(static_cast<unsigned>(from + 1), ~0U, 0);
    // (An application already gone has what it told waiting all the same.)
    (void)!::send(from, &kWatching, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    std::set<std::string> paths;
    std::map<std::string, std::string> settings;  // by the store's file: the entries' lines
    std::map<std::string, settings_file::Found> found;
    std::vector<char> message(PATH_MAX + 4096);
    for (;;) {
        const ssize_t n = ::recv(from, message.data(), message.size(), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        const std::string text(message.data() + 1, static_cast<std::size_t>(n - 1));
        const std::size_t nul = text.find('\0');
        switch (static_cast<Tell>(message[0])) {
        case Tell::Watch: paths.insert(text); break;
        case Tell::Forget: paths.erase(text); break;
        case Tell::Save:
            if (nul != std::string::npos) settings[text.substr(0, nul)] = text.substr(nul + 1);
            break;
        case Tell::Saved: settings.erase(text); break;
        case Tell::Found:
            if (nul == std::string::npos) break;
            if (const auto f = parseFound(text.substr(nul + 1))) found[text.substr(0, nul)] = *f;
            break;
        }
    }
    // Nobody is left to be told: an interrupted call is asked again at the slow
    // pace at once. A SIGTERM gives up what is left (a second one ends it).
    finishing.tell();
    struct sigaction to {};
    to.sa_handler = onTerminate;
    sigemptyset(&to.sa_mask);
    to.sa_flags = SA_RESETHAND;
    ::sigaction(SIGTERM, &to, nullptr);
    for (const std::string& p : paths) io::again(finishing, [&] { return ::unlink(p.c_str()); });
    if (finishSettings) {
        for (const auto& [file, lines] : settings) {
            const auto f = found.find(file);
            finishSettings(file, entriesOf(lines), f == found.end() ? nullptr : &f->second, finishing);
        }
    }
    if (terminated) std::fputs("leftover watcher: quitting on SIGTERM\n", stderr);
    ::_exit(0);
}

}  // namespace

void startLeftoverWatcher(FinishSettings finish) {
    finishSettings = finish;
    // Started again to take a gone watcher's place (Leftovers::restartWatcher):
    // a watcher, named as the first, or nothing.
    if (const char* variable = std::getenv(kWatcherVariable)) {
        const int from = std::atoi(variable);
        ::unsetenv(kWatcherVariable);
#ifdef __linux__
        if (const char* name = std::getenv(kNameVariable)) ::prctl(PR_SET_NAME, name);
#endif
        ::unsetenv(kNameVariable);
        struct stat st {};
        if (!std::getenv(kStartFailsVariable) && from > 2 && ::fstat(from, &st) == 0 && S_ISSOCK(st.st_mode))
            watch(from);
        ::_exit(127);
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

bool watchLeftover(const std::string& path) { return Leftovers::get().tell(Tell::Watch, path); }
void forgetLeftover(const std::string& path) { Leftovers::get().tell(Tell::Forget, path); }
void watchSettings(const std::string& path, const std::vector<settings_file::Entry>& entries) {
    Leftovers::get().tell(Tell::Save, path + '\0' + linesOf(entries));
}
void settingsSettled(const std::string& path) { Leftovers::get().tell(Tell::Saved, path); }
void settingsFound(const std::string& path, const settings_file::Found& found) {
    Leftovers::get().tell(Tell::Found, path + '\0' + formatFound(found));
}
bool leftoverWatcherLost() { return Leftovers::get().lost(); }
int leftoverWatcherLostNotice() { return Leftovers::get().lostNotice(); }

}  // namespace app

#else

namespace app {
void startLeftoverWatcher(FinishSettings) {}
bool watchLeftover(const std::string&) { return true; }
void forgetLeftover(const std::string&) {}
void watchSettings(const std::string&, const std::vector<settings_file::Entry>&) {}
void settingsSettled(const std::string&) {}
void settingsFound(const std::string&, const settings_file::Found&) {}
bool leftoverWatcherLost() { return false; }
int leftoverWatcherLostNotice() { return -1; }
}  // namespace app

#endif
