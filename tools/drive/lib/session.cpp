#include "drive/lib/session.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "app/qt_services.h"
#include "app/runtime_settings.h"
#include "app/settings_store.h"
#include "app/wheel_scroll.h"
#include "calc/state/field_text.h"
#include "drive/lib/read_texts.h"
#include "view/store.h"

namespace app::drive {

void fail(std::string why) { throw Failure{std::move(why)}; }

std::string word(std::string& rest) {
    auto start = rest.find_first_not_of(" \t");
    if (start == std::string::npos) {
        rest.clear();
        return {};
    }
    auto end = rest.find_first_of(" \t", start);
    std::string w = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
    auto next = end == std::string::npos ? std::string::npos : rest.find_first_not_of(" \t", end);
    rest = next == std::string::npos ? std::string() : rest.substr(next);
    return w;
}

int toInt(const std::string& w, const char* what) {
    int v = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (w.empty() || ec != std::errc() || p != w.data() + w.size())
        fail(std::string(what) + " must be a whole number");
    return v;
}

double toDouble(const std::string& w, const char* what) {
    double v = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (w.empty() || ec != std::errc() || p != w.data() + w.size() || !std::isfinite(v))
        fail(std::string(what) + " must be a number");
    return v;
}

std::string oneLine(QString t) {
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    t.replace(QChar('\n'), QStringLiteral("\\n"));
    t.replace(QChar::LineSeparator, QStringLiteral("\\n"));
    t.replace(QChar::ParagraphSeparator, QStringLiteral("\\n"));
    return t.toStdString();
}
std::string oneLine(const std::string& t) { return oneLine(QString::fromStdString(t)); }

namespace {

std::optional<view::Locale> localeOf(const std::string& tag) {
    for (const view::Locale& l : view::supportedLocales())
        if (l.tag() == tag) return l;
    return std::nullopt;
}

bool takesText(QQuickItem* it) {
    if (isTextInput(it) && !it->property("readOnly").toBool()) return true;
    for (QQuickItem* c : it->childItems())
        if (c->isVisible() && takesText(c)) return true;
    return false;
}

// Something in the item's window still moves by itself: a view glides on after
// a wheel notch or a fling, or a drop-down's list fades in or out.
bool inMotion(QQuickItem* root) {
    for (WheelScroll* wheel : WheelScroll::all())
        if (wheel->view() && wheel->view()->window() == root->window() && wheel->moving()) return true;
    return testing::findItem(root, [](QQuickItem* i) {
               auto* list = i->inherits("QQuickComboBox") ? i->property("popup").value<QObject*>() : nullptr;
               return list && list->property("visible").toBool() != list->property("opened").toBool();
           }) != nullptr;
}

// An image still on its way.
bool loadingImage(QQuickItem* it) {
    if (it->inherits("QQuickImageBase") && it->property("status").toInt() == 2 /* Image.Loading */) return true;
    const QList<QQuickItem*> children = it->childItems();
    return std::any_of(children.begin(), children.end(), loadingImage);
}

// The text a key types, as the system gives it with the press.
QString keyText(int k, Qt::KeyboardModifiers mods) {
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    case Qt::Key_Delete: return QStringLiteral("\x7f");
    default: break;
    }
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return QChar(char16_t((mods & Qt::ShiftModifier) ? k : k - Qt::Key_A + 'a'));
    if (k >= Qt::Key_Space && k <= Qt::Key_AsciiTilde) return QChar(char16_t(k));
    return {};
}

}  // namespace

Session::Session(std::ostream& out, const Options& options) : out_(out) {
    settingsFile_ =
        options.settingsFile.isEmpty() ? dir_.filePath(QStringLiteral("settings.ini")) : options.settingsFile;
    opt_.maximize = false;
    opt_.settingsFile = settingsFile_;
    opt_.home = options.home;
    opt_.endOnSignals = options.endOnSignals;
    // The toolkit's controls (a list's entries) follow the pointer as on a
    // desktop, which the offscreen platform does not say it is.
    hoverWas_ = QGuiApplication::styleHints()->useHoverEffects();
    QGuiApplication::styleHints()->setUseHoverEffects(true);
}

Session::~Session() { QGuiApplication::styleHints()->setUseHoverEffects(hoverWas_); }

void Session::exec(const std::string& command, std::string rest) {
    using Handler = void (Session::*)(std::string);
    // clang-format off
    static const std::pair<std::string_view, Handler> commands[] = {
        // Set up, keys, dismissing, waits, test hooks (here).
        {"size", &Session::size},         {"locale", &Session::locale},     {"theme", &Session::theme},
        {"setting", &Session::setting},   {"platform", &Session::platform}, {"clipboard", &Session::clipboard},
        {"file", &Session::file},         {"type", &Session::type},         {"back", &Session::back},
        {"key", &Session::keys},          {"wait", &Session::wait},         {"set", &Session::set},
        // The mouse, the fingers, the wheel (session_pointer.cpp).
        {"tap", &Session::tap},           {"slide", &Session::slide},       {"pick", &Session::pick},
        {"drag", &Session::drag},         {"swipe", &Session::swipe},       {"swipeat", &Session::swipeAt},
        {"finger2", &Session::finger2},   {"hold", &Session::hold},         {"touch", &Session::touch},
        {"taps", &Session::taps},         {"clicks", &Session::clicks},     {"wheel", &Session::wheel},
        {"wheelat", &Session::wheelAt},   {"down", &Session::down},         {"move", &Session::move},
        {"up", &Session::up},             {"cancel", &Session::cancel},     {"rest", &Session::restFingers},
        {"press", &Session::press},       {"moveby", &Session::moveBy},     {"release", &Session::release},
        // What the window shows (session_reads.cpp).
        {"texts", &Session::texts},       {"where", &Session::where},       {"scroll", &Session::scroll},
        {"focus", &Session::focus},       {"get", &Session::get},           {"shot", &Session::shot},
        {"crop", &Session::crop},         {"export", &Session::exportBuild},
    };
    // clang-format on
    for (const auto& [name, run] : commands)
        if (name == command) return (this->*run)(std::move(rest));
    fail("no command " + command);
}

void Session::deliver() {
    if (app_) testing::waitQueued();
}

void Session::checkDialogs() {
    if (unanswered_) {
        unanswered_ = false;
        fail("a file dialog opened with no answer: give one with \"file PATH\" or \"file cancel\" first");
    }
}

Application& Session::started() {
    if (app_) return *app_;
    opt_.prepareServices = [this](QtServices& s) { watch(s); };
    app_ = std::make_unique<Application>(opt_);
    if (!app_->start()) fail("the application did not start");
    if (!app_->startError().isEmpty()) fail("the application did not start: " + app_->startError().toStdString());
    driver_ = std::make_unique<testing::Driver>(*app_);
    settle();
    return *app_;
}

void Session::watch(QtServices& s) {
    s.watch.snack = [this](const std::string& text, view::SnackKind kind) {
        const char* k = kind == view::SnackKind::Error      ? "error"
                        : kind == view::SnackKind::Progress ? "progress"
                                                            : "plain";
        out_ << "snack " << k << ": " << oneLine(text) << '\n';
    };
    s.watch.log = [this](const std::string& line) { out_ << "log: " << oneLine(line) << '\n'; };
    s.watch.launch = [this](const std::string& url) { out_ << "open: " << oneLine(url) << '\n'; };
    s.watch.copied = [this](const std::string& text) { out_ << "copied: " << oneLine(text) << '\n'; };
    s.fileAnswer = [this]() -> std::optional<QString> {
        if (answers_.empty()) {
            unanswered_ = true;
            return std::nullopt;
        }
        const std::optional<QString> a = std::exchange(answers_.front(), std::nullopt);
        answers_.pop_front();
        return a;
    };
}

// Events run until no popup or list is opening or closing and no view
// glides (bars may still grow).
void Session::settle() {
    testing::spin(20);
    // A file read or written off the window's thread: its answer, or the
    // word that it does not answer.
    testing::waitUntil([&] { return app_->services().fileWorkInFlight() == 0 || quitting(); }, 30000);
    // The same for the settings store's last save.
    testing::waitUntil([&] { return app_->settingsStore().answered() || quitting(); }, 30000);
    testing::waitUntil([&] { return !app_->renderer().animating(false) && !inMotion(app_->window()->contentItem()); },
                       10000);
}

std::vector<Renderer::Match> Session::visibleMatches(const std::string& key,
                                                     const std::function<bool(QQuickItem*)>& fits) {
    if (key.empty()) fail("a key is missing");
    std::vector<Renderer::Match> found;
    for (Renderer::Match& m : started().renderer().itemsFor(key))
        if (m.item->isVisible() && m.item->width() > 0 && m.item->height() > 0 && (!fits || fits(m.item)))
            found.push_back(std::move(m));
    return found;
}

std::vector<QQuickItem*> Session::visibleItems(const std::string& key) {
    std::vector<QQuickItem*> items;
    for (const auto& m : visibleMatches(key, {})) items.push_back(m.item);
    return items;
}

// The one visible item with the key (or key path) that `fits`; when several
// fit, the error names their paths so that a longer path can pick one.
QQuickItem* Session::visibleItem(const std::string& key, const std::function<bool(QQuickItem*)>& fits) {
    Application& a = started();
    std::vector<Renderer::Match> found = visibleMatches(key, fits);
    if (found.size() == 1) {
        // A modal popup takes the press for itself: the player would only close it.
        if (QObject* popup = a.renderer().topPopup()) {
            auto* content = popup->property("contentItem").value<QQuickItem*>();
            QQuickItem* surface = content ? content->parentItem() : nullptr;
            if (surface && !surface->isAncestorOf(found.front().item))
                fail(key + " lies under the open drawer or dialog: dismiss it first with back");
        }
        return found.front().item;
    }
    if (found.size() > 1) {
        std::string names;
        for (std::size_t i = 0; i < found.size() && i < 4; ++i) names += (i ? ", " : "") + found[i].path;
        if (found.size() > 4) names += ", ...";
        fail("the key " + key + " names " + std::to_string(found.size()) +
             " visible items; give a path of keys: " + names);
    }
    // The menu button of the top page's app bar (or its back arrow); "back"
    // only the arrow of a pushed page.
    if (key == "menu" || key == "back")
        if (QQuickItem* page = a.renderer().topPageItem())
            if (auto* b = page->findChild<QQuickItem*>(QStringLiteral("menubutton"));
                b && b->isVisible() && (key == "menu" || b->property("back").toBool()))
                return b;
    // The snack bar's close mark and its text.
    if (key == "snackclose" || key == "snacktext")
        if (auto* x = a.window()->findChild<QQuickItem*>(QString::fromStdString(key)); x && x->isVisible()) return x;
    fail("no visible item with the key " + key);
}

// Scrolls the views around the item as a player would (the driver's
// reveal); then the point must be one a player can press.
void Session::bring(QQuickItem* it, QPointF local, const std::string& what, QRectF need) {
    driver_->revealAt(it, local, need);
    reachable(it, it->mapToScene(local), what);
}

// A press at the scene point reaches `it`: it lies in the window and nothing
// drawn over it there (the floating button, a snack bar, an open list) takes
// the press first.
void Session::reachable(QQuickItem* it, QPointF scene, const std::string& what) {
    QQuickWindow* w = app_->window();
    if (!QRectF(0, 0, w->width(), w->height()).contains(scene)) fail(what + " lies outside the window");
    QQuickItem* other = nullptr;
    if (testing::pressAt(w->contentItem(), scene, it, other) != testing::Hit::Other) return;
    std::string name;
    for (QQuickItem* p = other; p && name.empty(); p = p->parentItem()) {
        name = app_->renderer().keyOf(p);
        if (name.empty()) name = p->objectName().toStdString();
    }
    fail(what + " lies under " + (name.empty() ? std::string("another control") : name));
}

// The open drop-down list, if one shows.
QObject* Session::openList() {
    QQuickItem* box = testing::findItem(started().window()->contentItem(), [](QQuickItem* i) {
        auto* popup = i->inherits("QQuickComboBox") ? i->property("popup").value<QObject*>() : nullptr;
        return popup && popup->property("visible").toBool();
    });
    return box ? box->property("popup").value<QObject*>() : nullptr;
}

void Session::size(std::string rest) {
    int w = toInt(word(rest), "the width"), h = toInt(word(rest), "the height");
    if (w < 100 || h < 100) fail("the window must be at least 100 x 100");
    if (!app_) {
        opt_.width = w;
        opt_.height = h;
        return;
    }
    app_->window()->resize(w, h);
    settle();
}

void Session::locale(std::string rest) {
    const std::string tag = word(rest);
    auto l = localeOf(tag);
    if (!l) fail("no locale " + tag + " (en, zh-Hans-CN, ja-JP)");
    if (!app_) return SettingsStore(settingsFile_).saveLocale(*l);
    app_->store().setLocale(*l);
    settle();
}

void Session::theme(std::string rest) {
    const std::string w = word(rest);
    int i = toInt(w, "the theme");
    if (i < 0 || i > 14) fail("no theme " + w + " (0 to 14)");
    if (!app_) return SettingsStore(settingsFile_).saveThemeIndex(i);
    app_->store().setThemeIndex(i);
    settle();
}

void Session::platform(std::string rest) {
    const std::string name = word(rest);
    auto p = platformNamed(name);
    if (!p) fail("no platform " + name + " (linux, windows, macos, android, ios)");
    if (app_) fail("the platform is chosen at start: give it before the first action");
    opt_.platform = *p;
}

void Session::setting(std::string rest) {
    std::string name = word(rest);
    if (!isRuntimeSetting(name)) fail("no setting " + name);
    if (app_) fail("settings are read at start: give them before the first action");
    SettingsStore(settingsFile_).saveRuntimeSetting(name, rest);
}

void Session::clipboard(std::string rest) { QGuiApplication::clipboard()->setText(QString::fromStdString(rest)); }

void Session::file(std::string rest) {
    if (rest.empty()) fail("file needs a path or \"cancel\"");
    if (rest == "cancel") answers_.push_back(std::nullopt);
    else answers_.push_back(QString::fromStdString(rest));
}

void Session::type(std::string rest) {
    std::string key = word(rest);
    QQuickItem* it = visibleItem(key, takesText);
    bring(it, QPointF(it->width() / 2, it->height() / 2), key);
    driver_->click(it);
    QQuickItem* focus = app_->window()->activeFocusItem();
    if (!focus || (focus != it && !it->isAncestorOf(focus))) fail(key + " did not take the focus");
    // A player replaces what the field holds: select it all, then type.
    driver_->key(Qt::Key_A, {}, Qt::ControlModifier);
    if (rest.empty()) driver_->key(Qt::Key_Backspace);
    for (uint cp : QString::fromStdString(rest).toUcs4()) {
        QString t = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
        int k = cp < 128 ? int(QChar(char16_t(cp)).toUpper().unicode()) : int(Qt::Key_unknown);
        driver_->key(k, t);
    }
    settle();
}

void Session::back(std::string) {
    Application& a = started();
    if (QObject* list = openList()) {
        // Escape, as a press beside a list may also reach what lies there.
        driver_->key(Qt::Key_Escape);
        if (!testing::waitUntil([&] { return !list->property("visible").toBool(); }, 10000))
            fail("the open list did not close");
        settle();
        return;
    }
    if (QObject* popup = a.renderer().topPopup()) {
        // A tap on the barrier, away from the popup.
        auto* parent = popup->property("parent").value<QQuickItem*>();
        QRectF box(popup->property("x").toReal(), popup->property("y").toReal(), popup->property("width").toReal(),
                   popup->property("height").toReal());
        if (parent) box = parent->mapRectToScene(box);
        QQuickWindow* w = a.window();
        // A snack bar stands in front of an open drawer's barrier.
        QRectF bar;
        if (auto* snack = w->findChild<QQuickItem*>(QStringLiteral("snackbar")); snack && snack->isVisible())
            bar = snack->mapRectToScene(QRectF(0, 0, snack->width(), snack->height()));
        const QPointF corners[] = {
            {w->width() - 4.0, w->height() - 4.0}, {w->width() - 4.0, 4.0}, {4.0, w->height() - 4.0}, {4.0, 4.0}};
        for (QPointF p : corners) {
            if (box.adjusted(-8, -8, 8, 8).contains(p) || bar.contains(p)) continue;
            driver_->click(w->contentItem(), p);
            settle();
            return;
        }
        fail("the popup covers the whole window");
    }
    if (a.store().roots().size() > 1 && a.store().roots().back().kind == view::Store::RootKind::Page) {
        QQuickItem* page = a.renderer().topPageItem();
        auto* arrow = page ? page->findChild<QQuickItem*>(QStringLiteral("menubutton")) : nullptr;
        if (!arrow) fail("the page has no back arrow");
        driver_->click(arrow);
        settle();
        return;
    }
    fail("nothing to dismiss");
}

// Each key as a player presses it: a press and a release, to the item
// with the active focus as the window delivers them.
void Session::keys(std::string rest) {
    const std::string first = word(rest);
    if (first.empty()) fail("key needs a key's name: Tab, Shift+Tab, Return, Escape, Space, Left, Alt+Left, A ...");
    started();
    for (std::string name = first; !name.empty(); name = word(rest)) {
        const QKeySequence seq = QKeySequence::fromString(QString::fromStdString(name), QKeySequence::PortableText);
        if (seq.count() != 1 || seq[0].key() == Qt::Key_unknown || seq[0].key() == 0) fail("no key " + name);
        int k = seq[0].key();
        const Qt::KeyboardModifiers mods = seq[0].keyboardModifiers();
        // Shift+Tab comes from the system as Backtab.
        if (k == Qt::Key_Tab && (mods & Qt::ShiftModifier)) k = Qt::Key_Backtab;
        driver_->key(k, keyText(k, mods), mods);
        settle();
    }
}

void Session::wait(std::string rest) {
    std::string ms = word(rest);
    int limit = ms.empty() ? 10000 : toInt(ms, "the time");
    Application& a = started();
    int calm = 0;
    bool done = testing::waitUntil(
        [&] {
            bool busy = a.services().requestsInFlight() > 0 || a.renderer().animating(true) ||
                        loadingImage(a.window()->contentItem());
            calm = busy ? 0 : calm + 1;
            return calm >= 3;  // calm over a few rounds: a queued reply may start more
        },
        limit);
    if (!done)
        fail("still busy after " + std::to_string(limit) + " ms (" + std::to_string(a.services().requestsInFlight()) +
             " requests in flight)");
}

void Session::set(std::string rest) {
    std::string name = word(rest);
    if (name.empty()) fail("set needs a field and a value");
    Application& a = started();
    std::optional<std::string> why;
    a.store().update([&](calc::MyHomePageState& s) { why = calc::applyFieldText(s, name, rest); });
    if (why) fail(*why);
    settle();
}

}  // namespace app::drive
