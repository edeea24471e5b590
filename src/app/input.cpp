#include "app/input.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTouchEvent>
#include <QWheelEvent>
#include <algorithm>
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
    explicit PressSink(QQuickItem* parent) : QQuickItem(parent) { setAcceptedMouseButtons(Qt::AllButtons); }

protected:
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
};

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

bool PointerInput::takesDrags(const QObject* grabber) const {
    if (grabber == sink_) return true;
    const auto* item = qobject_cast<const QQuickItem*>(grabber);
    // Nothing to take it from, or a pointer handler, which has its own rule.
    if (!item) return true;
    return item->inherits("QQuickFlickable") || item->inherits("QQuickSlider") || item->inherits("QQuickScrollBar") ||
           item->inherits("QQuickTextEdit") || item->inherits("QQuickTextInput") || item->keepMouseGrab() ||
           item->keepTouchGrab();
}

PointerInput::Press* PointerInput::find(int id) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.id == id; });
    return it == presses_.end() ? nullptr : &*it;
}

bool PointerInput::eventFilter(QObject* watched, QEvent* e) {
    if (watched != window_) return false;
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
    // A finger's events that the system turned into a mouse's are the finger's.
    if (!touch && e->pointingDevice() && e->pointingDevice()->type() != QInputDevice::DeviceType::Mouse) return;
    const double distance = QGuiApplication::styleHints()->startDragDistance();
    for (const QEventPoint& pt : e->points()) {
        const int id = touch ? pt.id() : -1;
        const QPointF at = pt.scenePosition();
        bool down = false, up = false;
        if (touch) {
            down = pt.state() == QEventPoint::Pressed;
            up = pt.state() == QEventPoint::Released || e->type() == QEvent::TouchCancel;
        } else {
            auto* m = static_cast<QMouseEvent*>(e);
            // Only the left button presses, drags and taps; another one still
            // ends a selection elsewhere.
            if (e->type() != QEvent::MouseMove && m->button() != Qt::LeftButton) {
                if (e->type() == QEvent::MouseButtonPress) clearSelectionUnless(at);
                continue;
            }
            if (e->type() == QEvent::MouseButtonDblClick) {
                if (Press* p = find(id)) p->twice = true;
                continue;
            }
            down = e->type() == QEvent::MouseButtonPress;
            // Released, or a move that finds the button up (the release went elsewhere).
            up = e->type() == QEvent::MouseButtonRelease || !(m->buttons() & Qt::LeftButton);
        }
        // The stroke area follows its drag, the finger's or the mouse's.
        if (stroke_ && stroke_->touchId == id && !down) {
            if (!up || e->type() == QEvent::MouseMove) strokeMove(at);
            if (stroke_ && up) strokeEnd();
        }
        if (down) {
            pressed(id, at);
            continue;
        }
        Press* p = find(id);
        if (!p) continue;
        // A drag is never a tap: once past the drag distance (the move that goes
        // past it is the views' to take), a control that takes taps lets go.
        if (p->moved && !takesDrags(e->exclusiveGrabber(pt))) e->setExclusiveGrabber(pt, sink_);
        if (std::max(std::abs(at.x() - p->at.x()), std::abs(at.y() - p->at.y())) > distance) p->moved = true;
        if (up) {
            if (p->moved && !takesDrags(e->exclusiveGrabber(pt))) e->setExclusiveGrabber(pt, sink_);
            const Press press = *p;
            presses_.erase(presses_.begin() + (p - presses_.data()));
            if (!press.moved && e->type() != QEvent::TouchCancel) tapped(e, pt, press);
        }
    }
}

void PointerInput::pressed(int id, QPointF at) {
    clearSelectionUnless(at);
    if (Press* old = find(id)) presses_.erase(presses_.begin() + (old - presses_.data()));
    presses_.push_back(Press{id, at, clock_.elapsed(), false, false});
}

void PointerInput::tapped(QPointerEvent* e, const QEventPoint& pt, const Press& press) {
    // A click that does not drag leaves no text selected, but for the word a
    // double click selects.
    if (auto* text = qobject_cast<QQuickItem*>(e->exclusiveGrabber(pt));
        text && text->inherits("QQuickTextEdit") && !press.twice)
        QMetaObject::invokeMethod(text, "deselect", Qt::QueuedConnection);
    // A long press is not a tap.
    if (clock_.elapsed() - press.time >= QGuiApplication::styleHints()->mousePressAndHoldInterval()) return;
    const auto watchers = e->passiveGrabbers(pt);
    for (const QPointer<QObject>& g : watchers)
        if (QQuickItem* watcher = tapWatcher(g)) QMetaObject::invokeMethod(watcher, "press");
}

void PointerInput::clearSelectionUnless(QPointF at) {
    auto* text = window_ ? window_->property("selecting").value<QQuickItem*>() : nullptr;
    if (!text || text->property("menu").toBool()) return;
    if (text->contains(text->mapFromScene(at))) return;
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
