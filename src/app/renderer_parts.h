#pragma once
// Small helpers the renderer's units share (renderer.cpp, renderer_layout.cpp):
// how a node's given sizes read, and an item a QML object holds in a property.
#include <QObject>
#include <QQuickItem>
#include <cmath>

namespace app {

inline QQuickItem* itemProp(QObject* o, const char* name) {
    return o ? o->property(name).value<QQuickItem*>() : nullptr;
}

inline double nonNeg(double v) { return std::isfinite(v) && v > 0 ? v : 0; }
inline bool fill(float v) { return std::isinf(v) && v > 0; }
inline bool fixed(float v) { return v >= 0 && std::isfinite(v); }

}  // namespace app
