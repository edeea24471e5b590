#include "gesture_play.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <functional>

#include "app/application.h"
#include "app/renderer.h"
#include "app/wheel_scroll.h"
#include "calc/state/field_text.h"
#include "calc/state/registry.h"
#include "drive/lib/driver.h"
#include "views_window.h"

namespace app::testing {

StepClock::StepClock() {
    timer_.setInterval(16);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        now_ += 16;
        if (isRunning()) advance();
    });
    timer_.start();
    install();
}

StepClock::~StepClock() { uninstall(); }

// Told of each signal of a control's that it watches: a tap's, a pick's, a
// slider's move, a section's toggle, the app bar's buttons.
class FireWatch : public QObject {
public:
    explicit FireWatch(std::function<void(QObject*)> fired) : fired_(std::move(fired)) {}

    // Every control under the root that it does not watch yet.
    void watch(QQuickItem* root) {
        static const char* const signatures[] = {"activated(QVariant)", "picked(QVariant)", "toggled()",
                                                 "menuClicked()", "backClicked()"};
        std::vector<QQuickItem*> queue{root};
        for (std::size_t i = 0; i < queue.size(); ++i) {
            QQuickItem* it = queue[i];
            for (QQuickItem* c : it->childItems()) queue.push_back(c);
            if (!watched_.insert(it).second) continue;
            QObject::connect(it, &QObject::destroyed, this, [this](QObject* gone) { watched_.erase(gone); });
            for (const char* s : signatures)
                if (const int index = it->metaObject()->indexOfSignal(s); index >= 0)
                    QMetaObject::connect(it, index, this, QObject::staticMetaObject.methodCount(),
                                         Qt::DirectConnection);
        }
    }

    // Without a meta object of its own: the one method past QObject's is the
    // call each watched signal makes.
    int qt_metacall(QMetaObject::Call call, int id, void** args) override {
        id = QObject::qt_metacall(call, id, args);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod) return id;
        if (id == 0) fired_(sender());
        return id - 1;
    }

private:
    std::function<void(QObject*)> fired_;
    std::set<QObject*> watched_;
};

namespace {

// How far a finger goes and still taps, as the window has it.
double slop() { return QGuiApplication::styleHints()->startDragDistance(); }

QQuickItem* popupItem(QObject* popup) {
    auto* content = popup ? popup->property("contentItem").value<QQuickItem*>() : nullptr;
    return content && content->parentItem() ? content->parentItem() : content;
}

bool inside(QQuickItem* it, QPointF scene) { return it && it->contains(it->mapFromScene(scene)); }

// Whether the item shows at the window point: no view around it clips it away.
bool shows(QQuickItem* it, QPointF scene) {
    if (!inside(it, scene)) return false;
    for (QQuickItem* up = it->parentItem(); up; up = up->parentItem())
        if (up->clip() && !inside(up, scene)) return false;
    return true;
}

QQuickItem* openListBox(QQuickItem* root) {
    return findItem(root, [](QQuickItem* i) {
        auto* popup = i->inherits("QQuickComboBox") ? i->property("popup").value<QObject*>() : nullptr;
        return popup && popup->property("visible").toBool();
    });
}

// The control that takes taps at or around the item a press reached.
QQuickItem* tapControl(QQuickItem* hit) {
    for (QQuickItem* it = hit; it; it = it->parentItem()) {
        const std::string kind = kindOf(it);
        if (kind == "slider" || kind == "field" || kind == "text") return nullptr;
        if (kind == "tile" && !it->property("tappable").toBool()) return nullptr;
        if (!kind.empty() || it->objectName() == QLatin1String("menubutton") ||
            it->objectName() == QLatin1String("fab"))
            return it;
    }
    return nullptr;
}

// Whether a popup stands open or shut: not opening, closing or, for the
// drawer, between its ends.
bool popupSettled(const QObject* popup) {
    if (!popup->property("visible").toBool()) return true;
    const QVariant position = popup->property("position");
    if (position.isValid() && position.toDouble() > 0.001 && position.toDouble() < 0.999) return false;
    return popup->property("opened").toBool();
}

// Whether a touch on the view surely stops it and taps nothing: a wheel's
// glide, or a fling well within its ends and faster than the 100 pixels a
// second below which a view lets a touch through (a view settling back
// inside its ends, or nearly still, lets a tap through too).
bool glides(QQuickItem* view) {
    for (WheelScroll* w : WheelScroll::all())
        if (w->view() == view && w->moving()) return true;
    if (!view->inherits("QQuickFlickable") || !view->property("flicking").toBool()) return false;
    const double speed =
        std::hypot(view->property("horizontalVelocity").toDouble(), view->property("verticalVelocity").toDouble());
    const auto [back, ahead] = room(view);
    return speed > 300 && back > 1 && ahead > 1;
}

// The moves of a `move N DX,DY ...` or `moveby DX,DY ...` line's words.
std::vector<QPointF> movesIn(std::istringstream& words) {
    std::vector<QPointF> out;
    for (std::string w; words >> w;)
        if (const auto comma = w.find(','); comma != std::string::npos)
            out.emplace_back(std::stod(w.substr(0, comma)), std::stod(w.substr(comma + 1)));
    return out;
}

// Every command of a gesture the judge follows; the others (keys, the
// driver's taps, waits) it leaves unjudged.
bool isGesture(const std::string& command) {
    static const std::set<std::string> gestures = {"down",  "move",   "up",      "cancel", "rest",
                                                   "press", "moveby", "release", "wheelat"};
    return gestures.count(command) > 0;
}

}  // namespace

Player::Player()
    : lines_(std::make_unique<drive::Lines>(out_)), fires_(std::make_unique<FireWatch>([this](QObject* s) {
          auto* item = qobject_cast<QQuickItem*>(s);
          if (chain_.open) fired_.push_back({s, nameOf(s), item && !item->window()});
      })) {}

Player::~Player() = default;

Application& Player::app() const { return *lines_->application(); }

void Player::setFault(std::string kind, std::string detail) {
    if (fault_.empty()) fault_ = {std::move(kind), std::move(detail)};
}

std::string Player::nameOf(const QObject* item) const {
    if (auto* it = qobject_cast<const QQuickItem*>(item))
        if (std::string key = app().renderer().keyOf(it); !key.empty()) return key;
    if (!item->objectName().isEmpty()) return item->objectName().toStdString();
    return item->metaObject()->className();
}

bool Player::line(const std::string& text) {
    if (!fault_.empty()) return false;
    std::istringstream words(text);
    std::string command;
    words >> command;
    if (command.empty() || command[0] == '#') return true;
    if (command == "wait") {
        std::string ms;
        words >> ms;
        if (ms == "3000" && lines_->application()) {
            checkpoint();
            return fault_.empty();
        }
    }
    const bool started = lines_->application() != nullptr;
    int id = 0;
    if (command == "down" || command == "move" || command == "up") words >> id;
    if (started && command != "file" && command != "clipboard") {
        // The driver delivers what came since the last line before it plays
        // this one (a list's rows made as a dialog opens): seen here first.
        waitQueued();
        if (!chain_.open) start();
        if (isGesture(command)) {
            chain_.lines.push_back(text);
            chain_.wheel = chain_.wheel || command == "wheelat";
        } else {
            chain_.unjudged = true;
        }
        // Controls made since (a drawer's entries, a dialog's) are watched too.
        fires_->watch(app().window()->contentItem());
        double x = 0, y = 0;
        if (command == "down" && words >> x >> y) land(id, {x, y}, false);
        if (command == "press" && words >> x >> y) land(0, {x, y}, true);
    }
    if (const std::string why = lines_->line(text); !why.empty()) {
        setFault("the line did not run:", why);
        return false;
    }
    if (!started) {
        // A line that started the window: what comes before the next
        // `wait 3000` is not judged, its presses unseen.
        if (lines_->application()) {
            start();
            chain_.unjudged = true;
        }
        return true;
    }
    if (command == "down" || command == "press") arrived(command == "down" ? id : 0);
    if (command == "move" || command == "moveby") moved(command == "move" ? id : 0, movesIn(words));
    if (command == "up") lifted(id, false);
    if (command == "release") lifted(0, false);
    if (command == "cancel")
        for (auto it = down_.begin(); it != down_.end();) {
            const int n = (it++)->first;
            if (n > 0) lifted(n, true);
        }
    return fault_.empty();
}

std::string Player::tryLine(const std::string& text) {
    if (!fault_.empty()) return fault_.text();
    if (lines_->application()) {
        if (!chain_.open) start();
        chain_.unjudged = true;
    }
    return lines_->line(text);
}

void Player::start() {
    chain_ = Chain{};
    chain_.open = true;
    chain_.began = still();
    chain_.before = snapshot();
    chain_.listBefore = openList();
    chain_.focusBefore = app().window()->activeFocusItem();
    fired_.clear();
}

// ---- Presses ----

void Player::land(int id, QPointF at, bool mouse) {
    Press p;
    p.mouse = mouse;
    p.landed = p.at = at;
    for (const auto& [n, o] : down_)
        if (n != id && o.reach > slop() && !o.crossed) p.free = false;
    p.crossed = !p.free;
    QQuickItem* root = app().window()->contentItem();
    QQuickItem* hit = pressedAt(at);
    QQuickItem* snack = app().window()->findChild<QQuickItem*>(QStringLiteral("snackbar"));
    const bool onSnack = hit && snack && (hit == snack || snack->isAncestorOf(hit));
    if (QObject* list = openList(); list && !inside(popupItem(list), at)) {
        // A finger beside an open list only closes it; the mouse's press goes on.
        if (!mouse) {
            p.besideList = true;
            hit = nullptr;
        }
    } else if (QObject* popup = app().renderer().topPopup(); popup && !onSnack && !inside(popupItem(popup), at)) {
        // The barrier of the dialog on top, or the drawer's shade.
        p.beside = popup != app().renderer().drawerPopup();
        hit = nullptr;
    }
    for (QQuickItem* it = hit; it; it = it->parentItem()) {
        p.around.push_back(it);
        if (!mouse && glides(it)) p.glide = true;
        if (!p.slider && kindOf(it) == "slider") {
            p.slider = it;
            p.sliderWas = it->property("value").toDouble();
        }
    }
    // An entry of the open list picks for its drop-down.
    if (QQuickItem* box = openListBox(root); box && hit && popupItem(box->property("popup").value<QObject*>()) &&
                                             popupItem(box->property("popup").value<QObject*>())->isAncestorOf(hit))
        p.around.push_back(box);
    // What watches the point without taking the press (a section's heading)
    // is pressed too, on the surface the press went to.
    if (hit) {
        QQuickItem* surface = root;
        if (QObject* popup = app().renderer().topPopup(); popup && inside(popupItem(popup), at))
            surface = popupItem(popup);
        std::vector<QQuickItem*> queue{surface};
        for (std::size_t i = 0; i < queue.size(); ++i) {
            QQuickItem* it = queue[i];
            if (!it->isVisible()) continue;
            for (QQuickItem* c : it->childItems()) queue.push_back(c);
            const QObjectList& children = it->children();
            if (inside(it, at) && std::any_of(children.begin(), children.end(),
                                              [](QObject* c) { return c->inherits("QQuickPointerHandler"); }))
                for (QQuickItem* up = it; up; up = up->parentItem()) p.around.push_back(up);
        }
    }
    // A press on a moving window reaches what has moved under it by the time
    // it comes (a popup opening or closing, a view gliding): any control
    // near the point may take it, a tap or a slider's drag.
    const QObject* popup = app().renderer().topPopup();
    if ((popup && !popupSettled(popup)) || p.glide) {
        p.unsettled = true;
        const double r = p.glide ? 120 : 24;
        const QRectF near(at - QPointF(r, r), QSizeF(2 * r, 2 * r));
        std::vector<QQuickItem*> queue{root};
        for (std::size_t i = 0; i < queue.size(); ++i) {
            QQuickItem* it = queue[i];
            if (!it->isVisible()) continue;
            for (QQuickItem* c : it->childItems()) queue.push_back(c);
            if ((tapControl(it) == it || kindOf(it) == "slider") && sceneRect(it).intersects(near))
                p.around.push_back(it);
        }
    }
    if (QQuickItem* control = tapControl(hit)) {
        p.control = std::size_t(std::find(p.around.begin(), p.around.end(), control) - p.around.begin());
        p.controlItem = control;
        p.controlName = nameOf(control);
    }
    down_[id] = p;
}

void Player::moved(int id, const std::vector<QPointF>& by) {
    auto self = down_.find(id);
    if (self == down_.end()) return;
    Press& p = self->second;
    for (const QPointF& b : by) {
        p.at += b;
        p.reach = std::max({p.reach, std::abs(p.at.x() - p.landed.x()), std::abs(p.at.y() - p.landed.y())});
        if (!p.firstDrag && p.reach > slop()) p.firstDrag = p.at - p.landed;
    }
    // A press another's drag cancelled drags nothing more.
    if (p.reach > slop() && !p.crossed)
        for (auto& [n, o] : down_)
            if (n != id) o.crossed = true;
}

// On a moving window, what the press reached as it came: a busy machine may
// deliver it frames after it landed, a glide having carried other controls
// under it (further than the margin around the point allows).
void Player::arrived(int id) {
    const auto p = down_.find(id);
    if (p == down_.end() || !p->second.unsettled) return;
    for (QQuickItem* it = pressedAt(p->second.landed); it; it = it->parentItem()) p->second.around.push_back(it);
}

void Player::lifted(int id, bool cancelled) {
    auto self = down_.find(id);
    if (self == down_.end()) return;
    Press p = self->second;
    down_.erase(self);
    // A finger's tap, unless another's drag went on while it was down; a
    // click whatever the fingers do. One that landed on a gliding view may
    // tap or only stop it: on a busy machine the view may have slowed to
    // where it lets a touch through by the time the press comes.
    const bool mayTap = !cancelled && p.reach <= slop() && (p.mouse || !p.crossed);
    const bool tap = mayTap && (p.mouse || !p.glide);
    if (mayTap && !p.besideList) {
        chain_.allowed.insert(p.around.begin(), p.around.end());
        chain_.closesDialog = chain_.closesDialog || p.beside;
        chain_.unsettled = chain_.unsettled || p.unsettled;
    }
    // A drag begun on a slider while no other dragged moves it; the mouse's always.
    if (p.slider && (p.mouse || p.free)) chain_.allowed.insert(p.slider.data());
    if (p.unsettled && (p.mouse || p.free)) chain_.allowed.insert(p.around.begin(), p.around.end());
    p.tapped = tap;
    chain_.presses.push_back(std::move(p));
}

// ---- The window ----

QObject* Player::openList() const {
    QQuickItem* box = openListBox(app().window()->contentItem());
    return box ? box->property("popup").value<QObject*>() : nullptr;
}

QQuickItem* Player::topSurface() const {
    if (QObject* list = openList()) return list->property("contentItem").value<QQuickItem*>();
    if (QObject* popup = app().renderer().topPopup()) return popupItem(popup);
    if (QQuickItem* page = app().renderer().topPageItem()) return page;
    return app().window()->contentItem();
}

std::map<std::string, std::vector<QPointF>> Player::controls() const {
    std::map<std::string, std::vector<QPointF>> out;
    QQuickWindow* w = app().window();
    const QRectF window(2, 2, w->width() - 4, w->height() - 4);
    std::vector<QQuickItem*> queue{topSurface()};
    for (std::size_t i = 0; i < queue.size() && queue[i]; ++i) {
        for (QQuickItem* c : queue[i]->childItems()) {
            if (!c->isVisible() || c->opacity() <= 0) continue;
            queue.push_back(c);
            const std::string kind = kindOf(c);
            const QPointF centre = c->mapToScene(QPointF(c->width() / 2, c->height() / 2));
            if (!kind.empty() && window.contains(centre) && shows(c, centre)) out[kind].push_back(centre);
        }
    }
    // The floating button and the app bar's button float over the page.
    if (!openList() && !app().renderer().topPopup())
        for (const char* name : {"menubutton", "fab"})
            if (auto* b = w->findChild<QQuickItem*>(QString::fromLatin1(name)); b && b->isVisible())
                out["floating"].push_back(b->mapToScene(QPointF(b->width() / 2, b->height() / 2)));
    return out;
}

QQuickItem* Player::pressedAt(QPointF p) const {
    QQuickItem* root = app().window()->contentItem();
    QQuickItem* hit = nullptr;
    pressAt(root, p, nullptr, hit);
    // A drop-down watches the pointer and takes the press too, which the
    // driver's test reads as passing it on; where the box shows, that test
    // reaching it is it taking the press, not a view around it.
    QQuickItem* box = findItem(root, [&](QQuickItem* i) {
        QQuickItem* other = nullptr;
        return kindOf(i) == "drop-down" && i->isVisible() && shows(i, p) && pressAt(root, p, i, other) == Hit::Target;
    });
    if (box) hit = box;
    // The open list or the popup on top takes what lands on it where none of
    // its items does (the drawer's foot); the snack bar stands in front.
    QQuickItem* snack = app().window()->findChild<QQuickItem*>(QStringLiteral("snackbar"));
    if (hit && snack && (hit == snack || snack->isAncestorOf(hit))) return hit;
    QObject* layer = openList() ? openList() : app().renderer().topPopup();
    if (QQuickItem* top = popupItem(layer); top && inside(top, p) && hit != top && !top->isAncestorOf(hit))
        return top;
    return hit;
}

QQuickItem* Player::tapControlAt(QPointF p) const {
    if (openList() || app().renderer().topPopup())
        if (!inside(popupItem(openList() ? openList() : app().renderer().topPopup()), p)) return nullptr;
    return tapControl(pressedAt(p));
}

bool Player::sliderAt(QPointF p) const {
    return findItem(topSurface(), [&](QQuickItem* i) {
               return i->isVisible() && kindOf(i) == "slider" && sceneRect(i).contains(p);
           }) != nullptr;
}

// Whether nothing moves: no animation, no view moving or gliding, no list
// opening or closing, the drawer at one of its ends.
bool Player::still() const {
    if (app().renderer().animating(true)) return false;
    for (WheelScroll* w : WheelScroll::all())
        if (w->view() && w->view()->window() == app().window() && w->moving()) return false;
    for (QQuickItem* v : scrollViews(app().window()->contentItem()))
        if (v->property("moving").toBool()) return false;
    if (findItem(app().window()->contentItem(), [](QQuickItem* i) {
            auto* list = i->inherits("QQuickComboBox") ? i->property("popup").value<QObject*>() : nullptr;
            return list && list->property("visible").toBool() != list->property("opened").toBool();
        }))
        return false;
    return drawerAtAnEnd();
}

bool Player::drawerAtAnEnd() const {
    QObject* drawer = app().renderer().drawerPopup();
    if (!drawer || !drawer->property("visible").toBool()) return true;
    const double p = drawer->property("position").toDouble();
    return p < 0.001 || p > 0.999;
}

// What a gesture not meant for anything must leave as it was: every field,
// the screens open, the dialog on top.
std::string Player::snapshot() const {
    std::string s;
    for (const calc::FieldInfo& f : calc::fieldRegistry())
        s += std::string(f.name) + "=" + calc::fieldText(app().store().state(), f.name).value_or("") + "\n";
    s += "screens " + std::to_string(app().store().roots().size()) + "\n";
    if (QObject* popup = app().renderer().topPopup())
        if (popup != app().renderer().drawerPopup()) s += "dialog " + app().renderer().keyOf(topSurface()) + "\n";
    return s;
}

// ---- At each `wait 3000` ----

void Player::checkpoint() {
    if (rest()) {
        for (const std::string& w : warnings_.take()) setFault("Qt printed:", w);
        if (fault_.empty() && chain_.open && !chain_.unjudged) judge();
    }
    chain_ = Chain{};
}

// At rest within a second of the window's clock after the last line.
bool Player::rest() {
    const qint64 from = clock_.elapsed();
    for (int calm = 0; calm < 3;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        calm = still() ? calm + 1 : 0;
        if (calm == 0 && clock_.elapsed() - from > 1000) {
            setFault("not at rest a second after the last lift", "(" + restWords() + ")");
            return false;
        }
        QThread::msleep(1);
    }
    return true;
}

std::string Player::restWords() const {
    std::string w;
    if (!drawerAtAnEnd())
        w += "the drawer stands at " +
             std::to_string(app().renderer().drawerPopup()->property("position").toDouble()) + "; ";
    if (app().renderer().animating(true)) w += "an animation runs; ";
    for (QQuickItem* v : scrollViews(app().window()->contentItem()))
        if (v->property("moving").toBool()) w += "a view " + nameOf(v) + " moves; ";
    return w.empty() ? std::string("a list or a wheel's glide moves") : w;
}

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

std::string diff(const std::string& a, const std::string& b) {
    const std::vector<std::string> x = linesOf(a), y = linesOf(b);
    std::string out;
    for (std::size_t i = 0, n = 0; i < std::max(x.size(), y.size()); ++i) {
        const std::string l = i < x.size() ? x[i] : "", m = i < y.size() ? y[i] : "";
        if (l != m && n++ < 4) out += "[" + l + " -> " + m + "] ";
    }
    return out.empty() ? "what is open" : out;
}

// Whether the only change is the dialog on top gone.
bool onlyTopClosed(const std::string& before, const std::string& after) {
    auto rest = [](const std::string& s, int& screens) {
        std::string out;
        for (const std::string& l : linesOf(s))
            if (l.rfind("screens ", 0) == 0) screens = std::stoi(l.substr(8));
            else if (l.rfind("dialog ", 0) != 0) out += l + "\n";
        return out;
    };
    int was = 0, now = 0;
    return rest(before, was) == rest(after, now) && now == was - 1;
}

bool within(const QObject* item, const QQuickItem* outer) {
    for (auto* it = qobject_cast<const QQuickItem*>(item); it; it = it->parentItem())
        if (it == outer) return true;
    return false;
}

}  // namespace

void Player::judge() {
    const std::vector<Fired> fired = std::exchange(fired_, {});
    for (const Fired& f : fired)
        if (!chain_.allowed.count(f.sender) && !(f.gone && chain_.unsettled))
            return setFault("a control fired that no meant press pressed:", f.name);
    const std::string after = snapshot();
    if (fired.empty() && after != chain_.before && !(chain_.closesDialog && onlyTopClosed(chain_.before, after)))
        return setFault(
            chain_.wheel && chain_.presses.empty() ? "a wheel burst changed" : "a gesture meant for nothing changed",
            diff(chain_.before, after));
    if (QObject* list = openList(); list && list != chain_.listBefore) {
        QQuickItem* box = openListBox(app().window()->contentItem());
        if (!chain_.allowed.count(box)) return setFault("a gesture meant for nothing opened a list");
    }
    // One tap or click on a control of a window at rest does what it means.
    const std::vector<std::string>& l = chain_.lines;
    const bool oneTap = l.size() == 2 && chain_.presses.size() == 1 &&
                        ((l[0].rfind("down ", 0) == 0 && l[1].rfind("up ", 0) == 0) ||
                         (l[0].rfind("press ", 0) == 0 && l[1] == "release"));
    if (chain_.began && oneTap && chain_.presses[0].tapped && chain_.presses[0].control) {
        const Press& p = chain_.presses[0];
        const std::string kind = p.controlItem ? kindOf(p.controlItem) : std::string();
        bool did = false;
        if (kind == "drop-down") {
            did = p.controlItem->property("popup").value<QObject*>()->property("visible").toBool();
        } else if (kind == "entry") {
            did = openList() == nullptr;
        } else {
            // The control, or what it is the tap area of (the app bar of its button).
            const auto from = p.around.begin() + std::ptrdiff_t(*p.control);
            did = std::any_of(fired.begin(), fired.end(), [&](const Fired& f) {
                return std::find(from, p.around.end(), f.sender) != p.around.end();
            });
        }
        if (!did) return setFault("a tap did nothing:", p.controlName);
    }
    // A slider whose drag the page took gives the focus back.
    QQuickItem* focus = app().window()->activeFocusItem();
    for (const Press& p : chain_.presses) {
        if (!p.slider || !p.firstDrag || !(p.mouse || p.free) || p.crossed || p.glide) continue;
        const bool horizontal = p.slider->property("orientation").toInt() == Qt::Horizontal;
        const double along = std::abs(horizontal ? p.firstDrag->x() : p.firstDrag->y());
        const double across = std::abs(horizontal ? p.firstDrag->y() : p.firstDrag->x());
        if (across > 2 * along && within(focus, p.slider) && !within(chain_.focusBefore, p.slider) &&
            p.slider->property("value").toDouble() == p.sliderWas)
            return setFault("a slider whose drag the page took kept the focus:", nameOf(p.slider));
    }
}

Replay replay(const std::vector<std::string>& lines) {
    Player player;
    Replay r;
    for (const std::string& l : lines) {
        ++r.played;
        // A seed kept its `back` where it closed something; replayed a little
        // faster or slower, there may be nothing left to close.
        if (l == "back") {
            player.tryLine(l);
            continue;
        }
        if (!player.line(l)) break;
    }
    r.fault = player.fault();
    return r;
}

}  // namespace app::testing
