// A drag scrolls one view at the pointer's pace: which view, how it follows,
// and its fling at the lift; a touch stops a view that moves on its own.
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>

#include "app/input.h"
#include "app/input_parts.h"
#include "app/input_qt_release.h"
#include "app/keyboard.h"
#include "app/wheel_scroll.h"

namespace app {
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

void PointerInput::takeBack(QObject* grabber, const Press& p) {
    if (!grabber || grabber->metaObject()->indexOfMethod("dragTaken()") < 0) return;
    QMetaObject::invokeMethod(grabber, "dragTaken");
    // A slider takes the focus as it is pressed; with the press gone, the
    // focus goes back where the press found it (a Page Up meant for the page
    // changed the slider).
    if (auto* item = qobject_cast<QQuickItem*>(grabber); item && item->hasActiveFocus() && p.focus != item)
        giveFocusBackTo(p.focus, item);
}

void PointerInput::Track::add(qint64 time, double along) {
    points_.emplace_back(time, along);
    // A fling takes its speed from the drag's last moments only.
    while (points_.size() > 2 && time - points_.front().first > 100) points_.erase(points_.begin());
}

double PointerInput::Track::speed(qint64 time) const {
    if (points_.size() < 2) return 0;
    const auto& [t0, x0] = points_.front();
    const auto& [t1, x1] = points_.back();
    // A finger that rested before the lift flings nothing.
    if (t1 <= t0 || time - t1 > 50) return 0;
    return (x1 - x0) * 1000.0 / double(t1 - t0);
}

void PointerInput::ViewDrag::begin(QQuickItem* taken, bool sideways, QPointF from) {
    view = taken;
    across = sideways;
    anchor = from;
    start = taken->property(contentPos(across)).toDouble();
}

void PointerInput::ViewDrag::follow(QPointF at, qint64 time) {
    if (!view) return;
    const double along = across ? at.x() : at.y();
    const auto [low, high] = contentRange(*view, across);
    // The content goes with the finger: down the screen, towards its start.
    // On whole pixels: the view rounds a part of one when it thinks itself
    // still, and that stopped the fling just begun.
    const double to = std::clamp(std::round(start - (along - (across ? anchor.x() : anchor.y()))), low, high);
    view->setProperty(contentPos(across), to);
    track.add(time, along);
}

void PointerInput::ViewDrag::fling(qint64 time) {
    if (!view) return;
    const double limit = view->property("maximumFlickVelocity").toDouble();
    const double speed = std::clamp(track.speed(time), -limit, limit);
    if (std::abs(speed) < 100) return;
    QMetaObject::invokeMethod(view, "flick", Q_ARG(qreal, across ? speed : 0.0), Q_ARG(qreal, across ? 0.0 : speed));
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

void PointerInput::stopFlingsAt(QPointF at) const {
    if (!window_) return;
    std::vector<QQuickItem*> views;
    viewsAt(window_->contentItem(), at, views);
    for (QQuickItem* view : views)
        if (view->property("flicking").toBool()) QMetaObject::invokeMethod(view, "cancelFlick");
}

}  // namespace app
