#pragma once
// The store: one calculator state, the theme index and the locale, and the open
// roots (home page, dialogs, pages). update() runs the body, the compute phase,
// the layout of every open root and the render hook, once.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calc/state/state.h"
#include "view/env.h"
#include "view/node.h"
#include "view/services.h"

namespace view {

class Store {
public:
    // Facilities the application plugs in; every one may be left empty.
    struct Hooks {
        std::function<void(int)> saveThemeIndex;
        std::function<void(const Locale&)> saveLocale;
        // Loads a locale's table; may throw (the caller shows the error).
        std::function<Translator(const Locale&)> loadTranslator;
        // After every pass, with the store's roots laid out anew.
        std::function<void()> render;
    };

    enum class RootKind { Home, Dialog, Page };
    struct Root {
        int id = 0;
        RootKind kind = RootKind::Home;
        Layout layout;
        CloseHandler onClose;
        Node tree;
        Node previous;                     // the tree before the last pass; the renderer diffs against it
        std::shared_ptr<Context> context;  // what this root's actions are given; also its owner token
    };

    Store(Layout home, Services& services, Hooks hooks = {}, BuildSettings settings = {});
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Sets the start values without saving them (they were just read), then runs
    // the first pass. A theme index out of range gives 0; an unsupported locale English.
    void start(int themeIndex, const Locale& locale);
    void setViewport(double width, double height);  // runs a pass when it changed
    void setPlatform(Platform p) { env_.platform = p; }
    void setHomeLayout(Layout home);

    const calc::MyHomePageState& state() const { return *state_; }
    calc::MyHomePageState& mutableState() { return *state_; }  // set-up and benchmarks only
    int themeIndex() const { return themeIndex_; }
    const Locale& locale() const { return env_.locale; }
    const Env& env() const { return env_; }
    Services& services() { return services_; }
    const BuildSettings& settings() const { return settings_; }

    void update(const std::function<void(calc::MyHomePageState&)>& body);
    void setThemeIndex(int index);
    void setLocale(const Locale& l);
    // The rebuild trigger: a null text does nothing; any other text is stored and
    // the screen is laid out again.
    void setLabel(const std::optional<std::string>& text);

    void openDialog(Layout layout, CloseHandler onClose);
    void openPage(Layout layout);
    // Closes one root (not the home page); a dialog's close handler then runs.
    void closeRoot(int rootId, const std::optional<std::string>& result);

    const std::vector<Root>& roots() const { return roots_; }
    const Root* root(int id) const;
    const Node& home() const { return roots_.front().tree; }
    const Node& top() const { return roots_.back().tree; }

    // Runs a node's action as one event of the given root: an exception it
    // throws is logged, never passed on to the toolkit.
    void dispatch(int rootId, const Action& action, const Value& value);

    // One pass: compute phase, layout of every root, render hook.
    void pass();
    unsigned passCount() const { return passes_; }

private:
    class RootContext;
    friend class RootContext;
    void loadTranslator();
    void addRoot(RootKind kind, Layout layout, CloseHandler onClose);
    void runOrDefer();

    std::unique_ptr<calc::MyHomePageState> state_;
    Services& services_;
    Hooks hooks_;
    BuildSettings settings_;
    Translator translator_;
    Env env_;
    int themeIndex_ = kDefaultThemeIndex;
    std::vector<Root> roots_;
    std::vector<std::shared_ptr<Context>> retired_;  // closed roots' contexts, kept until the event ends
    int nextRootId_ = 0;
    int depth_ = 0;  // nesting of update bodies and dispatches
    bool started_ = false;
    bool pending_ = false;  // a pass is owed when the outermost one ends
    unsigned passes_ = 0;
};

}  // namespace view
