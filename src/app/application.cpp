/*
 * Readies the process for Qt, then builds and joins the window, services, settings, store and
 * renderer, and takes them down again. prepareProcess() comes before the QGuiApplication, start()
 * after it. start() loads the QML first, attaches the services to the window, wires the settings'
 * callbacks to the log and snack bar, and gives the store hooks that save, load tables and render.
 * Values travel from the settings or the options into the store, and choices travel back through
 * the save hooks, which applyingRead_ shuts while a late read is applied. On Unix a quitting
 * signal reaches the window's thread through a pipe.
 */
#include "app/application.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQmlContext>
#include <QQmlError>
#include <QQmlExtensionPlugin>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/assets.h"
#include "app/home_layout.h"
#include "app/keyboard.h"
#include "app/qml_module.h"
#include "app/qt_services.h"
#include "app/renderer.h"
#include "app/runtime_settings.h"
#include "app/settings_store.h"
#include "app/web_pictures.h"
#include "files/leftover_watcher.h"
#include "share/address.h"
#include "share/file_errors.h"
#include "share/message.h"
#include "share/shown_text.h"
#include "view/messages.h"
#include "view/pages/content_client.h"
#include "view/store.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

// The components' module, a static plugin of this library.
Q_IMPORT_QML_PLUGIN(VantiroPlugin)

namespace app {

namespace {

// Qt's own console lines go out as the application's do: every address in them
// cleaned, nothing in them that turns or breaks the line.
void writeCleaned(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const std::string line = share::consoleLine(qFormatLogMessage(type, context, message).toStdString()) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    // Flushed before the abort below, which need not write out what stdio still buffers.
    std::fflush(stderr);
    if (type == QtFatalMsg) std::abort();
}

// The graphics devices a hardware OpenGL would open.
std::vector<std::string> graphicsDevices() {
    std::vector<std::string> out;
    // Device nodes are neither plain files nor folders, so QDir lists them only with QDir::System.
    // A folder that does not exist gives an empty list.
    for (const QString& name : QDir(QStringLiteral("/dev/dri")).entryList(QDir::System))
        out.push_back(name.toStdString());
    for (const QString& name : QDir(QStringLiteral("/dev")).entryList({QStringLiteral("nvidia*")}, QDir::System))
        out.push_back(name.toStdString());
    return out;
}

}  // namespace

bool softwareRenderer(const std::function<std::string(const char*)>& env, const std::vector<std::string>& devices) {
    // A backend named in either variable is left to Qt: false here means that prepareProcess()
    // sets no graphics API.
    if (!env("QT_QUICK_BACKEND").empty() || !env("QSG_RHI_BACKEND").empty()) return false;
    // Set to "1" this gives true even with a graphics card present; unset, empty, "0" and "false"
    // leave the answer to the devices.
    const std::string forced = env("LIBGL_ALWAYS_SOFTWARE");
    if (!forced.empty() && forced != "0" && forced != "false") return true;
    // {"card0", "renderD128"} or {"nvidiactl"} gives false; an empty list, or one with other names
    // only, gives true.
    return std::none_of(devices.begin(), devices.end(), [](const std::string& d) {
        return d.starts_with("renderD") || d.starts_with("card") || d.starts_with("nvidia");
    });
}

void prepareProcess() {
    const auto env = [](const char* name) { return qEnvironmentVariable(name).toStdString(); };
    // Qt takes the graphics API only before the first QQuickWindow is made, so this cannot move
    // into start().
    if (softwareRenderer(env, graphicsDevices())) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    qInstallMessageHandler(writeCleaned);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // A QSettings made without a file finds its place from the organisation and application names,
    // so a change to either points it at another store.
    QGuiApplication::setOrganizationName(QStringLiteral("Vantiro"));
    QGuiApplication::setApplicationName(QStringLiteral("DamageCalc"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantiro Damage Calculator & Visualizer"));
}

namespace {

// The forms that tell() in start() fills: %1 is the settings file's shown path, %2 the reason.
// Both must stay in each form.
constexpr const char* kNotRead =
    "could not read the settings %1: %2. The defaults are used, and the language and character you pick will not be kept";
constexpr const char* kNotReadYet =
    "could not read the settings %1 yet: %2. The defaults are used until it answers; the language and character you "
    "pick are saved then";
constexpr const char* kNotSaved =
    "could not save the settings %1: %2. The language and character you pick will not be kept";
constexpr const char* kPerhapsSaved =
    "could not tell whether the settings %1 were saved: %2. The language and character you pick may not be kept";
// Told when the save can still finish after the window has closed (outlivesWindow); the next form
// is the same case with the cause InUse.
constexpr const char* kNotSavedYet =
    "could not save the settings %1 yet: %2. The language and character you pick are saved once it answers";
constexpr const char* kNotSavedWhileInUse =
    "could not save the settings %1 yet: %2. The language and character you pick are saved once that program lets "
    "go of it";
// The same where no leftover watcher is left to finish the save once the window has gone.
constexpr const char* kMayBeLost =
    "could not save the settings %1 yet: %2. The language and character you pick may be lost if the window is "
    "closed before the file answers";
constexpr const char* kMayBeLostWhileInUse =
    "could not save the settings %1 yet: %2. The language and character you pick may be lost if the window is "
    "closed before that program lets go of it";

// An empty folder means the assets' langs. A table that cannot be opened throws, so that no empty
// translator passes for a loaded one.
view::Translator loadTable(const QString& folder, const view::Locale& l) {
    const std::string name = l.tag() + ".json";
    QFile f(folder.isEmpty() ? assetPath("langs/" + name) : folder + QLatin1Char('/') + QString::fromStdString(name));
    if (!f.open(QIODevice::ReadOnly))
        throw share::MessageError(share::words("cannot read the translation table %1", {share::named(name)}));
    return view::Translator::fromJson(f.readAll().toStdString());
}

// The device's locale. A Unix desktop names it in the environment, with the
// script where it has one; QLocale's name() drops the script, and its
// uiLanguages() puts LANGUAGE's bare "ja" before LANG's ja_JP. Elsewhere the
// system's first language for its texts.
view::Locale deviceLocale() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    const auto var = [](const char* name) { return qEnvironmentVariable(name).toStdString(); };
    // The order is that of LocaleEnvironment's fields: all, messages, lang, language. An unset
    // variable arrives as an empty string.
    return systemLocale({var("LC_ALL"), var("LC_MESSAGES"), var("LANG"), var("LANGUAGE")});
#else
    const QStringList languages = QLocale::system().uiLanguages();
    return view::parseDeviceLocale(languages.isEmpty() ? std::string() : languages.front().toStdString());
#endif
}

view::Platform currentPlatform() {
#if defined(Q_OS_IOS)
    return view::Platform::IOS;
#elif defined(Q_OS_ANDROID)
    return view::Platform::Android;
#elif defined(Q_OS_MACOS)
    return view::Platform::MacOS;
#elif defined(Q_OS_WIN)
    return view::Platform::Windows;
#else
    // Any system not named above, such as a BSD, counts as Linux.
    return view::Platform::Linux;
#endif
}

}  // namespace

view::Locale systemLocale(const LocaleEnvironment& env) {
    // The first that is not empty wins, and only that one is parsed: with LC_ALL set, LANG is not
    // looked at even for a missing script.
    const std::string& name = !env.all.empty() ? env.all : !env.messages.empty() ? env.messages : env.lang;
    view::Locale device = view::parseDeviceLocale(name);
    // Returned before the list is walked, so LANGUAGE cannot turn an unset or C locale into
    // another.
    if (device.language.empty() || device.language == "C" || device.language == "POSIX") return {"C", "", ""};
    // Walks the entries between colons. For "zh_TW:zh_Hant" (13 characters) the entries are 0 to 5
    // and 6 to 13; `at` then becomes 14 and the loop ends. An empty list is one empty entry.
    for (std::size_t at = 0; at <= env.language.size();) {
        std::size_t end = env.language.find(':', at);
        if (end == std::string::npos) end = env.language.size();
        const view::Locale entry = view::parseDeviceLocale(std::string_view(env.language).substr(at, end - at));
        at = end + 1;
        if (entry.language != device.language) continue;
        // Only gaps are filled, so the first entry with a script settles it. LANG "zh_CN" with
        // LANGUAGE "en:zh_Hans_CN" skips "en", takes the script Hans and keeps the country CN.
        if (device.script.empty()) device.script = entry.script;
        if (device.country.empty()) device.country = entry.country;
    }
    return device;
}

std::optional<view::Platform> platformNamed(std::string_view name) {
    std::string n(name);
    // The cast to unsigned char matters: std::tolower is undefined for a negative char, which a
    // byte beyond ASCII can be.
    for (auto& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n == "linux") return view::Platform::Linux;
    if (n == "windows") return view::Platform::Windows;
    if (n == "macos") return view::Platform::MacOS;
    if (n == "android") return view::Platform::Android;
    if (n == "ios") return view::Platform::IOS;
    return std::nullopt;
}

// Keeps the options and nothing more. The accessors dereference pointers that start() fills, so
// they must not be used before it.
Application::Application(StartOptions options) : options_(std::move(options)) {}

#ifdef Q_OS_UNIX
namespace {

// A signal that quits is written to this pipe, and read on the window's thread,
// where the quit can be done as the window's close does it.
int signalPipe[2] = {-1, -1};
// One table serves the installing, the resetting and the log line, so a signal added here is
// covered by all three.
constexpr std::pair<int, const char*> kQuitSignals[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};

// Runs as a signal handler, possibly in the middle of any other call, so it does only what is
// allowed there: one write(). errno is put back because the interrupted code may be about to read
// it.
void toSignalPipe(int signal) {
    const int saved = errno;
    // A signal's number fits one byte. If the pipe is full the write fails and the byte is
    // dropped, but bytes already waiting will still wake the reader.
    const auto c = static_cast<unsigned char>(signal);
    (void)!::write(signalPipe[1], &c, 1);
    errno = saved;
}

// The signals that quit end the process at once again.
void defaultSignals() {
    for (const auto& [signal, name] : kQuitSignals) {
        struct sigaction was {};
        // Resets only signals that still lead to toSignalPipe; one ignored at the start, or
        // handled by something else, keeps its setting.
        if (::sigaction(signal, nullptr, &was) == 0 && was.sa_handler == toSignalPipe) ::signal(signal, SIG_DFL);
    }
}

}  // namespace
#endif

void Application::quitOnSignals() {
#ifdef Q_OS_UNIX
    // The pipe belongs to the process: it is made once and used again by a later Application.
    // Non-blocking lets the handler return at once and lets the reading loop below end when the
    // pipe is empty; O_CLOEXEC keeps it from programs started later. Without a pipe the signals
    // keep their present effect.
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(static_cast<qintptr>(signalPipe[0]), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char c = 0;
        // The loop empties the pipe and keeps the last signal: SIGTERM followed by SIGINT before
        // this runs is logged as SIGINT, and quits once.
        int got = 0;
        while (::read(signalPipe[0], &c, 1) == 1) got = c;
        if (!got || quitAsked_) return;
        quitAsked_ = true;
        // A second signal is not kept waiting for a quit that hangs.
        defaultSignals();
        for (const auto& [signal, name] : kQuitSignals)
            if (signal == got) services_->log(std::string("quitting on ") + name);
        QCoreApplication::quit();
    });
    // Installed after the pipe and its notifier, so that the handler never writes to a descriptor
    // of -1.
    for (const auto& [signal, name] : kQuitSignals) {
        struct sigaction was {};
        // (nohup's hang-up, a background job's Ctrl+C)
        if (::sigaction(signal, nullptr, &was) != 0 || was.sa_handler == SIG_IGN) continue;
        struct sigaction to {};
        to.sa_handler = toSignalPipe;
        sigemptyset(&to.sa_mask);
        // Lets system calls that the signal interrupts go on where they can, instead of failing
        // with EINTR in unrelated code.
        to.sa_flags = SA_RESTART;
        ::sigaction(signal, &to, nullptr);
    }
#endif
}

Application::~Application() {
#ifdef Q_OS_UNIX
    // Done first: from here a signal ends the process itself, as the notifier that would read the
    // pipe is about to go.
    if (options_.endOnSignals) defaultSignals();
#endif
    // Pictures on their way end now, with no thread of theirs left running.
    if (pictures_) pictures_->shutDown();
    // The renderer is built on the store, and the store's hooks use the settings, so they go in
    // this order. The other members follow in reverse order of declaration, the settings before
    // the services their callbacks log to.
    renderer_.reset();
    store_.reset();
}

// Both returns of false come before the services, store and renderer are made, so after false
// their accessors must not be used.
bool Application::start() {
    // The settings are read while the window loads.
    settings_ = std::make_unique<SettingsStore>(options_.settingsFile);
    settings_->saveWait = settings_->readWait = options_.settingsAnswer;
    pictures_ = std::make_unique<WebPictures>();
    // The services are made further down; a line logged before that is dropped.
    pictures_->log = [this](const QString& line) {
        if (services_) services_->log(line.toStdString());
    };
    engine_ = std::make_unique<QQmlApplicationEngine>();
    // A picture that will not show is logged by WebPictures; every other
    // warning is printed as the engine would.
    engine_->setOutputWarningsToStandardError(false);
    connect(engine_.get(), &QQmlEngine::warnings, this, [](const QList<QQmlError>& warnings) {
        // Sent with its file and line through Qt's message handler, which prepareProcess() set to
        // writeCleaned. It stays one statement because the Latin-1 copy of the address lives only
        // until its end.
        for (const QQmlError& w : warnings)
            if (!WebPictures::isFailureWarning(w))
                QMessageLogger(w.url().toString().toLatin1().constData(), w.line(), nullptr)
                        .warning()
                        .noquote()
                        .nospace()
                    << w.toString();
    });
    engine_->addImageProvider(QStringLiteral("web"), pictures_->provider());
    engine_->addImageProvider(QStringLiteral("asset"), new AssetImageProvider(false));
    engine_->addImageProvider(QStringLiteral("circle"), new AssetImageProvider(true));
    engine_->addImageProvider(QStringLiteral("roundcover"), new RoundCoverProvider);
    engine_->load(componentUrl(QStringLiteral("Main")));
    // load() returns nothing; a component that failed shows only as an empty list of roots.
    if (engine_->rootObjects().isEmpty()) return false;
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().first());
    if (!window_) return false;
    window_->setTitle(QStringLiteral("Vantiro Damage Calculator & Visualizer"));
    window_->resize(options_.width, options_.height);
    QQuickItem* stage = window_->findChild<QQuickItem*>(QStringLiteral("stage"));

    services_ = std::make_unique<QtServices>(*engine_);
    services_->attachWindow(window_->findChild<QQuickItem*>(QStringLiteral("snackbar")));
    RuntimeSettings runtime = loadRuntimeSettings(*settings_);
    // Only the secrets are moved out here; runtime.build is still read below and moved into the
    // store at its making.
    services_->setSecrets(std::move(runtime.secrets));
    if (options_.prepareServices) options_.prepareServices(*services_);
    const std::string settingsFile = share::visibleControls(settings_->file());
    // Kept for later: it is logged now, but told in red only after the store has started, since
    // tell() takes its language from the store.
    const share::Message unread = settings_->readFault();
    if (!unread.empty())
        services_->log("settings: cannot read " + settingsFile + ": " + unread.english() +
                       "; the defaults are used and nothing is saved");
    // Told once, in red, in the language of the moment.
    auto tell = [this](const char* form, const share::Message& why) {
        services_->showSnackBar(
            view::sayAfter(store_->env(),
                           "Error: ", share::words(form, {share::named(share::shownPath(settings_->file())), why})),
            view::SnackKind::Error);
    };
    // These callbacks outlive start(), so they copy tell and the file's name instead of referring
    // to its locals.
    settings_->unsaved = [this, tell, settingsFile](const SettingsStore::Unsaved& what) {
        services_->log("settings: cannot save " + settingsFile + ": " + what.why.english() +
                       (what.perhaps ? "; whether the language and character chosen are kept is not known"
                                     : "; the language and character chosen will not be kept"));
        tell(what.perhaps ? kPerhapsSaved : kNotSaved, what.why);
    };
    settings_->unanswered = [this, tell, settingsFile](const share::FileFailure& why, bool outlivesWindow) {
        // Two answers choose among four forms: in use and not outliving the window gives
        // kMayBeLostWhileInUse, and the log line ends "before that program lets go of it".
        const bool inUse = why.cause == share::FileFailure::Cause::InUse;
        const share::Message words = share::fileFailureMessage(why);
        const std::string until = inUse ? "that program lets go of it" : "it answers";
        services_->log(
            "settings: cannot save " + settingsFile + ": " + words.english() + "; what is chosen " +
            (outlivesWindow ? "is saved once " + until : "may be lost if the window is closed before " + until));
        if (inUse) tell(outlivesWindow ? kNotSavedWhileInUse : kMayBeLostWhileInUse, words);
        else tell(outlivesWindow ? kNotSavedYet : kMayBeLost, words);
    };
    settings_->savedLate = [this, settingsFile] {
        services_->log("settings: " + settingsFile + " answered: what was chosen is saved");
        services_->showSnackBar(
            view::say(store_->env(), share::words("The file answered: %1 is saved",
                                                  {share::named(share::shownPath(settings_->file()))})),
            view::SnackKind::Plain);
    };
    settings_->readUnanswered = [this, tell, settingsFile](const share::Message& why) {
        // Remembered so that readLate takes down this bar, and announces the answer only to
        // someone who was told of the delay.
        readToldUnanswered_ = true;
        services_->log("settings: cannot read " + settingsFile + " yet: " + why.english() +
                       "; the defaults are used until it answers, and what is chosen is saved then");
        tell(kNotReadYet, why);
    };
    settings_->readLate = [this, tell, settingsFile](const share::Message& fault, const QStringList& taken) {
        if (!fault.empty()) {
            services_->log("settings: cannot read " + settingsFile + ": " + fault.english() +
                           "; the defaults are used and nothing is saved");
            tell(kNotRead, fault);
            return;
        }
        services_->log("settings: " + settingsFile + " answered late: what it holds is used");
        // The red bar that said it does not answer yet goes at the answer; the
        // one that says it answered is said in the language the store holds.
        const bool told = std::exchange(readToldUnanswered_, false);
        if (told) services_->hideSnackBar();
        // What the store held, where nothing was chosen meanwhile: made current, not saved again.
        applyingRead_ = true;
        try {
            // Only settings listed in `taken` are applied, and a start option still wins: "locale"
            // alone, with no option set, changes the language and leaves the theme.
            if (taken.contains(QStringLiteral("selectedThemeId")) && !options_.themeIndex)
                store_->setThemeIndex(settings_->themeIndex());
            if (taken.contains(QStringLiteral("locale")) && !options_.locale)
                store_->setLocale(view::startLocale(settings_->locale(), deviceLocale()));
        } catch (const std::exception& e) {
            showError(QString::fromStdString(e.what()));
        }
        // Reached after a caught exception too. Left true, it would make the save hooks drop every
        // later choice.
        applyingRead_ = false;
        if (told)
            services_->showSnackBar(
                view::say(store_->env(), share::words("The file answered: the settings %1 are read",
                                                      {share::named(share::shownPath(settings_->file()))})),
                view::SnackKind::Plain);
    };
    // (It stays readable once lost.)
    if (const int lost = leftoverWatcherLostNotice(); lost >= 0) {
        auto* notifier = new QSocketNotifier(static_cast<qintptr>(lost), QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this, notifier] {
            // The notifier would otherwise fire again on each turn of the event loop.
            notifier->setEnabled(false);
            settings_->watcherLost();
        });
    }
    for (const std::string& line : settingNotes(runtime.build)) services_->log(line);
    // Set before the store starts, whose first dispatch already asks the content server.
    services_->refuseAddresses(refusedServiceAddresses(runtime.build));

    view::Store::Hooks hooks;
    hooks.saveThemeIndex = [this](int i) {
        if (!applyingRead_) settings_->saveThemeIndex(i);
    };
    hooks.saveLocale = [this](const view::Locale& l) {
        if (!applyingRead_) settings_->saveLocale(l);
    };
    hooks.loadTranslator = [this](const view::Locale& l) { return loadTable(options_.tables, l); };
    hooks.render = [this] {
        // There is no renderer while the store is being made, nor after showError(); a pass then
        // only updates the window's colour.
        if (renderer_) renderer_->render();
        // fromRgba keeps the alpha, which QColor's constructor from the same number would ignore.
        window_->setProperty("primaryColor", QColor::fromRgba(store_->env().theme.primary));
    };
    store_ = std::make_unique<view::Store>(options_.home ? options_.home : homeLayout(), *services_, std::move(hooks),
                                           std::move(runtime.build));
    // Platform, viewport and renderer are all in place before store_->start(), so the first pass
    // has its real size and somewhere to draw.
    store_->setPlatform(options_.platform.value_or(currentPlatform()));
    store_->setViewport(options_.width, options_.height);
    renderer_ = std::make_unique<Renderer>(*store_, *engine_, stage);
    keyboard_ = std::make_unique<KeyboardFocus>(window_, *engine_);

    // An option beats the saved value. If the file has not answered yet these are the defaults,
    // and readLate puts the held values in afterwards.
    int theme = options_.themeIndex.value_or(settings_->themeIndex());
    view::Locale locale = options_.locale.value_or(view::startLocale(settings_->locale(), deviceLocale()));
    try {
        store_->start(theme, locale);
        if (!unread.empty()) tell(kNotRead, unread);
        // The state's set-up asks the content server for the latest version and
        // does not wait for the answer.
        store_->dispatch(store_->roots().front().id,
                         [](view::Context& ctx, const view::Value&) { view::content::fetchserverversion(ctx); }, {});
    } catch (const std::exception& e) {
        showError(QString::fromStdString(e.what()));
    }

    connect(window_, &QQuickWindow::widthChanged, this,
            [this] { store_->setViewport(window_->width(), window_->height()); });
    connect(window_, &QQuickWindow::heightChanged, this,
            [this] { store_->setViewport(window_->width(), window_->height()); });

    // Comes after the services exist, because the quit is logged through them.
    if (options_.endOnSignals) quitOnSignals();

    if (options_.show) {
        // The first frame shows at once; the maximise follows when the window is up.
        window_->show();
        if (options_.maximize) window_->showMaximized();
    }
    return true;
}

void Application::showError(const QString& text) {
    startError_ = text;
    services_->log(text.toStdString());
    // Dropped so that later passes draw nothing more on the stage; renderer() must not be called
    // from here on.
    renderer_.reset();
    QQmlComponent c(engine_.get());
    c.setData(
        "import QtQuick\nRectangle { anchors.fill: parent; color: '#B71C1C'; z: 100;"
        " property alias message: t.text;"
        " Text { id: t; anchors.fill: parent; anchors.margins: 24; color: 'yellow';"
        " font.pixelSize: 16; wrapMode: Text.Wrap } }",
        QUrl());
    // If the component cannot be made, the log and startError() still hold the text. The parent
    // item makes the rectangle visible; the QObject parent makes the window own it, as create()
    // leaves it to the caller.
    if (auto* item = qobject_cast<QQuickItem*>(c.create())) {
        item->setParentItem(window_->contentItem());
        item->setParent(window_);
        // Given as a property, not pasted into the QML above, so quotes or line breaks in the text
        // cannot break that source.
        item->setProperty("message", text);
    }
}

}  // namespace app
