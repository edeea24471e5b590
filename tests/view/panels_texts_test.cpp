// Every text the panels show comes from the three translation tables: laid out
// with a table whose texts are marked, no letter may stand outside a mark.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "calc/catalog/catalog.h"
#include "calc/data/characters.h"
#include "panels_support.h"
#include "texts_support.h"

using namespace panels_test;

namespace {}  // namespace

// Lays out all the panels for a range of states in three languages and collects each text that did
// not pass through the translator. The marked translator wraps what it finds in the table, so an
// unmarked text is either hard-coded or lacks an entry.
TEST(PanelsTexts, EveryShownTextIsInEachTable) {
    // States that bring out every row of the panels.
    const std::vector<std::function<void(S&)>> edits = {
        [](S& s) {
            s.manualEMOn = true;
            s.manualEM = 50;
            // Sets that exclude each other in normal play are switched on together, so one state
            // shows all their rows.
            s.troupe2pOn = s.witch4pOn = s.thunderbird4pOn = s.elegyfortheendbuffOn = true;
            s.artifact3mainstatcat = 4;
            s.stat1EMOn = s.stat2EMOn = s.stat3EMOn = true;
            calc::weaponstatcontrol(s, "widsith");
            s.widsithsong = 3;
        },
        [](S& s) { calc::weaponstatcontrol(s, "skywardharp"); },
        [](S& s) { calc::weaponstatcontrol(s, "skywardblade"); },
        [](S& s) { calc::weaponstatcontrol(s, "skywardspine"); },
        [](S& s) { calc::weaponstatcontrol(s, "skywardpride"); },
        [](S& s) { calc::weaponstatcontrol(s, "skywardatlas"); },
        [](S& s) { calc::weaponstatcontrol(s, "snowtomb"); },
        [](S& s) { calc::weaponstatcontrol(s, "sealord"); },
        [](S& s) { calc::weaponstatcontrol(s, "theviridescenthunt"); },
        [](S& s) { calc::weaponstatcontrol(s, "dragonspine"); },
        [](S& s) { calc::weaponstatcontrol(s, "crescentpike"); },
    };
    for (const char* tag : {"en", "zh-Hans-CN", "ja-JP"}) {
        const nlohmann::json table = texts_test::langTable(tag);
        const view::Translator tr = texts_test::markedTranslator(table);
        view::Env env = englishEnv();
        // Env holds a plain pointer, so the translator must stay alive while the layouts are
        // built; both live for one language.
        env.translator = &tr;
        std::set<std::string> missing;
        // One set gathers the finds of all the edits, so a text shared by many states is reported
        // once.
        for (const auto& edit : edits) texts_test::collectUnmarked(panelsLayout(computed(edit), env), missing);
        // The message is evaluated only on failure, so begin() is not dereferenced on an empty
        // set.
        EXPECT_TRUE(missing.empty()) << tag << ": " << missing.size() << " texts, first: " << *missing.begin();
        if (std::string(tag) == "en") texts_test::expectEnglishIsIdentity(table);
    }
}
