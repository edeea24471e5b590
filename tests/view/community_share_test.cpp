// "Share Build": the upload, its replies and the share dialog; the version check.
#include <gtest/gtest.h>

#include "community_support.h"
#include "view/dialogs/share.h"
#include "view/home/home.h"
#include "view/home/slots.h"
#include "view/pages/content_client.h"

using namespace community_test;
using view::HttpResponse;
using view::SnackKind;

namespace {

// A long run of one letter, easy to recognise wherever it turns up: the tests look for it in the
// upload's header and make sure that it is in no log line.
const std::string kToken(256, 'f');

// Sets the upload token before anything is pressed, so that the request can carry it. Tests that
// do not look at the token use the plain Fixture.
struct Share : Fixture {
    Share() : Fixture() { svc().secretValues.uploadToken = kToken; }
    void press() { h.runOnHome(view::home::sharebuild); }
    // Two roots are the home page and the dialog above it.
    bool dialogOpen() const { return h.store.roots().size() == 2; }
};

}  // namespace

TEST(ShareBuild, PostsTheBuildWithTheTokenAndShowsProgress) {
    Share t;
    t.press();
    // Must stop the test on failure, since front() on an empty list is undefined.
    ASSERT_EQ(t.svc().requests.size(), 1u);
    const view::HttpRequest& r = t.svc().requests.front().request;
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.url, kServer + "/api/dbuilds/");
    EXPECT_EQ(r.headers.at("Authorization"), "Bearer " + kToken);
    EXPECT_EQ(r.headers.at("content-type"), "application/json; charset=UTF-8");
    auto body = nlohmann::json::parse(r.body);
    EXPECT_EQ(body["data"]["character"], "ganyu");
    // The build travels as a string of JSON inside the JSON body, so it takes a second parse to
    // read it.
    auto build = nlohmann::json::parse(body["data"]["buildinfo"].get<std::string>());
    EXPECT_EQ(build["character"], "ganyu");
    // No reply has been given yet, so this is the bar shown while the upload is under way.
    auto snack = t.svc().visibleSnack();
    ASSERT_TRUE(snack);
    EXPECT_EQ(snack->arg, "Loading.....");
    EXPECT_EQ(snack->snack, SnackKind::Progress);
}

TEST(ShareBuild, EachReplyEndsTheProgressWithTheDialogOrARedMessage) {
    struct Case {
        const char* name;
        HttpResponse reply;
        // Exactly one of the two strings is filled in each case: a reply ends either in the dialog
        // or in a red bar.
        std::string dialogLink;  // "" when no dialog opens
        std::string error;       // the red snack bar, "" for none
    };
    // clang-format off
    const Case cases[] = {
        {"accepted", {200, R"({"data":{"id":57,"attributes":{}},"meta":{}})", ""}, kPrefix + "57", ""},
        {"no token", {403, R"({"data":null,"error":{"status":403}})", ""}, "", "Failed to post 403"},
        {"wrong token", {401, R"({"data":null,"error":{"status":401}})", ""}, "", "Failed to post 401"},
        {"unreadable 200", {200, "<html>ok</html>", ""}, "",
         "The build may have been uploaded, but the server's reply could not be read"},
        {"200 without an id", {200, R"({"data":{}})", ""}, "",
         "The build may have been uploaded, but the server's reply could not be read"},
        {"time-out", {0, "", "timed out"}, "", "Could not reach the content server: timed out"},
    };
    // clang-format on
    for (const Case& c : cases) {
        Share t;
        t.press();
        ASSERT_TRUE(t.svc().respond(c.reply)) << c.name;
        // Required for the accepted upload too, where no later bar would take the place of the
        // progress one.
        EXPECT_FALSE(t.svc().callsOf("hideSnack").empty()) << c.name;  // "Loading....." goes first
        EXPECT_EQ(t.dialogOpen(), !c.dialogLink.empty()) << c.name;
        if (!c.dialogLink.empty()) {
            EXPECT_EQ(textOf(t.h.find("sharelink")), c.dialogLink) << c.name;
        }
        auto snack = t.svc().visibleSnack();
        if (c.error.empty()) {
            EXPECT_FALSE(snack) << c.name;
        } else {
            ASSERT_TRUE(snack) << c.name;
            EXPECT_EQ(snack->arg, c.error) << c.name;
            EXPECT_EQ(snack->snack, SnackKind::Error) << c.name;
        }
        // Whatever the reply, the token must not turn up in the log, neither on success nor in the
        // report of an error.
        for (const auto& log : t.svc().callsOf("log")) {
            EXPECT_EQ(log.arg.find(kToken), std::string::npos) << c.name;
        }
    }
}

TEST(ShareBuild, WithoutAnAddressNothingIsSentAndTheUserIsTold) {
    // Nothing is sent here, so no progress bar needs hiding and the red one is the first to
    // appear.
    Fixture none(settings(""));
    none.h.runOnHome(view::home::sharebuild);
    EXPECT_TRUE(none.svc().requests.empty());
    auto snack = none.svc().visibleSnack();
    ASSERT_TRUE(snack);
    EXPECT_EQ(snack->arg, "No content server address is set");
    EXPECT_EQ(snack->snack, SnackKind::Error);
}

TEST(ShareBuild, FailedUploadTextTranslatesItsFixedPart) {
    // The key ends in a blank and holds no number. The status is added after translation, so a
    // single entry serves 403, 401 and any other code.
    view::Translator zh({{"Failed to post ", "上传失败 "}, {"Loading.....", "加载中....."}});
    Fixture t(settings(), zh);
    t.h.runOnHome(view::home::sharebuild);
    t.svc().respond({403, "{}", ""});
    EXPECT_EQ(t.svc().visibleSnack()->arg, "上传失败 403");
}

TEST(ShareDialog, CopyAndOpenUseTheSameLinkAsShown) {
    Fixture t;
    t.h.runOnHome([](view::Context& c) { view::showShareDialog(c, "57"); });
    // The link shown is the prefix with the id at its end. The copy and open checks below expect
    // this same text.
    ASSERT_EQ(textOf(t.h.find("sharelink")), kPrefix + "57");
    ASSERT_TRUE(t.h.fire("copylink"));
    ASSERT_TRUE(t.h.fire("copylink"));
    auto copies = t.svc().callsOf("clipboardWrite");
    ASSERT_EQ(copies.size(), 2u);  // each tap copies again and confirms again
    EXPECT_EQ(copies[1].arg, kPrefix + "57");
    auto snacks = t.svc().callsOf("snack");
    // The copies are the only source of bars so far; opening the link comes later and would add
    // none, as the link is a good one.
    ASSERT_EQ(snacks.size(), 2u);
    EXPECT_EQ(snacks[1].arg, "Copied to your clipboard !");
    EXPECT_EQ(snacks[1].snack, SnackKind::Plain);
    ASSERT_TRUE(t.h.fire("openlink"));
    EXPECT_EQ(t.svc().callsOf("launchUrl").at(0).arg, kPrefix + "57");
    EXPECT_EQ(t.h.store.roots().size(), 2u);  // no button closes it
}

TEST(ShareDialog, ATranslatedPrefixChangesTheLinkEverywhere) {
    // The prefix is both the key and the English text, so a language can point its share links to
    // another site through its table.
    view::Translator tr({{kPrefix, "https://cn.example/b?id="}});
    Fixture t(settings(), tr);
    t.h.runOnHome([](view::Context& c) { view::showShareDialog(c, ""); });
    EXPECT_EQ(textOf(t.h.find("sharelink")), "https://cn.example/b?id=");  // an empty id: the bare prefix
    t.h.fire("copylink");
    t.h.fire("openlink");
    EXPECT_EQ(t.svc().callsOf("clipboardWrite").at(0).arg, "https://cn.example/b?id=");
    EXPECT_EQ(t.svc().callsOf("launchUrl").at(0).arg, "https://cn.example/b?id=");
}

TEST(ShareDialog, ALinkThatCannotOpenSaysSoInRedAndStaysOpen) {
    // A language's table may give a prefix the launcher cannot open.
    view::Translator tr(
        {{kPrefix, "ftp://site.example/build.html?id="}, {" " + kPrefix, " ftp://site.example/build.html?id="}});
    // The dialog still offers its buttons with this prefix; the refusal comes only when the link
    // is pressed.
    Fixture t(settings(), tr);
    t.h.runOnHome([](view::Context& c) { view::showShareDialog(c, "57"); });
    t.h.fire("openlink");
    EXPECT_TRUE(t.svc().callsOf("launchUrl").empty());
    auto snack = t.svc().visibleSnack();
    ASSERT_TRUE(snack);
    // The id 57 appears as *** in the bar, and in the log line below. A comparison with the full
    // link would fail here.
    EXPECT_EQ(snack->arg,
              "Could not launch ftp://site.example/build.html?id=***: the address is not an http or "
              "https address");
    EXPECT_EQ(snack->snack, SnackKind::Error);
    EXPECT_EQ(t.svc().callsOf("log").back().arg, "Could not launch ftp://site.example/build.html?id=***");
    // The dialog is still above the home page after the refusal, so the link can still be copied.
    EXPECT_EQ(t.h.store.roots().size(), 2u);
}

// A website setting that is no web site's address gives no link: the dialog
// says why in red, with nothing to open or copy, and so does a build card's link.
TEST(ShareDialog, AWebsiteThatIsNoWebSiteGivesARedLineInsteadOfALink) {
    // Each row fails for a different reason or in a different form: a wrong scheme, a missing
    // host, no scheme at all, a tab inside the host, and two ports. An address without a scheme
    // gets the same words as one with the wrong scheme.
    const std::pair<const char*, const char*> cases[] = {
        {"javascript:alert(1)//", "the address is not an http or https address"},
        {"https://", "the address has no host"},
        {"vantiro.example", "the address is not an http or https address"},
        {"file:///etc/passwd", "the address is not an http or https address"},
        {"https://vantiro.example\t.evil/", "the address holds a blank or a control character"},
        {"https://vantiro.example:1:2/", "the address is not well formed"},
    };
    for (const auto& [website, reason] : cases) {
        SCOPED_TRACE(website);
        view::BuildSettings b = settings();
        // The website setting is changed here, not the language table, so the link fails while it
        // is being made and never gets as far as the launcher.
        b.websiteAddress = website;
        Fixture t(b);
        const std::string red = std::string("No share link can be made from the website address: ") + reason;
        t.h.runOnHome([](view::Context& c) { view::showShareDialog(c, "57"); });
        // The dialog opens even without a link, as the place for the red line.
        ASSERT_EQ(t.h.store.roots().size(), 2u);
        EXPECT_FALSE(t.h.find("sharelink"));
        EXPECT_FALSE(t.h.find("openlink"));
        EXPECT_FALSE(t.h.find("copylink"));
        const view::Node* line = t.h.find("nosharelink");
        ASSERT_TRUE(line);
        EXPECT_EQ(line->text, red);
        EXPECT_EQ(line->fg, view::red());
        // Takes the way without a dialog, so the same sentence has to arrive in the red bar. The
        // dialog from above is still open, but it showed its reason as a line and not as a bar.
        t.h.runOnHome([](view::Context& c) { view::openShareLink(c, "57"); });
        EXPECT_TRUE(t.svc().callsOf("launchUrl").empty());
        ASSERT_TRUE(t.svc().visibleSnack());
        EXPECT_EQ(t.svc().visibleSnack()->arg, red);
        EXPECT_EQ(t.svc().visibleSnack()->snack, SnackKind::Error);
    }
}

TEST(ShareDialog, ClosingRebuildsNothing) {
    Fixture t;
    t.h.runOnHome([](view::Context& c) { view::showShareDialog(c, "57"); });
    // A copy taken before the close, so that the comparison below is with the old value and not
    // with the state itself.
    const std::string label = t.h.store.state().dialoglabel;
    // Closed from the store with no result, as the dialog has no button that does it.
    t.h.store.closeRoot(t.h.store.roots().back().id, std::nullopt);
    EXPECT_EQ(t.h.store.roots().size(), 1u);
    EXPECT_EQ(t.h.store.state().dialoglabel, label);
}

TEST(VersionCheck, AGoodReplySetsTheDrawerNoticeAndAFailedOneChangesNothing) {
    // Takes a JSON value so that the version can be sent as text, the usual form, or as a bare
    // number, which one of the cases needs.
    auto reply = [](const nlohmann::json& v) {
        return HttpResponse{200, nlohmann::json{{"data", {{"id", 1}, {"attributes", {{"version", v}}}}}}.dump(), ""};
    };
    struct Case {
        const char* name;
        HttpResponse reply;
        // The text as it is stored, blanks included. The subtitle is compared separately because
        // there the blanks are gone.
        std::string serverversion;
        bool newer;
        std::string subtitle;
    };
    // The version at the start is 1.5, which is why the failed replies and the bare number leave
    // that value. A text that is no number, such as "1.6.1", is stored all the same but does not
    // count as newer, so the notice stays as it was.
    const Case cases[] = {
        {"newer", reply("1.6"), "1.6", true, "New version 1.6 is available,please update"},
        {"same", reply("1.5"), "1.5", false, "This is the latest version"},
        {"not a number", reply("1.6.1"), "1.6.1", false, "This is the latest version"},
        // White space around the number is read past and not shown; a direction
        // override or a soft hyphen makes the text no number, so nothing names it.
        {"wide blanks around",
         reply("\u3000\u3000\u3000\u3000\u3000\u3000"
               "1.6\u3000\u3000\u3000\u3000\u3000\u3000"),
         "\u3000\u3000\u3000\u3000\u3000\u3000"
         "1.6\u3000\u3000\u3000\u3000\u3000\u3000",
         true, "New version 1.6 is available,please update"},
        {"line separators around", reply("\u20281.6\u2029"), "\u20281.6\u2029", true,
         "New version 1.6 is available,please update"},
        {"right-to-left override", reply("\u202E1.6"), "\u202E1.6", false, "This is the latest version"},
        {"soft hyphen", reply("\u00AD1.6"), "\u00AD1.6", false, "This is the latest version"},
        {"number, not text", reply(1.6), "1.5", false, "This is the latest version"},
        {"404", {404, R"({"data":null})", ""}, "1.5", false, "This is the latest version"},
        {"no reply", {0, "", "refused"}, "1.5", false, "This is the latest version"},
    };
    for (const Case& c : cases) {
        // A new home page for each case, so that a version stored by one reply cannot carry over
        // into the next.
        view::testing::Harness h(view::buildHome, 1280, 800, std::nullopt, settings());
        h.runOnHome(view::content::fetchserverversion);
        ASSERT_EQ(h.services.requests.size(), 1u);
        EXPECT_EQ(h.services.requests.front().request.url, kServer + "/api/version");
        // The check sends no headers at all, unlike the upload, which carries the token.
        EXPECT_TRUE(h.services.requests.front().request.headers.empty());
        h.services.respond(c.reply);
        EXPECT_EQ(h.store.state().serverversion, c.serverversion) << c.name;
        EXPECT_EQ(h.store.state().newversionavailable, c.newer) << c.name;
        // Looked up after the reply, so that the tile read is the one drawn from the new state.
        const view::Node* tile = h.find("officialwebsite");
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->text2, c.subtitle) << c.name;
        EXPECT_TRUE(h.services.visibleSnack() == std::nullopt) << c.name;  // never shown to the user
    }
}

TEST(VersionCheck, WithoutAnAddressNothingIsAsked) {
    Fixture t(settings(""));
    t.h.runOnHome(view::content::fetchserverversion);
    EXPECT_TRUE(t.svc().requests.empty());
    // Differs from the upload, which reports a missing address in a red bar: the user asked for
    // the upload, while a failed check stays silent.
    EXPECT_TRUE(t.svc().callsOf("snack").empty());  // a failed check is never shown
}
