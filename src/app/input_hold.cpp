// A finger's long press on a selectable text, by its events' own stamps, and
// one selection at a time.
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <algorithm>

#include "app/input.h"
#include "app/input_parts.h"

namespace app {

void PointerInput::watcherGrabbed(QObject* grabber, QPointingDevice::GrabTransition transition, const QPointerEvent*,
                                  const QEventPoint& pt) {
    if (transition == QPointingDevice::GrabExclusive) {
        if (Press* p = find(pt.id()); p && !p->first && grabber != sink_.data())
            p->first = qobject_cast<QQuickItem*>(grabber);
        return;
    }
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

}  // namespace app
