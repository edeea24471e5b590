// Shift turns a vertical wheel sideways, as a tilt wheel turns.
#include <QCoreApplication>
#include <QWheelEvent>

#include "app/input.h"

namespace app {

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
