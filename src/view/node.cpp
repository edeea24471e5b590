/*
 * Builds and searches the node trees that describe a screen, and keeps the memory they live in.
 * The builders map their arguments onto the shared fields of the one Node type and move children
 * in. The queries walk a finished tree and, except for the count, call expand() on the way, which
 * adds children even to a const tree. Underneath, vectors of nodes draw their storage from a
 * per-thread pool of freed runs, so what one pass frees the next can take up again.
 */
#include "view/node.h"

#include <cmath>
#include <new>

#include "calc/format.h"

namespace view {

namespace detail {
namespace {

// Runs of up to kLongest nodes are kept, at most kKept of each length; longer
// or further ones go back to the system. Under the address sanitizer nothing is
// kept, so that a node used after its tree was freed is still caught.
constexpr std::size_t kLongest = 32, kKept = 256;

// Written into the first bytes of a freed run itself, so the lists need no memory of their own.
struct FreeRun {
    FreeRun* next;
};

// Both arrays are indexed by run length itself, hence the extra slot. runs[n] heads a last-in,
// first-out list and counts[n] is its length; the two must change together, or the limit of kKept
// stops holding.
struct Pool {
    std::array<FreeRun*, kLongest + 1> runs{};
    std::array<std::size_t, kLongest + 1> counts{};
    ~Pool();
};

// Kept outside Pool and without a destructor, so it can still be read once the pool has been
// destroyed.
thread_local bool poolGone = false;  // a tree freed at thread exit, after the pool
thread_local Pool pool;

Pool::~Pool() {
    for (std::size_t n = 1; n <= kLongest; ++n)
        while (FreeRun* r = runs[n]) {
            // The link lies inside the run, so it is read before the run is freed.
            runs[n] = r->next;
            ::operator delete(r, n * sizeof(Node));
        }
    // From here on takeNodes() and giveNodes() pass this thread's requests straight to the system
    // and leave the dead pool alone.
    poolGone = true;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

}  // namespace

// Gives raw storage; the vector constructs the nodes in it. Only a run of exactly the asked length
// is reused: a request for 5 never gets a kept run of 6, because the vector later hands back 5 as
// the count, and both the list index and the sized delete rely on that number being the true
// length.
void* takeNodes(std::size_t count) {
    if (kPooled && count <= kLongest && !poolGone)
        if (FreeRun* r = pool.runs[count]) {
            pool.runs[count] = r->next;
            --pool.counts[count];
            return r;
        }
    return ::operator new(count * sizeof(Node));
}

// Expects the nodes to be destroyed already and `count` to be the one the run was taken with. The
// run joins the list of the thread that frees it, whichever thread took it; that works because all
// runs come from the same global operator new. Nothing is allocated here, in keeping with
// noexcept.
void giveNodes(void* p, std::size_t count) noexcept {
    if (kPooled && count <= kLongest && !poolGone && pool.counts[count] < kKept) {
        // The old head is copied into the new entry before the head is replaced, so the rest of
        // the list stays linked.
        pool.runs[count] = new (p) FreeRun{pool.runs[count]};
        ++pool.counts[count];
        return;
    }
    ::operator delete(p, count * sizeof(Node));
}

}  // namespace detail

// There is no default case, so a compiler with switch warnings on can point out a Kind added
// without a name. "?" answers for a value that matches no case.
const char* kindName(Kind k) {
    switch (k) {
    case Kind::Page: return "page";
    case Kind::AppBar: return "appbar";
    case Kind::Drawer: return "drawer";
    case Kind::DrawerHeader: return "drawerheader";
    case Kind::ListTile: return "listtile";
    case Kind::GridRow: return "gridrow";
    case Kind::Box: return "box";
    case Kind::Card: return "card";
    case Kind::Row: return "row";
    case Kind::Column: return "column";
    case Kind::Stack: return "stack";
    case Kind::Wrap: return "wrap";
    case Kind::Gap: return "gap";
    case Kind::Text: return "text";
    case Kind::FitDown: return "fitdown";
    case Kind::Image: return "image";
    case Kind::Icon: return "icon";
    case Kind::Button: return "button";
    case Kind::FloatingButton: return "floatingbutton";
    case Kind::Slider: return "slider";
    case Kind::DropDown: return "dropdown";
    case Kind::NumberField: return "numberfield";
    case Kind::Chip: return "chip";
    case Kind::Expansion: return "expansion";
    case Kind::HScroll: return "hscroll";
    case Kind::VScroll: return "vscroll";
    case Kind::Bar: return "bar";
    case Kind::TripleBar: return "triplebar";
    case Kind::StrokeArea: return "strokearea";
    case Kind::Dialog: return "dialog";
    case Kind::Busy: return "busy";
    case Kind::Checkbox: return "checkbox";
    case Kind::IconButton: return "iconbutton";
    }
    return "?";
}

// Each limit belongs to the tier above it: 575.5 is ExtraSmall, 576 is Small, 1200 is ExtraLarge.
// The order of the enumerators matters too, since gridRow() stores the result as a number and
// gridPlace() uses it as an index into a cell's spans.
Tier tierFor(double width) {
    if (width < 576) return Tier::ExtraSmall;
    if (width < 768) return Tier::Small;
    if (width < 992) return Tier::Medium;
    if (width < 1200) return Tier::Large;
    return Tier::ExtraLarge;
}

// Nothing is converted: an int of 1 gives false, as does an empty value.
bool asBool(const Value& v) {
    const bool* b = std::get_if<bool>(&v);
    return b && *b;
}
// A bool counts as neither number and gives 0.
double asDouble(const Value& v) {
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* i = std::get_if<int>(&v)) return *i;
    return 0;
}
int asInt(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) {
        // Truncate toward zero; values outside int's range (never produced by
        // a control) saturate instead of being undefined.
        if (!std::isfinite(*d)) return 0;
        // Infinities were turned into 0 above, so only finite values saturate: 3e9 gives
        // 2147483647. Both limits are tested before the cast, which is undefined for a value that
        // does not fit.
        if (*d >= 2147483647.0) return 2147483647;
        // Written as a subtraction because 2147483648 does not fit an int, so its negation would
        // have a wider type.
        if (*d <= -2147483648.0) return -2147483647 - 1;
        // The fraction is dropped on either side of zero: 2.7 gives 2 and -2.7 gives -2.
        return static_cast<int>(*d);
    }
    return 0;
}
std::string asText(const Value& v) {
    const std::string* s = std::get_if<std::string>(&v);
    return s ? *s : std::string();
}

// A property added to Node must be added here as well, or a change in it alone passes for no
// change. Deferred content is left out like the children, so equal properties say nothing about
// what lies below the node.
bool Node::samePropsAs(const Node& o) const {
    return kind == o.kind && key == o.key && text == o.text && text2 == o.text2 && icon == o.icon &&
           image == o.image && fg == o.fg && fg2 == o.fg2 && fg3 == o.fg3 && bg == o.bg && width == o.width &&
           height == o.height && fontSize == o.fontSize && fontSize2 == o.fontSize2 && lineHeight == o.lineHeight &&
           radius == o.radius && spacing == o.spacing && runSpacing == o.runSpacing && padding == o.padding &&
           margin == o.margin && value == o.value && value2 == o.value2 && value3 == o.value3 && min == o.min &&
           max == o.max && divisions == o.divisions && align == o.align && mainAlign == o.mainAlign &&
           crossAlign == o.crossAlign && fit == o.fit && lang == o.lang && tabStop == o.tabStop && spans == o.spans &&
           selected == o.selected && expanded == o.expanded && bold == o.bold && selectable == o.selectable &&
           dense == o.dense && circle == o.circle && choice == o.choice && showLabel == o.showLabel &&
           oneLine == o.oneLine && enabled == o.enabled && titleChild == o.titleChild && clip == o.clip &&
           fluid == o.fluid && tenths == o.tenths && stops == o.stops && items == o.items;
}

// May reallocate `children`, so pointers and references to nodes in it must be fetched again after
// a call that returns true. True means that the build ran, even if it gave no nodes.
bool Node::expand() const {
    if (!deferred) return false;
    // Moving the pointer out clears `deferred` before the build runs, so a later call finds
    // nothing to do. The local copy keeps the function alive while it runs. A copy of the node
    // made earlier still holds the build and will run it for itself.
    const std::shared_ptr<const Build> build = std::move(deferred);
    std::vector<Node> more = (*build)();
    children.reserve(children.size() + more.size());
    for (Node& m : more) children.push_back(std::move(m));
    return true;
}

// ---- Queries ----

namespace {

// With `expanding`, deferred content is built on the way.
template <class N>
N* findOne(N& root, std::string_view key, bool expanding) {
    // Tested before expanding, so a node that matches does not have its own content built here.
    if (root.key == key) return &root;
    // Must come before the loop, since it may move the children being walked. Inside the loop each
    // call expands nodes further down, which leaves this vector in place.
    if (expanding) root.expand();
    for (auto& c : root.children)
        if (N* hit = findOne(c, key, expanding)) return hit;
    return nullptr;
}

// Below `at` (not at itself): first in what is built, then building what is not.
template <class N>
N* findBelow(N& at, std::string_view key) {
    // The first pass builds nothing, so a match in existing content wins even over one that would
    // come earlier inside a closed section. The second pass builds as it goes and stops at the
    // match; a key that is nowhere gets everything below `at` built.
    for (bool expanding : {false, true}) {
        if (expanding) at.expand();
        for (auto& c : at.children)
            if (N* hit = findOne(c, key, expanding)) return hit;
    }
    return nullptr;
}

// For "weapon/weaponlv" the first round finds "weapon" and leaves "weaponlv", which the second
// round seeks below that node alone. A part that is not found makes `at` null, which ends the loop
// and is the result. An empty path gives the root.
template <class N>
N* findPath(N& root, std::string_view path) {
    N* at = &root;
    while (at && !path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // Below the current match, not the match itself (unless at the root).
        at = at == &root && root.key == part ? at : findBelow(*at, part);
        // With no slash left the path must be emptied explicitly: npos + 1 wraps to 0, and the
        // same part would be sought again without end. A trailing slash changes nothing, as the
        // rest after it is empty.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // Whoever asked for a node looks at what it holds.
    if (at) at->expand();
    return at;
}

// A node is expanded before its children are visited, so the pointers gathered are to nodes that
// the rest of the walk does not move. They point into the tree and hold as long as it is neither
// changed nor freed.
void collect(const Node& n, Kind kind, std::vector<const Node*>& out) {
    if (n.kind == kind) out.push_back(&n);
    n.expand();
    for (const auto& c : n.children) collect(c, kind, out);
}
// text2 counts only where text is empty: a tile titled "A" with the subtitle "B" is found by "A"
// and not by "B".
void collectText(const Node& n, std::string_view t, std::vector<const Node*>& out) {
    if (n.text == t || (n.text.empty() && !t.empty() && n.text2 == t)) out.push_back(&n);
    n.expand();
    for (const auto& c : n.children) collectText(c, t, out);
}

}  // namespace

// The const overload builds deferred content too, since expand() works on mutable members.
const Node* find(const Node& root, std::string_view key) { return findPath(root, key); }
Node* find(Node& root, std::string_view key) { return findPath(root, key); }

std::vector<const Node*> findAll(const Node& root, Kind kind) {
    std::vector<const Node*> out;
    collect(root, kind, out);
    return out;
}
std::vector<const Node*> findText(const Node& root, std::string_view text) {
    std::vector<const Node*> out;
    collectText(root, text, out);
    return out;
}
// Counts the root as well, so the result is at least 1. It can grow after a query that built
// deferred content.
std::size_t countNodes(const Node& root) {
    std::size_t n = 1;
    for (const auto& c : root.children) n += countNodes(c);
    return n;
}

// Expects a node made by gridRow(), whose value is the tier. Spans 6, 6, 4, 9 give row 0 columns 0
// and 6, then row 1 column 0, then row 2 column 0, because 4 + 9 passes 12. Cells keep their
// order, and a later small one does not fill a gap left earlier.
std::vector<GridSlot> gridPlace(const Node& gridRow) {
    auto tier = static_cast<std::size_t>(gridRow.value);
    // Keeps the index within the five spans of a cell.
    if (tier > 4) tier = 4;
    std::vector<GridSlot> out;
    int r = 0, used = 0;
    for (const auto& c : gridRow.children) {
        int span = c.spans[tier];
        // Also ensures that a cell fits an empty row, so the first cell stays in row 0 and no row
        // is left without cells.
        if (span < 1 || span > 12) span = 12;
        if (used + span > 12) {
            ++r;
            used = 0;
        }
        out.push_back({r, used, span});
        used += span;
    }
    return out;
}

// ---- Builders ----

Node text(std::string s, TextStyle st) {
    Node n;
    n.kind = Kind::Text;
    n.text = std::move(s);
    n.fg = st.color;
    n.fontSize = st.size;
    n.lineHeight = st.lineHeight;
    n.bold = st.bold;
    n.selectable = st.selectable;
    n.align = st.align;
    n.oneLine = st.oneLine;
    n.lang = st.lang;
    return n;
}

namespace {
// The part that boxes and cards share. The elevation is not carried over here; card() does that
// itself.
Node boxed(Kind kind, BoxStyle st) {
    Node n;
    n.kind = kind;
    n.width = st.width;
    n.height = st.height;
    n.bg = st.background;
    n.radius = st.radius;
    n.padding = st.padding;
    n.margin = st.margin;
    n.align = st.align;
    n.image = std::move(st.coverImage);
    n.clip = st.clip;
    n.fluid = st.fluid;
    return n;
}
// Serves rows, columns and stacks. Wraps fill their node themselves, as they also need a spacing
// between runs.
Node flex(Kind kind, Children children, FlexStyle st) {
    Node n;
    n.kind = kind;
    n.children = std::move(children.list);
    n.spacing = st.spacing;
    n.mainAlign = st.main;
    n.crossAlign = st.cross;
    return n;
}
Node single(Kind kind, Node child) {
    Node n;
    n.kind = kind;
    n.children.push_back(std::move(child));
    return n;
}
}  // namespace

Node box(BoxStyle st, Node child) {
    Node n = boxed(Kind::Box, std::move(st));
    n.children.push_back(std::move(child));
    return n;
}
Node box(BoxStyle st) { return boxed(Kind::Box, std::move(st)); }
Node card(BoxStyle st, Node child) {
    // Node has no field for elevation, so it travels in `value`.
    const float elevation = st.elevation;
    Node n = boxed(Kind::Card, std::move(st));
    n.value = elevation;
    n.children.push_back(std::move(child));
    return n;
}

Node row(Children children, FlexStyle st) { return flex(Kind::Row, std::move(children), st); }
Node column(Children children, FlexStyle st) { return flex(Kind::Column, std::move(children), st); }
Node stack(Children children) { return flex(Kind::Stack, std::move(children), {}); }

Node wrap(Children children, WrapStyle st) {
    Node n;
    n.kind = Kind::Wrap;
    n.children = std::move(children.list);
    n.spacing = st.spacing;
    n.runSpacing = st.runSpacing;
    n.crossAlign = st.cross;
    n.mainAlign = st.main;
    return n;
}

Node gap(float width, float height) {
    Node n;
    n.kind = Kind::Gap;
    n.width = width;
    n.height = height;
    return n;
}

Node fitDown(Node child, float width, float height) {
    Node n = single(Kind::FitDown, std::move(child));
    n.width = width;
    n.height = height;
    return n;
}

Node image(std::string path, ImageStyle st) {
    Node n;
    n.kind = Kind::Image;
    n.image = std::move(path);
    n.width = st.width;
    n.height = st.height;
    n.fit = st.fit;
    n.circle = st.circle;
    return n;
}

Node icon(std::string name, float size, Color color) {
    Node n;
    n.kind = Kind::Icon;
    n.icon = std::move(name);
    n.fontSize = size;
    n.fg = color;
    return n;
}

Node button(std::string key, std::string label, std::string iconName, ButtonStyle st, Action a) {
    Node n;
    n.kind = Kind::Button;
    n.key = std::move(key);
    n.text = std::move(label);
    n.icon = std::move(iconName);
    n.bg = st.background;
    n.fg = st.foreground;
    n.fg2 = st.outline;
    n.fontSize = st.labelSize;
    n.bold = st.bold;
    n.action = std::move(a);
    return n;
}

Node floatingButton(std::string key, std::string iconName, std::string tooltip, Color background, Action a) {
    Node n;
    n.kind = Kind::FloatingButton;
    n.key = std::move(key);
    n.icon = std::move(iconName);
    n.text2 = std::move(tooltip);
    n.bg = background;
    n.fg = kWhite;
    n.action = std::move(a);
    return n;
}

Node slider(std::string key, SliderSpec opts, Action a) {
    Node n;
    n.kind = Kind::Slider;
    n.key = std::move(key);
    // Stored as given, neither held to min..max nor moved to a stop, so that the label made below
    // tells the true number.
    n.value = opts.value;
    n.min = opts.min;
    n.max = opts.max;
    n.divisions = opts.divisions;
    n.stops = std::move(opts.stops);
    n.tenths = opts.tenths;
    n.fg = opts.active;
    n.fg2 = opts.inactive;
    n.showLabel = opts.showLabel;
    n.width = opts.width;
    // The label shows the stored value, not the thumb's position between stops.
    n.text = opts.label.empty() ? calc::fmt::plain(opts.value) : std::move(opts.label);
    n.action = std::move(a);
    return n;
}

Node dropDown(std::string key, std::vector<Item> items, int value, Action a, float width, float arrowSize) {
    Node n;
    n.kind = Kind::DropDown;
    n.key = std::move(key);
    n.items = std::move(items);
    // The picked item's own value, not its position in the list. A double holds a 32-bit int
    // exactly, so it can be compared with Item::value.
    n.value = value;
    n.width = width;
    n.fontSize = arrowSize;
    n.action = std::move(a);
    return n;
}

Node checkbox(std::string key, bool ticked, Color fill, Action a) {
    Node n;
    n.kind = Kind::Checkbox;
    n.key = std::move(key);
    // The state comes from the caller on each build, so a tick shows once the action has changed
    // what the caller passes here.
    n.selected = ticked;
    n.fg = fill;
    n.action = std::move(a);
    return n;
}

Node iconButton(std::string key, std::string iconName, float size, Color color, Color hover, Action a) {
    Node n;
    n.kind = Kind::IconButton;
    n.key = std::move(key);
    n.icon = std::move(iconName);
    n.fontSize = size;
    n.fg = color;
    n.fg2 = hover;
    n.action = std::move(a);
    return n;
}

Node numberField(std::string key, std::string textNow, Action a, float width, std::string label, int maxChars) {
    Node n;
    n.kind = Kind::NumberField;
    n.key = std::move(key);
    n.text = std::move(textNow);
    n.text2 = std::move(label);
    n.width = width;
    // A limit on characters, not on the number typed: min and max keep their defaults, so an
    // action that needs a range must apply it itself.
    n.divisions = maxChars;
    n.action = std::move(a);
    return n;
}

Node chip(std::string key, std::string label, ChipSpec opts, Action a) {
    Node n;
    n.kind = Kind::Chip;
    n.key = std::move(key);
    n.text = std::move(label);
    n.text2 = std::move(opts.tooltip);
    n.selected = opts.selected;
    n.choice = opts.choice;
    n.bg = opts.selectedColor;
    n.action = std::move(a);
    return n;
}

// The base of the other three section builders; a title style added here reaches them all.
Node expansion(std::string key, std::string title, bool initiallyExpanded, Children children, ExpansionStyle st) {
    Node n;
    n.kind = Kind::Expansion;
    n.key = std::move(key);
    n.text = std::move(title);
    n.expanded = initiallyExpanded;
    n.fg = st.titleColor;
    n.fontSize = st.titleSize;
    n.margin = st.titlePadding;
    n.padding = st.childrenPadding;
    n.lineHeight = st.titleLineHeight;
    n.selectable = st.selectableTitle;
    n.children = std::move(children.list);
    return n;
}

Node expansionTile(std::string key, Node title, bool initiallyExpanded, Children children, ExpansionStyle st) {
    // The title takes index 0 and moves the content up by one: content A, B becomes title, A, B.
    // Code that walks the children must look at titleChild to tell the title from the content.
    children.list.insert(children.list.begin(), std::move(title));
    Node n = expansion(std::move(key), {}, initiallyExpanded, std::move(children), st);
    n.titleChild = true;
    return n;
}

// Does not run `build`, even for a section that starts open: the children stay empty until
// expand() is called. The build is held by a shared pointer, so copying the node does not copy the
// function and what it captured.
Node lazyExpansion(std::string key, std::string title, bool initiallyExpanded, Build build, ExpansionStyle st) {
    Node n = expansion(std::move(key), std::move(title), initiallyExpanded, {}, st);
    n.deferred = std::make_shared<const Build>(std::move(build));
    return n;
}

// The title is already in place when the content is built, and expand() appends, so the title
// stays at index 0.
Node lazyExpansionTile(std::string key, Node title, bool initiallyExpanded, Build build, ExpansionStyle st) {
    Node n = expansionTile(std::move(key), std::move(title), initiallyExpanded, {}, st);
    n.deferred = std::make_shared<const Build>(std::move(build));
    return n;
}

Node hscroll(Node child) { return single(Kind::HScroll, std::move(child)); }
Node vscroll(Node child) { return single(Kind::VScroll, std::move(child)); }

Node bar(double width, Color color, float height) {
    Node n;
    n.kind = Kind::Bar;
    // Keeps the number as given, while the width below is cut at 0: -5 is stored as value -5 and
    // width 0. A negative width must not get through, as -1 in that field means a size taken from
    // the content or the parent.
    n.value = width;
    n.width = width > 0 ? static_cast<float>(width) : 0.0f;
    n.height = height;
    n.fg = color;
    return n;
}

Node tripleBar(double nonCrit, double expectation, double crit, Color cNonCrit, Color cExp, Color cCrit,
               float height) {
    Node n;
    n.kind = Kind::TripleBar;
    // The three lengths are stored as given, and the node's own width stays at its default of -1.
    n.value = nonCrit;
    n.value2 = expectation;
    n.value3 = crit;
    n.fg = cNonCrit;
    n.fg2 = cExp;
    n.fg3 = cCrit;
    n.height = height;
    return n;
}

Node strokeArea(std::string key, Node child, Action onPan) {
    Node n = single(Kind::StrokeArea, std::move(child));
    n.key = std::move(key);
    n.action = std::move(onPan);
    return n;
}

// The parts are told apart by position, so their order is fixed. The body is children[2] here but
// children[1] in the overload without drawer and floating button.
Node page(Node appBarNode, Node drawerNode, Node body, Node floating) {
    Node n;
    n.kind = Kind::Page;
    n.children.reserve(4);
    n.children.push_back(std::move(appBarNode));
    n.children.push_back(std::move(drawerNode));
    n.children.push_back(std::move(body));
    n.children.push_back(std::move(floating));
    return n;
}
Node page(Node appBarNode, Node body) {
    Node n;
    n.kind = Kind::Page;
    n.children.push_back(std::move(appBarNode));
    n.children.push_back(std::move(body));
    return n;
}

Node appBar(Node title, Color background) {
    Node n = single(Kind::AppBar, std::move(title));
    // The fixed key lets find() reach the bar by "appbar"; drawer() does the same with "drawer".
    n.key = "appbar";
    n.bg = background;
    return n;
}

Node drawer(Children entries) {
    Node n;
    n.kind = Kind::Drawer;
    n.key = "drawer";
    n.children = std::move(entries.list);
    return n;
}

Node drawerHeader(std::string name, std::string line2, std::string portrait, Color background) {
    Node n;
    n.kind = Kind::DrawerHeader;
    n.text = std::move(name);
    n.text2 = std::move(line2);
    n.image = std::move(portrait);
    n.bg = background;
    n.fg = kWhite;
    return n;
}

Node listTile(std::string key, ListTileSpec opts, Action a) {
    Node n;
    n.kind = Kind::ListTile;
    n.key = std::move(key);
    n.text = std::move(opts.title);
    n.text2 = std::move(opts.subtitle);
    n.fg2 = opts.subtitleColor;
    n.fontSize2 = opts.subtitleSize;
    // Icon and image are both passed on, without a choice between them if a caller sets both.
    n.icon = std::move(opts.leadingIcon);
    n.image = std::move(opts.leadingImage);
    n.dense = opts.dense;
    n.bold = opts.bold;
    n.bg = opts.background;
    n.action = std::move(a);
    return n;
}

Node gridRow(double windowWidth, Children cells) {
    Node n;
    n.kind = Kind::GridRow;
    // The tier is settled when the row is built, so a new window width takes effect with a newly
    // built row. A width of 800 gives Medium, stored as 2, and gridPlace() then reads spans[2] of
    // each cell. A cell that was given no spans has 12 in every tier and fills a row.
    n.value = static_cast<double>(tierFor(windowWidth));
    n.children = std::move(cells.list);
    return n;
}

Node dialog(std::string title, Children content) {
    Node n;
    n.kind = Kind::Dialog;
    n.text = std::move(title);
    n.children = std::move(content.list);
    return n;
}

Node busy() {
    Node n;
    n.kind = Kind::Busy;
    return n;
}

}  // namespace view
