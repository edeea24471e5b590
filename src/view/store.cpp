/*
 * Owns the state and the open roots, and turns changes into a fresh picture. A change to state,
 * theme, locale, size or roots ends in runOrDefer(): outside an action this runs pass() at once,
 * inside one it only sets pending_, and the outermost dispatch() runs a single pass at the end.
 * pass() recomputes, lays out the roots and then renders. start() has to come first, since
 * requests before it run no pass. Actions reach the store through their root's RootContext.
 * isWebUrl() stands apart and checks an address's scheme.
 */
#include "view/store.h"

#include <algorithm>
#include <exception>
#include <map>

#include "calc/engine/pipeline.h"

namespace view {

// What a root's actions see: the store, plus which root to close.
class Store::RootContext : public Context {
public:
    RootContext(Store& s, int id) : store_(s), id_(id) {}
    const calc::MyHomePageState& state() const override { return store_.state(); }
    void update(const std::function<void(calc::MyHomePageState&)>& body) override { store_.update(body); }
    int themeIndex() const override { return store_.themeIndex(); }
    void setThemeIndex(int index) override { store_.setThemeIndex(index); }
    const Locale& locale() const override { return store_.locale(); }
    void setLocale(const Locale& l) override { store_.setLocale(l); }
    const Env& env() const override { return store_.env(); }
    Services& services() override { return store_.services(); }
    void openDialog(Layout layout, CloseHandler onClose) override {
        store_.openDialog(std::move(layout), std::move(onClose));
    }
    void openPage(Layout layout) override { store_.openPage(std::move(layout)); }
    void close(const std::optional<std::string>& result) override {
        if (!closed_) store_.closeRoot(id_, result);
    }
    void setLabel(const std::optional<std::string>& text) override { store_.setLabel(text); }
    bool closed() const override { return closed_; }
    std::weak_ptr<void> owner() const override { return alive_; }
    // Dropping alive_ expires the weak pointers handed out by owner(), even though the context
    // itself may live on for a while.
    void markClosed() {
        closed_ = true;
        alive_.reset();
    }

protected:
    // A new key gets an empty slot, which keep() then fills. References into the map stay valid
    // when other keys are added.
    std::any& kept(const std::string& key) override { return kept_[key]; }

private:
    std::map<std::string, std::any> kept_;
    bool closed_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    Store& store_;
    int id_;
};

Store::Store(Layout home, Services& services, Hooks hooks, BuildSettings settings)
    : state_(std::make_unique<calc::MyHomePageState>()),
      services_(services),
      hooks_(std::move(hooks)),
      settings_(std::move(settings)) {
    // env_ points at members of this Store, so loadTranslator() can assign a new translator in
    // place and the pointer still holds.
    env_.translator = &translator_;
    env_.settings = &settings_;
    env_.locale = english();
    addRoot(RootKind::Home, std::move(home), {});
}

Store::~Store() = default;

// Ids only count up, so an action from an old tree cannot reach a newer root by mistake.
void Store::addRoot(RootKind kind, Layout layout, CloseHandler onClose) {
    Root r;
    r.id = nextRootId_++;
    r.kind = kind;
    r.layout = std::move(layout);
    r.onClose = std::move(onClose);
    r.context = std::make_shared<RootContext>(*this, r.id);
    roots_.push_back(std::move(r));
}

void Store::loadTranslator() {
    if (hooks_.loadTranslator) translator_ = hooks_.loadTranslator(env_.locale);
}

void Store::start(int themeIndex, const Locale& l) {
    themeIndex_ = isThemeIndex(themeIndex) ? themeIndex : kDefaultThemeIndex;
    env_.locale = isSupported(l) ? l : english();
    loadTranslator();
    started_ = true;
    pass();
}

void Store::setViewport(double width, double height) {
    if (width == env_.width && height == env_.height) return;
    env_.width = width;
    env_.height = height;
    runOrDefer();
}

void Store::setHomeLayout(Layout home) {
    roots_.front().layout = std::move(home);
    runOrDefer();
}

void Store::runOrDefer() {
    if (!started_) return;
    if (depth_ > 0) pending_ = true;
    else pass();
}

// Inside an action depth_ goes 1, 2, 1, so the pass waits for dispatch() and computed values stay
// old until then. Called from outside it goes 0, 1, 0, and the pass runs before this returns.
void Store::update(const std::function<void(calc::MyHomePageState&)>& body) {
    ++depth_;
    try {
        if (body) body(*state_);
    } catch (...) {
        // Has to come before runOrDefer(), which would otherwise only mark the pass as pending.
        --depth_;
        // The body may have written part of its change; show what the state is.
        runOrDefer();
        throw;
    }
    --depth_;
    runOrDefer();
}

void Store::setThemeIndex(int index) {
    if (!isThemeIndex(index)) index = kDefaultThemeIndex;
    themeIndex_ = index;
    if (hooks_.saveThemeIndex) hooks_.saveThemeIndex(index);
    runOrDefer();
}

void Store::setLocale(const Locale& l) {
    if (!isSupported(l) || l == env_.locale) return;
    Locale before = env_.locale;
    // Set first because loadTranslator() reads it, and put back if loading throws, so that locale
    // and translator still match.
    env_.locale = l;
    try {
        loadTranslator();
    } catch (...) {
        env_.locale = before;
        throw;
    }
    if (hooks_.saveLocale) hooks_.saveLocale(l);
    runOrDefer();
}

void Store::setLabel(const std::optional<std::string>& text) {
    if (!text) return;
    state_->_setLabel(text);
    runOrDefer();
}

void Store::openDialog(Layout layout, CloseHandler onClose) {
    addRoot(RootKind::Dialog, std::move(layout), std::move(onClose));
    runOrDefer();
}

void Store::openPage(Layout layout) {
    addRoot(RootKind::Page, std::move(layout), {});
    runOrDefer();
}

void Store::closeRoot(int rootId, const std::optional<std::string>& result) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const Root& r) { return r.id == rootId; });
    if (it == roots_.end() || it->kind == RootKind::Home) return;
    // Taken out of the list before the handler runs, since the handler may open or close roots
    // itself.
    Root closed = std::move(*it);
    roots_.erase(it);
    static_cast<RootContext&>(*closed.context).markClosed();
    // Code still running may hold a reference to this context, so it is kept until the outermost
    // action is done.
    retired_.push_back(closed.context);
    ++depth_;
    if (closed.onClose) {
        // The handler acts for the screen underneath.
        closed.onClose(*roots_.back().context, result);
    }
    --depth_;
    runOrDefer();
    if (depth_ == 0) retired_.clear();
}

const Store::Root* Store::root(int id) const {
    for (const auto& r : roots_)
        if (r.id == id) return &r;
    return nullptr;
}

void Store::dispatch(int rootId, const Action& action, const Value& value) {
    if (!action) return;
    const Root* r = root(rootId);
    if (!r) return;  // its root has closed meanwhile
    // The action may close its own root: this copy keeps the context alive, while `r` may no
    // longer be valid afterwards.
    std::shared_ptr<Context> ctx = r->context;
    ++depth_;
    try {
        action(*ctx, value);
    } catch (const std::exception& e) {
        // Logged and not passed on, so what the action changed before it failed is still shown
        // below.
        services_.log(std::string("action failed: ") + e.what());
    } catch (...) {
        services_.log("action failed");
    }
    --depth_;
    // A nested dispatch leaves this to the outermost one. An action that changed nothing costs no
    // layout.
    if (depth_ == 0) {
        if (pending_) pass();
        retired_.clear();
    }
}

void Store::pass() {
    pending_ = false;
    // Comes before the layouts, which read the computed values.
    calc::recompute(*state_, themeIndex_);
    env_.themeIndex = themeIndex_;
    env_.theme = themeFor(themeIndex_);
    for (auto& r : roots_) {
        // The last tree is kept beside the new one, and both are in place for each root before the
        // render hook runs.
        r.previous = std::move(r.tree);
        r.tree = r.layout ? r.layout(*state_, env_) : Node{};
    }
    ++passes_;
    if (hooks_.render) hooks_.render();
}

}  // namespace view

namespace view {

bool isWebUrl(std::string_view url) {
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (auto& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return out;
    };
    auto colon = url.find("://");
    if (colon == std::string_view::npos) return false;
    auto scheme = lower(url.substr(0, colon));
    return (scheme == "http" || scheme == "https") && url.size() > colon + 3;
}

}  // namespace view
