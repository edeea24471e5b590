/*
 * Drives a Store for tests: hooks record the theme and locale it saves, nodes are found by key in
 * its roots, and their actions are dispatched as events would be.
 */
#include "view/testing/harness.h"

namespace view::testing {

Harness::Harness(Layout home, double width, double height, std::optional<Translator> translator,
                 BuildSettings settings)
    : store(std::move(home), services,
            Store::Hooks{[this](int i) { savedThemeIndex = i; },
                         [this](const Locale& l) { savedLocale = l; },
                         [this](const Locale&) { return translator_.value_or(Translator{}); },
                         {}},
            std::move(settings)),
      translator_(std::move(translator)) {
    // The hooks use members declared after store, so the start waits for the constructor's body,
    // when those members are initialised.
    store.setViewport(width, height);
    store.start(kDefaultThemeIndex, english());
}

const Node* Harness::find(std::string_view key) const {
    const auto& roots = store.roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (const Node* n = view::find(it->tree, key)) return n;
    return nullptr;
}

bool Harness::fire(std::string_view key, const Value& value) {
    const auto& roots = store.roots();
    // Same order as in find, last root first, but the root's id is needed too, since dispatch
    // takes it.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if (const Node* n = view::find(it->tree, key)) return fire(it->id, *n, value);
    return false;
}

bool Harness::fire(int rootId, const Node& node, const Value& value) {
    if (!node.action) return false;
    // The tree is replaced by the pass the action triggers: keep the action alive.
    Action a = node.action;
    store.dispatch(rootId, a, value);
    return true;
}

void Harness::runOnHome(const std::function<void(Context&)>& action) {
    // The action is captured by copy and the event's value, empty here, is dropped.
    store.dispatch(store.roots().front().id, [action](Context& ctx, const Value&) { action(ctx); }, {});
}

}  // namespace view::testing
