// The Panel Dojo page: its requests, strips, filter and pagers; the build cards.
#include <gtest/gtest.h>

#include "community_support.h"
#include "share/buildtext.h"
#include "view/home/home.h"
#include "view/home/slots.h"
#include "view/pages/buildcards.h"
#include "view/pages/paneldojo.h"

using namespace community_test;
using view::HttpResponse;
using view::Node;

namespace {

// Ends just before the page number, so a test appends the number and the rest of the query. %3A is
// an encoded colon.
const std::string kAll = "/api/dbuilds?populate=*&sort[0]=updatedAt%3Adesc&pagination[page]=";
// Appears only in requests of the verified strip, which is how the helpers tell the two strips'
// requests apart.
const std::string kVerified = "filters[verified][$eq]=true";

// The constructor opens the page, so both first requests are already waiting when a test body
// starts. A test then answers them in the order it wants, fires buttons through h and reads the
// drawn nodes back.
struct Dojo : Fixture {
    Dojo() { h.runOnHome(view::home::openpaneldojo); }
    // Lists the logged requests in the order they were made, each with its method in front, as in
    // "GET ...". Tests take the size before an action and compare it afterwards to see what that
    // action fetched.
    std::vector<std::string> urls() const {
        std::vector<std::string> out;
        for (const auto& c : h.services.callsOf("request")) out.push_back(c.arg);
        return out;
    }
    bool answerVerified(HttpResponse r) { return svc().respondTo(kVerified, std::move(r)); }
    // The strip of all builds has no mark of its own in the URL, so this takes the first held
    // request that lacks kVerified and answers it by its full URL. It returns at once after
    // answering, without walking the list further, and gives false when there is no such request.
    bool answerAll(HttpResponse r) {
        for (const auto& p : svc().requests)
            if (p.request.url.find(kVerified) == std::string::npos)
                return svc().respondTo(p.request.url, std::move(r));
        return false;
    }
    // Counts only cards whose key starts with "build-": rfind with position 0 is a prefix test,
    // and its result adds 0 or 1. A strip that is not there also counts as 0, so a test that
    // expects 0 may need another check beside it.
    std::size_t cards(const char* strip) const {
        const Node* s = h.find(strip);
        std::size_t n = 0;
        if (s)
            for (const Node* c : view::findAll(*s, view::Kind::Card)) n += c->key.rfind("build-", 0) == 0;
        return n;
    }
    // A button that is not found counts as disabled, so a false result alone does not prove that
    // it is drawn.
    bool enabled(const char* key) const { return h.find(key) && h.find(key)->enabled; }
};

// The cards come in the order given here, and an empty list becomes an empty JSON array rather
// than null.
nlohmann::json items(std::initializer_list<std::pair<long long, const char*>> builds) {
    nlohmann::json a = nlohmann::json::array();
    for (auto [id, character] : builds) a.push_back(buildItem(id, buildText(character)));
    return a;
}

}  // namespace

TEST(PanelDojo, OpensWithBothStripsLoadingAndEveryPagerButtonDisabled) {
    Dojo t;
    // Comparing whole vectors fixes the number of requests, their exact text and their order, the
    // verified strip first.
    EXPECT_EQ(t.urls(), (std::vector<std::string>{
                            "GET " + kServer +
                                "/api/dbuilds?populate=*&sort[0]=updatedAt%3Adesc&filters[verified][$eq]=true"
                                "&pagination[page]=1&pagination[pageSize]=24",
                            "GET " + kServer + kAll + "1&pagination[pageSize]=24"}));
    EXPECT_EQ(textOf(t.h.find("title")), "Panel Dojo");
    EXPECT_TRUE(t.h.find("verifiedstrip/progress"));
    EXPECT_TRUE(t.h.find("allstrip/progress"));
    // Before a reply arrives each strip counts as page 1 of 1, which is why neither direction is
    // offered.
    for (const char* key : {"indicator", "vindicator"}) EXPECT_EQ(textOf(t.h.find(key)), "1/1");
    for (const char* key : {"prev", "next", "vprev", "vnext"}) EXPECT_FALSE(t.enabled(key)) << key;
}

TEST(PanelDojo, PagerButtonsAreOutlinedInTheThemeColour) {
    // A white fill would be lost on the near-white page: the buttons are clear,
    // with an outline and a chevron in the theme's colour.
    Dojo t;
    // Read from the store instead of written as a constant, so the test holds for whatever theme
    // the home screen starts with.
    const view::Color primary = t.h.store.env().theme.primary;
    for (const char* key : {"prev", "next", "vprev", "vnext"}) {
        const Node* b = t.h.find(key);
        ASSERT_TRUE(b) << key;
        EXPECT_EQ(b->bg, 0u) << key;
        EXPECT_EQ(b->fg2, primary) << key;
        EXPECT_EQ(b->fg, primary) << key;
    }
}

TEST(PanelDojo, RepliesFillTheirStripAndPager) {
    Dojo t;
    // The second argument of list is the page count: 3 here gives the "1/3" below, with a next
    // page but no previous one.
    ASSERT_TRUE(t.answerVerified(list(items({{2, "yelan"}, {1, "ganyu"}}), 3)));
    ASSERT_TRUE(t.answerAll(list(nlohmann::json::array(), 0)));
    EXPECT_EQ(t.cards("verifiedstrip"), 2u);
    EXPECT_EQ(textOf(t.h.find("vindicator")), "1/3");
    EXPECT_TRUE(t.enabled("vnext"));
    EXPECT_FALSE(t.enabled("vprev"));
    // Nothing matches: an empty strip, "1/0", and the next page still offered.
    EXPECT_EQ(t.cards("allstrip"), 0u);
    EXPECT_FALSE(t.h.find("allstrip/progress"));
    EXPECT_EQ(textOf(t.h.find("indicator")), "1/0");
    // This rules out a plain "page < count" test for the button, since 1 < 0 is false and the
    // button is still usable.
    EXPECT_TRUE(t.enabled("next"));
}

TEST(PanelDojo, APagerFetchesOnlyItsOwnStripAndShowsProgressMeanwhile) {
    Dojo t;
    t.answerVerified(list(items({{2, "yelan"}}), 3));
    t.answerAll(list(items({{5, "raiden"}}), 1));
    const std::size_t before = t.urls().size();
    ASSERT_TRUE(t.h.fire("vnext"));
    ASSERT_EQ(t.urls().size(), before + 1);
    // The closing "&" matters: without it, "page]=2" would also match page 20. Starting from
    // kVerified shows that the request belongs to the verified strip.
    EXPECT_NE(t.urls().back().find(kVerified + "&pagination[page]=2&"), std::string::npos);
    EXPECT_TRUE(t.h.find("verifiedstrip/progress"));  // the old cards are gone
    EXPECT_EQ(t.cards("allstrip"), 1u);               // the other strip is left alone
    // The page number moves as soon as the button is pressed, while the count of 3 is kept from
    // the last reply.
    EXPECT_EQ(textOf(t.h.find("vindicator")), "2/3");
    EXPECT_TRUE(t.enabled("vprev"));
    t.h.fire("vprev");
    EXPECT_EQ(textOf(t.h.find("vindicator")), "1/3");
    t.h.fire("vprev");  // disabled on page 1; even a stray press keeps the page at 1
    EXPECT_EQ(textOf(t.h.find("vindicator")), "1/3");
}

TEST(PanelDojo, FilterFetchesBothStripsAgainWithoutResettingTheirPages) {
    Dojo t;
    t.answerVerified(list(items({}), 1));
    t.answerAll(list(items({{5, "raiden"}}), 4));
    // Two presses go from page 1 to page 3 without waiting for page 2, because the first reply has
    // already given a count of 4.
    t.h.fire("next");
    t.h.fire("next");
    t.svc().respondTo("pagination[page]=3&", list(items({{6, "hutao"}}), 4));
    EXPECT_EQ(textOf(t.h.find("indicator")), "3/4");

    const auto keys = view::pages::characterFilterItems();
    // The drop-down is fired with an item's position, so the position is looked up by key; for
    // "yelan" it is 14, with "ALL" at 0.
    const auto yelan = std::find(keys.begin(), keys.end(), "yelan") - keys.begin();
    const std::size_t before = t.urls().size();
    ASSERT_TRUE(t.h.fire("filter", static_cast<int>(yelan)));
    // One new request for each strip, the verified one first, so before and before + 1 index them
    // below.
    ASSERT_EQ(t.urls().size(), before + 2);
    // The character filter stands in front of the verified filter here, but after the page size in
    // the other strip's request. The answer further down uses this difference to reach the strip
    // of all builds alone.
    EXPECT_NE(t.urls()[before].find("filters[character][$eq]=yelan&filters[verified][$eq]=true&pagination[page]=1&"),
              std::string::npos);
    EXPECT_NE(t.urls()[before + 1].find("pagination[page]=3&pagination[pageSize]=24&filters[character][$eq]=yelan"),
              std::string::npos);
    // One page of yelan builds: page 3 of 1, both buttons usable.
    ASSERT_TRUE(t.svc().respondTo("pageSize]=24&filters[character][$eq]=yelan", list(items({}), 1)));
    EXPECT_EQ(textOf(t.h.find("indicator")), "3/1");
    EXPECT_TRUE(t.enabled("prev"));
    EXPECT_TRUE(t.enabled("next"));
    // The drop-down keeps its chosen position as a number, so the integer is converted before the
    // comparison.
    EXPECT_EQ(t.h.find("filter")->value, static_cast<double>(yelan));
}

// "ALL" comes first and moves each character one place down: "yelan" is item 14 here, while her
// theme index is 13.
TEST(PanelDojo, FilterOffersAllThenTheCharacterTableInItsOwnOrder) {
    const auto keys = view::pages::characterFilterItems();
    const std::vector<std::string> expected{"ALL",     "ganyu",     "yoimiya", "ayaka",    "raiden", "eula",
                                            "hutao",   "itto",      "xiao",    "zhongli",  "yae",    "ayato",
                                            "xingqiu", "xiangling", "yelan",   "tartaglia"};
    EXPECT_EQ(keys, expected);
}

// Replies can come while a newer request is open. The reply for page 2 is delivered but not shown,
// so the progress stays until page 3 answers. The two replies hold one and two builds, so the
// final count tells which was used.
TEST(PanelDojo, OnlyTheNewestRequestOfAStripIsShown) {
    Dojo t;
    t.answerVerified(list(items({}), 5));
    t.answerAll(list(items({}), 5));
    t.h.fire("next");  // page 2 requested
    t.h.fire("next");  // page 3 requested
    ASSERT_TRUE(t.svc().respondTo("pagination[page]=2&", list(items({{2, "ganyu"}}), 5)));
    EXPECT_TRUE(t.h.find("allstrip/progress"));
    ASSERT_TRUE(t.svc().respondTo("pagination[page]=3&", list(items({{3, "ganyu"}, {4, "ganyu"}}), 5)));
    EXPECT_EQ(t.cards("allstrip"), 2u);
}

// Each case gives a status, a body and a transport error, then the message and the pager text they
// lead to. A body that is not JSON is reported as such even with status 502, while a 404 with a
// readable body gives the general message. In the last case the page count is still taken over,
// hence "1/4", although the data cannot be used.
TEST(PanelDojo, AFailedStripShowsWhyInsteadOfEndlessProgress) {
    struct Case {
        const char* name;
        HttpResponse reply;
        std::string shown;
        std::string indicator;
    };
    const Case cases[] = {
        {"404", {404, R"({"data":null,"error":{}})", ""}, "Failed to load", "1/1"},
        {"html", {502, "<html>", ""}, "The server's reply is not JSON", "1/1"},
        {"time-out", {0, "", "timed out"}, "Could not reach the content server: timed out", "1/1"},
        {"data not a list",
         {200, R"({"data":{},"meta":{"pagination":{"pageCount":4}}})", ""},
         "The server's reply could not be read",
         "1/4"},
    };
    for (const Case& c : cases) {
        // A new page for each case, so that no message or page count carries over from the one
        // before.
        Dojo t;
        t.answerVerified(c.reply);
        EXPECT_FALSE(t.h.find("verifiedstrip/progress")) << c.name;
        const Node* error = t.h.find("verifiedstrip/error");
        ASSERT_TRUE(error) << c.name;
        // The reason is the first text in the error node. at(0) throws if there is none, where an
        // index would be undefined.
        EXPECT_EQ(view::findAll(*error, view::Kind::Text).at(0)->text, c.shown) << c.name;
        EXPECT_EQ(textOf(t.h.find("vindicator")), c.indicator) << c.name;
    }
}

TEST(PanelDojo, OneUnreadableBuildLeavesTheRestOfThePage) {
    Dojo t;
    nlohmann::json a = items({{3, "hutao"}, {2, "yelan"}});
    // The inner buildinfo is cut-off JSON, while the item around it is well formed, so only this
    // one build fails to parse.
    nlohmann::json bad = {{"id", 9}, {"attributes", {{"character", "xiao"}, {"buildinfo", "{oops"}}}};
    // Placed between the two good builds, giving ids 3, 9, 2. This shows that reading goes on
    // after the failure and does not just keep what came before it.
    a.insert(a.begin() + 1, bad);
    t.answerAll(list(a, 1));
    EXPECT_EQ(t.cards("allstrip"), 2u);
    bool logged = false;
    for (const auto& l : t.svc().callsOf("log"))
        logged |= l.arg.find("left out") != std::string::npos && l.arg.find("id 9") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(PanelDojo, WithoutAnAddressTheStripsSaySo) {
    // Uses Fixture directly, because the address must be empty before the page opens and Dojo
    // opens it in its constructor.
    Fixture t(settings(""));
    t.h.runOnHome(view::home::openpaneldojo);
    // Without an address nothing is sent, so the message comes from the page itself and not from a
    // failed request.
    EXPECT_TRUE(t.svc().requests.empty());
    const Node* error = t.h.find("allstrip/error");
    ASSERT_TRUE(error);
    EXPECT_EQ(view::findAll(*error, view::Kind::Text).at(0)->text, "No content server address is set");
}

TEST(PanelDojo, AReplyAfterThePageClosedIsDropped) {
    Dojo t;
    const unsigned passes = t.h.store.passCount();
    t.h.store.closeRoot(t.h.store.roots().back().id, std::nullopt);
    const unsigned afterClose = t.h.store.passCount();
    // Closing the page draws once more, so the count to compare with has to be taken after it.
    EXPECT_GT(afterClose, passes);
    // The result must be true: the request was still held and really got its answer, so the
    // unchanged pass count below is not due to a reply that never came.
    EXPECT_TRUE(t.answerVerified(list(items({{1, "ganyu"}}), 1)));
    EXPECT_EQ(t.h.store.passCount(), afterClose);
}

// ---- Cards ----

namespace {

// The environment holds plain pointers. The translator is static so that it outlives the call, and
// the caller must keep the settings alive as long as the environment is used, so a temporary must
// not be passed. The translator has no entries, so texts appear untranslated.
view::Env env(const view::BuildSettings& b) {
    static view::Translator none;
    view::Env e;
    e.translator = &none;
    e.settings = &b;
    return e;
}

// Turns the item into text and reads it back through the content parser, so the card tests work on
// records made the way the parser makes them, null attributes included.
view::pages::DBuild record(const nlohmann::json& item) { return share::content::dbuildFromItem(item.dump()); }

}  // namespace

TEST(BuildCards, TheAllBuildsFormShowsTheBuildAndNoMarks) {
    const view::BuildSettings b = settings();
    // The item does carry a title and an info text. Their absence from the card therefore shows
    // that this form leaves them out, not that the data was missing.
    auto d = record(buildItem(57, buildText("yelan", 1, "aqua", "tenacity", "heartofdepth"), true, "T", "I"));
    Node c = view::pages::buildPanelCard(d, env(b));
    EXPECT_EQ(textOf(view::find(c, "constellation")), "C1");
    EXPECT_EQ(textOf(view::find(c, "id")), "#57");
    EXPECT_EQ(textOf(view::find(c, "refinement")), "R1");
    EXPECT_FALSE(view::find(c, "verifiedmark"));
    EXPECT_FALSE(view::find(c, "officialmark"));
    EXPECT_FALSE(view::find(c, "title"));
    EXPECT_FALSE(view::find(c, "info"));
    EXPECT_EQ(view::find(c, "content")->width, 300);
    EXPECT_NE(view::find(c, "content")->image.find("yelan"), std::string::npos);  // the splash art
}

// The verified mark is expected in every case, while the official mark depends on the attribute,
// where null counts the same as false. A null title or info still has its node, with an empty
// text.
TEST(BuildCards, TheVerifiedFormAddsTitleInfoAndMarks) {
    const view::BuildSettings b = settings();
    struct Case {
        nlohmann::json official;
        nlohmann::json title, info;
        bool officialMark;
    };
    const Case cases[] = {
        {true, "甘雨 融化", "text", true},
        {false, nullptr, nullptr, false},
        {nullptr, "t", nullptr, false},
    };
    for (const Case& c : cases) {
        nlohmann::json item = buildItem(1, buildText("ganyu"), false, c.title, c.info);
        // Set on the item afterwards, because the value may be null as well as true or false.
        item["attributes"]["official"] = c.official;
        Node card = view::pages::buildvPanelCard(record(item), env(b));
        EXPECT_TRUE(view::find(card, "verifiedmark"));
        EXPECT_EQ(view::find(card, "officialmark") != nullptr, c.officialMark) << c.official;
        std::vector<const Node*> titleTexts = view::findAll(*view::find(card, "title"), view::Kind::Text);
        EXPECT_EQ(titleTexts.at(0)->text, c.title.is_null() ? "" : c.title.get<std::string>());
        EXPECT_EQ(textOf(view::find(card, "infotext")), c.info.is_null() ? "" : c.info.get<std::string>());
    }
}

// A card needs a known character, a known weapon and two known sets. A weapon type such as "bow"
// counts as a known weapon, the custom one. Missing keys and unknown names are separate cases,
// since the first fails when the field is read and the second when its value is looked up.
TEST(BuildCards, ARecordWhoseLookupsFailGetsAnEmptyBox) {
    const view::BuildSettings b = settings();
    struct Case {
        const char* name;
        nlohmann::json text;
        std::optional<std::string> character;  // the item's character attribute
        bool shown;
    };
    nlohmann::json noSetA = buildText("ganyu");
    noSetA.erase("artifactAselect");
    nlohmann::json noWeapon = buildText("ganyu");
    noWeapon.erase("weapon");
    const Case cases[] = {
        {"complete", buildText("ganyu"), "ganyu", true},
        {"custom weapon", buildText("yelan", 0, "bow"), "yelan", true},
        {"unknown character", buildText("ganyu"), "nahida", false},
        {"no character", buildText("ganyu"), std::nullopt, false},
        {"no set A", noSetA, "ganyu", false},
        {"unknown set B", buildText("ganyu", 0, "amos", "blizzard", "nothing"), "ganyu", false},
        {"no weapon", noWeapon, "ganyu", false},
        {"unknown weapon", buildText("ganyu", 0, "stick"), "ganyu", false},
    };
    for (const Case& c : cases) {
        nlohmann::json item = buildItem(4, c.text);
        // Sets the attribute apart from the build text. In the "unknown character" case the text
        // still says "ganyu" and no card is shown, so the attribute has to be valid by itself.
        item["attributes"]["character"] = c.character ? nlohmann::json(*c.character) : nlohmann::json(nullptr);
        // Both forms are held to the same rules. The loop takes them as function pointers, so
        // their signatures must stay identical.
        for (auto make : {view::pages::buildPanelCard, view::pages::buildvPanelCard}) {
            Node card = make(record(item), env(b));
            EXPECT_EQ(card.kind == view::Kind::Card, c.shown) << c.name;
            if (!c.shown) {
                // The box has no width or height, so a build that cannot be shown takes up no room
                // of its own in the strip.
                EXPECT_EQ(card.width, 0) << c.name;
                EXPECT_EQ(card.height, 0) << c.name;
            }
        }
    }
}

TEST(BuildCards, CopyPanelCopiesTheStoredTextAndOpenLinkOpensTheShareLink) {
    Dojo t;
    // Stored with its own spacing: copied exactly as the server holds it.
    nlohmann::json item = buildItem(57, buildText("raiden", 2, "engulfinglightning", "tsuba", "tsuba"));
    item["attributes"]["buildinfo"] =
        "{ \"character\" : \"raiden\", \"Constellation\": 2, \"weapon\": \"engulfinglightning\","
        " \"weaponref\": 1, \"artifactAselect\": \"tsuba\", \"artifactBselect\": \"tsuba\" }";
    t.answerAll(list(nlohmann::json::array({item}), 1));
    // The path names the strip, the build's id and the button, which keeps it unique when several
    // cards are drawn.
    ASSERT_TRUE(t.h.fire("allstrip/build-57/copypanel"));
    EXPECT_EQ(t.svc().callsOf("clipboardWrite").at(0).arg, item["attributes"]["buildinfo"].get<std::string>());
    EXPECT_EQ(t.svc().visibleSnack()->arg, "Copied to your clipboard !");
    ASSERT_TRUE(t.h.fire("allstrip/build-57/openlink"));
    // The link is the share prefix followed by the id of the record, 57 here, and needs nothing
    // from the build text.
    EXPECT_EQ(t.svc().callsOf("launchUrl").at(0).arg, kPrefix + "57");
}

// Takes a build through the whole round: state, share text, server record, card, clipboard, and
// back into the home screen's state. The fields checked at the end are ones the share text must
// carry.
TEST(BuildCards, CopyPanelThenPasteBuildLoadsTheCardsBuild) {
    calc::MyHomePageState shared;
    shared.currentcharacter = "yelan";
    shared.cons = 1;
    shared.weapon = "aqua";
    shared.artifactAselect = "tenacity";
    shared.artifactBselect = "heartofdepth";
    shared.level = 90;
    nlohmann::json item = buildItem(2, nlohmann::json::parse(share::buildText(shared)), true);

    // Needs the real home screen, because the paste button is fired there after the page has
    // closed.
    view::testing::Harness h(view::buildHome, 1280, 800, std::nullopt, settings());
    h.runOnHome(view::home::openpaneldojo);
    ASSERT_TRUE(h.services.respondTo("verified", list(nlohmann::json::array({item}), 1)));
    ASSERT_TRUE(h.fire("verifiedstrip/build-2/copypanel"));
    // The page is closed first so that the home screen is on top again when the paste button is
    // fired.
    h.store.closeRoot(h.store.roots().back().id, std::nullopt);
    // The home screen still shows its starting character, so the values below can only come from
    // the paste.
    ASSERT_EQ(h.store.state().currentcharacter, "ganyu");
    ASSERT_TRUE(h.fire("pastebuild"));
    EXPECT_EQ(h.store.state().currentcharacter, "yelan");
    // The theme has to follow the pasted character; 13 is the index for "yelan".
    EXPECT_EQ(h.store.themeIndex(), 13);
    EXPECT_EQ(h.store.state().weapon, "aqua");
    EXPECT_EQ(h.store.state().cons, 1);
    EXPECT_EQ(h.store.state().level, 90);
    EXPECT_EQ(h.store.state().artifactBselect, "heartofdepth");
}
