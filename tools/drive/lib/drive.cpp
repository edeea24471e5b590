// The driver's script reader: lines of a script, each a command the session
// runs (session.h), with the run's arguments put in.
#include "drive/lib/drive.h"

#include <istream>
#include <ostream>
#include <string>
#include <vector>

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
    session.exec(command, rest);
    if (session.quitting()) return;
    session.checkDialogs();
}

}  // namespace

int run(std::istream& script, std::ostream& out, const Options& options) {
    Session session(out, options);
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        try {
            runLine(session, line, options.args);
            if (session.quitting()) break;
        } catch (const Failure& f) {
            out << "error: line " << number << ": " << f.why << std::endl;
            return 1;
        }
        out.flush();
    }
    return 0;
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
