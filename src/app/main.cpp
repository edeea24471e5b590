/*
 * Starts the application and runs Qt's event loop, or exits with 1.
 */
#include <QGuiApplication>

#include "app/application.h"
#include "files/leftover_watcher.h"
#include "files/settings_file.h"

int main(int argc, char* argv[]) {
    // Forks, so it runs before Qt can start threads.
    app::startLeftoverWatcher(app::settings_file::saveUntold);
    app::prepareProcess();
    QGuiApplication qapp(argc, argv);
    app::Application application(app::StartOptions{.endOnSignals = true});
    if (!application.start()) return 1;
    return qapp.exec();
}
