// Every legend explains its total: across scripted states, every weapon and all
// fifteen characters, the entries of each block add up to the total on its line,
// and so do the bar's segments (but for the documented exceptions).
#include <gtest/gtest.h>

#include <string>

#include "calc/catalog/catalog.h"
#include "calc/data/characters.h"
#include "stats_panels_support.h"
#include "view/panels/stats_basic.h"
#include "view/panels/stats_crit.h"
#include "view/panels/stats_damage.h"

using namespace stats_test;
using panels_test::englishEnv;

namespace {

// One case of the sweep: edit is applied between two recomputes with the same theme, and the
// totals of the resulting state are then held against the three panel models. The name serves only
// to tell failures apart.
struct Scripted {
    std::string name;
    int theme;
    std::function<void(S&)> edit;
};

// Builds, per theme, three fixed cases plus one per catalog weapon. The count at the end of the
// test repeats this formula, so a case added here needs the 3 there raised too.
std::vector<Scripted> scriptedStates() {
    std::vector<Scripted> out;
    for (int theme = 0; theme < calc::data::kThemeCount; ++theme) {
        out.push_back({"defaults", theme, [](S&) {}});
        out.push_back({"level 90, everything on", theme, [](S& s) {
                           s.level = 90;
                           everythingOn(s, 0);
                       }});
        int variant = 0;
        for (const calc::WeaponEntry& w : calc::weaponCatalog()) {
            // The edits run long after these loops have ended, so the lambda takes the entry and
            // this number by value. Capturing variant by reference would leave it dangling.
            const int v = ++variant;
            out.push_back({"everything on with " + std::string(w.key), theme, [w, v](S& s) {
                               // The weapon is chosen first so that what everythingOn writes
                               // stands. With v = 7 that is refinement 1 + 7 % 5 = 3, stacks of 1
                               // + 7 % 4 = 4 and whole-number sub stats of 17.
                               calc::weaponstatcontrol(s, w.key);
                               everythingOn(s, v);
                               // Keeps the level within 10 to 90 in tens: v = 1 gives 20, v = 8
                               // gives 90 and v = 9 wraps round to 10.
                               s.level = 10 * (v % 9) + 10;
                           }});
        }
        // Half the switches: some sets and buffs only, so the sections' gates vary.
        out.push_back({"a few switches", theme, [](S& s) {
                           s.amos1On = s.amos2On = s.blizzard2pOn = s.blizzard4pOn = false;
                           s.pyro2On = s.witch2pOn = s.husk2pOn = s.tenacity4pOn = true;
                           s.manualCRpercentOn = true;
                           s.manualCRpercent = 12;
                       }});
    }
    return out;
}

void expectSum(double sum, double total, const std::string& what) {
    // The margin grows with the total, because adding many doubles in another order leaves a
    // rounding error that scales with them: 2e-6 for a total of 2000, but 1e-9 for anything up to
    // 1.
    EXPECT_NEAR(sum, total, tolerance(total)) << what;
}

}  // namespace

TEST(StatsPanelsSums, EveryLegendAndBarAddsUpToItsTotal) {
    const view::Env env = englishEnv();
    int checked = 0;
    for (const Scripted& sc : scriptedStates()) {
        S s;
        calc::recompute(s, sc.theme);
        sc.edit(s);
        // The totals read below are derived values, so they follow the edit only after this second
        // pass.
        calc::recompute(s, sc.theme);
        const std::string where = sc.name + " / " + s.currentcharacter;

        const auto basic = view::panels::basicPanelModel(s, env);
        const struct {
            const char* key;
            double total;
        } basicTotals[] = {{"atk", s.allatk}, {"hp", s.allHP}, {"def", s.alldef}, {"er", s.allER}};
        for (const auto& t : basicTotals) {
            // blockOf throws when the key is absent, so a block that vanishes in some state fails
            // the test instead of being skipped.
            const StatBlock& b = blockOf(basic, t.key);
            expectSum(legendSum(b), t.total, where + " legend " + t.key);
            expectSum(segmentSum(b), t.total, where + " bar " + t.key);
        }
        if (s.bonusshieldstrength != 0) {
            const StatBlock& b = blockOf(basic, "shield");
            expectSum(legendSum(b), s.bonusshieldstrength, where + " legend shield");
            expectSum(segmentSum(b), s.bonusshieldstrength, where + " bar shield");
        } else {
            // Absence is the expected result here, which is why this asks findBlock, returning
            // null, and not blockOf.
            EXPECT_EQ(findBlock(basic, "shield"), nullptr) << where;
        }

        const auto crit = view::panels::critPanelModel(s, env);
        const struct {
            const char* key;
            double total;
        } critTotals[] = {{"cr", s.allCR}, {"cd", s.allCD}, {"catch", s.burstCR}};
        // The catch block is held against burstCR, and it has to exist even when that total is 0.
        for (const auto& t : critTotals) {
            const StatBlock& b = blockOf(crit, t.key);
            expectSum(legendSum(b), t.total, where + " legend " + t.key);
            expectSum(segmentSum(b), t.total, where + " bar " + t.key);
        }

        const auto damage = view::panels::damageplusPanelModel(s, env);
        // clang-format off
        const struct { const char* key; double total; } damageTotals[] = {
            {"normal", s.bonusNormalATKDMGpercent}, {"charged", s.bonusChargedATKDMGpercent},
            {"plunge", s.bonusPlungeATKDMGpercent}, {"physical", s.bonusPhysicalDMGpercent},
            {"pyro", s.bonusPyroDMGpercent},        {"hydro", s.bonusHydroDMGpercent},
            {"cryo", s.bonusCryoDMGpercent},        {"electro", s.bonusElectroDMGpercent},
            {"anemo", s.bonusAnemoDMGpercent},      {"geo", s.bonusGeoDMGpercent},
            {"skill", s.bonusSkillDMGpercent},      {"burst", s.bonusBurstDMGpercent},
            {"all", s.bonusDMGpercent}};
        // clang-format on
        for (const auto& t : damageTotals) {
            const StatBlock& b = blockOf(damage, t.key);
            // Hidden rows are accepted only with a total of exactly 0. The reverse is not
            // required: a block that shows its rows at 0 still goes through both sums.
            if (!b.showRows) {
                EXPECT_EQ(t.total, 0) << where << " " << t.key << ": rows hide only at 0";
                continue;
            }
            expectSum(legendSum(b), t.total, where + " legend " + t.key);
            // The rust's -10 has no segment under charged attacks.
            const double barTotal = std::string(t.key) == "charged" && s.rustOn ? t.total + 10 : t.total;
            // With the rust on and a charged total of 30, the legend has to reach 30 with the -10
            // counted in, while the bar has to reach 40.
            expectSum(segmentSum(b), barTotal, where + " bar " + t.key);
        }
        ++checked;
    }
    // Guards against a sweep that silently shrinks: with no states, the loop above would pass
    // without checking anything.
    EXPECT_EQ(checked, calc::data::kThemeCount * (3 + static_cast<int>(calc::weaponCatalog().size())));
}
