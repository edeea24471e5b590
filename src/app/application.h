#pragma once
// Start-up of the Qt Quick application: one state object for the application's life.
#include <memory>

#include <QObject>
#include <QString>

class QQmlApplicationEngine;
class QGuiApplication;

namespace calc { class MyHomePageState; }

namespace app {

struct StartOptions {
    bool maximize = true;   // desktop start-up maximises the window once it is ready
};

class Application : public QObject {
    Q_OBJECT
public:
    explicit Application(StartOptions options = {});
    ~Application() override;

    // Loads the window; false when it could not be created.
    bool start();
    calc::MyHomePageState& state() { return *state_; }
    QQmlApplicationEngine& engine() { return *engine_; }

private:
    StartOptions options_;
    std::unique_ptr<calc::MyHomePageState> state_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
};

// Sets the style and application names before the QGuiApplication exists.
void prepareProcess();

}  // namespace app
