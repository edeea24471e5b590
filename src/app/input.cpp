#include "app/input.h"

#include "app/wheel_scroll.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTimer>
#include <QTouchEvent>
#include <QWheelEvent>
#include <algorithm>
#include <utility>
#include <cmath>

namespace app {
namespace {

view::Pan pan(view::Pan::Phase phase, QPointF d = {}) { return view::Pan{phase, d.x(), d.y()}; }

// What watches for taps without taking the press: a pointer handler so named,
// in an item whose press() (or an item around it whose) a tap calls.
QQuickItem* tapWatcher(const QObject* grabber) {
    if (!grabber || grabber->objectName() != QLatin1String("tapwatch")) return nullptr;
    for (auto* it = qobject_cast<QQuickItem*>(grabber->parent()); it; it = it->parentItem())
        if (it->metaObject()->indexOfMethod("press()") >= 0) return it;
    return nullptr;
}

// A control that keeps the drag for itself (a slider, a scroll bar's thumb).
// Views that scroll and texts that select do not: the drag is drawn over them.
bool controlKeepsDrag(QQuickWindow* w) {
    QQuickItem* grabber = w ? w->mouseGrabberItem() : nullptr;
    return grabber && !grabber->inherits("QQuickFlickable") && !grabber->inherits("QQuickTextEdit") &&
           !grabber->inherits("QQuickTextInput") && (grabber->keepMouseGrab() || grabber->keepTouchGrab());
}

// Where a press that a control lost goes until it ends: taking it, and doing
// nothing with it. Left with nobody, a finger's press kept the window's
// bookkeeping of the mouse it stands for, and the next tap went nowhere.
class PressSink : public QQuickItem {
public:
    explicit PressSink(QQuickItem* parent) : QQuickItem(parent) {
        setAcceptedMouseButtons(Qt::AllButtons);
        setAcceptTouchEvents(true);
    }

protected:
    // A finger's own events end here: one left unaccepted went on to the
    // views as a mouse's, and the page took back the drag it follows.
    void touchEvent(QTouchEvent* e) override { e->accept(); }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
};

// A view that saw a press through its filter and never sees it end thinks
// itself held, "moving" for good once it moves (the window tells it nothing of
// a grab it never had), so it is told of a release.
void letViewGo(QQuickItem* view, QPointF scene) {
    if (!view->window()) return;
    QMouseEvent release(QEvent::MouseButtonRelease, view->mapFromScene(scene), scene,
                        view->window()->mapToGlobal(scene), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &release);
    // Nor does it fling from the moves it saw before the rule took them.
    QMetaObject::invokeMethod(view, "cancelFlick");
}

// The views around what had the press.
void letViewsGo(QObject* grabber, QPointF scene) {
    for (auto* it = qobject_cast<QQuickItem*>(grabber); it; it = it->parentItem())
        if (it->inherits("QQuickFlickable")) letViewGo(it, scene);
}

// Every view under the window point: a press there went past each of them on
// its way to the items under it (a column's and the page's filters alike).
void viewsAt(QQuickItem* it, QPointF scene, std::vector<QQuickItem*>& views) {
    if (!it->isVisible()) return;
    const bool inside = it->contains(it->mapFromScene(scene));
    if (it->clip() && !inside) return;
    if (inside && it->inherits("QQuickFlickable")) views.push_back(it);
    for (QQuickItem* child : it->childItems()) viewsAt(child, scene, views);
}

}  // namespace

PointerInput::PointerInput(QQuickWindow* window, PanSink pans, QObject* parent)
    : QObject(parent), window_(window), pans_(std::move(pans)) {
    clock_.start();
    if (window_) sink_ = new PressSink(window_->contentItem());
    // Ahead of every filter on the window: the popups' layer takes a press there
    // for the popup it closes or the drawer it drags.
    QCoreApplication::instance()->installEventFilter(this);
}

PointerInput::~PointerInput() {
    QCoreApplication::instance()->removeEventFilter(this);
    delete sink_.data();
}

bool PointerInput::takesDrags(const QObject* grabber, bool across, bool touch) const {
    if (grabber == sink_) return true;
    const auto* item = qobject_cast<const QQuickItem*>(grabber);
    // Nothing to take it from, or a pointer handler, which has its own rule.
    if (!item) return true;
    // A slider moves along its track only.
    if (item->inherits("QQuickSlider")) return across == (item->property("orientation").toInt() == Qt::Horizontal);
    // The mouse selects; a finger's drag scrolls, a word its long press
    // selected or not (it has no handles to drag).
    if (item->inherits("QQuickTextEdit") || item->inherits("QQuickTextInput")) return !touch;
    // A view that took the press keeps a drag it can follow; a row's drag up
    // or down goes to the page around it.
    if (item->inherits("QQuickFlickable")) return movesAlong(item, across);
    // A scroll bar's thumb moves along the bar only.
    if (item->inherits("QQuickScrollBar")) return across == (item->property("orientation").toInt() == Qt::Horizontal);
    if (const QQuickItem* thumb = item->parentItem(); thumb && thumb->objectName() == QLatin1String("thumb"))
        return across == thumb->property("across").toBool();
    return item->keepMouseGrab() || item->keepTouchGrab();
}

bool PointerInput::movesAlong(const QQuickItem* view, bool across) {
    if (!view->inherits("QQuickFlickable") || !view->property("interactive").toBool()) return false;
    const int direction = view->property("flickableDirection").toInt();
    const bool room = across ? view->property("contentWidth").toReal() > view->width()
                             : view->property("contentHeight").toReal() > view->height();
    // Flickable.AutoFlickDirection (0) goes where the content is larger;
    // HorizontalFlick is 1, VerticalFlick 2, both 3.
    return room && (direction == 0 || (direction & (across ? 1 : 2)));
}

QQuickItem* PointerInput::viewFor(QObject* grabber, bool across) {
    for (auto* it = qobject_cast<QQuickItem*>(grabber); it; it = it->parentItem())
        if (movesAlong(it, across)) return it;
    return nullptr;
}

namespace {

const char* contentPos(bool across) { return across ? "contentX" : "contentY"; }

}  // namespace

QQuickItem* PointerInput::viewToward(QObject* grabber, bool across, double by) {
    for (auto* it = qobject_cast<QQuickItem*>(grabber); it; it = it->parentItem()) {
        if (!movesAlong(it, across)) continue;
        const auto [low, high] = contentRange(*it, across);
        const double at = it->property(contentPos(across)).toDouble();
        // A drag up (or left) takes the content towards its end.
        if (by < 0 ? at < high - 0.5 : at > low + 0.5) return it;
    }
    return viewFor(grabber, across);
}

namespace {

// The innermost visible item under the window point, drawn last.
QQuickItem* itemAt(QQuickItem* it, QPointF scene) {
    QList<QQuickItem*> children = it->childItems();
    std::stable_sort(children.begin(), children.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
    for (auto c = children.rbegin(); c != children.rend(); ++c)
        if ((*c)->isVisible() && (*c)->contains((*c)->mapFromScene(scene))) return itemAt(*c, scene);
    return it;
}

}  // namespace

QQuickItem* PointerInput::popupViewAt(QQuickItem* layer, QPointF at, bool across, double by) {
    // The popup on top that lies under the point; a modal one hides what is under it.
    QList<QQuickItem*> popups = layer->childItems();
    std::stable_sort(popups.begin(), popups.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
    for (auto it = popups.rbegin(); it != popups.rend(); ++it)
        if ((*it)->isVisible() && (*it)->inherits("QQuickPopupItem") && (*it)->contains((*it)->mapFromScene(at)))
            return viewToward(itemAt(*it, at), across, by);
    return nullptr;
}

bool PointerInput::takesViewsDrag(QObject* grabber) { return grabber && grabber->inherits("QQuickFlickable"); }

void PointerInput::takeAway(QPointerEvent* e, const QEventPoint& pt, QPointF at, bool watchers) {
    QObject* grabber = e->exclusiveGrabber(pt);
    undoTrackClick(grabber);
    letViewsGo(grabber, at);
    e->setExclusiveGrabber(pt, sink_);
    if (watchers) e->clearPassiveGrabbers(pt);
}

namespace {

// The item a grabber stands for: itself, or a pointer handler's.
QQuickItem* grabberItem(QObject* grabber) {
    if (auto* item = qobject_cast<QQuickItem*>(grabber)) return item;
    return grabber ? qobject_cast<QQuickItem*>(grabber->parent()) : nullptr;
}

// A view sees what is handed to a watcher inside it through its filter: one
// that saw a finger's move late (the window hands them on once a frame) took
// the drag back from where it was pressed, and the lift with it.
void dropWatchersInViews(QPointerEvent* e, const QEventPoint& pt) {
    for (const QPointer<QObject>& watcher : e->passiveGrabbers(pt))
        for (QQuickItem* it = grabberItem(watcher); it; it = it->parentItem())
            if (it->inherits("QQuickFlickable")) {
                e->removePassiveGrabber(pt, watcher);
                break;
            }
}

// What a drag moves: its view with the views around it (a column's drag
// could as well have been the page's), or the drawer's panel with all it holds.
QQuickItem* draggedItem(QQuickItem* view, QObject* drawer) {
    QQuickItem* outer = view;
    for (QQuickItem* it = view; it && !it->inherits("QQuickPopupItem"); it = it->parentItem())
        if (it->inherits("QQuickFlickable")) outer = it;
    if (outer) return outer;
    auto* inside = drawer ? drawer->property("contentItem").value<QQuickItem*>() : nullptr;
    while (inside && !inside->inherits("QQuickPopupItem")) inside = inside->parentItem();
    return inside;
}

// The popup an item is in, null for the window's own layer.
const QQuickItem* popupOf(const QQuickItem* it) {
    while (it && !it->inherits("QQuickPopupItem")) it = it->parentItem();
    return it;
}

// Whether the item lies in what a drag moves, is the shade of the popup that
// is in (the popups' layer takes a press there), or floats over it where the
// finger landed: a button over the page (the floating one) is in the page for
// a finger, and all the window is in a drawer dragged.
bool inOrOver(const QQuickItem* dragged, const QQuickItem* item, QPointF at) {
    if (!dragged || !item) return false;
    if (item == dragged || dragged->isAncestorOf(item)) return true;
    if (item->inherits("QQuickOverlay")) return item->isAncestorOf(dragged);
    // The whole window is a dragged drawer or its shade.
    if (dragged->inherits("QQuickPopupItem") && dragged->parent() && dragged->parent()->inherits("QQuickDrawer"))
        return true;
    return dragged->isVisible() && popupOf(item) == popupOf(dragged) &&
           dragged->mapRectToScene(QRectF(0, 0, dragged->width(), dragged->height())).contains(at);
}

}  // namespace

bool PointerInput::inDraggedView(QPointerEvent* e, const QEventPoint& pt, const Press& self) const {
    std::vector<QQuickItem*> pressed;
    if (QQuickItem* item = grabberItem(e->exclusiveGrabber(pt)); item && item != sink_) pressed.push_back(item);
    for (const QPointer<QObject>& watcher : e->passiveGrabbers(pt))
        if (QQuickItem* item = grabberItem(watcher)) pressed.push_back(item);
    auto inside = [&](const QQuickItem* dragged) {
        return std::any_of(pressed.begin(), pressed.end(),
                           [&](const QQuickItem* item) { return inOrOver(dragged, item, self.at); });
    };
    if (std::any_of(self.lost.begin(), self.lost.end(), [&](const QPointer<QQuickItem>& v) { return inside(v); }))
        return true;
    return std::any_of(presses_.begin(), presses_.end(), [&](const Press& other) {
        return other.id != self.id && inside(draggedItem(other.view, other.drawer));
    });
}

void PointerInput::undoTrackClick(QObject* grabber) {
    if (grabber && grabber->inherits("QQuickSlider") && grabber->metaObject()->indexOfMethod("dragTaken()") >= 0)
        QMetaObject::invokeMethod(grabber, "dragTaken");
}

std::vector<QPointer<QQuickItem>> PointerInput::openListsBeside(QPointF at) const {
    std::vector<QPointer<QQuickItem>> lists;
    if (!window_) return lists;
    for (QQuickItem* layer : window_->contentItem()->childItems()) {
        if (!layer->inherits("QQuickOverlay")) continue;
        for (QQuickItem* popup : layer->childItems()) {
            if (!popup->isVisible() || popup->contains(popup->mapFromScene(at))) continue;
            const auto inside = popup->childItems();
            if (std::any_of(inside.begin(), inside.end(),
                            [](QQuickItem* i) { return i->objectName() == QLatin1String("droplist"); }))
                lists.emplace_back(popup);
        }
    }
    return lists;
}

bool PointerInput::tapSlidOff(QPointerEvent* e, const QEventPoint& pt, QPointF at, const Press& p) {
    auto* control = qobject_cast<QQuickItem*>(e->exclusiveGrabber(pt));
    if (!control || !(control->inherits("QQuickMouseArea") || control->inherits("QQuickAbstractButton")) ||
        control->contains(control->mapFromScene(at)) || !control->contains(control->mapFromScene(p.at)))
        return false;
    // The control's own tap: press() of the control or of what it is the tap
    // area of, or a button's click.
    QObject* owner = nullptr;
    const char* tap = "press";
    for (QQuickItem* it : {control, control->parentItem()})
        if (!owner && it && it->metaObject()->indexOfMethod("press()") >= 0) owner = it;
    if (!owner && control->inherits("QQuickAbstractButton")) owner = control, tap = "clicked";
    if (!owner) return false;
    // The control lets the release go as a cancel, and the tap comes once.
    takeAway(e, pt, at, false);
    QMetaObject::invokeMethod(owner, tap, Qt::QueuedConnection);
    return true;
}

void PointerInput::follow(Press& p, QPointF at, qint64 time) {
    if (!p.view) return;
    const double along = p.across ? at.x() : at.y();
    const auto [low, high] = contentRange(*p.view, p.across);
    // The content goes with the finger: down the screen, towards its start.
    // On whole pixels: the view rounds a part of one when it thinks itself
    // still, and that stopped the fling just begun.
    const double to = std::clamp(std::round(p.start - (along - (p.across ? p.anchor.x() : p.anchor.y()))), low, high);
    p.view->setProperty(contentPos(p.across), to);
    p.track.emplace_back(time, along);
    // A fling takes its speed from the drag's last moments only.
    while (p.track.size() > 2 && time - p.track.front().first > 100) p.track.erase(p.track.begin());
}

double PointerInput::dragSpeed(const Press& p, qint64 time) {
    if (p.track.size() < 2) return 0;
    const auto& [t0, x0] = p.track.front();
    const auto& [t1, x1] = p.track.back();
    // A finger that rested before the lift flings nothing.
    if (t1 <= t0 || time - t1 > 50) return 0;
    return (x1 - x0) * 1000.0 / double(t1 - t0);
}

void PointerInput::fling(Press& p, qint64 time) {
    if (!p.view) return;
    const double limit = p.view->property("maximumFlickVelocity").toDouble();
    const double speed = std::clamp(dragSpeed(p, time), -limit, limit);
    if (std::abs(speed) < 100) return;
    QMetaObject::invokeMethod(p.view, "flick", Q_ARG(qreal, p.across ? speed : 0.0),
                              Q_ARG(qreal, p.across ? 0.0 : speed));
}

bool PointerInput::stopGlideAt(QPointF at) const {
    bool stopped = false;
    for (WheelScroll* wheel : WheelScroll::all()) {
        QQuickItem* view = wheel->view();
        if (!view || view->window() != window_ || !view->isVisible() || !wheel->moving()) continue;
        if (!view->contains(view->mapFromScene(at))) continue;
        // A fling ends as the view sees the press; a wheel's glide here.
        wheel->stop();
        stopped = true;
    }
    return stopped;
}

bool PointerInput::plainSecondTap(QObject* watched, QEvent* e) const {
    // The window makes a finger's second touch soon after the first a double
    // click for the control under it; a control that does not take it then
    // lost the whole tap, its release too.
    if (e->type() != QEvent::MouseButtonDblClick || !watched->inherits("QQuickMouseArea")) return false;
    // Qt sends its own kind of single-point event to items, not a QMouseEvent.
    const auto* m = static_cast<QSinglePointEvent*>(e);
    if (!m->pointingDevice() || m->pointingDevice()->type() != QInputDevice::DeviceType::TouchScreen) return false;
    e->accept();
    return true;
}

bool PointerInput::keepFromItems(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::TouchBegin && e->type() != QEvent::TouchUpdate && e->type() != QEvent::MouseButtonPress)
        return false;
    auto* pe = static_cast<QPointerEvent*>(e);
    auto* item = qobject_cast<QQuickItem*>(watched);
    if (!item || !sink_ || !pe->pointingDevice() ||
        pe->pointingDevice()->type() != QInputDevice::DeviceType::TouchScreen)
        return false;
    const QList<QEventPoint>& points = pe->points();
    auto keptHere = [&](const QEventPoint& pt) {
        const auto press =
            std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.id == pt.id(); });
        // A touch beside an open list only closes it: no item takes it (the
        // drawer's edge would follow it and be left part open).
        return pt.state() == QEventPoint::Pressed && press != presses_.end() &&
               (press->fate == Press::Fate::ClosesAList ||
                std::any_of(press->lost.begin(), press->lost.end(),
                            [&](const QPointer<QQuickItem>& view) { return inOrOver(view, item, press->at); }));
    };
    // Only an event whose other points the item does not have: it keeps
    // those. One that merely comes along (a finger dragging elsewhere) is
    // kept from it too, or the item that took the press would take that
    // finger as well.
    auto others = [&](const QEventPoint& pt) {
        return keptHere(pt) || (pt.state() != QEventPoint::Pressed && pe->exclusiveGrabber(pt) != item);
    };
    if (std::none_of(points.begin(), points.end(), keptHere) || !std::all_of(points.begin(), points.end(), others))
        return false;
    for (const QEventPoint& pt : points) {
        if (!keptHere(pt)) continue;
        pe->setExclusiveGrabber(pt, sink_);
        // What watched it on its way here (the stroke area, a text) lets it go,
        // told as Qt tells a grab's end.
        pe->clearPassiveGrabbers(pt);
        Press* p = find(pt.id());
        if (p->fate != Press::Fate::ClosesAList) p->fate = Press::Fate::Cancelled;
        if (std::exchange(p->keptFromItems, true)) continue;
        // The views it went past on its way are told it ended once the window
        // has handed it on.
        QTimer::singleShot(0, this, [this, serial = p->serial] {
            const auto kept =
                std::find_if(presses_.begin(), presses_.end(), [&](const Press& k) { return k.serial == serial; });
            if (kept == presses_.end() || !window_) return;
            std::vector<QQuickItem*> views;
            viewsAt(window_->contentItem(), kept->at, views);
            for (QQuickItem* view : views) letViewGo(view, kept->at);
        });
    }
    // Not taken by the item: the window hands it on to nobody else but the sink.
    e->ignore();
    return true;
}

PointerInput::Press* PointerInput::find(int id) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.id == id; });
    return it == presses_.end() ? nullptr : &*it;
}

bool PointerInput::eventFilter(QObject* watched, QEvent* e) {
    if (watched != window_) return plainSecondTap(watched, e) || keepFromItems(watched, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: pointer(static_cast<QPointerEvent*>(e)); break;
    case QEvent::Wheel: return shiftWheel(watched, e);
    default: break;
    }
    return false;
}

void PointerInput::pointer(QPointerEvent* e) {
    const bool touch = !e->isSinglePointEvent();
    // What watches a finger's press for a long press shows itself to the
    // device as it takes the press.
    if (touch && e->pointingDevice())
        connect(e->pointingDevice(), &QPointingDevice::grabChanged, this, &PointerInput::watcherGrabbed,
                Qt::UniqueConnection);
    // A finger's events that the system turned into a mouse's are the finger's.
    if (!touch && e->pointingDevice() && e->pointingDevice()->type() != QInputDevice::DeviceType::Mouse) return;
    // Presses first: one that lands as another lifts in the same event is
    // judged while that one still counts, and one that closes a list before
    // a press on the list is.
    std::vector<const QEventPoint*> points;
    for (const QEventPoint& pt : e->points()) points.push_back(&pt);
    std::stable_partition(points.begin(), points.end(),
                          [](const QEventPoint* pt) { return pt->state() == QEventPoint::Pressed; });
    for (const QEventPoint* point : points) {
        const QEventPoint& pt = *point;
        const Step step = stepOf(e, pt, touch);
        if (step == Step::None) continue;
        const int id = touch ? pt.id() : -1;
        // In the window. Before the window hands a touch on, its scene
        // position is still the screen's: a window not at the screen's corner
        // saw a finger's lift inside a control that it had left.
        const QPointF at = pt.position();
        // The stroke area follows its drag, the finger's or the mouse's.
        if (stroke_ && stroke_->touchId == id && step != Step::Down) {
            if (step == Step::Move || e->type() == QEvent::MouseMove) strokeMove(at);
            if (stroke_ && step == Step::Up) strokeEnd();
        }
        const auto stamp = qint64(e->timestamp());
        if (step == Step::Down) {
            pressed(id, at, stamp);
            continue;
        }
        Press* p = find(id);
        if (!p) continue;
        moved(e, pt, *p, stamp, touch);
        if (step == Step::Up) lifted(e, pt, *p, stamp, touch);
        if (touch && pt.state() == QEventPoint::Released) endWatches(e, pt);
    }
}

void PointerInput::endWatches(QPointerEvent* e, const QEventPoint& pt) {
    for (const QPointer<QObject>& watcher : e->passiveGrabbers(pt))
        if (watcher && watcher->inherits("QQuickPointerHandler")) e->removePassiveGrabber(pt, watcher);
}

PointerInput::Step PointerInput::stepOf(QPointerEvent* e, const QEventPoint& pt, bool touch) {
    if (touch) {
        if (pt.state() == QEventPoint::Pressed) return Step::Down;
        return pt.state() == QEventPoint::Released || e->type() == QEvent::TouchCancel ? Step::Up : Step::Move;
    }
    auto* m = static_cast<QSinglePointEvent*>(e);
    // Only the left button presses, drags and taps; another one still ends a
    // selection elsewhere.
    if (e->type() != QEvent::MouseMove && m->button() != Qt::LeftButton) {
        if (e->type() == QEvent::MouseButtonPress) clearSelectionUnless(pt.position(), false);
        return Step::None;
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (Press* p = find(-1)) p->twice = true;
        doubleAt_ = clock_.elapsed();
        doublePoint_ = pt.position();
        return Step::None;
    }
    if (e->type() == QEvent::MouseButtonPress) return Step::Down;
    // Released, or a move that finds the button up (the release went elsewhere).
    return e->type() == QEvent::MouseButtonRelease || !(m->buttons() & Qt::LeftButton) ? Step::Up : Step::Move;
}

void PointerInput::moved(QPointerEvent* e, const QEventPoint& pt, Press& p, qint64 stamp, bool touch) {
    // What watched a kept press after the last item it was kept from lets it
    // go too, before the window hands the event on.
    if (p.keptFromItems && !e->passiveGrabbers(pt).isEmpty()) e->clearPassiveGrabbers(pt);
    const QPointF at = pt.position();
    const QPointF d = at - p.at;
    const double distance = QGuiApplication::styleHints()->startDragDistance();
    if (!p.moved && std::max(std::abs(d.x()), std::abs(d.y())) > distance) {
        p.moved = true;
        p.across = std::abs(d.x()) > std::abs(d.y());
        // A move made before the hold's time, however late it was read: no hold.
        if (p.held && stamp - p.stamp < holdMs()) endHold(p, stamp);
    }
    followDrawersOwnDrag(e, pt, p);
    // Taken before the move reaches anyone: the move that goes past the drag
    // distance is the view's first.
    QObject* grabber = e->exclusiveGrabber(pt);
    // As a phone's list cancels the presses in it once it scrolls: a press in
    // what another press drags (or comes to drag) taps nothing, whichever
    // lifts first, and drags nothing more.
    if (p.fate != Press::Fate::Cancelled && inDraggedView(e, pt, p)) {
        p.fate = Press::Fate::Cancelled;
        takeAway(e, pt, at, true);
        grabber = sink_;
    }
    if (p.moved && grabber != sink_ &&
        (p.idle() || !takesDrags(grabber, p.across, touch) || takesViewsDrag(grabber))) {
        // A watcher in a view (the stroke area's, a row heading's) would show
        // the views around it the mouse's drag through their filters, and they
        // would follow it too. A finger's watchers in views go as well; what
        // watches from outside them (the popups' layer, for a drawer's edge)
        // stays.
        takeAway(e, pt, at, !touch);
        if (touch) dropWatchersInViews(e, pt);
        const double by = p.across ? d.x() : d.y();
        if (p.idle()) {
            // It drags nothing.
        } else if ((p.view = grabber && grabber->inherits("QQuickOverlay")
                                 ? popupViewAt(static_cast<QQuickItem*>(grabber), at, p.across, by)
                                 : viewToward(grabber, p.across, by))) {
            // The point pressed stays under the pointer.
            p.anchor = p.at;
            p.start = p.view->property(contentPos(p.across)).toDouble();
        } else if (p.across && (p.drawer = drawerToward(d))) {
            p.anchor = p.at;
            p.start = p.drawer->property("position").toDouble();
        }
    }
    if (p.drawer) dragDrawer(p, at, stamp);
    if (p.view) follow(p, at, stamp);
}

void PointerInput::lifted(QPointerEvent* e, const QEventPoint& pt, Press& p, qint64 stamp, bool touch) {
    const QPointF at = pt.position();
    const bool cancel = e->type() == QEvent::TouchCancel;
    if (p.held) endHold(p, stamp);
    // A touch that stopped a view, or closed a list, taps nothing under it.
    if (QObject* grabber = e->exclusiveGrabber(pt);
        p.fate != Press::Fate::Taps && !p.moved && !(grabber && grabber->inherits("QQuickFlickable")))
        takeAway(e, pt, at, true);
    if (!cancel) fling(p, stamp);
    if (p.drawer && !p.drawersOwn) letDrawerGo(p, cancel ? -1 : stamp);
    if (p.drawer) settleDrawerLater(p);
    const Press press = std::move(p);
    presses_.erase(presses_.begin() + (&p - presses_.data()));
    if (press.fate == Press::Fate::Taps && !press.moved && !cancel && !(touch && tapSlidOff(e, pt, at, press)))
        tapped(e, pt, press);
}

void PointerInput::pressed(int id, QPointF at, qint64 stamp) {
    clearSelectionUnless(at, id >= 0);
    if (Press* old = find(id)) presses_.erase(presses_.begin() + (old - presses_.data()));
    Press press{id, at, stamp};
    press.serial = ++serial_;
    // A finger still when the hold's time has passed on the window's clock
    // holds, unless a move or its lift read later says otherwise.
    if (id >= 0) QTimer::singleShot(holdMs(), this, [this, serial = press.serial] { holdTimeUp(serial); });
    // A click on a desktop still clicks what a wheel's glide brought under it.
    if (id >= 0 && stopGlideAt(at)) press.fate = Press::Fate::StopsAGlide;
    press.twice = id < 0 && thirdClick(at);
    // As on a phone, a touch beside an open list only closes it.
    if (id >= 0) press.closes = openListsBeside(at);
    if (!press.closes.empty()) press.fate = Press::Fate::ClosesAList;
    // Closed here rather than left to the list: with a finger resting on it,
    // the list did not always close at a touch beside.
    for (const QPointer<QQuickItem>& list : press.closes)
        if (QObject* popup = list->parent()) QMetaObject::invokeMethod(popup, "close");
    // As a phone's list takes a finger that lands while it is dragged: this
    // one taps nothing there, whatever the other finger does next. Nor does
    // one on a list that a touch beside closes, whichever came first.
    for (Press& other : presses_) {
        if (QQuickItem* dragged = draggedItem(other.view, other.drawer)) press.lost.emplace_back(dragged);
        press.lost.insert(press.lost.end(), other.closes.begin(), other.closes.end());
        other.lost.insert(other.lost.end(), press.closes.begin(), press.closes.end());
    }
    presses_.push_back(press);
}

bool PointerInput::thirdClick(QPointF at) const {
    const QStyleHints* hints = QGuiApplication::styleHints();
    return doubleAt_ >= 0 && clock_.elapsed() - doubleAt_ <= hints->mouseDoubleClickInterval() &&
           QLineF(at, doublePoint_).length() <= hints->mouseDoubleClickDistance();
}

// ---- The drawer's drag ----

QObject* PointerInput::drawerToward(QPointF d) const {
    // The drawer's panel stands in the popups' layer while it shows, and the
    // whole window is it or its shade, unless a popup stands over it.
    QObject* top = nullptr;
    for (QQuickItem* layer : window_->contentItem()->childItems())
        if (layer->inherits("QQuickOverlay"))
            for (QQuickItem* panel : layer->childItems())
                if (panel->isVisible()) top = panel->parent();
    if (!top || !top->inherits("QQuickDrawer") || top->property("position").toDouble() <= 0) return nullptr;
    const int edge = top->property("edge").toInt();
    return (edge == Qt::LeftEdge && d.x() < 0) || (edge == Qt::RightEdge && d.x() > 0) ? top : nullptr;
}

void PointerInput::dragDrawer(Press& p, QPointF at, qint64 time) {
    const double toward = p.drawer->property("edge").toInt() == Qt::RightEdge ? 1 : -1;
    p.track.emplace_back(time, at.x() * toward);
    while (p.track.size() > 2 && time - p.track.front().first > 100) p.track.erase(p.track.begin());
    const double width = p.drawer->property("width").toDouble();
    if (p.drawersOwn || width <= 0) return;
    const double moved = (at.x() - p.anchor.x()) * toward;
    p.drawer->setProperty("position", std::clamp(p.start - moved / width, 0.0, 1.0));
}

void PointerInput::letDrawerGo(Press& p, qint64 time) {
    // Flung as a phone's drawer takes it (faster than a slow hand): toward
    // its edge it shuts, away from it it opens; else it opens from half its
    // width.
    constexpr double kFling = 500;
    const double speed = time >= 0 ? dragSpeed(p, time) : 0;
    const bool closes = speed > kFling || (speed >= -kFling && p.drawer->property("position").toDouble() < 0.5);
    QMetaObject::invokeMethod(p.drawer, closes ? "close" : "settleOpen");
}

void PointerInput::followDrawersOwnDrag(QPointerEvent* e, const QEventPoint& pt, Press& p) {
    // The drawer of a panel (a child of the drawer) while it opens.
    auto opening = [](QObject* grabber) -> QObject* {
        QObject* drawer = grabber && grabber->inherits("QQuickPopupItem") ? grabber->parent() : nullptr;
        const bool shows = drawer && drawer->inherits("QQuickDrawer") && !drawer->property("opened").toBool() &&
                           drawer->property("position").toDouble() > 0;
        return shows ? drawer : nullptr;
    };
    QObject* grabber = e->exclusiveGrabber(pt);
    if (!p.drawer) {
        // Its panel has the finger, or watches it, as it opens from the
        // edge after the finger: the drawer's own drag.
        p.drawer = opening(grabber);
        p.drawerHeld = p.drawer;
        for (const QPointer<QObject>& watcher : e->passiveGrabbers(pt))
            if (!p.drawer) p.drawer = opening(watcher);
        p.drawersOwn = p.drawer;
        return;
    }
    if (!p.drawersOwn) return;
    if (grabber && grabber->inherits("QQuickPopupItem") && grabber->parent() == p.drawer) {
        p.drawerHeld = true;
        return;
    }
    // Followed by a watch alone, it is settled at the lift.
    if (!p.drawerHeld) return;
    // An item took the finger from the panel (one that a finger landing beside
    // pressed was handed this finger too), and the drawer, told nothing more,
    // would stand where it was. It follows the finger on from there.
    p.drawersOwn = false;
    takeAway(e, pt, pt.position(), true);
    p.anchor = pt.position();
    p.start = p.drawer->property("position").toDouble();
}

namespace {

// Whether something moves the drawer now: its opening or closing, or its
// slide back open.
bool drawerMoves(const QObject* drawer) {
    if (drawer->property("settling").toBool()) return true;
    for (const char* transition : {"enter", "exit"})
        if (const auto* t = drawer->property(transition).value<QObject*>(); t && t->property("running").toBool())
            return true;
    return false;
}

}  // namespace

void PointerInput::settleDrawerLater(const Press& p) {
    QTimer::singleShot(0, this, [this, drawer = p.drawer] {
        if (!drawer || !drawer->property("visible").toBool() || drawerMoves(drawer)) return;
        // Another finger drags it now.
        if (std::any_of(presses_.begin(), presses_.end(), [&](const Press& o) { return o.drawer == drawer; })) return;
        const double position = drawer->property("position").toDouble();
        if (drawer->property("opened").toBool() && position >= 1) return;
        QMetaObject::invokeMethod(drawer, position < 0.5 ? "close" : "settleOpen");
    });
}

void PointerInput::tapped(QPointerEvent* e, const QEventPoint& pt, const Press& press) {
    // A click that does not drag leaves no text selected, but for the word a
    // double click selects.
    if (auto* text = qobject_cast<QQuickItem*>(e->exclusiveGrabber(pt));
        text && text->inherits("QQuickTextEdit") && !press.twice)
        QMetaObject::invokeMethod(text, "deselect", Qt::QueuedConnection);
    // A long press is not a tap.
    if (qint64(e->timestamp()) - press.stamp >= holdMs()) return;
    const auto watchers = e->passiveGrabbers(pt);
    for (const QPointer<QObject>& g : watchers)
        if (QQuickItem* watcher = tapWatcher(g)) QMetaObject::invokeMethod(watcher, "press");
}

// ---- A finger's long press ----

void PointerInput::watcherGrabbed(QObject* grabber, QPointingDevice::GrabTransition transition, const QPointerEvent*,
                                  const QEventPoint& pt) {
    if (transition != QPointingDevice::GrabPassive || !grabber || grabber->objectName() != QLatin1String("holdwatch"))
        return;
    QQuickItem* text = grabberItem(grabber);
    // The topmost text under the finger: the first to see the press.
    if (Press* p = find(pt.id()); p && !p->text && text && text->window() == window_) p->text = text;
}

void PointerInput::holdTimeUp(quint64 serial) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.serial == serial; });
    if (it == presses_.end() || it->moved || it->idle() || !it->text) return;
    it->held = true;
    const QPointF local = it->text->mapFromScene(it->at);
    QMetaObject::invokeMethod(it->text, "hold", Q_ARG(double, local.x()), Q_ARG(double, local.y()));
}

void PointerInput::endHold(Press& p, qint64 stamp) {
    p.held = false;
    if (!p.text) return;
    // Held for its time by the finger's own clock: the copy menu; sooner, it
    // was a swipe or a tap that the window read late.
    if (stamp - p.stamp >= holdMs()) QMetaObject::invokeMethod(p.text, "letGo");
    else QMetaObject::invokeMethod(p.text, "unhold");
}

int PointerInput::holdMs() { return QGuiApplication::styleHints()->mousePressAndHoldInterval(); }

void PointerInput::clearSelectionUnless(QPointF at, bool touch) {
    auto* text = window_ ? window_->property("selecting").value<QQuickItem*>() : nullptr;
    if (!text || text->contains(text->mapFromScene(at))) return;
    if (text->property("menu").toBool()) {
        // The copy menu needs the selection; a finger's touch elsewhere closes
        // the menu and leaves nothing selected, as on a phone.
        auto* menu = window_->property("textMenu").value<QObject*>();
        auto* box = menu ? menu->property("background").value<QQuickItem*>() : nullptr;
        if (!touch || (box && box->contains(box->mapFromScene(at)))) return;
    }
    QMetaObject::invokeMethod(text, "deselect");
}

// ---- The stroke area's drag ----

void PointerInput::strokeStarted(QPointF at, int touchId) {
    if (stroke_) strokeEnd();
    stroke_ = StrokeDrag{sender(), touchId, at};
    if (pans_) pans_(sender(), pan(view::Pan::Start));
}

void PointerInput::strokeMove(QPointF scene) {
    // In window coordinates: a view scrolling under the pointer does not count.
    const QPointF d = scene - stroke_->last;
    if (d.isNull()) return;
    auto* area = qobject_cast<QQuickItem*>(stroke_->area.data());
    if (!area) {
        stroke_.reset();
        return;
    }
    if (controlKeepsDrag(area->window())) return strokeEnd();
    stroke_->last = scene;
    if (pans_) pans_(area, pan(view::Pan::Move, d));
}

void PointerInput::strokeEnd() {
    QPointer<QObject> area = stroke_->area;
    stroke_.reset();
    if (area && pans_) pans_(area, pan(view::Pan::End));
}

// ---- The wheel ----

bool PointerInput::shiftWheel(QObject* watched, QEvent* e) {
    // Shift turns a vertical wheel sideways (wheel down: to the right), as a
    // tilt wheel turns, for the row under the pointer.
    auto* w = static_cast<QWheelEvent*>(e);
    if (!(w->modifiers() & Qt::ShiftModifier) || w->angleDelta().x() != 0 || w->angleDelta().y() == 0) return false;
    auto flip = [](QPoint p) { return QPoint(p.y(), p.x()); };
    QWheelEvent sideways(w->position(), w->globalPosition(), flip(w->pixelDelta()), flip(w->angleDelta()),
                         w->buttons(), w->modifiers() & ~Qt::ShiftModifier, w->phase(), w->inverted(), w->source(),
                         w->pointingDevice());
    sideways.setTimestamp(w->timestamp());
    QCoreApplication::sendEvent(watched, &sideways);
    return true;
}

}  // namespace app
