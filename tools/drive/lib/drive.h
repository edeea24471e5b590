#pragma once
// The headless driver: the real application offscreen, a script of player
// actions in, what a player sees out. The commands are listed in README.md.
#include <QString>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "view/services.h"

namespace app {
class Application;
}

namespace app::drive {

struct Options {
    std::vector<std::string> args;  // $1 ... $9 in the script
    QString settingsFile;           // empty: a fresh settings store for this run
    view::Layout home;              // tests: a screen of their own (empty: the home screen)
    bool endOnSignals = false;      // the driver's own process: SIGTERM, SIGHUP, SIGINT end the run as a quit
};

// Needs the process's QGuiApplication. Before each line, what has come since
// the last (the answers of work on other threads, replies, timers due) is
// delivered, as the window's loop delivers it. Returns 0 when every line ran,
// or a signal quit the application; at the first line that cannot run it
// prints "error: line N: why" and returns 1.
int run(std::istream& script, std::ostream& out, const Options& options = {});
// The same with the script read from a file descriptor (standard input):
// while its next line has not come, the window goes on, and what arrives
// meanwhile is told as it comes (a signal that quits ends the run there). A
// script that cannot be read prints "error: cannot read the script: why" and
// returns 1.
int run(int fd, std::ostream& out, const Options& options = {});

// A script fed a line at a time, for a test that looks at the window between
// its lines: each line runs as run runs it, in one session.
class Lines {
public:
    explicit Lines(std::ostream& out, const Options& options = {});
    ~Lines();
    Lines(const Lines&) = delete;
    Lines& operator=(const Lines&) = delete;
    // Runs one line: why it could not run, empty when it ran.
    std::string line(const std::string& text);
    // Once a line has started it.
    Application* application() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app::drive
