#pragma once
// A store with recording services, for tests that lay a screen out, fire a
// node's action and look at the tree again, without any toolkit.
#include <string_view>

#include "view/store.h"
#include "view/testing/recording_services.h"

namespace view::testing {

class Harness {
public:
    // Starts at theme 0 in English unless told otherwise; the translator, when
    // given, serves every locale; `settings` are the build's settings.
    explicit Harness(Layout home, double width = 1280, double height = 800,
                     std::optional<Translator> translator = std::nullopt, BuildSettings settings = {});

    RecordingServices services;
    Store store;

    const Node& home() const { return store.home(); }
    const Node& top() const { return store.top(); }
    // In the topmost root that holds the key (dialogs first, then the home page).
    const Node* find(std::string_view key) const;
    // Fires the action of the node with the key in the topmost root that holds it,
    // as a real event does. False when no such node or it has no action.
    bool fire(std::string_view key, const Value& value = {});
    // Fires the action of a node of the given root (tests that hold a node pointer).
    bool fire(int rootId, const Node& node, const Value& value = {});
    // Runs an action as an event of the home page (the handlers of its buttons and tiles).
    void runOnHome(const std::function<void(Context&)>& action);

    int savedThemeIndex = -1;  // last value the store saved, -1 for none
    std::optional<Locale> savedLocale;

private:
    std::optional<Translator> translator_;
};

}  // namespace view::testing
