#pragma once
// The application: window, store, renderer and services, for the process's life.
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "view/locale.h"
#include "view/services.h"

class QQmlApplicationEngine;
class QQuickWindow;
class QQuickItem;

namespace view {
class Store;
}

namespace app {

class Renderer;
class WebPictures;
class KeyboardFocus;
class QtServices;
class SettingsStore;

struct StartOptions {
    bool maximize = true;  // desktop start-up maximises the window once it is ready
    bool show = true;
    int width = 1280, height = 800;
    QString settingsFile;  // empty: the platform's preference store
    // A save of the store not back after this, or its read not answered, is
    // told in red (a share that does not answer).
    std::chrono::milliseconds settingsAnswer{5000};
    std::optional<int> themeIndex;  // start values that override the saved ones (tools, tests)
    std::optional<view::Locale> locale;
    std::optional<view::Platform> platform;  // empty: the one the application runs on
    view::Layout home;                       // empty: the home screen
    QString tables;                          // the translation tables' folder; empty: the assets' langs
    // Runs once the services exist, before the first pass (tools watch them).
    std::function<void(QtServices&)> prepareServices;
    // SIGTERM, SIGHUP and SIGINT quit as the window's close does (the
    // process's own application; a signal ignored at the start stays ignored).
    bool endOnSignals = false;
};

class Application : public QObject {
    Q_OBJECT
public:
    explicit Application(StartOptions options = {});
    ~Application() override;

    // Loads the window and lays the home screen out; false when the window
    // could not be made. A translation table that cannot be loaded shows its
    // error in place of the application (and still returns true).
    bool start();

    view::Store& store() { return *store_; }
    Renderer& renderer() { return *renderer_; }
    QtServices& services() { return *services_; }
    const SettingsStore& settingsStore() const { return *settings_; }
    QQuickWindow* window() const { return window_; }
    QQmlApplicationEngine& engine() { return *engine_; }
    const QString& startError() const { return startError_; }
    // A signal has asked the application to quit (endOnSignals).
    bool quitAsked() const { return quitAsked_; }

private:
    void showError(const QString& text);
    void quitOnSignals();

    StartOptions options_;
    std::unique_ptr<WebPictures> pictures_;  // shut down before the engine goes
    std::unique_ptr<QQmlApplicationEngine> engine_;
    std::unique_ptr<QtServices> services_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<view::Store> store_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<KeyboardFocus> keyboard_;
    QQuickWindow* window_ = nullptr;
    QString startError_;
    bool quitAsked_ = false;
    bool applyingRead_ = false;        // a late read's values made current: not saved again
    bool readToldUnanswered_ = false;  // the red bar said the store's read does not answer
};

// Style, names and fonts, Qt's console lines cleaned as the application's
// are (share::consoleLine), and the renderer (softwareRenderer); call before
// the QGuiApplication exists.
void prepareProcess();

// Whether the window draws with Qt Quick's own software renderer: where no
// renderer is asked for (QT_QUICK_BACKEND, QSG_RHI_BACKEND) and OpenGL can only
// be a rasterizer in software (no graphics device under /dev, or
// LIBGL_ALWAYS_SOFTWARE), which costs some 100 MB more resident and draws
// these flat rectangles, texts and pictures no faster. `env` reads a variable
// (empty: unset), `devices` lists the names under /dev/dri and of /dev/nvidia*.
bool softwareRenderer(const std::function<std::string(const char*)>& env, const std::vector<std::string>& devices);

// The locale variables of a process's environment (an empty one counts as unset).
struct LocaleEnvironment {
    std::string all, messages, lang;  // LC_ALL, LC_MESSAGES, LANG
    std::string language;             // LANGUAGE: gettext's list of languages, "ja:en"
};
// The device's locale as the system has it: the first of LC_ALL, LC_MESSAGES and
// LANG that is set, with the script its name gives ("zh_Hans_CN.UTF-8").
// LANGUAGE only adds, from its entries of that same language in their order,
// a script or a country the locale leaves out; under the C or POSIX locale
// (or none) it is ignored, as gettext ignores it, and the locale is C.
view::Locale systemLocale(const LocaleEnvironment& env);

// "linux", "windows", "macos", "android" or "ios", any case (tools and scripts).
std::optional<view::Platform> platformNamed(std::string_view name);

}  // namespace app
