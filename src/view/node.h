#pragma once
// View nodes: plain data describing one screen. The layout functions build a
// fresh tree on every pass; the renderer (app layer) reconciles it into Qt Quick
// items, and tests query it and fire its actions without any toolkit.
//
// A node is a kind, a key that is stable among its siblings, the kind's
// properties (the fields below; each kind uses a few of them), children and one
// action. Build nodes with the helper functions at the end of this file.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "view/colors.h"

namespace view {

struct Node;

namespace detail {
// Storage for runs of nodes (children and the vectors they are gathered in).
// Every pass frees one tree and builds another of much the same shape, so the
// runs it frees are kept by length and handed out again.
void* takeNodes(std::size_t count);
void giveNodes(void* p, std::size_t count) noexcept;
}  // namespace detail

}  // namespace view

// Every std::vector<view::Node> draws on that pool; specialising the default
// allocator keeps the vector's type, so no code that names it changes.
namespace std {
template <>
struct allocator<view::Node> {
    using value_type = view::Node;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using propagate_on_container_move_assignment = std::true_type;
    using is_always_equal = std::true_type;
    allocator() noexcept = default;
    template <class U>
    allocator(const allocator<U>&) noexcept {}
    [[nodiscard]] view::Node* allocate(std::size_t n) { return static_cast<view::Node*>(view::detail::takeNodes(n)); }
    void deallocate(view::Node* p, std::size_t n) noexcept { view::detail::giveNodes(p, n); }
    friend bool operator==(const allocator&, const allocator&) noexcept { return true; }
};
}  // namespace std

namespace view {

class Context;

enum class Kind : std::uint8_t {
    Page,            // children: app bar, drawer, body, floating button (any may be absent)
    AppBar,          // children[0]: title content; bg: bar colour
    Drawer,          // children: the entries, top to bottom
    DrawerHeader,    // text: name, text2: line under it, image: round portrait, bg
    ListTile,        // text: title, text2: subtitle (fg2, fontSize2), icon or image: leading; dense, bold, bg
    GridRow,         // 12-column responsive row; value: the tier; children carry `spans`
    Box,             // one child or none; width, height, bg, radius, padding, margin, align, image: cover
                     // art; clip: nothing of the child is drawn outside it; fluid: the width gives way
                     // (see BoxStyle); with an action it takes taps
    Card,            // as Box, drawn as a raised card (white unless bg is set); value: its
                     // elevation, which deepens its shadow
    Row,             // children left to right; spacing, mainAlign, crossAlign
    Column,          // children top to bottom; spacing, mainAlign, crossAlign (Stretch: every
                     // child takes the column's width)
    Stack,           // children overlaid at the top-left, later ones on top
    Wrap,            // children left to right, wrapping; spacing, runSpacing, crossAlign; mainAlign
                     // places each run within the width (an aligned wrap takes all of it)
    Gap,             // empty space width x height
    Text,            // text; fg, fontSize, lineHeight, bold, selectable, align, oneLine, lang;
                     // text2: the widest text it shows (a caption's largest value), whose room it
                     // always takes, so that a control beside it stays put while it changes
    FitDown,         // one child scaled down (never up) to fit the width/height it is given
    Image,           // image: path under the asset folder; width, height, fit, circle
    Icon,            // icon: Material icon name; fontSize: size; fg
    Button,          // text: label, icon; bg: fill, fg: label and icon colour; fg2: outline (0:
                     // none; an outlined button without a fill of its own is clear); fontSize,
                     // bold: the label's; radius (0: the toolkit's); selected: it takes the
                     // keyboard focus when its dialog opens (the default, pressed by Return)
    FloatingButton,  // icon, text2: tooltip; bg, fg
    Slider,          // value, min, max, divisions, stops, tenths; fg: active, fg2: inactive;
                     // showLabel; text: the value label over the thumb. Whatever moves it (a
                     // drag, a tap, a key) reports one of its own values: at its divisions'
                     // places, else on the grid of whole numbers (or tenths) from min to max
    DropDown,        // items, value (the picked item's value); width; fontSize: the arrow's size;
                     // text2: tooltip. A width that fills (infinity) is the room the row leaves,
                     // at most what the widest item needs, and the value is fitted into it:
                     // smaller, then on lines broken between words
    NumberField,     // text: the field's text; width; text2: label; divisions: the most
                     // characters it takes (0: any). Typed or pasted text keeps its digits.
                     // selected: it takes the keyboard focus when its dialog opens; icon: the
                     // key of the control (in its root) that Return in the field presses
    Chip,            // text, selected, choice (else filter), text2: tooltip; bg: selected colour,
                     // fg2: fill while not selected (0 for either: the toolkit's)
    Expansion,       // text: title (fg, fontSize, lineHeight, selectable), or with titleChild the
                     // first child is the title; expanded: initial state only; margin: the title's
                     // padding (not an outer margin); padding: the other children's
    HScroll,         // one child, scrolls horizontally with a visible scroll bar
    VScroll,         // one child, scrolls vertically
    Bar,             // width (negative draws 0), height 20; fg; width changes are animated
    TripleBar,       // value: non-crit, value2: expectation, value3: crit widths; fg, fg2, fg3
    StrokeArea,      // one child; action receives Pan values for drags over it
    Dialog,          // text: title; children: content; the root of an open dialog
    Busy,            // progress indicator
    Checkbox,        // selected: ticked; fg: fill while ticked (0: the theme's primary); the action
                     // receives the state asked for (a bool), the box itself does not change
    IconButton,      // icon, fontSize: its size, fg: its colour, fg2: round highlight under a hovering
                     // pointer (0: none); takes taps
};

const char* kindName(Kind k);

// SpaceEvenly: equal room before, between and after the children. Baseline (a
// row's cross axis): the first lines of its texts stand on one line, whatever
// faces draw them; a drop-down's value stands on it too, any other child with
// its bottom.
enum class Align : std::uint8_t { Start, Center, End, Stretch, SpaceBetween, SpaceEvenly, Baseline };
// The language a text's words are written in: the interface's, or one of their
// own whatever the interface's (Chinese written by players), drawn with that
// language's faces.
enum class Lang : std::uint8_t { Interface, SimplifiedChinese };
enum class Fit : std::uint8_t { Contain, Cover, Fill };

// Responsive-grid tiers, cut at 576, 768, 992 and 1200 logical pixels.
enum class Tier : std::uint8_t { ExtraSmall, Small, Medium, Large, ExtraLarge };
Tier tierFor(double width);
// Span of a cell per tier, in tier order.
using Spans = std::array<std::uint8_t, 5>;

struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    static constexpr Insets all(float v) { return {v, v, v, v}; }
    static constexpr Insets symmetric(float h, float v) { return {h, v, h, v}; }
    bool operator==(const Insets&) const = default;
};

// A drag over a stroke area: its press, each move with the distance moved since
// the previous event (window pixels, so a view that scrolls under the finger does
// not change it), and its release. A drag that a control under the area takes
// for itself (a slider, a text selection) ends for the area at that point.
struct Pan {
    enum Phase : std::uint8_t { Start, Move, End } phase = Start;
    double dx = 0, dy = 0;
    bool operator==(const Pan&) const = default;
};

// What an action is given: nothing (a tap), a selection, a number (sliders),
// an integer (drop-downs), a text (number fields) or a drag.
using Value = std::variant<std::monostate, bool, double, int, std::string, Pan>;
bool asBool(const Value& v);         // false unless a bool
double asDouble(const Value& v);     // int and double; 0 otherwise
int asInt(const Value& v);           // int, or a double truncated; 0 otherwise
std::string asText(const Value& v);  // "" unless a string

using Action = std::function<void(Context&, const Value&)>;

// Makes content that is built only when it is needed (a closed section's).
using Build = std::function<std::vector<Node>()>;

// A drop-down item: the value its handler receives, the label shown and its
// text size (0: the drop-down's own).
struct Item {
    int value = 0;
    std::string label;
    float fontSize = 0;
    bool operator==(const Item&) const = default;
};

struct Node {
    Kind kind = Kind::Box;
    Lang lang = Lang::Interface;  // texts
    std::string key;
    std::string text, text2, icon, image;
    Color fg = kBlack, fg2 = 0, fg3 = 0, bg = kTransparent;
    float width = -1, height = -1;                        // -1: from the content or the parent
    float fontSize = 14, fontSize2 = 12, lineHeight = 0;  // lineHeight 0: the font's own
    float radius = 0, spacing = 0, runSpacing = 0;
    Insets padding, margin;
    double value = 0, value2 = 0, value3 = 0, min = 0, max = 1;
    int divisions = 0;
    Align align = Align::Start, mainAlign = Align::Start, crossAlign = Align::Start;
    Fit fit = Fit::Contain;
    Spans spans{12, 12, 12, 12, 12};
    bool selected = false, expanded = false, bold = false, selectable = false, dense = false;
    bool circle = false, choice = false, showLabel = false, oneLine = false, enabled = true;
    bool tabStop = true;      // boxes with an action: Tab stops at them
    bool titleChild = false;  // expansion sections: children[0] is the title, always in view
    bool clip = false;        // boxes
    bool fluid = false;       // boxes: the width gives way (see BoxStyle)
    bool tenths = false;      // sliders: they give tenths, else whole numbers (a fraction dropped)
    std::vector<double> stops;
    std::vector<Item> items;
    // Mutable for deferred content only, which expand() appends to a built tree.
    mutable std::vector<Node> children;
    // Content not built yet (a closed section's), added to children by expand().
    mutable std::shared_ptr<const Build> deferred;
    Action action;

    // Chainable tweaks for the few properties the builders below leave out.
    // clang-format off
    Node&& keyed(std::string k) && { key = std::move(k); return std::move(*this); }
    Node&& spanned(Spans s) && { spans = s; return std::move(*this); }
    Node&& withMargin(Insets m) && { margin = m; return std::move(*this); }
    Node&& withPadding(Insets p) && { padding = p; return std::move(*this); }
    Node&& withWidth(float w) && { width = w; return std::move(*this); }
    Node&& withHeight(float h) && { height = h; return std::move(*this); }
    Node&& withBackground(Color c) && { bg = c; return std::move(*this); }
    Node&& withTooltip(std::string t) && { text2 = std::move(t); return std::move(*this); }
    Node&& asWideAs(std::string widest) && { text2 = std::move(widest); return std::move(*this); }
    // Number fields and buttons: the focus on opening; number fields: the control
    // that Return presses.
    Node&& focusedOnOpen() && { selected = true; return std::move(*this); }
    Node&& returnPresses(std::string controlKey) && { icon = std::move(controlKey); return std::move(*this); }
    Node&& disabled() && { enabled = false; return std::move(*this); }
    // Boxes: a tap that shows nothing takes no stop of Tab, where Space and Enter
    // would do nothing the player sees.
    Node&& noTabStop() && { tabStop = false; return std::move(*this); }
    Node&& onAction(Action a) && { action = std::move(a); return std::move(*this); }
    Node&& add(Node child) && { children.push_back(std::move(child)); return std::move(*this); }
    // clang-format on

    // Every property but children and action; the renderer uses it to skip
    // unchanged nodes.
    bool samePropsAs(const Node& o) const;

    // Builds the deferred content, if any, and appends it to children (which may
    // move the children already there). True when it built something now.
    bool expand() const;
};

// ---- Queries (tests and the renderer) ----

// Depth-first, first match. A key with '/' is a path of keys, each one found
// anywhere below the previous match ("weapon/weaponlv"). Deferred content is built
// where the key is not found in what is built already, and a match's own is built.
const Node* find(const Node& root, std::string_view key);
Node* find(Node& root, std::string_view key);
// Every node of a kind, depth-first (deferred content built).
std::vector<const Node*> findAll(const Node& root, Kind kind);
// Every node, depth-first, whose text (or, failing that, text2) equals the given
// text (deferred content built).
std::vector<const Node*> findText(const Node& root, std::string_view text);
// The node count of the tree as built (deferred content not counted).
std::size_t countNodes(const Node& root);

// ---- Responsive grid ----

// Where a cell of a grid row goes: the row it starts, its first column and span.
struct GridSlot {
    int row = 0;
    int column = 0;
    int span = 12;
};
// A row takes cells until the next one would pass 12; then it closes and a new
// one starts. A span outside 1..12 counts as 12.
std::vector<GridSlot> gridPlace(const Node& gridRow);

// ---- Builders ----

// Children handed to a builder. A braced list moves its nodes in (a plain
// std::initializer_list<Node> can only copy them, subtree and all, at every level
// of nesting); a vector is taken as it is. An argument only refers to its node,
// which lives until the builder call has ended, so each node is moved once.
struct NodeArg {
    Node* temporary = nullptr;
    const Node* kept = nullptr;
    NodeArg(Node&& n) : temporary(&n) {}
    NodeArg(const Node& n) : kept(&n) {}
};
struct Children {
    std::vector<Node> list;
    Children() = default;
    Children(std::vector<Node> v) : list(std::move(v)) {}
    Children(std::initializer_list<NodeArg> l) {
        list.reserve(l.size());
        for (const NodeArg& a : l) {
            if (a.temporary) list.push_back(std::move(*a.temporary));
            else list.push_back(*a.kept);
        }
    }
};

struct TextStyle {
    Color color = kBlack;
    float size = 14;
    float lineHeight = 0;
    bool bold = false;
    bool selectable = false;
    Align align = Align::Start;
    bool oneLine = false;
    Lang lang = Lang::Interface;
};
Node text(std::string s, TextStyle st = {});

struct BoxStyle {
    float width = -1, height = -1;
    Color background = kTransparent;
    float radius = 0;
    Insets padding{}, margin{};
    Align align = Align::Start;  // where the child sits inside a larger box
    std::string coverImage;      // drawn under the child, scaled to cover
    float elevation = 1;         // cards: how high it stands above the page
    bool clip = false;           // boxes: the child's ink stays inside (a text's stacked marks)
    // Boxes: the width is the one wished for, not a must: a wider child widens the box,
    // and a narrower room narrows it (the child is given the room).
    bool fluid = false;
};
Node box(BoxStyle st, Node child);
Node box(BoxStyle st);
Node card(BoxStyle st, Node child);

struct FlexStyle {
    float spacing = 0;
    Align main = Align::Start;
    Align cross = Align::Start;
};
Node row(Children children, FlexStyle st = {});
Node column(Children children, FlexStyle st = {});
Node stack(Children children);

struct WrapStyle {
    float spacing = 0, runSpacing = 0;
    Align cross = Align::Start;
    Align main = Align::Start;  // where each run sits (an aligned wrap takes the whole width)
};
Node wrap(Children children, WrapStyle st = {});

Node gap(float width, float height);
inline Node hgap(float w) { return gap(w, 0); }
inline Node vgap(float h) { return gap(0, h); }

Node fitDown(Node child, float width = -1, float height = -1);

struct ImageStyle {
    float width = -1, height = -1;
    Fit fit = Fit::Contain;
    bool circle = false;
};
Node image(std::string path, ImageStyle st = {});
Node icon(std::string name, float size = 24, Color color = kBlack);

struct ButtonStyle {
    Color background = 0;  // 0: the theme's primary colour (clear when outlined)
    Color foreground = kWhite;
    Color outline = 0;  // a border in this colour; 0: none
    float labelSize = 14;
    bool bold = false;
};
Node button(std::string key, std::string label, std::string iconName, ButtonStyle st, Action a);
Node floatingButton(std::string key, std::string iconName, std::string tooltip, Color background, Action a);

struct SliderSpec {
    double value = 0, min = 0, max = 1;
    int divisions = 0;          // 0: continuous
    std::vector<double> stops;  // named positions, when the slider has them
    bool tenths = false;        // its values are tenths (else whole numbers)
    Color active = 0, inactive = 0;
    bool showLabel = true;  // the value label over the thumb
    std::string label;      // that label's text; "" shows the value (whole numbers plainly)
    float width = -1;
};
Node slider(std::string key, SliderSpec opts, Action a);

Node dropDown(std::string key, std::vector<Item> items, int value, Action a, float width = -1, float arrowSize = 24);
Node checkbox(std::string key, bool ticked, Color fill, Action a);
Node iconButton(std::string key, std::string iconName, float size, Color color, Color hover, Action a);
Node numberField(std::string key, std::string textNow, Action a, float width = 80, std::string label = {},
                 int maxChars = 0);

struct ChipSpec {
    bool selected = false;
    bool choice = false;      // a choice chip, else a filter chip (with a check mark)
    std::string tooltip;      // shown above the chip; "" for none
    Color selectedColor = 0;  // 0: the toolkit's default
};
Node chip(std::string key, std::string label, ChipSpec opts, Action a);

struct ExpansionStyle {
    Color titleColor = kBlack;
    float titleSize = 15;
    Insets titlePadding = Insets::symmetric(16, 0);
    Insets childrenPadding{};
    float titleLineHeight = 0;  // 0: the font's own
    bool selectableTitle = false;
};
Node expansion(std::string key, std::string title, bool initiallyExpanded, Children children, ExpansionStyle st = {});
// A section whose title is a whole node (a damage row heading its own details):
// the title stays in view with the chevron on its right; the children open under it.
Node expansionTile(std::string key, Node title, bool initiallyExpanded, Children children, ExpansionStyle st = {});
// The same two with their content built only when it is needed: while the
// section is open, or when a query looks inside. `build` runs against the pass
// that made the node: what it reads by reference must live as long as the tree
// (the store's state and environment do).
Node lazyExpansion(std::string key, std::string title, bool initiallyExpanded, Build build, ExpansionStyle st = {});
Node lazyExpansionTile(std::string key, Node title, bool initiallyExpanded, Build build, ExpansionStyle st = {});

Node hscroll(Node child);
Node vscroll(Node child);

// A bar segment 20 high; a negative width draws as 0.
Node bar(double width, Color color, float height = 20);
// Three overlaid bars: crit under expectation under non-crit.
Node tripleBar(double nonCrit, double expectation, double crit, Color cNonCrit, Color cExp, Color cCrit,
               float height = 20);

Node strokeArea(std::string key, Node child, Action onPan);

Node page(Node appBar, Node drawer, Node body, Node floating);
Node page(Node appBar, Node body);
Node appBar(Node title, Color background);
Node drawer(Children entries);
Node drawerHeader(std::string name, std::string line2, std::string portrait, Color background);

struct ListTileSpec {
    std::string title;
    std::string subtitle;
    Color subtitleColor = kBlack;
    float subtitleSize = 12;
    std::string leadingIcon;
    std::string leadingImage;
    bool dense = false;
    bool bold = false;
    Color background = kTransparent;
};
Node listTile(std::string key, ListTileSpec opts, Action a = {});

// Grid row for a window of the given width; each cell carries its spans.
Node gridRow(double windowWidth, Children cells);
inline Node cell(Spans spans, Node child) { return std::move(child).spanned(spans); }

Node dialog(std::string title, Children content);
Node busy();

}  // namespace view
