// The recommended-video page and the outside-sites page; the drawer tiles that
// push the community pages; every text of those pages goes through translation.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "community_support.h"
#include "texts_support.h"
#include "view/dialogs/share.h"
#include "view/home/frame.h"
#include "view/home/home.h"
#include "view/home/slots.h"
#include "view/pages/paneldojo.h"
#include "view/pages/videopage.h"
#include "view/pages/websitepage.h"

using namespace community_test;
using view::HttpResponse;
using view::Node;

namespace {

// The count request's address from the path on. It has pagination[pageSize] right after
// populate=*, where the list request has sort[0], so as a search text it fits the first request
// and not the second.
const std::string kCountPath = "/api/d-videos?populate=*&pagination[pageSize]=24";

// Opens the video page on construction and leaves both of its requests unanswered, so each test
// picks which reply arrives and when. The width is a parameter for the grid test, which counts the
// rows of cards.
struct Videos : Fixture {
    explicit Videos(double width = 1280) : Fixture(settings(), std::nullopt, width) {
        h.runOnHome(view::home::openvideopage);
    }
    // The rows stay empty because the pager needs just the total: a count of 5 comes out as "1/5".
    bool answerCount(int count) { return svc().respondTo(kCountPath, list(nlohmann::json::array(), count)); }
    // Matches on sort[0], which the count request lacks, so the reply cannot land on the wrong
    // request. The total of 1 sent along does not reach the pager: after a count of 5 it goes on
    // to read "2/5".
    bool answerList(const nlohmann::json& videos) { return svc().respondTo("sort[0]", list(videos, 1)); }
    // Gives false for a missing button as well as for a disabled one, so an EXPECT_FALSE on it
    // does not prove that the button is on the page.
    bool enabled(const char* key) const { return h.find(key) && h.find(key)->enabled; }
};

// Both parameters are JSON values, not strings, so that a test can pass nullptr for a JSON null
// and tell it apart from an empty string.
nlohmann::json video(const nlohmann::json& buildlink, const nlohmann::json& description) {
    return {{"id", 1},
            {"attributes",
             {{"title", "Title"},
              {"user", "someone"},
              {"videolink", "https://video.example/1"},
              {"videoimagelink", "https://video.example/1.jpg"},
              {"dbuildlink", buildlink},
              {"description", description}}}};
}

}  // namespace

TEST(VideoPage, OpensWithTheCountAndFirstPageRequestsAndThePagerFollows) {
    Videos t;
    std::vector<std::string> urls;
    for (const auto& c : t.svc().callsOf("request")) urls.push_back(c.arg);
    EXPECT_EQ(urls,
              (std::vector<std::string>{"GET " + kServer + kCountPath,
                                        "GET " + kServer +
                                            "/api/d-videos?populate=*&sort[0]=updatedAt%3Adesc&pagination[page]=1"
                                            "&pagination[pageSize]=24"}));
    // Until the count arrives the pager stands at one page of one, which turns both buttons off.
    EXPECT_EQ(textOf(t.h.find("indicator")), "1/1");
    EXPECT_FALSE(t.enabled("prev"));
    EXPECT_FALSE(t.enabled("next"));
    EXPECT_TRUE(t.h.find("list/progress"));

    // The count alone updates the pager and enables "next"; the list request is still open at this
    // point.
    ASSERT_TRUE(t.answerCount(5));
    EXPECT_EQ(textOf(t.h.find("indicator")), "1/5");
    EXPECT_TRUE(t.enabled("next"));
    ASSERT_TRUE(t.answerList(nlohmann::json::array({video("", "d")})));
    EXPECT_TRUE(t.h.find("video-0"));

    ASSERT_TRUE(t.h.fire("next"));
    // The closing & keeps page 2 from matching page 20 and the like.
    EXPECT_NE(t.svc().callsOf("request").back().arg.find("pagination[page]=2&"), std::string::npos);
    EXPECT_FALSE(t.h.find("video-0"));  // gone as soon as the next page is asked for
    EXPECT_TRUE(t.h.find("list/progress"));
    EXPECT_EQ(textOf(t.h.find("indicator")), "2/5");
    EXPECT_TRUE(t.enabled("prev"));
    // Goes from page 2 to page 5 in three presses, none of which waits for the reply to the page
    // before it.
    for (int i = 0; i < 3; ++i) t.h.fire("next");
    EXPECT_EQ(textOf(t.h.find("indicator")), "5/5");
    EXPECT_FALSE(t.enabled("next"));
    // Two requests on opening, then one list request for each of the four presses of "next". A
    // count asked again on a page change would raise the sum above 6.
    EXPECT_EQ(t.svc().callsOf("request").size(), 2u + 4u);  // the count is asked once per visit
}

// Page 1 of 0 keeps "next" enabled, while 1/1 and 5/5 turn it off. A rule that disables the button
// whenever the page number is at or past the total would fail here.
TEST(VideoPage, ACountOfZeroLeavesTheNextPageOffered) {
    Videos t;
    t.answerCount(0);
    EXPECT_EQ(textOf(t.h.find("indicator")), "1/0");
    EXPECT_TRUE(t.enabled("next"));
}

TEST(VideoPage, ACardShowsTheDescriptionAndBuildButtonOnlyWithABuildLink) {
    struct Case {
        // JSON values so that the table can hold null, which the card treats differently from an
        // empty string.
        nlohmann::json buildlink, description;
        bool descriptionShown, buildButton;
    };
    const Case cases[] = {
        {"https://b.example/", "d", true, true},
        {"https://b.example/", nullptr, false, true},
        {"", "d", true, true},  // an empty link is present
        {nullptr, "d", false, false},
        {nullptr, nullptr, false, false},
    };
    for (const Case& c : cases) {
        // A new page for each case, so every reply meets an open list request and "video-0" is the
        // card of this case. The count request stays unanswered, as the cards do not wait for it.
        Videos t;
        t.answerList(nlohmann::json::array({video(c.buildlink, c.description)}));
        const Node* card = t.h.find("video-0");
        ASSERT_TRUE(card);
        EXPECT_TRUE(view::find(*card, "openvideo"));
        // The description depends on two things: it needs a text of its own and a build link that
        // is not null. The fourth case has the text "d" but a null link, and shows nothing.
        EXPECT_EQ(view::find(*card, "description") != nullptr, c.descriptionShown) << c.buildlink << c.description;
        EXPECT_EQ(view::find(*card, "openbuild") != nullptr, c.buildButton) << c.buildlink << c.description;
        EXPECT_EQ(textOf(view::find(*card, "title")), "Title");
        EXPECT_EQ(view::find(*card, "cover")->image, "https://video.example/1.jpg");
    }
}

TEST(VideoPage, LinkButtonsOpenTheirLinkOrSayTheyCannot) {
    Videos t;
    // The build link has a scheme that must be refused, while video() gives the video link a good
    // one, so one card covers both outcomes.
    nlohmann::json v = video("javascript:alert(1)", "d");
    t.answerList(nlohmann::json::array({v}));
    ASSERT_TRUE(t.h.fire("video-0/openvideo"));
    EXPECT_EQ(t.svc().callsOf("launchUrl").at(0).arg, "https://video.example/1");
    ASSERT_TRUE(t.h.fire("video-0/openbuild"));
    // The single call is the one from the video button, so the refused link never reached the
    // launcher.
    EXPECT_EQ(t.svc().callsOf("launchUrl").size(), 1u);  // only http and https are opened
    auto snack = t.svc().visibleSnack();
    ASSERT_TRUE(snack);
    EXPECT_EQ(snack->arg, "Could not launch javascript:alert(1): the address is not an http or https address");
    EXPECT_EQ(snack->snack, view::SnackKind::Error);
    // The log line carries the link without the reason; the reason is in the red bar only.
    EXPECT_EQ(t.svc().callsOf("log").back().arg, "Could not launch javascript:alert(1)");
}

namespace {

// What a press on a link button led to: the links handed to the launcher, the
// red bar's text ("" without one) and whether the console says it was not opened.
struct Pressed {
    std::vector<std::string> opened;
    std::string red;
    bool logged = false;
};

// Reads everything the services recorded since the fixture was made and clears nothing, so it
// describes a single press only when the fixture is new. Each entry of the places table below
// builds its own for that reason.
Pressed outcome(Fixture& t) {
    Pressed p;
    for (const auto& c : t.svc().callsOf("launchUrl")) p.opened.push_back(c.arg);
    // A bar of another kind, such as progress or a plain notice, leaves the text empty.
    if (auto s = t.svc().visibleSnack(); s && s->snack == view::SnackKind::Error) p.red = s->arg;
    // The search text is English for every language tag, because the log line is expected
    // untranslated even where the red bar is Chinese or Japanese.
    for (const auto& c : t.svc().callsOf("log")) p.logged = p.logged || c.arg.starts_with("Could not launch");
    return p;
}

// Uses EXPECT, since the ASSERT macros return without a value and so do not compile in a function
// that returns one. After a press that found no button the outcome is still read and compared.
Pressed pressed(Fixture& t, const char* key) {
    EXPECT_TRUE(t.h.fire(key)) << key;
    return outcome(t);
}

// The language's table, with the share link's prefix translated to `prefix`.
std::optional<view::Translator> table(const char* tag, const std::string* prefix = nullptr) {
    // The share link's prefix is itself a key of the language table, so a changed entry replaces
    // the start of every share link made under this translator.
    nlohmann::json t = texts_test::langTable(tag);
    if (prefix) t[kPrefix] = *prefix;
    return view::Translator::fromJson(t.dump());
}

// Each place that opens a link, given the link its button is to open: nullopt
// where the place cannot hold such a link (a build card's ends in its id).
using Place = std::function<std::optional<Pressed>(const char* tag, const std::string& link)>;

std::optional<Pressed> videoButton(const char* tag, const std::string& link, bool build) {
    Fixture t(settings(), table(tag));
    t.h.runOnHome(view::home::openvideopage);
    // Only the link under test is replaced. The other one keeps a good address, so a refusal can
    // come from nothing but the button pressed.
    nlohmann::json v = video(build ? link : "https://b.example/", "d");
    if (!build) v["attributes"]["videolink"] = link;
    EXPECT_TRUE(t.svc().respondTo("sort[0]", list(nlohmann::json::array({v}), 1)));
    return pressed(t, build ? "video-0/openbuild" : "video-0/openvideo");
}

}  // namespace

// Every button that opens a link from the server, a build or a setting: a good
// link goes to the launcher, and one that is empty or not http or https is not
// handed over, and the red bar says which, in the player's language.
TEST(LinkButtons, ALinkThatIsNotOpenedSaysWhyInThePlayersLanguage) {
    // Each place puts the given link where its button will find it: in a server reply, a build
    // setting or the translated share prefix. It then presses the button and reports what
    // followed. A new place that opens links belongs in this table, and is then checked in every
    // language with every link.
    const std::pair<const char*, Place> places[] = {
        {"Open Video", [](const char* tag, const std::string& link) { return videoButton(tag, link, false); }},
        {"Open Build", [](const char* tag, const std::string& link) { return videoButton(tag, link, true); }},
        {"outside site",
         [](const char* tag, const std::string& link) {
             // The site's address is a build setting, so it has to be in place before the fixture
             // is built from the settings.
             view::BuildSettings b = settings();
             b.outsideSite1 = link;
             Fixture t(b, table(tag));
             t.h.runOnHome(view::home::openwebsitepage);
             return std::optional(pressed(t, "sitebutton"));
         }},
        {"website tile",
         [](const char* tag, const std::string& link) {
             view::BuildSettings b = settings();
             b.websiteAddress = link;
             Fixture t(b, table(tag));
             t.h.runOnHome(view::home::openofficialwebsite);
             // The slot opens the website by itself, with no page or button in between, so the
             // outcome is read without a press.
             return std::optional(outcome(t));
         }},
        {"share dialog",
         [](const char* tag, const std::string& link) {
             // A table may give any prefix; with an empty id the link is the prefix alone.
             Fixture t(settings(), table(tag, &link));
             t.h.runOnHome([](view::Context& c) { view::showShareDialog(c, ""); });
             return std::optional(pressed(t, "openlink"));
         }},
        {"build card",
         [](const char* tag, const std::string& link) -> std::optional<Pressed> {
             // The card's link is the prefix followed by the build's id, here 57, so only a link
             // with that ending can be produced. The empty link is the one that drops out.
             if (!link.ends_with("57")) return std::nullopt;
             const std::string prefix = link.substr(0, link.size() - 2);
             Fixture t(settings(), table(tag, &prefix));
             t.h.runOnHome(view::home::openpaneldojo);
             // The page asks for verified builds separately. That request is answered first, with
             // no rows, so that the plain respond below reaches the other list, whose cards sit
             // under "allstrip".
             t.svc().respondTo("filters[verified]", list(nlohmann::json::array(), 1));
             EXPECT_TRUE(t.svc().respond(list(nlohmann::json::array({buildItem(57, buildText("ganyu"))}), 1)));
             return pressed(t, "allstrip/build-57/openlink");
         }},
    };
    // The expected sentences are functions of the link because its position differs by language:
    // Japanese starts with it, English and Chinese have it in the middle. The empty-link text has
    // no such slot and is a plain string.
    struct Words {
        const char* tag;
        const char* empty;
        std::string (*notWeb)(const std::string& link);
        std::string (*refused)(const std::string& link);
    };
    // clang-format off
    const Words languages[] = {
        {"en", "Could not launch: the link is empty",
         [](const std::string& l) { return "Could not launch " + l + ": the address is not an http or https address"; },
         [](const std::string& l) { return "Could not launch " + l + ": the system could not open it"; }},
        {"zh-Hans-CN", "无法打开：链接为空",
         [](const std::string& l) { return "无法打开 " + l + "：该地址不是 http 或 https 地址"; },
         [](const std::string& l) { return "无法打开 " + l + "：系统无法打开它"; }},
        {"ja-JP", "開けませんでした：リンクが空です",
         [](const std::string& l) { return l + "を開けませんでした：アドレスがhttpまたはhttpsのアドレスではありません"; },
         [](const std::string& l) { return l + "を開けませんでした：システムが開けませんでした"; }},
    };
    // clang-format on
    for (const Words& w : languages)
        for (const auto& [name, place] : places)
            for (const std::string link :
                 {"", "ftp://files.example/b57", "https://files.example/b57", "https://refused.example/b57"}) {
                // Three languages, six places and four links make 72 rounds, which all share the
                // checks below. The trace names the round that failed.
                SCOPED_TRACE(std::string(w.tag) + " " + name + " \"" + link + "\"");
                const std::optional<Pressed> p = place(w.tag, link);
                // Skips the build card with the empty link, once for each language.
                if (!p) continue;
                // A web link is handed to the system; one it cannot open is told too.
                const bool web = link.starts_with("https"), refused = link.find("refused") != std::string::npos;
                // A refused link is still expected among the opened ones, since the refusal comes
                // from the system after the link was handed over.
                EXPECT_EQ(p->opened, web ? std::vector<std::string>{link} : std::vector<std::string>{});
                // The order of the tests matters. A refused link is also a web link, so it must be
                // caught before the branch that expects no bar. What is left is not a web link:
                // the empty one has its own words, and the ftp one gets the sentence about http
                // and https.
                EXPECT_EQ(p->red, refused ? w.refused(link) : web ? "" : link.empty() ? w.empty : w.notWeb(link));
                EXPECT_EQ(p->logged, !web || refused);
            }
}

TEST(VideoPage, AFailedListSaysWhy) {
    Videos t;
    // Fails the list request alone; the count request stays open and plays no part in the message.
    t.svc().respondTo("sort[0]", {404, R"({"data":null})", ""});
    const Node* error = t.h.find("list/error");
    ASSERT_TRUE(error);
    // The first text inside the error node is the message itself.
    EXPECT_EQ(view::findAll(*error, view::Kind::Text).at(0)->text, "Failed to load");
}

TEST(VideoPage, TheGridFitsCellsOfAbout320) {
    // clang-format off
    struct Case { double width; int perRow; double cell, spacing; };
    // The first row is an exact fit: two cells of 320 and three spacings of 1 make 643. In wider
    // windows the spare room goes into both cells and spacings, so at 1000 three cells grow to
    // 331.963 and four spacings to 1.028.
    const Case cases[] = {
        {643, 2, 320, 1},
        {1000, 3, 331.963, 1.028},
        {360, 1, 357.882, 1.059},
        {322, 1, 320, 1},
        {300, 1, 298, 1},  // narrower than a cell and its spacing
    };
    // clang-format on
    for (const Case& c : cases) {
        view::pages::VideoGrid g = view::pages::videoGrid(c.width);
        EXPECT_EQ(g.perRow, c.perRow) << c.width;
        EXPECT_NEAR(g.cell, c.cell, 0.001) << c.width;
        EXPECT_NEAR(g.spacing, c.spacing, 0.001) << c.width;
        // Cells and spacings, with one spacing more than there are cells, must fill the width
        // exactly. The tolerance is finer than above because this uses the computed values, not
        // the rounded ones of the table.
        EXPECT_NEAR(g.perRow * g.cell + (g.perRow + 1) * g.spacing, c.width, 1e-6) << c.width;
    }
    // The same width as the second case, now through the page itself: four cards at three per row
    // need a second row.
    Videos t(1000);
    nlohmann::json four = nlohmann::json::array({video("", "a"), video("", "b"), video("", "c"), video("", "d")});
    t.answerList(four);
    const Node* grid = t.h.find("grid");
    ASSERT_TRUE(grid);
    EXPECT_EQ(view::findAll(*grid, view::Kind::Row).size(), 2u);  // three, then one
}

TEST(WebsitePage, EachTabShowsItsPictureAndOpensItsSite) {
    Fixture t(settings(), std::nullopt, 1280, 800);
    t.h.runOnHome(view::home::openwebsitepage);
    EXPECT_EQ(textOf(t.h.find("title")), "Vantiro toolbox");
    EXPECT_EQ(t.h.find("picture")->width, 700);  // the window's height less 100
    EXPECT_EQ(t.h.find("picture")->image, "https://wiki.example/logo.png");
    // Pressed twice on purpose: each press opens the site again, so the list of opened links below
    // starts with the same address twice.
    t.h.fire("sitebutton");
    t.h.fire("sitebutton");
    ASSERT_TRUE(t.h.fire("tab1"));
    EXPECT_EQ(t.h.find("picture")->width, 400);  // half the window's height
    // The button's label is the host alone, though the link it opens goes on to /counter.
    EXPECT_EQ(textOf(t.h.find("sitebutton")), "wish.example");
    t.h.fire("sitebutton");
    std::vector<std::string> opened;
    for (const auto& c : t.svc().callsOf("launchUrl")) opened.push_back(c.arg);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://wiki.example/", "https://wiki.example/",
                                                "https://wish.example/counter"}));
    // A fresh page opens on the first tab again.
    t.h.runOnHome(view::home::openwebsitepage);
    // The page before was left on the second tab, where the width would be 400.
    EXPECT_EQ(t.h.find("picture")->width, 700);
}

TEST(WebsitePage, ThePictureIsBoundedByTheRoomLeftAndTheButtonIsOutlined) {
    // The window's height less 100 (tab 1) or half of it (tab 2), but never wider than
    // the area less 16 on each side, nor taller than it less the button, the gap and
    // 16 above and below (app bar 56, tabs 48, button 56, gap 10).
    struct Case {
        double width, height;
        // The pictures' sizes are compared exactly, which works because every expected value is a
        // whole number that a float holds without rounding.
        float tab1, tab2, tallest;
    };
    // The second window is the narrow one: 844 less 100 is 744 and half of 844 is 422, but both
    // are cut to 390 less 32, which is 358. In the third only the first tab is cut, from 1100 to
    // 768. The other two are wide enough for the height rule to decide.
    const Case cases[] = {
        {1280, 800, 700, 400, 800 - 104 - 32 - 10 - 56},
        {390, 844, 358, 358, 844 - 104 - 32 - 10 - 56},
        {800, 1200, 768, 600, 1200 - 104 - 32 - 10 - 56},
        {1920, 1080, 980, 540, 1080 - 104 - 32 - 10 - 56},
    };
    for (const Case& c : cases) {
        Fixture t(settings(), std::nullopt, c.width, c.height);
        t.h.runOnHome(view::home::openwebsitepage);
        // Tab 0 has to come first, because the page opens on it and nothing here switches back.
        for (int tab : {0, 1}) {
            if (tab == 1) {
                ASSERT_TRUE(t.h.fire("tab1"));
            }
            const Node* picture = t.h.find("picture");
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->width, tab == 0 ? c.tab1 : c.tab2) << c.width << "x" << c.height;
            // The height is the same on both tabs; only the width follows the tab's own rule.
            EXPECT_EQ(picture->height, c.tallest) << c.width << "x" << c.height;
            const Node* button = t.h.find("sitebutton");
            ASSERT_TRUE(button);
            EXPECT_EQ(button->kind, view::Kind::Button);
            EXPECT_EQ(button->fg, view::kWhite);
            EXPECT_EQ(button->fg2, view::kWhite) << "a white outline";
            EXPECT_EQ(button->fontSize, 30);
            EXPECT_TRUE(button->bold);
        }
    }
}

TEST(WebsitePage, ASidewaysSwipeChangesTheTab) {
    Fixture t;
    t.h.runOnHome(view::home::openwebsitepage);
    // Plays a whole drag: a start, two moves of half the distance each, and an end that adds
    // nothing. The small vertical steps of 3 and -3 cancel out, as in a drag that is not quite
    // level.
    auto swipe = [&](double dx) {
        t.h.fire("swipe", view::Pan{view::Pan::Start, 0, 0});
        t.h.fire("swipe", view::Pan{view::Pan::Move, dx / 2, 3});
        t.h.fire("swipe", view::Pan{view::Pan::Move, dx / 2, -3});
        t.h.fire("swipe", view::Pan{view::Pan::End, 0, 0});
    };
    // The tab is read from the picture's width: 700 on the first, 400 on the second.
    swipe(-20);  // too short
    EXPECT_EQ(t.h.find("picture")->width, 700);
    swipe(-300);
    EXPECT_EQ(t.h.find("picture")->width, 400);
    // The swipe does not wrap round to the first tab.
    swipe(-300);  // already on the last tab
    EXPECT_EQ(t.h.find("picture")->width, 400);
    swipe(300);
    EXPECT_EQ(t.h.find("picture")->width, 700);
}

TEST(WebsitePage, DomainNames) {
    // clang-format off
    struct Case { const char* address; const char* name; };
    // The scheme, user, port, path and query are all dropped, and an address without a scheme
    // still gives its host.
    const Case cases[] = {
        {"https://wish.example/counter", "wish.example"}, {"https://wish.example", "wish.example"},
        {"http://user@host.example:8080/x?y", "host.example"}, {"host.example/path", "host.example"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(view::pages::domainName(c.address), c.name);
}

TEST(CommunityDrawer, TilesPushAFreshPageEachTime) {
    view::testing::Harness h(view::buildHome, 1280, 800, std::nullopt, settings());
    struct Case {
        const char* tile;
        const char* title;
    };
    const Case cases[] = {{"paneldojo", "Panel Dojo"}, {"toolbox", "Vantiro toolbox"}};
    for (const Case& c : cases) {
        // Read anew for each tile, because the page of the tile before stays open and the stack
        // keeps growing.
        const std::size_t roots = h.store.roots().size();
        ASSERT_TRUE(h.fire(c.tile)) << c.tile;
        ASSERT_EQ(h.store.roots().size(), roots + 1) << c.tile;
        EXPECT_EQ(textOf(h.find("title")), c.title);
        EXPECT_EQ(h.store.roots().back().kind, view::Store::RootKind::Page);
    }
}

namespace {

// Server texts and names shown as they stand: card numbers, titles, users, links.
std::string shownAsIs(std::string t) {
    // Whole texts only: "Title" passes, while a longer sentence with that word in it is still
    // checked.
    for (const char* s : {"Amber project", "wish.example", "Title", "someone", "TitleCN", "InfoCN"})
        if (t == s) return "";
    // Lets through a C, R or # followed at once by a digit or a question mark, such as "C6" or
    // "#57". In a word like "Case 5" the first digit comes later, so the text is still checked.
    if (!t.empty() && (t[0] == 'C' || t[0] == 'R' || t[0] == '#') && t.find_first_of("0123456789?") == 1) return "";
    if (t.rfind(kPrefix, 0) == 0) return "";  // the share link: its prefix is a key no table holds
    return t;
}

}  // namespace

TEST(CommunityTexts, EveryShownTextOfThePagesIsTranslated) {
    for (const char* tag : {"en", "zh-Hans-CN", "ja-JP"}) {
        nlohmann::json table = texts_test::langTable(tag);
        // Texts that went through this translator can be told from those that did not, so a string
        // put on the page directly is caught in English too.
        Fixture t(settings(), texts_test::markedTranslator(table));
        t.h.runOnHome(view::home::openpaneldojo);
        nlohmann::json verified = buildItem(1, buildText("ganyu"), true, "TitleCN", "InfoCN");
        t.svc().respondTo("verified", list(nlohmann::json::array({verified}), 1));
        // The verified list has succeeded and the other one now fails, so one look at the page
        // covers a card as well as the error text.
        t.svc().respond({404, "{}", ""});
        std::set<std::string> unmarked;
        // Has to run before the next page is opened, since it looks at the topmost root only. The
        // set collects across all the pages.
        texts_test::collectUnmarked(t.h.top(), unmarked, shownAsIs);

        t.h.runOnHome(view::home::openvideopage);
        t.svc().respondTo("sort[0]", list(nlohmann::json::array({video("https://b.example/", "")}), 1));
        texts_test::collectUnmarked(t.h.top(), unmarked, shownAsIs);

        t.h.runOnHome(view::home::openwebsitepage);
        texts_test::collectUnmarked(t.h.top(), unmarked, shownAsIs);
        t.h.fire("tab1");
        texts_test::collectUnmarked(t.h.top(), unmarked, shownAsIs);

        t.h.runOnHome([](view::Context& c) { view::home::sharebuild(c); });
        // The accepted upload opens the share dialog, whose texts are collected next.
        ASSERT_TRUE(t.svc().respondTo("POST", {200, R"({"data":{"id":57}})", ""}));
        ASSERT_TRUE(t.h.find("sharelink"));
        texts_test::collectUnmarked(t.h.top(), unmarked, shownAsIs);
        t.h.fire("copylink");
        t.h.runOnHome([](view::Context& c) { view::home::sharebuild(c); });
        // The second upload is refused so that the failure message is among the bars checked
        // below.
        ASSERT_TRUE(t.svc().respondTo("POST", {403, "{}", ""}));
        // Goes through every bar shown since the fixture was made, including those that were
        // hidden or replaced before a page was collected.
        for (const auto& s : t.svc().callsOf("snack")) {
            if (!texts_test::unmarkedLetters(s.arg).empty()) unmarked.insert(s.arg);
        }
        // The message is built only when the check fails, so begin() is not dereferenced on an
        // empty set.
        EXPECT_TRUE(unmarked.empty()) << tag << ": " << *unmarked.begin();
    }
}
