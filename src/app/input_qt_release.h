#pragma once
// The part of the pointer rules that rests on Qt's internals, checked against
// Qt 6.4.2: a scroll view (QQuickFlickable) that saw a press only through its
// child-event filter keeps its own pressed state until it sees a release, and
// Qt tells it nothing of a grab it never had. The rules end that state with a
// made-up mouse release and the view's cancelFlick(). A Qt of another
// version may track that press otherwise: run the Finger, Touch and OneView
// tests after moving to one.
#include <QObject>
#include <QPointF>
#include <QQuickItem>
#include <vector>

namespace app {

// A made-up release sent to the view, and its fling from the moves it saw
// cancelled.
void sendMadeUpRelease(QQuickItem* view, QPointF scene);
// The same for every view around what had the press, but those around `but`.
void letViewsGo(QObject* grabber, QPointF scene, const QQuickItem* but = nullptr);
// Every view under the window point, which a press there went past.
void viewsAt(QQuickItem* it, QPointF scene, std::vector<QQuickItem*>& views);

}  // namespace app
