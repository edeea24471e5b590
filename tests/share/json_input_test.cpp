// Outside JSON nested without end: every reader refuses it while reading, so
// nothing walks it afterwards, and the console gets a bounded form of any value.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "fixtures/showcase.h"
#include "share/buildimport.h"
#include "share/content_server.h"
#include "share/json_input.h"
#include "share/showcase.h"

namespace {

namespace sc = share::content;

std::string arrays(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

std::string objects(std::size_t levels) {
    std::string s;
    for (std::size_t i = 0; i < levels; ++i) s += R"({"a":)";
    s += "1";
    return s + std::string(levels, '}');
}

// Far past any stack: printing or copying such a value would overflow it.
const std::string kDeep = arrays(200000);

std::string listWith(const std::string& item) {
    return R"({"meta":{"pagination":{"pageCount":1}},"data":[)" + item + "]}";
}

TEST(OutsideJson, EveryReaderRefusesNestingPastTheBound) {
    struct Case {
        const char* reader;
        std::function<std::string()> why;  // what the reader says of the input
        std::string says;
    };
    const Case cases[] = {
        {"version",
         [] {
             sc::VersionReply v = sc::readVersion(200, R"({"data":{"attributes":{"version":)" + kDeep + "}}}", "1.5");
             EXPECT_FALSE(v.serverversion);
             EXPECT_FALSE(v.printed);
             return v.failure ? v.failure->detail : "";
         },
         "nested deeper than 64 levels"},
        {"build list",
         [] {
             sc::ListReply<sc::DBuild> r = sc::readBuildList(200, listWith(kDeep));
             EXPECT_TRUE(r.printed.empty());
             return r.failure ? r.failure->message + ": " + r.failure->detail : "";
         },
         "The server's reply could not be read: status 200, body of " + std::to_string(listWith(kDeep).size()) +
             " bytes, nested deeper than 64 levels"},
        {"video list",
         [] {
             sc::ListReply<sc::DVideo> r = sc::readVideoList(200, listWith(kDeep));
             return r.failure ? r.failure->detail : "";
         },
         "nested deeper than 64 levels"},
        {"page count",
         [] {
             sc::PageCountReply r = sc::readPageCount(200, listWith(kDeep));
             return r.failure ? r.failure->detail : "";
         },
         "nested deeper than 64 levels"},
        {"upload",
         [] {
             sc::UploadReply r = sc::readUploadReply(200, R"({"data":{"id":57,"more":)" + kDeep + "}}");
             EXPECT_FALSE(r.id);
             return r.detail;
         },
         "the reply is not a JSON object"},
        {"build text of a list item",
         [] {
             const nlohmann::json item{{"id", 3}, {"attributes", {{"character", "yelan"}, {"buildinfo", kDeep}}}};
             sc::ListReply<sc::DBuild> r = sc::readBuildList(200, listWith(item.dump()));
             return r.skipped.empty() ? "" : r.skipped.front();
         },
         "item 0 (id 3): \"buildinfo\" does not hold a JSON object"},
        {"showcase slots", [] { return share::fillshowcaseslots(R"({"avatarInfoList":)" + kDeep + "}").error; },
         "the reply is not a JSON object"},
        {"showcase entry",
         [] {
             const share::ShowcaseSlots slots{"ganyu"};
             return share::checkShowcaseEntry(R"({"avatarInfoList":[)" + objects(200000) + "]}", slots, 0).error;
         },
         "the stored showcase is not a JSON object"},
        {"build text", [] { return share::checkBuildText(R"({"character":"ganyu","level":)" + kDeep + "}").error; },
         "the text is nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        const std::string why = c.why();
        EXPECT_NE(why.find(c.says), std::string::npos) << c.reader << ": " << why;
    }
}

TEST(OutsideJson, SixtyFourLevelsAreReadAndNoMore) {
    for (const std::string& doc : {arrays(64), objects(64)}) EXPECT_TRUE(share::readJson(doc)) << doc;
    for (const std::string& doc : {arrays(65), objects(65)}) {
        const share::JsonInput in = share::readJson(doc);
        EXPECT_EQ(in.refusal, share::JsonInput::Refusal::TooDeep) << doc;
        EXPECT_TRUE(in.value.is_discarded());
    }
    // A version reply nests four levels; the value can hold the rest.
    sc::VersionReply v = sc::readVersion(200, R"({"data":{"attributes":{"version":)" + arrays(61) + "}}}", "1.5");
    EXPECT_EQ(v.printed, arrays(61));
    EXPECT_EQ(v.failure->detail, "\"version\" is not a text");
}

// What JSON's grammar allows and a double or a text cannot hold: a number past
// the double range and an escape of a lone surrogate, as a server may send them.
const std::string kHugeDigits(10000, '9');

// The text with each "@" replaced by `with`, for forms a JSON writer never makes.
std::string with(std::string text, const std::string& at, const std::string& with) {
    for (std::size_t i = text.find(at); i != std::string::npos; i = text.find(at, i + with.size()))
        text.replace(i, at.size(), with);
    return text;
}

std::string buildItem(int id, const std::string& title) {
    const nlohmann::json text{{"character", "yelan"},
                              {"Constellation", 1},
                              {"weapon", "aqua"},
                              {"weaponref", 1},
                              {"artifactAselect", "tenacity"},
                              {"artifactBselect", "heartofdepth"}};
    return nlohmann::json{{"id", id},
                          {"attributes", {{"character", "yelan"}, {"buildinfo", text.dump()}, {"CNtitle", title}}}}
        .dump();
}

TEST(OutsideJson, ANumberOrTextThatCannotBeHeldCostsItsItemNotTheReply) {
    struct Case {
        const char* name;
        std::string item;   // the middle one of three
        std::size_t items;  // read of the three
        std::string title;  // the middle item's title when it is read
    };
    const std::string middle = buildItem(2, "@TITLE");
    auto withId = [&](const std::string& id) { return with(middle, "2", id); };
    auto withTitle = [&](const std::string& title) { return with(middle, "@TITLE", title); };
    const Case cases[] = {
        {"id 1e999", withId("1e999"), 2, ""},
        {"id -1E+999", withId("-1E+999"), 2, ""},
        {"id of 10,000 digits", withId(kHugeDigits), 2, ""},
        {"lone high surrogate", withTitle("a\\ud800b"), 3, "a\uFFFDb"},
        {"lone low surrogate", withTitle("\\uDC00"), 3, "\uFFFD"},
        {"high surrogate before a pair", withTitle("\\ud800\\ud83d\\ude00"), 3, "\uFFFD\U0001F600"},
        {"a number no record reads", with(middle, "\"CNtitle\"", "\"more\":1e999,\"CNtitle\""), 3, "@TITLE"},
        {"a number that underflows", withId("1e-999"), 2, ""},
    };
    for (const Case& c : cases) {
        const std::string body = R"({"meta":{"pagination":{"pageCount":1}},"data":[)" + buildItem(1, "one") + "," +
                                 c.item + "," + buildItem(3, "three") + "]}";
        const sc::ListReply<sc::DBuild> r = sc::readBuildList(200, body);
        ASSERT_FALSE(r.failure) << c.name << ": " << r.failure->message << " (" << r.failure->detail << ")";
        ASSERT_EQ(r.items.size(), c.items) << c.name;
        EXPECT_EQ(r.items.front().id, "1") << c.name;
        EXPECT_EQ(r.items.back().id, "3") << c.name;
        EXPECT_EQ(r.pageCount, 1) << c.name;
        if (c.items == 3) {
            EXPECT_EQ(r.items[1].cntitle, c.title) << c.name;
        } else {
            ASSERT_EQ(r.skipped.size(), 1u) << c.name;
            EXPECT_TRUE(r.skipped[0].starts_with("item 1 ")) << c.name << ": " << r.skipped[0];
        }
    }
    // A video list, and a page count, likewise.
    const sc::ListReply<sc::DVideo> v = sc::readVideoList(
        200, R"({"data":[{"id":1e999,"attributes":{"title":"\ud83d"}},{"attributes":{"title":"ok"}}]})");
    ASSERT_FALSE(v.failure);
    ASSERT_EQ(v.items.size(), 2u);
    EXPECT_EQ(v.items[0].title, "\uFFFD");
    for (const std::string& count : {std::string("1e999"), kHugeDigits}) {
        const std::string body = R"({"data":[],"meta":{"pagination":{"pageCount":)" + count + "}}}";
        EXPECT_EQ(sc::readPageCount(200, body).failure->message, sc::kUnreadable) << count.size();
        EXPECT_EQ(sc::readBuildList(200, body).failure->message, sc::kUnreadable) << count.size();
    }
    EXPECT_FALSE(sc::readUploadReply(200, R"({"data":{"id":1e999}})").id);
    EXPECT_EQ(sc::readVersion(200, R"({"data":{"attributes":{"version":"\udbff"}}})", "1.5").serverversion, "\uFFFD");
}

TEST(OutsideJson, WhatIsNotJsonIsStillSaidToBe) {
    // Each is refused where the reading of the same text with a harmless value in
    // place of the huge number or the surrogate is: at the same byte.
    struct Case {
        std::string text, harmless;
    };
    const Case cases[] = {
        {"[01e999]", "[01e300]"},
        {"[1e999", "[1e300"},
        {"[1e999x]", "[1e300x]"},
        {"[-]", "[-]"},
        {R"(["\ud800", oops])", R"(["\u0041", oops])"},
        {R"(["\ud80"])", R"(["\ud80"])"},
        {R"({"a":"\udc00"})" + std::string("\0", 1), R"({"a":"\u0041"})" + std::string("\0", 1)},
    };
    for (const Case& c : cases) {
        const share::JsonInput lenient = share::readJson(c.text, share::JsonReading::Lenient);
        const share::JsonInput strict = share::readJson(c.harmless);
        EXPECT_EQ(lenient.refusal, share::JsonInput::Refusal::NotJson) << c.text;
        EXPECT_EQ(lenient.byte, strict.byte) << c.text;
        EXPECT_EQ(sc::readBuildList(200, c.text).failure->message, sc::kNotJson) << c.text;
    }
}

TEST(OutsideJson, ABuildTextStillRefusesWhatCannotBeHeld) {
    const std::string build = R"({"character":"ganyu","level":90,"note":@})";
    // A number no double holds is named by its member, or by where it stands.
    const std::pair<std::string, std::string> cases[] = {
        {"1e999", "note: a number is out of range"},
        {kHugeDigits, "note: a number is out of range"},
        {"-1e400", "note: a number is out of range"},
        {"[1,\n 1e999]", "line 2, column 2: a number is out of range"},
        {R"({"a":-1e400})", "line 1, column 45: a number is out of range"},
        {R"("\ud800")", "the text is not valid JSON (line 1, column 47)"},
    };
    for (const auto& [value, error] : cases) EXPECT_EQ(share::checkBuildText(with(build, "@", value)).error, error);
    // Inside a list's item the build text is read the same way: the item is left out.
    const std::string item = R"({"id":4,"attributes":{"character":"ganyu","buildinfo":"{\"Constellation\":1e999}"}})";
    const sc::ListReply<sc::DBuild> r = sc::readBuildList(200, listWith(item));
    EXPECT_TRUE(r.items.empty());
    EXPECT_EQ(r.skipped, std::vector<std::string>{"item 0 (id 4): \"buildinfo\" does not hold a JSON object"});
}

// A whole number too long for 64 bits is read as a double, as 8e1 is; the
// reader notes where it stood, so that a message can call it an integer.
TEST(OutsideJson, AWholeNumberBeyondSixtyFourBitsIsKnownWhereItStands) {
    const std::string text = R"({"a":[1,18446744073709551616,{"b~/":-9223372036854775809}],"c":1e19,)"
                             R"("d":18446744073709551615,"e":-9223372036854775808,"f":[[2.0,18446744073709551616]]})";
    for (const share::JsonReading reading : {share::JsonReading::Strict, share::JsonReading::Lenient}) {
        const share::JsonInput in = share::readJson(text, reading);
        ASSERT_TRUE(in);
        std::vector<std::string> at;
        for (const auto& p : in.wholeBeyond64) at.push_back(p.to_string());
        EXPECT_EQ(at, (std::vector<std::string>{"/a/1", "/a/2/b~0~1", "/f/0/1"}));
        EXPECT_DOUBLE_EQ(in.value["a"][1].get<double>(), 18446744073709551616.0);
    }
    EXPECT_EQ(share::readJson("18446744073709551616").wholeBeyond64.size(), 1u);
}

TEST(OutsideJson, OneShowcaseEntryThatCannotBeHeldCostsOnlyItsSlot) {
    nlohmann::json doc = nlohmann::json::parse(fixtures::showcaseReply());
    const share::ShowcaseReply whole = share::fillshowcaseslots(doc.dump());
    ASSERT_TRUE(whole.ok);
    for (const std::string& huge : {std::string("1e999"), kHugeDigits}) {
        nlohmann::json edited = doc;
        edited["avatarInfoList"][2]["avatarId"] = "@";
        const share::ShowcaseReply r = share::fillshowcaseslots(with(edited.dump(), "\"@\"", huge));
        ASSERT_TRUE(r.ok) << r.error;
        share::ShowcaseSlots expected = whole.characters;
        expected[2].reset();
        EXPECT_EQ(r.characters, expected);
    }
    // A sub stat past a double is refused with its place named, not taken as infinity.
    nlohmann::json edited = doc;
    edited["avatarInfoList"][0]["equipList"][4]["flat"]["reliquarySubstats"][3]["statValue"] = "@";
    const share::ShowcaseCheck check =
        share::checkShowcaseEntry(with(edited.dump(), "\"@\"", "1e999"), whole.characters, 0);
    EXPECT_FALSE(check.entry);
    EXPECT_EQ(check.error, "circlet: flat.reliquarySubstats[3].statValue: a number is out of range");
}

}  // namespace
