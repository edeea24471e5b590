// What tests and tools ask the renderer: the item made for a node key or key
// path, the key of an item, the popup and page on top, and whether anything
// still moves.
#include <QQuickItem>
#include <algorithm>
#include <functional>

#include "app/renderer.h"
#include "app/renderer_parts.h"

namespace app {
namespace {
using Comp = Renderer::Comp;
using RNode = Renderer::RNode;
}  // namespace

// The roots are searched from the first to the last, each node before its children, and the first
// node that made the item ends the search. An empty result has two meanings: no node holds the
// item, or the one that does has no key.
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

// Goes from the last root back, so a key used in two trees gives the later tree's item. The first
// node with the key decides, even when it has no item: the result is then nullptr and no further
// node is tried.
QQuickItem* Renderer::itemFor(std::string_view key) const {
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        if (it->tree)
            if (const RNode* r = findKey(*it->tree, key)) return r->item;
    return nullptr;
}

namespace {
// Matches of the path at or below r; `at` is r's own path.
void collectPath(const RNode& r, const std::string& at, std::string_view path, std::vector<Renderer::Match>& out) {
    // Without a slash, `head` is the whole path and this is its last part.
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& c : r.children) {
        // A node without a key adds nothing to the path, so what lies below it reads as if it hung
        // on its parent.
        std::string here = c->key.empty() ? at : at.empty() ? c->key : at + "/" + c->key;
        if (c->key == head) {
            if (slash == std::string_view::npos) {
                if (c->item) out.push_back({c->item, here});
            } else {
                collectPath(*c, here, path.substr(slash + 1), out);
            }
        }
        // Searching on with the whole path lets a part match at any depth: for "list/row", a row
        // inside a keyless box in the list is found as "list/row". It also reaches one item twice:
        // with a in a over b, "a/b" finds b from both a's, and itemsFor drops the repeat.
        collectPath(*c, here, path, out);
    }
}

bool anyMoving(const RNode& r, bool bars) {
    if (bars && r.item && (r.comp == Comp::Bar || r.comp == Comp::TripleBar) && r.item->property("moving").toBool())
        return true;
    if (r.item && r.comp == Comp::Scroll &&
        (r.item->property("moving").toBool() || r.item->property("gliding").toBool()))
        return true;
    // A popup is visible but not yet, or no longer, opened while its enter or exit transition
    // runs, so the two differ just then.
    if (r.popup && r.popup->property("visible").toBool() != r.popup->property("opened").toBool()) return true;
    if (r.popup && r.popup->property("settling").toBool()) return true;  // a drawer let go, sliding back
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
        // collectPath looks at children only, so the root's own key is matched here.
        if (!root.key.empty() && root.key == keyOrPath.substr(0, slash)) {
            if (slash == std::string_view::npos) {
                if (root.item) found.push_back({root.item, root.key});
            } else {
                collectPath(root, root.key, keyOrPath.substr(slash + 1), found);
            }
        }
        collectPath(root, root.key, keyOrPath, found);
        // An item already taken is skipped, which keeps the last root's matches first.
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
    // Only direct children of the last root count, and a closed drawer is passed over; drawerPopup
    // gives one whether open or not.
    for (const auto& c : top.children)
        if (c->comp == Comp::Drawer && c->popup && c->popup->property("visible").toBool()) return c->popup;
    return nullptr;
}

QQuickItem* Renderer::topPageItem() const {
    if (roots_.empty() || !roots_.back().tree) return nullptr;
    return roots_.back().tree->item;
}

// Asks every root, so movement in a tree under the top one counts too.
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

}  // namespace app
