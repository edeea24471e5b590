// The headless driver's scripts, run through its own entry point on the real window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <deque>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/qt_services.h"
#include "drive/lib/drive.h"
#include "drive/lib/driver.h"
#include "view/node.h"

namespace app {
namespace {

// Most cases hand a script's text to drive(), which runs it to its end in this process and returns
// an Outcome with the exit status and what was printed. The checks then look for whole lines, for
// lines that stand together, or for lines at fixed positions. A script that must fail is checked
// the same way: status 1 and a last line that names the script's line. Two cases call drive::run
// themselves, one to pass a file descriptor, one to pass a home screen of its own. The last two
// cases run no script: they call QtServices' file saving and picking, with fileAnswer in place of
// the dialog, and wait until the callbacks have told their results.
struct Outcome {
    int status;
    std::string out;
    // Splitting with getline gives no empty entry for the final newline, so back() is the last
    // line printed. Empty output gives an empty vector, on which back() must not be called.
    std::vector<std::string> lines() const {
        std::vector<std::string> v;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) v.push_back(l);
        return v;
    }
    // The whole line must match, not a part of it: "level=8" is not found in output that holds
    // "level=80".
    bool has(const std::string& line) const {
        auto v = lines();
        return std::find(v.begin(), v.end(), line) != v.end();
    }
    // The lines appear one right after the other.
    bool hasRun(const std::vector<std::string>& run) const {
        // std::search wants the run unbroken, so a log or snack line printed between two of its
        // lines makes the check fail.
        auto v = lines();
        return std::search(v.begin(), v.end(), run.begin(), run.end()) != v.end();
    }
};

// The args are what $1 and the following stand for in the script; a script that names one not
// given stops with an error.
Outcome drive(const std::string& script, std::vector<std::string> args = {}) {
    testing::qtApp();
    std::istringstream in(script);
    std::ostringstream out;
    drive::Options o;
    o.args = std::move(args);
    int status = drive::run(in, out, o);
    return {status, out.str()};
}

TEST(Drive, DrawerTileSwitchesTheCharacter) {
    // The texts are read from the character column alone, so the check that Ganyu is gone is about
    // the column and not about names shown elsewhere.
    Outcome r = drive(
        "size 1280 800\n"
        "# the drawer opens from the app bar\n"
        "tap menu\n"
        "tap character-raiden\n"
        "texts charactercolumn\n"
        "get lastcharacter\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(r.has("text: Raiden Shogun")) << r.out;
    EXPECT_FALSE(r.has("text: Ganyu")) << r.out;
    EXPECT_TRUE(r.has("lastcharacter=raiden")) << r.out;
}

TEST(Drive, SlidingTheLevelChangesTheDamage) {
    Outcome r = drive(
        "size 1920 1080\n"
        "get level hit1dmgnc\n"
        "slide level 90\n"
        "get level hit1dmgnc\n"
        "texts charactercolumn/levelrow\n");
    ASSERT_EQ(r.status, 0) << r.out;
    auto v = r.lines();
    // Two gets of two fields and one text make five lines: v[0] and v[2] are the levels, v[1] and
    // v[3] the damage, v[4] the caption. The count is asserted first because the checks below go
    // by position.
    ASSERT_EQ(v.size(), 5u) << r.out;
    EXPECT_EQ(v[0], "level=80");
    EXPECT_EQ(v[2], "level=90");
    // The ten characters skipped are "hit1dmgnc=", so the two figures themselves are compared.
    EXPECT_NE(v[1].substr(10), v[3].substr(10)) << "the first hit's damage did not follow the level";
    EXPECT_EQ(v[4], "text: Lv: 90");
}

// The value label shown over the thumb while it is held takes no press: each
// slide reaches the thumb right after the one before lets go.
TEST(Drive, SlidesRunBackToBack) {
    // Just the last value is read. The three slides before it are covered by the status, since a
    // script stops with status 1 at the first line that cannot run.
    Outcome r = drive(
        "size 1366 768\n"
        "slide level 89\n"
        "slide level 20\n"
        "slide level 90\n"
        "slide level 1\n"
        "get level\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(r.has("level=1")) << r.out;
}

TEST(Drive, StopsAtTheFirstLineThatCannotRun) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"clipboard {\"character\":\"ganyu\"}\ntap nosuchkey\nget level\n",
         "error: line 2: no visible item with the key nosuchkey"},
        {"size 800\n", "error: line 1: the height must be a whole number"},
        {"jump\n", "error: line 1: no command jump"},
        {"get level\n\nget nosuchfield\n", "error: line 3: no value field named nosuchfield"},
        {"set level eighty\n", "error: line 1: level takes a whole number"},
        {"tap $1\n", "error: line 1: no argument $1 was given"},
        {"locale fr\n", "error: line 1: no locale fr (en, zh-Hans-CN, ja-JP)"},
        {"get level\nsetting contentServer http://127.0.0.1:1\n",
         "error: line 2: settings are read at start: give them before the first action"},
        {"back\n", "error: line 1: nothing to dismiss"},
        {"tap menu\nslide level 90\n",
         "error: line 2: level lies under the open drawer or dialog: dismiss it first with back"},
        {"slide charactercolumn/levelrow/caption 10\n",
         "error: line 1: no visible item with the key charactercolumn/levelrow/caption"},
        {"platform beos\n", "error: line 1: no platform beos (linux, windows, macos, android, ios)"},
        {"get level\nplatform ios\n",
         "error: line 2: the platform is chosen at start: give it before the first action"},
        {"drag charactercolumn\n", "error: line 1: drag needs a key and at least one move DX,DY"},
        {"drag charactercolumn 0;150\n", "error: line 1: a move is DX,DY: 0;150"},
        {"finger2 100 100\ndrag charactercolumn 0,150\n",
         "error: line 2: drag is the mouse's: the finger2 before it rests during a swipe or swipeat only"},
        {"key Tab Tabb\n", "error: line 1: no key Tabb"},
        {"key Ctrl+A,B\n", "error: line 1: no key Ctrl+A,B"},
    };
    for (const Case& c : cases) {
        Outcome r = drive(c.script);
        // The error is compared with the last line and not with the whole output, because lines
        // before the failing one have run and may have printed, as get level does.
        EXPECT_EQ(r.status, 1) << c.script;
        ASSERT_FALSE(r.lines().empty()) << c.script;
        EXPECT_EQ(r.lines().back(), c.error) << c.script;
    }
}

// A script on an input that cannot be read (a folder) ends the run with an
// error, not as a script that ended with every line run.
TEST(Drive, AnInputThatCannotBeReadIsAnError) {
    testing::qtApp();
    QTemporaryDir dir;
    // Opening a folder for reading succeeds on Linux; it is the read that fails, with EISDIR. So
    // the descriptor is good and the error can come from nowhere but reading the script.
    const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    std::ostringstream out;
    EXPECT_EQ(drive::run(folder, out), 1);
    ::close(folder);
    // The whole output is compared, so nothing else may be printed. The reason is taken from
    // strerror here too, which keeps the check free of the system's wording.
    EXPECT_EQ(out.str(), "error: cannot read the script: " + std::string(std::strerror(EISDIR)) + "\n");
}

// The lines that say where the keys went and what the build holds, in order.
std::vector<std::string> focusAndFields(const Outcome& r) {
    std::vector<std::string> v = r.lines();
    // Log and snack lines tell what the application did and can fall between the answers to the
    // script's commands. Without them the answers can be compared as a list or by index.
    std::erase_if(v, [](const std::string& l) { return l.starts_with("log: ") || l.starts_with("snack "); });
    return v;
}

TEST(Drive, TheKeyboardAloneOpensTheDrawerPicksAndLeavesAPage) {
    std::ifstream script(std::string(VC_SOURCE_DIR) + "/tools/drive/scripts/keyboard.drive");
    ASSERT_TRUE(script) << "the kept script";
    // The stream iterators take the file byte for byte, with its spaces and newlines, on which the
    // script's lines depend.
    Outcome r = drive(std::string(std::istreambuf_iterator<char>(script), {}));
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> want = {
        "focus: menu",
        "focus: character-raiden",
        "currentcharacter=raiden",
        "focus: language-ja",
        "text: 雷電将軍",
        "text: Raiden Shogun",
        // The page itself, then its back arrow; the arrows there move nothing.
        "focus: paneldojo",
        "focus: none",
        "focus: back",
        // Back in the drawer on the tile that opened the page, then on the menu button.
        "focus: paneldojo",
        "focus: menu",
        "currentcharacter=raiden",
        "level=80",
    };
    // The lists must be equal, so a focus line too many fails as well as one missing or out of
    // order.
    EXPECT_EQ(focusAndFields(r), want) << r.out;
}

TEST(Drive, KeysTypedOnAPageLeaveTheScreenUnderItAlone) {
    for (const char* page : {"toolbox", "paneldojo"}) {
        Outcome r = drive(std::string("setting outsideSite1Picture http://127.0.0.1:9/a.png\n"
                                      "setting outsideSite2Picture http://127.0.0.1:9/b.png\n"
                                      "size 1366 768\n"
                                      "key Tab Tab\n"
                                      "focus\n"
                                      "tap menu\n"
                                      "tap ") +
                          page +
                          "\n"
                          "key Left Left Left Right Space Return\n"
                          // Round the page's own controls only.
                          "key Tab\nfocus\nkey Tab\nfocus\nkey Tab\nfocus\nkey Tab\nfocus\nkey Tab\nfocus\n"
                          "key Shift+Tab\nfocus\nkey Shift+Tab\nfocus\nkey Shift+Tab\nfocus\n"
                          "key Left Left Left\n"
                          "back\n"
                          "back\n"
                          "focus\n"
                          "get level weaponlv\n");
        ASSERT_EQ(r.status, 0) << page << ": " << r.out;
        const std::vector<std::string> lines = focusAndFields(r);
        // One focus before the page, five after Tab, three after Shift+Tab, one back home and two
        // fields: 1 + 5 + 3 + 1 + 2 = 12. Indexes 1 to 8 are thus the page's, 9 is home's, 10 and
        // 11 are the values.
        ASSERT_EQ(lines.size(), 12u) << page << ": " << r.out;
        // The two Tabs put the focus on the level slider on purpose: it is a control that arrow
        // keys would move, so keys that leaked through the page would show as a level other than
        // 80.
        EXPECT_EQ(lines.front(), "focus: levelrow/level") << page;
        EXPECT_EQ(lines[1], "focus: back") << page << ": the arrow is the page's first stop";
        for (std::size_t i = 1; i < 9; ++i) EXPECT_NE(lines[i], "focus: levelrow/level") << page << ": " << r.out;
        // Back home, the focus is on the menu button whose click opened the
        // drawer, and nothing changed under the page.
        EXPECT_EQ(lines[9], "focus: menu") << page << ": " << r.out;
        EXPECT_EQ(lines[10], "level=80") << page;
        EXPECT_EQ(lines[11], "weaponlv=80") << page;
    }
}

TEST(Drive, EscapeAltLeftAndBackspaceLeaveAPage) {
    for (const char* page : {"paneldojo", "toolbox"})
        for (const char* key : {"Escape", "Alt+Left", "Backspace"}) {
            const std::string what = std::string(page) + ", " + key;
            // The status is not checked for success, as the last line of this script is meant to
            // fail.
            Outcome r = drive(std::string("setting outsideSite1Picture http://127.0.0.1:9/a.png\n"
                                          "setting outsideSite2Picture http://127.0.0.1:9/b.png\n"
                                          "size 1366 768\n"
                                          "tap menu\n"
                                          "tap ") +
                              page +
                              "\n"
                              "key Tab\n"
                              "focus\n"
                              "key " +
                              key +
                              "\n"
                              "texts\n"
                              "back\n"
                              "back\n");
            // Back on the drawer, which stays open; with it closed nothing is left to dismiss.
            EXPECT_TRUE(r.has("focus: back")) << what << ": " << r.out;
            EXPECT_TRUE(r.has("text: This is the latest version")) << what << ": " << r.out;
            EXPECT_EQ(r.lines().back(), "error: line 11: nothing to dismiss") << what << ": " << r.out;
        }
}

TEST(Drive, AKeyThatNamesSeveralItemsAsksForAPath) {
    // Switching the manual ATK on adds a legend entry with the field's key.
    Outcome r = drive(
        "size 1920 1080\n"
        "tap section-manualadjusts\n"
        "tap manualatkOn\n"
        "type manualatk 123\n");
    EXPECT_EQ(r.status, 0) << "only the field takes typing: " << r.out;
    r = drive(
        "size 1920 1080\n"
        "tap section-manualadjusts\n"
        "tap manualatkOn\n"
        "type manualatk 123\n"
        "texts manualatk\n"
        "tap manualatk\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.hasRun({"text: Bonus atk:", "text: 123"})) << "texts reads every item with the key: " << r.out;
    ASSERT_FALSE(r.lines().empty());
    // rfind with position 0 tests for a prefix. The message goes on with the number of items,
    // which is not pinned here.
    EXPECT_EQ(r.lines().back().rfind("error: line 6: the key manualatk names ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("visible items; give a path of keys: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("section-manualadjusts/line1/manualatk-box/manualatk"), std::string::npos) << r.out;
    // The letters in 12ab3 are dropped, which leaves 123. The second type uses a path that skips
    // keys in between: section-manualadjusts/manualatk reaches the field whose full path also has
    // line1 and manualatk-box.
    r = drive(
        "size 1920 1080\n"
        "tap section-manualadjusts\n"
        "tap manualatkOn\n"
        "type manualatk 12ab3\n"
        "get manualatk\n"
        "type section-manualadjusts/manualatk 45\n"
        "get manualatk\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(r.hasRun({"manualatk=123", "manualatk=45"})) << "typing replaces the field's text: " << r.out;
}

TEST(Drive, HomeTextsReadColumnByColumn) {
    Outcome r = drive("size 1920 1080\ntexts\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(r.hasRun({"text: Basic Panel", "text: ATK:827 + 1071.0 = 1898.0"})) << r.out;
    // The sum also ties in with the damage row checked next: with 141.0% critical damage, 3077.3 x
    // (1 + 1.41) gives the 7416.3 of the crit figure.
    EXPECT_TRUE(r.hasRun({"text: Critical Damage:78.8% + 62.2% = 141.0%"})) << r.out;
    // A damage row with its three figures.
    EXPECT_TRUE(r.hasRun({"text: Charged Aim Shoot Damage:(198.4%)", "text: Non-Crit:", "text: 3077.3",
                          "text: Expectation:", "text: 5029.8", "text: Crit:", "text: 7416.3"}))
        << r.out;
    // The character column is read before the stat column, the stat column before the damage panels.
    auto at = [&](const std::string& line) {
        // The position of the first such line. A line that is not there gives the number of lines,
        // one past the last position, so it never counts as standing before another.
        auto v = r.lines();
        return std::find(v.begin(), v.end(), line) - v.begin();
    };
    EXPECT_LT(at("text: Constellation: 0"), at("text: Basic Panel"));
    EXPECT_LT(at("text: Basic Panel"), at("text: Normal ATK DMG Panel"));
    EXPECT_LT(at("text: Normal ATK DMG Panel"), at("text: Import Data"));
}

TEST(Drive, DismissesDialogsAndTheDrawerAndPrintsWhatOpens) {
    // Each back is needed for the line after it: an item under an open dialog or drawer takes no
    // tap, so the first tap on menu works only once the weapon picker is gone.
    Outcome r = drive(
        "setting website http://127.0.0.1:9/home\n"
        "size 1280 800\n"
        "tap weaponcard\n"
        "texts\n"
        "back\n"
        "tap menu\n"
        "back\n"
        "tap menu\n"
        "tap officialwebsite\n"
        "wait\n"
        "get weapon\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(r.hasRun({"text: Select Weapon:", "text: Amos' Bow"})) << r.out;
    EXPECT_TRUE(r.has("open: http://127.0.0.1:9/home")) << r.out;
    EXPECT_TRUE(r.has("weapon=amos")) << "dismissing the picker changes nothing: " << r.out;
}

TEST(Drive, DragsDrawTheStrokePatternAndThePlatformShowsItsTiles) {
    // The platform comes first because it is fixed at start. The three moves go 150 down, 150 to
    // the right and 150 up, which draws three sides of a square in one press.
    Outcome r = drive(
        "platform ios\n"
        "size 1920 1080\n"
        "drag statscolumn/critpanel 0,150 150,0 0,-150\n"
        "tap menu\n"
        "tap appicon\n"
        "texts\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(r.hasRun({"log: spoilermode:true", "snack error: Unreleased Content Mode Activated"})) << r.out;
    EXPECT_TRUE(r.has("text: Change App Icon")) << r.out;
}

TEST(Drive, ScrollPrintsWhereAViewStandsAndWheelTurnsIt) {
    Outcome r = drive(
        "size 1366 768\n"
        "scroll frostflake/title\n"
        "wheel frostflake/title 0 -120 shift\n"
        "scroll frostflake/title\n"
        "wheel frostflake/title -120 0\n"
        "wheel frostflake/title 120 0\n"
        "wheel frostflake/title 120 0\n"
        "scroll frostflake/title\n"
        "scroll critpanel\n"
        "wheel critpanel 0 -120\n"
        "scroll critpanel\n"
        "wheel critpanel 0 -120 ctrl\n");
    // The run is meant to end with status 1: its twelfth and last line gives wheel a modifier it
    // does not take. The lines before it have run and printed by then.
    EXPECT_EQ(r.status, 1) << r.out;
    auto scrolls = r.lines();
    std::erase_if(scrolls, [](const std::string& l) { return !l.starts_with("scroll: "); });
    // Three readings of the damage row, then two of the stats column.
    ASSERT_EQ(scrolls.size(), 5u) << r.out;
    // The damage row, sideways: Shift + a notch down and a tilt to the right take
    // it to the right, two tilts to the left back to its start.
    EXPECT_EQ(scrolls[0], "scroll: x=0 y=0 w=353 h=55.5 view=253.5x63.5") << r.out;
    // Reads the number after "x="; stod stops at the space that follows, so "scroll: x=0 y=0"
    // gives 0.
    auto x = [](const std::string& l) { return std::stod(l.substr(l.find("x=") + 2)); };
    // Asks for movement and not for a distance, so the check does not depend on how far one notch
    // scrolls.
    EXPECT_GT(x(scrolls[1]), 0) << r.out;
    EXPECT_EQ(x(scrolls[2]), 0) << r.out;
    // The stats column, downwards.
    EXPECT_TRUE(scrolls[3].starts_with("scroll: x=0 y=0 ")) << r.out;
    EXPECT_FALSE(scrolls[4].starts_with("scroll: x=0 y=0 ")) << r.out;
    EXPECT_TRUE(r.has("error: line 12: wheel takes KEY DX DY and, after them, only shift: ctrl")) << r.out;
}

TEST(Drive, TakesEverySettingTheReadmeNames) {
    for (const char* name :
         {"website", "contentServer", "showcaseServer", "outsideSite1", "outsideSite2", "outsideSite1Picture",
          "outsideSite2Picture", "strokePattern", "uploadToken", "showcaseKey"}) {
        // The same address goes to each name, even where an address makes no sense, since what is
        // tested is that the name is accepted. The get after it is the first action, which starts
        // the application with the setting.
        Outcome r = drive(std::string("setting ") + name + " https://127.0.0.1:9/x\nget level\n");
        EXPECT_EQ(r.status, 0) << name << ": " << r.out;
    }
}

TEST(Drive, AnOpenListIsReadAndPickedFromAndCoversWhatLiesUnderIt) {
    Outcome r = drive(
        "size 1920 1080\n"
        "tap artifact4mainstatcat\n"
        "texts\n"
        "back\n"
        "pick artifact4mainstatcat elemental mastery\n"
        "get artifact4mainstatcat\n"
        "pick artifact4mainstatcat Elemental\n");
    // The last pick fails on purpose. An item is matched without regard to case but by its whole
    // text: "elemental mastery" finds Elemental Mastery, "Elemental" finds nothing.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.hasRun({"text: HP%", "text: ATK%", "text: DEF%", "text: Elemental Mastery"})) << r.out;
    EXPECT_FALSE(r.has("text: Basic Panel")) << "the list, not the page under it: " << r.out;
    // Entries count from one: HP% is 1, ATK% 2, DEF% 3 and Elemental Mastery 4.
    EXPECT_TRUE(r.has("artifact4mainstatcat=4")) << r.out;
    ASSERT_FALSE(r.lines().empty());
    EXPECT_EQ(
        r.lines().back().rfind("error: line 7: no item Elemental in the list of artifact4mainstatcat: HP%, ATK%", 0),
        0u)
        << r.out;
    // While the list shows, what it covers takes no tap.
    r = drive("size 1920 1080\ntap artifact4mainstatcat\ntap artifact4mainstatcat\n");
    EXPECT_EQ(r.status, 1);
    ASSERT_FALSE(r.lines().empty());
    EXPECT_EQ(r.lines().back().rfind("error: line 3: artifact4mainstatcat lies under ", 0), 0u) << r.out;
}

// A text some of which no scroll can bring into view reads "cut:": past the
// window's edge, or past a view that clips it and cannot scroll to it; one
// that a view scrolls to (sideways or down) reads "text:".
TEST(Drive, TextsThatCannotBeSeenWholeReadCut) {
    using namespace view;
    // Sixty wide letters on one line are far wider than the window of 300 used below, and than the
    // box of 120.
    const std::string wide(60, 'W');
    drive::Options o;
    o.home = [wide](const calc::MyHomePageState&, const Env&) {
        // The clipped text sits in a box of 120 inside a scroller of the same width, so the
        // scroller has nowhere to go and the rest of the text stays hidden. The gap of 1200 puts
        // the last text below a window 400 high, where the outer scroll can still reach it.
        return vscroll(
            column({text("short"), text("past the edge " + wide, {.oneLine = true}),
                    hscroll(text("scrolled sideways " + wide, {.oneLine = true})),
                    box({.width = 120, .height = 40},
                        hscroll(box({.width = 120, .height = 40}, text("clipped " + wide, {.oneLine = true})))),
                    gap(10, 1200), text("far down")}));
    };
    testing::qtApp();
    std::istringstream in("size 300 400\ntexts\n");
    std::ostringstream out;
    ASSERT_EQ(drive::run(in, out, o), 0) << out.str();
    // The status has just been asserted to be 0, so it is filled in here to make use of Outcome's
    // line checks.
    Outcome r{0, out.str()};
    EXPECT_TRUE(r.has("text: short")) << r.out;
    EXPECT_TRUE(r.has("cut: past the edge " + wide)) << r.out;
    EXPECT_TRUE(r.has("text: scrolled sideways " + wide)) << r.out;
    EXPECT_TRUE(r.has("cut: clipped " + wide)) << r.out;
    EXPECT_TRUE(r.has("text: far down")) << r.out;
}

TEST(Drive, ExportWritesTheBuildText) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("b.txt").toStdString();
    // The path goes in as an argument and not as part of the script's text, which tests the
    // replacing of $1 along with the export.
    Outcome r = drive("set weapon homa\nexport $1\n", {path});
    ASSERT_EQ(r.status, 0) << r.out;
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    std::string text = f.readAll().toStdString();
    // The character must be the first key of the text; the weapon may stand anywhere after it.
    EXPECT_EQ(text.rfind("{\"character\":\"ganyu\"", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("\"weapon\":\"homa\""), std::string::npos);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// File dialogs answered without a display, as the driver's "file" does.
TEST(QtServicesFiles, SaveAndPickReportWhatBecameOfTheFile) {
    testing::qtApp();
    QQmlEngine engine;
    QtServices services(engine);
    QTemporaryDir dir;
    const QString good = dir.filePath("ganyu.txt");
    // One answer for each call below, in order: save to a file, cancel, save onto a folder, then
    // pick that file, cancel. A call added or moved needs its answer here, since front() on an
    // empty deque is undefined.
    std::deque<std::optional<QString>> answers{good, std::nullopt, dir.path(), good, std::nullopt};
    services.fileAnswer = [&] {
        auto a = answers.front();
        answers.pop_front();
        return a;
    };
    using S = view::SaveResult::Status;
    // (Each by its own call: the file work runs off the window's thread, and a
    // cancel, which has none, may well be told first.)
    std::vector<view::SaveResult> saved(3);
    // Counts the callbacks of both loops: 3 after the saves, 5 after the picks. They write into
    // this function's locals, so each wait must succeed before the test goes on.
    int told = 0;
    for (int i = 0; i < 3; ++i)
        services.saveFile("/ganyu.txt", "{\"level\":80}", {}, {}, [&, i](view::SaveResult r) {
            saved[static_cast<std::size_t>(i)] = r;
            ++told;
        });
    ASSERT_TRUE(testing::waitUntil([&] { return told == 3; }));  // the file is there to be read
    std::vector<std::optional<std::string>> picked(2);
    for (int i = 0; i < 2; ++i)
        services.pickFile("txt", 1 << 20, {}, [&, i](view::PickResult r) {
            // Every status other than Read becomes nullopt, so the bytes are looked at only when
            // there are some.
            picked[static_cast<std::size_t>(i)] =
                r.status == view::PickResult::Status::Read ? std::optional(r.bytes) : std::nullopt;
            ++told;
        });
    ASSERT_TRUE(testing::waitUntil([&] { return told == 5; }));

    EXPECT_EQ(saved[0].status, S::Saved);
    EXPECT_EQ(saved[1].status, S::Cancelled);
    EXPECT_EQ(saved[2].status, S::Failed) << "a folder cannot be written as a file";
    EXPECT_TRUE(saved[2].error.failed());
    EXPECT_EQ(saved[2].path, dir.path().toStdString()) << "the path the player chose";
    EXPECT_EQ(picked[0], std::optional<std::string>("{\"level\":80}"));
    EXPECT_EQ(picked[1], std::nullopt);
}

// A replaced file is replaced whole or not at all: a write that fails part way
// (here the file may grow to 16 bytes only) leaves the old one as it was.
TEST(QtServicesFiles, AWriteThatFailsAfterReplaceLeavesTheOldFileWhole) {
    testing::qtApp();
    QQmlEngine engine;
    QtServices services(engine);
    QTemporaryDir dir;
    const QString file = dir.filePath("ganyu.txt");
    const QByteArray old = "{\"level\":80}";
    {
        // The block closes the file, which puts the old content on disk before the save begins.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    services.fileAnswer = [&] { return std::optional<QString>(file); };
    // Agrees to the replacement at once, so a failure can only come from the write and not from a
    // refusal.
    auto yes = [](const view::ReplaceAsk&, std::function<void(bool)> answer) { answer(true); };
    std::optional<view::SaveResult> saved;

    // Going over the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write fails with EFBIG instead and the service can report it.
    auto* const oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit was{};
    getrlimit(RLIMIT_FSIZE, &was);
    rlimit small = was;
    // Only the soft limit is lowered; the hard one stays, so the old value can be set again. The
    // limit holds for the whole process, including the thread that does the file work. The old
    // content's 12 bytes fit into 16, the new 4000 do not.
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    services.saveFile("ganyu.txt", std::string(4000, ' '), {}, yes, [&](view::SaveResult r) { saved = r; });
    // The outcome is kept and asserted later: an ASSERT here would return from the test with the
    // limit and the signal handler still changed, and later writes in this process would fail.
    const bool ended = testing::waitUntil([&] { return saved.has_value(); });
    setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_TRUE(ended);
    EXPECT_EQ(saved->status, view::SaveResult::Status::Failed);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"ganyu.txt"}) << "nothing left beside it";
}

}  // namespace
}  // namespace app
