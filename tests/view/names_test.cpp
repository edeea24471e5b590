// One name per thing on one screen: where an option's text names a weapon passive,
// a talent or a constellation ("Name: what it does") and a panel legend names the
// same buff, both say it the same way in every table. The pairs come from what the
// screens show: every character with each weapon of its type and every option on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "calc/catalog/catalog.h"
#include "calc/data/characters.h"
#include "calc/state/registry.h"
#include "texts_support.h"
#include "view/home/home.h"
#include "view/panels/stats_basic.h"
#include "view/panels/stats_crit.h"
#include "view/panels/stats_damage.h"
#include "view/testing/harness.h"

namespace {

using S = calc::MyHomePageState;

constexpr char kOpen = '\x01', kClose = '\x02';

// A translator that shows each key between marks, so that a shown text tells
// which keys it was made of.
view::Translator revealingTranslator(const nlohmann::json& table) {
    std::map<std::string, std::string, std::less<>> m;
    for (auto it = table.begin(); it != table.end(); ++it) m[it.key()] = kOpen + it.key() + kClose;
    return view::Translator(std::move(m));
}

// The key a shown text begins with ("" when it begins with anything else).
std::string leadingKey(const std::string& text) {
    if (text.empty() || text.front() != kOpen) return {};
    const std::size_t end = text.find(kClose);
    return end == std::string::npos ? std::string() : text.substr(1, end - 1);
}

void collectLeadingKeys(const view::Node& n, std::set<std::string>& out) {
    if (n.kind == view::Kind::Text || n.kind == view::Kind::Chip)
        if (std::string k = leadingKey(n.text); !k.empty()) out.insert(std::move(k));
    for (const view::Node& c : n.children) collectLeadingKeys(c, out);
}

// Every option on and every stack count at least 1: all chips and legend entries show.
void everythingOn(S& s) {
    for (const calc::FieldInfo& f : calc::fieldRegistry()) {
        if (const auto* b = std::get_if<bool S::*>(&f.member); b && f.name.ends_with("On")) s.** b = true;
        if (const auto* i = std::get_if<int S::*>(&f.member); i && f.name.ends_with("stacks") && s.**i == 0)
            s.** i = 1;
    }
}

// An English name compared loosely: lower case, letters and digits only, without
// a possessive "'s"; the number a name may end in, apart.
struct Name {
    std::string base;
    std::string number;
};
Name looseName(std::string_view english) {
    std::string s;
    for (std::size_t i = 0; i < english.size(); ++i) {
        if (english.compare(i, 2, "'s") == 0) {
            ++i;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(english[i]);
        if (std::isalnum(c)) s += static_cast<char>(std::tolower(c));
    }
    std::size_t cut = s.size();
    while (cut > 0 && std::isdigit(static_cast<unsigned char>(s[cut - 1]))) --cut;
    return {s.substr(0, cut), s.substr(cut)};
}

// At most one letter apart (a misspelt key still names the same thing).
bool nearlyEqual(const std::string& a, const std::string& b) {
    if (a == b) return true;
    if (a.size() < 6 || (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > 1) return false;
    std::size_t i = 0, j = 0, edits = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i] == b[j]) {
            ++i, ++j;
            continue;
        }
        if (++edits > 1) return false;
        if (a.size() > b.size()) ++i;
        else if (b.size() > a.size()) ++j;
        else ++i, ++j;
    }
    return edits + (a.size() - i) + (b.size() - j) <= 1;
}

// Whether the option text `described` ("Name: what it does") names what `name` names.
bool namesTheSame(const std::string& name, const std::string& described) {
    const Name n = looseName(name);
    for (std::size_t colon = described.find(':'); colon != std::string::npos;
         colon = described.find(':', colon + 1)) {
        const Name d = looseName(std::string_view(described).substr(0, colon));
        if (nearlyEqual(n.base, d.base) && (n.number == d.number || n.number.empty() || d.number.empty()))
            return true;
    }
    return false;
}

// A translated name without the number it may end in.
std::string withoutNumber(std::string s) {
    while (!s.empty() && s.back() >= '0' && s.back() <= '9') s.pop_back();
    return s;
}

// Whether the translated option text begins with the translated name (the
// number it may end in aside), followed by a colon, a space, a bracket or nothing.
bool beginsWithName(const std::string& described, const std::string& name) {
    const std::string stem = withoutNumber(name);
    if (described.compare(0, stem.size(), stem) != 0) return false;
    std::size_t at = stem.size();
    while (at < described.size() && described[at] >= '0' && described[at] <= '9') ++at;
    if (at == described.size()) return true;
    for (const char* next : {":", "：", " ", "(", "（"})
        if (described.compare(at, std::strlen(next), next) == 0) return true;
    return false;
}

// A set bonus's legend entry is named after its set; options never describe a set
// as "Name: effect", and a weapon passive may share a set's English word.
bool namesASet(const nlohmann::json& table, const std::string& translated) {
    for (const calc::SetEntry& set : calc::setCatalog()) {
        const std::string setName = table.value(std::string(set.name), std::string(set.name));
        if (translated.compare(0, setName.size(), setName) == 0) return true;
    }
    return false;
}

// The names of the entries in the three stat panels' legends (their leading keys).
void collectLegendNames(const S& s, const view::Env& env, std::set<std::string>& out) {
    using namespace view::panels;
    for (auto* model : {&basicPanelModel, &critPanelModel, &damageplusPanelModel})
        for (const StatBlock& b : model(s, env))
            for (const StatEntry& e : b.legend)
                if (std::string k = leadingKey(e.label); !k.empty()) out.insert(std::move(k));
}

// Every character with each weapon of its type and every option on: calls `look`
// with the harness after each.
template <class Look>
void forEveryScreen(view::testing::Harness& h, Look&& look) {
    for (int theme = 0; theme < calc::data::kThemeCount; ++theme) {
        h.store.setThemeIndex(theme);
        const auto* who = calc::data::findCharacter(calc::data::themecharacter(theme));
        ASSERT_NE(who, nullptr);
        for (const calc::WeaponEntry& w : calc::weaponCatalog()) {
            if (w.type != who->wtype) continue;
            h.store.update([&](S& s) {
                calc::weaponstatcontrol(s, w.key);
                everythingOn(s);
            });
            look(h);
        }
    }
}

TEST(Names, AnOptionAndALegendNameTheSameBuffAlike) {
    const nlohmann::json en = texts_test::langTable("en");
    view::testing::Harness h(view::buildHome, 1920, 1080, revealingTranslator(en));

    // Pairs of (name key, option key) shown together on one screen.
    std::set<std::pair<std::string, std::string>> pairs;
    forEveryScreen(h, [&](view::testing::Harness& h) {
        std::set<std::string> shown, names;
        collectLeadingKeys(h.home(), shown);
        collectLegendNames(h.store.state(), h.store.env(), names);
        for (const std::string& described : shown) {
            if (described.find(':') == std::string::npos) continue;
            for (const std::string& name : names)
                if (namesTheSame(name, described)) pairs.insert({name, described});
        }
    });
    // The sweep reaches the buffs that have both (a weapon passive, a talent, a
    // constellation); far fewer would mean the pairing broke.
    EXPECT_GT(pairs.size(), 30u);

    // English shows the keys as they stand, which differ only in case and hyphens.
    for (const char* tag : {"zh-Hans-CN", "ja-JP"}) {
        const nlohmann::json table = texts_test::langTable(tag);
        for (const auto& [name, described] : pairs) {
            if (namesASet(table, table.value(name, name))) continue;
            EXPECT_TRUE(beginsWithName(table.value(described, described), table.value(name, name)))
                << tag << ": the option \"" << table.value(described, described) << "\" and the legend \""
                << table.value(name, name) << "\" (keys \"" << described << "\" and \"" << name << "\")";
        }
    }
}

}  // namespace

namespace {

// Whether every bracket closes with its own width: ( with ), （ with ）.
bool bracketsMatch(const std::string& text) {
    std::string open;  // 'h' half-width, 'f' full-width
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') open += 'h';
        else if (text.compare(i, 3, "（") == 0) open += 'f';
        else if (text[i] == ')' || text.compare(i, 3, "）") == 0) {
            const char want = text[i] == ')' ? 'h' : 'f';
            if (open.empty() || open.back() != want) return false;
            open.pop_back();
        }
    }
    return open.empty();
}

void collectBroken(const view::Node& n, std::set<std::string>& out) {
    for (const std::string* t : {&n.text, &n.text2})
        if (!bracketsMatch(*t)) out.insert(*t);
    for (const view::Item& it : n.items)
        if (!bracketsMatch(it.label)) out.insert(it.label);
    for (const view::Node& c : n.children) collectBroken(c, out);
}

TEST(ShownTexts, EveryBracketClosesWithItsOwnWidth) {
    for (const char* tag : {"en", "zh-Hans-CN", "ja-JP"}) {
        const nlohmann::json table = texts_test::langTable(tag);
        view::testing::Harness h(view::buildHome, 1920, 1080, view::Translator::fromJson(table.dump()));
        std::set<std::string> broken;
        forEveryScreen(h, [&](view::testing::Harness& h) { collectBroken(h.home(), broken); });
        EXPECT_TRUE(broken.empty()) << tag << ": " << broken.size() << " texts, first: " << *broken.begin();
    }
}

}  // namespace
