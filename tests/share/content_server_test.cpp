// The content server's protocol: addresses, records, list, version and upload
// replies, as tables of cases.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "share/content_server.h"

namespace sc = share::content;

namespace {

const std::string kSort = "/api/dbuilds?populate=*&sort[0]=updatedAt%3Adesc";

std::string item(const nlohmann::json& attributes, const nlohmann::json& id = 57) {
    nlohmann::json j{{"attributes", attributes}};
    if (!id.is_null()) j["id"] = id;
    return j.dump();
}

nlohmann::json buildAttributes(const nlohmann::json& buildText) {
    return {{"character", "yelan"}, {"buildinfo", buildText.dump()},
            {"official", true},     {"CNtitle", "夜兰 生命值配置"},
            {"CNinfo", "info"},     {"verified", true}};
}

const nlohmann::json kBuildText = {{"character", "yelan"},
                                   {"Constellation", 1},
                                   {"weapon", "aqua"},
                                   {"weaponref", 1},
                                   {"artifactAselect", "tenacity"},
                                   {"artifactBselect", "heartofdepth"}};

std::string listBody(const nlohmann::json& data, const nlohmann::json& pageCount = 1) {
    return nlohmann::json{{"data", data},
                          {"meta", {{"pagination", {{"page", 1}, {"pageSize", 24}, {"pageCount", pageCount}}}}}}
        .dump();
}

}  // namespace

TEST(ContentAddresses, EachRequestFormsItsAddressExactly) {
    struct Case {
        std::string got, expected;
    };
    const Case cases[] = {
        {sc::panelListPath(3, "ALL"), kSort + "&pagination[page]=3&pagination[pageSize]=24"},
        {sc::panelListPath(1, "yelan"),
         kSort + "&pagination[page]=1&pagination[pageSize]=24&filters[character][$eq]=yelan"},
        // "ALL" is compared exactly: another case is a (matchless) character key.
        {sc::panelListPath(1, "All"),
         kSort + "&pagination[page]=1&pagination[pageSize]=24&filters[character][$eq]=All"},
        {sc::verifiedPanelListPath(1, "ALL"),
         kSort + "&filters[verified][$eq]=true&pagination[page]=1&pagination[pageSize]=24"},
        {sc::verifiedPanelListPath(2, "yelan"),
         kSort +
             "&filters[character][$eq]=yelan&filters[verified][$eq]=true&pagination[page]=2&pagination[pageSize]=24"},
        {sc::videoListPath(4),
         "/api/d-videos?populate=*&sort[0]=updatedAt%3Adesc&pagination[page]=4&pagination[pageSize]=24"},
        {sc::videoPageCountPath(), "/api/d-videos?populate=*&pagination[pageSize]=24"},
        {std::string(sc::kVersionPath), "/api/version"},
        {std::string(sc::kUploadPath), "/api/dbuilds/"},
        {sc::joinAddress("http://127.0.0.1:1337", "/api/version"), "http://127.0.0.1:1337/api/version"},
        {sc::joinAddress("http://127.0.0.1:1337//", "/api/dbuilds/"), "http://127.0.0.1:1337/api/dbuilds/"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(ContentRecords, BuildItemsReadTheirFieldsAndLeaveAbsentOnesEmpty) {
    sc::DBuild full = sc::dbuildFromItem(item(buildAttributes(kBuildText)));
    EXPECT_EQ(full.id, "57");
    EXPECT_EQ(full.character, "yelan");
    EXPECT_EQ(full.cons, 1);
    EXPECT_EQ(full.weapon, "aqua");
    EXPECT_EQ(full.weaponref, 1);
    EXPECT_EQ(full.artifactAselect, "tenacity");
    EXPECT_EQ(full.artifactBselect, "heartofdepth");
    EXPECT_EQ(full.buildinfo, kBuildText.dump());  // unparsed, as the server holds it
    EXPECT_EQ(full.isofficial, true);
    EXPECT_EQ(full.cntitle, "夜兰 生命值配置");
    EXPECT_EQ(full.cninfo, "info");

    nlohmann::json noWeapon = kBuildText;
    noWeapon.erase("weapon");
    nlohmann::json attrs = buildAttributes(noWeapon);
    attrs["official"] = false;
    attrs["CNtitle"] = nullptr;
    attrs.erase("CNinfo");
    sc::DBuild partial = sc::dbuildFromItem(item(attrs));
    EXPECT_FALSE(partial.weapon.has_value());
    EXPECT_EQ(partial.isofficial, false);
    EXPECT_FALSE(partial.cntitle.has_value());
    EXPECT_FALSE(partial.cninfo.has_value());

    attrs.erase("official");
    EXPECT_FALSE(sc::dbuildFromItem(item(attrs)).isofficial.has_value());
}

TEST(ContentRecords, UnreadableBuildItemsAreRefused) {
    nlohmann::json fractional = kBuildText;
    fractional["Constellation"] = 1.5;
    nlohmann::json textual = kBuildText;
    textual["weaponref"] = "1";
    // clang-format off
    const std::string cases[] = {
        item({{"buildinfo", "not json"}}),
        item({{"buildinfo", "[1,2]"}}),                       // JSON, but no object
        item({{"character", "yelan"}}),                       // no buildinfo
        item(buildAttributes(fractional)),
        item(buildAttributes(textual)),
        item([] { auto a = buildAttributes(kBuildText); a["official"] = "yes"; return a; }()),
        item([] { auto a = buildAttributes(kBuildText); a["character"] = 7; return a; }()),
        item(buildAttributes(kBuildText), nullptr),           // no id
        item(buildAttributes(kBuildText), 57.5),
        R"({"id":1})",                                        // no attributes
        "[]",
    };
    // clang-format on
    for (const std::string& c : cases) EXPECT_THROW(sc::dbuildFromItem(c), std::exception) << c;
}

TEST(ContentRecords, VideoItemsKeepAnEmptyLinkApartFromAnAbsentOne) {
    sc::DVideo empty = sc::dvideoFromItem(item({{"title", "T"}, {"dbuildlink", ""}, {"description", nullptr}}));
    EXPECT_EQ(empty.title, "T");
    ASSERT_TRUE(empty.buildlink.has_value());
    EXPECT_EQ(*empty.buildlink, "");
    EXPECT_FALSE(empty.description.has_value());
    EXPECT_FALSE(empty.videolink.has_value());

    sc::DVideo none = sc::dvideoFromItem(item({{"dbuildlink", nullptr}, {"user", "u"}}));
    EXPECT_FALSE(none.buildlink.has_value());
    EXPECT_EQ(none.user, "u");
    EXPECT_THROW(sc::dvideoFromItem(item({{"title", 3}})), std::exception);
}

TEST(ContentLists, RepliesThatCannotBeUsedFailAndKeepWhatWasReadBefore) {
    const std::string good = item(buildAttributes(kBuildText));
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::string_view message;  // "" for success
        std::optional<int> pageCount;
        std::size_t items;
    };
    // clang-format off
    const Case cases[] = {
        {"ok", 200, listBody(nlohmann::json::array({nlohmann::json::parse(good)}), 3), "", 3, 1},
        {"empty, nothing matches", 200, listBody(nlohmann::json::array(), 0), "", 0, 0},
        {"404 with a JSON body", 404, R"({"data":null,"error":{"status":404}})", sc::kFailedToLoad, {}, 0},
        {"502 with an HTML body", 502, "<html>Bad Gateway</html>", sc::kNotJson, {}, 0},
        {"200 with an HTML body", 200, "<html></html>", sc::kNotJson, {}, 0},
        {"no meta", 200, R"({"data":[]})", sc::kUnreadable, {}, 0},
        {"no pagination", 200, R"({"data":[],"meta":{}})", sc::kUnreadable, {}, 0},
        {"page count not whole", 200, listBody(nlohmann::json::array(), "3"), sc::kUnreadable, {}, 0},
        {"data not a list, count kept", 200, listBody(nlohmann::json::object(), 5), sc::kUnreadable, 5, 0},
        {"page count null: list still shown", 200, listBody(nlohmann::json::array({nlohmann::json::parse(good)}), nullptr), "", {}, 1},
        {"negative page count", 200, listBody(nlohmann::json::array({nlohmann::json::parse(good)}), -5), sc::kUnreadable, {}, 0},
        {"a NUL byte, then more", 200, listBody(nlohmann::json::array(), 3) + std::string("\0garbage", 8), sc::kNotJson, {}, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        sc::ListReply<sc::DBuild> r = sc::readBuildList(c.status, c.body);
        EXPECT_EQ(r.failure ? std::string_view(r.failure->message) : "", c.message) << c.name;
        EXPECT_EQ(r.pageCount, c.pageCount) << c.name;
        EXPECT_EQ(r.items.size(), c.items) << c.name;
    }
}

TEST(ContentLists, OneBadItemIsLeftOutAndTheRestKeepTheirOrder) {
    nlohmann::json second = nlohmann::json::parse(item(buildAttributes(kBuildText), 2));
    nlohmann::json bad = nlohmann::json::parse(item({{"character", "hutao"}, {"buildinfo", "{oops"}}, 9));
    nlohmann::json first = nlohmann::json::parse(item(buildAttributes(kBuildText), 1));
    sc::ListReply<sc::DBuild> r = sc::readBuildList(200, listBody({second, bad, "not an object", first}, 1));
    ASSERT_FALSE(r.failure);
    ASSERT_EQ(r.items.size(), 2u);
    EXPECT_EQ(r.items[0].id, "2");
    EXPECT_EQ(r.items[1].id, "1");
    ASSERT_EQ(r.skipped.size(), 2u);
    EXPECT_NE(r.skipped[0].find("id 9"), std::string::npos) << r.skipped[0];
    EXPECT_EQ(r.printed.size(), 4u);  // every item goes to the console

    sc::ListReply<sc::DVideo> v =
        sc::readVideoList(200, R"({"data":[{"attributes":{"title":1}},{"attributes":{"title":"ok"}}]})");
    ASSERT_FALSE(v.failure);  // the video list needs no page count
    ASSERT_EQ(v.items.size(), 1u);
    EXPECT_EQ(v.items[0].title, "ok");
}

TEST(ContentLists, APageTakesItsRecordsWithTheirTextsBounded) {
    const std::string longText(3 * sc::kMaxShownChars, 'W');
    nlohmann::json videos = nlohmann::json::array();
    for (int i = 0; i < 30; ++i)
        videos.push_back({{"id", i},
                          {"attributes",
                           {{"title", i == 0 ? longText : "v" + std::to_string(i)},
                            {"user", "夜兰" + longText},
                            {"description", longText},
                            {"videolink", "https://example.org/v"}}}});
    sc::ListReply<sc::DVideo> r = sc::readVideoList(200, listBody(videos));
    ASSERT_FALSE(r.failure);
    ASSERT_EQ(r.items.size(), 24u);  // a page's worth
    EXPECT_EQ(r.items[23].title, "v23");
    EXPECT_EQ(r.items[0].title, std::string(sc::kMaxShownChars, 'W') + "…");
    EXPECT_EQ(r.items[0].user, "夜兰" + std::string(sc::kMaxShownChars - 2, 'W') + "…");  // cut by characters
    EXPECT_EQ(r.items[0].description->size(), sc::kMaxShownChars + 3);
    EXPECT_EQ(r.skipped, std::vector<std::string>{"items 24 to 29: a page holds 24"});
    ASSERT_EQ(r.printed.size(), 24u);
    for (const std::string& line : r.printed) EXPECT_LT(line.size(), 1100u);  // the console gets a bounded form
    EXPECT_TRUE(r.printed[0].ends_with("... (" + std::to_string(videos[0].dump().size()) + " bytes)"));

    nlohmann::json build = nlohmann::json::parse(item(buildAttributes(kBuildText)));
    build["attributes"]["CNtitle"] = longText;
    build["attributes"]["CNinfo"] = longText;
    sc::ListReply<sc::DBuild> b = sc::readBuildList(200, listBody(nlohmann::json::array({build})));
    ASSERT_EQ(b.items.size(), 1u);
    EXPECT_EQ(b.items[0].cntitle->size(), sc::kMaxShownChars + 3);
    EXPECT_EQ(b.items[0].cninfo->size(), sc::kMaxShownChars + 3);
    EXPECT_EQ(b.items[0].buildinfo, kBuildText.dump());  // the build text stays whole
}

TEST(ContentLists, VideoPageCount) {
    EXPECT_EQ(sc::readPageCount(200, listBody(nlohmann::json::array(), 5)).pageCount, 5);
    EXPECT_EQ(sc::readPageCount(200, listBody(nlohmann::json::array(), -1)).pageCount, std::nullopt);
    EXPECT_EQ(sc::readPageCount(200, listBody(nlohmann::json::array(), -1)).failure->message, sc::kUnreadable);
    EXPECT_TRUE(sc::readPageCount(200, R"({"data":[],"meta":{"pagination":{}}})").failure);
    EXPECT_EQ(sc::readPageCount(500, "{}").failure->message, sc::kFailedToLoad);
}

TEST(ContentVersion, DecimalNumbersAreReadWhole) {
    const double nan = std::nan("");
    const double inf = INFINITY;
    // clang-format off
    struct Case { const char* text; std::optional<double> value; };
    const Case cases[] = {
        {"1.5", 1.5}, {" 1.6 ", 1.6}, {"2", 2.0}, {"1.50", 1.5}, {"1.10", 1.1}, {"+3", 3.0}, {"-0.5", -0.5},
        {".5", 0.5}, {"1.", 1.0}, {"1e2", 100.0}, {"1E-2", 0.01}, {"Infinity", inf}, {"-Infinity", -inf},
        {"NaN", nan}, {"1e999", inf}, {"1e-999", 0.0},
        {"1.6.1", std::nullopt}, {"1,6", std::nullopt}, {"", std::nullopt}, {" ", std::nullopt},
        {"v1.6", std::nullopt}, {"1e", std::nullopt}, {".", std::nullopt}, {"nan", std::nullopt},
        {"0x10", std::nullopt}, {"1 6", std::nullopt},
        // Unicode's white space around the number goes; one inside it does not.
        {"\u00a01.6", 1.6}, {"1.6\u3000", 1.6}, {"\t\u1680 1.6\u2028\u0085\u202f", 1.6}, {"\u00a0", std::nullopt},
        {"1\u00a06", std::nullopt}, {"\u00a0-\u00a01.6", std::nullopt},
        // Any other invisible character is part of the text, which is then no number.
        {"\u202e1.6", std::nullopt}, {"\u200f1.6", std::nullopt}, {"1.6\u200e", std::nullopt},
        {"\u00ad1.6", std::nullopt}, {"1.6\u00ad", std::nullopt}, {"\u200b1.6", std::nullopt},
        {"\ufeff1.6", std::nullopt}, {"\u06001.6", std::nullopt}, {"\u180e1.6", std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::optional<double> got = sc::parseDecimal(c.text);
        ASSERT_EQ(got.has_value(), c.value.has_value()) << "'" << c.text << "'";
        if (!got) continue;
        if (std::isnan(*c.value)) {
            EXPECT_TRUE(std::isnan(*got)) << c.text;
        } else {
            EXPECT_EQ(*got, *c.value) << c.text;
        }
    }
}

TEST(ContentVersion, RepliesAndWhatTheyStore) {
    auto reply = [](const nlohmann::json& version) {
        return nlohmann::json{{"data", {{"id", 1}, {"attributes", {{"version", version}}}}},
                              {"meta", nlohmann::json::object()}}
            .dump();
    };
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::optional<std::string> stored;
        std::optional<bool> newer;
        bool failed;
    };
    const std::string wide6 = "\u3000\u3000\u3000\u3000\u3000\u3000", thirtyTwo = "2." + std::string(30, '0');
    const Case cases[] = {
        {"same", 200, reply("1.5"), "1.5", false, false},
        {"newer", 200, reply("1.6"), "1.6", true, false},
        {"equal as a number", 200, reply("1.50"), "1.50", false, false},
        {"1.10 is 1.1", 200, reply("1.10"), "1.10", false, false},
        {"whole number", 200, reply("2"), "2", true, false},
        {"older", 200, reply("1.4"), "1.4", false, false},
        {"NaN", 200, reply("NaN"), "NaN", false, false},
        {"blanks around", 200, reply(" 1.6 "), " 1.6 ", true, false},
        {"a no-break space in front", 200, reply("\u00a01.6"), "\u00a01.6", true, false},
        {"dotted", 200, reply("1.6.1"), "1.6.1", std::nullopt, true},
        {"a number, not a text", 200, reply(1.6), std::nullopt, std::nullopt, true},
        {"null", 200, reply(nullptr), "", std::nullopt, true},
        {"no attributes", 200, R"({"data":{"id":1}})", std::nullopt, std::nullopt, true},
        {"404 JSON", 404, R"({"data":null,"error":{}})", std::nullopt, std::nullopt, true},
        {"502 HTML", 502, "<html>", std::nullopt, std::nullopt, true},
        {"32 characters", 200, reply("2." + std::string(30, '0')), "2." + std::string(30, '0'), true, false},
        // A longer text is not a release number: nothing is stored or announced.
        {"33 characters", 200, reply("2." + std::string(31, '0')), std::nullopt, std::nullopt, true},
        {"300,000 digits", 200, reply(std::string(300000, '9')), std::nullopt, std::nullopt, true},
        // The bound counts characters, less the white space around them.
        {"twelve wide blanks around", 200, reply(wide6 + "1.6" + wide6), wide6 + "1.6" + wide6, true, false},
        {"32 characters in blanks", 200, reply(" \u00a0" + thirtyTwo + "\u3000\n"),
         " \u00a0" + thirtyTwo + "\u3000\n", true, false},
        {"32 characters and an invisible one", 200, reply(thirtyTwo + "\u200b"), std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        sc::VersionReply v = sc::readVersion(c.status, c.body, "1.5");
        EXPECT_EQ(v.serverversion, c.stored) << c.name;
        EXPECT_EQ(v.newer, c.newer) << c.name;
        EXPECT_EQ(v.failure.has_value(), c.failed) << c.name;
    }
    EXPECT_EQ(sc::readVersion(200, reply(1.6), "1.5").printed, "1.6");  // printed before the type fails
    const std::optional<std::string> printed = sc::readVersion(200, reply(std::string(300000, '9')), "1.5").printed;
    EXPECT_EQ(printed, std::string(1000, '9') + "... (300000 bytes)");
    EXPECT_EQ(sc::readVersion(200, reply(nlohmann::json::array({std::string(5000, 'x')})), "1.5").printed->size(),
              1016u);
    EXPECT_EQ(sc::readVersion(404, "{}", "1.5").failure->message, sc::kFailedToLoad);
    EXPECT_EQ(sc::readVersion(502, "<html>", "1.5").failure->message, sc::kNotJson);
}

TEST(ContentUpload, RequestCarriesTheTokenAndTheBuildAsText) {
    const std::string token(256, 'a');
    const std::string buildText = R"({"character":"yelan","CNtitle":"夜兰"})";
    sc::Request q = sc::uploadRequest("http://127.0.0.1:1337/", "yelan", buildText, token);
    EXPECT_EQ(q.method, "POST");
    EXPECT_EQ(q.url, "http://127.0.0.1:1337/api/dbuilds/");
    ASSERT_EQ(q.headers.size(), 2u);
    EXPECT_EQ(q.headers[0], (std::pair<std::string, std::string>{"content-type", "application/json; charset=UTF-8"}));
    EXPECT_EQ(q.headers[1].first, "Authorization");
    EXPECT_EQ(q.headers[1].second, "Bearer " + token);
    EXPECT_EQ(q.headers[1].second.size(), 263u);
    EXPECT_EQ(q.body,
              R"({"data":{"character":"yelan","buildinfo":"{\"character\":\"yelan\",\"CNtitle\":\"夜兰\"}"}})");
}

TEST(ContentUpload, RepliesGiveTheIdOrSayWhyNot) {
    struct Case {
        int status;
        const char* body;
        bool accepted;
        std::optional<std::string> id;
        bool redirected = false;
    };
    const Case cases[] = {
        {200, R"({"data":{"id":57,"attributes":{}},"meta":{}})", true, "57"},
        {201, R"({"data":{"id":58}})", true, "58"},
        {200, "<html>", true, std::nullopt},
        {200, R"({"data":null})", true, std::nullopt},
        {200, R"({"data":{"id":"57"}})", true, std::nullopt},
        {200, R"({"data":{"documentId":"x"}})", true, std::nullopt},
        {401, R"({"data":null,"error":{"status":401}})", false, std::nullopt},
        {403, R"({"data":null,"error":{"status":403}})", false, std::nullopt},
        {301, "", false, std::nullopt, true},
        {302, "", false, std::nullopt, true},
        {303, R"({"data":{"id":59}})", false, std::nullopt, true},
        {307, "", false, std::nullopt, true},
        {308, "", false, std::nullopt, true},
        {304, "", false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        sc::UploadReply r = sc::readUploadReply(c.status, c.body);
        EXPECT_EQ(r.accepted, c.accepted) << c.status << " " << c.body;
        EXPECT_EQ(r.id, c.id) << c.status << " " << c.body;
        EXPECT_EQ(r.redirected, c.redirected) << c.status;
        if (c.accepted && !c.id) {
            EXPECT_FALSE(r.detail.empty());
        }
    }
}
