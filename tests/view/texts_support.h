#pragma once
// Checks that every shown text went through the translation lookup: lay out with a
// table whose texts are wrapped in [[ ]], then no letter may stand outside a mark.
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "calc/data/characters.h"
#include "view/node.h"
#include "view/translator.h"

namespace texts_test {

inline nlohmann::json langTable(const std::string& tag) {
    std::ifstream in(std::string(VC_SOURCE_DIR) + "/langs/" + tag + ".json");
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str());
}

inline view::Translator markedTranslator(const nlohmann::json& table) {
    std::map<std::string, std::string, std::less<>> m;
    for (auto it = table.begin(); it != table.end(); ++it)
        m[it.key()] = "[[" + it.value().get<std::string>() + "]]";
    return view::Translator(std::move(m));
}

// The ASCII letters of a text outside its marks.
inline std::string unmarkedLetters(const std::string& text) {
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

// Every text, tooltip and drop-down label below n with letters outside the marks;
// `shownAsIs` removes the pieces a screen shows untranslated on purpose.
inline void collectUnmarked(const view::Node& n, std::set<std::string>& out,
                            std::string (*shownAsIs)(std::string) = nullptr) {
    auto check = [&](const std::string& t) {
        if (!unmarkedLetters(shownAsIs ? shownAsIs(t) : t).empty()) out.insert(t);
    };
    check(n.text);
    check(n.text2);
    for (const view::Item& it : n.items) check(it.label);
    for (const view::Node& c : n.children) collectUnmarked(c, out, shownAsIs);
}

// The English table maps a text to itself; the title and the character keys are
// names, not English texts.
inline void expectEnglishIsIdentity(const nlohmann::json& en) {
    for (auto it = en.begin(); it != en.end(); ++it)
        if (it.key() != "title" && !calc::data::findCharacter(it.key()))
            EXPECT_EQ(it.value(), it.key()) << "English maps a key to itself";
}

}  // namespace texts_test
