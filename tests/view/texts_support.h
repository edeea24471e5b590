#pragma once
// Checks that every shown text went through the translation lookup: lay out with a
// table whose texts are wrapped in [[ ]], then no letter may stand outside a mark.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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
    for (auto it = table.begin(); it != table.end(); ++it) m[it.key()] = "[[" + it.value().get<std::string>() + "]]";
    return view::Translator(std::move(m));
}

// The ASCII letters of a text outside its marks.
inline std::string unmarkedLetters(const std::string& text) {
    std::string out;
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "[[") == 0) {
            ++depth;
            ++i;
            continue;
        }
        if (text.compare(i, 2, "]]") == 0 && depth > 0) {
            --depth;
            ++i;
            continue;
        }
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

// Edits (insert, delete, change, swap of neighbours) between two texts, ignoring
// case; stops counting above `limit`.
inline std::size_t editsApart(const std::string& a, const std::string& b, std::size_t limit) {
    auto low = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const std::size_t n = a.size(), m = b.size();
    if ((n > m ? n - m : m - n) > limit) return limit + 1;
    std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
    for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t cost = low(a[i - 1]) == low(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && low(a[i - 1]) == low(b[j - 2]) && low(a[i - 2]) == low(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[n][m];
}

// The English table maps a text to itself, except: the title and the character
// keys (names, not English texts); a key with a plain misspelling, shown spelt
// right (at most two edits); and a key that only parts two meanings of one
// English text, shown as that text (itself a key).
inline void expectEnglishIsIdentity(const nlohmann::json& en) {
    for (auto it = en.begin(); it != en.end(); ++it) {
        const std::string& key = it.key();
        const std::string value = it.value().get<std::string>();
        if (key == "title" || calc::data::findCharacter(key) || value == key) continue;
        const bool respelt = editsApart(key, value, 2) <= 2;
        const bool sharedText = en.contains(value) && en[value] == value;
        EXPECT_TRUE(respelt || sharedText) << "English maps \"" << key << "\" to \"" << value << "\"";
    }
}

}  // namespace texts_test
