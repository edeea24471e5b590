// Reading a build text back: round trips, the order and side effects of storing,
// and the values a check lets through.
#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>

#include "calc/catalog/catalog.h"
#include "calc/data/characters.h"
#include "calc/engine/pipeline.h"
#include "share/buildimport.h"
#include "share/buildtext.h"
#include "share/keytables.h"

namespace {

using calc::FieldInfo;
using calc::FieldKind;
using calc::MyHomePageState;
using nlohmann::json;

// A value of the field's kind that differs from `now` and that the check
// accepts; `seed` varies it from field to field.
calc::BuildValue otherValue(const FieldInfo& f, const calc::BuildValue& now, int seed) {
    switch (f.kind) {
    case FieldKind::Bool: return !std::get<bool>(now);
    case FieldKind::Double: return std::get<double>(now) + 0.1 * (seed % 50) + 1.25;
    case FieldKind::Int: {
        std::vector<int> ok;
        for (int v = -20; v <= 3000; ++v)
            if (const auto r = share::rangeOf(f.buildKey); v != std::get<int>(now) && (!r || share::inRange(*r, v)))
                ok.push_back(v);
        return ok[static_cast<std::size_t>(seed * 7919) % ok.size()];
    }
    case FieldKind::Text: {
        if (f.buildKey == "weapon") {
            const auto w = calc::weaponCatalog();
            std::string key(w[seed % w.size()].key);
            return key == std::get<std::string>(now) ? std::string("bow") : key;
        }
        const auto sets = calc::setCatalog();
        std::string key(sets[seed % sets.size()].key);
        return key == std::get<std::string>(now) ? std::string("nosuchset") : key;
    }
    default: throw std::logic_error("not a build kind");
    }
}

// Sets every build field but the character to another accepted value.
void changeEverything(MyHomePageState& s, int seed) {
    const calc::BuildMap now = calc::exportdata(s);
    const auto fields = calc::buildTextFields();
    for (std::size_t i = 1; i < fields.size(); ++i)
        share::storeField(s, *fields[i], otherValue(*fields[i], now[i].second, seed + fields[i]->buildIndex));
}

share::CheckedBuild check(std::string_view text) {
    share::BuildCheck c = share::checkBuildText(text);
    EXPECT_EQ(c.error, "");
    if (!c.build) throw std::runtime_error("refused: " + c.error);
    return *c.build;
}

TEST(BuildImport, EveryCharacterRoundTripsAllFields) {
    for (std::string_view character : calc::data::themecharacters()) {
        MyHomePageState s;
        s.currentcharacter = character;
        changeEverything(s, 1);
        const std::string exported = share::buildText(s);

        MyHomePageState other;
        changeEverything(other, 2);
        const share::CheckedBuild b = check(exported);
        EXPECT_EQ(b.themeIndex, calc::data::findCharacter(character)->color);
        share::applyBuild(other, b);
        EXPECT_EQ(share::buildText(other), exported) << character;
        // The computation can look every imported value up.
        calc::recompute(other, b.themeIndex);
        EXPECT_EQ(share::buildText(other), exported) << character << " after a pass";
    }
}

TEST(BuildImport, CatalogsTextFieldsAndTickCountsFollowTheImport) {
    MyHomePageState src;
    src.weapon = "primordialjadewingedspear";  // longer than a short string's buffer
    src.artifactAselect = src.artifactBselect = "witch";
    src.kazuhaem = 960;
    src.manualEM = -40;
    src.stat2CRpercentOn = src.stat2CDpercentOn = src.stat2EMOn = true;
    src.stat5atkOn = true;
    const std::string text = share::buildText(src);

    MyHomePageState s;
    s.stat2count = 4;  // stale: the editor counted switches this text turns off
    s.blizzardfrozenOn = true;
    share::applyBuild(s, check(text));
    EXPECT_TRUE(s.manualset);
    EXPECT_EQ(s.weapon, "primordialjadewingedspear");
    EXPECT_FALSE(s.weaponatkmap.empty());
    EXPECT_NE(*s.weaponatkmap.find(90), 0) << "the weapon catalog ran for the imported weapon";
    EXPECT_FALSE(s.blizzard2pOn);
    EXPECT_FALSE(s.blizzardfrozenOn) << "the set flags are derived from the imported slots";
    EXPECT_TRUE(s.witch4pOn);
    EXPECT_EQ(s.kazuhaemcontroller.text, "960");
    EXPECT_EQ(s.manualEMcontroller.text, "-40");
    EXPECT_EQ(s.stat1count, 0);
    EXPECT_EQ(s.stat2count, 3);
    EXPECT_EQ(s.stat5count, 1);
}

TEST(BuildImport, AmountsNoTableLooksUpAreStoredAsTheyCome) {
    // Every switch on, so that the pass after the import sums them all.
    json base = json::parse(share::buildText(MyHomePageState{}));
    for (auto& [key, value] : base.items())
        if (value.is_boolean()) value = true;
    for (const int v : {INT_MAX, INT_MIN, 1000001, -1000001}) {
        json doc = base;
        std::vector<const FieldInfo*> amounts;
        for (const FieldInfo* f : calc::buildTextFields())
            if (f->kind == FieldKind::Int && !share::rangeOf(f->buildKey)) {
                doc[std::string(f->buildKey)] = v;
                amounts.push_back(f);
            }
        MyHomePageState s;
        share::applyBuild(s, check(doc.dump()));
        for (const FieldInfo* f : amounts) {
            EXPECT_EQ(s.*std::get<int MyHomePageState::*>(f->member), v) << f->name;
            if (const FieldInfo* text = f->linked.empty() ? nullptr : calc::findField(f->linked)) {
                EXPECT_EQ((s.*std::get<calc::TextController MyHomePageState::*>(text->member)).text,
                          std::to_string(v))
                    << text->name;
            }
        }
        const std::string imported = share::buildText(s);
        calc::recompute(s, calc::data::findCharacter(s.currentcharacter)->color);
        EXPECT_EQ(share::buildText(s), imported) << v << ": a pass changes no input";
    }
}

TEST(BuildImport, OptionalKeysLeftOutKeepFieldAndTextField) {
    MyHomePageState s;
    s.kazuhaem = 777;
    s.kazuhaemcontroller.text = "777";
    s.manualhppercentOn = true;
    json doc = json::parse(share::buildText(MyHomePageState{}));
    doc.erase("kazuhaem");
    doc["manualhppercentOn"] = nullptr;
    doc["stat1atkpercent"] = 5;  // a whole number for a floating-point key
    share::applyBuild(s, check(doc.dump()));
    EXPECT_EQ(s.kazuhaem, 777);
    EXPECT_EQ(s.kazuhaemcontroller.text, "777");
    EXPECT_TRUE(s.manualhppercentOn);
    EXPECT_EQ(s.stat1atkpercent, 5.0);
    EXPECT_NE(share::buildText(s).find("\"stat1atkpercent\":5.0,"), std::string::npos);
}

TEST(BuildImport, ConsoleLinesAndReadOrder) {
    MyHomePageState src;
    src.level = 90;
    src.artifactAselect = "emblem";
    std::vector<std::string> lines;
    MyHomePageState s;
    share::applyBuild(s, check(share::buildText(src)), [&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(lines, (std::vector<std::string>{"level: 90", "artifactAselect: emblem", "bennetbasicatk: 500"}));

    json doc = json::parse(share::buildText(src));
    doc.erase("bennetbasicatk");
    lines.clear();
    share::applyBuild(s, check(doc.dump()), [&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(lines.back(), "bennetbasicatk: null");

    // The manual HP%, DEF% and ER% pairs are read right after the ATK% pair.
    std::vector<std::string_view> keys;
    for (const FieldInfo* f : share::buildReadOrder()) keys.push_back(f->buildKey);
    ASSERT_EQ(keys.size(), 190u);
    const auto at = [&](std::string_view k) { return std::find(keys.begin(), keys.end(), k) - keys.begin(); };
    EXPECT_EQ(at("manualhppercentOn"), at("manualatkpercent") + 1);
    EXPECT_EQ(at("manualERpercent"), at("manualCRpercentOn") - 1);
    EXPECT_EQ(keys.back(), "manualresdebuff");
    EXPECT_EQ(at("weapon") + 1, at("weaponlv"));
}

TEST(BuildImport, Utf8IsCheckedStrictly) {
    struct Case {
        std::string bytes;
        bool ok;
    };
    const Case cases[] = {
        {"{\"character\":\"ganyu\"}", true},
        {"\xe7\x94\x98\xe9\x9b\xa8 \xf0\x9f\x8c\xb8", true},  // CJK and a four-byte character
        {"\xef\xbb\xbf{}", true},                             // a byte-order mark
        {"\xc0\xaf", false},                                  // overlong
        {"\xe0\x80\xaf", false},                              // overlong, three bytes
        {"\xed\xa0\x80", false},                              // a surrogate
        {"\xf4\x90\x80\x80", false},                          // past U+10FFFF
        {"\x80", false},                                      // a lone continuation byte
        {"abc\xe7\x94", false},                               // cut short
        {"\xff", false},
    };
    for (const Case& c : cases) EXPECT_EQ(share::isUtf8(c.bytes), c.ok) << c.bytes;
}

}  // namespace
