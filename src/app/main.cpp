#include <QGuiApplication>

#include "app/application.h"

int main(int argc, char* argv[]) {
    app::prepareProcess();
    QGuiApplication qapp(argc, argv);
    app::Application application;
    if (!application.start()) return 1;
    return qapp.exec();
}
