#include <QGuiApplication>

#include "app/application.h"
#include "app/leftover_watcher.h"

int main(int argc, char* argv[]) {
    app::startLeftoverWatcher();
    app::prepareProcess();
    QGuiApplication qapp(argc, argv);
    app::Application application(app::StartOptions{.endOnSignals = true});
    if (!application.start()) return 1;
    return qapp.exec();
}
