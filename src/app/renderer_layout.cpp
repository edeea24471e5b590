// Lays the render nodes out: sizes and places every item from its node's
// properties and the items' implicit sizes, a function for each kind of node,
// each parent giving its children the room it has. QML positioners are not used.
#include <QQuickItem>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/renderer.h"
#include "app/renderer_parts.h"
#include "app/web_pictures.h"

namespace app {
namespace {

using view::Kind;
using view::Node;
using RNode = Renderer::RNode;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kAppBarHeight = 56;
constexpr double kDrawerWidth = 304;
constexpr double kExpansionHeader = 48;
constexpr double kScrollBarRoom = 8;
constexpr double kChevronRoom = 48;

// An expansion section's margin is its title's padding, not space around it.
const view::Insets& outerMargin(const Node& n) {
    static const view::Insets none{};
    return n.kind == Kind::Expansion ? none : n.margin;
}

// How far below the top of its outer box (margins included) a laid-out child's
// first baseline lies: a text's own, a drop-down's value's; anything else stands
// on its bottom.
double baselineOf(const Renderer::RNode& c, QSizeF outer) {
    if ((c.kind == Kind::Text || c.kind == Kind::DropDown) && c.item && c.node)
        return outerMargin(*c.node).top + c.item->baselineOffset();
    return outer.height();
}

// Where a child of `size` sits in `avail` for an alignment.
double alignOffset(view::Align a, double avail, double size) {
    if (!std::isfinite(avail) || avail <= size) return 0;
    switch (a) {
    case view::Align::Center: return (avail - size) / 2;
    case view::Align::End: return avail - size;
    default: return 0;
    }
}

// How `count` children taking `content` along a main axis of `avail` are spread:
// where the first starts and the room added after each one.
struct Spread {
    double start = 0, extra = 0;
};
Spread spreadOf(view::Align a, double avail, double content, std::size_t count) {
    if (!std::isfinite(avail) || avail <= content || count == 0) return {};
    const double free = avail - content;
    switch (a) {
    case view::Align::SpaceBetween: return count > 1 ? Spread{0, free / double(count - 1)} : Spread{};
    case view::Align::SpaceEvenly: {
        const double room = free / double(count + 1);
        return {room, room};
    }
    default: return {alignOffset(a, avail, content), 0};
    }
}

// A control's own size, unless its node gives it one or it fills the room.
QSizeF implicitOr(const Node& n, double maxW, double maxH, bool tightW, double implicitW, double implicitH) {
    double w = fixed(n.width) ? n.width : (fill(n.width) || tightW) && std::isfinite(maxW) ? maxW : implicitW;
    double h = fixed(n.height) ? n.height : fill(n.height) && std::isfinite(maxH) ? maxH : implicitH;
    return QSizeF(w, h);
}

}  // namespace

void Renderer::place(RNode& r, double x, double y) {
    if (!r.item || !r.node) return;
    const auto& m = outerMargin(*r.node);
    r.item->setPosition(QPointF(x + m.left, y + m.top));
}

QSizeF Renderer::layout(RNode& r, double maxW, double maxH, bool tightW) {
    const auto& m = outerMargin(*r.node);
    double mw = m.left + m.right, mh = m.top + m.bottom;
    QSizeF s = layoutInner(r, maxW - mw, maxH - mh, tightW && std::isfinite(maxW));
    if (r.item) {
        if (r.kind == Kind::Bar) sizeBar(r, s);
        else r.item->setSize(s);
    }
    r.inner = s;
    return {s.width() + mw, s.height() + mh};
}

// A bar's width goes through the property system so that its animation runs;
// a new bar takes its first width at once.
void Renderer::sizeBar(RNode& r, QSizeF s) {
    r.item->setHeight(s.height());
    if (!r.inner.isValid()) {
        r.item->setProperty("animated", false);
        r.item->setProperty("width", s.width());
        r.item->setProperty("animated", true);
    } else if (r.inner.width() != s.width()) {
        r.item->setProperty("width", s.width());
    }
}

QSizeF Renderer::layoutInner(RNode& r, double maxW, double maxH, bool tightW) {
    const Node& n = *r.node;
    switch (n.kind) {
    case Kind::Gap: return {nonNeg(n.width), nonNeg(n.height)};
    case Kind::Text: return layoutText(r, maxW, maxH, tightW);
    case Kind::Icon: return {n.fontSize, n.fontSize};
    case Kind::Image: return layoutImage(r, maxW, maxH, tightW);
    case Kind::Bar: return {nonNeg(n.width), nonNeg(n.height)};
    case Kind::TripleBar: return {std::max({nonNeg(n.value), nonNeg(n.value2), nonNeg(n.value3)}), nonNeg(n.height)};
    case Kind::Chip: return layoutChip(r, maxW, maxH, tightW);
    case Kind::DropDown: return layoutDropDown(r, maxW, maxH, tightW);
    case Kind::Button:
    case Kind::FloatingButton:
    case Kind::Slider:
    case Kind::NumberField:
    case Kind::Busy:
    case Kind::Checkbox:
    case Kind::IconButton:
        return implicitOr(n, maxW, maxH, tightW, r.item->implicitWidth(), r.item->implicitHeight());
    case Kind::ListTile:
    case Kind::DrawerHeader: return layoutTile(r, maxW, maxH, tightW);
    case Kind::Box:
    case Kind::Card: return layoutBox(r, maxW, maxH, tightW);
    case Kind::Row: return layoutRow(r, maxW, maxH, tightW);
    case Kind::Column: return layoutColumn(r, maxW, maxH, tightW);
    case Kind::Stack: return layoutStack(r, maxW, maxH, tightW);
    case Kind::Wrap: return layoutWrap(r, maxW, maxH, tightW);
    case Kind::FitDown: return layoutFitDown(r, maxW, maxH, tightW);
    case Kind::HScroll:
    case Kind::VScroll: return layoutScroll(r, maxW, maxH, tightW);
    case Kind::StrokeArea: return layoutStrokeArea(r, maxW, maxH, tightW);
    case Kind::GridRow: return layoutGridRow(r, maxW, maxH, tightW);
    case Kind::Expansion: return layoutExpansion(r, maxW, maxH, tightW);
    case Kind::AppBar: return layoutAppBar(r, maxW, maxH, tightW);
    case Kind::Page: return layoutPage(r, maxW, maxH, tightW);
    case Kind::Dialog: return layoutDialog(r, maxW, maxH, tightW);
    case Kind::Drawer: return {kDrawerWidth, maxH};
    }
    return {0, 0};
}

QSizeF Renderer::layoutText(RNode& r, double maxW, double maxH, bool tightW) {
    QQuickItem* it = r.item;
    double natural = std::max(std::ceil(it->implicitWidth()), r.reserve);
    if (natural <= maxW || !std::isfinite(maxW)) {
        // Stretched text takes the whole width; its alignment places the words.
        double w = tightW && natural < maxW ? maxW : natural;
        it->setWidth(w);
        return {w, it->implicitHeight()};
    }
    double w = std::max(1.0, maxW);
    it->setWidth(w);
    return {w, it->property("contentHeight").toReal()};
}

QSizeF Renderer::layoutImage(RNode& r, double maxW, double maxH, bool tightW) {
    const Node& n = *r.node;
    QQuickItem* it = r.item;
    if (view::isWebUrl(n.image)) {
        // Decoded no larger than it can be drawn: as wide as its given width or
        // the room, as tall as its given height or the window. Asked for by its
        // width alone, any picture keeps its proportions (a drawing is scaled to
        // it, other pictures only ever down); one that comes out taller is asked
        // for again within both (which would stretch a drawing to them).
        const view::Env& env = store_.env();
        const double boundW = fixed(n.width) ? n.width : std::isfinite(maxW) ? maxW : env.width;
        const double boundH = fixed(n.height) ? n.height : env.height;
        const int w = std::max(1, static_cast<int>(std::ceil(boundW)));
        const int h = std::max(1, static_cast<int>(std::ceil(boundH)));
        const QUrl source = webPictureUrl(n.image);
        const bool same = it->property("source").toUrl() == source;
        const QSize asked = same ? it->property("askedSize").toSize() : QSize();
        const bool ready = it->property("status").toInt() == 1;
        const bool tall = asked.height() > 0 || (asked.width() == w && ready && it->implicitHeight() > h);
        const QSize want(w, tall ? h : 0);
        if (!same || want != asked) {
            it->setProperty("askedSize", want);
            it->setProperty("sourceSize", want);
            if (!same) it->setProperty("source", source);
        }
    }
    double iw = it->implicitWidth(), ih = it->implicitHeight();
    if (view::isWebUrl(n.image)) {
        // No room until it has arrived (or when it fails); then the given width
        // with its proportions, else its own size but never wider than the room.
        // A given height bounds it too: it shrinks, proportions kept, to fit under it.
        if (iw <= 0 || ih <= 0) return {0, 0};
        double w = fixed(n.width) ? n.width : std::isfinite(maxW) ? std::min(iw, std::max(0.0, maxW)) : iw;
        if (fixed(n.height) && w * ih / iw > n.height) w = n.height * iw / ih;
        return {w, w * ih / iw};
    }
    double w = fixed(n.width) ? n.width : -1, h = fixed(n.height) ? n.height : -1;
    if (w < 0 && h < 0) return {iw, ih};
    if (w < 0) w = ih > 0 ? h * iw / ih : h;
    if (h < 0) h = iw > 0 ? w * ih / iw : w;
    return {w, h};
}

QSizeF Renderer::layoutChip(RNode& r, double maxW, double maxH, bool tightW) {
    const Node& n = *r.node;
    QQuickItem* it = r.item;
    // Never wider than its row: a narrower chip wraps its label and grows in
    // height, so the label's width goes first and the height is read after it.
    double w = fixed(n.width)                                     ? n.width
               : (fill(n.width) || tightW) && std::isfinite(maxW) ? maxW
                                                                  : it->implicitWidth();
    double labelWidth = -1;
    if (std::isfinite(maxW) && w > maxW) {
        w = std::max(1.0, maxW);
        labelWidth = std::max(1.0, w - it->property("around").toReal());
    }
    if (it->property("labelWidth").toReal() != labelWidth) it->setProperty("labelWidth", labelWidth);
    return {w, fixed(n.height) ? n.height : it->implicitHeight()};
}

QSizeF Renderer::layoutDropDown(RNode& r, double maxW, double maxH, bool tightW) {
    const Node& n = *r.node;
    QQuickItem* it = r.item;
    if (fill(n.width)) {
        // As wide as its widest item, where its row leaves that room.
        const double need = it->property("listWidth").toReal() + it->property("around").toReal();
        const QSizeF s(std::isfinite(maxW) ? std::min(need, std::max(0.0, maxW)) : need,
                       fixed(n.height) ? n.height : it->implicitHeight());
        if (it->property("fitSize").toSizeF() != s) it->setProperty("fitSize", s);
        return s;
    }
    return implicitOr(n, maxW, maxH, tightW, it->implicitWidth(), it->implicitHeight());
}

QSizeF Renderer::layoutTile(RNode& r, double maxW, double maxH, bool tightW) {
    const Node& n = *r.node;
    QQuickItem* it = r.item;
    // The width first: a subtitle's wrapping, and so the height, follow it.
    if (std::isfinite(maxW)) it->setWidth(maxW);
    return implicitOr(n, maxW, maxH, tightW, std::isfinite(maxW) ? maxW : it->implicitWidth(), it->implicitHeight());
}

QSizeF Renderer::layoutBox(RNode& r, double maxW, double maxH, bool tightW) {
    const Node& n = *r.node;
    const auto& p = n.padding;
    double pw = p.left + p.right, ph = p.top + p.bottom;
    bool expand = n.align != view::Align::Start;
    // A fluid width is settled by the child, which is given the whole room.
    const bool fluid = n.fluid && fixed(n.width);
    double W = fluid                                                        ? -1
               : fixed(n.width)                                             ? n.width
               : (fill(n.width) || expand || tightW) && std::isfinite(maxW) ? maxW
                                                                            : -1;
    double H = fixed(n.height) ? n.height : (fill(n.height) || expand) && std::isfinite(maxH) ? maxH : -1;
    QSizeF cs(0, 0);
    RNode* child = r.children.empty() ? nullptr : r.children.front().get();
    if (child) cs = layout(*child, (W >= 0 ? W : maxW) - pw, (H >= 0 ? H : maxH) - ph);
    if (fluid) {
        W = std::max<double>(n.width, cs.width() + pw);
        if (std::isfinite(maxW)) W = std::min(W, std::max(0.0, maxW));
    }
    if (W < 0) W = cs.width() + pw;
    if (H < 0) H = cs.height() + ph;
    if (child)
        place(*child, p.left + alignOffset(n.align, W - pw, cs.width()),
              p.top + alignOffset(n.align, H - ph, cs.height()));
    return {W, H};
}

QSizeF Renderer::layoutRow(RNode& r, double maxW, double maxH, bool tightW) {
    const Node& n = *r.node;
    double x = 0, H = 0;
    std::vector<QSizeF> sizes(r.children.size());
    // A child whose width fills takes what the others leave of a bounded row.
    auto fills = [&](const RNode& c) { return std::isfinite(maxW) && c.node && fill(c.node->width); };
    double content = n.spacing * (sizes.empty() ? 0 : double(sizes.size() - 1));
    std::size_t filling = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (fills(*r.children[i])) {
            ++filling;
            continue;
        }
        sizes[i] = layout(*r.children[i], kInf, maxH);
        content += sizes[i].width();
    }
    const double left = filling ? std::max(0.0, maxW - content) / double(filling) : 0;
    for (std::size_t i = 0; filling && i < sizes.size(); ++i)
        if (fills(*r.children[i])) {
            sizes[i] = layout(*r.children[i], left, maxH);
            content += sizes[i].width();
        }
    for (const QSizeF& s : sizes) H = std::max(H, s.height());
    double W = content;
    Spread sp;
    if ((n.mainAlign != view::Align::Start || tightW) && std::isfinite(maxW) && maxW > content) {
        W = maxW;
        sp = spreadOf(n.mainAlign, W, content, sizes.size());
    }
    x = sp.start;
    if (n.crossAlign == view::Align::Baseline) {
        // Each child sits so far down that its first baseline meets the lowest one.
        double lowest = 0;
        for (std::size_t i = 0; i < sizes.size(); ++i)
            lowest = std::max(lowest, baselineOf(*r.children[i], sizes[i]));
        H = 0;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const double y = lowest - baselineOf(*r.children[i], sizes[i]);
            place(*r.children[i], x, y);
            x += sizes[i].width() + n.spacing + sp.extra;
            H = std::max(H, y + sizes[i].height());
        }
        return {W, H};
    }
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        place(*r.children[i], x, alignOffset(n.crossAlign, H, sizes[i].height()));
        x += sizes[i].width() + n.spacing + sp.extra;
    }
    return {W, H};
}

QSizeF Renderer::layoutColumn(RNode& r, double maxW, double maxH, bool tightW) {
    const Node& n = *r.node;
    // A stretching column gives every child exactly its width.
    bool stretch = n.crossAlign == view::Align::Stretch && std::isfinite(maxW);
    double W = 0;
    std::vector<QSizeF> sizes;
    sizes.reserve(r.children.size());
    for (auto& c : r.children) {
        sizes.push_back(layout(*c, maxW, kInf, stretch));
        W = std::max(W, sizes.back().width());
    }
    if ((stretch || tightW) && std::isfinite(maxW)) W = maxW;
    // Unbounded, a stretching column is as wide as its widest child, and the
    // others take that width in a second pass.
    if (n.crossAlign == view::Align::Stretch && !std::isfinite(maxW))
        for (std::size_t i = 0; i < sizes.size(); ++i)
            if (sizes[i].width() < W) sizes[i] = layout(*r.children[i], W, kInf, true);
    double content = 0;
    for (auto& s : sizes) content += s.height();
    content += n.spacing * (sizes.empty() ? 0 : double(sizes.size() - 1));
    double H = content;
    Spread sp;
    if (n.mainAlign != view::Align::Start && std::isfinite(maxH) && maxH > content) {
        H = maxH;
        sp = spreadOf(n.mainAlign, H, content, sizes.size());
    }
    double y = sp.start;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        place(*r.children[i], alignOffset(n.crossAlign, W, sizes[i].width()), y);
        y += sizes[i].height() + n.spacing + sp.extra;
    }
    return {W, H};
}

QSizeF Renderer::layoutStack(RNode& r, double maxW, double maxH, bool tightW) {
    double W = 0, H = 0;
    int z = 0;
    for (auto& c : r.children) {
        QSizeF s = layout(*c, maxW, maxH);
        W = std::max(W, s.width());
        H = std::max(H, s.height());
        place(*c, 0, 0);
        if (c->item) c->item->setZ(z++);
    }
    return {W, H};
}

QSizeF Renderer::layoutWrap(RNode& r, double maxW, double maxH, bool tightW) {
    const Node& n = *r.node;
    struct Placed {
        RNode* r;
        QSizeF s;
    };
    std::vector<std::vector<Placed>> runs(1);
    double x = 0, W = 0;
    for (auto& c : r.children) {
        QSizeF s = layout(*c, maxW, kInf);
        if (!runs.back().empty() && x + s.width() > maxW) {
            runs.emplace_back();
            x = 0;
        }
        runs.back().push_back({c.get(), s});
        x += s.width() + n.spacing;
        W = std::max(W, x - n.spacing);
    }
    // Aligned runs share the whole width; each run is placed within it.
    bool spread = (n.mainAlign != view::Align::Start || tightW) && std::isfinite(maxW);
    if (spread) W = tightW ? maxW : std::max(W, maxW);
    double y = 0;
    for (auto& run : runs) {
        double h = 0, used = 0;
        for (auto& p : run) {
            h = std::max(h, p.s.height());
            used += p.s.width();
        }
        used += n.spacing * (run.empty() ? 0 : double(run.size() - 1));
        Spread sp = spread ? spreadOf(n.mainAlign, W, used, run.size()) : Spread{};
        double rx = sp.start;
        for (auto& p : run) {
            place(*p.r, rx, y + alignOffset(n.crossAlign, h, p.s.height()));
            rx += p.s.width() + n.spacing + sp.extra;
        }
        y += h + (run.empty() ? 0 : n.runSpacing);
    }
    if (!runs.empty() && !runs.back().empty()) y -= n.runSpacing;
    return {W, std::max(0.0, y)};
}

QSizeF Renderer::layoutFitDown(RNode& r, double maxW, double maxH, bool tightW) {
    const Node& n = *r.node;
    QQuickItem* it = r.item;
    if (r.children.empty()) return {0, 0};
    RNode& c = *r.children.front();
    QSizeF s = layout(c, kInf, kInf);
    place(c, 0, 0);
    double availW = fixed(n.width) ? n.width : maxW, availH = fixed(n.height) ? n.height : maxH;
    double k = 1;
    if (std::isfinite(availW) && s.width() > availW && s.width() > 0) k = std::min(k, availW / s.width());
    if (std::isfinite(availH) && s.height() > availH && s.height() > 0) k = std::min(k, availH / s.height());
    k = std::max(k, 0.0);
    // The item keeps the child's size; the scale makes it look smaller.
    it->setScale(k);
    if (tightW && k > 0 && s.width() * k < maxW) {
        // Given a fixed width, the scaled child sits in its middle.
        place(c, (maxW / k - s.width()) / 2, 0);
        return {maxW, s.height() * k};
    }
    return {s.width() * k, s.height() * k};
}

QSizeF Renderer::layoutScroll(RNode& r, double maxW, double maxH, bool tightW) {
    const Node& n = *r.node;
    QQuickItem* it = r.item;
    bool h = n.kind == Kind::HScroll;
    QSizeF s(0, 0);
    RNode* c = r.children.empty() ? nullptr : r.children.front().get();
    if (c) s = h ? layout(*c, kInf, maxH) : layout(*c, maxW, kInf);
    double W = std::isfinite(maxW) ? maxW : s.width();
    // Room under a horizontal view that can scroll, for its bar, so that the bar
    // never covers the content; none when everything shows.
    bool overflows = h && s.width() > W + 0.5;
    double H = h ? s.height() + (overflows ? kScrollBarRoom : 0) : (std::isfinite(maxH) ? maxH : s.height());
    if (fixed(n.height)) H = n.height;
    if (c) place(*c, h ? 0 : alignOffset(n.align, W, s.width()), 0);
    it->setProperty("contentWidth", h ? s.width() : W);
    it->setProperty("contentHeight", s.height());
    return {W, H};
}

QSizeF Renderer::layoutStrokeArea(RNode& r, double maxW, double maxH, bool tightW) {
    QSizeF s(0, 0);
    if (!r.children.empty()) {
        s = layout(*r.children.front(), maxW, maxH);
        place(*r.children.front(), 0, 0);
    }
    return s;
}

QSizeF Renderer::layoutGridRow(RNode& r, double maxW, double maxH, bool tightW) {
    const Node& n = *r.node;
    double W = std::isfinite(maxW) ? maxW : store_.env().width;
    auto places = view::gridPlace(n);
    double y = 0, rowH = 0;
    int row = 0;
    for (std::size_t i = 0; i < r.children.size() && i < places.size(); ++i) {
        if (places[i].row != row) {
            y += rowH;
            rowH = 0;
            row = places[i].row;
        }
        double cw = W * places[i].span / 12.0;
        QSizeF s = layout(*r.children[i], cw, kInf);
        place(*r.children[i], W * places[i].column / 12.0, y);
        rowH = std::max(rowH, s.height());
    }
    return {W, y + rowH};
}

QSizeF Renderer::layoutExpansion(RNode& r, double maxW, double maxH, bool tightW) {
    const Node& n = *r.node;
    QQuickItem* it = r.item;
    double W = std::isfinite(maxW) ? maxW : 0;
    double headerH = kExpansionHeader;
    std::size_t first = 0;
    if (n.titleChild && !r.children.empty()) {
        // The title node beside the chevron, centred in a header at least as
        // high as a plain one.
        const auto& tp = n.margin;
        RNode& t = *r.children.front();
        QSizeF s = layout(t, std::max(0.0, W - tp.left - tp.right - kChevronRoom), kInf);
        if (!std::isfinite(maxW)) W = std::max(W, s.width() + tp.left + tp.right + kChevronRoom);
        headerH = std::max(headerH, s.height() + tp.top + tp.bottom);
        place(t, tp.left, tp.top + (headerH - tp.top - tp.bottom - s.height()) / 2);
        first = 1;
    }
    double bodyH = 0;
    if (r.open) {
        const auto& p = n.padding;
        double y = p.top;
        for (std::size_t i = first; i < r.children.size(); ++i) {
            RNode& c = *r.children[i];
            QSizeF s = layout(c, W - p.left - p.right, kInf);
            if (!std::isfinite(maxW)) W = std::max(W, s.width() + p.left + p.right);
            place(c, p.left + alignOffset(n.crossAlign, W - p.left - p.right, s.width()), y);
            y += s.height();
        }
        bodyH = y + p.bottom;
    }
    if (it->property("headerHeight").toReal() != headerH) it->setProperty("headerHeight", headerH);
    if (QQuickItem* body = r.content) body->setHeight(bodyH);
    return {W, headerH + bodyH};
}

QSizeF Renderer::layoutAppBar(RNode& r, double maxW, double maxH, bool tightW) {
    double W = std::isfinite(maxW) ? maxW : store_.env().width;
    if (!r.children.empty()) {
        RNode& c = *r.children.front();
        double side = 72;
        QSizeF s = layout(c, std::max(0.0, W - 2 * side), kAppBarHeight);
        place(c, (W - s.width()) / 2, (kAppBarHeight - s.height()) / 2);
    }
    return {W, kAppBarHeight};
}

QSizeF Renderer::layoutPage(RNode& r, double maxW, double maxH, bool tightW) {
    double W = store_.env().width, H = store_.env().height;
    double top = 0;
    // A snack bar lies over the foot of the window: the body ends and the floating
    // button stands above it, so that nothing the page holds is under the bar.
    const double foot = snackBar_ && snackBar_->isVisible() ? std::clamp(snackBar_->height(), 0.0, H) : 0.0;
    for (auto& c : r.children) {
        switch (c->kind) {
        case Kind::AppBar:
            layout(*c, W, kAppBarHeight);
            place(*c, 0, 0);
            c->item->setProperty("back", r.rootId != store_.roots().front().id);
            top = kAppBarHeight;
            break;
        case Kind::Drawer: {
            double y = 0;
            for (auto& e : c->children) {
                QSizeF s = layout(*e, kDrawerWidth, kInf);
                place(*e, 0, y);
                y += s.height();
            }
            QObject* flick = itemProp(c->popup, "flick");
            if (flick) {
                flick->setProperty("contentWidth", kDrawerWidth);
                flick->setProperty("contentHeight", y);
            }
            // Where the bar stands over the open drawer, its list ends above it.
            if (c->popup) c->popup->setProperty("barHeight", foot);
            break;
        }
        default: break;
        }
    }
    for (auto& c : r.children) {
        if (c->kind == Kind::AppBar || c->kind == Kind::Drawer) continue;
        if (c->kind == Kind::FloatingButton) {
            QSizeF s = layout(*c, W, H);
            place(*c, W - s.width() - 16, H - foot - s.height() - 16);
            if (c->item) c->item->setZ(10);
            continue;
        }
        layout(*c, W, std::max(0.0, H - top - foot));
        place(*c, 0, top);
    }
    for (auto& c : r.children)
        if (c->kind == Kind::AppBar && c->item) c->item->setZ(5);
    return {W, H};
}

QSizeF Renderer::layoutDialog(RNode& r, double maxW, double maxH, bool tightW) {
    double W = store_.env().width, H = store_.env().height;
    double maxContentW = std::max(120.0, W - 80 - 48), y = 0, cw = 0;
    for (auto& c : r.children) {
        QSizeF s = layout(*c, maxContentW, kInf);
        place(*c, 0, y);
        y += s.height();
        cw = std::max(cw, s.width());
    }
    QObject* flick = itemProp(r.popup, "flick");
    if (flick) {
        flick->setProperty("contentWidth", cw);
        flick->setProperty("contentHeight", y);
    }
    // Content size; the dialog adds its title and padding around it. A body
    // that scrolls leaves room at its right for the bar (held, 8 wide), which
    // would otherwise lie over the end of its widest line.
    double maxBody = std::max(100.0, H - 48 - 120);
    constexpr double kBarRoom = 9;
    r.popup->setProperty("contentWidth", std::max(cw + (y > maxBody ? kBarRoom : 0), 232.0));
    r.popup->setProperty("contentHeight", std::min(y, maxBody));
    return {cw, y};
}

void Renderer::layoutRoot(RootView& v) {
    if (!v.tree || !v.tree->node) return;
    layout(*v.tree, store_.env().width, store_.env().height);
    place(*v.tree, 0, 0);
}

void Renderer::relayoutAll() {
    for (auto& v : roots_) layoutRoot(v);
}

}  // namespace app
