/*
 * Checks the field registry against the state struct it describes, and then the struct's own
 * starting values. Registry entries carry a name, a kind and a pointer to member, so code can
 * reach a field of any state by its name; the tests cover lookup, the pairing of controllers with
 * typed values, and the numbering used for build text. The state tests pin constructor defaults
 * and the way _setLabel counts rebuild requests. Adding, removing or retyping a registered field
 * means updating the counts here.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "calc/state/registry.h"
#include "calc/state/state.h"

using namespace calc;

// The eight counts add up to 1121, the registry's size, so no entry can have a kind that is not
// listed.
TEST(Registry, CountsByKind) {
    std::map<FieldKind, int> counts;
    for (const auto& f : fieldRegistry()) ++counts[f.kind];
    EXPECT_EQ(counts[FieldKind::Double], 730);
    EXPECT_EQ(counts[FieldKind::Bool], 191);
    EXPECT_EQ(counts[FieldKind::Int], 134);
    EXPECT_EQ(counts[FieldKind::Text], 8);
    EXPECT_EQ(counts[FieldKind::Controller], 17);
    EXPECT_EQ(counts[FieldKind::Table], 39);
    EXPECT_EQ(counts[FieldKind::Json], 1);
    EXPECT_EQ(counts[FieldKind::List], 1);
    EXPECT_EQ(fieldRegistry().size(), 1121u);
}

TEST(Registry, NamesAreUniqueAndFindable) {
    std::set<std::string_view> names;
    for (const auto& f : fieldRegistry()) {
        EXPECT_TRUE(names.insert(f.name).second) << f.name;
        // Compares addresses: lookup must return the registry's own entry, which requires
        // fieldRegistry() to hand out the same storage on each call.
        EXPECT_EQ(findField(f.name), &f);
    }
    EXPECT_EQ(findField("nosuchfield"), nullptr);
}

TEST(Registry, BuildTextPositionsRunOneTo190EachOnce) {
    const auto bt = buildTextFields();
    ASSERT_EQ(bt.size(), 190u);
    // buildIndex counts from 1 and the vector from 0, so the entry at bt[55] has position 56. An
    // entry inserted midway shifts all later positions, which the spot checks below catch.
    for (std::size_t i = 0; i < bt.size(); ++i) EXPECT_EQ(bt[i]->buildIndex, static_cast<int>(i + 1));
    EXPECT_EQ(bt[0]->name, "currentcharacter");
    EXPECT_EQ(bt[0]->buildKey, "character");
    EXPECT_EQ(bt[5]->name, "cons");
    EXPECT_EQ(bt[5]->buildKey, "Constellation");
    EXPECT_EQ(bt[55]->buildKey, "artifact3mainstatcat");  // key 56
    EXPECT_EQ(bt[58]->buildKey, "stat3atkpercentOn");     // key 59
    EXPECT_EQ(bt[123]->buildKey, "stat5def");             // key 124
    EXPECT_EQ(bt[129]->buildKey, "tena4pOn");             // right after pyro2On
    EXPECT_EQ(bt[189]->buildKey, "manualERpercent");
}

// The link must hold in both directions: a controller names its typed field, and that field names
// the controller.
TEST(Registry, ControllersPairWithTheirTypedValue) {
    int pairs = 0;
    for (const auto& f : fieldRegistry()) {
        if (f.kind != FieldKind::Controller) continue;
        const FieldInfo* typed = findField(f.linked);
        // Stops the test here, since typed is dereferenced next.
        ASSERT_NE(typed, nullptr) << f.name;
        EXPECT_EQ(typed->linked, f.name);
        ++pairs;
    }
    EXPECT_EQ(pairs, 17);
}

TEST(Registry, MembersPointAtTheNamedField) {
    MyHomePageState s;
    s.level = 42;
    s.hit1dmgnc = 12.5;
    s.weapon = "homa";
    // std::get throws if the entry holds a pointer to another type, so this checks the registered
    // type as well as the member.
    EXPECT_EQ(s.*std::get<int MyHomePageState::*>(findField("level")->member), 42);
    EXPECT_EQ(s.*std::get<double MyHomePageState::*>(findField("hit1dmgnc")->member), 12.5);
    EXPECT_EQ(s.*std::get<std::string MyHomePageState::*>(findField("weapon")->member), "homa");
}

TEST(State, DefaultsFromEveryFamily) {
    MyHomePageState s;
    EXPECT_EQ(s.currentcharacter, "ganyu");
    // Empty, so the first pass sees a character change even for the default character.
    EXPECT_EQ(s.lastcharacter, "");
    EXPECT_EQ(s.serverversion, "1.5");
    EXPECT_EQ(s.level, 80);
    EXPECT_EQ(s.weapon, "amos");
    EXPECT_EQ(s.artifact3mainstatcat, 2);
    EXPECT_EQ(s.artifact4mainstatcat, 8);
    EXPECT_EQ(s.artifact5mainstatcat, 6);
    EXPECT_DOUBLE_EQ(s.baseCR, 5.0);
    EXPECT_DOUBLE_EQ(s.baseCD, 50.0);
    EXPECT_DOUBLE_EQ(s.enemyCryores, 10.0);
    EXPECT_EQ(s.enemyDendroresv, 10);
    EXPECT_EQ(s.bennetbasicatk, 500);
    // The controller starts with the text form of its paired number.
    EXPECT_EQ(s.bennetbasicatkcontroller.text, "500");
    EXPECT_EQ(s.uidcontroller.text, "");
    EXPECT_EQ(s.raidenelv, 9);
    EXPECT_EQ(s.yunjinpartynum, 3);
    EXPECT_EQ(s.dmgscale, 10);
    EXPECT_EQ(s.statscale, 10);
    EXPECT_FALSE(s.showcasedata.has_value());
    ASSERT_EQ(s.showcasecharacters.size(), 8u);
    for (const auto& slot : s.showcasecharacters) EXPECT_FALSE(slot.has_value());
}

// A null label returns without touching the text or the counter. Any other text counts as a
// request, even when it equals the current label.
TEST(State, SetLabelIgnoresNullAndRebuildsOnAnyText) {
    MyHomePageState s;
    s._setLabel(std::nullopt);
    EXPECT_EQ(s.rebuildRequests, 0u);
    EXPECT_EQ(s.dialoglabel, "");
    s._setLabel("user1");
    EXPECT_EQ(s.dialoglabel, "user1");
    EXPECT_EQ(s.rebuildRequests, 1u);
    s._setLabel("user1");  // unchanged text still asks for a rebuild
    EXPECT_EQ(s.rebuildRequests, 2u);
}
