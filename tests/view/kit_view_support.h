#pragma once
// Shared set-up of the kit view tests: a character's computed state, its damage
// items, and the check that every text it shows is in the three tables.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "panels_support.h"
#include "texts_support.h"
#include "view/kits/kit_view.h"

namespace kit_view_test {

using panels_test::S;
using Edit = std::function<void(S&)>;

inline std::vector<view::kits::PanelItem> items(view::kits::DamageCard card, const S& s) {
    return view::kits::kitDamageItems(card, s, panels_test::englishEnv());
}

// Every state of `edits`, laid out for the theme's character in each locale.
inline void expectTextsInEachTable(int theme, const std::vector<Edit>& edits) {
    for (const char* tag : {"en", "zh-Hans-CN", "ja-JP"}) {
        const nlohmann::json table = texts_test::langTable(tag);
        const view::Translator tr = texts_test::markedTranslator(table);
        view::Env env = panels_test::englishEnv();
        env.translator = &tr;
        std::set<std::string> missing;
        for (const Edit& edit : edits)
            texts_test::collectUnmarked(panels_test::panelsLayout(panels_test::computed(edit, theme), env), missing);
        EXPECT_TRUE(missing.empty()) << tag << ": " << missing.size() << " texts, first: " << *missing.begin();
    }
}

}  // namespace kit_view_test
