#include "app/application.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>

#include "calc/state/state.h"

namespace app {

void prepareProcess() {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication::setOrganizationName(QStringLiteral("Vantiro"));
    QGuiApplication::setApplicationName(QStringLiteral("DamageCalc"));
}

Application::Application(StartOptions options)
    : options_(options), state_(std::make_unique<calc::MyHomePageState>()),
      engine_(std::make_unique<QQmlApplicationEngine>()) {}

Application::~Application() = default;

bool Application::start() {
    engine_->rootContext()->setContextProperty(QStringLiteral("appTitle"),
                                               QStringLiteral("Vantiro Damage Calculator & Visualizer"));
    engine_->load(QUrl(QStringLiteral("qrc:/qml/Main.qml")));
    if (engine_->rootObjects().isEmpty()) return false;
    if (options_.maximize)
        if (auto* w = qobject_cast<QQuickWindow*>(engine_->rootObjects().first())) w->showMaximized();
    return true;
}

}  // namespace app
