// A stroke area follows its drag from the window's own events, until a
// control keeps the drag.
#include <QQuickItem>
#include <QQuickWindow>

#include "app/input.h"

namespace app {
namespace {

view::Pan pan(view::Pan::Phase phase, QPointF d = {}) { return view::Pan{phase, d.x(), d.y()}; }

// A control that keeps the drag for itself (a slider, a scroll bar's thumb).
// Views that scroll and texts that select do not: the drag is drawn over them.
bool controlKeepsDrag(QQuickWindow* w) {
    QQuickItem* grabber = w ? w->mouseGrabberItem() : nullptr;
    return grabber && !grabber->inherits("QQuickFlickable") && !grabber->inherits("QQuickTextEdit") &&
           !grabber->inherits("QQuickTextInput") && (grabber->keepMouseGrab() || grabber->keepTouchGrab());
}

}  // namespace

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

}  // namespace app
