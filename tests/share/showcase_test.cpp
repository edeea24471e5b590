// The showcase reply: its eight slots, the import of each card of a real reply,
// hand-made faults, each of which changes nothing, and main stats outside their
// piece's column, which keep that category and import the rest.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <nlohmann/json.hpp>

#include "calc/analysis/analysis.h"
#include "calc/engine/pipeline.h"
#include "calc/format.h"
#include "calc/state/registry.h"
#include "fixtures/showcase.h"
#include "share/buildtext.h"
#include "share/showcase.h"

namespace {

using calc::MyHomePageState;
using nlohmann::json;

// Gives the reply as text. The tests that need a fault parse this text and edit the parsed copy,
// so an edit in one case cannot reach the next.
std::string fixture() { return fixtures::showcaseReply(); }

// The index of a slot is the index of its entry in avatarInfoList, so empty slots hold their
// place: yoimiya is entry 0 and ayaka entry 2. The list serves twice, as the expected result of
// fillshowcaseslots and as the slots handed to checkShowcaseEntry, which keeps the import tests
// independent of the slot filling.
share::ShowcaseSlots realSlots() {
    return {"yoimiya", std::nullopt, "ayaka", "raiden", "zhongli", std::nullopt, std::nullopt, std::nullopt};
}

// The comparison covers the empty slots too: 1, 5, 6 and 7 must come back as nullopt, neither
// closed up nor left off the end.
TEST(Showcase, RealReplyFillsTheSlotsOfItsFirstEightEntries) {
    const share::ShowcaseReply r = share::fillshowcaseslots(fixture());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.characters, realSlots());
}

// Two outcomes are kept apart here. A JSON object without a usable list is accepted and gives
// eight empty slots, while a body that is no JSON object is refused and gives no slots at all, the
// {} of the last three cases.
TEST(Showcase, SlotsOfOtherReplies) {
    struct Case {
        const char* name;
        std::string body;
        bool ok;
        share::ShowcaseSlots slots;
    };
    const share::ShowcaseSlots none(8);
    // Plain numbers are enough as equipment, since filling the slots depends on the list having
    // six entries and not on what they hold. The same character id with five entries leaves its
    // slot empty.
    const json six = json::array({1, 2, 3, 4, 5, 6});
    auto entry = [&](long long id, json equip) { return json{{"avatarId", id}, {"equipList", equip}}; };
    // The NUL case passes its length of 4 explicitly, because a string built from the bare literal
    // would end after "{}" and be a valid object. With the length given, the NUL and the bracket
    // after it belong to the body and must make it fail.
    const Case cases[] = {
        {"no avatarInfoList", R"({"playerInfo":{}})", true, none},
        {"avatarInfoList not a list", R"({"avatarInfoList":{}})", true, none},
        {"gaps stay in place",
         json{{"avatarInfoList",
               {entry(10000037, six), entry(10000060, json::array({1, 2, 3, 4, 5})), entry(10000060, six),
                entry(10000099, six), json("odd"), json{{"avatarId", "10000037"}, {"equipList", six}}}}}
             .dump(),
         true,
         [&] {
             // Of the six entries, 0 and 2 fill their slots. Entry 1 has five pieces, entry 3 an
             // id without a character here, entry 4 is a string and entry 5 has its id as text.
             // Slots 6 and 7 lie past the end of the list.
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

// One sub stat that must be switched on. The piece runs from 1 (flower) through plume, sands and
// goblet to 5 (circlet), and the stem completes a field name: {4, "hp", 299} stands for stat4hp.
// The value is a double for whole stats as well, which loses nothing because a double holds every
// 32-bit int exactly.
struct Sub {
    int piece;
    const char* stem;
    double value;
};
// What one entry of the fixture must import as. The slot indexes both realSlots() and the reply's
// avatarInfoList, so it has to agree with the position of the character in each.
struct Card {
    std::size_t slot;
    const char* character;
    // Main-stat categories as the state stores them, in artifact3mainstatcat, artifact4mainstatcat
    // and artifact5mainstatcat. Flower and plume have no category here.
    int sands, goblet, circlet;
    std::vector<Sub> on;
};

// clang-format off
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
// clang-format on

constexpr const char* kStems[] = {"atkpercent", "hppercent", "defpercent", "CDpercent", "CRpercent",
                                  "EM",         "ERpercent", "atk",        "hp",        "def"};

// Every sub stat of every piece: switched on with its value as listed, else off
// with 0 (a double 0.0 on the percent stems, an int 0 on the others).
void expectSubStats(const MyHomePageState& s, const std::vector<Sub>& on, const std::string& what) {
    // Walks all 50 pairs of piece and stem, not just the expected ones, so a sub stat left over
    // from the earlier build fails as surely as a missing one.
    for (int piece = 1; piece <= 5; ++piece)
        for (const char* stem : kStems) {
            const std::string name = "stat" + std::to_string(piece) + stem;
            const Sub* want = nullptr;
            // The scan does not stop at a match, so a later entry for the same piece and stem
            // would win. The lists in use name each pair once.
            for (const Sub& x : on)
                if (x.piece == piece && std::string_view(x.stem) == stem) want = &x;
            // Fields are looked up by name: piece 1 with CRpercent gives stat1CRpercent for the
            // value and stat1CRpercentOn for its switch.
            const calc::FieldInfo* f = calc::findField(name);
            const calc::FieldInfo* sw = calc::findField(name + "On");
            // Both pointers are dereferenced below, so a name without a field must stop here. The
            // fatal assertion leaves this helper alone; the calling test carries on.
            ASSERT_TRUE(f && sw) << name;
            EXPECT_EQ(s.*std::get<bool MyHomePageState::*>(sw->member), want != nullptr) << what << " " << name;
            const double expected = want ? want->value : 0.0;
            // The kind decides which member pointer is taken out of the variant, since std::get
            // throws when asked for the alternative it does not hold.
            if (f->kind == calc::FieldKind::Double) {
                // Exact equality is intended: the same decimal read from JSON and from a C++
                // literal gives the same double, so rounding during the import would show as a
                // difference.
                EXPECT_EQ(s.*std::get<double MyHomePageState::*>(f->member), expected) << what << " " << name;
            } else {
                EXPECT_EQ(s.*std::get<int MyHomePageState::*>(f->member), static_cast<int>(expected))
                    << what << " " << name;
            }
        }
}

// A card of four sub stats a piece imported: its character, the three main-stat
// categories (sands, goblet, circlet), its sub stats and their tick counts.
void expectImported(const MyHomePageState& s, const std::string& character, std::array<int, 3> categories,
                    const std::vector<Sub>& on, const std::string& what) {
    EXPECT_EQ(s.currentcharacter, character) << what;
    EXPECT_EQ(s.artifact3mainstatcat, categories[0]) << what;
    EXPECT_EQ(s.artifact4mainstatcat, categories[1]) << what;
    EXPECT_EQ(s.artifact5mainstatcat, categories[2]) << what;
    expectSubStats(s, on, what);
    // Four is right just for entries with four sub stats on every piece. A test that changes the
    // length of a list has to call expectSubStats and check the count itself.
    for (int count : {s.stat1count, s.stat2count, s.stat3count, s.stat4count, s.stat5count})
        EXPECT_EQ(count, 4) << what;
}

// A state with other sub stats, categories and counts to be replaced.
MyHomePageState busyState() {
    // The starting categories matter to the callers: they are 4, 1 and 7 where Yoimiya's card has
    // 2, 6 and 5, so a kept category can be told from an imported one. Weapon and level are set to
    // values that the card test reads back as untouched.
    MyHomePageState s = fixtures::builtBeforeTheImport();
    s.weapon = "homa";
    s.level = 70;
    return s;
}

TEST(Showcase, EachCardOfTheRealReplyImportsItsArtifacts) {
    const std::string reply = fixture();
    for (const Card& card : kCards) {
        MyHomePageState s = busyState();
        // Import takes two steps. checkShowcaseEntry reads the text and yields either an entry or
        // an error without being given a state, and applyShowcase then writes the entry into one.
        // The entry must be tested before it is dereferenced.
        const share::ShowcaseCheck c = share::checkShowcaseEntry(reply, realSlots(), card.slot);
        ASSERT_TRUE(c.entry) << card.character << ": " << c.error;
        EXPECT_EQ(c.entry->character, card.character);
        share::applyShowcase(s, *c.entry);
        expectImported(s, card.character, {card.sands, card.goblet, card.circlet}, card.on, card.character);
        // Nothing else of the build comes from the showcase.
        EXPECT_EQ(s.weapon, "homa");
        EXPECT_EQ(s.level, 70);
        EXPECT_FALSE(s.manualset);

        // The build text stands in for a comparison of whole states, so the repeat is compared in
        // what buildText writes out.
        const std::string once = share::buildText(s);
        share::applyShowcase(s, *c.entry);
        EXPECT_EQ(share::buildText(s), once) << "importing twice is importing once";
    }
}

using Edit = std::function<void(json&)>;
// Turns the 1-based piece into a list index, so piece 3, the sands, is equipList[2], always within
// entry 0. The result refers into the document, and assigning to it or erasing from it edits the
// document itself. The non-const operator[] adds a missing key as null, so a mistyped path would
// create data instead of failing.
json& equip(json& doc, int piece) { return doc["avatarInfoList"][0]["equipList"][piece - 1]; }
json& subs(json& doc, int piece) { return equip(doc, piece)["flat"]["reliquarySubstats"]; }

TEST(Showcase, FaultyEntriesAreRefusedWhole) {
    struct Case {
        const char* name;
        Edit edit;
        const char* error;
    };
    // The sub stat index has to pick a stat of the right kind: entry 0 of the sands is the whole
    // stat ATK 16, entry 3 of the circlet the percent stat 10.5. Whole stats are judged by the
    // JSON type, not the amount, so 16.0 is refused although it equals 16. The value 2147483648 is
    // one above the largest int.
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
        {"no reliquaryMainstat", [](json& d) { equip(d, 4)["flat"].erase("reliquaryMainstat"); },
         "goblet: flat.reliquaryMainstat missing"},
        {"reliquaryMainstat not an object",
         [](json& d) { equip(d, 3)["flat"]["reliquaryMainstat"] = "FIGHT_PROP_ATTACK_PERCENT"; },
         "sands: flat.reliquaryMainstat: expected an object, got a string"},
        {"no reliquarySubstats", [](json& d) { equip(d, 1)["flat"].erase("reliquarySubstats"); },
         "flower: flat.reliquarySubstats missing"},
        {"sub stat not an object", [](json& d) { subs(d, 2)[1] = 5; },
         "plume: flat.reliquarySubstats[1]: expected an object, got an integer"},
        {"fraction on a whole sub stat", [](json& d) { subs(d, 3)[0]["statValue"] = 16.5; },
         "sands: flat.reliquarySubstats[0].statValue: expected an integer, got a number with a decimal point or exponent"},
        {"16.0 on a whole sub stat", [](json& d) { subs(d, 3)[0]["statValue"] = 16.0; },
         "sands: flat.reliquarySubstats[0].statValue: expected an integer, got a number with a decimal point or exponent"},
        {"text on a percent sub stat", [](json& d) { subs(d, 5)[3]["statValue"] = "10.5"; },
         "circlet: flat.reliquarySubstats[3].statValue: expected a number, got a string"},
        {"percent sub stat far beyond play", [](json& d) { subs(d, 5)[3]["statValue"] = -1e300; },
         "circlet: flat.reliquarySubstats[3].statValue: -1e+300 is not within -1e9..1e9"},
        {"percent sub stat past the sums' digits", [](json& d) { subs(d, 1)[0]["statValue"] = -1e15; },
         "flower: flat.reliquarySubstats[0].statValue: -1e+15 is not within -1e9..1e9"},
        {"no statValue", [](json& d) { subs(d, 4)[2].erase("statValue"); },
         "goblet: flat.reliquarySubstats[2].statValue missing"},
        {"whole sub stat beyond the field", [](json& d) { subs(d, 3)[0]["statValue"] = 2147483648LL; },
         "sands: flat.reliquarySubstats[0].statValue: expected an integer, got an integer beyond the integer range"},
        {"whole sub stat null", [](json& d) { subs(d, 1)[2]["statValue"] = nullptr; },
         "flower: flat.reliquarySubstats[2].statValue: expected an integer, got null"},
    };
    for (const Case& c : cases) {
        // Parsing anew for each case keeps one fault per document, so the expected message can
        // belong to that fault alone.
        json doc = json::parse(fixture());
        c.edit(doc);
        const share::ShowcaseCheck check = share::checkShowcaseEntry(doc.dump(), realSlots(), 0);
        EXPECT_FALSE(check.entry) << c.name;
        EXPECT_EQ(check.error, c.error) << c.name;
    }
    // A slot without a character, and a stored showcase that is no object.
    EXPECT_EQ(share::checkShowcaseEntry(fixture(), realSlots(), 1).error, "slot 1 holds no character");
    // Index 8 is one past the last of the eight slots and must give the same kind of message as an
    // empty slot, not a read beyond the list.
    EXPECT_EQ(share::checkShowcaseEntry(fixture(), realSlots(), 8).error, "slot 8 holds no character");
    EXPECT_EQ(share::checkShowcaseEntry("[]", realSlots(), 0).error, "the stored showcase is not a JSON object");
}

// A main stat that is no name of its piece's column is no fault: that category
// keeps the value it had, every other category and all sub stats are imported.
TEST(Showcase, AMainStatOutsideItsColumnKeepsTheCategoryAndTheImportGoesOn) {
    struct Case {
        const char* name;
        int piece;
        std::function<void(json&)> edit;  // on the piece's reliquaryMainstat
        int sands, goblet, circlet;       // after the import; busyState() holds 4, 1, 7
    };
    // Builds an edit that sets mainPropId. The value is captured by copy because the parameter is
    // gone by the time the edit runs.
    auto id = [](json v) { return [v](json& m) { m["mainPropId"] = v; }; };
    // The first two rows show that the column decides: the same energy recharge name becomes
    // category 5 on the sands but leaves the circlet at its old 7. In each row the two other
    // pieces take the card's values.
    const Case cases[] = {
        {"energy recharge on the sands", 3, id("FIGHT_PROP_CHARGE_EFFICIENCY"), 5, 6, 5},
        {"energy recharge on the circlet", 5, id("FIGHT_PROP_CHARGE_EFFICIENCY"), 2, 6, 7},
        {"healing bonus on the goblet", 4, id("FIGHT_PROP_HEAL_ADD"), 2, 1, 5},
        {"a newer element's bonus on the goblet", 4, id("FIGHT_PROP_GRASS_ADD_HURT"), 2, 1, 5},
        {"a name in other letter case", 5, id("fight_prop_critical"), 2, 6, 7},
        {"no mainPropId", 3, [](json& m) { m.erase("mainPropId"); }, 4, 6, 5},
        {"the numeric id in place of the name", 3, id(10004), 4, 6, 5},
        {"null", 4, id(nullptr), 2, 1, 5},
        {"a list", 5, id(json::array({"FIGHT_PROP_CRITICAL"})), 2, 6, 7},
    };
    // Has to be the card of slot 0, because equip() edits entry 0 of the reply.
    const Card& yoimiya = kCards[0];
    for (const Case& c : cases) {
        json doc = json::parse(fixture());
        c.edit(equip(doc, c.piece)["flat"]["reliquaryMainstat"]);
        const share::ShowcaseCheck check = share::checkShowcaseEntry(doc.dump(), realSlots(), 0);
        ASSERT_TRUE(check.entry) << c.name << ": " << check.error;
        // A new state for each case, otherwise a category imported by an earlier row would pass
        // for the kept one.
        MyHomePageState s = busyState();
        share::applyShowcase(s, *check.entry);
        expectImported(s, "yoimiya", {c.sands, c.goblet, c.circlet}, yoimiya.on, c.name);
    }
}

TEST(Showcase, SubStatListsTheImportAccepts) {
    struct Case {
        const char* name;
        json list;
        std::vector<Sub> on;  // on the goblet
    };
    // The JSON type follows the argument: 5 becomes an integer and 35.0 a float. A percent stem
    // takes both, a whole stem takes integers. One row has an unknown id with no statValue at all
    // and is still accepted, so the value is not demanded of ids that are passed over.
    auto sub = [](const char* id, json v) { return json{{"appendPropId", id}, {"statValue", v}}; };
    // clang-format off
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
        {"whole numbers as far as the field goes",
         json::array({sub("FIGHT_PROP_ELEMENT_MASTERY", 2147483647), sub("FIGHT_PROP_ATTACK", -2147483648LL),
                      sub("FIGHT_PROP_HP", 1000001), sub("FIGHT_PROP_DEFENSE", -1000001)}),
         {{4, "EM", 2147483647}, {4, "atk", -2147483648.0}, {4, "hp", 1000001}, {4, "def", -1000001}}},
        {"five sub stats",
         json::array({sub("FIGHT_PROP_ATTACK_PERCENT", 5.8), sub("FIGHT_PROP_HP_PERCENT", 5.3),
                      sub("FIGHT_PROP_ELEMENT_MASTERY", 23), sub("FIGHT_PROP_CHARGE_EFFICIENCY", 6.5),
                      sub("FIGHT_PROP_CRITICAL", 3.1)}),
         {{4, "atkpercent", 5.8}, {4, "hppercent", 5.3}, {4, "EM", 23}, {4, "ERpercent", 6.5}, {4, "CRpercent", 3.1}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        json doc = json::parse(fixture());
        // Replaces the goblet's list as a whole; the other four pieces keep the sub stats of the
        // fixture.
        subs(doc, 4) = c.list;
        const share::ShowcaseCheck check = share::checkShowcaseEntry(doc.dump(), realSlots(), 0);
        ASSERT_TRUE(check.entry) << c.name << ": " << check.error;
        MyHomePageState s = busyState();
        share::applyShowcase(s, *check.entry);
        // The expected set is Yoimiya's card without its goblet, 16 sub stats, plus those of the
        // case. With five on the goblet that makes 21, and with none the goblet must have every
        // switch off.
        std::vector<Sub> on;
        for (const Card& card : kCards)
            if (card.slot == 0)
                for (const Sub& x : card.on)
                    if (x.piece != 4) on.push_back(x);
        on.insert(on.end(), c.on.begin(), c.on.end());
        expectSubStats(s, on, c.name);
        // The count follows the sub stats imported, not the length of the list: four entries with
        // one known id count as 1, and the same id served twice also counts as 1.
        EXPECT_EQ(s.stat4count, static_cast<int>(c.on.size())) << c.name;
        // Ties a count of 5 to the one case meant to reach it, in both directions.
        EXPECT_EQ(s.stat4count == 5, std::string_view(c.name) == "five sub stats");
    }
}

// A served crit rate or ATK% of -1000 leaves Yoimiya's loop no damage: Panel
// Analysis then reads the floored figure, no Infinity.
TEST(Showcase, TotalsBelowZeroFromAReplyGainNothingInPanelAnalysis) {
    auto sub = [](const char* id, double v) { return json{{"appendPropId", id}, {"statValue", v}}; };
    for (const char* id : {"FIGHT_PROP_CRITICAL", "FIGHT_PROP_ATTACK_PERCENT"}) {
        json doc = json::parse(fixture());
        // One sub stat takes the place of the flower's four. Both ids belong to percent stems, so
        // the double -1000 is accepted, being well within -1e9..1e9.
        subs(doc, 1) = json::array({sub(id, -1000)});
        const share::ShowcaseCheck check = share::checkShowcaseEntry(doc.dump(), realSlots(), 0);
        ASSERT_TRUE(check.entry) << id << ": " << check.error;
        MyHomePageState s;
        calc::recompute(s, check.entry->themeIndex);
        share::applyShowcase(s, *check.entry);
        // The import changes inputs, and the damage figures read below are derived from them, so
        // they have to be computed again after applyShowcase.
        calc::recompute(s, check.entry->themeIndex);
        // The precondition of the test: unless the figure is exactly 0, the gains below would not
        // be measured from a base of zero, where a plain ratio gives NaN or Infinity.
        ASSERT_EQ(s.teikafiredanceallhitdmgexp, 0.0) << id;
        const auto options = calc::analysis::panelAnalysis(s);
        // Must be fatal, since options[0] is read next.
        ASSERT_EQ(options.size(), 1u) << id;
        for (const calc::analysis::Row& r : options[0].rows)
            for (const calc::analysis::StepPair& p : r.pairs)
                EXPECT_EQ(calc::fmt::one(p.gain), "0.0") << id << ": " << r.stat << p.step;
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
    // Each reserved character would change the request if sent as it is: & would begin another
    // parameter and # would cut the rest off as a fragment. The é becomes two escapes, %C3%A9, one
    // for each of its UTF-8 bytes. The two slashes ending the base are dropped, so the path begins
    // with a single one.
    const std::string url = share::showcaseUrl("https://showcase.example//", "812345678", key);
    EXPECT_EQ(url, "https://showcase.example/u/812345678/__data.json?key=KEY%20SECRET%2Bb81d%26x%3D1%23%C3%A9");
    // The message holds the key twice, percent-encoded inside the address and plain after it.
    // redactKey is given the plain form and has to replace both.
    EXPECT_EQ(share::redactKey("GET " + url + " for " + key, key),
              "GET https://showcase.example/u/812345678/__data.json?key=*** for ***");
}

}  // namespace
