// The driver's script reader: lines of a script, each a command the session
// runs (session.h), with the run's arguments put in. Before each, what has
// come meanwhile is delivered; a script read from a pipe or a terminal keeps
// the window going while its next line has not come.
#include "drive/lib/drive.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <poll.h>
#include <unistd.h>

#include "drive/lib/session.h"

namespace app::drive {
namespace {

// Replaces $1 ... $9 with the run's arguments.
std::string substitute(const std::string& line, const std::vector<std::string>& args) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '$' && i + 1 < line.size() && line[i + 1] >= '1' && line[i + 1] <= '9') {
            std::size_t n = static_cast<std::size_t>(line[i + 1] - '1');
            if (n >= args.size()) fail("no argument $" + std::string(1, line[i + 1]) + " was given");
            out += args[n];
            ++i;
        } else {
            out += line[i];
        }
    }
    return out;
}

// One line of a script: its command run, a failure thrown.
void runLine(Session& session, std::string line, const std::vector<std::string>& args) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string rest = substitute(line, args);
    std::string command = word(rest);
    if (command.empty() || command[0] == '#') return;
    session.deliver();
    session.exec(command, rest);
    if (session.quitting()) return;
    session.checkDialogs();
}

// Every line `next` gives, until it gives none or a signal quits the
// application; 1 at the first that cannot run.
int runAll(Session& session, const std::function<std::optional<std::string>()>& next, std::ostream& out,
           const std::vector<std::string>& args) {
    int number = 0;
    for (std::optional<std::string> line; !session.quitting() && (line = next());) {
        ++number;
        try {
            runLine(session, *line, args);
        } catch (const Failure& f) {
            out << "error: line " << number << ": " << f.why << std::endl;
            return 1;
        }
        out.flush();
    }
    return 0;
}

// The lines of a script read from a file descriptor. While the next has not
// come, the window goes on as a player's does: what arrives is delivered (a
// late answer, a timer, a signal that quits, which ends the wait), and what
// that prints is sent on as it comes.
class DescriptorLines {
public:
    DescriptorLines(int fd, std::ostream& out) : fd_(fd), out_(out) {}

    // The next line; none at the script's end, once `stop` holds, or when
    // the script cannot be read (why()).
    std::optional<std::string> next(const std::function<bool()>& stop) {
        for (;;) {
            if (const auto end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            if (ended_) {
                if (buffer_.empty()) return std::nullopt;
                return std::exchange(buffer_, {});
            }
            if (!readable()) {
                const QSocketNotifier wakes(static_cast<qintptr>(fd_), QSocketNotifier::Read);
                while (!readable() && !stop()) {
                    testing::waitForEvents();
                    out_.flush();
                }
            }
            if (stop()) return std::nullopt;
            char chunk[4096];
            const ssize_t got = ::read(fd_, chunk, sizeof chunk);
            if (got > 0) {
                buffer_.append(chunk, static_cast<std::size_t>(got));
            } else if (got == 0) {
                ended_ = true;
            } else if (errno != EINTR && errno != EAGAIN) {
                why_ = std::strerror(errno);
                ended_ = true;
                buffer_.clear();
            }
        }
    }
    const std::string& why() const { return why_; }

private:
    // Whether a read would not wait: a line, the end, or an error to tell.
    bool readable() const {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }

    int fd_;
    std::ostream& out_;
    std::string buffer_;
    bool ended_ = false;
    std::string why_;
};

}  // namespace

int run(std::istream& script, std::ostream& out, const Options& options) {
    Session session(out, options);
    return runAll(
        session,
        [&]() -> std::optional<std::string> {
            std::string line;
            if (!std::getline(script, line)) return std::nullopt;
            return line;
        },
        out, options.args);
}

int run(int fd, std::ostream& out, const Options& options) {
    Session session(out, options);
    DescriptorLines lines(fd, out);
    const int status = runAll(
        session, [&] { return lines.next([&] { return session.quitting(); }); }, out, options.args);
    if (status != 0 || lines.why().empty()) return status;
    out << "error: cannot read the script: " << lines.why() << std::endl;
    return 1;
}

struct Lines::Impl {
    Impl(std::ostream& out, const Options& options) : session(out, options), args(options.args) {}
    Session session;
    std::vector<std::string> args;
};

Lines::Lines(std::ostream& out, const Options& options) : impl_(std::make_unique<Impl>(out, options)) {}
Lines::~Lines() = default;

std::string Lines::line(const std::string& text) {
    try {
        runLine(impl_->session, text, impl_->args);
    } catch (const Failure& f) {
        return f.why.empty() ? std::string("failed") : f.why;
    }
    return {};
}

Application* Lines::application() const { return impl_->session.application(); }

}  // namespace app::drive
