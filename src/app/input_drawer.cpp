// An open drawer follows a sideways drag toward its edge, and settles at the
// lift; one that opens from the edge after a finger is followed too.
#include <QPointerEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>

#include "app/input.h"
#include "app/input_parts.h"

namespace app {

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

void PointerInput::DrawerDrag::begin(QObject* taken, QPointF from) {
    drawer = taken;
    anchor = from;
    start = taken->property("position").toDouble();
}

void PointerInput::DrawerDrag::follow(QPointF at, qint64 time) {
    if (!drawer) return;
    const double toward = drawer->property("edge").toInt() == Qt::RightEdge ? 1 : -1;
    track.add(time, at.x() * toward);
    const double width = drawer->property("width").toDouble();
    if (own || width <= 0) return;
    const double moved = (at.x() - anchor.x()) * toward;
    drawer->setProperty("position", std::clamp(start - moved / width, 0.0, 1.0));
}

void PointerInput::DrawerDrag::letGo(qint64 time) {
    if (!drawer) return;
    // Flung as a phone's drawer takes it (faster than a slow hand): toward
    // its edge it shuts, away from it it opens; else it opens from half its
    // width.
    constexpr double kFling = 500;
    const double speed = time >= 0 ? track.speed(time) : 0;
    const bool closes = speed > kFling || (speed >= -kFling && drawer->property("position").toDouble() < 0.5);
    QMetaObject::invokeMethod(drawer, closes ? "close" : "settleOpen");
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
    DrawerDrag& d = p.drawer;
    if (!d.drawer) {
        // Its panel has the finger, or watches it, as it opens from the
        // edge after the finger: the drawer's own drag.
        d.drawer = opening(grabber);
        d.held = d.drawer;
        for (const QPointer<QObject>& watcher : e->passiveGrabbers(pt))
            if (!d.drawer) d.drawer = opening(watcher);
        d.own = d.drawer;
        return;
    }
    if (!d.own) return;
    if (grabber && grabber->inherits("QQuickPopupItem") && grabber->parent() == d.drawer) {
        d.held = true;
        return;
    }
    // Followed by a watch alone, it is settled at the lift.
    if (!d.held) return;
    // An item took the finger from the panel (one that a finger landing beside
    // pressed was handed this finger too), and the drawer, told nothing more,
    // would stand where it was. It follows the finger on from there.
    d.own = false;
    takeAway(e, pt, p, pt.position(), true);
    d.begin(d.drawer, pt.position());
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

QObject* PointerInput::shownDrawer() const {
    if (!window_) return nullptr;
    for (QQuickItem* layer : window_->contentItem()->childItems())
        if (layer->inherits("QQuickOverlay"))
            for (QQuickItem* panel : layer->childItems())
                if (panel->isVisible() && panel->parent() && panel->parent()->inherits("QQuickDrawer"))
                    return panel->parent();
    return nullptr;
}

void PointerInput::settleDrawerLater(QObject* drawer) {
    QTimer::singleShot(0, this, [this, drawer = QPointer<QObject>(drawer)] {
        // Another finger drags it now.
        if (!drawer ||
            std::any_of(presses_.begin(), presses_.end(), [&](const Press& o) { return o.drawer.drawer == drawer; }))
            return;
        // Its panel keeps the grab its own drag took until it sees that
        // finger lift, which the rule may have taken from it: the next press
        // on the drawer, however late, went on to end that drag and tapped
        // nothing.
        if (QQuickItem* panel = draggedItem(nullptr, drawer)) {
            panel->setKeepTouchGrab(false);
            panel->setKeepMouseGrab(false);
        }
        if (!drawer->property("visible").toBool() || drawerMoves(drawer)) return;
        const double position = drawer->property("position").toDouble();
        if (drawer->property("opened").toBool() && position >= 1) return;
        QMetaObject::invokeMethod(drawer, position < 0.5 ? "close" : "settleOpen");
    });
}

}  // namespace app
