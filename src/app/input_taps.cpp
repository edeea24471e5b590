// Taps: one that slid off its control, a touch beside an open list, a
// finger's second tap, a tap on what watches for taps, a third click.
#include <QGuiApplication>
#include <QLineF>
#include <QPointerEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <algorithm>

#include "app/input.h"
#include "app/input_parts.h"

namespace app {
namespace {

// What watches for taps without taking the press: a pointer handler so named,
// in an item whose press() (or an item around it whose) a tap calls.
QQuickItem* tapWatcher(const QObject* grabber) {
    if (!grabber || grabber->objectName() != QLatin1String("tapwatch")) return nullptr;
    for (auto* it = qobject_cast<QQuickItem*>(grabber->parent()); it; it = it->parentItem())
        if (it->metaObject()->indexOfMethod("press()") >= 0) return it;
    return nullptr;
}

}  // namespace

QQuickItem* PointerInput::dialogBeside(QPointF at) const {
    if (!window_) return nullptr;
    QQuickItem* top = nullptr;
    for (QQuickItem* layer : window_->contentItem()->childItems()) {
        if (!layer->inherits("QQuickOverlay")) continue;
        for (QQuickItem* popup : layer->childItems())
            if (popup->isVisible() && popup->inherits("QQuickPopupItem") && (!top || popup->z() >= top->z()))
                top = popup;
    }
    QObject* dialog = top ? top->parent() : nullptr;
    if (!dialog || !dialog->inherits("QQuickDialog") || !dialog->property("modal").toBool() ||
        top->contains(top->mapFromScene(at)))
        return nullptr;
    return top;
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
    takeAway(e, pt, p, at, false);
    QMetaObject::invokeMethod(owner, tap, Qt::QueuedConnection);
    return true;
}

bool PointerInput::plainSecondTap(QObject* watched, QEvent* e) const {
    // The window makes a finger's second touch soon after the first a double
    // click for the control under it; a control that does not take it then
    // lost the whole tap, its release too: a drop-down stayed pressed, its
    // list shut.
    if (e->type() != QEvent::MouseButtonDblClick ||
        !(watched->inherits("QQuickMouseArea") || watched->inherits("QQuickComboBox")))
        return false;
    // Qt sends its own kind of single-point event to items, not a QMouseEvent.
    const auto* m = static_cast<QSinglePointEvent*>(e);
    if (!m->pointingDevice() || m->pointingDevice()->type() != QInputDevice::DeviceType::TouchScreen) return false;
    e->accept();
    return true;
}

bool PointerInput::thirdClick(QPointF at) const {
    const QStyleHints* hints = QGuiApplication::styleHints();
    return doubleAt_ >= 0 && clock_.elapsed() - doubleAt_ <= hints->mouseDoubleClickInterval() &&
           QLineF(at, doublePoint_).length() <= hints->mouseDoubleClickDistance();
}

void PointerInput::tapped(QPointerEvent* e, const QEventPoint& pt, const Press& press) {
    // A tap on a dialog's barrier closes it, however long it was; nothing
    // else there does (a drag from it, a finger beside another's, a finger's
    // lift that another's drag cancelled): Qt's close on a release outside
    // came for those too, from whichever finger the event named first.
    if (QQuickItem* popup = press.beside;
        popup && popup->isVisible() && !popup->contains(popup->mapFromScene(pt.position())))
        if (QObject* dialog = popup->parent()) QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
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

}  // namespace app
