// The build-transfer buttons on the real home screen: a pasted or opened build
// is applied whole or not at all, and an export writes the build text.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>

#include <nlohmann/json.hpp>

#include "calc/data/characters.h"
#include "share/buildtext.h"
#include "share/json_input.h"
#include "view/home/home.h"
#include "view/testing/harness.h"
#include "view/texts_support.h"

namespace view {
namespace {

using calc::MyHomePageState;
using nlohmann::json;
using testing::Harness;

// Drives the paste, import and export buttons of the home screen through a Harness whose services
// stand in for the clipboard, the file dialogs and the log. A test first sets what a service will
// answer, then fires a button by its id, then reads the store, the visible snack and the recorded
// calls. Refusals are proved by comparing a Snapshot from before the press with one from after it.
// Builds come from share::buildText, so the same text serves as input and as the measure of the
// resulting state. themeOf dereferences the lookup result, so it needs a known character key.
int themeOf(std::string_view character) { return calc::data::findCharacter(character)->color; }

// A build of Raiden that differs from a new state almost everywhere.
std::string raidenBuild() {
    // Fields not set here keep their defaults. Some cases below search the resulting text for
    // exact pieces such as "level":90 or "stat1CRpercent":10.5, so changing a figure here means
    // changing those pieces too.
    MyHomePageState s;
    s.currentcharacter = "raiden";
    s.level = 90;
    s.eburstlv = 10;
    s.cons = 2;
    s.weapon = "catch";
    s.weaponlv = 90;
    s.weaponref = 5;
    s.artifactAselect = s.artifactBselect = "emblem";
    s.artifact3mainstatcat = 5;
    s.artifact4mainstatcat = 9;
    // Two switches on for stat1 and one for stat4 are what the paste test later expects as
    // stat1count 2 and stat4count 1.
    s.stat1CRpercentOn = s.stat1CDpercentOn = s.stat4ERpercentOn = true;
    s.stat1CRpercent = 10.5;
    s.stat1CDpercent = 21.0;
    s.stat4ERpercent = 11.0;
    s.enemytype = 40;
    s.bennetqOn = true;
    // The paste test expects this figure again as the text "608" in the matching input field.
    s.bennetbasicatk = 608;
    s.manualDMGpercentOn = true;
    s.manualDMGpercent = 15;
    return share::buildText(s);
}

// What a refused import must leave exactly as it was.
struct Snapshot {
    // The build text stands for the state it is written from; the members after it watch the
    // theme, the flag, the counts and one input field separately.
    std::string text;
    int theme;
    bool manualset;
    std::array<int, 5> counts;
    std::string bennetField;
    // The defaulted comparison covers all members, so a member added here is checked by the tests
    // without further work.
    bool operator==(const Snapshot&) const = default;
};
Snapshot snapshot(const Harness& h) {
    const MyHomePageState& s = h.store.state();
    // The values must stay in the order the members are declared, because the struct is filled by
    // position.
    return {share::buildText(s),
            h.store.themeIndex(),
            s.manualset,
            {s.stat1count, s.stat2count, s.stat3count, s.stat4count, s.stat5count},
            s.bennetbasicatkcontroller.text};
}

// Looks for a piece of text inside any recorded log entry, not for a whole entry, so callers can
// pass just the part that matters.
bool logged(const Harness& h, std::string_view text) {
    for (const auto& c : h.services.callsOf("log"))
        if (c.arg.find(text) != std::string::npos) return true;
    return false;
}

TEST(TransferButtons, PasteBuildSwitchesCharacterAndFigures) {
    Harness h(buildHome);
    // Taken before the paste, so that the later comparison shows the figures were computed again
    // and not merely the inputs replaced.
    const double atkBefore = h.store.state().allatk;
    // The count is compared as a difference, because building the screen may already have run
    // passes.
    const unsigned passes = h.store.passCount();
    h.services.clipboard = raidenBuild();
    ASSERT_TRUE(h.fire("pastebuild"));

    const MyHomePageState& s = h.store.state();
    EXPECT_EQ(h.store.themeIndex(), themeOf("raiden"));
    EXPECT_EQ(h.savedThemeIndex, themeOf("raiden"));
    EXPECT_EQ(s.currentcharacter, "raiden");
    EXPECT_EQ(s.weapon, "catch") << "the imported weapon survives the change of character";
    EXPECT_FALSE(s.manualset) << "the pass after the import clears the flag";
    // A full round trip: the state written out again must equal the pasted text character for
    // character, so a field lost or altered on the way in shows up here.
    EXPECT_EQ(share::buildText(s), *h.services.clipboard);
    EXPECT_EQ(s.stat1count, 2);
    EXPECT_EQ(s.stat4count, 1);
    EXPECT_EQ(s.bennetbasicatkcontroller.text, "608");
    EXPECT_NE(s.allatk, atkBefore);
    EXPECT_EQ(h.store.passCount(), passes + 1) << "one state update, one pass";
    EXPECT_FALSE(h.services.visibleSnack());
    EXPECT_TRUE(logged(h, share::clipped(*h.services.clipboard)));
    EXPECT_TRUE(logged(h, "level: 90"));
}

TEST(TransferButtons, AnAcceptedPastedTextIsLoggedClipped) {
    // A sound build with 2 MB more that the import passes over.
    json doc = json::parse(raidenBuild());
    // 2 << 20 is 2,097,152 characters. The key is not part of a build, so the import still
    // succeeds and the size matters to the log alone.
    doc["note"] = std::string(2 << 20, 'x');
    const std::string text = doc.dump();
    Harness h(buildHome);
    h.services.clipboard = text;
    ASSERT_TRUE(h.fire("pastebuild"));
    EXPECT_EQ(h.store.state().currentcharacter, "raiden");
    EXPECT_TRUE(logged(h, share::clipped(text)));
    // Finding the clipped text does not rule out a second entry with the whole text; this bound on
    // all entries does.
    for (const auto& c : h.services.callsOf("log")) EXPECT_LT(c.arg.size(), 1100u);
}

TEST(TransferButtons, EmptyClipboardDoesNothing) {
    // Covers both a clipboard that holds no text and one that holds an empty text; they must
    // behave alike.
    for (std::optional<std::string> clip : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        Harness h(buildHome);
        const Snapshot before = snapshot(h);
        h.services.clipboard = clip;
        h.fire("pastebuild");
        EXPECT_EQ(snapshot(h), before);
        // Neither an error nor a log entry may appear, so an empty clipboard is not treated as a
        // refused text.
        EXPECT_TRUE(h.services.callsOf("snack").empty());
        EXPECT_TRUE(h.services.callsOf("log").empty());
    }
}

// One edit of a sound build text, and what the import makes of it.
struct BadInput {
    const char* name;
    // Receives the build text of the current state and returns what goes on the clipboard.
    std::function<std::string(const std::string&)> edit;
    const char* error;  // the message after "Error: "; nullptr: accepted, nothing changes
};

// Captures by copy, because the returned function runs after this call has ended; the key is kept
// as a pointer, so it must be a literal or live as long. Assigning also adds a key that is absent,
// which the "version" case uses. Parsing and dumping sorts the members by key, which the import
// accepts.
std::function<std::string(const std::string&)> set(const char* key, json value) {
    return [=](const std::string& text) {
        json doc = json::parse(text);
        doc[key] = value;
        return doc.dump();
    };
}
std::function<std::string(const std::string&)> erase(const char* key) {
    return [=](const std::string& text) {
        json doc = json::parse(text);
        doc.erase(key);
        return doc.dump();
    };
}
// Replaces the first `from` of the text, for forms a JSON writer never makes.
std::function<std::string(const std::string&)> replace(std::string from, std::string to) {
    // `from` must occur in the text, since a failed find makes std::string::replace throw. It has
    // to match the writer's exact form, with no space after the colon and with 0.0 for a zero
    // float.
    return [=](const std::string& text) {
        std::string s = text;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
}
std::function<std::string(const std::string&)> raw(std::string text) {
    // The build it is handed is ignored, so the case stands on its own text.
    return [=](const std::string&) { return text; };
}

TEST(TransferButtons, RefusedTextsChangeNothingAndNameTheKey) {
    // In "second line" the key takes columns 3 to 9, the colon 10, a space 11, the 8 column 12, so
    // the stray x is column 13. 3000000000 passes the int limit of 2147483647 yet fits 64 bits,
    // while 2^64 and -2^63-1 do not even fit those. The duplicate-key case puts level 20 and ganyu
    // in front and cuts the old opening brace with substr(1), so the later 90 and raiden win and
    // the state stays as it was.
    const BadInput cases[] = {
        {"prose", raw("Hello, here is my build!"), "the text is not valid JSON (line 1, column 1)"},
        {"truncated", [](const std::string& t) { return t.substr(0, t.size() / 2); }, "the text is not valid JSON"},
        {"second line", raw("{\n  \"level\": 8x}"), "the text is not valid JSON (line 2, column 13)"},
        {"a NUL byte, then more", [](const std::string& t) { return t + std::string("\0junk", 5); },
         "the text is not valid JSON"},
        // Valid JSON that no double holds, named by its key.
        {"beyond double", replace("\"stat1atkpercent\":0.0", "\"stat1atkpercent\":1e309"),
         "stat1atkpercent: a number is out of range"},
        {"beyond double, below zero", replace("\"stat1atkpercent\":0.0", "\"stat1atkpercent\":-1e400"),
         "stat1atkpercent: a number is out of range"},
        {"beyond double on an integer key", replace("\"enemylv\":80", "\"enemylv\":1e309"),
         "enemylv: a number is out of range"},
        {"array", raw("[1,2,3]"), "a build text is a JSON object, not an array"},
        {"string", raw("\"ganyu\""), "a build text is a JSON object, not a string"},
        {"null", raw("null"), "a build text is a JSON object, not null"},
        {"empty object", raw("{}"), "character: missing"},
        // One kind error per kind.
        {"text key given a number", set("weapon", 5), "weapon: expected a string, got an integer"},
        {"integer key given a string", set("level", "80"), "level: expected an integer, got a string"},
        {"integer key given 80.0", set("level", 80.0),
         "level: expected an integer, got a number with a decimal point"},
        {"integer key given 8e1", replace("\"level\":90", "\"level\":8e1"),
         "level: expected an integer, got a number with a decimal point or exponent"},
        {"integer key beyond int", set("enemylv", 3000000000LL),
         "enemylv: expected an integer, got an integer beyond the integer range"},
        {"integer key given 2^64", replace("\"level\":90", "\"level\":18446744073709551616"),
         "level: expected an integer, got an integer beyond the integer range"},
        {"integer key given -2^63-1", replace("\"level\":90", "\"level\":-9223372036854775809"),
         "level: expected an integer, got an integer beyond the integer range"},
        {"integer key given 1e19", replace("\"level\":90", "\"level\":1e19"),
         "level: expected an integer, got a number with a decimal point or exponent"},
        {"a whole number beyond 64 bits alone", raw("100000000000000000000"),
         "a build text is a JSON object, not an integer beyond the integer range"},
        {"integer key given true", set("manualatk", true), "manualatk: expected an integer, got a boolean"},
        {"integer key given an array", set("level", json::array({80})), "level: expected an integer, got an array"},
        {"float key given a string", set("stat1atkpercent", "5"), "stat1atkpercent: expected a number, got a string"},
        {"float key given an object", set("stat1atkpercent", json::object()),
         "stat1atkpercent: expected a number, got an object"},
        {"switch given 1", set("stat1atkpercentOn", 1), "stat1atkpercentOn: expected true or false, got an integer"},
        {"switch given \"true\"", set("yunjinqOn", "true"), "yunjinqOn: expected true or false, got a string"},
        {"optional key of the wrong kind", set("manualhppercent", "5"),
         "manualhppercent: expected an integer, got a string"},
        {"missing required key", erase("stat3hppercent"), "stat3hppercent: missing"},
        {"required key null", set("level", nullptr), "level: expected an integer, got null"},
        {"unknown character", set("character", "Ganyu"), "character: not one of the fifteen character keys"},
        // Values the engine looks up.
        {"level 85", set("level", 85), "level: 85 is not one of 1, 10, 20, ..., 90"},
        {"weapon level 83", set("weaponlv", 83), "weaponlv: 83 is not one of 1, 5, 10, ..., 90"},
        {"talent 0", set("normalatklv", 0), "normalatklv: 0 is not within 1..15"},
        {"talent 16", set("eburstlv", 16), "eburstlv: 16 is not within 1..15"},
        {"constellation 7", set("Constellation", 7), "Constellation: 7 is not within 0..6"},
        {"constellation -1", set("Constellation", -1), "Constellation: -1 is not within 0..6"},
        {"refinement 6", set("weaponref", 6), "weaponref: 6 is not within 1..5"},
        {"rarity 3", set("gstar", 3), "gstar: 3 is not 4 or 5"},
        {"artifact level 21", set("clv", 21), "clv: 21 is not one of 1, 4, 8, 12, 16, 20"},
        {"sands category 6", set("artifact3mainstatcat", 6), "artifact3mainstatcat: 6 is not within 1..5"},
        {"goblet category 12", set("artifact4mainstatcat", 12), "artifact4mainstatcat: 12 is not within 1..11"},
        {"circlet category 0", set("artifact5mainstatcat", 0), "artifact5mainstatcat: 0 is not within 1..7"},
        {"enemy type 114", set("enemytype", 114), "enemytype: 114 is not within 1..113"},
        {"enemy type 0", set("enemytype", 0), "enemytype: 0 is not within 1..113"},
        {"buff level 16", set("raidenelv", 16), "raidenelv: 16 is not within 1..15"},
        {"buff level 0", set("monaqlv", 0), "monaqlv: 0 is not within 1..15"},
        {"party of 5", set("yunjinpartynum", 5), "yunjinpartynum: 5 is not within 1..4"},
        {"team refinement 0", set("freedomswornref", 0), "freedomswornref: 0 is not within 1..5"},
        // The DEF factor divides by zero at an enemy level of -(level + 200).
        {"enemy level -280", set("enemylv", -280), "enemylv: -280 is not within 1..100"},
        {"enemy level 0", set("enemylv", 0), "enemylv: 0 is not within 1..100"},
        {"enemy level 101", set("enemylv", 101), "enemylv: 101 is not within 1..100"},
        {"enemy level at the int limit", set("enemylv", INT_MIN), "enemylv: -2147483648 is not within 1..100"},
        // Sub stats far beyond play overflow the figures they feed, or take their sums past the digits a
        // double holds; so does a base ATK that every ATK percentage multiplies.
        {"sub stat 1e300", set("stat1atkpercent", 1e300), "stat1atkpercent: 1e+300 is not within -1e9..1e9"},
        {"sub stat -1e15", set("stat1hppercent", -1e15), "stat1hppercent: -1e+15 is not within -1e9..1e9"},
        {"sub stat just beyond", set("stat5CDpercent", 1000000000.0000001),
         "stat5CDpercent: 1000000000.0000001 is not within -1e9..1e9"},
        {"base ATK beyond its range", set("manualbasicatk", 1000001),
         "manualbasicatk: 1000001 is not within -1000000..1000000"},
        {"base ATK at the int limit", set("manualbasicatk", INT_MIN),
         "manualbasicatk: -2147483648 is not within -1000000..1000000"},
        // Accepted, and the state stays as it was.
        {"null optional key", set("enemylv", nullptr), nullptr},
        {"members in another order", [](const std::string& t) { return json::parse(t).dump(); }, nullptr},
        {"an extra member", set("version", 2), nullptr},
        {"duplicate key: the last counts",
         [](const std::string& t) { return "{\"level\":20,\"character\":\"ganyu\"," + t.substr(1); }, nullptr},
    };
    // One harness serves all cases. That works because no case may change the state, so each
    // starts from the same Raiden build.
    Harness h(buildHome);
    h.services.clipboard = raidenBuild();
    h.fire("pastebuild");
    // Edits start from the text of the state already loaded. An accepted case therefore brings in
    // the values that are there already, and the same snapshot check holds for accepted and
    // refused texts.
    const std::string base = share::buildText(h.store.state());
    for (const BadInput& c : cases) {
        const std::string text = c.edit(base);
        const char* error = c.error;
        const Snapshot before = snapshot(h);
        // Drops the calls of the case before, or an old log entry could satisfy or break the log
        // checks of this one.
        h.services.calls.clear();
        h.services.clipboard = text;
        h.fire("pastebuild");
        EXPECT_EQ(snapshot(h), before) << c.name;
        const auto snack = h.services.visibleSnack();
        if (!error) {
            EXPECT_FALSE(snack) << c.name;
            // The checks below are about refusals, so an accepted case ends here.
            continue;
        }
        // The snack is dereferenced next, so a missing one has to stop the test.
        ASSERT_TRUE(snack) << c.name;
        EXPECT_EQ(snack->snack, SnackKind::Error) << c.name;
        // rfind from position 0 succeeds only when the message starts with the expected text. The
        // rest may differ, which lets "truncated" leave out a line and column that depend on the
        // length of the build.
        EXPECT_EQ(snack->arg.rfind(std::string("Error: ") + error, 0), 0u) << c.name << ": " << snack->arg;
        // A refused clipboard text is logged by its length alone.
        EXPECT_TRUE(logged(h, "refused a clipboard text of " + std::to_string(text.size()) + " bytes")) << c.name;
        // Very short texts such as {} or null could turn up in a log entry by chance, so the
        // search is limited to longer ones.
        if (text.size() > 8) {
            EXPECT_FALSE(logged(h, text)) << c.name;
        }
    }
}

TEST(TransferButtons, ExportThenImportThroughTheFileDialogs) {
    Harness h(buildHome);
    h.services.clipboard = raidenBuild();
    h.fire("pastebuild");
    const std::string exported = share::buildText(h.store.state());

    h.fire("exportdata");
    const auto saves = h.services.callsOf("saveFile");
    // The entry is indexed right after this, so an empty list must end the test here.
    ASSERT_EQ(saves.size(), 1u);
    // The suggested name is the key of the current character with .txt.
    EXPECT_EQ(saves[0].arg, "raiden.txt");
    EXPECT_EQ(saves[0].arg2, exported);
    EXPECT_FALSE(h.services.visibleSnack()) << "a saved file shows nothing";

    // Change everything (another character's build), then read the file back.
    MyHomePageState other;
    // Another character, weapon and level, and a sub stat switched on, so that reading the file
    // back has something to undo.
    other.currentcharacter = "yelan";
    other.weapon = "aqua";
    other.level = 70;
    other.stat2hpOn = true;
    other.stat2hp = 299;
    h.services.clipboard = share::buildText(other);
    h.fire("pastebuild");
    // Proves the state really left Raiden; otherwise the final comparison would pass even if the
    // import did nothing.
    ASSERT_EQ(h.store.themeIndex(), themeOf("yelan"));

    // Feeds back exactly what the export handed to the save dialog, so the two buttons are tested
    // against each other.
    h.services.pickedFile = saves[0].arg2;
    h.fire("importdata");
    // The dialog is asked for the same txt ending that the export gives its file.
    EXPECT_EQ(h.services.callsOf("pickFile").back().arg, "txt");
    EXPECT_EQ(share::buildText(h.store.state()), exported);
    EXPECT_EQ(h.store.themeIndex(), themeOf("raiden"));
}

TEST(TransferButtons, ImportDataEndsQuietlyOrShowsTheError) {
    struct Case {
        const char* name;
        // nullopt stands for a dialog closed without a choice.
        std::optional<std::string> file;
        const char* snack;  // nullptr: none
    };
    // The byte FF never occurs in valid UTF-8, and that file ends without a message, just like a
    // dismissed dialog. In the last two cases set and replace return a function that is called at
    // once on a Raiden build, so one bad value sits in an otherwise sound text.
    const Case cases[] = {
        {"dismissed", std::nullopt, nullptr},
        {"not UTF-8", std::string("{\"character\":\"ganyu\xff\"}"), nullptr},
        {"not JSON", std::string("level 90"), "Error: the text is not valid JSON (line 1, column 1)"},
        {"wrong kind", std::string("{\"character\":\"yelan\",\"level\":\"90\"}"),
         "Error: level: expected an integer, got a string"},
        {"enemy level out of range", set("enemylv", -280)(raidenBuild()),
         "Error: enemylv: -280 is not within 1..100"},
        {"beyond double", replace("\"stat1CRpercent\":10.5", "\"stat1CRpercent\":-1e400")(raidenBuild()),
         "Error: stat1CRpercent: a number is out of range"},
    };
    for (const Case& c : cases) {
        // A new harness per case, so a snack or state left by one case cannot reach the next.
        Harness h(buildHome);
        const Snapshot before = snapshot(h);
        h.services.pickedFile = c.file;
        h.fire("importdata");
        EXPECT_EQ(snapshot(h), before) << c.name;
        const auto snack = h.services.visibleSnack();
        // No snack and no expected message both become an empty string, so one comparison covers
        // both. Unlike the pasted texts above, the whole message has to match here.
        EXPECT_EQ(snack ? snack->arg : std::string(), c.snack ? c.snack : "") << c.name;
    }
}

TEST(TransferButtons, AnImportedFileIsLoggedByItsLengthOnly) {
    // Whatever the player picked, a build or a file of notes picked by mistake,
    // no part of it reaches the console.
    const std::string notes = "my passwords: hunter2 " + std::string(2000, 'x');
    // One file that is accepted and one that is refused, since both outcomes have to log the
    // length alone.
    for (const std::string& file : {raidenBuild(), notes}) {
        Harness h(buildHome);
        h.services.pickedFile = file;
        h.fire("importdata");
        EXPECT_TRUE(logged(h, "Import Data: read a file of " + std::to_string(file.size()) + " bytes"));
        // The first 12 characters are enough to search for: an entry quoting the file from its
        // start would contain them even if it were clipped later on.
        for (const auto& c : h.services.callsOf("log"))
            EXPECT_EQ(c.arg.find(file.substr(0, 12)), std::string::npos) << c.arg;
    }
}

TEST(TransferButtons, ExportReportsOnlyAFailedWrite) {
    using share::FileFailure;
    using Old = FileFailure::OldFile;
    struct Case {
        // The optional third member of the result is the name the player chose; where it is left
        // out, the message falls back to the suggested one.
        SaveResult result;
        const char* snack;
    };
    const Case cases[] = {
        {{SaveResult::Status::Saved, {}}, nullptr},
        {{SaveResult::Status::Cancelled, {}}, nullptr},
        {{SaveResult::Status::Failed, FileFailure::system(EACCES)},
         "Error: could not save hutao.txt: Permission denied"},
        // Saved under another name than the one suggested: that one is named.
        {{SaveResult::Status::Failed, FileFailure::system(EACCES), "builds/mine.txt"},
         "Error: could not save builds/mine.txt: Permission denied"},
        // What became of the file that was there; a number the tables lack.
        {{SaveResult::Status::Failed, FileFailure::system(ENOSPC).with(Old::Kept)},
         "Error: could not save hutao.txt: No space left on device. The old file is kept as it was"},
        {{SaveResult::Status::Failed, FileFailure::system(133).with(Old::PutBack)},
         "Error: could not save hutao.txt: the system reported error 133. The old file is kept as it was"},
        {{SaveResult::Status::Failed, FileFailure::noAnswer().with(Old::NotPutBack)},
         "Error: could not save hutao.txt: the file does not answer. The old file could not be put back"},
        {{SaveResult::Status::Failed, FileFailure::system(EIO).with(Old::NotPutBack, "b/hutao.txt.\u202Eold")},
         "Error: could not save hutao.txt: Input/output error. The old file could not be put back; what it held is "
         "saved in b/hutao.txt.\\u202Eold"},
    };
    for (const Case& c : cases) {
        Harness h(buildHome);
        // Setting the theme index is enough to make the suggested name hutao.txt; no build has to
        // be loaded.
        h.store.setThemeIndex(themeOf("hutao"));
        h.services.saveResult = c.result;
        h.fire("exportdata");
        // at(0) throws when no save was requested, where plain indexing would read past the end.
        EXPECT_EQ(h.services.callsOf("saveFile").at(0).arg, "hutao.txt");
        const auto snack = h.services.visibleSnack();
        // The saved and the cancelled case expect no message, so both sides turn into an empty
        // string.
        EXPECT_EQ(snack ? snack->arg : std::string(), c.snack ? c.snack : "");
        if (snack) {
            EXPECT_EQ(snack->snack, SnackKind::Error);
        }
    }
}

// The save asks before it replaces a file that is there, in the player's
// language, and writes only after "Replace"; Cancel or a dismissal write nothing.
TEST(TransferButtons, ExportAsksBeforeItReplacesAFile) {
    struct Case {
        const char* tag;
        const char* question;
        const char* press;  // nullptr: the dialog is dismissed
        bool written;
    };
    // The three rows cover the three ways out of the dialog, and only the first may write.
    const Case cases[] = {
        {"en", "Replace hutao.txt?", "replace", true},
        {"zh-Hans-CN", "要替换 hutao.txt 吗？", "keepfile", false},
        {"ja-JP", "hutao.txtを置き換えますか？", nullptr, false},
    };
    for (const Case& c : cases) {
        const json table = texts_test::langTable(c.tag);
        std::map<std::string, std::string, std::less<>> words;
        // Plain table texts, without the marks that markedTranslator adds, because the question is
        // compared with the wording the player reads.
        for (auto it = table.begin(); it != table.end(); ++it) words[it.key()] = it.value().get<std::string>();
        Harness h(buildHome, 1280, 800, Translator(words));
        h.store.setThemeIndex(themeOf("hutao"));
        // Makes the save find a file of that name, which is what brings up the question.
        h.services.savedFileExists = true;
        h.fire("exportdata");
        // Checked while the dialog is still open, since a write at this point would already have
        // replaced the file before the player answered.
        EXPECT_TRUE(h.services.callsOf("fileWritten").empty()) << c.tag << ": written before the answer";
        const Node* question = h.find("question");
        ASSERT_NE(question, nullptr) << c.tag;
        EXPECT_EQ(question->text, c.question);
        const Node* replace = h.find("replace");
        const Node* keep = h.find("keepfile");
        // Both pointers are read next, so a missing button has to stop the test.
        ASSERT_TRUE(replace && keep) << c.tag;
        // Falls back to the English word when the table has no entry.
        EXPECT_EQ(replace->text, table.value("Replace", "Replace")) << c.tag;
        EXPECT_EQ(keep->text, table.value("Cancel", "Cancel")) << c.tag;
        // Without a button to press, the topmost root is closed with no result, which is how a
        // dismissal reaches the waiting export.
        if (c.press) h.fire(c.press);
        else h.store.closeRoot(h.store.roots().back().id, std::nullopt);
        EXPECT_EQ(h.find("question"), nullptr) << c.tag;
        const auto written = h.services.callsOf("fileWritten");
        // The count has to hold before written[0] is read, and for the two declined cases it is
        // the proof that nothing was written.
        ASSERT_EQ(written.size(), c.written ? 1u : 0u) << c.tag;
        if (c.written) {
            EXPECT_EQ(written[0].arg, "hutao.txt");
            // The content written after the answer must be the same that was handed to the save
            // before the question.
            EXPECT_EQ(written[0].arg2, h.services.callsOf("saveFile").at(0).arg2);
        }
        // Neither a finished write nor a declined one is an error, so no message appears in any of
        // the three cases.
        EXPECT_FALSE(h.services.visibleSnack()) << c.tag;
    }
}

}  // namespace
}  // namespace view
