#include "app/renderer.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QCoreApplication>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "app/assets.h"
#include "app/fonts.h"
#include "app/input.h"
#include "app/keyboard.h"
#include "app/web_pictures.h"

namespace app {
namespace {

using view::Kind;
using view::Node;
using Comp = Renderer::Comp;
using RNode = Renderer::RNode;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kAppBarHeight = 56;
constexpr double kDrawerWidth = 304;
constexpr double kExpansionHeader = 48;
constexpr double kScrollBarRoom = 8;
constexpr double kChevronRoom = 48;
constexpr view::Color kCardWhite = 0xFFFFFFFF;

const char* qmlFile(Comp c) {
    switch (c) {
    case Comp::Text: return "VText";
    case Comp::SelText: return "VSelText";
    case Comp::Rect: return "VRect";
    case Comp::Card: return "VCard";
    case Comp::Icon: return "VIcon";
    case Comp::Image: return "VImage";
    case Comp::Button: return "VButton";
    case Comp::Fab: return "VFab";
    case Comp::Chip: return "VChip";
    case Comp::Slider: return "VSlider";
    case Comp::DropDown: return "VDropDown";
    case Comp::NumberField: return "VNumberField";
    case Comp::Expansion: return "VExpansion";
    case Comp::Scroll: return "VScroll";
    case Comp::Bar: return "VBar";
    case Comp::TripleBar: return "VTripleBar";
    case Comp::ListTile: return "VListTile";
    case Comp::DrawerHeader: return "VDrawerHeader";
    case Comp::AppBar: return "VAppBar";
    case Comp::Drawer: return "VDrawer";
    case Comp::Dialog: return "VDialog";
    case Comp::Stroke: return "VStroke";
    case Comp::Busy: return "VBusy";
    case Comp::Page: return "VPage";
    case Comp::Check: return "VCheck";
    case Comp::IconButton: return "VIconButton";
    default: return nullptr;
    }
}

Comp compFor(const Node& n) {
    switch (n.kind) {
    case Kind::Page: return Comp::Page;
    case Kind::GridRow:
    case Kind::Row:
    case Kind::Column:
    case Kind::Stack:
    case Kind::Wrap:
    case Kind::FitDown: return Comp::Plain;
    case Kind::Box:
        return (n.bg >> 24) != 0 || n.radius > 0 || !n.image.empty() || n.action ? Comp::Rect : Comp::Plain;
    case Kind::Card: return Comp::Card;
    case Kind::Gap: return Comp::None;
    case Kind::Text: return n.selectable ? Comp::SelText : Comp::Text;
    case Kind::Image: return Comp::Image;
    case Kind::Icon: return Comp::Icon;
    case Kind::Button: return Comp::Button;
    case Kind::FloatingButton: return Comp::Fab;
    case Kind::Slider: return Comp::Slider;
    case Kind::DropDown: return Comp::DropDown;
    case Kind::NumberField: return Comp::NumberField;
    case Kind::Chip: return Comp::Chip;
    case Kind::Expansion: return Comp::Expansion;
    case Kind::HScroll:
    case Kind::VScroll: return Comp::Scroll;
    case Kind::Bar: return Comp::Bar;
    case Kind::TripleBar: return Comp::TripleBar;
    case Kind::ListTile: return Comp::ListTile;
    case Kind::DrawerHeader: return Comp::DrawerHeader;
    case Kind::AppBar: return Comp::AppBar;
    case Kind::Drawer: return Comp::Drawer;
    case Kind::Dialog: return Comp::Dialog;
    case Kind::StrokeArea: return Comp::Stroke;
    case Kind::Busy: return Comp::Busy;
    case Kind::Checkbox: return Comp::Check;
    case Kind::IconButton: return Comp::IconButton;
    }
    return Comp::Plain;
}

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

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Some of the text is drawn by a face behind the base one.
bool drawnBehind(const std::string& s) { return !asciiOnly(s) && drawnBehindBase(qs(s)); }

QQuickItem* itemProp(QObject* o, const char* name) {
    return o ? o->property(name).value<QQuickItem*>() : nullptr;
}

double nonNeg(double v) { return std::isfinite(v) && v > 0 ? v : 0; }
bool fill(float v) { return std::isinf(v) && v > 0; }
bool fixed(float v) { return v >= 0 && std::isfinite(v); }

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
    case view::Align::SpaceBetween:
        return count > 1 ? Spread{0, free / double(count - 1)} : Spread{};
    case view::Align::SpaceEvenly: {
        const double room = free / double(count + 1);
        return {room, room};
    }
    default: return {alignOffset(a, avail, content), 0};
    }
}

// Whether the window's keyboard focus lies in the item. A dialog closed by a
// choice made in it takes the focus away with its items; one closed by Escape
// has given it back already.
bool holdsFocus(const QQuickItem* item) {
    const QQuickItem* focus = item->window() ? item->window()->activeFocusItem() : nullptr;
    return focus && (focus == item || item->isAncestorOf(focus));
}

}  // namespace

Renderer::Renderer(view::Store& store, QQmlEngine& engine, QQuickItem* stage, QObject* parent)
    : QObject(parent), store_(store), engine_(engine), stage_(stage) {
    if (stage_ && stage_->window()) {
        tooltip_ = stage_->window()->findChild<QQuickItem*>(QStringLiteral("tooltip"));
        snackBar_ = stage_->window()->findChild<QQuickItem*>(QStringLiteral("snackbar"));
    }
    // A snack bar that comes, goes or grows moves the pages' feet.
    if (snackBar_) {
        connect(snackBar_, &QQuickItem::visibleChanged, this, &Renderer::relayoutSoon);
        connect(snackBar_, &QQuickItem::heightChanged, this, &Renderer::relayoutSoon);
    }
    if (QQuickWindow* w = stage_ ? stage_->window() : nullptr) {
        input_ = new PointerInput(w, [this](QObject* area, const view::Pan& p) { fire(area, p); }, this);
        connect(w, SIGNAL(textMenuOpening()), this, SLOT(onTextMenuOpening()));
        // A view that glides on after a wheel turn carries the chip away from a
        // pointer that has not moved: the tooltip goes with it.
        if (tooltip_) connect(w, &QQuickWindow::afterAnimating, this, [this] {
            if (tooltip_->isVisible() && tipItem_) placeTooltip(tipItem_);
        });
    }
}

void Renderer::onTextMenuOpening() {
    QObject* w = sender();
    w->setProperty("copyLabel", qs(store_.env().tr("Copy")));
    w->setProperty("selectAllLabel", qs(store_.env().tr("Select All")));
}

// Components are compiled when first needed, so that start-up pays only for the
// ones the first screen shows (a dialog's or a text field's come later).
QQmlComponent* Renderer::component(Comp c) {
    QQmlComponent*& slot = components_[static_cast<int>(c)];
    if (slot) return slot;
    const char* file = qmlFile(c);
    if (!file) return nullptr;
    slot = new QQmlComponent(&engine_, QUrl(QStringLiteral("qrc:/qml/%1.qml").arg(QLatin1String(file))),
                             QQmlComponent::PreferSynchronous, this);
    if (slot->isError()) qWarning("component %s: %s", file, qPrintable(slot->errorString()));
    return slot;
}

Renderer::~Renderer() { clear(); }

void Renderer::clear() {
    for (auto& v : roots_)
        if (v.tree) destroy(*v.tree);
    roots_.clear();
}

QQuickItem* Renderer::makeItem(Comp c, QQuickItem* parent) {
    QQmlComponent* comp = component(c);
    QObject* o = comp ? comp->create() : nullptr;
    if (!o) {
        if (comp) qWarning("cannot create %s: %s", qmlFile(c), qPrintable(comp->errorString()));
        o = new QQuickItem;
    }
    QQmlEngine::setObjectOwnership(o, QQmlEngine::CppOwnership);
    ++created_;
    if (auto* item = qobject_cast<QQuickItem*>(o)) {
        // A page keeps the focus inside it while another covers it (a scope is
        // made before it is in the window).
        if (c == Comp::Page) item->setFlag(QQuickItem::ItemIsFocusScope);
        item->setParentItem(parent);
        item->setParent(parent);
        return item;
    }
    // Popups (drawer, dialog) are QObjects with an Item parent.
    o->setParent(parent);
    o->setProperty("parent", QVariant::fromValue(stage_.data()));
    return nullptr;
}

void Renderer::create(RNode& r, const Node& n, QQuickItem* parent) {
    r.comp = compFor(n);
    r.kind = n.kind;
    r.key = n.key;
    r.item = nullptr;
    r.popup = nullptr;
    r.content = nullptr;
    r.header = nullptr;
    r.inner = QSizeF();
    switch (r.comp) {
    case Comp::None: return;
    case Comp::Plain:
        r.item = new QQuickItem(parent);
        r.item->setParentItem(parent);
        ++created_;
        r.content = r.item;
        break;
    case Comp::Drawer:
    case Comp::Dialog: {
        QQmlComponent* comp = component(r.comp);
        r.popup = comp ? comp->create() : nullptr;
        if (!r.popup) {
            if (comp) qWarning("cannot create %s: %s", qmlFile(r.comp), qPrintable(comp->errorString()));
            r.comp = Comp::None;
            return;
        }
        ++created_;
        QQmlEngine::setObjectOwnership(r.popup, QQmlEngine::CppOwnership);
        r.popup->setParent(stage_);
        r.popup->setProperty("parent", QVariant::fromValue(stage_.data()));
        r.content = itemProp(itemProp(r.popup, "flick"), "contentItem");
        break;
    }
    default:
        r.item = makeItem(r.comp, parent);
        r.content = r.item;
        if (r.comp == Comp::Expansion) {
            r.content = itemProp(r.item, "body");
            r.header = itemProp(r.item, "headerArea");
        }
        else if (r.comp == Comp::Scroll) r.content = itemProp(r.item, "contentItem");
        else if (r.comp == Comp::AppBar) r.content = itemProp(r.item, "titleArea");
        break;
    }
    r.open = r.comp == Comp::Expansion && n.expanded;
    if (r.item && n.kind == Kind::FitDown) r.item->setTransformOrigin(QQuickItem::TopLeft);
    connectSignals(r);
}

void Renderer::destroy(RNode& r) {
    for (auto& c : r.children) destroy(*c);
    r.children.clear();
    if (r.item) {
        bySender_.remove(r.item);
        r.item->setVisible(false);
        r.item->setParentItem(nullptr);
        r.item->deleteLater();  // may be inside its own signal
        r.item = nullptr;
    }
    if (r.popup) {
        bySender_.remove(r.popup);
        QObject::disconnect(r.popup, nullptr, this, nullptr);
        QMetaObject::invokeMethod(r.popup, "close");
        r.popup->deleteLater();
        r.popup = nullptr;
    }
    r.content = nullptr;
    r.header = nullptr;
    r.comp = Comp::None;
}

void Renderer::connectSignals(RNode& r) {
    QObject* o = r.item ? static_cast<QObject*>(r.item) : r.popup;
    if (!o) return;
    switch (r.comp) {
    case Comp::Button:
    case Comp::Fab:
    case Comp::Chip:
    case Comp::Card:
    case Comp::Rect:
    case Comp::ListTile:
    case Comp::Slider:
    case Comp::NumberField:
    case Comp::Check:
    case Comp::IconButton:
        bySender_.insert(o, &r);
        connect(o, SIGNAL(activated(QVariant)), this, SLOT(onActivated(QVariant)));
        if (r.comp == Comp::Slider) connect(o, SIGNAL(pressedChanged()), this, SLOT(onSliderPressed()));
        if (r.comp == Comp::NumberField) connect(o, SIGNAL(accepted()), this, SLOT(onFieldReturn()));
        break;
    case Comp::DropDown:
        bySender_.insert(o, &r);
        connect(o, SIGNAL(picked(QVariant)), this, SLOT(onActivated(QVariant)));
        break;
    case Comp::Expansion:
        bySender_.insert(o, &r);
        connect(o, SIGNAL(toggled()), this, SLOT(onToggled()));
        break;
    case Comp::Stroke:
        bySender_.insert(o, &r);
        if (input_) connect(o, SIGNAL(started(QPointF,int)), input_, SLOT(strokeStarted(QPointF,int)));
        break;
    case Comp::AppBar:
        bySender_.insert(o, &r);
        connect(o, SIGNAL(menuClicked()), this, SLOT(onMenu()));
        connect(o, SIGNAL(backClicked()), this, SLOT(onBack()));
        break;
    case Comp::Dialog:
        bySender_.insert(o, &r);
        connect(o, SIGNAL(closed()), this, SLOT(onDialogClosed()));
        break;
    case Comp::Drawer:
        bySender_.insert(o, &r);
        connect(o, SIGNAL(aboutToShow()), this, SLOT(onDrawerShowing()));
        break;
    default: break;
    }
    if (r.comp == Comp::Chip || r.comp == Comp::Fab) {
        connect(o, SIGNAL(hoveredChanged()), this, SLOT(onHover()));
    }
    if (r.comp == Comp::DropDown) connect(o, SIGNAL(tipShownChanged()), this, SLOT(onHover()));
}

void Renderer::onActivated(const QVariant& v) {
    view::Value value;
    switch (v.typeId()) {
    case QMetaType::Bool: value = v.toBool(); break;
    case QMetaType::Int:
    case QMetaType::LongLong: value = v.toInt(); break;
    case QMetaType::Double:
    case QMetaType::Float: value = v.toDouble(); break;
    case QMetaType::QString: value = v.toString().toStdString(); break;
    default: break;
    }
    fire(sender(), value);
}

void Renderer::fire(QObject* s, const view::Value& value) {
    RNode* r = bySender_.value(s, nullptr);
    if (!r || !r->node || !r->node->action) return;
    view::Action a = r->node->action;  // the tree is replaced by the pass it triggers
    store_.dispatch(r->rootId, a, value);
}

void Renderer::onToggled() {
    RNode* r = bySender_.value(sender(), nullptr);
    if (!r || !r->node) return;
    r->open = !r->open;
    r->item->setProperty("open", r->open);
    reconcileChildren(*r, *r->node, true);
    relayoutAll();
}

void Renderer::onMenu() {
    // The page owning this app bar opens its drawer.
    for (auto& v : roots_) {
        if (!v.tree) continue;
        for (auto& c : v.tree->children)
            if (c->item == sender())
                for (auto& d : v.tree->children)
                    if (d->popup && d->comp == Comp::Drawer) QMetaObject::invokeMethod(d->popup, "open");
    }
}

void Renderer::onBack() {
    for (auto& v : roots_)
        if (v.tree)
            for (auto& c : v.tree->children)
                if (c->item == sender()) {
                    store_.closeRoot(v.id, std::nullopt);
                    return;
                }
}

void Renderer::onDialogClosed() {
    // Dismissed by the user (outside press, Escape); a root the store already
    // closed is no longer found, so this does nothing then.
    RNode* r = bySender_.value(sender(), nullptr);
    if (r) store_.closeRoot(r->rootId, std::nullopt);
}

void Renderer::onDrawerShowing() {
    // The drawer's entries are made the first time it opens, not at start-up.
    RNode* r = bySender_.value(sender(), nullptr);
    if (!r || !r->node || r->open) return;
    r->open = true;
    reconcileChildren(*r, *r->node, true);
    relayoutAll();
}

void Renderer::onImageSized() { relayoutSoon(); }

void Renderer::relayoutSoon() {
    if (relayoutQueued_) return;
    relayoutQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        relayoutQueued_ = false;
        relayoutAll();
    });
}

void Renderer::onHover() {
    auto* item = qobject_cast<QQuickItem*>(sender());
    RNode* r = bySender_.value(sender(), nullptr);
    if (!item || !r || !r->node || !tooltip_) return;
    // A drop-down's tip stays away while its list is open.
    const char* shown = r->comp == Comp::DropDown ? "tipShown" : "hovered";
    if (item->property(shown).toBool() && !r->node->text2.empty())
        showTooltip(item, qs(r->node->text2));
    else
        tooltip_->setVisible(false);
}

void Renderer::onSliderPressed() {
    // Let go, a slider shows what its handler stored (a rounded value, say), not
    // where the finger left it.
    RNode* r = bySender_.value(sender(), nullptr);
    if (!r || !r->node || !r->item || r->item->property("pressed").toBool()) return;
    if (r->item->property("value").toDouble() != r->node->value) r->item->setProperty("value", r->node->value);
}

void Renderer::showTooltip(QQuickItem* item, const QString& text) {
    tooltip_->setProperty("text", text);
    tipItem_ = item;
    placeTooltip(item);
    tooltip_->setVisible(true);
}

void Renderer::placeTooltip(QQuickItem* item) {
    QQuickItem* root = tooltip_->parentItem();
    QPointF top = item->mapToItem(root, QPointF(item->width() / 2, 0));
    double w = tooltip_->width(), h = tooltip_->height();
    double x = std::clamp(top.x() - w / 2, 0.0, std::max(0.0, root->width() - w));
    double y = top.y() - h - 4;
    if (y < 0) y = top.y() + item->height() + 4;  // no room above: below
    tooltip_->setPosition(QPointF(x, y));
}

// ---- Reconcile ----

QQuickItem* Renderer::childParent(RNode& r, const Node&) const { return r.content; }

void Renderer::render() {
    if (rendering_) return;
    rendering_ = true;
    // A new language may bring other faces: the window's (which its controls and
    // labels take) and every text's, set again in a full pass.
    const QFont textFont = localeFont(QFont(), store_.env().locale);
    const bool refont = !textFont_ || *textFont_ != textFont;
    if (refont) {
        textFont_ = textFont;
        if (QQuickWindow* w = stage_ ? stage_->window() : nullptr)
            w->setProperty("font", localeFont(w->property("font").value<QFont>(), store_.env().locale));
    }
    const auto& roots = store_.roots();
    // Roots that closed.
    bool pageClosed = false, dialogClosed = false;
    std::erase_if(roots_, [&](RootView& v) {
        if (store_.root(v.id)) return false;
        if (v.tree) {
            pageClosed |= v.tree->comp == Comp::Page;
            dialogClosed |= v.tree->comp == Comp::Dialog;
            destroy(*v.tree);
        }
        return true;
    });
    for (std::size_t i = 0; i < roots.size(); ++i) {
        const auto& root = roots[i];
        auto it = std::find_if(roots_.begin(), roots_.end(), [&](const RootView& v) { return v.id == root.id; });
        const bool added = it == roots_.end();
        if (added) {
            RootView v;
            v.id = root.id;
            v.tree = std::make_unique<RNode>();
            roots_.push_back(std::move(v));
            it = roots_.end() - 1;
        }
        bool continuous = !refont && it->renderedPass != 0 && it->renderedPass + 1 == store_.passCount();
        reconcile(*it->tree, root.tree, continuous ? &root.previous : nullptr, stage_, root.id);
        it->renderedPass = store_.passCount();
        if (it->tree->item) it->tree->item->setZ(static_cast<double>(i));
        // A new dialog opens; one that is closing (visible, no longer opened) is left to close.
        if (it->tree->popup && !it->tree->popup->property("visible").toBool() && it->tree->comp == Comp::Dialog)
            QMetaObject::invokeMethod(it->tree->popup, "open");
        // A page pushed over this root covers its drawer (the drawer lives above every page).
        bool covered = std::any_of(roots.begin() + static_cast<std::ptrdiff_t>(i) + 1, roots.end(),
                                   [](const view::Store::Root& r) { return r.kind == view::Store::RootKind::Page; });
        if (QQuickItem* page = it->tree->item; page && it->tree->comp == Comp::Page) {
            // A covered page is not drawn, and neither Tab nor a key reaches it.
            page->setVisible(!covered);
            // The keys follow the pages: a page pushed takes them, and the page
            // under one that goes gets them back where they were (before its
            // drawer, reopening, takes them in turn).
            if (i + 1 == roots.size() && added && root.kind == view::Store::RootKind::Page) page->forceActiveFocus();
            else if (i + 1 == roots.size() && (pageClosed || (dialogClosed && !holdsFocus(page))))
                giveFocusBack(page);
        }
        for (auto& c : it->tree->children)
            if (c->comp == Comp::Drawer && c->popup && c->popup->property("covered").toBool() != covered)
                c->popup->setProperty("covered", covered);
    }
    relayoutAll();
    rendering_ = false;
}


void Renderer::reconcile(RNode& r, const Node& n, const Node* old, QQuickItem* parent, int rootId) {
    r.rootId = rootId;
    Comp c = compFor(n);
    bool fresh = false;
    if (r.comp == Comp::None && !r.item && !r.popup && c != Comp::None) fresh = true;
    else if (c != r.comp || n.kind != r.kind) {
        destroy(r);
        fresh = true;
    }
    if (fresh) {
        create(r, n, parent);
        old = nullptr;
    }
    r.key = n.key;
    r.kind = n.kind;
    r.node = &n;
    apply(r, n, old);
    reconcileChildren(r, n, old == nullptr);
}

void Renderer::reconcileChildren(RNode& r, const Node& n, bool fresh) {
    auto old = std::move(r.children);
    r.children.clear();
    // An open section's content is built now if it was deferred. It may move the
    // title child; when the tree is the one its items were made from (a toggle),
    // `fresh` makes sure the old place is not read.
    if (n.kind == Kind::Expansion && r.open) n.expand();
    // A closed section keeps only its title child (when it has one) in items.
    std::size_t count = n.children.size();
    if (n.kind == Kind::Expansion && !r.open) count = n.titleChild ? std::min<std::size_t>(count, 1) : 0;
    if (n.kind == Kind::Drawer && !r.open) count = 0;  // never shown yet
    // An item made this time, and one of them in front of an older one.
    bool made = false, madeBefore = false;
    {
        r.children.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const Node& child = n.children[i];
            std::unique_ptr<RNode> match;
            auto fits = [&](const std::unique_ptr<RNode>& o) {
                return o && o->key == child.key && o->kind == child.kind;
            };
            if (i < old.size() && fits(old[i])) match = std::move(old[i]);
            else if (!child.key.empty())
                for (auto& o : old)
                    if (fits(o)) {
                        match = std::move(o);
                        break;
                    }
            const Node* prev = nullptr;
            if (!match) match = std::make_unique<RNode>();
            else if (!fresh) prev = match->node;
            QQuickItem* parent = r.content;
            if (n.kind == Kind::Page && child.kind != Kind::Drawer) parent = r.item;
            else if (i == 0 && n.titleChild && r.header) parent = r.header;
            QQuickItem* had = match->item;
            reconcile(*match, child, prev, parent, r.rootId);
            if (match->item && match->item != had) made = true;
            else if (match->item && made) madeBefore = true;
            r.children.push_back(std::move(match));
        }
    }
    for (auto& o : old)
        if (o) destroy(*o);
    // A new item goes after its older siblings; put it back in the nodes' order,
    // which Tab follows from control to control.
    if (madeBefore) {
        QQuickItem* last = nullptr;
        for (auto& c : r.children) {
            if (!c->item) continue;
            if (last && last->parentItem() == c->item->parentItem()) c->item->stackAfter(last);
            last = c->item;
        }
    }
}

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

void Renderer::apply(RNode& r, const Node& n, const Node* o) {
    QObject* it = r.item ? static_cast<QObject*>(r.item) : r.popup;
    if (!it) return;
#define CH(f) (!o || o->f != n.f)
    switch (r.comp) {
    case Comp::Page:
        if (CH(bg)) it->setProperty("color", qcolor((n.bg >> 24) ? n.bg : store_.env().theme.background));
        break;
    case Comp::Text:
    case Comp::SelText: {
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
        break;
    }
    case Comp::Rect:
    case Comp::Card:
        // A card without a colour of its own is white, as the toolkit draws one.
        if (CH(bg)) it->setProperty("color", qcolor(r.comp == Comp::Card && (n.bg >> 24) == 0 ? kCardWhite : n.bg));
        if (CH(radius) && (r.comp == Comp::Rect || n.radius > 0)) it->setProperty("radius", n.radius);
        if ((CH(image) || CH(radius)) && r.comp == Comp::Rect)
            it->setProperty("cover", n.radius > 0 ? roundCoverUrl(n.image, n.radius) : assetUrl(n.image));
        if (CH(value) && r.comp == Comp::Card) it->setProperty("elevation", n.value);
        it->setProperty("tappable", static_cast<bool>(n.action));
        // What takes taps takes the keyboard focus on Tab as well.
        r.item->setActiveFocusOnTab(n.action && n.tabStop);
        break;
    case Comp::Icon:
        if (CH(icon)) it->setProperty("text", qs(n.icon));
        if (CH(fg)) it->setProperty("color", qcolor(n.fg));
        if (CH(fontSize)) it->setProperty("font", fontOf(n.fontSize, false, QFont(QStringLiteral("Material Icons"))));
        break;
    case Comp::Image:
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
            it->setProperty("fillMode", view::isWebUrl(n.image)   ? 0 /* Stretch */
                                        : n.fit == view::Fit::Cover ? 2 /* PreserveAspectCrop */
                                        : n.fit == view::Fit::Fill  ? 0 /* Stretch */
                                                                    : 1 /* PreserveAspectFit */);
        break;
    case Comp::Button:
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
        break;
    case Comp::Fab:
        if (CH(icon)) it->setProperty("iconName", qs(n.icon));
        if (CH(bg)) it->setProperty("color", qcolor(n.bg ? n.bg : store_.env().theme.primary));
        if (CH(fg)) it->setProperty("foreground", qcolor(n.fg));
        break;
    case Comp::Chip:
        if (CH(text)) it->setProperty("label", qs(n.text));
        if (CH(selected)) it->setProperty("selected", n.selected);
        if (CH(choice)) it->setProperty("choice", n.choice);
        if (CH(bg)) it->setProperty("selectedColor", qcolor(n.bg ? n.bg : view::grey(400)));
        if (CH(fg2)) it->setProperty("unselectedColor", qcolor(n.fg2 ? n.fg2 : view::grey(300)));
        if (CH(enabled)) r.item->setEnabled(n.enabled);
        break;
    case Comp::Slider:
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
        break;
    case Comp::DropDown: {
        // Never rebuild a combo box whose popup is open.
        QObject* popup = it->property("popup").value<QObject*>();
        if (popup && popup->property("visible").toBool()) break;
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
        break;
    }
    case Comp::Check:
        if (CH(selected)) it->setProperty("checked", n.selected);
        if (CH(fg)) it->setProperty("fill", qcolor(n.fg ? n.fg : store_.env().theme.primary));
        if (CH(enabled)) r.item->setEnabled(n.enabled);
        break;
    case Comp::IconButton:
        if (CH(icon)) it->setProperty("iconName", qs(n.icon));
        if (CH(fontSize)) it->setProperty("size", n.fontSize);
        if (CH(fg)) it->setProperty("color", qcolor(n.fg));
        if (CH(fg2)) it->setProperty("hoverColor", qcolor(n.fg2));
        if (CH(enabled)) r.item->setEnabled(n.enabled);
        break;
    case Comp::NumberField: {
        // Only when it differs, so the caret stays where the user put it.
        const QString t = qs(n.text);
        if (it->property("text").toString() != t) it->setProperty("text", t);
        if (it->property("kept").toString() != t) it->setProperty("kept", t);
        if (CH(text2)) it->setProperty("label", qs(n.text2));
        if (CH(divisions)) it->setProperty("maxChars", n.divisions);
        if (CH(enabled)) r.item->setEnabled(n.enabled);
        // The focus within its dialog, which hands it on as it opens.
        if (!o && n.selected) r.item->setFocus(true);
        break;
    }
    case Comp::Expansion:
        if (CH(text)) it->setProperty("title", qs(n.text));
        if (CH(fg)) it->setProperty("titleColor", qcolor(n.fg));
        if (CH(fontSize) || (CH(text) && asciiOnly(o->text) != asciiOnly(n.text)))
            it->setProperty("titleFont", fontOf(n.fontSize, false, fontFor(n.lang), !asciiOnly(n.text)));
        if (CH(margin)) it->setProperty("titleLeft", n.margin.left);
        if (CH(selectable)) it->setProperty("titleSelectable", n.selectable);
        if (it->property("open").toBool() != r.open) it->setProperty("open", r.open);
        break;
    case Comp::Scroll:
        if (CH(kind)) it->setProperty("horizontal", n.kind == Kind::HScroll);
        break;
    case Comp::Bar:
        if (CH(fg)) it->setProperty("color", qcolor(n.fg));
        break;
    case Comp::TripleBar:
        // A new bar shows its width at once; later changes grow or shrink it.
        if (!o) it->setProperty("animated", false);
        if (CH(value)) it->setProperty("ncWidth", nonNeg(n.value));
        if (CH(value2)) it->setProperty("expWidth", nonNeg(n.value2));
        if (CH(value3)) it->setProperty("critWidth", nonNeg(n.value3));
        if (!o) it->setProperty("animated", true);
        if (CH(fg)) it->setProperty("ncColor", qcolor(n.fg));
        if (CH(fg2)) it->setProperty("expColor", qcolor(n.fg2));
        if (CH(fg3)) it->setProperty("critColor", qcolor(n.fg3));
        break;
    case Comp::ListTile:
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
        break;
    case Comp::DrawerHeader:
        if (CH(text)) it->setProperty("name", qs(n.text));
        if (CH(text2)) it->setProperty("line2", qs(n.text2));
        if (CH(image)) it->setProperty("portrait", assetUrl(n.image, true));
        if (CH(bg)) it->setProperty("color", qcolor(n.bg ? n.bg : store_.env().theme.primary));
        if (CH(fg)) it->setProperty("textColor", qcolor(n.fg));
        break;
    case Comp::AppBar:
        if (CH(bg)) it->setProperty("color", qcolor(n.bg ? n.bg : store_.env().theme.primary));
        break;
    case Comp::Dialog:
        if (CH(text)) it->setProperty("title", qs(n.text));
        break;
    default: break;
    }
    // After the cover, whose own clipping a clipped box keeps.
    if (n.kind == Kind::Box && r.item && (n.clip || (o && o->clip)) && (CH(clip) || CH(image)))
        r.item->setClip(n.clip || !n.image.empty());
#undef CH
}

// ---- Layout ----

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
    QQuickItem* it = r.item;
    auto implicitOr = [&](double implicitW, double implicitH) {
        double w = fixed(n.width) ? n.width : (fill(n.width) || tightW) && std::isfinite(maxW) ? maxW : implicitW;
        double h = fixed(n.height) ? n.height : fill(n.height) && std::isfinite(maxH) ? maxH : implicitH;
        return QSizeF(w, h);
    };
    switch (n.kind) {
    case Kind::Gap: return {nonNeg(n.width), nonNeg(n.height)};
    case Kind::Text: {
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
    case Kind::Icon: return {n.fontSize, n.fontSize};
    case Kind::Image: {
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
    case Kind::Bar: return {nonNeg(n.width), nonNeg(n.height)};
    case Kind::TripleBar:
        return {std::max({nonNeg(n.value), nonNeg(n.value2), nonNeg(n.value3)}), nonNeg(n.height)};
    case Kind::Chip: {
        // Never wider than its row: a narrower chip wraps its label and grows in
        // height, so the label's width goes first and the height is read after it.
        double w = fixed(n.width) ? n.width : (fill(n.width) || tightW) && std::isfinite(maxW) ? maxW : it->implicitWidth();
        double labelWidth = -1;
        if (std::isfinite(maxW) && w > maxW) {
            w = std::max(1.0, maxW);
            labelWidth = std::max(1.0, w - it->property("around").toReal());
        }
        if (it->property("labelWidth").toReal() != labelWidth) it->setProperty("labelWidth", labelWidth);
        return {w, fixed(n.height) ? n.height : it->implicitHeight()};
    }
    case Kind::DropDown:
        if (fill(n.width)) {
            // As wide as its widest item, where its row leaves that room.
            const double need = it->property("listWidth").toReal() + it->property("around").toReal();
            const QSizeF s(std::isfinite(maxW) ? std::min(need, std::max(0.0, maxW)) : need,
                           fixed(n.height) ? n.height : it->implicitHeight());
            if (it->property("fitSize").toSizeF() != s) it->setProperty("fitSize", s);
            return s;
        }
        return implicitOr(it->implicitWidth(), it->implicitHeight());
    case Kind::Button:
    case Kind::FloatingButton:
    case Kind::Slider:
    case Kind::NumberField:
    case Kind::Busy:
    case Kind::Checkbox:
    case Kind::IconButton: return implicitOr(it->implicitWidth(), it->implicitHeight());
    case Kind::ListTile:
    case Kind::DrawerHeader:
        // The width first: a subtitle's wrapping, and so the height, follow it.
        if (std::isfinite(maxW)) it->setWidth(maxW);
        return implicitOr(std::isfinite(maxW) ? maxW : it->implicitWidth(), it->implicitHeight());
    case Kind::Box:
    case Kind::Card: {
        const auto& p = n.padding;
        double pw = p.left + p.right, ph = p.top + p.bottom;
        bool expand = n.align != view::Align::Start;
        // A fluid width is settled by the child, which is given the whole room.
        const bool fluid = n.fluid && fixed(n.width);
        double W = fluid ? -1
                   : fixed(n.width) ? n.width
                   : (fill(n.width) || expand || tightW) && std::isfinite(maxW) ? maxW : -1;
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
    case Kind::Row: {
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
            for (std::size_t i = 0; i < sizes.size(); ++i) lowest = std::max(lowest, baselineOf(*r.children[i], sizes[i]));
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
    case Kind::Column: {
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
    case Kind::Stack: {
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
    case Kind::Wrap: {
        struct Placed { RNode* r; QSizeF s; };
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
    case Kind::FitDown: {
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
    case Kind::HScroll:
    case Kind::VScroll: {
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
    case Kind::StrokeArea: {
        QSizeF s(0, 0);
        if (!r.children.empty()) {
            s = layout(*r.children.front(), maxW, maxH);
            place(*r.children.front(), 0, 0);
        }
        return s;
    }
    case Kind::GridRow: {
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
    case Kind::Expansion: {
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
    case Kind::AppBar: {
        double W = std::isfinite(maxW) ? maxW : store_.env().width;
        if (!r.children.empty()) {
            RNode& c = *r.children.front();
            double side = 72;
            QSizeF s = layout(c, std::max(0.0, W - 2 * side), kAppBarHeight);
            place(c, (W - s.width()) / 2, (kAppBarHeight - s.height()) / 2);
        }
        return {W, kAppBarHeight};
    }
    case Kind::Page: {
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
    case Kind::Dialog: {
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
    case Kind::Drawer: return {kDrawerWidth, maxH};
    }
    return {0, 0};
}

void Renderer::layoutRoot(RootView& v) {
    if (!v.tree || !v.tree->node) return;
    layout(*v.tree, store_.env().width, store_.env().height);
    place(*v.tree, 0, 0);
}

void Renderer::relayoutAll() {
    for (auto& v : roots_) layoutRoot(v);
}

// ---- Queries ----

namespace {
const RNode* findR(const RNode& r, std::string_view key) {
    if (r.key == key) return &r;
    for (const auto& c : r.children)
        if (const RNode* hit = findR(*c, key)) return hit;
    return nullptr;
}
}  // namespace

std::string Renderer::keyOf(const QQuickItem* item) const {
    std::function<const RNode*(const RNode&)> holder = [&](const RNode& r) -> const RNode* {
        if (r.item == item) return &r;
        for (const auto& c : r.children)
            if (const RNode* hit = holder(*c)) return hit;
        return nullptr;
    };
    for (const auto& v : roots_)
        if (v.tree)
            if (const RNode* r = holder(*v.tree)) return r->key;
    return {};
}

QQuickItem* Renderer::itemFor(std::string_view key) const {
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        if (it->tree)
            if (const RNode* r = findR(*it->tree, key)) return r->item;
    return nullptr;
}

namespace {
// Matches of the path at or below r; `at` is r's own path.
void collectPath(const RNode& r, const std::string& at, std::string_view path, std::vector<Renderer::Match>& out) {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& c : r.children) {
        std::string here = c->key.empty() ? at : at.empty() ? c->key : at + "/" + c->key;
        if (c->key == head) {
            if (slash == std::string_view::npos) {
                if (c->item) out.push_back({c->item, here});
            } else {
                collectPath(*c, here, path.substr(slash + 1), out);
            }
        }
        collectPath(*c, here, path, out);
    }
}

bool anyMoving(const RNode& r, bool bars) {
    if (bars && r.item && (r.comp == Comp::Bar || r.comp == Comp::TripleBar) && r.item->property("moving").toBool())
        return true;
    if (r.item && r.comp == Comp::Scroll &&
        (r.item->property("moving").toBool() || r.item->property("gliding").toBool()))
        return true;
    if (r.popup && r.popup->property("visible").toBool() != r.popup->property("opened").toBool()) return true;
    for (const auto& c : r.children)
        if (anyMoving(*c, bars)) return true;
    return false;
}
}  // namespace

std::vector<Renderer::Match> Renderer::itemsFor(std::string_view keyOrPath) const {
    std::vector<Match> out;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
        if (!it->tree) continue;
        const RNode& root = *it->tree;
        std::vector<Match> found;
        auto slash = keyOrPath.find('/');
        if (!root.key.empty() && root.key == keyOrPath.substr(0, slash)) {
            if (slash == std::string_view::npos) {
                if (root.item) found.push_back({root.item, root.key});
            } else {
                collectPath(root, root.key, keyOrPath.substr(slash + 1), found);
            }
        }
        collectPath(root, root.key, keyOrPath, found);
        for (Match& m : found)
            if (std::none_of(out.begin(), out.end(), [&](const Match& o) { return o.item == m.item; }))
                out.push_back(std::move(m));
    }
    return out;
}

QObject* Renderer::topPopup() const {
    if (roots_.empty() || !roots_.back().tree) return nullptr;
    const RNode& top = *roots_.back().tree;
    if (top.popup) return top.popup;
    for (const auto& c : top.children)
        if (c->comp == Comp::Drawer && c->popup && c->popup->property("visible").toBool()) return c->popup;
    return nullptr;
}

QQuickItem* Renderer::topPageItem() const {
    if (roots_.empty() || !roots_.back().tree) return nullptr;
    return roots_.back().tree->item;
}

bool Renderer::animating(bool bars) const {
    for (const auto& v : roots_)
        if (v.tree && anyMoving(*v.tree, bars)) return true;
    return false;
}

QObject* Renderer::drawerPopup() const {
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        if (it->tree)
            for (const auto& c : it->tree->children)
                if (c->comp == Comp::Drawer) return c->popup;
    return nullptr;
}

void Renderer::onFieldReturn() {
    // Return in a field presses the control its node names, in the field's own root.
    RNode* r = bySender_.value(sender(), nullptr);
    if (!r || !r->node || r->node->icon.empty()) return;
    for (const auto& v : roots_)
        if (v.id == r->rootId && v.tree)
            if (const RNode* target = findR(*v.tree, r->node->icon); target && target->item)
                QMetaObject::invokeMethod(target->item, "press");
}

}  // namespace app
