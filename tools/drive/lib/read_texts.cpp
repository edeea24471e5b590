#include "drive/lib/read_texts.h"

#include <QColor>
#include <QFont>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>
#include <utility>

namespace app::drive {

bool isTextInput(QQuickItem* it) { return it->inherits("QQuickTextInput") || it->inherits("QQuickTextEdit"); }

bool isScrollView(QQuickItem* it) {
    return it->property("flickableDirection").isValid() && it->property("contentItem").isValid();
}

namespace {

// Where a text's letters are drawn, in its own coordinates: a line longer
// than its box without wrapping reaches past the box.
QRectF drawnRect(QQuickItem* it) {
    const QRectF box(0, 0, it->width(), it->height());
    if (!it->inherits("QQuickText")) return box;
    auto real = [it](const char* name) { return it->property(name).toReal(); };
    const qreal w = real("contentWidth"), h = real("contentHeight");
    const qreal left = real("leftPadding"), right = box.width() - real("rightPadding");
    const qreal top = real("topPadding"), bottom = box.height() - real("bottomPadding");
    const int across = it->property("effectiveHorizontalAlignment").toInt();
    const int down = it->property("verticalAlignment").toInt();
    const qreal x = across == Qt::AlignRight ? right - w : across == Qt::AlignHCenter ? (left + right - w) / 2 : left;
    const qreal y = down == Qt::AlignBottom ? bottom - h : down == Qt::AlignVCenter ? (top + bottom - h) / 2 : top;
    return QRectF(x, y, w, h);
}

// The view can be scrolled that way: its content is longer than it is.
bool scrollsAlong(QQuickItem* view, bool across) {
    const int direction =
        view->property("flickableDirection").toInt();  // Auto 0, across 1, down 2, both 3, if needed 12
    const bool allowed = direction == 0 || direction == 12 || (direction & (across ? 1 : 2));
    const qreal content = view->property(across ? "contentWidth" : "contentHeight").toReal();
    return allowed && content > (across ? view->width() : view->height()) + 0.5;
}

// Some of the text can never be seen: it is elided, or it reaches past the
// window or an item that clips it, and no scroll view on the way there can
// bring that part into sight (a damage row scrolled sideways is not cut).
bool isCut(QQuickItem* text, const QRectF& window) {
    if (text->inherits("QQuickText") && text->property("truncated").toBool()) return true;
    constexpr qreal kSlack = 1;  // rounding of fractional layouts
    const QRectF drawn = text->mapRectToScene(drawnRect(text));
    std::vector<QQuickItem*> views;  // the scroll views passed so far
    auto inSight = [&](QRectF bound, bool across) {
        const qreal lo = across ? drawn.left() : drawn.top(), hi = across ? drawn.right() : drawn.bottom();
        if (lo >= (across ? bound.left() : bound.top()) - kSlack &&
            hi <= (across ? bound.right() : bound.bottom()) + kSlack)
            return true;
        for (QQuickItem* v : views) {
            if (!scrollsAlong(v, across)) continue;
            auto* content = v->property("contentItem").value<QQuickItem*>();
            if (!content) continue;
            auto real = [v](const char* name) { return v->property(name).toReal(); };
            const QRectF whole = content->mapRectToScene(
                QRectF(real("originX"), real("originY"), real("contentWidth"), real("contentHeight")));
            if (lo >= (across ? whole.left() : whole.top()) - kSlack &&
                hi <= (across ? whole.right() : whole.bottom()) + kSlack)
                return true;
        }
        return false;
    };
    auto hidden = [&](const QRectF& bound) { return !inSight(bound, true) || !inSight(bound, false); };
    for (QQuickItem* p = text; p; p = p->parentItem()) {
        if (p != text && isScrollView(p)) views.push_back(p);
        if (p->clip() && hidden(p->mapRectToScene(QRectF(0, 0, p->width(), p->height())))) return true;
    }
    return hidden(window);
}

// Splits where nothing spans a gap along one axis: rows (vertical) or columns.
std::vector<std::vector<Seen>> bands(std::vector<Seen> v, bool rows) {
    auto lo = [rows](const Seen& s) { return rows ? s.at.top() : s.at.left(); };
    auto hi = [rows](const Seen& s) { return rows ? s.at.bottom() : s.at.right(); };
    std::stable_sort(v.begin(), v.end(), [&](const Seen& a, const Seen& b) { return lo(a) < lo(b); });
    std::vector<std::vector<Seen>> out;
    double reach = -1e300;
    for (Seen& s : v) {
        if (out.empty() || lo(s) >= reach) out.emplace_back();
        reach = std::max(reach, hi(s));
        out.back().push_back(std::move(s));
    }
    return out;
}

}  // namespace

// Every text a player can see at or under the item, scrolled out of view or
// not (icons are pictures, not text).
void collectTexts(QQuickItem* it, std::vector<Seen>& out, bool top) {
    if (!it || !it->isVisible() || it->opacity() <= 0) return;
    if (!top && isScrollView(it)) {
        Seen view{it->mapRectToScene(QRectF(0, 0, it->width(), it->height())), {}, {}};
        collectTexts(it->property("contentItem").value<QQuickItem*>(), view.inner, false);
        if (!view.inner.empty()) out.push_back(std::move(view));
        return;
    }
    // A text drawn in no colour shows nothing: a selectable text's own glyphs
    // while the editor made over it shows them.
    const bool drawn = !it->inherits("QQuickText") || it->property("color").value<QColor>().alpha() > 0;
    if (drawn && (it->inherits("QQuickText") || isTextInput(it))) {
        QString t = it->property("text").toString();
        bool icon = it->property("font").value<QFont>().family() == QLatin1String("Material Icons");
        if (!icon && !t.trimmed().isEmpty() && it->width() > 0 && it->height() > 0) {
            const QQuickWindow* w = it->window();
            const QRectF window = w ? QRectF(0, 0, w->width(), w->height()) : QRectF();
            out.push_back({it->mapRectToScene(QRectF(0, 0, it->width(), it->height())), t, {}, isCut(it, window)});
        }
    }
    for (QQuickItem* c : it->childItems()) collectTexts(c, out, false);
}

// Top to bottom, then left to right: rows split off where nothing crosses the
// gap between them, then columns likewise; what overlaps both ways is read line
// by line. A scroll view's content is read whole where the view stands.
void readInOrder(std::vector<Seen> v, std::vector<Read>& out) {
    if (v.size() == 1 && v[0].inner.empty()) {
        out.push_back({v[0].text, v[0].cut});
        return;
    }
    if (v.size() == 1) return readInOrder(std::move(v[0].inner), out);
    for (bool rows : {true, false}) {
        auto parts = bands(v, rows);
        if (parts.size() > 1) {
            for (auto& p : parts) readInOrder(std::move(p), out);
            return;
        }
    }
    // Overlapping both ways: lines by their middles, each left to right.
    std::stable_sort(v.begin(), v.end(),
                     [](const Seen& a, const Seen& b) { return a.at.center().y() < b.at.center().y(); });
    std::size_t i = 0;
    while (i < v.size()) {
        std::size_t j = i + 1;
        while (j < v.size() && v[j].at.center().y() <= v[i].at.bottom()) ++j;
        std::stable_sort(v.begin() + i, v.begin() + j,
                         [](const Seen& a, const Seen& b) { return a.at.left() < b.at.left(); });
        for (std::size_t k = i; k < j; ++k) {
            if (v[k].inner.empty()) out.push_back({v[k].text, v[k].cut});
            else readInOrder(std::move(v[k].inner), out);
        }
        i = j;
    }
}

}  // namespace app::drive
