// As a phone's list does once it scrolls: a press inside what another press
// drags is cancelled, and one that lands there is kept from the items.
#include <QPointerEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "app/input.h"
#include "app/input_parts.h"
#include "app/input_qt_release.h"

namespace app {
namespace {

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
    return std::any_of(presses_.begin(), presses_.end(),
                       [&](const Press& other) { return other.id != self.id && inside(dragHolds(other)); });
}

QQuickItem* PointerInput::dragHolds(const Press& other, bool landing) const {
    if (QQuickItem* dragged = draggedItem(other.drag.view, other.drawer.drawer)) return dragged;
    return other.moved && (landing || !other.idle()) && window_ ? window_->contentItem() : nullptr;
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
            for (QQuickItem* view : views) sendMadeUpRelease(view, kept->at);
        });
    }
    // Not taken by the item: the window hands it on to nobody else but the sink.
    e->ignore();
    return true;
}

}  // namespace app
