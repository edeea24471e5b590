#pragma once
// Small helpers the renderer's units share (renderer.cpp, renderer_apply.cpp,
// renderer_layout.cpp, renderer_queries.cpp): how a node's given sizes read, an
// item a QML object holds in a property, a render node found by its key.
#include <QObject>
#include <QQuickItem>
#include <QString>
#include <cmath>
#include <string>
#include <string_view>

#include "app/renderer.h"

namespace app {

inline QQuickItem* itemProp(QObject* o, const char* name) {
    return o ? o->property(name).value<QQuickItem*>() : nullptr;
}

inline double nonNeg(double v) { return std::isfinite(v) && v > 0 ? v : 0; }
inline bool fill(float v) { return std::isinf(v) && v > 0; }
inline bool fixed(float v) { return v >= 0 && std::isfinite(v); }

inline QString qs(const std::string& s) { return QString::fromStdString(s); }

// The render node with the key at or below r (depth-first), or nullptr.
inline const Renderer::RNode* findKey(const Renderer::RNode& r, std::string_view key) {
    if (r.key == key) return &r;
    for (const auto& c : r.children)
        if (const Renderer::RNode* hit = findKey(*c, key)) return hit;
    return nullptr;
}

}  // namespace app
