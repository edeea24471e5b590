// Made-up releases for the scroll views a kept press went past: this rests on
// Qt's internals (checked against Qt 6.4.2, see input_qt_release.h).
#include "app/input_qt_release.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQuickWindow>

namespace app {

// A view that saw a press through its filter and never sees it end thinks
// itself held, "moving" for good once it moves (the window tells it nothing of
// a grab it never had), so it is told of a release.
void sendMadeUpRelease(QQuickItem* view, QPointF scene) {
    if (!view->window()) return;
    QMouseEvent release(QEvent::MouseButtonRelease, view->mapFromScene(scene), scene,
                        view->window()->mapToGlobal(scene), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &release);
    // Nor does it fling from the moves it saw before the rule took them.
    QMetaObject::invokeMethod(view, "cancelFlick");
}

// The views around what had the press, but those around `but`.
void letViewsGo(QObject* grabber, QPointF scene, const QQuickItem* but) {
    for (auto* it = qobject_cast<QQuickItem*>(grabber); it; it = it->parentItem())
        if (it->inherits("QQuickFlickable") && !(but && (it == but || it->isAncestorOf(but))))
            sendMadeUpRelease(it, scene);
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

}  // namespace app
