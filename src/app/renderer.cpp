#include "app/renderer.h"

#include <QFont>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QCoreApplication>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "app/fonts.h"
#include "app/input.h"
#include "app/keyboard.h"
#include "app/qml_module.h"
#include "app/renderer_parts.h"
#include "app/web_pictures.h"
#include "app/wheel_scroll.h"

namespace app {
namespace {

using view::Kind;
using view::Node;
using Comp = Renderer::Comp;
using RNode = Renderer::RNode;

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
        input_ = new PointerInput(
            w, [this](QObject* area, const view::Pan& p) { fire(area, p); }, this);
        connect(w, SIGNAL(textMenuOpening()), this, SLOT(onTextMenuOpening()));
        // A view that glides on after a wheel turn carries the chip away from a
        // pointer that has not moved: the tooltip goes with it.
        if (tooltip_)
            connect(w, &QQuickWindow::afterAnimating, this, [this] {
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
    slot = new QQmlComponent(&engine_, componentUrl(QLatin1String(file)), QQmlComponent::PreferSynchronous, this);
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
        } else if (r.comp == Comp::Scroll) r.content = itemProp(r.item, "contentItem");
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
        if (input_) connect(o, SIGNAL(started(QPointF, int)), input_, SLOT(strokeStarted(QPointF, int)));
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

namespace {

// Where the views around the item stand.
std::vector<double> viewsAround(QQuickItem* item) {
    std::vector<double> at;
    for (QQuickItem* view = item->parentItem(); view; view = view->parentItem())
        if (view->inherits("QQuickFlickable")) at.push_back(view->property("contentY").toDouble());
    return at;
}

// Whether the pass scrolled a view around the item itself (clear of a snack
// bar that came up). A view whose content changed size while no press held it
// (a key's pass, not a tap's) has kept within its new ends and rounded its
// place to a whole pixel: none of that is the pass's scroll.
bool scrolledByPass(QQuickItem* item, const std::vector<double>& were) {
    std::size_t i = 0;
    for (QQuickItem* view = item->parentItem(); view; view = view->parentItem()) {
        if (!view->inherits("QQuickFlickable")) continue;
        if (i == were.size()) return true;
        const auto [origin, end] = contentRange(*view, false);
        const double now = view->property("contentY").toDouble(), was = were[i++];
        if (std::abs(now - was) >= 1 && std::abs(now - std::clamp(was, origin, end)) >= 1) return true;
    }
    return i != were.size();
}

// The views around the item move by what the pass moved it on the screen, the
// nearest first, as far as each can: what a tap or a key changed above the
// control leaves it where it stood, and the next tap lands on it again. A view
// the pass scrolled itself is left where it put it.
void keepOnScreen(QQuickItem* item, double wasY, const std::vector<double>& viewsWere) {
    if (scrolledByPass(item, viewsWere)) return;
    for (QQuickItem* view = item->parentItem(); view; view = view->parentItem()) {
        const double by = item->mapToScene(QPointF(0, 0)).y() - wasY;
        if (std::abs(by) < 0.5) return;
        if (!view->inherits("QQuickFlickable")) continue;
        const auto [origin, end] = contentRange(*view, false);
        const double now = view->property("contentY").toDouble();
        const double to = std::clamp(now + by, origin, end);
        if (to != now) view->setProperty("contentY", to);
    }
}

}  // namespace

void Renderer::fire(QObject* s, const view::Value& value) {
    RNode* r = bySender_.value(s, nullptr);
    if (!r || !r->node || !r->node->action) return;
    view::Action a = r->node->action;  // the tree is replaced by the pass it triggers
    QPointer<QQuickItem> control = qobject_cast<QQuickItem*>(s);
    const double wasY = control ? control->mapToScene(QPointF(0, 0)).y() : 0;
    const std::vector<double> viewsWere = control ? viewsAround(control) : std::vector<double>{};
    store_.dispatch(r->rootId, a, value);
    if (control && control->isVisible()) keepOnScreen(control, wasY, viewsWere);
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
    if (item->property(shown).toBool() && !r->node->text2.empty()) showTooltip(item, qs(r->node->text2));
    else tooltip_->setVisible(false);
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
    // The snack bar stands in front of the top page's open drawer, not of a dialog.
    if (snackBar_) {
        QObject* drawer = nullptr;
        if (!roots_.empty() && roots_.back().tree && roots_.back().tree->comp == Comp::Page)
            for (auto& c : roots_.back().tree->children)
                if (c->comp == Comp::Drawer) drawer = c->popup;
        if (snackBar_->property("drawer").value<QObject*>() != drawer)
            snackBar_->setProperty("drawer", QVariant::fromValue(drawer));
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

void Renderer::onFieldReturn() {
    // Return in a field presses the control its node names, in the field's own root.
    RNode* r = bySender_.value(sender(), nullptr);
    if (!r || !r->node || r->node->icon.empty()) return;
    for (const auto& v : roots_)
        if (v.id == r->rootId && v.tree)
            if (const RNode* target = findKey(*v.tree, r->node->icon); target && target->item)
                QMetaObject::invokeMethod(target->item, "press");
}

}  // namespace app
