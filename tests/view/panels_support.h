#pragma once
// Shared set-up of the panel tests: a computed state, an English Env, and a home
// layout made of the panels under test only.
#include <string>
#include <vector>

#include "calc/engine/pipeline.h"
#include "calc/state/state.h"
#include "view/env.h"
#include "view/home/frame.h"
#include "view/home/slots.h"
#include "view/node.h"

namespace panels_test {

using S = calc::MyHomePageState;

inline view::Env englishEnv() {
    static const view::Translator translator;
    static const view::BuildSettings settings;
    view::Env env;
    env.translator = &translator;
    env.settings = &settings;
    return env;
}

// A fresh state after one pass for the theme's character (Ganyu by default),
// edited, then computed again.
template <class Edit>
S computed(Edit&& edit, int themeIndex = 0) {
    S s;
    calc::recompute(s, themeIndex);
    edit(s);
    calc::recompute(s, themeIndex);
    return s;
}
inline S computed() {
    return computed([](S&) {});
}

// The enemy cards, the reaction cards and the three damage cards of the current
// character, with the proc rows under the normal attacks.
inline view::Node panelsLayout(const S& s, const view::Env& env) {
    using namespace view::home;
    std::vector<view::Node> normal = normalAttackRows(s, env);
    for (view::Node& n : weaponProcRows(s, env)) normal.push_back(std::move(n));
    return view::column({reactionPanel(s, env), enemyResistancePanel(s, env), enemyDefencePanel(s, env),
                         panelCard("normalatkpanel", env.tr("Normal ATK DMG Panel"), std::move(normal)),
                         panelCard("skillpanel", env.tr("Elemental Skill Panel"), skillRows(s, env)),
                         panelCard("burstpanel", env.tr("Elemental Burst Panel"), burstRows(s, env)),
                         panelCard("talents", env.tr("Talents"), talentOptions(s, env)),
                         panelCard("constellation", env.tr("Constellation"), constellationOptions(s, env)),
                         elementalReactionsPanel(s, env)});
}

// The width of the non-critical bar of the first damage row under a node.
inline double ncBarWidth(const view::Node& n) {
    auto bars = view::findAll(n, view::Kind::TripleBar);
    return bars.empty() ? -1 : bars.front()->value;
}

// Every text under a node, depth-first, joined without separators.
inline std::string allText(const view::Node& n) {
    std::string out = n.text;
    for (const view::Node& c : n.children) out += allText(c);
    return out;
}

}  // namespace panels_test
