// Every motion of a view has an owner: a press that went past it, or its own
// fling, which ends at rest. When the last press that went past a view ends,
// whatever took that press, the view comes to rest.
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>

#include "app/input.h"
#include "app/input_qt_release.h"

namespace app {

std::vector<QPointer<QQuickItem>> PointerInput::viewsUnder(QPointF at) const {
    std::vector<QQuickItem*> views;
    if (window_) viewsAt(window_->contentItem(), at, views);
    return {views.begin(), views.end()};
}

void PointerInput::restAfter(const Press& press) {
    // Once the window has handed the lift on, so that a view that saw it has
    // let it go, or flings on, by then.
    QTimer::singleShot(0, this, [this, views = press.owns, at = press.at] {
        for (const QPointer<QQuickItem>& view : views) {
            if (!view || !view->property("moving").toBool() || view->property("flicking").toBool()) continue;
            // Another press still holds it.
            if (std::any_of(presses_.begin(), presses_.end(), [&](const Press& p) {
                    return std::find(p.owns.begin(), p.owns.end(), view) != p.owns.end();
                }))
                continue;
            // One that saw the press through its filter, began to drag and
            // then lost it to a control that keeps it (a slider dragged along
            // as the view glided) never sees it end: "dragging" for good.
            sendMadeUpRelease(view, at);
        }
    });
}

}  // namespace app
