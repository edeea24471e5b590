// Failures read in the player's language. Every text a failure message is made
// of (its forms, its words) is in each table, and the red snack bars show no
// English but the names inside them (a key of the build text, a member of the
// reply, a file name), which stay as they are.
#include <gtest/gtest.h>

#include <cerrno>

#include <nlohmann/json.hpp>

#include "fixtures/showcase.h"
#include "share/buildimport.h"
#include "share/buildtext.h"
#include "share/keytables.h"
#include "share/showcase.h"
#include "view/home/home.h"
#include "view/messages.h"
#include "view/pages/content_client.h"
#include "view/testing/harness.h"
#include "view/texts_support.h"

namespace view {
namespace {

using nlohmann::json;
using testing::Harness;

// The tables the first test walks. The snack bar tests below list their own tags, so a new
// language has to be added there too.
const char* const kTags[] = {"en", "zh-Hans-CN", "ja-JP"};

// Sees ASCII letters only, as the bytes of Chinese or Japanese text do not count in the default C
// locale. The cast is needed because isalpha is undefined for a negative char.
bool hasLetters(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

// Every part of the message that is looked up (its form and its words, not its
// names) is a key of the table.
void expectInTable(const json& table, const share::Message& m, const std::string& tag, const std::string& whole) {
    // A part kept as it is holds a name, so neither it nor anything below it is looked up.
    if (m.asIs) return;
    // A form of placeholders and punctuation alone, such as "%1: %2", has nothing to translate and
    // may be absent from the table.
    if (hasLetters(m.text)) {
        EXPECT_TRUE(table.contains(m.text)) << tag << ": \"" << m.text << "\" of " << whole;
    }
    // The parts can have parts of their own. The whole English sentence is passed down so that a
    // failed check deep inside still shows which message it belongs to.
    for (const share::Message& p : m.parts) expectInTable(table, p, tag, whole);
}

// Sets or adds one member of a JSON object and leaves the others alone. The value may be of any
// type, which is how the wrong-typed builds are made: "80" for level puts a string where a number
// was.
std::string withMember(const std::string& text, const char* key, json value) {
    json doc = json::parse(text);
    doc[key] = std::move(value);
    return doc.dump();
}

// Slot 0 holds a character and slot 1 is empty; the checks below use these two indexes, so their
// places matter.
share::ShowcaseSlots fixtureSlots() {
    return {"yoimiya", std::nullopt, "ayaka", "raiden", "zhongli", std::nullopt, std::nullopt, std::nullopt};
}

// The edit gets a reference to the first character's equipment list, so what it erases or assigns
// lands in the document that is dumped. The rest of the reply stays as the fixture has it.
std::string showcaseWith(const std::function<void(json&)>& edit) {
    json doc = json::parse(fixtures::showcaseReply());
    edit(doc["avatarInfoList"][0]["equipList"]);
    return doc.dump();
}

// One message of every form the imports, the showcase and the network give.
std::vector<share::Message> everyKindOfFailure() {
    std::vector<share::Message> out;
    // A default state's build text is the base, and each withMember call changes one member of it.
    // The first five texts are no such build at all; 1e400 among them is beyond the largest
    // double, about 1.8e308. The enemylv of 3000000000 is beyond a 32-bit int, whose maximum is
    // 2147483647.
    const std::string build = share::buildText(calc::MyHomePageState{});
    // clang-format off
    const std::string builds[] = {
        "Hello, here is my build!", "[1,2,3]", "null", "{}", "{\"level\": 1e400}",
        withMember(build, "character", "Ganyu"), withMember(build, "weapon", 5), withMember(build, "level", "80"),
        withMember(build, "level", 80.5), withMember(build, "enemylv", 3000000000LL), withMember(build, "manualatk", true),
        withMember(build, "level", json::array()), withMember(build, "stat1atkpercent", json::object()),
        withMember(build, "stat1atkpercentOn", 1), withMember(build, "level", 85), withMember(build, "weaponlv", 83),
        withMember(build, "clv", 21), withMember(build, "gstar", 3), withMember(build, "enemytype", 0),
    };
    // clang-format on
    for (const std::string& text : builds) out.push_back(share::checkBuildText(text).why);

    // Each entry damages one place in the equipment of the first character: a piece or member
    // removed, a number where an object belongs, or a stat value of another size or type.
    // 2147483648 is one more than a 32-bit int can hold.
    const share::ShowcaseSlots slots = fixtureSlots();
    const std::string entries[] = {
        showcaseWith([](json& e) { e[4].erase("flat"); }),
        showcaseWith([](json& e) { e[1] = 5; }),
        showcaseWith([](json& e) { e.erase(5); }),
        showcaseWith([](json& e) { e[3]["flat"].erase("reliquaryMainstat"); }),
        showcaseWith([](json& e) { e[2]["flat"]["reliquarySubstats"][0]["statValue"] = 16.5; }),
        showcaseWith([](json& e) { e[4]["flat"]["reliquarySubstats"][3]["statValue"] = "10.5"; }),
        showcaseWith([](json& e) { e[2]["flat"]["reliquarySubstats"][0]["statValue"] = 2147483648LL; }),
    };
    for (const std::string& data : entries) out.push_back(share::checkShowcaseEntry(data, slots, 0).why);
    // The reply is untouched here; what differs is the slot, which has no character. The three
    // after it go back to slot 0 with replies of the wrong shape.
    out.push_back(share::checkShowcaseEntry(fixtures::showcaseReply(), slots, 1).why);
    out.push_back(share::checkShowcaseEntry("[]", slots, 0).why);
    out.push_back(share::checkShowcaseEntry("{\"avatarInfoList\": []}", slots, 0).why);
    out.push_back(share::checkShowcaseEntry("{}", slots, 0).why);
    // Changes the character's id alone and leaves the equipment as it was.
    json otherCharacter = json::parse(fixtures::showcaseReply());
    otherCharacter["avatarInfoList"][0]["avatarId"] = 10000002;
    out.push_back(share::checkShowcaseEntry(otherCharacter.dump(), slots, 0).why);
    out.push_back(share::fillshowcaseslots("<html></html>").why);

    // The empty reason is included because a request can fail without saying why, and the player
    // still has to be given a message.
    for (const char* reason : {"", "timed out", "Connection refused", "Connection closed", "Connection timed out",
                               "Network unreachable", "Host showcase.example not found"})
        out.push_back(noReplyReason(reason));
    // The first is broken JSON, the second is valid JSON but not an object. Both must throw: a
    // table that is accepted fails the test, and an exception of another type is not caught here.
    for (const char* table : {"{", "[]"}) {
        try {
            Translator::fromJson(table);
            ADD_FAILURE() << table << " was read as a table";
        } catch (const share::MessageError& e) {
            out.push_back(e.why);
        }
    }
    // A link that is not opened: empty, not http or https, or refused by the launcher.
    for (const char* link : {"", "javascript:alert(1)"})
        out.push_back(content::cannotLaunchWords(link, *content::linkFault(link)));
    // The link itself is an ordinary https one, so the fault is handed over as words instead of
    // being asked of linkFault.
    out.push_back(
        content::cannotLaunchWords("https://video.example/1", share::words(std::string(content::kLauncherRefused))));
    // Walks the enum by number from 0 up to and including PartyCount. A range declared after
    // PartyCount would not be reached.
    for (int r = 0; r <= static_cast<int>(share::Range::PartyCount); ++r)
        out.push_back(share::describeRange(static_cast<share::Range>(r)));
    out.push_back(share::amountRefusal("stat1atkpercent", 1e300));
    return out;
}

TEST(FailureTexts, EveryPartOfEveryMessageIsInEachTable) {
    const std::vector<share::Message> messages = everyKindOfFailure();
    // An empty message has no letters and no parts, so expectInTable would pass it without a word.
    // This check has to catch it.
    for (const share::Message& m : messages) EXPECT_FALSE(m.empty()) << "a failure without its message";
    for (const char* tag : kTags) {
        const json table = texts_test::langTable(tag);
        // Texts that everyKindOfFailure does not gather. The trailing space is part of the key.
        for (const char* fixed : {"Error: ", "Failed to get ", "Failed to post "})
            EXPECT_TRUE(table.contains(fixed)) << tag << ": " << fixed;
        for (const char* form :
             {"could not save %1", "could not save %1: %2", "cannot read the translation table %1"})
            EXPECT_TRUE(table.contains(form)) << tag << ": " << form;
        for (const share::Message& m : messages) expectInTable(table, m, tag, m.english());
    }
}

// Each failure as the player meets it, with every text the table gives marked:
// no letter may stand outside a mark (the names inside a form stand inside it).
TEST(FailureTexts, RedSnackBarsCarryNoEnglishButNames) {
    for (const char* tag : {"zh-Hans-CN", "ja-JP"}) {
        BuildSettings showcase;
        showcase.showcaseServer = "https://showcase.test";
        Harness h(buildHome, 1280, 800, texts_test::markedTranslator(texts_test::langTable(tag)), showcase);
        std::vector<std::string> snacks;
        // Reads the snack bar showing now, so it has to run straight after each action. When there
        // is none, or it is not an error, the text pushed has letters outside any mark, and the
        // check at the end fails on it.
        auto lastError = [&] {
            const auto s = h.services.visibleSnack();
            snacks.push_back(s && s->snack == SnackKind::Error ? s->arg : "(no red snack bar)");
        };
        for (const char* text : {"Hello", "{\"character\": \"ganyu\", \"level\": \"80\"}", "[]"}) {
            h.services.clipboard = text;
            h.fire("pastebuild");
            lastError();
        }
        // A failed save that gives no reason comes first; the loop below adds the reasons.
        h.services.saveResult = {SaveResult::Status::Failed, {}};
        h.fire("exportdata");
        lastError();
        // The common reasons a file cannot be written, as the system words them,
        // and what became of the file that was there.
        using share::FileFailure;
        using Old = FileFailure::OldFile;
        // NotPutBack comes both without and with the path of the old file. That path has letters
        // of its own, which must end up inside the mark of the form around it.
        for (const FileFailure& reason :
             {FileFailure::system(ENOENT), FileFailure::system(EACCES), FileFailure::system(ENOSPC).with(Old::Kept),
              FileFailure::system(EROFS), FileFailure::noAnswer().with(Old::PutBack),
              FileFailure::system(EIO).with(Old::NotPutBack),
              FileFailure::system(EIO).with(Old::NotPutBack, "/b/ganyu.txt.old")}) {
            h.services.saveResult = {SaveResult::Status::Failed, reason};
            h.fire("exportdata");
            lastError();
        }

        // Fired once, before the import action that the loop repeats. Each import sends a request
        // that respond answers, and only then is there an error to read.
        h.fire("importfromuid");
        const HttpResponse replies[] = {{404, "", ""},
                                        {0, "", "timed out"},
                                        {0, "", "Connection refused"},
                                        {0, "", "Host showcase.test not found"},
                                        {200, "<html></html>", ""}};
        for (const HttpResponse& r : replies) {
            h.fire("import");
            h.services.respond(r);
            lastError();
        }
        // The reply is well formed but for one piece without its flat member. That piece is
        // checked when the slot is picked, so the error is read after showcaseslot0.
        h.fire("import");
        h.services.respond({200, showcaseWith([](json& e) { e[4].erase("flat"); }), ""});
        h.fire("showcaseslot0");
        lastError();

        for (const std::string& s : snacks) EXPECT_EQ(texts_test::unmarkedLetters(s), "") << tag << ": " << s;
    }
}

// Compares whole sentences from the plain, unmarked tables. The key "level" is the same in all
// three, while the words and even the colons around it change.
TEST(FailureTexts, KeyNamesStayAsTheyAre) {
    struct Case {
        const char* tag;
        const char* snack;
    };
    for (const Case& c : {Case{"en", "Error: level: expected an integer, got a string"},
                          Case{"zh-Hans-CN", "错误：level：应为整数，实际为字符串"},
                          Case{"ja-JP", "エラー：level：整数である必要がありますが、文字列です"}}) {
        const json table = texts_test::langTable(c.tag);
        std::map<std::string, std::string, std::less<>> words;
        for (auto it = table.begin(); it != table.end(); ++it) words[it.key()] = it.value().get<std::string>();
        Harness h(buildHome, 1280, 800, Translator(words));
        // Starts from the harness's own state, so the level given as a string is the one member
        // that is wrong.
        h.services.clipboard = withMember(share::buildText(h.store.state()), "level", "80");
        h.fire("pastebuild");
        // Stops the test here when no snack bar is showing, as the next line dereferences it.
        ASSERT_TRUE(h.services.visibleSnack()) << c.tag;
        EXPECT_EQ(h.services.visibleSnack()->arg, c.snack);
    }
}

}  // namespace
}  // namespace view
