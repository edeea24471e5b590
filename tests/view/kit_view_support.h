#pragma once
// Shared by the kit view tests: a character's damage items in English, and the
// check that everything the panels show is in the three tables.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "panels_support.h"
#include "texts_support.h"
#include "view/kits/kit_view.h"

namespace kit_view_test {

using panels_test::S;
using Edit = std::function<void(S&)>;

inline std::vector<view::kits::PanelItem> items(view::kits::DamageCard card, const S& s) {
    return view::kits::kitDamageItems(card, s, panels_test::englishEnv());
}

inline std::vector<std::string> childLabels(const view::kits::PanelItem& tile) {
    std::vector<std::string> out;
    for (const view::kits::DamageRow& r : tile.children) out.push_back(r.label);
    return out;
}

// The panels of each state, laid out in each locale with marked tables.
inline void expectTextsInEachTable(const std::vector<S>& states) {
    for (const char* tag : {"en", "zh-Hans-CN", "ja-JP"}) {
        const nlohmann::json table = texts_test::langTable(tag);
        const view::Translator tr = texts_test::markedTranslator(table);
        view::Env env = panels_test::englishEnv();
        env.translator = &tr;
        std::set<std::string> missing;
        for (const S& s : states) texts_test::collectUnmarked(panels_test::panelsLayout(s, env), missing);
        EXPECT_TRUE(missing.empty()) << tag << ": " << missing.size() << " texts, first: " << *missing.begin();
    }
}

inline void expectEveryTextInTables(const S& s) { expectTextsInEachTable({s}); }

// Every state of `edits`, computed for the theme's character.
inline void expectTextsInEachTable(int theme, const std::vector<Edit>& edits) {
    std::vector<S> states;
    for (const Edit& edit : edits) states.push_back(panels_test::computed(edit, theme));
    expectTextsInEachTable(states);
}

}  // namespace kit_view_test
