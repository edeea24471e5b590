#pragma once
// Small helpers the pointer rules share (input.cpp and input_*.cpp).
#include <QObject>
#include <QQuickItem>

namespace app {

inline const char* contentPos(bool across) { return across ? "contentX" : "contentY"; }

// The item a grabber stands for: itself, or a pointer handler's.
inline QQuickItem* grabberItem(QObject* grabber) {
    if (auto* item = qobject_cast<QQuickItem*>(grabber)) return item;
    return grabber ? qobject_cast<QQuickItem*>(grabber->parent()) : nullptr;
}

// What a drag moves: its view with the views around it (a column's drag
// could as well have been the page's), or the drawer's panel with all it holds.
inline QQuickItem* draggedItem(QQuickItem* view, QObject* drawer) {
    QQuickItem* outer = view;
    for (QQuickItem* it = view; it && !it->inherits("QQuickPopupItem"); it = it->parentItem())
        if (it->inherits("QQuickFlickable")) outer = it;
    if (outer) return outer;
    auto* inside = drawer ? drawer->property("contentItem").value<QQuickItem*>() : nullptr;
    while (inside && !inside->inherits("QQuickPopupItem")) inside = inside->parentItem();
    return inside;
}
}  // namespace app
