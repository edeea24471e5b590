// Every text the four option sections show comes from the three translation
// tables: laid out with a table whose texts are marked, no letter may stand
// outside a mark, except the few pieces shown as they are.
#include <gtest/gtest.h>

#include "texts_support.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "calc/catalog/catalog.h"
#include "calc/data/characters.h"
#include "options_support.h"

using namespace options_test;

namespace {

// The pieces shown untranslated: amos's count labels and the "(cryo)" of the
// blizzard chip.
std::string shownAsIs(std::string text) {
    static const std::regex untranslated(R"(^0\.[1-5]s$|\(cryo\))");
    return std::regex_replace(text, untranslated, "");
}

}  // namespace

TEST(OptionsTexts, EveryShownTextIsInEachTable) {
    for (const char* tag : {"en", "zh-Hans-CN", "ja-JP"}) {
        const nlohmann::json table = texts_test::langTable(tag);
        view::testing::Harness h(view::buildHome, 1280, 800, texts_test::markedTranslator(table));
        std::set<std::string> missing;
        auto collect = [&] {
            for (const char* section :
                 {"section-weapon", "section-artifact", "section-usualbuffs", "section-manualadjusts"})
                texts_test::collectUnmarked(*h.find(section), missing, shownAsIs);
        };
        collect();
        for (const calc::WeaponEntry& w : calc::weaponCatalog()) {
            h.store.update([&](S& s) { calc::weaponstatcontrol(s, w.key); });
            collect();
        }
        for (const calc::SetEntry& set : calc::setCatalog()) {
            h.store.update([&](S& s) {
                calc::artifactstatcontrol(s, "A", set.key);
                calc::artifactstatcontrol(s, "B", set.key);
            });
            collect();
        }
        EXPECT_TRUE(missing.empty()) << tag << ": " << missing.size() << " texts, first: " << *missing.begin();
        if (std::string(tag) == "en") texts_test::expectEnglishIsIdentity(table);
    }
}
