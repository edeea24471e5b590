// The headless driver: runs a script of player actions on the real application
// offscreen and prints what a player would see.
//   drive [--settings FILE] [SCRIPT | -] [ARG ...]
// Without SCRIPT (or with "-") the script comes from standard input; $1 ... $9
// in it are the ARGs.
#include <QGuiApplication>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <unistd.h>

#include "app/application.h"
#include "files/leftover_watcher.h"
#include "files/settings_file.h"
#include "drive/lib/drive.h"

int main(int argc, char* argv[]) {
    app::startLeftoverWatcher(app::settings_file::saveUntold);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
    app::prepareProcess();
    // Never torn down, as in the tests: on teardown Qt's image cache outlives the
    // scene graph that holds its textures, and the process ends here anyway.
    static QGuiApplication* qapp = new QGuiApplication(argc, argv);

    app::drive::Options options;
    options.endOnSignals = true;
    QStringList args = qapp->arguments();
    int i = 1;
    if (i + 1 < args.size() && args[i] == QLatin1String("--settings")) {
        options.settingsFile = args[i + 1];
        i += 2;
    }
    QString script = i < args.size() ? args[i++] : QStringLiteral("-");
    for (; i < args.size(); ++i) options.args.push_back(args[i].toStdString());

    if (script == QLatin1String("-")) return app::drive::run(STDIN_FILENO, std::cout, options);
    std::ifstream in(script.toStdString());
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(script));
        return 2;
    }
    return app::drive::run(in, std::cout, options);
}
