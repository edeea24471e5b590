// Outside JSON nested without end: every reader refuses it while reading, so
// nothing walks it afterwards, and the console gets a bounded form of any value.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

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
        {"showcase slots",
         [] { return share::fillshowcaseslots(R"({"avatarInfoList":)" + kDeep + "}").error; },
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

}  // namespace
