// Sets the items' properties from their nodes: on a new item all of them, else
// only those whose node field changed since the previous tree. A function for
// each component; `apply` picks it.
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QQuickItem>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "app/assets.h"
#include "app/fonts.h"
#include "app/renderer.h"
#include "app/renderer_parts.h"

namespace app {
namespace {

using view::Kind;
using view::Node;
using Comp = Renderer::Comp;
using RNode = Renderer::RNode;

constexpr view::Color kCardWhite = 0xFFFFFFFF;

QColor qcolor(view::Color c) { return QColor::fromRgba(c); }

// shaping false: ASCII text, which reads the same without OpenType shaping and
// lays out at about half the cost (numbers, mostly). CJK text and the icon font
// (ligatures) need shaping.
QFont fontOf(double size, bool bold, QFont f, bool shaping = true) {
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    if (bold) f.setWeight(QFont::Bold);
    // Added to the language's strategy flags, which keep its faces apart in Qt's cache.
    if (!shaping) f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::PreferNoShaping));
    return f;
}

bool asciiOnly(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Some of the text is drawn by a face behind the base one.
bool drawnBehind(const std::string& s) { return !asciiOnly(s) && drawnBehindBase(qs(s)); }

}  // namespace

const QFont& Renderer::fontFor(view::Lang lang) {
    if (lang != view::Lang::SimplifiedChinese) return *textFont_;
    if (!chineseFont_) chineseFont_ = localeFont(QFont(), view::Locale{"zh", "Hans", "CN"});
    return *chineseFont_;
}

double Renderer::fixedLineHeight(const Node& n) {
    const double own = n.lineHeight * n.fontSize;
    // The base face's line metrics leave Han and kana, whose faces stand taller,
    // reaching out of the line (into the line or item below).
    if (!drawnBehind(n.text)) return own;
    return std::max(own, coveringLineHeight(fontOf(n.fontSize, n.bold, fontFor(n.lang))));
}

// Whether a node field changed since the previous tree, or the item is new.
#define CH(f) (!o || o->f != n.f)

void Renderer::apply(RNode& r, const Node& n, const Node* o) {
    QObject* it = r.item ? static_cast<QObject*>(r.item) : r.popup;
    if (!it) return;
    switch (r.comp) {
    case Comp::Page: applyPage(r, it, n, o); break;
    case Comp::Text:
    case Comp::SelText: applyText(r, it, n, o); break;
    case Comp::Rect:
    case Comp::Card: applyRect(r, it, n, o); break;
    case Comp::Icon: applyIcon(r, it, n, o); break;
    case Comp::Image: applyImage(r, it, n, o); break;
    case Comp::Button: applyButton(r, it, n, o); break;
    case Comp::Fab: applyFab(r, it, n, o); break;
    case Comp::Chip: applyChip(r, it, n, o); break;
    case Comp::Slider: applySlider(r, it, n, o); break;
    case Comp::DropDown: applyDropDown(r, it, n, o); break;
    case Comp::Check: applyCheck(r, it, n, o); break;
    case Comp::IconButton: applyIconButton(r, it, n, o); break;
    case Comp::NumberField: applyNumberField(r, it, n, o); break;
    case Comp::Expansion: applyExpansion(r, it, n, o); break;
    case Comp::Scroll: applyScroll(r, it, n, o); break;
    case Comp::Bar: applyBar(r, it, n, o); break;
    case Comp::TripleBar: applyTripleBar(r, it, n, o); break;
    case Comp::ListTile: applyListTile(r, it, n, o); break;
    case Comp::DrawerHeader: applyDrawerHeader(r, it, n, o); break;
    case Comp::AppBar: applyAppBar(r, it, n, o); break;
    case Comp::Dialog: applyDialog(r, it, n, o); break;
    default: break;
    }
    // After the cover, whose own clipping a clipped box keeps.
    if (n.kind == Kind::Box && r.item && (n.clip || (o && o->clip)) && (CH(clip) || CH(image)))
        r.item->setClip(n.clip || !n.image.empty());
}

void Renderer::applyPage(RNode&, QObject* it, const Node& n, const Node* o) {
    if (CH(bg)) it->setProperty("color", qcolor((n.bg >> 24) ? n.bg : store_.env().theme.background));
}

void Renderer::applyText(RNode& r, QObject* it, const Node& n, const Node* o) {
    // The text goes last, so that it is laid out once, with everything else in place.
    // A new style, or words that now need other faces, change the font and the line height.
    const bool style = !o || o->fontSize != n.fontSize || o->bold != n.bold || o->lang != n.lang;
    const bool words = !style && o->text != n.text && !(asciiOnly(o->text) && asciiOnly(n.text));
    if (style || (words && asciiOnly(o->text) != asciiOnly(n.text)))
        it->setProperty("font", fontOf(n.fontSize, n.bold, fontFor(n.lang), !asciiOnly(n.text)));
    // A selectable text hides its own glyphs while its editor shows; its colour is its ink.
    if (CH(fg)) it->setProperty(r.comp == Comp::SelText ? "ink" : "color", qcolor(n.fg));
    if (CH(lineHeight) || style || (words && n.lineHeight > 0 && drawnBehind(o->text) != drawnBehind(n.text))) {
        it->setProperty("lineHeightMode", n.lineHeight > 0 ? 1 /* FixedHeight */ : 0);
        it->setProperty("lineHeight", n.lineHeight > 0 ? fixedLineHeight(n) : 1.0);
    }
    // A word wider than the room breaks where it must (Text.Wrap): a long web
    // address from a server would otherwise run past its card or the window.
    // One line given too little room ends in an ellipsis, its start kept.
    if (CH(oneLine)) {
        it->setProperty("wrapMode", n.oneLine ? 0 /* NoWrap */ : 4 /* Wrap */);
        it->setProperty("elide", static_cast<int>(n.oneLine ? Qt::ElideRight : Qt::ElideNone));
    }
    if (CH(align))
        it->setProperty("horizontalAlignment", n.align == view::Align::Center ? Qt::AlignHCenter
                                               : n.align == view::Align::End  ? Qt::AlignRight
                                                                              : Qt::AlignLeft);
    if (CH(text)) it->setProperty("text", qs(n.text));
    if (CH(text2) || style) {
        const QFont f = it->property("font").value<QFont>();
        // A pixel more: the text's own layout may round its width up.
        r.reserve = n.text2.empty() ? 0 : std::ceil(QFontMetricsF(f).horizontalAdvance(qs(n.text2))) + 1;
    }
}

void Renderer::applyRect(RNode& r, QObject* it, const Node& n, const Node* o) {
    // A card without a colour of its own is white, as the toolkit draws one.
    if (CH(bg)) it->setProperty("color", qcolor(r.comp == Comp::Card && (n.bg >> 24) == 0 ? kCardWhite : n.bg));
    if (CH(radius) && (r.comp == Comp::Rect || n.radius > 0)) it->setProperty("radius", n.radius);
    if ((CH(image) || CH(radius)) && r.comp == Comp::Rect)
        it->setProperty("cover", n.radius > 0 ? roundCoverUrl(n.image, n.radius) : assetUrl(n.image));
    if (CH(value) && r.comp == Comp::Card) it->setProperty("elevation", n.value);
    it->setProperty("tappable", static_cast<bool>(n.action));
    // What takes taps takes the keyboard focus on Tab as well.
    r.item->setActiveFocusOnTab(n.action && n.tabStop);
}

void Renderer::applyIcon(RNode&, QObject* it, const Node& n, const Node* o) {
    if (CH(icon)) it->setProperty("text", qs(n.icon));
    if (CH(fg)) it->setProperty("color", qcolor(n.fg));
    if (CH(fontSize)) it->setProperty("font", fontOf(n.fontSize, false, QFont(QStringLiteral("Material Icons"))));
}

void Renderer::applyImage(RNode&, QObject* it, const Node& n, const Node* o) {
    if (CH(image) || CH(circle)) {
        if (view::isWebUrl(n.image)) {
            // It arrives later: lay the screen out again once its size is known.
            connect(it, SIGNAL(implicitHeightChanged()), this, SLOT(onImageSized()), Qt::UniqueConnection);
            // Fetched by the layout, which knows how large it is drawn.
            it->setProperty("source", QUrl());
        } else {
            it->setProperty("sourceSize", QSize());
            it->setProperty("source", assetUrl(n.image, n.circle));
        }
    }
    // A web picture is always given its own proportions; stretching it then
    // keeps the loader from scaling a small one up to its decoding bound.
    if (CH(fit) || CH(image))
        it->setProperty("fillMode", view::isWebUrl(n.image)     ? 0 /* Stretch */
                                    : n.fit == view::Fit::Cover ? 2 /* PreserveAspectCrop */
                                    : n.fit == view::Fit::Fill  ? 0 /* Stretch */
                                                                : 1 /* PreserveAspectFit */);
}

void Renderer::applyButton(RNode& r, QObject* it, const Node& n, const Node* o) {
    if (CH(text)) it->setProperty("label", qs(n.text));
    if (CH(icon)) it->setProperty("iconName", qs(n.icon));
    if (CH(bg) || CH(fg2))
        it->setProperty("color", qcolor(n.bg ? n.bg : n.fg2 ? view::kTransparent : store_.env().theme.primary));
    if (CH(fg)) it->setProperty("foreground", qcolor(n.fg));
    if (CH(fg2)) it->setProperty("outline", qcolor(n.fg2));
    if (CH(fontSize)) it->setProperty("labelSize", n.fontSize);
    if (CH(bold)) it->setProperty("bold", n.bold);
    if (CH(radius) && n.radius > 0) it->setProperty("radius", n.radius);
    if (CH(enabled)) r.item->setEnabled(n.enabled);
    // A dialog's default button, as a number field below.
    if (!o && n.selected) r.item->setFocus(true);
}

void Renderer::applyFab(RNode&, QObject* it, const Node& n, const Node* o) {
    if (CH(icon)) it->setProperty("iconName", qs(n.icon));
    if (CH(bg)) it->setProperty("color", qcolor(n.bg ? n.bg : store_.env().theme.primary));
    if (CH(fg)) it->setProperty("foreground", qcolor(n.fg));
}

void Renderer::applyChip(RNode& r, QObject* it, const Node& n, const Node* o) {
    if (CH(text)) it->setProperty("label", qs(n.text));
    if (CH(selected)) it->setProperty("selected", n.selected);
    if (CH(choice)) it->setProperty("choice", n.choice);
    if (CH(bg)) it->setProperty("selectedColor", qcolor(n.bg ? n.bg : view::grey(400)));
    if (CH(fg2)) it->setProperty("unselectedColor", qcolor(n.fg2 ? n.fg2 : view::grey(300)));
    if (CH(enabled)) r.item->setEnabled(n.enabled);
}

void Renderer::applySlider(RNode& r, QObject* it, const Node& n, const Node* o) {
    // Never move a slider under the user's finger.
    if (!it->property("pressed").toBool()) {
        if (CH(min)) it->setProperty("from", n.min);
        if (CH(max)) it->setProperty("to", n.max);
        if (CH(divisions)) it->setProperty("divisions", n.divisions);
        if (CH(tenths)) it->setProperty("tenths", n.tenths);
        if (!o || o->value != n.value || it->property("value").toDouble() != n.value)
            it->setProperty("value", n.value);
    }
    if (CH(fg) && n.fg) it->setProperty("activeColor", qcolor(n.fg));
    if (CH(fg2) && n.fg2) it->setProperty("inactiveColor", qcolor(n.fg2));
    if (CH(showLabel)) it->setProperty("showLabel", n.showLabel);
    // Also while dragged: the label follows the stored value, pass by pass.
    if (CH(text)) it->setProperty("label", qs(n.text));
    if (CH(enabled)) r.item->setEnabled(n.enabled);
}

void Renderer::applyDropDown(RNode& r, QObject* it, const Node& n, const Node* o) {
    // Never rebuild a combo box whose popup is open.
    QObject* popup = it->property("popup").value<QObject*>();
    if (popup && popup->property("visible").toBool()) return;
    if (CH(items)) {
        QStringList labels;
        QVariantList values, fonts;
        const QFont own = it->property("font").value<QFont>();
        double widest = 0;
        for (const auto& item : n.items) {
            labels << qs(item.label);
            values << item.value;
            const QFont f = item.fontSize > 0 ? fontOf(item.fontSize, false, *textFont_) : own;
            fonts << (item.fontSize > 0 ? QVariant(f) : QVariant());
            widest = std::max(widest, QFontMetricsF(f).horizontalAdvance(labels.back()));
        }
        it->setProperty("values", values);
        it->setProperty("fonts", fonts);
        it->setProperty("listWidth", std::ceil(widest));
        it->setProperty("model", labels);
    }
    if (CH(fontSize)) it->setProperty("arrowSize", n.fontSize);
    if (CH(width)) it->setProperty("fitValue", fill(n.width));
    int index = -1;
    for (std::size_t i = 0; i < n.items.size(); ++i)
        if (n.items[i].value == static_cast<int>(n.value)) index = static_cast<int>(i);
    if (it->property("currentIndex").toInt() != index) it->setProperty("currentIndex", index);
    if (CH(enabled)) r.item->setEnabled(n.enabled);
}

void Renderer::applyCheck(RNode& r, QObject* it, const Node& n, const Node* o) {
    if (CH(selected)) it->setProperty("checked", n.selected);
    if (CH(fg)) it->setProperty("fill", qcolor(n.fg ? n.fg : store_.env().theme.primary));
    if (CH(enabled)) r.item->setEnabled(n.enabled);
}

void Renderer::applyIconButton(RNode& r, QObject* it, const Node& n, const Node* o) {
    if (CH(icon)) it->setProperty("iconName", qs(n.icon));
    if (CH(fontSize)) it->setProperty("size", n.fontSize);
    if (CH(fg)) it->setProperty("color", qcolor(n.fg));
    if (CH(fg2)) it->setProperty("hoverColor", qcolor(n.fg2));
    if (CH(enabled)) r.item->setEnabled(n.enabled);
}

void Renderer::applyNumberField(RNode& r, QObject* it, const Node& n, const Node* o) {
    // Only when it differs, so the caret stays where the user put it.
    const QString t = qs(n.text);
    if (it->property("text").toString() != t) it->setProperty("text", t);
    if (it->property("kept").toString() != t) it->setProperty("kept", t);
    if (CH(text2)) it->setProperty("label", qs(n.text2));
    if (CH(divisions)) it->setProperty("maxChars", n.divisions);
    if (CH(enabled)) r.item->setEnabled(n.enabled);
    // The focus within its dialog, which hands it on as it opens.
    if (!o && n.selected) r.item->setFocus(true);
}

void Renderer::applyExpansion(RNode& r, QObject* it, const Node& n, const Node* o) {
    if (CH(text)) it->setProperty("title", qs(n.text));
    if (CH(fg)) it->setProperty("titleColor", qcolor(n.fg));
    if (CH(fontSize) || (CH(text) && asciiOnly(o->text) != asciiOnly(n.text)))
        it->setProperty("titleFont", fontOf(n.fontSize, false, fontFor(n.lang), !asciiOnly(n.text)));
    if (CH(margin)) it->setProperty("titleLeft", n.margin.left);
    if (CH(selectable)) it->setProperty("titleSelectable", n.selectable);
    if (it->property("open").toBool() != r.open) it->setProperty("open", r.open);
}

void Renderer::applyScroll(RNode&, QObject* it, const Node& n, const Node* o) {
    if (CH(kind)) it->setProperty("horizontal", n.kind == Kind::HScroll);
}

void Renderer::applyBar(RNode&, QObject* it, const Node& n, const Node* o) {
    if (CH(fg)) it->setProperty("color", qcolor(n.fg));
}

void Renderer::applyTripleBar(RNode&, QObject* it, const Node& n, const Node* o) {
    // A new bar shows its width at once; later changes grow or shrink it.
    if (!o) it->setProperty("animated", false);
    if (CH(value)) it->setProperty("ncWidth", nonNeg(n.value));
    if (CH(value2)) it->setProperty("expWidth", nonNeg(n.value2));
    if (CH(value3)) it->setProperty("critWidth", nonNeg(n.value3));
    if (!o) it->setProperty("animated", true);
    if (CH(fg)) it->setProperty("ncColor", qcolor(n.fg));
    if (CH(fg2)) it->setProperty("expColor", qcolor(n.fg2));
    if (CH(fg3)) it->setProperty("critColor", qcolor(n.fg3));
}

void Renderer::applyListTile(RNode&, QObject* it, const Node& n, const Node* o) {
    if (CH(text)) it->setProperty("title", qs(n.text));
    if (CH(text2)) it->setProperty("subtitle", qs(n.text2));
    if (CH(fg2)) it->setProperty("subtitleColor", qcolor(n.fg2 ? n.fg2 : 0x8A000000));
    if (CH(fontSize2)) it->setProperty("subtitleSize", n.fontSize2);
    if (CH(icon)) it->setProperty("iconName", qs(n.icon));
    if (CH(image)) it->setProperty("imageSource", n.image.empty() ? QString() : assetUrl(n.image));
    if (CH(dense)) it->setProperty("dense", n.dense);
    if (CH(bold)) it->setProperty("bold", n.bold);
    if (CH(bg)) it->setProperty("color", qcolor(n.bg));
    it->setProperty("tappable", static_cast<bool>(n.action));
}

void Renderer::applyDrawerHeader(RNode&, QObject* it, const Node& n, const Node* o) {
    if (CH(text)) it->setProperty("name", qs(n.text));
    if (CH(text2)) it->setProperty("line2", qs(n.text2));
    if (CH(image)) it->setProperty("portrait", assetUrl(n.image, true));
    if (CH(bg)) it->setProperty("color", qcolor(n.bg ? n.bg : store_.env().theme.primary));
    if (CH(fg)) it->setProperty("textColor", qcolor(n.fg));
}

void Renderer::applyAppBar(RNode&, QObject* it, const Node& n, const Node* o) {
    if (CH(bg)) it->setProperty("color", qcolor(n.bg ? n.bg : store_.env().theme.primary));
}

void Renderer::applyDialog(RNode&, QObject* it, const Node& n, const Node* o) {
    if (CH(text)) it->setProperty("title", qs(n.text));
}
#undef CH

}  // namespace app
