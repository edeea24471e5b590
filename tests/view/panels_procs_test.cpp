// The weapon-proc rows at the end of the normal-attack panel, per weapon.
#include <gtest/gtest.h>

#include "calc/catalog/catalog.h"
#include "panels_support.h"
#include "view/panels/procs.h"
#include "view/testing/harness.h"

using namespace panels_test;
using view::kits::PanelItem;

// Puts a weapon on a state and checks the proc rows that follow from it, first as a plain list of
// items, then inside the laid-out normal-attack card. The list tests go through computed(), which
// runs the calculation before and after the edit, so the rows read finished values. The card test
// changes a live store through the harness and looks nodes up by key, which shows rows coming and
// going with the weapon.
TEST(PanelsProcs, RowsPerWeapon) {
    struct Case {
        const char* weapon;
        int refinement;
        std::vector<std::string> labels;  // "|" stands for a gap item, with its height
        std::vector<float> gaps;
    };
    const Case cases[] = {
        {"amos", 1, {}, {}},
        {"skywardharp", 1, {"Echoing Ballad Physical AoE:(125%)"}, {}},
        {"skywardharp", 5, {"Echoing Ballad Physical AoE:(125%)"}, {}},
        {"skywardblade", 1, {"Sky-Piercing Fang additional ATK:(20%)"}, {}},
        {"skywardspine", 5, {"Black Wing Vacuum Blade AoE:(100%)"}, {}},
        {"skywardpride", 2, {"Vacuum Blade:(100%)"}, {}},
        {"skywardatlas", 1, {"Skyward AtlasPhysical DMG:(160%)"}, {}},
        {"snowtomb", 1, {"Everfrost Icicle:(80%)", "|", "Everfrost Icicle(Affected by Cryo):(200%)"}, {5}},
        {"sealord", 3, {"a huge onrush of tuna:(150%)"}, {}},
        {"theviridescenthunt", 5, {"The Viridescent HuntDMG:(80%)"}, {}},
        {"dragonspine", 1, {"Dragon Spine:(80%)", "|", "Dragon SpineCryo:(200%)"}, {10}},
        {"crescentpike", 4, {"Crescent Pike:(35%)"}, {}},
    };
    const view::Env env = englishEnv();
    for (const Case& c : cases) {
        // Weapon and refinement are both set between the two passes of computed(), so the second
        // pass works with the pair.
        const S s = computed([&](S& s) {
            calc::weaponstatcontrol(s, c.weapon);
            s.weaponref = c.refinement;
        });
        std::vector<std::string> labels;
        std::vector<float> gaps;
        for (const PanelItem& item : view::panels::weaponProcItems(s, env)) {
            // A gap has no row to check. Noting it as "|" among the labels pins its place between
            // the rows as well as its height.
            if (item.kind == PanelItem::Kind::Gap) {
                labels.push_back("|");
                gaps.push_back(item.gap);
                continue;
            }
            labels.push_back(item.row.label);
            EXPECT_EQ(item.row.labelColor, view::kBlack);
            EXPECT_EQ(item.row.bars, view::kits::greyBars()) << item.row.label;
        }
        // Comparing whole lists also catches extra or reordered rows. For amos both lists are
        // empty, so not even a gap may appear.
        EXPECT_EQ(labels, c.labels) << c.weapon << " r" << c.refinement;
        EXPECT_EQ(gaps, c.gaps) << c.weapon;
    }
}

TEST(PanelsProcs, RowsCarryTheHitsValuesUnchanged) {
    const S s = computed([](S& s) { calc::weaponstatcontrol(s, "dragonspine"); });
    const auto items = view::panels::weaponProcItems(s, englishEnv());
    ASSERT_EQ(items.size(), 3u);
    // Index 1 is the gap, so the two damage rows sit at 0 and 2.
    EXPECT_EQ(items[0].row.nc, s.dragonspinenc);
    EXPECT_EQ(items[0].row.exp, s.dragonspineexp);
    EXPECT_EQ(items[0].row.crit, s.dragonspinec);
    EXPECT_EQ(items[2].row.nc, s.dragonspineicenc);
    EXPECT_GT(items[2].row.nc, items[0].row.nc);
}

TEST(PanelsProcs, ChangingTheWeaponRemovesItsRowFromTheCard) {
    view::testing::Harness h(panelsLayout);
    h.store.update([](S& s) { calc::weaponstatcontrol(s, "sealord"); });
    ASSERT_NE(h.find("normalatkpanel/tuna"), nullptr);
    // Copied by value, so the later update cannot change the number it is compared with.
    const double tuna = h.store.state().tunadmgnc;
    h.store.update([](S& s) { calc::weaponstatcontrol(s, "amos"); });
    EXPECT_EQ(h.find("normalatkpanel/tuna"), nullptr);
    EXPECT_EQ(h.store.state().tunadmgnc, tuna);  // the field keeps its last value, unshown
    // The proc rows come after the character's own rows.
    h.store.update([](S& s) { calc::weaponstatcontrol(s, "skywardharp"); });
    const view::Node* panel = h.find("normalatkpanel");
    ASSERT_NE(panel, nullptr);
    const auto& rows = panel->children.front().children;
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().key, "echoingballad");
}
