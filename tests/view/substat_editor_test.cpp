// The sub-stat editor dialog on the node tree: what each piece's editor shows,
// its controls reaching the state with one pass and one trigger call each, the
// home screen following while it is open, and values from elsewhere shown as they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/columns/columns.h"
#include "view/testing/harness.h"
#include "view/columns_support.h"

namespace view {
namespace {

using calc::MyHomePageState;
using testing::Harness;

const char* const kStems[] = {"atkpercent", "hppercent", "defpercent", "CRpercent", "CDpercent",
                              "EM",         "ERpercent", "hp",         "atk",       "def"};

std::string rowText(const Harness& h, const std::string& field) {
    const Node* t = h.find(field + "text");
    return t ? t->text : "<none>";
}

std::vector<std::string> summary(const Harness& h, int piece) {
    std::vector<std::string> out;
    if (const Node* card = h.find("piece" + std::to_string(piece) + "summary"))
        for (const Node* t : findAll(*card, Kind::Text)) out.push_back(t->text);
    return out;
}

void openEditor(Harness& h, int piece) {
    ASSERT_TRUE(h.fire("piece" + std::to_string(piece) + "summary"));
    ASSERT_EQ(h.store.roots().size(), 2u);
    ASSERT_EQ(h.top().kind, Kind::Dialog);
}

TEST(SubStatEditor, EachPieceOpensTenUntickedRowsAtZero) {
    const char* texts[] = {"ATK%:0.0",
                           "HP%:0.0",
                           "DEF%:0.0",
                           "Critical Rate%:0.0",
                           "Critical Damage%:0.0",
                           "Elemental Mastery:0",
                           "Energy Recharge%:0.0",
                           "HP:0",
                           "ATK:0",
                           "DEF:0"};
    const double ends[] = {34.8, 34.8, 43.8, 23.4, 46.8, 138, 39, 1794, 114, 138};
    for (int piece = 1; piece <= 5; ++piece) {
        SCOPED_TRACE("piece " + std::to_string(piece));
        Harness h(columns_test::columnsHome);
        openEditor(h, piece);
        const Node& d = h.top();
        EXPECT_EQ(d.text, "Set artifact stats:");
        ASSERT_EQ(d.children.size(), 10u);
        const std::string prefix = "stat" + std::to_string(piece);
        for (int r = 0; r < 10; ++r) {
            const std::string field = prefix + kStems[r];
            EXPECT_EQ(d.children[std::size_t(r)].key, field + "row");
            EXPECT_EQ(rowText(h, field), texts[r]);
            const Node* tick = find(d, field + "On");
            const Node* slide = find(d, field);
            ASSERT_NE(tick, nullptr);
            ASSERT_NE(slide, nullptr);
            EXPECT_EQ(tick->kind, Kind::Checkbox);
            EXPECT_FALSE(tick->selected);
            EXPECT_EQ(slide->kind, Kind::Slider);
            EXPECT_EQ(slide->value, 0);
            EXPECT_EQ(slide->min, 0);
            EXPECT_EQ(slide->max, ends[r]);
            EXPECT_EQ(slide->divisions, 0);  // continuous
            EXPECT_EQ(find(d, field + "down")->icon, "arrow_left");
            EXPECT_EQ(find(d, field + "up")->icon, "arrow_right");
        }
    }
}

TEST(SubStatEditor, EachControlWritesItsPieceAndRebuildsEveryRootOnce) {
    Harness h(columns_test::columnsHome);
    openEditor(h, 2);
    const MyHomePageState before = h.store.state();
    struct Step {
        const char* key;
        Value value;
        const char* text;  // the row text afterwards
        double slider;     // where the slider stands
        bool ticked;
    };
    const Step steps[] = {
        {"stat2CRpercentOn", true, "Critical Rate%:0.0", 0, true},
        {"stat2CRpercentup", {}, "Critical Rate%:0.1", 0.1, true},
        {"stat2CRpercent", 12.36, "Critical Rate%:12.4", 12.4, true},
        {"stat2CRpercentdown", {}, "Critical Rate%:12.3", 12.3, true},
        {"stat2CRpercentOn", false, "Critical Rate%:12.3", 12.3, false},
        {"stat2CRpercentOn", true, "Critical Rate%:12.3", 12.3, true},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.key);
        const unsigned passes = h.store.passCount();
        const unsigned triggers = h.store.state().rebuildRequests;
        ASSERT_TRUE(h.fire(st.key, st.value));
        EXPECT_EQ(h.store.passCount(), passes + 1);
        EXPECT_EQ(h.store.state().rebuildRequests, triggers + 1);
        EXPECT_EQ(rowText(h, "stat2CRpercent"), st.text);
        EXPECT_DOUBLE_EQ(h.find("stat2CRpercent")->value, st.slider);
        EXPECT_EQ(h.find("stat2CRpercentOn")->selected, st.ticked);
        // Behind the dialog, the plume's card follows.
        const std::string line = std::string(st.text).substr(std::string("Critical Rate%:").size());
        EXPECT_EQ(summary(h, 2),
                  std::vector<std::string>{st.ticked ? "Critical Rate%:" + line : "Please click to set stats"});
    }
    // No other piece moved.
    for (int piece : {1, 3, 4, 5})
        EXPECT_EQ(summary(h, piece), std::vector<std::string>{"Please click to set stats"});
    EXPECT_EQ(h.store.state().stat1CRpercent, before.stat1CRpercent);
    EXPECT_EQ(h.store.state().stat4CRpercentOn, before.stat4CRpercentOn);

    // Dismissed (outside tap, back): everything stays and the trigger does nothing more.
    const unsigned triggers = h.store.state().rebuildRequests;
    h.store.closeRoot(h.store.roots().back().id, std::nullopt);
    EXPECT_EQ(h.store.roots().size(), 1u);
    EXPECT_EQ(h.store.state().rebuildRequests, triggers);
    EXPECT_DOUBLE_EQ(h.store.state().stat2CRpercent, 12.3);
    EXPECT_TRUE(h.store.state().stat2CRpercentOn);
    // Reopened, it shows the fields as they are now.
    openEditor(h, 2);
    EXPECT_EQ(rowText(h, "stat2CRpercent"), "Critical Rate%:12.3");
    EXPECT_TRUE(h.find("stat2CRpercentOn")->selected);
}

TEST(SubStatEditor, RefusedTickRebuildsNothingAndARowTapOnlyRebuilds) {
    Harness h(columns_test::columnsHome);
    openEditor(h, 3);
    for (const char* stem : {"atkpercent", "CRpercent", "CDpercent", "EM"})
        ASSERT_TRUE(h.fire(std::string("stat3") + stem + "On", true));
    ASSERT_EQ(summary(h, 3).size(), 4u);

    // The fifth tick: the dialog redraws with the box still unticked, the trigger
    // is not called.
    const unsigned triggers = h.store.state().rebuildRequests;
    ASSERT_TRUE(h.fire("stat3ERpercentOn", true));
    EXPECT_FALSE(h.store.state().stat3ERpercentOn);
    EXPECT_FALSE(h.find("stat3ERpercentOn")->selected);
    EXPECT_EQ(h.store.state().rebuildRequests, triggers);
    EXPECT_TRUE(h.services.calls.empty());  // silent

    // A tap on the row beside its controls: one rebuild, no field written.
    const MyHomePageState before = h.store.state();
    const unsigned passes = h.store.passCount();
    ASSERT_TRUE(h.fire("stat3ERpercentrow"));
    EXPECT_EQ(h.store.state().rebuildRequests, triggers + 1);
    EXPECT_EQ(h.store.passCount(), passes + 1);
    EXPECT_FALSE(h.store.state().stat3ERpercentOn);
    EXPECT_EQ(summary(h, 3), std::vector<std::string>(
                                 {"ATK%:0.0", "Critical Rate%:0.0", "Critical Damage%:0.0", "Elemental Mastery:0"}));
    EXPECT_EQ(h.store.roots().size(), 2u);  // still open
    EXPECT_EQ(before.stat3count, h.store.state().stat3count);
}

TEST(SubStatEditor, ValuesFromElsewhereAreShownAsTheyAre) {
    Harness h(columns_test::columnsHome);
    // As an import leaves them: beyond the slider's range, between its steps, many digits.
    h.store.update([](MyHomePageState& s) {
        s.stat5CRpercent = 35.0;
        s.stat5atkpercent = 5.83;
        s.stat5EM = 200;
        s.stat5hppercent = 0.1 + 0.2;
    });
    openEditor(h, 5);
    struct Row {
        const char* field;
        const char* text;
        double slider;
        const char* label;
    };
    for (const Row& r :
         {Row{"stat5CRpercent", "Critical Rate%:35.0", 23.4, "35.0"},
          Row{"stat5atkpercent", "ATK%:5.83", 5.83, "5.83"}, Row{"stat5EM", "Elemental Mastery:200", 138, "200"},
          Row{"stat5hppercent", "HP%:0.30000000000000004", 0.30000000000000004, "0.30000000000000004"}}) {
        SCOPED_TRACE(r.field);
        EXPECT_EQ(rowText(h, r.field), r.text);
        EXPECT_EQ(h.find(r.field)->value, r.slider);  // at the end when beyond it
        EXPECT_EQ(h.find(r.field)->text, r.label);
    }
    // Drawing rewrote nothing; a step down from beyond the range moves by one step.
    EXPECT_EQ(h.store.state().stat5CRpercent, 35.0);
    EXPECT_EQ(h.store.state().stat5EM, 200);
    ASSERT_TRUE(h.fire("stat5CRpercentdown"));
    EXPECT_EQ(rowText(h, "stat5CRpercent"), "Critical Rate%:34.9");
}

}  // namespace
}  // namespace view
