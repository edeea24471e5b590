// Every text the columns and the pickers show goes through the translation
// tables, and each of the three tables has it.
#include <gtest/gtest.h>

#include "calc/data/characters.h"

#include <cctype>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "view/columns_support.h"
#include "view/testing/harness.h"

namespace view {
namespace {

using testing::Harness;

std::string readTable(const std::string& tag) {
    std::ifstream in(std::string(VC_SOURCE_DIR) + "/langs/" + tag + ".json", std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

constexpr std::string_view kOpen = "[[", kClose = "]]";

// The English table with every text wrapped in markers, so a laid-out text shows
// which parts came from the table.
Translator markedEnglish() {
    std::map<std::string, std::string, std::less<>> entries;
    const auto en = nlohmann::json::parse(readTable("en"));
    for (const auto& [key, value] : en.items()) entries[key] = std::string(kOpen) + key + std::string(kClose);
    return Translator(std::move(entries));
}

// The keys marked in a text; `rest` gets what stands outside the markers.
std::vector<std::string> markedKeys(const std::string& text, std::string& rest) {
    std::vector<std::string> keys;
    std::size_t pos = 0;
    for (std::size_t open; (open = text.find(kOpen, pos)) != std::string::npos;) {
        const std::size_t close = text.find(kClose, open);
        if (close == std::string::npos) break;
        rest += text.substr(pos, open - pos);
        keys.push_back(text.substr(open + kOpen.size(), close - open - kOpen.size()));
        pos = close + kClose.size();
    }
    rest += text.substr(pos);
    return keys;
}

void collect(const Node& n, std::set<std::string>& texts) {
    if (n.kind == Kind::Text || n.kind == Kind::Dialog) texts.insert(n.text);
    for (const Item& i : n.items) texts.insert(i.label);
    for (const Node& c : n.children) collect(c, texts);
}

void switchAllOn(calc::MyHomePageState& s) {
    s.stat1atkpercentOn = s.stat1hppercentOn = s.stat1defpercentOn = s.stat1CRpercentOn = true;
    s.stat1CDpercentOn = s.stat1EMOn = s.stat1ERpercentOn = s.stat1atkOn = s.stat1hpOn = s.stat1defOn = true;
}

TEST(ColumnsTexts, EveryShownTextIsInAllThreeTables) {
    // Every character's weapon list, both set lists, the five sub-stat editors, the
    // prompt and a full summary card.
    std::set<std::string> texts;
    for (int theme = 0; theme < kThemeCount; ++theme) {
        Harness h(columns_test::columnsHome, 1280, 800, markedEnglish());
        h.store.setThemeIndex(theme);
        collect(h.home(), texts);
        h.store.update(switchAllOn);
        collect(h.home(), texts);
        for (const char* card : {"weaponcard", "setA", "setB", "piece1summary", "piece2summary", "piece3summary",
                                 "piece4summary", "piece5summary"}) {
            ASSERT_TRUE(h.fire(card));
            collect(h.top(), texts);
            h.store.closeRoot(h.store.roots().back().id, std::nullopt);
        }
    }

    std::set<std::string> keys;
    for (const std::string& t : texts) {
        std::string rest;
        for (std::string& k : markedKeys(t, rest)) keys.insert(std::move(k));
        bool letters = false;
        for (unsigned char c : rest) letters = letters || std::isalpha(c);
        EXPECT_FALSE(letters) << "shown without a translation: \"" << t << "\"";
    }
    EXPECT_GT(keys.size(), 100u);  // 48 weapons, 20 sets, labels

    const auto en = nlohmann::json::parse(readTable("en"));
    const Translator zh = Translator::fromJson(readTable("zh-Hans-CN"));
    const Translator ja = Translator::fromJson(readTable("ja-JP"));
    for (const std::string& k : keys) {
        // A character key stands for the character's English name; any other text for itself.
        const auto* character = calc::data::findCharacter(k);
        const std::string english = character ? std::string(character->en) : k;
        EXPECT_EQ(en.value(k, std::string()), english) << "the English table maps a text to itself";
        EXPECT_TRUE(zh.has(k)) << "zh-Hans-CN lacks \"" << k << "\"";
        EXPECT_TRUE(ja.has(k)) << "ja-JP lacks \"" << k << "\"";
    }
}

}  // namespace
}  // namespace view
