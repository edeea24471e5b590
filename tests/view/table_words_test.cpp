// The Chinese and Japanese tables say one thing one way: one form for a
// constellation, one word for stacks, one name for a set and for a stat, and
// full-width colons and commas inside their sentences.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "calc/catalog/catalog.h"
#include "texts_support.h"

namespace {

// Loads both translation tables with texts_test::langTable and searches their keys and values for
// wording that strays from one agreed form. The tests loop over kLanguages and share no state, so
// they can run in any order. Where a test looks up a fixed key, it goes through tr, which returns
// the key itself when the table lacks it. Failure messages begin with the language tag, and those
// about a single entry add its key and value, so the line to change in the table can be found
// directly.
struct Language {
    const char* tag;
    const char* stacks;           // the one word for stacks
    const char* otherStackWords;  // nouns that must not stand in for it (a regex; "" for none)
};
// In Japanese, 重 is refused only straight after a digit, as in 3重, so other words containing that
// character pass.
const Language kLanguages[] = {
    {"zh-Hans-CN", "层", ""},
    {"ja-JP", "スタック", "層|重ね数|\\d重"},
};

std::string tr(const nlohmann::json& table, const std::string& key) { return table.value(key, key); }

// The code points of a UTF-8 text.
std::u32string codePoints(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask drops the length bits of the lead byte. 层 is E5 B1 82: n is 3, E5 & 0F gives 5,
        // and the two following bytes add six bits apiece, giving 5C42.
        char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        // The bound on i + k keeps a sequence cut off at the end of the text from being read past
        // its last byte.
        for (int k = 1; k < n && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
        out += cp;
        i += n;
    }
    return out;
}

// Kana, Han and the full-width forms.
bool isCjk(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

TEST(TableWords, ColonsAndCommasNextToChineseOrJapaneseAreFullWidth) {
    for (const Language& l : kLanguages) {
        const nlohmann::json table = texts_test::langTable(l.tag);
        for (auto it = table.begin(); it != table.end(); ++it) {
            const std::u32string v = codePoints(it.value().get<std::string>());
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (v[i] != U':' && v[i] != U',') continue;
                // One space on either side is stepped over, so a half-width colon still counts as
                // next to a Han character when a space parts them. `before` is the end of the text
                // on the left, hence the reads at before - 1.
                std::size_t before = i, after = i + 1;
                if (before > 0 && v[before - 1] == U' ') --before;
                if (after < v.size() && v[after] == U' ') ++after;
                const bool cjkBefore = before > 0 && isCjk(v[before - 1]);
                const bool cjkAfter = after < v.size() && isCjk(v[after]);
                EXPECT_FALSE(cjkBefore || cjkAfter) << l.tag << ": \"" << it.key() << "\" -> " << it.value();
            }
        }
    }
}

TEST(TableWords, EveryConstellationTakesTheSameForm) {
    // The form is the one "Constellation1" takes, with the other number.
    const std::regex numbered("(?:constellation|\\bC)([1-6])", std::regex::icase);
    for (const Language& l : kLanguages) {
        const nlohmann::json table = texts_test::langTable(l.tag);
        const std::string first = tr(table, "Constellation1");
        const std::size_t digit = first.find('1');
        // Without a digit to swap, the replace below would get npos and throw.
        ASSERT_NE(digit, std::string::npos) << l.tag;
        for (auto it = table.begin(); it != table.end(); ++it) {
            std::smatch m;
            if (!std::regex_search(it.key(), m, numbered)) continue;
            std::string form = first;
            // One character replaces one, so the rest of the form stays: a key with C4 must
            // contain the first form with 4 where its 1 stood.
            form.replace(digit, 1, m[1].str());
            EXPECT_NE(it.value().get<std::string>().find(form), std::string::npos)
                << l.tag << ": \"" << it.key() << "\" -> \"" << it.value().get<std::string>() << "\" lacks " << form;
        }
    }
}

TEST(TableWords, StacksAreCalledOneWay) {
    for (const Language& l : kLanguages) {
        const nlohmann::json table = texts_test::langTable(l.tag);
        const std::regex others(l.otherStackWords);
        for (auto it = table.begin(); it != table.end(); ++it) {
            const std::string value = it.value().get<std::string>();
            if (std::regex_search(it.key(), std::regex("stack", std::regex::icase))) {
                EXPECT_NE(value.find(l.stacks), std::string::npos)
                    << l.tag << ": \"" << it.key() << "\" -> " << value;
            }
            // An empty pattern matches any text, so a language without other words must skip this
            // search.
            if (*l.otherStackWords) {
                EXPECT_FALSE(std::regex_search(value, others)) << l.tag << ": \"" << it.key() << "\" -> " << value;
            }
        }
    }
}

TEST(TableWords, ASetIsNamedAsInItsPicker) {
    // The picker's name of a set begins every text about that set's bonuses.
    for (const Language& l : kLanguages) {
        const nlohmann::json table = texts_test::langTable(l.tag);
        for (const calc::SetEntry& set : calc::setCatalog()) {
            const std::string name(set.name), shown = tr(table, name);
            // The set's own key is left out, and the longer keys that start with it must have
            // values starting with its shown name.
            for (auto it = table.begin(); it != table.end(); ++it)
                if (it.key() != name && it.key().starts_with(name)) {
                    EXPECT_TRUE(it.value().get<std::string>().starts_with(shown))
                        << l.tag << ": \"" << it.key() << "\" -> " << it.value() << ", the set is " << shown;
                }
        }
    }
}

TEST(TableWords, OneStatOneName) {
    // Keys the screens use for the same stat.
    const std::pair<const char*, const char*> same[] = {
        {"Damage Bonus", "DMG Bonus"},
        {"Cryo DMG", "Cryo Damage"},
        {"Anemo DMG", "Anemo Damage"},
        {"Geo DMG", "Geo Damage"},
        {"Crit Rate", "Critical Rate"},
        {"Crit Damage", "Critical Damage"},
        {"Normal Attack DMG", "Normal Attack Damage"},
        {"Charged Attack DMG", "Charged Attack Damage"},
        {"Elemental Skill DMG", "Elemental Skill Damage"},
        {"Elemental Burst DMG", "Elemental Burst Damage"},
    };
    for (const Language& l : kLanguages) {
        const nlohmann::json table = texts_test::langTable(l.tag);
        // If both keys are missing, tr returns two different keys and the pair fails, so a pair
        // cannot pass by being absent.
        for (const auto& [a, b] : same) EXPECT_EQ(tr(table, a), tr(table, b)) << l.tag << ": " << a << " / " << b;
    }
}

}  // namespace
