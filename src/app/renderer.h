#pragma once
// Reconciles the store's node trees into Qt Quick items and lays them out.
//
// The renderer keeps one render node per view node (with the Qt item made for
// it), matches children by key, then kind and position, sets only the
// properties that changed since the previous tree, and creates or destroys
// items only where the shape changed (renderer_apply.cpp sets the properties).
// Layout (sizes and positions) is computed from the node properties and the
// items' implicit sizes (renderer_layout.cpp); QML positioners are not used.
// What tests and tools ask it is answered in renderer_queries.cpp.
#include <QHash>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QFont>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "view/store.h"

class QQmlEngine;
class QQmlComponent;
class QQuickItem;
class QQuickWindow;

namespace app {

class PointerInput;

class Renderer : public QObject {
    Q_OBJECT
public:
    // Items go under `stage` (the window's content); popups (drawer, dialogs)
    // attach to the same window.
    Renderer(view::Store& store, QQmlEngine& engine, QQuickItem* stage, QObject* parent = nullptr);
    ~Renderer() override;

    // Brings the items in line with the store's roots (the store's render hook).
    void render();

    // For tests and tools: the item made for the node with the key (depth-first,
    // topmost root first), or nullptr.
    QQuickItem* itemFor(std::string_view key) const;
    // Every item made for nodes with the key, or a key path ("weapon/weaponlv":
    // each key found anywhere below the previous match), topmost root first.
    // `path` names each match by the keys from its root down.
    struct Match {
        QQuickItem* item;
        std::string path;
    };
    std::vector<Match> itemsFor(std::string_view keyOrPath) const;
    // The key of the node whose item is `item` ("" when none is, or it has no key).
    std::string keyOf(const QQuickItem* item) const;
    // The page's drawer popup (nullptr when the top page has none).
    QObject* drawerPopup() const;
    // The topmost root's own popup: an open dialog, or the page's drawer while it
    // shows; nullptr otherwise.
    QObject* topPopup() const;
    // The topmost root's page item (nullptr for a dialog).
    QQuickItem* topPageItem() const;
    // True while a popup opens or closes, a view still scrolls, or (with bars)
    // a bar still grows.
    bool animating(bool bars = true) const;
    int itemsCreated() const { return created_; }
    // Destroys every item so that the next render creates them all again
    // (the benchmark's comparison).
    void clear();

    // clang-format off
    enum class Comp : std::uint8_t {
        None, Plain, Text, SelText, Rect, Card, Icon, Image, Button, Fab, Chip, Slider, DropDown,
        NumberField, Expansion, Scroll, Bar, TripleBar, ListTile, DrawerHeader, AppBar, Drawer,
        Dialog, Stroke, Busy, Page, Check, IconButton, Count
    };
    // clang-format on

    struct RNode {
        const view::Node* node = nullptr;
        view::Kind kind = view::Kind::Box;
        std::string key;
        Comp comp = Comp::None;
        QQuickItem* item = nullptr;     // null for gaps
        QObject* popup = nullptr;       // drawer and dialog popups
        QQuickItem* content = nullptr;  // where the children's items go
        QQuickItem* header = nullptr;   // expansion sections with a title child: where it goes
        std::vector<std::unique_ptr<RNode>> children;
        int rootId = 0;
        bool open = false;   // expansion sections: the user's choice, kept per key;
                             // drawers: shown at least once (entries exist)
        QSizeF inner;        // laid-out size without margins; invalid until the first layout
        double reserve = 0;  // texts: the width of the widest text they show (text2)
    };

private slots:
    void onActivated(const QVariant& value);
    void onToggled();
    void onTextMenuOpening();
    void onMenu();
    void onBack();
    void onDialogClosed();
    void onDrawerShowing();
    void onHover();
    void onSliderPressed();
    void onFieldReturn();
    void onImageSized();
    void relayoutSoon();  // once, when the events queued now have run

private:
    struct RootView {
        int id = 0;
        std::unique_ptr<RNode> tree;
        unsigned renderedPass = 0;
    };

    void reconcile(RNode& r, const view::Node& n, const view::Node* old, QQuickItem* parent, int rootId);
    void reconcileChildren(RNode& r, const view::Node& n, bool fresh);
    void create(RNode& r, const view::Node& n, QQuickItem* parent);
    void destroy(RNode& r);
    // Sets the item's properties from the node (all of them without `old`, else
    // those that changed): renderer_apply.cpp.
    void apply(RNode& r, const view::Node& n, const view::Node* old);
    // One for each component (or components set alike), as apply picks them;
    // `it` is the item, or the popup.
    void applyPage(RNode& r, QObject* it, const view::Node& n, const view::Node* o);
    void applyText(RNode& r, QObject* it, const view::Node& n, const view::Node* o);
    void applyRect(RNode& r, QObject* it, const view::Node& n, const view::Node* o);
    void applyIcon(RNode& r, QObject* it, const view::Node& n, const view::Node* o);
    void applyImage(RNode& r, QObject* it, const view::Node& n, const view::Node* o);
    void applyButton(RNode& r, QObject* it, const view::Node& n, const view::Node* o);
    void applyFab(RNode& r, QObject* it, const view::Node& n, const view::Node* o);
    void applyChip(RNode& r, QObject* it, const view::Node& n, const view::Node* o);
    void applySlider(RNode& r, QObject* it, const view::Node& n, const view::Node* o);
    void applyDropDown(RNode& r, QObject* it, const view::Node& n, const view::Node* o);
    void applyCheck(RNode& r, QObject* it, const view::Node& n, const view::Node* o);
    void applyIconButton(RNode& r, QObject* it, const view::Node& n, const view::Node* o);
    void applyNumberField(RNode& r, QObject* it, const view::Node& n, const view::Node* o);
    void applyExpansion(RNode& r, QObject* it, const view::Node& n, const view::Node* o);
    void applyScroll(RNode& r, QObject* it, const view::Node& n, const view::Node* o);
    void applyBar(RNode& r, QObject* it, const view::Node& n, const view::Node* o);
    void applyTripleBar(RNode& r, QObject* it, const view::Node& n, const view::Node* o);
    void applyListTile(RNode& r, QObject* it, const view::Node& n, const view::Node* o);
    void applyDrawerHeader(RNode& r, QObject* it, const view::Node& n, const view::Node* o);
    void applyAppBar(RNode& r, QObject* it, const view::Node& n, const view::Node* o);
    void applyDialog(RNode& r, QObject* it, const view::Node& n, const view::Node* o);
    QQuickItem* childParent(RNode& r, const view::Node& child) const;

    // Layout: returns the outer size (margins included) and sizes the item. With
    // tightW the node takes exactly maxW (a stretching column's child).
    QSizeF layout(RNode& r, double maxW, double maxH, bool tightW = false);
    QSizeF layoutInner(RNode& r, double maxW, double maxH, bool tightW);
    // One for each kind of node (or kinds laid out alike), as layoutInner.
    QSizeF layoutText(RNode& r, double maxW, double maxH, bool tightW);
    QSizeF layoutImage(RNode& r, double maxW, double maxH, bool tightW);
    QSizeF layoutChip(RNode& r, double maxW, double maxH, bool tightW);
    QSizeF layoutDropDown(RNode& r, double maxW, double maxH, bool tightW);
    QSizeF layoutTile(RNode& r, double maxW, double maxH, bool tightW);
    QSizeF layoutBox(RNode& r, double maxW, double maxH, bool tightW);
    QSizeF layoutRow(RNode& r, double maxW, double maxH, bool tightW);
    QSizeF layoutColumn(RNode& r, double maxW, double maxH, bool tightW);
    QSizeF layoutStack(RNode& r, double maxW, double maxH, bool tightW);
    QSizeF layoutWrap(RNode& r, double maxW, double maxH, bool tightW);
    QSizeF layoutFitDown(RNode& r, double maxW, double maxH, bool tightW);
    QSizeF layoutScroll(RNode& r, double maxW, double maxH, bool tightW);
    QSizeF layoutStrokeArea(RNode& r, double maxW, double maxH, bool tightW);
    QSizeF layoutGridRow(RNode& r, double maxW, double maxH, bool tightW);
    QSizeF layoutExpansion(RNode& r, double maxW, double maxH, bool tightW);
    QSizeF layoutAppBar(RNode& r, double maxW, double maxH, bool tightW);
    QSizeF layoutPage(RNode& r, double maxW, double maxH, bool tightW);
    QSizeF layoutDialog(RNode& r, double maxW, double maxH, bool tightW);
    void sizeBar(RNode& r, QSizeF s);
    void place(RNode& r, double x, double y);
    void layoutRoot(RootView& v);
    void relayoutAll();

    QQmlComponent* component(Comp c);
    QQuickItem* makeItem(Comp c, QQuickItem* parent);
    void connectSignals(RNode& r);
    void fire(QObject* sender, const view::Value& value);
    // The font (no size yet) of texts in a language: the interface's, or another's.
    const QFont& fontFor(view::Lang lang);
    // A text's line height in pixels: its own (lineHeight x fontSize), or more
    // where a face behind the base one draws its words and needs more room.
    double fixedLineHeight(const view::Node& n);
    void showTooltip(QQuickItem* item, const QString& text);
    void placeTooltip(QQuickItem* item);

    view::Store& store_;
    QQmlEngine& engine_;
    QPointer<QQuickItem> stage_;
    QPointer<QQuickItem> tooltip_;
    QPointer<QQuickItem> tipItem_;  // the item the tooltip stands above
    QPointer<QQuickItem> snackBar_;
    std::array<QQmlComponent*, static_cast<int>(Comp::Count)> components_{};
    std::vector<RootView> roots_;
    QHash<QObject*, RNode*> bySender_;
    std::optional<QFont> textFont_;     // the current language's text font (no size yet)
    std::optional<QFont> chineseFont_;  // Chinese texts' whatever the language
    int created_ = 0;
    bool rendering_ = false;
    bool relayoutQueued_ = false;
    PointerInput* input_ = nullptr;  // the window's pointer gestures
};

}  // namespace app
