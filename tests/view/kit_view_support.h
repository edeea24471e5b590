#pragma once
// Shared by the kit view tests: a character's damage items in English, and the
// check that everything the panels show for a state is in the three tables.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "panels_support.h"
#include "texts_support.h"
#include "view/kits/kit_view.h"

namespace kit_view_test {

using panels_test::S;

inline std::vector<view::kits::PanelItem> items(view::kits::DamageCard card, const S& s) {
    return view::kits::kitDamageItems(card, s, panels_test::englishEnv());
}

inline std::vector<std::string> childLabels(const view::kits::PanelItem& tile) {
    std::vector<std::string> out;
    for (const view::kits::DamageRow& r : tile.children) out.push_back(r.label);
    return out;
}

inline void expectEveryTextInTables(const S& s) {
    for (const char* tag : {"en", "zh-Hans-CN", "ja-JP"}) {
        const nlohmann::json table = texts_test::langTable(tag);
        const view::Translator tr = texts_test::markedTranslator(table);
        view::Env env = panels_test::englishEnv();
        env.translator = &tr;
        std::set<std::string> missing;
        texts_test::collectUnmarked(panels_test::panelsLayout(s, env), missing);
        EXPECT_TRUE(missing.empty()) << tag << ": " << missing.size() << " texts, first: " << *missing.begin();
    }
}

}  // namespace kit_view_test
