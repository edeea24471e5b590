// The character and equipment columns: summary lines, sliders, drop-downs and taps,
// queried on the node tree of a store with the recording services.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "view/columns/columns.h"
#include "view/testing/harness.h"
#include "view/columns_support.h"

namespace view {
namespace {

using calc::MyHomePageState;
using testing::Harness;

using columns_test::columnsHome;
using columns_test::table;

// Texts come back in the order findAll meets them, so comparing with a list also checks the order
// of the lines.
std::vector<std::string> textsUnder(const Node& n) {
    std::vector<std::string> out;
    for (const Node* t : findAll(n, Kind::Text)) out.push_back(t->text);
    return out;
}

using Arrange = std::function<void(MyHomePageState&)>;

TEST(ColumnsSummary, LinesFollowTheSwitchesInTheFixedOrder) {
    struct Case {
        const char* name;
        int piece;
        // Runs on a fresh default state, so a case lists just the fields that differ from the
        // defaults.
        Arrange setup;
        std::vector<std::string> expected;
    };
    // clang-format off
    const Case cases[] = {
        {"nothing on", 1, [](MyHomePageState&) {}, {"Please click to set stats"}},
        {"a value without its switch", 1, [](MyHomePageState& s) { s.stat1atkpercent = 5.8; },
         {"Please click to set stats"}},
        {"crit damage before flat atk", 2,
         [](MyHomePageState& s) {
             // Flat attack is set first here but expected second: the line order is fixed by the
             // summary, not by the order of assignment.
             s.stat2atk = 19, s.stat2atkOn = true;
             s.stat2CDpercent = 7.8, s.stat2CDpercentOn = true;
         },
         {"Critical Damage%:7.8", "ATK:19"}},
        {"elemental mastery has no percent", 1, [](MyHomePageState& s) { s.stat1EM = 23, s.stat1EMOn = true; },
         {"Elemental Mastery:23"}},
        {"whole percent keeps one decimal, odd double keeps all digits", 4,
         [](MyHomePageState& s) {
             // Percent stats print as decimals, so 10 becomes 10.0. The sum 0.1 + 0.2 is not
             // exactly 0.3 as a double, and the line must show its full digits instead of a
             // rounded 0.3.
             s.stat4hppercent = 10, s.stat4hppercentOn = true;
             s.stat4ERpercent = 0.1 + 0.2, s.stat4ERpercentOn = true;
         },
         {"HP%:10.0", "Energy Recharge%:0.30000000000000004"}},
        {"switched on at zero still shows", 3, [](MyHomePageState& s) { s.stat3defOn = true; }, {"DEF:0"}},
        {"all ten, percent stats first, flat ATK HP DEF last", 5,
         [](MyHomePageState& s) {
             // The values 1 to 10 are handed out in the expected line order, so a misplaced line
             // gives itself away by its number.
             s.stat5atkpercentOn = s.stat5hppercentOn = s.stat5defpercentOn = true;
             s.stat5CRpercentOn = s.stat5CDpercentOn = s.stat5EMOn = s.stat5ERpercentOn = true;
             s.stat5atkOn = s.stat5hpOn = s.stat5defOn = true;
             s.stat5atkpercent = 1, s.stat5hppercent = 2, s.stat5defpercent = 3, s.stat5CRpercent = 4;
             s.stat5CDpercent = 5, s.stat5EM = 6, s.stat5ERpercent = 7, s.stat5atk = 8, s.stat5hp = 9;
             s.stat5def = 10;
         },
         {"ATK%:1.0", "HP%:2.0", "DEF%:3.0", "Critical Rate%:4.0", "Critical Damage%:5.0",
          "Elemental Mastery:6", "Energy Recharge%:7.0", "ATK:8", "HP:9", "DEF:10"}},
        {"another piece's switches do not bleed in", 4,
         [](MyHomePageState& s) { s.stat5atkOn = s.stat3atkOn = true; }, {"Please click to set stats"}},
    };
    // clang-format on
    Translator english;
    // With no table loaded the translator gives each name back unchanged, which is why the
    // expected lines are the English keys. Env holds only a pointer to it, so it has to outlive
    // the loop.
    Env env;
    env.translator = &english;
    for (const Case& c : cases) {
        MyHomePageState s;
        c.setup(s);
        EXPECT_EQ(pieceSummaryLines(s, c.piece, env), c.expected) << c.name;
    }
}

TEST(ColumnsSummary, NamesAreTranslatedAndSeparatorsAreNot) {
    Translator zh = table({{"Critical Damage", "暴击伤害"}, {"Please click to set stats", "点击设置属性"}});
    Env env;
    env.translator = &zh;
    MyHomePageState s;
    EXPECT_EQ(pieceSummaryLines(s, 1, env), std::vector<std::string>{"点击设置属性"});
    // The table key is the bare name without a percent sign. The "%:" and the number are added
    // after translation, so one entry serves the name wherever it appears.
    s.stat1CDpercent = 14.0, s.stat1CDpercentOn = true;
    EXPECT_EQ(pieceSummaryLines(s, 1, env), std::vector<std::string>{"暴击伤害%:14.0"});
}

TEST(ColumnsSummary, CardFollowsTheStateAndItsTapOpensThePiecesEditor) {
    Harness h(columnsHome);
    ASSERT_NE(h.find("piece4summary"), nullptr);
    EXPECT_EQ(textsUnder(*h.find("piece4summary")), std::vector<std::string>{"Please click to set stats"});

    // The card is looked up again after the update, so the check reads the tree as it stands now
    // and not a node found earlier.
    h.store.update([](MyHomePageState& s) { s.stat4CRpercent = 3.9, s.stat4CRpercentOn = true; });
    EXPECT_EQ(textsUnder(*h.find("piece4summary")), std::vector<std::string>{"Critical Rate%:3.9"});

    // A copy taken before the tap, to show that opening the editor leaves the stat at 3.9.
    const MyHomePageState before = h.store.state();
    ASSERT_TRUE(h.fire("piece4summary"));
    ASSERT_EQ(h.store.roots().size(), 2u);
    EXPECT_EQ(h.top().kind, Kind::Dialog);
    // A row named for stat4 shows that the dialog belongs to the tapped piece and not to another
    // one.
    EXPECT_NE(find(h.top(), "stat4CRpercentrow"), nullptr);
    EXPECT_TRUE(h.services.callsOf("log").empty());
    EXPECT_EQ(h.store.state().stat4CRpercent, before.stat4CRpercent);
}

// Firing every stop of a slider stores the whole part of the stop: the level keys.
TEST(ColumnsControls, SliderStopsStoreTheirKeys) {
    struct Case {
        const char* key;
        // A pointer to member lets one loop read a different state field for each slider.
        int MyHomePageState::*field;
        std::vector<int> expected;
    };
    // Keys are the stops with their fraction cut off. For level, 1 to 90 in nine steps gives 1,
    // 10.89, 20.78 and so on, stored as 1, 10, 20; for flv, 4.8 and 8.6 are stored as 4 and 8.
    const Case cases[] = {
        {"level", &MyHomePageState::level, {1, 10, 20, 30, 40, 50, 60, 70, 80, 90}},
        {"normalatklv", &MyHomePageState::normalatklv, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"eskilllv", &MyHomePageState::eskilllv, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"eburstlv", &MyHomePageState::eburstlv, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"cons", &MyHomePageState::cons, {0, 1, 2, 3, 4, 5, 6}},
        {"weaponlv",
         &MyHomePageState::weaponlv,
         {1, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90}},
        {"weaponref", &MyHomePageState::weaponref, {1, 2, 3, 4, 5}},
        {"fstar", &MyHomePageState::fstar, {4, 5}},
        {"pstar", &MyHomePageState::pstar, {4, 5}},
        {"sstar", &MyHomePageState::sstar, {4, 5}},
        {"gstar", &MyHomePageState::gstar, {4, 5}},
        {"cstar", &MyHomePageState::cstar, {4, 5}},
        {"flv", &MyHomePageState::flv, {1, 4, 8, 12, 16, 20}},
        {"plv", &MyHomePageState::plv, {1, 4, 8, 12, 16, 20}},
        {"slv", &MyHomePageState::slv, {1, 4, 8, 12, 16, 20}},
        {"glv", &MyHomePageState::glv, {1, 4, 8, 12, 16, 20}},
        {"clv", &MyHomePageState::clv, {1, 4, 8, 12, 16, 20}},
    };
    Harness h(columnsHome);
    // Ties the table to the screen: a slider added to the columns fails here until it gets a row
    // above.
    EXPECT_EQ(findAll(h.home(), Kind::Slider).size(), std::size(cases));
    for (const Case& c : cases) {
        const Node* sl = h.find(c.key);
        ASSERT_NE(sl, nullptr) << c.key;
        ASSERT_EQ(sl->kind, Kind::Slider) << c.key;
        // Copied before firing, because each fire changes the state and the tree that sl points
        // into may be laid out anew.
        const std::vector<double> stops = sl->stops;
        ASSERT_EQ(stops.size(), c.expected.size()) << c.key;
        EXPECT_EQ(int(stops.size()), sl->divisions + 1) << c.key;
        for (std::size_t k = 0; k < stops.size(); ++k) {
            ASSERT_TRUE(h.fire(c.key, stops[k]));
            EXPECT_EQ(h.store.state().*c.field, c.expected[k]) << c.key << " stop " << k;
            // The slider then shows the stored key, not the stop that was fired: after 30.67 its
            // value is 30.
            EXPECT_EQ(h.find(c.key)->value, double(c.expected[k])) << c.key;
        }
    }
}

TEST(ColumnsControls, SliderWritesOnlyItsFieldAndTheCaptionFollows) {
    Harness h(columnsHome);
    const MyHomePageState before = h.store.state();
    const std::string weapon = before.weapon;
    const bool flag = before.amos1On;
    ASSERT_TRUE(h.fire("level", 30.67));  // the character level's fourth stop
    EXPECT_EQ(h.store.state().level, 30);
    EXPECT_EQ(h.find("levelrow/caption")->text, "Lv: 30");

    ASSERT_TRUE(h.fire("weaponref", 5.0));
    EXPECT_EQ(h.store.state().weaponref, 5);
    // The weapon name and one of its switches stand in for the rest of the state, which a change
    // of refinement must leave alone.
    EXPECT_EQ(h.store.state().weapon, weapon);
    EXPECT_EQ(h.store.state().amos1On, flag);
    EXPECT_EQ(h.find("weaponrefrow/caption")->text, "Refinement: 5");
}

TEST(ColumnsControls, MainStatDropDownsOfferTheirItemsAndStoreThePick) {
    struct Case {
        const char* key;
        int piece;
        int MyHomePageState::*field;
        std::vector<std::string> labels;
        // The value of an item, counted from 1, not its index: 6 on piece 4 is "Pyro Damage%", the
        // sixth label.
        int pick;
    };
    // clang-format off
    const Case cases[] = {
        {"artifact3mainstatcat", 3, &MyHomePageState::artifact3mainstatcat,
         {"HP%", "ATK%", "DEF%", "Elemental Mastery", "Energy Recharge%"}, 5},
        {"artifact4mainstatcat", 4, &MyHomePageState::artifact4mainstatcat,
         {"HP%", "ATK%", "DEF%", "Elemental Mastery", "Physical Damage%", "Pyro Damage%", "Hydro Damage%",
          "Cryo Damage%", "Electro Damage%", "Anemo Damage%", "Geo Damage%"},
         6},
        {"artifact5mainstatcat", 5, &MyHomePageState::artifact5mainstatcat,
         {"HP%", "ATK%", "DEF%", "Elemental Mastery", "Critical Rate%", "Critical Damage%", "Healing Bonus%"}, 7},
    };
    // clang-format on
    Harness h(columnsHome);
    EXPECT_EQ(findAll(h.home(), Kind::DropDown).size(), std::size(cases));
    for (const Case& c : cases) {
        const Node* dd = h.find(c.key);
        ASSERT_NE(dd, nullptr) << c.key;
        ASSERT_EQ(dd->items.size(), c.labels.size()) << c.key;
        for (std::size_t i = 0; i < c.labels.size(); ++i) {
            EXPECT_EQ(dd->items[i].value, int(i) + 1) << c.key;
            EXPECT_EQ(dd->items[i].label, c.labels[i]) << c.key;
        }
        // Starts from the current state, so picks made in earlier rounds are expected to last: in
        // the third round piece 3 must still hold 5 and piece 4 must still hold 6.
        MyHomePageState expected = h.store.state();
        expected.*c.field = c.pick;
        ASSERT_TRUE(h.fire(c.key, c.pick));
        EXPECT_EQ(h.store.state().*c.field, c.pick) << c.key;
        EXPECT_EQ(h.find(c.key)->value, c.pick) << c.key;
        // No other main stat moved.
        EXPECT_EQ(h.store.state().artifact3mainstatcat, expected.artifact3mainstatcat);
        EXPECT_EQ(h.store.state().artifact4mainstatcat, expected.artifact4mainstatcat);
        EXPECT_EQ(h.store.state().artifact5mainstatcat, expected.artifact5mainstatcat);
    }
    // Piece 1 has no main stat to choose and 6 lies past the last piece; both give an empty list.
    EXPECT_TRUE(mainStatItems(1, h.store.env()).empty());
    EXPECT_TRUE(mainStatItems(6, h.store.env()).empty());
}

TEST(ColumnsControls, GobletPickRecomputesTotals) {
    Harness h(columnsHome);
    h.store.setThemeIndex(3);  // raiden: electro
    // Read after the character is chosen, so the rise measured below comes from the goblet pick
    // alone.
    const double before = h.store.state().bonusElectroDMGpercent;
    // Item 9 is "Electro Damage%". Cryo is item 8, right beside it, so the zero checked below
    // would catch a pick that lands one place too low.
    ASSERT_TRUE(h.fire("artifact4mainstatcat", 9));
    EXPECT_GT(h.store.state().bonusElectroDMGpercent, before);
    EXPECT_EQ(h.store.state().a4CryoDMGpercent, 0.0);
}

TEST(ColumnsControls, ValuesNoControlYieldsStillLayOut) {
    Harness h(columnsHome);
    // Each value is out of reach of its control: the list ends at 11, the level slider at 90, and
    // flv starts at 1. They must be shown as they are, neither clamped nor replaced.
    h.store.update([](MyHomePageState& s) {
        s.artifact4mainstatcat = 99;
        s.level = 95;
        s.flv = -3;
    });
    EXPECT_EQ(h.find("artifact4mainstatcat")->value, 99);
    EXPECT_EQ(h.find("levelrow/caption")->text, "Lv: 95");
    EXPECT_EQ(h.find("flvrow/caption")->text, "Lv: -3");
}

TEST(ColumnsControls, PieceIconTapOnlyWritesToTheConsole) {
    Harness h(columnsHome);
    // Both counters are read before the taps, so the equal values afterwards show that five taps
    // caused no layout pass and no rebuild request.
    const unsigned passes = h.store.passCount();
    const unsigned requests = h.store.state().rebuildRequests;
    for (int piece = 1; piece <= 5; ++piece) ASSERT_TRUE(h.fire("piece" + std::to_string(piece) + "icon"));
    auto logs = h.services.callsOf("log");
    ASSERT_EQ(logs.size(), 5u);
    for (const auto& l : logs) EXPECT_EQ(l.arg, "Card tapped.");
    EXPECT_EQ(h.store.passCount(), passes);
    EXPECT_EQ(h.store.state().rebuildRequests, requests);
    EXPECT_EQ(h.store.roots().size(), 1u);
}

TEST(ColumnsCharacter, NameCardShowsTheTranslatedCharacterAndElement) {
    Harness h(columnsHome, 1280, 800, table({{"raiden", "雷电将军"}}));
    // The theme index selects the character, and its key "raiden" is what the name card passes to
    // the translator.
    h.store.setThemeIndex(3);
    EXPECT_EQ(h.find("namecard/name")->text, "雷电将军");
    EXPECT_EQ(h.find("namecard/element")->image, "images/2020082817414588799.png");
}

TEST(ColumnsSliders, StopsAreEvenlySpacedAndEndExactly) {
    // Five divisions make six stops, each (20 - 1) / 5 = 3.8 after the one before.
    const std::vector<double> piece = sliderStops(1, 20, 5);
    const double expected[] = {1, 4.8, 8.6, 12.4, 16.2, 20};
    ASSERT_EQ(piece.size(), std::size(expected));
    for (std::size_t k = 0; k < piece.size(); ++k) EXPECT_NEAR(piece[k], expected[k], 1e-9);
    // The inner stops may be off by rounding, but the last must be exact: sliders store the whole
    // part, so an end of 19.999 would be stored as 19 and the top level could not be reached.
    EXPECT_EQ(piece.back(), 20.0);
    const std::vector<double> lv = sliderStops(1, 90, 9);
    ASSERT_EQ(lv.size(), 10u);
    EXPECT_EQ(lv.back(), 90.0);
    // The fourth stop is 1 + 3 * 89 / 9, about 30.67, which is stored as level 30.
    EXPECT_NEAR(lv[3], 30.666666, 1e-5);
    // Zero divisions leave no step to compute, so the result is an empty list and not a single
    // stop.
    EXPECT_TRUE(sliderStops(1, 100, 0).empty());
}

}  // namespace
}  // namespace view
