#pragma once
// The headless driver: the real application offscreen, a script of player
// actions in, what a player sees out. The commands are listed in README.md.
#include <QString>
#include <iosfwd>
#include <string>
#include <vector>

#include "view/services.h"

namespace app::drive {

struct Options {
    std::vector<std::string> args;  // $1 ... $9 in the script
    QString settingsFile;           // empty: a fresh settings store for this run
    view::Layout home;              // tests: a screen of their own (empty: the home screen)
    bool endOnSignals = false;      // the driver's own process: SIGTERM, SIGHUP, SIGINT end the run as a quit
};

// Needs the process's QGuiApplication. Returns 0 when every line ran, or a
// signal quit the application; at the first line that cannot run it prints
// "error: line N: why" and returns 1.
int run(std::istream& script, std::ostream& out, const Options& options = {});

}  // namespace app::drive
