// What the two imports take in their stride, shown on the real showcase reply and
// on a real build text, each changed in one way: the import goes on, and only the
// fields the change touches differ from the import of the unchanged text. Beside
// them the refusals these texts are measured against: a refused text changes
// nothing at all.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "calc/catalog/catalog.h"
#include "calc/state/field_text.h"
#include "calc/state/registry.h"
#include "fixtures/showcase.h"
#include "share/buildimport.h"
#include "share/buildtext.h"
#include "share/showcase.h"

namespace {

using calc::MyHomePageState;
using nlohmann::json;

enum class Source { Reply, Build };

// The showcase card the reply rows import: Yoimiya, entry 0 of the real reply.
constexpr std::size_t kSlot = 0;

// Imports the text as the window does and says why it was refused ("" when not).
std::string importInto(MyHomePageState& s, Source source, const std::string& text) {
    if (source == Source::Reply) {
        const share::ShowcaseReply reply = share::fillshowcaseslots(text);
        if (!reply.ok) return reply.error;
        const share::ShowcaseCheck c = share::checkShowcaseEntry(text, reply.characters, kSlot);
        if (c.entry) share::applyShowcase(s, *c.entry);
        return c.error;
    }
    const share::BuildCheck c = share::checkBuildText(text);
    if (c.build) share::applyBuild(s, *c.build);
    return c.error;
}

// A player's build before the import: other sub stats, categories, typed values
// and manual adjustments than the texts hold, their text fields in step.
MyHomePageState before() {
    MyHomePageState s = fixtures::builtBeforeTheImport();
    s.kazuhaem = 777;
    s.bennetbasicatk = 450;
    s.manualatkOn = s.manualEMOn = true;
    s.manualatk = 120;
    s.manualEM = 60;
    for (const char* name : {"kazuhaem", "bennetbasicatk", "manualatk", "manualEM"}) {
        const calc::FieldInfo* f = calc::findField(name);
        calc::setFieldText(s, f->linked, *calc::fieldText(s, name));
    }
    return s;
}

// A real build text: what the export writes for Raiden after the real reply's
// card was imported and the team and adjustments were set by hand.
std::string realBuildText() {
    MyHomePageState s;
    const std::string reply = fixtures::showcaseReply();
    const share::ShowcaseCheck c = share::checkShowcaseEntry(reply, share::fillshowcaseslots(reply).characters, 3);
    if (!c.entry) throw std::runtime_error(c.error);
    share::applyShowcase(s, *c.entry);
    s.weapon = "engulfinglightning";
    s.artifactAselect = s.artifactBselect = "emblem";
    s.kazuhatOn = s.bennetqOn = true;
    s.kazuhaem = 960;
    s.bennetbasicatk = 700;
    s.manualatkOn = s.manualresdebuffOn = true;
    s.manualatk = 311;
    s.manualEM = 80;
    s.manualresdebuff = 20;
    return share::buildText(s);
}

// Every field whose value differs, as "name: got X, want Y".
std::vector<std::string> differences(const MyHomePageState& got, const MyHomePageState& want) {
    std::vector<std::string> out;
    for (const calc::FieldInfo& f : calc::fieldRegistry()) {
        const auto a = calc::fieldText(got, f.name), b = calc::fieldText(want, f.name);
        if (a != b) out.push_back(std::string(f.name) + ": got " + a.value_or("?") + ", want " + b.value_or("?"));
    }
    return out;
}

using TextEdit = std::function<std::string(const std::string&)>;
TextEdit onJson(std::function<void(json&)> edit) {
    return [edit](const std::string& text) {
        json doc = json::parse(text);
        edit(doc);
        return doc.dump();
    };
}
json& piece(json& reply, int n) { return reply["avatarInfoList"][kSlot]["equipList"][n - 1]["flat"]; }
json& subs(json& reply, int n) { return piece(reply, n)["reliquarySubstats"]; }
void clearSub(MyHomePageState& s, const char* name) {
    calc::setFieldText(s, std::string(name) + "On", "false");
    calc::setFieldText(s, name, "0");
}
// The field as it was before the import, its text field too.
void kept(MyHomePageState& s, const char* name) {
    const MyHomePageState was = before();
    const calc::FieldInfo* f = calc::findField(name);
    for (const std::string_view n : {f->name, f->linked})
        if (const auto v = calc::fieldText(was, n)) calc::setFieldText(s, n, *v);
}

TEST(ImportsGoOn, WhatNeitherImportCountsAFailure) {
    struct Row {
        const char* behaviour;
        Source source;
        TextEdit edit;
        const char* refused;  // "" when the text imports
        // From the import of the unchanged text to what this one leaves.
        std::function<void(MyHomePageState&)> expect;
    };
    const auto same = [](MyHomePageState&) {};
    // clang-format off
    const Row rows[] = {
        // Members the build import does not read, and the order of the members, play no part.
        {"unread members, another order", Source::Build,
         onJson([](json& d) {
             d["note"] = "my raiden";
             d["Level"] = "ninety";
             d["stat6atk"] = json::array({1, 2});
             d["version"] = nullptr;
         }),  // the dump orders the members by name
         "", same},
        // A text that is no JSON is refused and changes nothing.
        {"not JSON", Source::Build, [](const std::string& t) { return t.substr(0, t.size() / 2); },
         "the text is not valid JSON (line 1, column 1829)", nullptr},
        // JSON whose top level is no object is refused and changes nothing.
        {"a list of the build", Source::Build, [](const std::string& t) { return "[" + t + "]"; },
         "a build text is a JSON object, not an array", nullptr},
        // A whole number for a floating-point key, a weapon and a set that the catalogs do not know.
        {"whole number, unknown weapon, unknown set", Source::Build,
         onJson([](json& d) {
             d["stat1atkpercent"] = 5;
             d["weapon"] = "nosuchweapon";
             d["artifactBselect"] = "nosuchset";
         }),
         "",
         [](MyHomePageState& s) {
             s.stat1atkpercent = 5.0;
             calc::weaponstatcontrol(s, "nosuchweapon");
             calc::artifactstatcontrol(s, "B", "nosuchset");
         }},
        // A value of the wrong kind in a required key is refused; nothing at all changes.
        {"level given as text", Source::Build, onJson([](json& d) { d["level"] = "80"; }),
         "level: expected an integer, got a string", nullptr},
        // An optional key missing or null keeps its field and text field; the next key is read.
        {"typed values left out", Source::Build,
         onJson([](json& d) {
             d.erase("kazuhaem");
             d["bennetbasicatk"] = nullptr;
         }),
         "", [](MyHomePageState& s) { kept(s, "kazuhaem"); kept(s, "bennetbasicatk"); }},
        // Manual adjustments left out keep theirs; the keys after them, up to the last, are read.
        {"manual adjustments left out", Source::Build,
         onJson([](json& d) {
             d.erase("manualatkOn");
             d.erase("manualatk");
             d["manualEMOn"] = nullptr;
             d["manualEM"] = nullptr;
         }),
         "",
         [](MyHomePageState& s) {
             for (const char* n : {"manualatkOn", "manualatk", "manualEMOn", "manualEM"}) kept(s, n);
         }},
        // A main stat outside its piece's column keeps that category; the piece's sub stats still come.
        {"healing bonus on the goblet", Source::Reply,
         onJson([](json& d) { piece(d, 4)["reliquaryMainstat"]["mainPropId"] = "FIGHT_PROP_HEAL_ADD"; }),
         "", [](MyHomePageState& s) { s.artifact4mainstatcat = before().artifact4mainstatcat; }},
        // A main stat without a name keeps that category; the import goes on.
        {"sands without mainPropId", Source::Reply,
         onJson([](json& d) { piece(d, 3)["reliquaryMainstat"].erase("mainPropId"); }),
         "", [](MyHomePageState& s) { s.artifact3mainstatcat = before().artifact3mainstatcat; }},
        // What the showcase import does not read plays no part, be it a number no double holds.
        {"members the import does not read", Source::Reply,
         [](const std::string& t) {
             json d = json::parse(t);
             json& entry = d["avatarInfoList"][kSlot];
             d["playerInfo"] = "@";
             entry["propMap"] = nullptr;
             entry["avatarId2"] = 10000052;
             entry["equipList"][5] = "a weapon";  // the sixth entry is counted, never read
             piece(d, 1)["reliquaryMainstat"]["statValue"] = "4780";
             piece(d, 2)["rankLevel"] = json::object();
             std::string out = d.dump();
             out.replace(out.find("\"@\""), 3, "-1e999");
             return out;
         },
         "", same},
        // Members of a sub-stat entry other than its name and value play no part.
        {"more members in every sub-stat entry", Source::Reply,
         onJson([](json& d) {
             for (int n = 1; n <= 5; ++n)
                 for (json& e : subs(d, n)) {
                     e["appendPropIdAlt"] = nullptr;
                     e["statValueText"] = "x";
                 }
         }),
         "", same},
        // An entry whose name is missing, null, no text or unknown sets nothing; its value is never read.
        {"four nameless circlet entries", Source::Reply,
         onJson([](json& d) {
             json& c = subs(d, 5);
             c[0].erase("appendPropId");
             c[0]["statValue"] = "23";
             c[1]["appendPropId"] = nullptr;
             c[1].erase("statValue");
             c[2]["appendPropId"] = 30022;
             c[2]["statValue"] = json::array();
             c[3]["appendPropId"] = "FIGHT_PROP_GRASS_ADD_HURT";
             c[3]["statValue"] = 10.5;
         }),
         "",
         [](MyHomePageState& s) {
             for (const char* n : {"stat5EM", "stat5ERpercent", "stat5CDpercent", "stat5hppercent"}) clearSub(s, n);
             s.stat5count = 0;
         }},
        // Such an entry is passed over: the rest of its piece and the later pieces are imported.
        {"the flower's first entry null-named", Source::Reply,
         onJson([](json& d) { subs(d, 1)[0]["appendPropId"] = nullptr; }),
         "",
         [](MyHomePageState& s) {
             clearSub(s, "stat1CRpercent");
             s.stat1count = 3;
         }},
        // A name in other letter case or a main stat's name is passed over.
        {"other case and main-stat names on the goblet", Source::Reply,
         onJson([](json& d) {
             json& g = subs(d, 4);
             g[0]["appendPropId"] = "fight_prop_attack_percent";
             g[1]["appendPropId"] = "FIGHT_PROP_HEAL_ADD";
             g[2]["appendPropId"] = "FIGHT_PROP_FIRE_ADD_HURT";
         }),
         "",
         [](MyHomePageState& s) {
             for (const char* n : {"stat4atkpercent", "stat4CRpercent", "stat4CDpercent"}) clearSub(s, n);
             s.stat4count = 1;
         }},
        // An entry without a name is passed over: no failure.
        {"circlet entry without appendPropId", Source::Reply,
         onJson([](json& d) {
             subs(d, 5) = json::array({{{"statValue", 3}},
                                       {{"appendPropId", "FIGHT_PROP_CRITICAL_HURT"}, {"statValue", 12.4}}});
         }),
         "",
         [](MyHomePageState& s) {
             for (const char* n : {"stat5EM", "stat5ERpercent", "stat5hppercent"}) clearSub(s, n);
             s.stat5CDpercent = 12.4;
             s.stat5count = 1;
         }},
    };
    // clang-format on
    const std::string texts[] = {fixtures::showcaseReply(), realBuildText()};
    for (const Row& row : rows) {
        const std::string& text = texts[row.source == Source::Reply ? 0 : 1];
        MyHomePageState want = before();
        if (row.expect) {
            ASSERT_EQ(importInto(want, row.source, text), "") << row.behaviour;
            row.expect(want);
        }
        MyHomePageState got = before();
        EXPECT_EQ(importInto(got, row.source, row.edit(text)), row.refused) << row.behaviour;
        EXPECT_EQ(differences(got, want), std::vector<std::string>{}) << row.behaviour;
    }
}

}  // namespace
