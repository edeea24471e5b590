#pragma once
// Shared set-up of the options tests: the real home screen in a harness, and
// ways to press its option controls and compare trees.
#include <stdexcept>
#include <string>
#include <vector>

#include "panels_support.h"
#include "view/home/home.h"
#include "view/testing/harness.h"

namespace options_test {

using panels_test::computed;
using panels_test::englishEnv;
using S = calc::MyHomePageState;
using view::Node;

// The home screen at 1280 x 800, English, theme 0 (Ganyu) unless told otherwise.
struct Home {
    explicit Home(int themeIndex = 0) {
        if (themeIndex != 0) h.store.setThemeIndex(themeIndex);
    }
    view::testing::Harness h{view::buildHome};

    const S& state() const { return h.store.state(); }
    void edit(const std::function<void(S&)>& body) { h.store.update(body); }

    const Node& at(const std::string& path) const {
        const Node* n = h.find(path);
        if (n == nullptr) throw std::runtime_error("no node " + path);
        return *n;
    }
    bool has(const std::string& path) const { return h.find(path) != nullptr; }

    // Fires the control at the path; the number of passes it ran.
    unsigned press(const std::string& path, const view::Value& v = {}) {
        const unsigned before = h.store.passCount();
        if (!h.fire(path, v)) throw std::runtime_error("no action at " + path);
        return h.store.passCount() - before;
    }
};

// Every property of every node, children in order; actions are not compared.
inline bool sameTree(const Node& a, const Node& b) {
    if (!a.samePropsAs(b) || a.children.size() != b.children.size()) return false;
    for (std::size_t i = 0; i < a.children.size(); ++i)
        if (!sameTree(a.children[i], b.children[i])) return false;
    return true;
}

// The texts of the chips under a node, depth-first.
inline std::vector<std::string> chipLabels(const Node& n) {
    std::vector<std::string> out;
    for (const Node* c : view::findAll(n, view::Kind::Chip)) out.push_back(c->text);
    return out;
}

}  // namespace options_test
