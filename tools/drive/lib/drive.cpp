// The driver's script reader: one Session runs the commands of the README's
// table, each a short method of its own. Kept in one file, longer than most,
// as the table is one: a reader finds a command and its neighbours together.
#include "drive/lib/drive.h"

#include <QClipboard>
#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QKeySequence>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <utility>

#include "app/application.h"
#include "app/qt_services.h"
#include "app/renderer.h"
#include "app/runtime_settings.h"
#include "app/settings_store.h"
#include "app/wheel_scroll.h"
#include "calc/state/field_text.h"
#include "drive/lib/driver.h"
#include "drive/lib/read_texts.h"
#include "share/buildtext.h"
#include "view/store.h"

namespace app::drive {
namespace {

struct Failure {
    std::string why;
};
[[noreturn]] void fail(std::string why) { throw Failure{std::move(why)}; }

// The first word of `rest`, which loses it and the blanks after it.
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

// A text on one output line.
std::string oneLine(QString t) {
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    t.replace(QChar('\n'), QStringLiteral("\\n"));
    t.replace(QChar::LineSeparator, QStringLiteral("\\n"));
    t.replace(QChar::ParagraphSeparator, QStringLiteral("\\n"));
    return t.toStdString();
}
std::string oneLine(const std::string& t) { return oneLine(QString::fromStdString(t)); }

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

// Who takes a press at a point of the window, as far as the target is concerned:
// nothing, the target (or what it holds, or a view around it), or another item
// that lies above it there.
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

// A position or size to two decimals, without the zeros that end it.
std::string shortNumber(double v) {
    QString t = QString::number(std::round(v * 100) / 100 + 0.0, 'f', 2);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t.toStdString();
}

// An image still on its way.
bool loadingImage(QQuickItem* it) {
    if (it->inherits("QQuickImageBase") && it->property("status").toInt() == 2 /* Image.Loading */) return true;
    const QList<QQuickItem*> children = it->childItems();
    return std::any_of(children.begin(), children.end(), loadingImage);
}

class Session {
public:
    Session(std::ostream& out, const Options& options) : out_(out) {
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
    ~Session() { QGuiApplication::styleHints()->setUseHoverEffects(hoverWas_); }

    Application* application() const { return app_.get(); }

    // A signal has quit the application: the script goes no further.
    bool quitting() const { return app_ && app_->quitAsked(); }

    void exec(const std::string& command, std::string rest) {
        if (command == "size") return size(rest);
        if (command == "locale") return locale(word(rest));
        if (command == "theme") return theme(word(rest));
        if (command == "setting") return setting(rest);
        if (command == "platform") return platform(word(rest));
        if (command == "clipboard") return QGuiApplication::clipboard()->setText(QString::fromStdString(rest));
        if (command == "file") return file(rest);
        if (command == "tap") return tap(word(rest));
        if (command == "type") return type(rest);
        if (command == "slide") return slide(rest);
        if (command == "drag") return drag(rest);
        if (command == "swipe") return swipe(rest);
        if (command == "swipeat") return swipeAt(rest);
        if (command == "finger2") return finger2(rest);
        if (command == "hold") return hold(rest);
        if (command == "touch") return touch(rest);
        if (command == "taps") return taps(rest, true);
        if (command == "scroll") return scroll(word(rest));
        if (command == "wheel") return wheel(rest);
        if (command == "pick") return pick(rest);
        if (command == "back") return back();
        if (command == "key") return keys(rest);
        if (command == "focus") return focus();
        if (command == "wait") return wait(rest);
        if (command == "texts") return texts(word(rest));
        if (command == "shot") return shot(rest);
        if (command == "crop") return crop(rest);
        if (command == "export") return exportBuild(rest);
        if (command == "set") return set(rest);
        if (command == "get") return get(rest);
        if (command == "clicks") return taps(rest, false);
        if (command == "where") return where(word(rest));
        if (command == "down") return down(rest);
        if (command == "move") return move(rest);
        if (command == "up") return up(rest);
        if (command == "cancel") return cancel();
        if (command == "rest") return restFingers(rest);
        if (command == "press") return press(rest);
        if (command == "moveby") return moveBy(rest);
        if (command == "release") return release();
        if (command == "wheelat") return wheelAt(rest);
        fail("no command " + command);
    }

    // A file dialog asked while no "file" answer was waiting.
    void checkDialogs() {
        if (unanswered_) {
            unanswered_ = false;
            fail("a file dialog opened with no answer: give one with \"file PATH\" or \"file cancel\" first");
        }
    }

private:
    Application& started() {
        if (app_) return *app_;
        opt_.prepareServices = [this](QtServices& s) { watch(s); };
        app_ = std::make_unique<Application>(opt_);
        if (!app_->start()) fail("the application did not start");
        if (!app_->startError().isEmpty()) fail("the application did not start: " + app_->startError().toStdString());
        driver_ = std::make_unique<testing::Driver>(*app_);
        settle();
        return *app_;
    }

    void watch(QtServices& s) {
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
    void settle() {
        testing::spin(20);
        // A file read or written off the window's thread: its answer, or the
        // word that it does not answer.
        testing::waitUntil([&] { return app_->services().fileWorkInFlight() == 0 || quitting(); }, 30000);
        // The same for the settings store's last save.
        testing::waitUntil([&] { return app_->settingsStore().answered() || quitting(); }, 30000);
        testing::waitUntil(
            [&] { return !app_->renderer().animating(false) && !inMotion(app_->window()->contentItem()); }, 10000);
    }

    std::vector<Renderer::Match> visibleMatches(const std::string& key,
                                                const std::function<bool(QQuickItem*)>& fits) {
        if (key.empty()) fail("a key is missing");
        std::vector<Renderer::Match> found;
        for (Renderer::Match& m : started().renderer().itemsFor(key))
            if (m.item->isVisible() && m.item->width() > 0 && m.item->height() > 0 && (!fits || fits(m.item)))
                found.push_back(std::move(m));
        return found;
    }

    std::vector<QQuickItem*> visibleItems(const std::string& key) {
        std::vector<QQuickItem*> items;
        for (const auto& m : visibleMatches(key, {})) items.push_back(m.item);
        return items;
    }

    // The one visible item with the key (or key path) that `fits`; when several
    // fit, the error names their paths so that a longer path can pick one.
    QQuickItem* visibleItem(const std::string& key, const std::function<bool(QQuickItem*)>& fits = {}) {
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
            if (auto* x = a.window()->findChild<QQuickItem*>(QString::fromStdString(key)); x && x->isVisible())
                return x;
        fail("no visible item with the key " + key);
    }

    // A press at the scene point reaches `it`: it lies in the window and nothing
    // drawn over it there (the floating button, a snack bar, an open list) takes
    // the press first.
    // Scrolls the views around the item as a player would (the driver's
    // reveal); then the point must be one a player can press.
    void bring(QQuickItem* it, QPointF local, const std::string& what, QRectF need = {}) {
        driver_->revealAt(it, local, need);
        reachable(it, it->mapToScene(local), what);
    }

    void reachable(QQuickItem* it, QPointF scene, const std::string& what) {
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

    void size(std::string rest) {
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

    void locale(const std::string& tag) {
        auto l = localeOf(tag);
        if (!l) fail("no locale " + tag + " (en, zh-Hans-CN, ja-JP)");
        if (!app_) return SettingsStore(settingsFile_).saveLocale(*l);
        app_->store().setLocale(*l);
        settle();
    }

    void theme(const std::string& w) {
        int i = toInt(w, "the theme");
        if (i < 0 || i > 14) fail("no theme " + w + " (0 to 14)");
        if (!app_) return SettingsStore(settingsFile_).saveThemeIndex(i);
        app_->store().setThemeIndex(i);
        settle();
    }

    void platform(const std::string& name) {
        auto p = platformNamed(name);
        if (!p) fail("no platform " + name + " (linux, windows, macos, android, ios)");
        if (app_) fail("the platform is chosen at start: give it before the first action");
        opt_.platform = *p;
    }

    void setting(std::string rest) {
        std::string name = word(rest);
        if (!isRuntimeSetting(name)) fail("no setting " + name);
        if (app_) fail("settings are read at start: give them before the first action");
        SettingsStore(settingsFile_).saveRuntimeSetting(name, rest);
    }

    void file(const std::string& rest) {
        if (rest.empty()) fail("file needs a path or \"cancel\"");
        if (rest == "cancel") answers_.push_back(std::nullopt);
        else answers_.push_back(QString::fromStdString(rest));
    }

    void tap(const std::string& key) {
        QQuickItem* it = visibleItem(key);
        bring(it, QPointF(it->width() / 2, it->height() / 2), key);
        driver_->click(it);
        settle();
    }

    void type(std::string rest) {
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

    void slide(std::string rest) {
        std::string key = word(rest);
        double v = toDouble(word(rest), "the value");
        QQuickItem* it = visibleItem(key, [](QQuickItem* i) { return i->property("handle").isValid(); });
        double from = it->property("from").toDouble(), to = it->property("to").toDouble();
        if (v < std::min(from, to) || v > std::max(from, to))
            fail("the value lies outside the slider's range " + QString::number(from).toStdString() + " to " +
                 QString::number(to).toStdString());
        if (auto* handle = it->property("handle").value<QQuickItem*>())
            bring(it, it->mapFromItem(handle, QPointF(handle->width() / 2, handle->height() / 2)), key + "'s handle");
        driver_->dragSliderTo(it, v);
        settle();
    }

    // The open drop-down list, if one shows.
    QObject* openList() {
        QQuickItem* box = testing::findItem(started().window()->contentItem(), [](QQuickItem* i) {
            auto* popup = i->inherits("QQuickComboBox") ? i->property("popup").value<QObject*>() : nullptr;
            return popup && popup->property("visible").toBool();
        });
        return box ? box->property("popup").value<QObject*>() : nullptr;
    }

    // Opens the drop-down's list with a tap and taps the item with the text.
    void pick(std::string rest) {
        std::string key = word(rest);
        if (key.empty() || rest.empty()) fail("pick needs a drop-down's key and an item's text");
        QQuickItem* box = visibleItem(key, [](QQuickItem* i) { return i->inherits("QQuickComboBox"); });
        const QStringList labels = box->property("model").toStringList();
        // As it reads, or else in any case ("pick filter yelan").
        const QString wanted = QString::fromStdString(rest);
        int index = labels.indexOf(wanted);
        for (int i = 0; index < 0 && i < labels.size(); ++i)
            if (labels[i].compare(wanted, Qt::CaseInsensitive) == 0) index = i;
        if (index < 0)
            fail("no item " + rest + " in the list of " + key + ": " +
                 labels.join(QStringLiteral(", ")).toStdString());
        bring(box, QPointF(box->width() / 2, box->height() / 2), key);
        driver_->click(box);
        auto* popup = box->property("popup").value<QObject*>();
        if (!popup || !testing::waitUntil([&] { return popup->property("opened").toBool(); }, 10000))
            fail("the list of " + key + " did not open");
        auto* list = popup->property("contentItem").value<QQuickItem*>();
        if (list)
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 1 /* Contain */));
        testing::spin(10);
        QQuickItem* entry = list ? testing::findItem(list,
                                                     [&](QQuickItem* i) {
                                                         return i->property("index").isValid() &&
                                                                i->property("index").toInt() == index &&
                                                                i->isVisible() &&
                                                                i->property("text").toString() == labels[index];
                                                     })
                                 : nullptr;
        if (!entry) fail("the item " + rest + " does not show in the list of " + key);
        reachable(entry, entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2)), rest);
        driver_->click(entry);
        // Done once the list has gone: while it fades out it still takes presses.
        if (!testing::waitUntil([&] { return !popup->property("visible").toBool(); }, 10000))
            fail("the list of " + key + " did not close");
        settle();
    }

    // Points from `start` through each move DX,DY in turn ("0,150 150,0").
    static std::vector<QPointF> movesFrom(QPointF start, std::string rest) {
        std::vector<QPointF> points{start};
        for (std::string w = word(rest); !w.empty(); w = word(rest)) {
            auto comma = w.find(',');
            if (comma == std::string::npos) fail("a move is DX,DY: " + w);
            points.push_back(points.back() +
                             QPointF(toDouble(w.substr(0, comma), "DX"), toDouble(w.substr(comma + 1), "DY")));
        }
        return points;
    }

    // A path from the item's centre through each move in turn.
    std::pair<QQuickItem*, std::vector<QPointF>> path(const char* command, std::string rest) {
        std::string key = word(rest);
        QQuickItem* it = visibleItem(key);
        std::vector<QPointF> path = movesFrom(QPointF(it->width() / 2, it->height() / 2), rest);
        if (path.size() < 2) fail(std::string(command) + " needs a key and at least one move DX,DY");
        return {it, std::move(path)};
    }

    void drag(std::string rest) {
        // A finger and the mouse at once is no gesture the driver makes: the
        // finger would wait, unsaid, for the next swipe.
        if (second_) fail("drag is the mouse's: the finger2 before it rests during a swipe or swipeat only");
        auto [it, points] = path("drag", std::move(rest));
        driver_->dragPath(it, points);
        settle();
    }

    // Whether the moves end in `glide` (which they then lose).
    static bool glides(std::string& rest) {
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
        const bool glide = rest == "glide" || (rest.size() >= 6 && rest.compare(rest.size() - 6, 6, " glide") == 0);
        if (glide) rest.resize(rest.size() - 5);
        return glide;
    }

    // A finger cannot go past the screen's edge.
    void onScreen(const std::vector<QPointF>& scenePoints) {
        const QRectF window(0, 0, app_->window()->width(), app_->window()->height());
        for (const QPointF& p : scenePoints)
            if (!window.contains(p)) fail("the swipe leaves the window: a finger cannot go past the screen's edge");
    }

    // The first finger's swipe, with the second finger of `finger2` resting
    // on the screen from before its touch (or its first move) until after its
    // lift (or its last move).
    void withSecondFinger(const std::function<void()>& swipe) {
        if (const auto second = std::exchange(second_, std::nullopt)) driver_->secondDuringSwipe(*second);
        swipe();
    }

    // The same with a finger on a touch screen, and the fling after it (with
    // `glide` last: back as the finger lifts, the view still gliding). The
    // finger stays on the screen: every point of the path lies in the window.
    void swipe(std::string rest) {
        const std::string key = rest.substr(0, rest.find(' '));
        const bool glide = glides(rest);
        auto [it, points] = path("swipe", std::move(rest));
        QRectF need(0, 0, it->width(), it->height());
        for (const QPointF& p : points) need |= QRectF(p, QSizeF(1, 1));
        bring(it, points.front(), key, need);
        std::vector<QPointF> scene;
        for (const QPointF& p : points) scene.push_back(it->mapToScene(p));
        onScreen(scene);
        withSecondFinger([&] { driver_->swipe(it, points); });
        if (!glide) settle();
    }

    // A finger's swipe from the window's point X,Y through the moves (and
    // `glide`), as swipe makes it, where the views stand: nothing scrolls first.
    void swipeAt(std::string rest) {
        const bool glide = glides(rest);
        const double x = toDouble(word(rest), "X"), y = toDouble(word(rest), "Y");
        const std::vector<QPointF> points = movesFrom(QPointF(x, y), rest);
        if (points.size() < 2) fail("swipeat needs X Y and at least one move DX,DY");
        started();
        onScreen(points);
        withSecondFinger([&] { driver_->swipeAt(points); });
        if (!glide) settle();
    }

    // A second finger that rests on the window's point X,Y during the next
    // swipe: down before its touch (`late`: after its first move), lifted
    // after its lift (`early`: after its last move, before the lift).
    void finger2(std::string rest) {
        const double x = toDouble(word(rest), "X"), y = toDouble(word(rest), "Y");
        testing::Driver::SecondFinger second{QPointF(x, y)};
        for (std::string w = word(rest); !w.empty(); w = word(rest)) {
            if (w == "late") second.late = true;
            else if (w == "early") second.early = true;
            else fail("finger2 takes X Y and then only late or early, not " + w);
        }
        started();
        onScreen({second.at});
        second_ = second;
    }

    // The numbered fingers: each lands, moves and lifts on its own line, the
    // others resting meanwhile; nothing is waited for (`wait` does that).
    int fingerNumber(std::string& rest) {
        const int n = toInt(word(rest), "the finger's number");
        if (n < 1 || n > 3) fail("a finger's number is 1, 2 or 3");
        return n;
    }
    QPointF windowPoint(std::string& rest) {
        const double x = toDouble(word(rest), "X"), y = toDouble(word(rest), "Y");
        started();
        onScreen({QPointF(x, y)});
        return {x, y};
    }
    void down(std::string rest) {
        const int n = fingerNumber(rest);
        const QPointF at = windowPoint(rest);
        if (driver_->pointIsDown(n)) fail("finger " + std::to_string(n) + " is down already");
        driver_->pointDown(n, at);
    }
    // `slow`: 10 px every 30 ms, too slow for a fling at the lift.
    void move(std::string rest) {
        const int n = fingerNumber(rest);
        if (!app_ || !driver_->pointIsDown(n)) fail("finger " + std::to_string(n) + " is not down");
        const bool slow = rest.size() >= 4 && rest.compare(rest.size() - 4, 4, "slow") == 0;
        if (slow) rest.resize(rest.size() - 4);
        for (std::string w = word(rest); !w.empty(); w = word(rest)) {
            const std::vector<QPointF> by = movesFrom(QPointF(), w);
            driver_->pointMove(n, by.back(), 10, slow ? 30 : 8);
        }
    }
    void up(std::string rest) {
        const int n = fingerNumber(rest);
        if (!app_ || !driver_->pointIsDown(n)) fail("finger " + std::to_string(n) + " is not down");
        driver_->pointUp(n);
    }
    void cancel() {
        if (!app_ || !driver_->anyPointDown()) fail("cancel needs a finger down");
        driver_->cancelPoints();
    }
    void restFingers(std::string rest) {
        const int ms = toInt(word(rest), "MS");
        started();
        driver_->restPoints(std::max(0, ms));
    }
    // The mouse's left button at the window's point X,Y, its moves, its release.
    void press(std::string rest) {
        const QPointF at = windowPoint(rest);
        if (mouseDown_) fail("the mouse's button is down already");
        mouseDown_ = true;
        driver_->mousePressAt(at);
    }
    void moveBy(std::string rest) {
        if (!mouseDown_) fail("moveby needs the mouse's button down (press X Y)");
        for (std::string w = word(rest); !w.empty(); w = word(rest)) driver_->moveBy(movesFrom(QPointF(), w).back());
    }
    void release() {
        if (!mouseDown_) fail("release needs the mouse's button down (press X Y)");
        mouseDown_ = false;
        driver_->release();
    }
    // A wheel notch (or turn) at the window's point X,Y; its glide goes on.
    void wheelAt(std::string rest) {
        const QPointF at = windowPoint(rest);
        const int dx = toInt(word(rest), "DX"), dy = toInt(word(rest), "DY");
        const std::string mod = word(rest);
        if (!mod.empty() && mod != "shift") fail("wheelat takes X Y DX DY and, after them, only shift: " + mod);
        driver_->wheelAt(at, QPoint(dx, dy), mod.empty() ? Qt::NoModifier : Qt::ShiftModifier, 40);
    }

    // A finger held still on the item's centre for MS milliseconds (1000, a long
    // press; 50 is a tap), then lifted.
    void hold(std::string rest) {
        const std::string key = word(rest);
        QQuickItem* it = visibleItem(key);
        const std::string ms = word(rest);
        const QPointF centre(it->width() / 2, it->height() / 2);
        bring(it, centre, key);
        driver_->hold(it, centre, ms.empty() ? 1000 : toInt(ms, "MS"));
        settle();
    }

    // A finger on the window's point X,Y for MS milliseconds (50), at once:
    // nothing is waited for first, nothing scrolls.
    void touch(std::string rest) {
        const double x = toDouble(word(rest), "X"), y = toDouble(word(rest), "Y");
        const std::string ms = word(rest);
        QQuickWindow* w = started().window();
        if (!QRectF(0, 0, w->width(), w->height()).contains(QPointF(x, y))) fail("the point lies outside the window");
        driver_->touchAt(QPointF(x, y), ms.empty() ? 50 : toInt(ms, "MS"));
        settle();
    }

    // N finger taps of 40 ms (or N clicks of the mouse's left button) on the
    // item's centre, GAP ms from a lift to the next touch.
    void taps(std::string rest, bool finger) {
        const std::string key = word(rest);
        const int n = toInt(word(rest), "N"), gap = toInt(word(rest), "GAP");
        if (n < 1 || gap < 0)
            fail(std::string(finger ? "taps" : "clicks") + " takes a key, a count of at least 1 and a gap in ms");
        QQuickItem* it = visibleItem(key);
        bring(it, QPointF(it->width() / 2, it->height() / 2), key);
        if (finger) driver_->taps(it, n, gap);
        else driver_->clicks(it, n, gap);
        settle();
    }

    // Where the item stands in the window, as it stands (nothing scrolls).
    void where(const std::string& key) {
        QQuickItem* it = visibleItem(key);
        const QRectF at = it->mapRectToScene(QRectF(0, 0, it->width(), it->height()));
        out_ << "where: x=" << shortNumber(at.x()) << " y=" << shortNumber(at.y()) << " w=" << shortNumber(at.width())
             << " h=" << shortNumber(at.height()) << '\n';
    }

    // Where the scroll view that holds the item (or is it) stands.
    void scroll(const std::string& key) {
        QQuickItem* view = visibleItem(key);
        while (view && !isScrollView(view)) view = view->parentItem();
        if (!view) fail(key + " lies in no scroll view");
        const auto num = shortNumber;
        auto at = [&](const char* name) { return num(view->property(name).toDouble()); };
        out_ << "scroll: x=" << at("contentX") << " y=" << at("contentY") << " w=" << at("contentWidth")
             << " h=" << at("contentHeight") << " view=" << num(view->width()) << 'x' << num(view->height()) << '\n';
    }

    // A wheel turn over the item's centre (scrolled into view first if it is out
    // of it), and its glide to the end.
    void wheel(std::string rest) {
        const std::string key = word(rest);
        const int dx = toInt(word(rest), "DX"), dy = toInt(word(rest), "DY");
        const std::string mod = word(rest);
        if (!mod.empty() && mod != "shift") fail("wheel takes KEY DX DY and, after them, only shift: " + mod);
        QQuickItem* it = visibleItem(key);
        const QPointF centre(it->width() / 2, it->height() / 2);
        // Scrolled into view only when it is out of it: the views stay where they are.
        for (QQuickItem* p = it->parentItem(); p; p = p->parentItem())
            if (isScrollView(p) && !p->contains(p->mapFromItem(it, centre))) {
                driver_->reveal(it);
                break;
            }
        reachable(it, it->mapToScene(centre), key);
        driver_->wheel(it, centre, QPoint(dx, dy), mod.empty() ? Qt::NoModifier : Qt::ShiftModifier);
        settle();
    }

    void back() {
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
            QRectF box(popup->property("x").toReal(), popup->property("y").toReal(),
                       popup->property("width").toReal(), popup->property("height").toReal());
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
    void keys(std::string rest) {
        const std::string first = word(rest);
        if (first.empty())
            fail("key needs a key's name: Tab, Shift+Tab, Return, Escape, Space, Left, Alt+Left, A ...");
        started();
        for (std::string name = first; !name.empty(); name = word(rest)) {
            const QKeySequence seq =
                QKeySequence::fromString(QString::fromStdString(name), QKeySequence::PortableText);
            if (seq.count() != 1 || seq[0].key() == Qt::Key_unknown || seq[0].key() == 0) fail("no key " + name);
            int k = seq[0].key();
            const Qt::KeyboardModifiers mods = seq[0].keyboardModifiers();
            // Shift+Tab comes from the system as Backtab.
            if (k == Qt::Key_Tab && (mods & Qt::ShiftModifier)) k = Qt::Key_Backtab;
            driver_->key(k, keyText(k, mods), mods);
            settle();
        }
    }

    // The text a key types, as the system gives it with the press.
    static QString keyText(int k, Qt::KeyboardModifiers mods) {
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

    // The control with the active focus, by its key or path as tap takes it.
    void focus() {
        Application& a = started();
        const QQuickItem* stage = a.window()->findChild<QQuickItem*>(QStringLiteral("stage"));
        QQuickItem* holder = nullptr;
        std::string key;
        for (QQuickItem* it = a.window()->activeFocusItem(); it && key.empty(); it = it->parentItem()) {
            if (it->objectName() == QLatin1String("menubutton")) {
                key = it->property("back").toBool() ? "back" : "menu";
            } else if (it->objectName() == QLatin1String("snackclose")) {
                key = "snackclose";
            } else {
                if (it == stage || it->parentItem() == stage) break;  // a page itself: no control
                key = a.renderer().keyOf(it);
                holder = it;
            }
        }
        // A key that names other visible items too: the shortest end of its path
        // that names this one alone.
        if (holder && !key.empty() && visibleMatches(key, {}).size() > 1)
            for (const Renderer::Match& m : visibleMatches(key, {}))
                if (m.item == holder)
                    for (auto slash = m.path.size(); slash != std::string::npos && slash > 0;) {
                        slash = m.path.rfind('/', slash - 1);
                        key = slash == std::string::npos ? m.path : m.path.substr(slash + 1);
                        if (visibleMatches(key, {}).size() == 1) break;
                    }
        out_ << "focus: " << (key.empty() ? "none" : key) << '\n';
    }

    void wait(std::string rest) {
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
            fail("still busy after " + std::to_string(limit) + " ms (" +
                 std::to_string(a.services().requestsInFlight()) + " requests in flight)");
    }

    void texts(const std::string& key) {
        Application& a = started();
        std::vector<Seen> seen;
        if (!key.empty()) {
            // Every item with the key: a legend's label and value rows may share one.
            std::vector<QQuickItem*> items = visibleItems(key);
            if (items.empty()) fail("no visible item with the key " + key);
            for (QQuickItem* i : items)
                if (std::none_of(items.begin(), items.end(), [&](QQuickItem* o) { return o->isAncestorOf(i); }))
                    collectTexts(i, seen);
        } else if (QObject* list = openList()) {
            // An open drop-down list lies over everything else.
            collectTexts(list->property("contentItem").value<QQuickItem*>(), seen);
        } else if (QObject* popup = a.renderer().topPopup()) {
            QQuickItem* content = popup->property("contentItem").value<QQuickItem*>();
            collectTexts(content ? content->parentItem() : nullptr, seen);
        } else {
            collectTexts(a.renderer().topPageItem(), seen);
        }
        std::vector<Read> ordered;
        if (!seen.empty()) readInOrder(std::move(seen), ordered);
        for (const Read& t : ordered) out_ << (t.cut ? "cut: " : "text: ") << oneLine(t.text) << '\n';
    }

    void shot(const std::string& path) {
        if (path.empty()) fail("shot needs a path");
        QImage img = started().window()->grabWindow();
        if (img.isNull() || !img.save(QString::fromStdString(path))) fail("cannot write " + path);
    }

    // The part of the window that shows the item (scrolled into view first), with
    // a few pixels around it.
    void crop(std::string rest) {
        const std::string key = word(rest);
        if (rest.empty()) fail("crop needs a key and a path");
        QQuickItem* it = visibleItem(key);
        driver_->reveal(it);
        settle();
        QQuickWindow* w = started().window();
        const QRect r = it->mapRectToScene(QRectF(0, 0, it->width(), it->height()))
                            .toAlignedRect()
                            .adjusted(-4, -4, 4, 4)
                            .intersected(QRect(0, 0, w->width(), w->height()));
        if (r.isEmpty()) fail(key + " lies outside the window");
        QImage img = w->grabWindow();
        if (img.isNull() || !img.copy(r).save(QString::fromStdString(rest))) fail("cannot write " + rest);
    }

    void exportBuild(const std::string& path) {
        if (path.empty()) fail("export needs a path");
        QFile f(QString::fromStdString(path));
        QByteArray text = QByteArray::fromStdString(share::buildText(started().store().state()));
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.flush())
            fail("cannot write " + path + ": " + f.errorString().toStdString());
    }

    void set(std::string rest) {
        std::string name = word(rest);
        if (name.empty()) fail("set needs a field and a value");
        Application& a = started();
        std::optional<std::string> why;
        a.store().update([&](calc::MyHomePageState& s) { why = calc::applyFieldText(s, name, rest); });
        if (why) fail(*why);
        settle();
    }

    void get(std::string rest) {
        Application& a = started();
        std::string name = word(rest);
        if (name.empty()) fail("get needs a field");
        for (; !name.empty(); name = word(rest)) {
            auto v = calc::fieldText(a.store().state(), name);
            if (!v) fail("no value field named " + name);
            out_ << name << '=' << oneLine(*v) << '\n';
        }
    }

    std::ostream& out_;
    QTemporaryDir dir_;
    QString settingsFile_;
    StartOptions opt_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<testing::Driver> driver_;
    std::deque<std::optional<QString>> answers_;
    bool unanswered_ = false;
    bool hoverWas_ = false;
    std::optional<testing::Driver::SecondFinger> second_;  // the resting finger of the next swipe
    bool mouseDown_ = false;                               // between press and release
};

// Replaces $1 ... $9 with the run's arguments.
std::string substitute(const std::string& line, const std::vector<std::string>& args) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '$' && i + 1 < line.size() && line[i + 1] >= '1' && line[i + 1] <= '9') {
            std::size_t n = static_cast<std::size_t>(line[i + 1] - '1');
            if (n >= args.size()) fail("no argument $" + std::string(1, line[i + 1]) + " was given");
            out += args[n];
            ++i;
        } else {
            out += line[i];
        }
    }
    return out;
}

}  // namespace

// One line of a script: its command run, a failure thrown.
void runLine(Session& session, std::string line, const std::vector<std::string>& args) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string rest = substitute(line, args);
    std::string command = word(rest);
    if (command.empty() || command[0] == '#') return;
    session.exec(command, rest);
    if (session.quitting()) return;
    session.checkDialogs();
}

int run(std::istream& script, std::ostream& out, const Options& options) {
    Session session(out, options);
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        try {
            runLine(session, line, options.args);
            if (session.quitting()) break;
        } catch (const Failure& f) {
            out << "error: line " << number << ": " << f.why << std::endl;
            return 1;
        }
        out.flush();
    }
    return 0;
}

struct Lines::Impl {
    Impl(std::ostream& out, const Options& options) : session(out, options), args(options.args) {}
    Session session;
    std::vector<std::string> args;
};

Lines::Lines(std::ostream& out, const Options& options) : impl_(std::make_unique<Impl>(out, options)) {}
Lines::~Lines() = default;

std::string Lines::line(const std::string& text) {
    try {
        runLine(impl_->session, text, impl_->args);
    } catch (const Failure& f) {
        return f.why.empty() ? std::string("failed") : f.why;
    }
    return {};
}

Application* Lines::application() const { return impl_->session.application(); }

}  // namespace app::drive
