// The showcase reply: its eight slots, the import of each card of a real reply,
// and hand-made faults, each of which changes nothing.
// Hand-laid tables and rows: kept as written.
// clang-format off
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "calc/state/registry.h"
#include "fixtures/showcase.h"
#include "share/buildtext.h"
#include "share/showcase.h"

namespace {

using calc::MyHomePageState;
using nlohmann::json;

std::string fixture() { return fixtures::showcaseReply(); }

share::ShowcaseSlots realSlots() {
    return {"yoimiya", std::nullopt, "ayaka", "raiden", "zhongli", std::nullopt, std::nullopt, std::nullopt};
}

TEST(Showcase, RealReplyFillsTheSlotsOfItsFirstEightEntries) {
    const share::ShowcaseReply r = share::fillshowcaseslots(fixture());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.characters, realSlots());
}

TEST(Showcase, SlotsOfOtherReplies) {
    struct Case {
        const char* name;
        std::string body;
        bool ok;
        share::ShowcaseSlots slots;
    };
    const share::ShowcaseSlots none(8);
    const json six = json::array({1, 2, 3, 4, 5, 6});
    auto entry = [&](long long id, json equip) { return json{{"avatarId", id}, {"equipList", equip}}; };
    const Case cases[] = {
        {"no avatarInfoList", R"({"playerInfo":{}})", true, none},
        {"avatarInfoList not a list", R"({"avatarInfoList":{}})", true, none},
        {"gaps stay in place",
         json{{"avatarInfoList", {entry(10000037, six), entry(10000060, json::array({1, 2, 3, 4, 5})),
                                  entry(10000060, six), entry(10000099, six), json("odd"),
                                  json{{"avatarId", "10000037"}, {"equipList", six}}}}}.dump(),
         true,
         [&] {
             share::ShowcaseSlots s = none;
             s[0] = "ganyu";
             s[2] = "yelan";
             return s;
         }()},
        {"not JSON", "<html>busy</html>", false, {}},
        {"an object, a NUL byte, then more", std::string("{}\0]", 4), false, {}},
        {"a list", "[]", false, {}},
    };
    for (const Case& c : cases) {
        const share::ShowcaseReply r = share::fillshowcaseslots(c.body);
        EXPECT_EQ(r.ok, c.ok) << c.name;
        EXPECT_EQ(r.characters, c.slots) << c.name;
        EXPECT_EQ(r.error, c.ok ? "" : "the reply is not a JSON object") << c.name;
    }
}

struct Sub {
    int piece;
    const char* stem;
    double value;
};
struct Card {
    std::size_t slot;
    const char* character;
    int sands, goblet, circlet;
    std::vector<Sub> on;
};

const Card kCards[] = {
    {0, "yoimiya", 2, 6, 5,
     {{1, "CRpercent", 9.3}, {1, "atkpercent", 5.8}, {1, "EM", 33}, {1, "CDpercent", 20.2},
      {2, "defpercent", 13.9}, {2, "atkpercent", 5.8}, {2, "CRpercent", 3.5}, {2, "CDpercent", 32.6},
      {3, "atk", 16}, {3, "CRpercent", 8.9}, {3, "def", 37}, {3, "CDpercent", 21.8},
      {4, "atkpercent", 11.1}, {4, "CRpercent", 11.3}, {4, "CDpercent", 10.9}, {4, "hp", 299},
      {5, "EM", 23}, {5, "ERpercent", 14.2}, {5, "CDpercent", 19.4}, {5, "hppercent", 10.5}}},
    {2, "ayaka", 2, 8, 6,
     {{1, "CDpercent", 13.2}, {1, "def", 23}, {1, "atkpercent", 15.7}, {1, "CRpercent", 8.9},
      {2, "CRpercent", 6.6}, {2, "ERpercent", 4.5}, {2, "atkpercent", 5.8}, {2, "CDpercent", 24.1},
      {3, "CRpercent", 7.0}, {3, "hp", 299}, {3, "CDpercent", 15.5}, {3, "EM", 58},
      {4, "ERpercent", 9.7}, {4, "CDpercent", 7.0}, {4, "CRpercent", 10.1}, {4, "defpercent", 13.9},
      {5, "def", 44}, {5, "EM", 21}, {5, "atkpercent", 5.8}, {5, "CRpercent", 13.6}}},
    {3, "raiden", 5, 2, 5,
     {{1, "CRpercent", 2.7}, {1, "ERpercent", 16.8}, {1, "atkpercent", 15.2}, {1, "CDpercent", 15.5},
      {2, "atkpercent", 11.1}, {2, "CDpercent", 19.4}, {2, "CRpercent", 7.0}, {2, "hp", 239},
      {3, "def", 35}, {3, "hppercent", 19.8}, {3, "CRpercent", 7.4}, {3, "hp", 269},
      {4, "CDpercent", 27.2}, {4, "EM", 21}, {4, "defpercent", 7.3}, {4, "CRpercent", 7.4},
      {5, "ERpercent", 24.0}, {5, "EM", 42}, {5, "CDpercent", 7.0}, {5, "def", 42}}},
    {4, "zhongli", 1, 11, 5,
     {{1, "atk", 35}, {1, "hppercent", 4.7}, {1, "CRpercent", 6.6}, {1, "CDpercent", 20.2},
      {2, "CRpercent", 10.5}, {2, "hp", 269}, {2, "def", 16}, {2, "ERpercent", 14.9},
      {3, "atkpercent", 22.2}, {3, "EM", 37}, {3, "CRpercent", 2.7}, {3, "ERpercent", 10.4},
      {4, "hppercent", 18.7}, {4, "CDpercent", 5.4}, {4, "atkpercent", 5.3}, {4, "ERpercent", 10.4},
      {5, "CDpercent", 13.2}, {5, "def", 44}, {5, "hp", 777}, {5, "atkpercent", 4.1}}},
};

constexpr const char* kStems[] = {"atkpercent", "hppercent", "defpercent", "CDpercent", "CRpercent",
                                  "EM",         "ERpercent", "atk",        "hp",        "def"};

// Every sub stat of every piece: switched on with its value as listed, else off
// with 0 (a double 0.0 on the percent stems, an int 0 on the others).
void expectSubStats(const MyHomePageState& s, const std::vector<Sub>& on, const std::string& what) {
    for (int piece = 1; piece <= 5; ++piece)
        for (const char* stem : kStems) {
            const std::string name = "stat" + std::to_string(piece) + stem;
            const Sub* want = nullptr;
            for (const Sub& x : on)
                if (x.piece == piece && std::string_view(x.stem) == stem) want = &x;
            const calc::FieldInfo* f = calc::findField(name);
            const calc::FieldInfo* sw = calc::findField(name + "On");
            ASSERT_TRUE(f && sw) << name;
            EXPECT_EQ(s.*std::get<bool MyHomePageState::*>(sw->member), want != nullptr) << what << " " << name;
            const double expected = want ? want->value : 0.0;
            if (f->kind == calc::FieldKind::Double) {
                EXPECT_EQ(s.*std::get<double MyHomePageState::*>(f->member), expected) << what << " " << name;
            } else {
                EXPECT_EQ(s.*std::get<int MyHomePageState::*>(f->member), static_cast<int>(expected))
                    << what << " " << name;
            }
        }
}

// A state with other sub stats, categories and counts to be replaced.
MyHomePageState busyState() {
    MyHomePageState s;
    s.stat1hpOn = s.stat3hppercentOn = s.stat5CRpercentOn = s.stat5atkOn = true;
    s.stat1hp = 4780;
    s.stat3hppercent = 46.6;
    s.stat5CRpercent = 3.1;
    s.stat5atk = 19;
    s.stat5count = 2;
    s.artifact3mainstatcat = 4;
    s.artifact4mainstatcat = 1;
    s.artifact5mainstatcat = 7;
    s.weapon = "homa";
    s.level = 70;
    return s;
}

TEST(Showcase, EachCardOfTheRealReplyImportsItsArtifacts) {
    const std::string reply = fixture();
    for (const Card& card : kCards) {
        MyHomePageState s = busyState();
        const share::ShowcaseCheck c = share::checkShowcaseEntry(reply, realSlots(), card.slot);
        ASSERT_TRUE(c.entry) << card.character << ": " << c.error;
        EXPECT_EQ(c.entry->character, card.character);
        share::applyShowcase(s, *c.entry);
        EXPECT_EQ(s.currentcharacter, card.character);
        EXPECT_EQ(s.artifact3mainstatcat, card.sands) << card.character;
        EXPECT_EQ(s.artifact4mainstatcat, card.goblet) << card.character;
        EXPECT_EQ(s.artifact5mainstatcat, card.circlet) << card.character;
        expectSubStats(s, card.on, card.character);
        for (int count : {s.stat1count, s.stat2count, s.stat3count, s.stat4count, s.stat5count})
            EXPECT_EQ(count, 4) << card.character;
        // Nothing else of the build comes from the showcase.
        EXPECT_EQ(s.weapon, "homa");
        EXPECT_EQ(s.level, 70);
        EXPECT_FALSE(s.manualset);

        const std::string once = share::buildText(s);
        share::applyShowcase(s, *c.entry);
        EXPECT_EQ(share::buildText(s), once) << "importing twice is importing once";
    }
}

using Edit = std::function<void(json&)>;
json& equip(json& doc, int piece) { return doc["avatarInfoList"][0]["equipList"][piece - 1]; }
json& subs(json& doc, int piece) { return equip(doc, piece)["flat"]["reliquarySubstats"]; }

TEST(Showcase, FaultyEntriesAreRefusedWhole) {
    struct Case {
        const char* name;
        Edit edit;
        const char* error;
    };
    const Case cases[] = {
        {"no avatarInfoList", [](json& d) { d.erase("avatarInfoList"); }, "avatarInfoList missing"},
        {"avatarInfoList not a list", [](json& d) { d["avatarInfoList"] = json::object(); },
         "avatarInfoList: expected an array, got an object"},
        {"no such entry", [](json& d) { d["avatarInfoList"] = json::array(); }, "avatarInfoList has no entry 0"},
        {"entry of another character", [](json& d) { d["avatarInfoList"][0]["avatarId"] = 10000037; },
         "avatarInfoList[0].avatarId: not the card's character"},
        {"equipList of 5 entries", [](json& d) { d["avatarInfoList"][0]["equipList"].erase(5); },
         "avatarInfoList[0].equipList: expected 6 entries, got 5"},
        {"missing flat", [](json& d) { equip(d, 5).erase("flat"); }, "circlet: flat missing"},
        {"flat not an object", [](json& d) { equip(d, 2)["flat"] = json::array(); },
         "plume: flat: expected an object, got an array"},
        {"unknown main-stat id", [](json& d) { equip(d, 4)["flat"]["reliquaryMainstat"]["mainPropId"] = "FIGHT_PROP_GRASS_ADD_HURT"; },
         "goblet: main stat FIGHT_PROP_GRASS_ADD_HURT is not one of the goblet's"},
        {"main stat of another piece", [](json& d) { equip(d, 5)["flat"]["reliquaryMainstat"]["mainPropId"] = "FIGHT_PROP_CHARGE_EFFICIENCY"; },
         "circlet: main stat FIGHT_PROP_CHARGE_EFFICIENCY is not one of the circlet's"},
        {"no mainPropId", [](json& d) { equip(d, 3)["flat"]["reliquaryMainstat"].erase("mainPropId"); },
         "sands: flat.reliquaryMainstat.mainPropId missing"},
        {"numeric mainPropId", [](json& d) { equip(d, 3)["flat"]["reliquaryMainstat"]["mainPropId"] = 10004; },
         "sands: flat.reliquaryMainstat.mainPropId: expected a string, got an integer"},
        {"no reliquarySubstats", [](json& d) { equip(d, 1)["flat"].erase("reliquarySubstats"); },
         "flower: flat.reliquarySubstats missing"},
        {"sub stat not an object", [](json& d) { subs(d, 2)[1] = 5; },
         "plume: flat.reliquarySubstats[1]: expected an object, got an integer"},
        {"sub stat without appendPropId", [](json& d) { subs(d, 3)[0].erase("appendPropId"); },
         "sands: flat.reliquarySubstats[0].appendPropId missing"},
        {"fraction on a whole sub stat", [](json& d) { subs(d, 3)[0]["statValue"] = 16.5; },
         "sands: flat.reliquarySubstats[0].statValue: expected an integer, got a number with a decimal point or exponent"},
        {"16.0 on a whole sub stat", [](json& d) { subs(d, 3)[0]["statValue"] = 16.0; },
         "sands: flat.reliquarySubstats[0].statValue: expected an integer, got a number with a decimal point or exponent"},
        {"text on a percent sub stat", [](json& d) { subs(d, 5)[3]["statValue"] = "10.5"; },
         "circlet: flat.reliquarySubstats[3].statValue: expected a number, got a string"},
        {"no statValue", [](json& d) { subs(d, 4)[2].erase("statValue"); },
         "goblet: flat.reliquarySubstats[2].statValue missing"},
        {"whole sub stat beyond a million", [](json& d) { subs(d, 3)[0]["statValue"] = 2147483647; },
         "sands: flat.reliquarySubstats[0].statValue: 2147483647 is not within -1000000..1000000"},
        {"whole sub stat null", [](json& d) { subs(d, 1)[2]["statValue"] = nullptr; },
         "flower: flat.reliquarySubstats[2].statValue: expected an integer, got null"},
    };
    for (const Case& c : cases) {
        json doc = json::parse(fixture());
        c.edit(doc);
        const share::ShowcaseCheck check = share::checkShowcaseEntry(doc.dump(), realSlots(), 0);
        EXPECT_FALSE(check.entry) << c.name;
        EXPECT_EQ(check.error, c.error) << c.name;
    }
    // A slot without a character, and a stored showcase that is no object.
    EXPECT_EQ(share::checkShowcaseEntry(fixture(), realSlots(), 1).error, "slot 1 holds no character");
    EXPECT_EQ(share::checkShowcaseEntry(fixture(), realSlots(), 8).error, "slot 8 holds no character");
    EXPECT_EQ(share::checkShowcaseEntry("[]", realSlots(), 0).error, "the stored showcase is not a JSON object");
}

TEST(Showcase, SubStatListsTheImportAccepts) {
    struct Case {
        const char* name;
        json list;
        std::vector<Sub> on;  // on the goblet
    };
    auto sub = [](const char* id, json v) { return json{{"appendPropId", id}, {"statValue", v}}; };
    const Case cases[] = {
        {"none", json::array(), {}},
        {"whole number on a percent stem", json::array({sub("FIGHT_PROP_ATTACK_PERCENT", 5)}), {{4, "atkpercent", 5.0}}},
        {"ids outside the table are passed over",
         json::array({sub("FIGHT_PROP_HEAL_ADD", 5), sub("fight_prop_critical", 3.9), json{{"appendPropId", "X"}},
                      sub("FIGHT_PROP_CRITICAL", 3.9)}),
         {{4, "CRpercent", 3.9}}},
        {"flat and percent stats stay apart",
         json::array({sub("FIGHT_PROP_HP", 299), sub("FIGHT_PROP_HP_PERCENT", 4.1), sub("FIGHT_PROP_DEFENSE", 19),
                      sub("FIGHT_PROP_ATTACK", 16)}),
         {{4, "hp", 299}, {4, "hppercent", 4.1}, {4, "def", 19}, {4, "atk", 16}}},
        {"the last of the same id counts",
         json::array({sub("FIGHT_PROP_CRITICAL_HURT", 7.8), sub("FIGHT_PROP_CRITICAL_HURT", 14.0)}),
         {{4, "CDpercent", 14.0}}},
        {"beyond the editor's range, unrounded",
         json::array({sub("FIGHT_PROP_ATTACK_PERCENT", 35.0), sub("FIGHT_PROP_DEFENSE_PERCENT", 5.83)}),
         {{4, "atkpercent", 35.0}, {4, "defpercent", 5.83}}},
        {"five sub stats",
         json::array({sub("FIGHT_PROP_ATTACK_PERCENT", 5.8), sub("FIGHT_PROP_HP_PERCENT", 5.3),
                      sub("FIGHT_PROP_ELEMENT_MASTERY", 23), sub("FIGHT_PROP_CHARGE_EFFICIENCY", 6.5),
                      sub("FIGHT_PROP_CRITICAL", 3.1)}),
         {{4, "atkpercent", 5.8}, {4, "hppercent", 5.3}, {4, "EM", 23}, {4, "ERpercent", 6.5}, {4, "CRpercent", 3.1}}},
    };
    for (const Case& c : cases) {
        json doc = json::parse(fixture());
        subs(doc, 4) = c.list;
        const share::ShowcaseCheck check = share::checkShowcaseEntry(doc.dump(), realSlots(), 0);
        ASSERT_TRUE(check.entry) << c.name << ": " << check.error;
        MyHomePageState s = busyState();
        share::applyShowcase(s, *check.entry);
        std::vector<Sub> on;
        for (const Card& card : kCards)
            if (card.slot == 0)
                for (const Sub& x : card.on)
                    if (x.piece != 4) on.push_back(x);
        on.insert(on.end(), c.on.begin(), c.on.end());
        expectSubStats(s, on, c.name);
        EXPECT_EQ(s.stat4count, static_cast<int>(c.on.size())) << c.name;
        EXPECT_EQ(s.stat4count == 5, std::string_view(c.name) == "five sub stats");
    }
}

TEST(Showcase, RequestAddressAndRedaction) {
    EXPECT_EQ(share::showcaseUrl("https://showcase.example", "812345678", "K3y"),
              "https://showcase.example/u/812345678/__data.json?key=K3y");
    EXPECT_EQ(share::showcaseUrl("http://127.0.0.1:8080", "", "k"), "http://127.0.0.1:8080/u//__data.json?key=k");
    EXPECT_EQ(share::redactKey("GET http://h/u/1/__data.json?key=abc123 failed: abc123", "abc123"),
              "GET http://h/u/1/__data.json?key=*** failed: ***");
    EXPECT_EQ(share::redactKey("no key here", ""), "no key here");

    // A key outside letters and digits reaches the service whole, and neither of
    // its forms reaches the console.
    const std::string key = "KEY SECRET+b81d&x=1#é";
    const std::string url = share::showcaseUrl("https://showcase.example//", "812345678", key);
    EXPECT_EQ(url, "https://showcase.example/u/812345678/__data.json?key=KEY%20SECRET%2Bb81d%26x%3D1%23%C3%A9");
    EXPECT_EQ(share::redactKey("GET " + url + " for " + key, key), "GET https://showcase.example/u/812345678/__data.json?key=*** for ***");
}

}  // namespace
