// The pointer's events as the window reads them: each press's life, from the
// press to the lift, and what a control lost taken by the sink. The rules
// live beside it, by what they rule (input_*.cpp).
#include "app/input.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTimer>
#include <QTouchEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/input_parts.h"
#include "app/input_qt_release.h"

namespace app {
namespace {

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
        takeAway(e, pt, p, at, true);
        grabber = sink_;
    }
    if (p.moved && grabber != sink_ &&
        (p.idle() || !takesDrags(grabber, p.across, touch) || takesViewsDrag(grabber))) {
        // A watcher in a view (the stroke area's, a row heading's) would show
        // the views around it the mouse's drag through their filters, and they
        // would follow it too. A finger's watchers in views go as well; what
        // watches from outside them (the popups' layer, for a drawer's edge)
        // stays.
        takeAway(e, pt, p, at, !touch);
        if (touch) dropWatchersInViews(e, pt);
        const double by = p.across ? d.x() : d.y();
        if (p.idle()) {
            // It drags nothing.
        } else if (QQuickItem* view = grabber && grabber->inherits("QQuickOverlay")
                                          ? popupViewAt(static_cast<QQuickItem*>(grabber), at, p.across, by)
                                          : viewToward(grabber, p.across, by)) {
            p.drag.begin(view, p.across, p.at);
        } else if (QObject* drawer = p.across ? drawerToward(d) : nullptr) {
            p.drawer.begin(drawer, p.at);
        }
    }
    p.drawer.follow(at, stamp);
    p.drag.follow(at, stamp);
    // The presses down as it drags remember what it holds: one whose points
    // come in other events (fingers beside the mouse's drag) is cancelled by
    // it at its next one, though the drag may have ended by then.
    if (QQuickItem* holds = p.moved && !p.idle() ? dragHolds(p) : nullptr)
        for (Press& other : presses_)
            if (&other != &p && std::find(other.lost.begin(), other.lost.end(), holds) == other.lost.end())
                other.lost.emplace_back(holds);
}

void PointerInput::lifted(QPointerEvent* e, const QEventPoint& pt, Press& p, qint64 stamp, bool touch) {
    const QPointF at = pt.position();
    const bool cancel = e->type() == QEvent::TouchCancel;
    if (p.held) endHold(p, stamp);
    // A touch that stopped a view, or closed a list, taps nothing under it.
    if (QObject* grabber = e->exclusiveGrabber(pt);
        p.fate != Press::Fate::Taps && !p.moved && !(grabber && grabber->inherits("QQuickFlickable")))
        takeAway(e, pt, p, at, true);
    if (!cancel) p.drag.fling(stamp);
    if (!p.drawer.own) p.drawer.letGo(cancel ? -1 : stamp);
    // The drawer it moved; after the last lift, whatever drawer shows: one
    // left part open by a drag that lost it (to Qt's own edge drag beside
    // another finger's) settles too.
    if (QObject* drawer = p.drawer.drawer ? p.drawer.drawer.data() : presses_.size() == 1 ? shownDrawer() : nullptr)
        settleDrawerLater(drawer);
    const Press press = std::move(p);
    presses_.erase(presses_.begin() + (&p - presses_.data()));
    restAfter(press);
    if (press.fate == Press::Fate::Taps && !press.moved && !cancel && !(touch && tapSlidOff(e, pt, at, press)))
        tapped(e, pt, press);
}

void PointerInput::pressed(int id, QPointF at, qint64 stamp) {
    clearSelectionUnless(at, id >= 0);
    if (Press* old = find(id)) presses_.erase(presses_.begin() + (old - presses_.data()));
    Press press{id, at, stamp};
    press.serial = ++serial_;
    press.owns = viewsUnder(at);
    press.focus = window_ ? window_->activeFocusItem() : nullptr;
    // A finger still when the hold's time has passed on the window's clock
    // holds, unless a move or its lift read later says otherwise.
    if (id >= 0) QTimer::singleShot(holdMs(), this, [this, serial = press.serial] { holdTimeUp(serial); });
    // A click on a desktop still clicks what a wheel's glide brought under it.
    if (id >= 0 && stopGlideAt(at)) press.fate = Press::Fate::StopsAGlide;
    if (id < 0) stopFlingsAt(at);
    press.twice = id < 0 && thirdClick(at);
    press.beside = dialogBeside(at);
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
        if (QQuickItem* dragged = dragHolds(other, true)) press.lost.emplace_back(dragged);
        press.lost.insert(press.lost.end(), other.closes.begin(), other.closes.end());
        other.lost.insert(other.lost.end(), press.closes.begin(), press.closes.end());
    }
    presses_.push_back(press);
}

void PointerInput::takeAway(QPointerEvent* e, const QEventPoint& pt, const Press& p, QPointF at, bool watchers) {
    QObject* grabber = e->exclusiveGrabber(pt);
    takeBack(grabber, p);
    letViewsGo(grabber, at);
    if (auto* item = qobject_cast<QQuickItem*>(grabber); p.first && p.first != item && p.first != sink_.data())
        letViewsGo(p.first, at, item);
    e->setExclusiveGrabber(pt, sink_);
    if (watchers) e->clearPassiveGrabbers(pt);
}

}  // namespace app
