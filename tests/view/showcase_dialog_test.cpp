// The "Import from uid" dialog with recorded services: the field, the button and
// its countdown, the replies and their snack bars, the slots and a card's import.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "calc/data/characters.h"
#include "fixtures/showcase.h"
#include "share/buildtext.h"
#include "share/showcase.h"
#include "view/dialogs/showcase.h"
#include "view/home/home.h"
#include "view/testing/harness.h"
#include "view/texts_support.h"

namespace view {
namespace {

using calc::MyHomePageState;
using nlohmann::json;
using testing::Harness;

// Drives the uid import dialog from opening to an imported character, with services that record
// requests, timers and snack bars instead of performing them. A press queues a request, respond()
// delivers a chosen reply, and the tests then read the stored slots, the cards in the dialog and
// the visible snack bar. The fetched reply lives in the application state and not in the dialog,
// so it outlasts a failed fetch and a closed dialog. Tapping a card reads its entry from that
// reply, which is why some faults show up only at the tap.
const char* const kKey = "k3yS3cretAbc1234567";
const char* const kServer = "https://showcase.test";

std::string fixture() { return fixtures::showcaseReply(); }

BuildSettings withServer() {
    BuildSettings b;
    b.showcaseServer = kServer;
    return b;
}

// Opens the home page and then the dialog, so each test starts with the dialog on top. The key is
// in place before any press, because the request address is built from it.
struct Dialog {
    explicit Dialog(BuildSettings settings = withServer(), std::optional<Translator> tr = std::nullopt)
        : h(buildHome, 1280, 800, std::move(tr), std::move(settings)) {
        h.services.secretValues.showcaseKey = kKey;
        h.fire("importfromuid");
    }
    const MyHomePageState& state() const { return h.store.state(); }
    // The home page is one root and the dialog the second.
    bool open() const { return h.store.roots().size() == 2; }
    // Asks for all eight slot keys and returns those that have a node, in slot order. An empty
    // slot has no card.
    std::vector<std::string> cards() const {
        std::vector<std::string> out;
        for (int i = 0; i < 8; ++i)
            if (find(h.top(), "showcaseslot" + std::to_string(i))) out.push_back("showcaseslot" + std::to_string(i));
        return out;
    }
    void type(const std::string& text) { h.fire("uid", text); }
    void press() { h.fire("import"); }
    // Gives "" when no snack bar is visible, so a test can compare the text without checking for
    // one first.
    std::string snack() const {
        auto s = h.services.visibleSnack();
        return s ? s->arg : "";
    }
    // value() throws when nothing is visible, so call this only where a snack bar is expected.
    SnackKind snackKind() const { return h.services.visibleSnack().value().snack; }
    Harness h;
};

// What the fixture must produce. The empty places matter: a card keeps the position of its entry,
// so raiden is showcaseslot3 although hers is the third card.
share::ShowcaseSlots realSlots() {
    return {"yoimiya", std::nullopt, "ayaka", "raiden", "zhongli", std::nullopt, std::nullopt, std::nullopt};
}

TEST(ShowcaseDialog, FirstOpeningShowsFieldButtonAndHelpOnly) {
    Dialog d;
    ASSERT_TRUE(d.open());
    const Node& top = d.h.top();
    EXPECT_EQ(top.kind, Kind::Dialog);
    EXPECT_EQ(top.text, "Import from uid");
    const Node* uid = find(top, "uid");
    ASSERT_TRUE(uid);
    EXPECT_EQ(uid->text, "");
    EXPECT_EQ(uid->text2, "UID:");
    EXPECT_TRUE(find(top, "import/label"));
    EXPECT_TRUE(d.cards().empty());
    EXPECT_TRUE(find(top, "showcasehelp"));
    // The hint belongs to the cards and appears once a reply has filled some slots.
    EXPECT_FALSE(find(top, "showcasehint"));
    EXPECT_TRUE(find(top, "showcasestrip"));
}

TEST(ShowcaseDialog, FieldKeepsTenDigits) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Characters other than digits are dropped and the first ten digits kept: "812345678901" loses
    // its last two, and " 7-0 " becomes "70".
    const Case cases[] = {{"12a34", "1234"}, {"812345678901", "8123456789"}, {"", ""}, {" 7-0 ", "70"}};
    Dialog d;
    for (const Case& c : cases) {
        d.type(c.typed);
        // The same text must stand in three places: the stored uid, the field's controller and the
        // field on screen.
        EXPECT_EQ(d.state().uid, c.kept) << c.typed;
        EXPECT_EQ(d.state().uidcontroller.text, c.kept) << c.typed;
        EXPECT_EQ(find(d.h.top(), "uid")->text, c.kept) << c.typed;
    }
}

TEST(ShowcaseDialog, WithoutAnAddressNothingIsSent) {
    // Default settings carry no server address, so the press ends in an error before a request is
    // made.
    Dialog d{BuildSettings{}};
    d.press();
    EXPECT_TRUE(d.h.services.requests.empty());
    EXPECT_EQ(d.snack(), "The showcase service address is not set");
    EXPECT_EQ(d.snackKind(), SnackKind::Error);
}

TEST(ShowcaseDialog, RepliesAndTheirSnackBars) {
    struct Case {
        const char* name;
        HttpResponse reply;
        const char* snack;  // "" for none
        bool filled;        // the slots come from the fixture
    };
    const Case cases[] = {
        {"the real reply", {200, fixture(), ""}, "", true},
        {"not found", {404, "{\"error\":\"no such player\"}", ""}, "Failed to get 404", false},
        {"server error", {500, "", ""}, "Failed to get 500", false},
        {"no reply", {0, "", "Connection refused"}, "Failed to get (Connection refused)", false},
        {"a reply that names the key",
         {0, "", std::string("Error transferring ?key=") + kKey},
         "Failed to get (Error transferring ?key=***)",
         false},
        {"not JSON", {200, "<html>maintenance</html>", ""}, "Failed to get (the reply is not a JSON object)", false},
        {"JSON but no object", {200, "[1]", ""}, "Failed to get (the reply is not a JSON object)", false},
    };
    for (const Case& c : cases) {
        Dialog d;
        d.type("812345678");
        d.press();
        // The next check indexes the list, so the test must stop here if nothing was sent.
        ASSERT_EQ(d.h.services.requests.size(), 1u);
        EXPECT_EQ(d.h.services.requests[0].request.url,
                  std::string(kServer) + "/u/812345678/__data.json?key=" + kKey);
        EXPECT_EQ(d.snack(), "Loading.....");
        EXPECT_EQ(d.snackKind(), SnackKind::Progress);

        // The reply replaces the progress message: a good one leaves no snack bar, a bad one puts
        // an error there.
        d.h.services.respond(c.reply);
        EXPECT_EQ(d.snack(), c.snack) << c.name;
        // Skipped for the good reply, where snackKind() would throw.
        if (*c.snack) {
            EXPECT_EQ(d.snackKind(), SnackKind::Error) << c.name;
        }
        // ShowcaseSlots(8) is eight empty slots, the state before any good reply.
        EXPECT_EQ(d.state().showcasecharacters, c.filled ? realSlots() : share::ShowcaseSlots(8)) << c.name;
        EXPECT_EQ(d.state().showcasedata.has_value(), c.filled) << c.name;
        EXPECT_EQ(d.cards().size(), c.filled ? 4u : 0u) << c.name;
        EXPECT_EQ(find(d.h.top(), "showcasehint") != nullptr, c.filled) << c.name;
        // The access key appears in no log line and no snack bar.
        for (const auto& call : d.h.services.calls) {
            // The request is left out because its address has to carry the key.
            if (call.what != "request") {
                EXPECT_EQ(call.arg.find(kKey), std::string::npos) << c.name << ": " << call.arg;
            }
        }
    }
}

TEST(ShowcaseDialog, AFailedFetchKeepsTheCardsOfTheLastGoodOne) {
    Dialog d;
    // No uid is typed, and the press still sends a request; an empty field does not hold it back.
    d.press();
    d.h.services.respond({200, fixture(), ""});
    d.press();
    d.h.services.respond({404, "", ""});
    EXPECT_EQ(d.snack(), "Failed to get 404");
    // The 404 reaches the snack bar but leaves the stored slots and their cards alone.
    EXPECT_EQ(d.state().showcasecharacters, realSlots());
    EXPECT_EQ(d.cards(),
              (std::vector<std::string>{"showcaseslot0", "showcaseslot2", "showcaseslot3", "showcaseslot4"}));
}

TEST(ShowcaseDialog, OnlyTheReplyToTheNewestPressCounts) {
    json one = json::parse(fixture());
    one["avatarInfoList"].erase(2);  // ayaka gone: raiden and zhongli move up
    Dialog d;
    d.type("111111111");
    d.press();
    d.type("222222222");
    d.press();
    ASSERT_EQ(d.h.services.requests.size(), 2u);
    // The second press is answered first; the first answer comes late.
    std::swap(d.h.services.requests[0], d.h.services.requests[1]);
    d.h.services.respond({200, one.dump(), ""});
    const auto newest = d.state().showcasecharacters;
    EXPECT_EQ(newest[2], "raiden");
    d.h.services.respond({200, fixture(), ""});
    EXPECT_EQ(d.state().showcasecharacters, newest) << "a late reply to an earlier press is dropped";
    // The body is stored as received, so this shows that the late reply did not replace the text
    // behind the cards either.
    EXPECT_EQ(*d.state().showcasedata, one.dump());
    EXPECT_EQ(d.snack(), "");
}

TEST(ShowcaseDialog, AReplyAfterClosingIsStoredForTheNextOpening) {
    Dialog d;
    d.type("812345678");
    d.press();
    // The dialog was opened last, so it is the last root. Closing it does not cancel the pending
    // request.
    d.h.store.closeRoot(d.h.store.roots().back().id, std::nullopt);
    ASSERT_FALSE(d.open());
    d.h.services.respond({200, fixture(), ""});
    EXPECT_FALSE(d.open());
    EXPECT_EQ(d.state().showcasecharacters, realSlots());
    // The new dialog is filled from the state: the uid typed earlier and the slots that arrived
    // while it was closed.
    d.h.fire("importfromuid");
    EXPECT_EQ(find(d.h.top(), "uid")->text, "812345678");
    EXPECT_EQ(d.cards().size(), 4u);
    EXPECT_TRUE(find(d.h.top(), "showcasehint"));
}

TEST(ShowcaseDialog, CountdownRunsOncePerIdleButton) {
    Dialog d;
    d.press();
    EXPECT_EQ(find(d.h.top(), "import/countdown")->children.at(0).text, "5");
    // The countdown uses a single pending timer at a time.
    EXPECT_EQ(d.h.services.timers.size(), 1u);
    d.press();  // while counting: another request, the same countdown
    EXPECT_EQ(d.h.services.requests.size(), 2u);
    EXPECT_EQ(d.h.services.timers.size(), 1u);
    // Each run of the timers takes one off, 4, 3, 2, 1, and the fifth run brings the label back.
    for (int left = 4; left >= 1; --left) {
        d.h.services.runTimers();
        EXPECT_EQ(find(d.h.top(), "import/countdown")->children.at(0).text, std::to_string(left));
    }
    d.h.services.runTimers();
    EXPECT_TRUE(find(d.h.top(), "import/label"));
    // The last step sets no further timer, so an idle button leaves nothing running.
    EXPECT_TRUE(d.h.services.timers.empty());
    d.press();
    EXPECT_EQ(d.h.services.timers.size(), 1u) << "idle again: a press counts down anew";
}

TEST(ShowcaseDialog, TappingACardImportsThatCharacter) {
    Dialog d;
    d.press();
    d.h.services.respond({200, fixture(), ""});
    ASSERT_TRUE(d.h.fire("showcaseslot3"));  // raiden
    const MyHomePageState& s = d.state();
    EXPECT_TRUE(d.open()) << "the dialog stays open";
    // The theme index follows the imported character's colour entry, so the page changes its look
    // along with the build.
    EXPECT_EQ(d.h.store.themeIndex(), calc::data::findCharacter("raiden")->color);
    EXPECT_EQ(s.currentcharacter, "raiden");
    EXPECT_EQ(s.weapon, "engulfinglightning") << "a new character gets its default weapon";
    EXPECT_EQ(s.artifact3mainstatcat, 5);
    EXPECT_TRUE(s.stat1ERpercentOn);
    EXPECT_EQ(s.stat1ERpercent, 16.8);
    EXPECT_EQ(s.stat5ERpercent, 24.0);
    EXPECT_EQ(s.stat3count, 4);
    EXPECT_EQ(d.snack(), "");

    ASSERT_TRUE(d.h.fire("showcaseslot0"));  // yoimiya over raiden
    EXPECT_EQ(d.state().currentcharacter, "yoimiya");
    // Raiden's import had switched this stat on. An import must also clear what the new card
    // lacks, or stats of two characters would mix.
    EXPECT_FALSE(d.state().stat1ERpercentOn);
    EXPECT_EQ(d.state().stat1EM, 33);
}

// A main stat outside its piece's column is no fault: the card imports, and
// that category alone keeps the value it had.
TEST(ShowcaseDialog, AMainStatOutsideItsColumnStillImportsTheCard) {
    struct Case {
        const char* name;
        std::function<void(json&)> edit;  // on Raiden's entry
        // Case one changes the goblet, so the sands import as 5 and the goblet stays 8. Case two
        // changes the sands, which stay 2 while the goblet imports as 2.
        int sands, goblet;                // a fresh state holds 2 and 8
    };
    const Case cases[] = {
        {"healing bonus on the goblet",
         [](json& a) { a["equipList"][3]["flat"]["reliquaryMainstat"]["mainPropId"] = "FIGHT_PROP_HEAL_ADD"; }, 5, 8},
        {"no mainPropId on the sands",
         [](json& a) { a["equipList"][2]["flat"]["reliquaryMainstat"].erase("mainPropId"); }, 2, 2},
    };
    for (const Case& c : cases) {
        json reply = json::parse(fixture());
        // Entry 3 of the list is the one behind showcaseslot3.
        c.edit(reply["avatarInfoList"][3]);
        Dialog d;
        // The starting values differ from those the fixture imports, so a category that was kept
        // can be told from one that was written.
        ASSERT_EQ(d.state().artifact3mainstatcat, 2);
        ASSERT_EQ(d.state().artifact4mainstatcat, 8);
        d.press();
        d.h.services.respond({200, reply.dump(), ""});
        ASSERT_TRUE(d.h.fire("showcaseslot3")) << c.name;
        const MyHomePageState& s = d.state();
        EXPECT_EQ(s.currentcharacter, "raiden") << c.name;
        EXPECT_EQ(d.h.store.themeIndex(), calc::data::findCharacter("raiden")->color) << c.name;
        EXPECT_EQ(s.artifact3mainstatcat, c.sands) << c.name;
        EXPECT_EQ(s.artifact4mainstatcat, c.goblet) << c.name;
        EXPECT_EQ(s.artifact5mainstatcat, 5) << c.name;
        // The goblet's sub stats import even in the case where its main stat is passed over.
        EXPECT_TRUE(s.stat4CDpercentOn && s.stat4EMOn && s.stat4defpercentOn && s.stat4CRpercentOn) << c.name;
        EXPECT_EQ(s.stat4CDpercent, 27.2) << c.name;
        EXPECT_EQ(s.stat3def, 35) << c.name;
        EXPECT_EQ(s.stat5ERpercent, 24.0) << c.name;
        EXPECT_EQ(d.snack(), "") << c.name;
        EXPECT_TRUE(d.open()) << c.name;
    }
}

TEST(ShowcaseDialog, AFaultyEntryChangesNothing) {
    struct Case {
        // Each edit damages one piece inside the entry but leaves enough for the card to be
        // listed.
        std::function<void(json&)> edit;  // on Ayaka's entry, which keeps its card
        const char* snack;
    };
    const Case cases[] = {
        {[](json& a) { a["equipList"][4].erase("flat"); }, "Error: circlet: flat missing"},
        {[](json& a) { a["equipList"][3]["flat"].erase("reliquaryMainstat"); },
         "Error: goblet: flat.reliquaryMainstat missing"},
        {[](json& a) { a["equipList"][2]["flat"]["reliquarySubstats"][3]["statValue"] = 58.5; },
         "Error: sands: flat.reliquarySubstats[3].statValue: expected an integer, got a number with a decimal point or "
         "exponent"},
    };
    for (const Case& c : cases) {
        json bad = json::parse(fixture());
        c.edit(bad["avatarInfoList"][2]);
        Dialog d;
        d.press();
        d.h.services.respond({200, bad.dump(), ""});
        // All four cards still show, so the fetch does not look this deep; the fault comes out
        // when the card is tapped.
        ASSERT_EQ(d.cards().size(), 4u) << c.snack;
        // The build text serves as a snapshot of the build. Comparing it after the tap shows that
        // the pieces read before the faulty one were not applied either.
        const std::string before = share::buildText(d.state());
        const int theme = d.h.store.themeIndex();
        d.h.fire("showcaseslot2");
        EXPECT_EQ(share::buildText(d.state()), before) << c.snack;
        EXPECT_EQ(d.h.store.themeIndex(), theme) << c.snack;
        // The message names the piece and the path to the field, with the sub stat's index counted
        // from 0.
        EXPECT_EQ(d.snack(), c.snack);
        EXPECT_EQ(d.snackKind(), SnackKind::Error) << c.snack;
        EXPECT_TRUE(d.open()) << c.snack;
    }
}

TEST(ShowcaseDialog, EveryTextIsLookedUpButTheFieldLabel) {
    using namespace texts_test;
    for (const char* tag : {"en", "zh-Hans-CN", "ja-JP"}) {
        const json table = langTable(tag);
        Dialog d(withServer(), markedTranslator(table));
        d.press();
        // The reply is delivered before collecting, so the cards and the hint are covered as well.
        d.h.services.respond({200, fixture(), ""});
        std::set<std::string> unmarked;
        // The field label is the one text meant to stay the same in all languages; mapping it to
        // an empty string takes it out of the search.
        collectUnmarked(d.h.top(), unmarked, [](std::string t) { return t == "UID:" ? std::string() : t; });
        EXPECT_TRUE(unmarked.empty()) << tag << ": " << *unmarked.begin();
        // Snack bar texts are not nodes of the dialog, so the search cannot reach them and they
        // are looked up in the table directly.
        EXPECT_TRUE(table.contains("Loading.....")) << tag;
        EXPECT_TRUE(table.contains("The showcase service address is not set")) << tag;
    }
}

}  // namespace
}  // namespace view
