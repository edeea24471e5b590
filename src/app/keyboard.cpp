#include "app/keyboard.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QUrl>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "app/qml_module.h"
#include "app/wheel_scroll.h"

namespace app {
namespace {

// The window's own controls that a tap presses: each has a press() doing what a tap does.
bool pressable(const QQuickItem* it) { return it && it->metaObject()->indexOfMethod("press()") >= 0; }

bool isDropDown(const QQuickItem* it) { return it && it->inherits("QQuickComboBox"); }

// Where the focus came from the keyboard. The toolkit's controls (sliders, fields,
// drop-downs) also take it from a click and say why they have it; the window's
// own controls take it from Tab only.
bool byKeyboard(const QQuickItem* it) {
    if (pressable(it)) return true;
    const QVariant reason = it->property("focusReason");
    return reason.isValid() && (reason.toInt() == Qt::TabFocusReason || reason.toInt() == Qt::BacktabFocusReason);
}

// Set on an item that loses the focus: whether the keyboard had given it.
constexpr char kByKeys[] = "vcFocusByKeys";
// Set on a popup whose unused keys are watched.
constexpr char kKeysSeen[] = "vcKeysSeen";

bool editable(const QQuickItem* it) {
    return it && (it->inherits("QQuickTextInput") || it->inherits("QQuickTextEdit")) &&
           !it->property("readOnly").toBool();
}

// Something pops up over the window's pages (a dialog, the drawer, a list, a menu):
// its keys are its own.
bool popupShows(const QQuickWindow* window) {
    for (const QQuickItem* layer : window->contentItem()->childItems())
        if (layer->inherits("QQuickOverlay")) {
            const QList<QQuickItem*> popups = layer->childItems();
            return std::any_of(popups.begin(), popups.end(), [](const QQuickItem* p) { return p->isVisible(); });
        }
    return false;
}

// The page that holds the item (a child of the stage), or nullptr (a popup's item).
QQuickItem* pageOf(QQuickItem* item) {
    QQuickItem* page = item;
    while (page && page->parentItem() && page->parentItem()->objectName() != QLatin1String("stage"))
        page = page->parentItem();
    return page && page->parentItem() ? page : nullptr;
}

// The back arrow of the pushed page that holds the item, if it shows one.
QQuickItem* backArrowOver(QQuickItem* item) {
    QQuickItem* page = pageOf(item);
    if (!page) return nullptr;
    auto* arrow = page->findChild<QQuickItem*>(QStringLiteral("menubutton"));
    return arrow && arrow->property("back").toBool() && arrow->isVisible() && arrow->isEnabled() ? arrow : nullptr;
}

bool isBackKey(const QKeyEvent* k) {
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    return ((k->key() == Qt::Key_Escape || k->key() == Qt::Key_Backspace) && mods == Qt::NoModifier) ||
           (k->key() == Qt::Key_Left && mods == Qt::AltModifier);
}

// Sliders and fields show their own focus (a halo, a caret); the others get the ring.
bool ringed(const QQuickItem* it) {
    return pressable(it) || (isDropDown(it) && it->property("visualFocus").toBool());
}

// Whether a ring standing `gap` around the item would show whole: nothing that
// clips (the item itself, a scrolling view, the window) cuts it where it stands.
bool ringFitsAround(const QQuickItem* item, double gap) {
    const QRectF ring(-gap, -gap, item->width() + 2 * gap, item->height() + 2 * gap);
    auto fits = [&](const QRectF& room) {
        return room.adjusted(-0.5, -0.5, 0.5, 0.5).contains(item->mapRectToScene(ring));
    };
    if (const QQuickWindow* w = item->window(); w && !fits(QRectF(0, 0, w->width(), w->height()))) return false;
    for (const QQuickItem* a = item; a; a = a->parentItem())
        if (a->clip() && !fits(a->mapRectToScene(QRectF(0, 0, a->width(), a->height())))) return false;
    return true;
}

QRectF sceneRect(const QQuickItem* it) { return it->mapRectToScene(QRectF(0, 0, it->width(), it->height())); }

// What stands over a page's foot, where the views under it go on: the page's
// floating button and a snack bar.
std::vector<QRectF> coversOver(QQuickItem* item) {
    std::vector<QRectF> out;
    if (QQuickItem* page = pageOf(item))
        for (QQuickItem* c : page->childItems())
            if (c->objectName() == QLatin1String("fab") && c->isVisible() && c != item) out.push_back(sceneRect(c));
    if (QQuickWindow* w = item->window())
        if (auto* snack = w->findChild<QQuickItem*>(QStringLiteral("snackbar")); snack && snack->isVisible())
            out.push_back(sceneRect(snack));
    return out;
}

// The keys that move a view when the focused control does not use them.
bool movesViews(const QKeyEvent* k) {
    if (k->modifiers() & ~Qt::KeypadModifier) return false;
    switch (k->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return false;
    }
}

// How far the key moves a view that shows `shown` pixels of itself: a wheel's
// notch, a page less a notch (what was at its foot stays in sight), or to its
// end; towards its end when positive.
double keyStep(const QKeyEvent* k, double shown) {
    const double notch = WheelScroll::notchStep(), page = std::max(notch, shown - notch);
    constexpr double kEnd = std::numeric_limits<double>::infinity();
    switch (k->key()) {
    case Qt::Key_Up: return -notch;
    case Qt::Key_Down: return notch;
    case Qt::Key_PageUp: return -page;
    case Qt::Key_PageDown: return page;
    case Qt::Key_Home: return -kEnd;
    case Qt::Key_End: return kEnd;
    default: return 0;
    }
}

// The wheel of a view that scrolls up and down, or nullptr.
WheelScroll* upDownWheel(const QQuickItem* view) {
    if (!view->inherits("QQuickFlickable") || view->property("horizontal").toBool()) return nullptr;
    for (WheelScroll* wheel : WheelScroll::all())
        if (wheel->view() == view) return wheel;
    return nullptr;
}

// How much of the view shows: what the window and the items that clip it leave.
double shownHeight(const QQuickItem* view) {
    QRectF shown = sceneRect(view);
    if (const QQuickWindow* w = view->window()) shown &= QRectF(0, 0, w->width(), w->height());
    for (const QQuickItem* a = view->parentItem(); a; a = a->parentItem())
        if (a->clip()) shown &= sceneRect(a);
    return shown.height();
}

// The popup that shows the item (its item in the popups' layer), or nullptr.
QQuickItem* popupHolding(QQuickItem* item) {
    for (QQuickItem* it = item; it && it->parentItem(); it = it->parentItem())
        if (it->parentItem()->inherits("QQuickOverlay")) return it;
    return nullptr;
}

// The drop-down whose list is open, or nullptr. Its keys are its own, and what
// lies under it stays.
QQuickItem* openDropDown(const QQuickWindow* window) {
    for (const QQuickItem* layer : window->contentItem()->childItems())
        if (layer->inherits("QQuickOverlay"))
            for (const QQuickItem* p : layer->childItems())
                if (auto* box =
                        p->isVisible() && p->parent() ? qobject_cast<QQuickItem*>(p->parent()->parent()) : nullptr;
                    isDropDown(box))
                    return box;
    return nullptr;
}

bool listShows(const QQuickWindow* window) { return openDropDown(window) != nullptr; }

// How many entries of the open list show whole: what one page of it holds.
int entriesInSight(const QQuickItem* box) {
    auto* popup = box->property("popup").value<QObject*>();
    auto* list = popup ? popup->property("contentItem").value<QQuickItem*>() : nullptr;
    auto* entries = list ? list->property("contentItem").value<QQuickItem*>() : nullptr;
    if (!entries) return 1;
    const QRectF sight = sceneRect(list).adjusted(-0.5, -0.5, 0.5, 0.5);
    const QList<QQuickItem*> all = entries->childItems();
    // Its entries have an index (the highlight that follows the current one is an item too),
    // and the list has placed them: one still being made waits unplaced at the top.
    auto placed = [list](QQuickItem* e) {
        const QVariant index = e->property("index");
        QQuickItem* at = nullptr;
        return index.isValid() &&
               QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, at),
                                         Q_ARG(int, index.toInt())) &&
               at == e;
    };
    const auto whole = std::count_if(all.begin(), all.end(), [&](QQuickItem* e) {
        return e->isVisible() && e->height() > 0 && placed(e) && sight.contains(sceneRect(e));
    });
    return std::max(1, static_cast<int>(whole));
}

}  // namespace

void scrollIntoView(QQuickItem* item) {
    constexpr double kRoom = 8;  // the ring, and a little of what lies around
    if (!item) return;
    for (QQuickItem* view = item->parentItem(); view; view = view->parentItem()) {
        if (!view->inherits("QQuickFlickable")) continue;
        auto* content = view->property("contentItem").value<QQuickItem*>();
        if (!content) continue;
        const QRectF at = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
        auto bring = [&](const char* position, const char* size, double from, double to, double room) {
            const double now = view->property(position).toReal(), whole = view->property(size).toReal();
            if (whole <= room) return;
            double want = now;
            if (from - kRoom < now || to - from + 2 * kRoom > room) want = from - kRoom;
            else if (to + kRoom > now + room) want = to + kRoom - room;
            want = std::clamp(want, 0.0, whole - room);
            if (want != now) view->setProperty(position, want);
        };
        bring("contentX", "contentWidth", at.left(), at.right(), view->width());
        bring("contentY", "contentHeight", at.top(), at.bottom(), view->height());
    }
    // Then up from under what covers it, as far as the views can go and its top stays in sight.
    for (const QRectF& cover : coversOver(item)) {
        for (QQuickItem* view = item->parentItem(); view; view = view->parentItem()) {
            const QRectF at = sceneRect(item).adjusted(-kRoom, -kRoom, kRoom, kRoom);
            if (!at.intersects(cover)) break;
            if (!view->inherits("QQuickFlickable")) continue;
            const double now = view->property("contentY").toReal();
            const double end = view->property("contentHeight").toReal() - view->height();
            const double top = sceneRect(view).top();
            const double by = std::min({at.bottom() - cover.top(), end - now, at.top() - top});
            if (by > 0) view->setProperty("contentY", now + by);
        }
    }
}

KeyboardFocus::KeyboardFocus(QQuickWindow* window, QQmlEngine& engine, QObject* parent)
    : QObject(parent), window_(window) {
    QQmlComponent ring(&engine, componentUrl(QStringLiteral("VFocusRing")));
    ring_ = qobject_cast<QQuickItem*>(ring.create());
    if (ring_) {
        QQmlEngine::setObjectOwnership(ring_, QQmlEngine::CppOwnership);
        ring_->setObjectName(QStringLiteral("focusring"));
        ring_->setParent(window);  // never its control's: that one may go first
    } else {
        qWarning("focus ring: %s", qPrintable(ring.errorString()));
    }
    if (!window_) return;
    window_->installEventFilter(this);
    // A key no control on the way from the focus up used reaches the root.
    window_->contentItem()->installEventFilter(this);
    connect(window_, &QQuickWindow::activeFocusItemChanged, this, &KeyboardFocus::focusMoved);
    // Once the new size is laid out (the same round of events): the control
    // the next key changes is where the player sees it.
    auto resized = [this] {
        if (std::exchange(resized_, true)) return;
        QMetaObject::invokeMethod(this, &KeyboardFocus::revealAfterResize, Qt::QueuedConnection);
    };
    connect(window_, &QQuickWindow::widthChanged, this, resized);
    connect(window_, &QQuickWindow::heightChanged, this, resized);
    // A bar that comes up (or grows) over the control the keyboard is on: the
    // view brings the control clear of it at once, as Tab would.
    if (auto* snack = window_->findChild<QQuickItem*>(QStringLiteral("snackbar"))) {
        connect(snack, &QQuickItem::visibleChanged, this, &KeyboardFocus::snackMoved);
        connect(snack, &QQuickItem::heightChanged, this, &KeyboardFocus::snackMoved);
    }
}

void KeyboardFocus::snackMoved() {
    auto* snack = qobject_cast<QQuickItem*>(sender());
    QQuickItem* focus = window_ ? window_->activeFocusItem() : nullptr;
    if (snack && snack->isVisible() && focus && focus == focus_ && focusByKeys_ && !snack->isAncestorOf(focus))
        scrollIntoView(focus);
}

KeyboardFocus::~KeyboardFocus() {
    if (!window_) return;
    window_->removeEventFilter(this);
    window_->contentItem()->removeEventFilter(this);
}

void giveFocusBack(QQuickItem* scope) {
    if (!scope) return;
    QQuickItem* had = scope;
    while (had->isFocusScope() && had->scopedFocusItem()) had = had->scopedFocusItem();
    scope->forceActiveFocus(had != scope && had->property(kByKeys).toBool() ? Qt::TabFocusReason
                                                                            : Qt::OtherFocusReason);
}

void giveFocusBackTo(QQuickItem* had, QQuickItem* took) {
    // What took it on the way down from `had` (or from the window's own item)
    // lets it go: the focus given to a scope goes on down to the item that
    // has it there.
    const QQuickItem* top = took->window() ? took->window()->contentItem() : nullptr;
    for (QQuickItem* it = took; it && it != top && it != had && !(had && it->isAncestorOf(had));
         it = it->parentItem())
        if (it->hasFocus()) it->setFocus(false);
    if (had) had->forceActiveFocus(had->property(kByKeys).toBool() ? Qt::TabFocusReason : Qt::OtherFocusReason);
}

void KeyboardFocus::crossHid() {
    QQuickItem* focus = window_ ? window_->activeFocusItem() : nullptr;
    if (!focus || focus->isVisible() || focus->objectName() != QLatin1String("snackclose")) return;
    if (beforeSnack_ && beforeSnack_->isVisible())
        beforeSnack_->forceActiveFocus(focusByKeys_ ? Qt::TabFocusReason : Qt::OtherFocusReason);
}

void KeyboardFocus::revealAfterResize() {
    resized_ = false;
    QQuickItem* focus = window_ ? window_->activeFocusItem() : nullptr;
    if (focus && focus->isVisible() && (focus->activeFocusOnTab() || pressable(focus))) scrollIntoView(focus);
}

bool KeyboardFocus::arrivedByKeys(QQuickItem* focus) const {
    if (clicking_) return false;
    // Back from under what covered it, the window's own control shows the focus
    // as it had it; Tab always rings it.
    if (pressable(focus) && !tabbing_)
        if (const QVariant had = focus->property(kByKeys); had.isValid()) return had.toBool();
    return byKeyboard(focus);
}

QQuickItem* KeyboardFocus::clickedControl(QMouseEvent* e) const {
    auto controlOf = [](QQuickItem* it) {
        while (it && !pressable(it)) it = it->parentItem();
        return it;
    };
    // Still the control's own tap area: a press the pointer rules took for a
    // drag has gone elsewhere, and a release outside it clicks nothing.
    const QEventPoint& pt = e->point(0);
    auto* area = qobject_cast<QQuickItem*>(e->exclusiveGrabber(pt));
    if (area && area->inherits("QQuickMouseArea"))
        return area->contains(area->mapFromScene(pt.scenePosition())) ? controlOf(area) : nullptr;
    // A section's header only watches for its taps (what lies in it takes the
    // press): a release where it pressed. Its words may have taken the focus.
    if (QLineF(pt.scenePressPosition(), pt.scenePosition()).length() >
        QGuiApplication::styleHints()->startDragDistance())
        return nullptr;
    for (const QPointer<QObject>& g : e->passiveGrabbers(pt))
        if (g && g->objectName() == QLatin1String("tapwatch"))
            if (QQuickItem* control = controlOf(qobject_cast<QQuickItem*>(g->parent()));
                control && control->contains(control->mapFromScene(pt.scenePosition())))
                return control->isAncestorOf(window_->activeFocusItem()) ? nullptr : control;
    return nullptr;
}

void KeyboardFocus::tapped(QMouseEvent* e) {
    // The system's own mouse, not one it makes of a finger's touch.
    const QPointingDevice* device = e->pointingDevice();
    if (e->button() != Qt::LeftButton || (device && device->type() != QInputDevice::DeviceType::Mouse)) return;
    QQuickItem* control = clickedControl(e);
    if (!control || !control->activeFocusOnTab() || !control->isEnabled()) return;
    if (control->hasActiveFocus()) {
        // Clicked again: the ring goes until the next key, as for a first click.
        if (std::exchange(focusByKeys_, false)) focusMoved();
        return;
    }
    clicking_ = true;
    control->forceActiveFocus(Qt::MouseFocusReason);
    clicking_ = false;
}

void KeyboardFocus::keyPressed(const QKeyEvent* k) {
    switch (k->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // The focus moves while the key is delivered, after this.
        tabbing_ = true;
        QMetaObject::invokeMethod(
            this, [this] { tabbing_ = false; }, Qt::QueuedConnection);
        return;
    // Closing what a click opened, or a key held for another: the focus stays unshown.
    case Qt::Key_Escape:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock: return;
    default: break;
    }
    // A shortcut (Ctrl+C on a selected text) acts on no control.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return;
    QQuickItem* focus = window_->activeFocusItem();
    // The window's own controls use no key that moves a view: the view moves
    // from where it stands, the control unshown.
    if (movesViews(k) && pressable(focus)) return;
    // An open list takes the key for itself, and no ring shows on it: the page
    // under it stays.
    if (listShows(window_)) return;
    if (!focus || focus != focus_ || focusByKeys_ || !(focus->activeFocusOnTab() || pressable(focus))) return;
    // The player turns to the keyboard: the control the key goes to shows it, in sight.
    focusByKeys_ = true;
    focusMoved();
}

void KeyboardFocus::focusMoved() {
    QQuickItem* focus = window_ ? window_->activeFocusItem() : nullptr;
    if (focus != focus_) {
        if (focus_) focus_->setProperty(kByKeys, focusByKeys_);
        // The snack bar's × goes with its bar, keeping the focus where nothing
        // shows it: the focus goes back where it came from.
        if (focus && focus->objectName() == QLatin1String("snackclose")) {
            beforeSnack_ = focus_;
            connect(focus, &QQuickItem::visibleChanged, this, &KeyboardFocus::crossHid, Qt::UniqueConnection);
        }
        // Back from under a popup that closed (the drawer, a dialog, a list): as
        // it was before it.
        if (focus && focus->property("focusReason").toInt() == Qt::PopupFocusReason &&
            focus->property(kByKeys).toBool())
            focus->setProperty("focusReason", Qt::TabFocusReason);
        focus_ = focus;
        focusByKeys_ = focus && arrivedByKeys(focus);
    }
    if (ring_) {
        const bool show = focus && ringed(focus) && (focusByKeys_ || !pressable(focus));
        ring_->setParentItem(show ? focus : nullptr);
        ring_->setVisible(show);
    }
    if (focus && focusByKeys_) scrollIntoView(focus);
    // Where it stands once in view: inside the control's edge where a ring
    // around it would be cut (a control as wide as its list, one at a corner).
    if (ring_ && ring_->isVisible())
        ring_->setProperty("inside", !ringFitsAround(focus, ring_->property("outside").toReal()));
}

bool KeyboardFocus::moveViews(const QKeyEvent* k) {
    if (!movesViews(k) || listShows(window_)) return false;
    QQuickItem* focus = window_->activeFocusItem();
    if (!focus) focus = window_->contentItem();
    // Under a dialog or the drawer only what it shows moves.
    if (popupShows(window_) && !popupHolding(focus)) return false;
    for (QQuickItem* view = focus; view; view = view->parentItem())
        if (WheelScroll* wheel = upDownWheel(view))
            if (wheel->glideBy(keyStep(k, shownHeight(view)))) return true;
    // In no view (a page itself has the focus): the outermost one inside it.
    std::vector<QQuickItem*> queue{focus};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        if (WheelScroll* wheel = upDownWheel(queue[i])) return wheel->glideBy(keyStep(k, shownHeight(queue[i])));
        for (QQuickItem* c : queue[i]->childItems())
            if (c->isVisible()) queue.push_back(c);
    }
    return false;
}

bool KeyboardFocus::pageOpenList(const QKeyEvent* k) {
    if ((k->key() != Qt::Key_PageUp && k->key() != Qt::Key_PageDown) || (k->modifiers() & ~Qt::KeypadModifier))
        return false;
    QQuickItem* box = openDropDown(window_);
    if (!box) return false;
    // The list follows its highlight, as it does for the arrows.
    const char* step = k->key() == Qt::Key_PageDown ? "incrementCurrentIndex" : "decrementCurrentIndex";
    for (int i = entriesInSight(box); i > 0; --i) QMetaObject::invokeMethod(box, step);
    return true;
}

bool KeyboardFocus::eventFilter(QObject* watched, QEvent* event) {
    // The window's root or a popup: a key that no control on the way up used.
    if (watched != window_) return event->type() == QEvent::KeyPress && moveViews(static_cast<QKeyEvent*>(event));
    // A finger's tap leaves the focus where it is, as a phone's touch mode does.
    if (event->type() == QEvent::MouseButtonRelease) {
        tapped(static_cast<QMouseEvent*>(event));
        return false;
    }
    if (event->type() == QEvent::KeyRelease && swallowRelease_ &&
        static_cast<QKeyEvent*>(event)->key() == swallowRelease_) {
        // The release of a key that opened a list: the list would take it as a pick.
        swallowRelease_ = 0;
        return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(event);
    keyPressed(k);
    if (pageOpenList(k)) return true;
    // A popup keeps every key its items leave for itself: one it does not use
    // is seen on its way there, as on its way to the window's root.
    if (QQuickItem* popup = movesViews(k) ? popupHolding(window_->activeFocusItem()) : nullptr;
        popup && !popup->property(kKeysSeen).toBool()) {
        popup->setProperty(kKeysSeen, true);
        popup->installEventFilter(this);
    }
    if (isBackKey(k) && !popupShows(window_)) {
        QQuickItem* focus = window_->activeFocusItem();
        const bool deletes = k->key() == Qt::Key_Backspace && editable(focus);  // in a field
        if (QQuickItem* arrow = focus && !deletes ? backArrowOver(focus) : nullptr) {
            if (!k->isAutoRepeat()) QMetaObject::invokeMethod(arrow, "press");
            return true;
        }
        // Nothing above it takes Escape: it closes the snack bar.
        auto* close = window_->findChild<QQuickItem*>(QStringLiteral("snackclose"));
        if (k->key() == Qt::Key_Escape && close && close->isVisible()) {
            if (!k->isAutoRepeat()) QMetaObject::invokeMethod(close, "press");
            return true;
        }
    }
    const bool space = k->key() == Qt::Key_Space;
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if ((!space && !enter) || (k->modifiers() & ~Qt::KeypadModifier)) return false;
    QQuickItem* focus = window_->activeFocusItem();
    if (!focus || !focus->isEnabled()) return false;
    if (pressable(focus)) {
        // Held down, the key presses once.
        if (!k->isAutoRepeat()) QMetaObject::invokeMethod(focus, "press");
        return true;
    }
    // Space opens a drop-down's list by itself; Enter does too here.
    if (enter && isDropDown(focus)) {
        auto* list = focus->property("popup").value<QObject*>();
        if (list && !list->property("visible").toBool()) {
            QMetaObject::invokeMethod(list, "open");
            swallowRelease_ = k->key();
            return true;
        }
    }
    return false;
}

}  // namespace app
