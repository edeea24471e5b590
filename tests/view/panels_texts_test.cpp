// Every text the panels show comes from the three translation tables: laid out
// with a table whose texts are marked, no letter may stand outside a mark.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "calc/catalog/catalog.h"
#include "calc/data/characters.h"
#include "panels_support.h"

using namespace panels_test;

namespace {

nlohmann::json tableOf(const std::string& tag) {
    std::ifstream in(std::string(VC_SOURCE_DIR) + "/langs/" + tag + ".json");
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str());
}

// Each text of the table wrapped in [[ ]], so a shown text can be checked for
// pieces that did not go through the lookup.
view::Translator marked(const nlohmann::json& table) {
    std::map<std::string, std::string, std::less<>> m;
    for (auto it = table.begin(); it != table.end(); ++it) m[it.key()] = "[[" + it.value().get<std::string>() + "]]";
    return view::Translator(std::move(m));
}

// The ASCII letters of a text outside its marks.
std::string unmarkedLetters(const std::string& text) {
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

void collectUnmarked(const view::Node& n, std::vector<std::string>& out) {
    for (const std::string* t : {&n.text, &n.text2})
        if (!unmarkedLetters(*t).empty()) out.push_back(*t);
    for (const view::Item& it : n.items)
        if (!unmarkedLetters(it.label).empty()) out.push_back(it.label);
    for (const view::Node& c : n.children) collectUnmarked(c, out);
}

}  // namespace

TEST(PanelsTexts, EveryShownTextIsInEachTable) {
    // States that bring out every row of the panels.
    const std::vector<std::function<void(S&)>> edits = {
        [](S& s) {
            s.manualEMOn = true;
            s.manualEM = 50;
            s.troupe2pOn = s.witch4pOn = s.thunderbird4pOn = s.elegyfortheendbuffOn = true;
            s.artifact3mainstatcat = 4;
            s.stat1EMOn = s.stat2EMOn = s.stat3EMOn = true;
            calc::weaponstatcontrol(s, "widsith");
            s.widsithsong = 3;
        },
        [](S& s) { calc::weaponstatcontrol(s, "skywardharp"); },
        [](S& s) { calc::weaponstatcontrol(s, "skywardblade"); },
        [](S& s) { calc::weaponstatcontrol(s, "skywardspine"); },
        [](S& s) { calc::weaponstatcontrol(s, "skywardpride"); },
        [](S& s) { calc::weaponstatcontrol(s, "skywardatlas"); },
        [](S& s) { calc::weaponstatcontrol(s, "snowtomb"); },
        [](S& s) { calc::weaponstatcontrol(s, "sealord"); },
        [](S& s) { calc::weaponstatcontrol(s, "theviridescenthunt"); },
        [](S& s) { calc::weaponstatcontrol(s, "dragonspine"); },
        [](S& s) { calc::weaponstatcontrol(s, "crescentpike"); },
    };
    for (const char* tag : {"en", "zh-Hans-CN", "ja-JP"}) {
        const nlohmann::json table = tableOf(tag);
        const view::Translator tr = marked(table);
        view::Env env = englishEnv();
        env.translator = &tr;
        std::vector<std::string> missing;
        for (const auto& edit : edits) collectUnmarked(panelsLayout(computed(edit), env), missing);
        EXPECT_TRUE(missing.empty()) << tag << ": " << missing.size() << " texts, first: " << missing.front();
        if (std::string(tag) == "en") {
            for (auto it = table.begin(); it != table.end(); ++it)
                // The title and the character keys are names, not English texts.
                if (it.key() != "title" && !calc::data::findCharacter(it.key())) EXPECT_EQ(it.value(), it.key()) << "English maps a key to itself";
        }
    }
}
