// Every text the four option sections show comes from the three translation
// tables: laid out with a table whose texts are marked, no letter may stand
// outside a mark, except the few pieces shown as they are.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "calc/catalog/catalog.h"
#include "calc/data/characters.h"
#include "options_support.h"

using namespace options_test;

namespace {

nlohmann::json tableOf(const std::string& tag) {
    std::ifstream in(std::string(VC_SOURCE_DIR) + "/langs/" + tag + ".json");
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str());
}

view::Translator marked(const nlohmann::json& table) {
    std::map<std::string, std::string, std::less<>> m;
    for (auto it = table.begin(); it != table.end(); ++it) m[it.key()] = "[[" + it.value().get<std::string>() + "]]";
    return view::Translator(std::move(m));
}

// Letters outside the marks, after removing the pieces that are shown untranslated:
// amos's count labels and the "(cryo)" of the blizzard chip.
std::string unmarkedLetters(std::string text) {
    static const std::regex untranslated(R"(^0\.[1-5]s$|\(cryo\))");
    text = std::regex_replace(text, untranslated, "");
    std::string out;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "[[") == 0) { ++depth; ++i; continue; }
        if (text.compare(i, 2, "]]") == 0 && depth > 0) { --depth; ++i; continue; }
        const char c = text[i];
        if (depth == 0 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) out += c;
    }
    return out;
}

void collectUnmarked(const Node& n, std::set<std::string>& out) {
    for (const std::string* t : {&n.text, &n.text2})
        if (!unmarkedLetters(*t).empty()) out.insert(*t);
    for (const view::Item& it : n.items)
        if (!unmarkedLetters(it.label).empty()) out.insert(it.label);
    for (const Node& c : n.children) collectUnmarked(c, out);
}

}  // namespace

TEST(OptionsTexts, EveryShownTextIsInEachTable) {
    for (const char* tag : {"en", "zh-Hans-CN", "ja-JP"}) {
        const nlohmann::json table = tableOf(tag);
        view::testing::Harness h(view::buildHome, 1280, 800, marked(table));
        std::set<std::string> missing;
        auto collect = [&] {
            for (const char* section :
                 {"section-weapon", "section-artifact", "section-usualbuffs", "section-manualadjusts"})
                collectUnmarked(*h.find(section), missing);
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
        if (std::string(tag) == "en")
            for (auto it = table.begin(); it != table.end(); ++it)
                if (it.key() != "title" && !calc::data::findCharacter(it.key()))
                    EXPECT_EQ(it.value(), it.key()) << "English maps a key to itself";
    }
}
