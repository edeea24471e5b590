/*
 * Builds the extra damage rows that certain weapons add, as a list of items that the shared kit
 * layout turns into nodes. Each hit is described by a small record with its label pieces, its
 * multiplier formula and pointers to its three results in the state. The results are read as they
 * stand, so they must have been calculated before the rows are built.
 */
#include "view/panels/procs.h"

#include "calc/format.h"
#include "view/home/slots.h"

namespace view::panels {
namespace {

using S = calc::MyHomePageState;
using kits::PanelItem;

// The multiplier serves the label alone. Changing `perRef` or `constant` here alters the
// percentage shown, not the damage, which comes from the fields in `values`.
struct ProcRow {
    const char* key;
    const char* name;
    const char* name2;     // a second translated piece, or nullptr
    int perRef, constant;  // multiplier perRef x r + constant, a whole number
    calc::engine::ResultFields3 values;
};

// Translates the two name pieces separately, joins them directly and adds the multiplier. For the
// Vacuum Blade row, 20 x r + 60 gives "(80%)" at `weaponref` 1 and "(160%)" at 5.
PanelItem procRow(const S& s, const Env& env, const ProcRow& p) {
    std::string label = env.tr(p.name);
    if (p.name2) label += env.tr(p.name2);
    label += ":(" + calc::fmt::integer(p.perRef * s.weaponref + p.constant) + "%)";
    PanelItem item;
    item.row = {p.key, kBlack, std::move(label), kits::greyBars(), s.*p.values.nc, s.*p.values.exp, s.*p.values.c};
    return item;
}

// Only the kind and the height are set; the item's row keeps its defaults.
PanelItem gapItem(float height) {
    PanelItem g;
    g.kind = PanelItem::Kind::Gap;
    g.gap = height;
    return g;
}

}  // namespace

// The first three rows depend on flags in the state and the others on the weapon's name, so at
// most one of the named weapons adds rows. With no flag set and no listed weapon the result is
// empty.
std::vector<PanelItem> weaponProcItems(const S& s, const Env& env) {
    std::vector<PanelItem> out;
    auto add = [&](const ProcRow& p) { out.push_back(procRow(s, env, p)); };
    // clang-format off
    if (s.skywardharpOn)
        add({"echoingballad", "Echoing Ballad Physical AoE", nullptr, 0, 125,
             {&S::echoingballaddmgnc, &S::echoingballaddmgexp, &S::echoingballaddmgc}});
    // The flag decides this row without a look at `s.weapon`, so whatever sets the flag must also
    // clear it.
    if (s.skywardblade2On)
        add({"skypiercingfang", "Sky-Piercing Fang additional ATK", nullptr, 5, 15,
             {&S::skypiercingfangdmgnc, &S::skypiercingfangdmgexp, &S::skypiercingfangdmgc}});
    if (s.skywardspine2On)
        add({"blackwing", "Black Wing Vacuum Blade AoE", nullptr, 15, 25,
             {&S::blackwingdmgnc, &S::blackwingdmgexp, &S::blackwingdmgc}});
    const std::string& w = s.weapon;
    if (w == "skywardpride")
        add({"vacuumblade", "Vacuum Blade", nullptr, 20, 60,
             {&S::vacuumbladedmgnc, &S::vacuumbladedmgexp, &S::vacuumbladedmgc}});
    if (w == "skywardatlas")
        add({"atlas", "Skyward Atlas", "Physical DMG", 40, 120, {&S::atlasdmgnc, &S::atlasdmgexp, &S::atlasdmgc}});
    // The gap is pushed between the two calls because the items are laid out in the order they are
    // added.
    if (w == "snowtomb") {
        add({"everfrost", "Everfrost Icicle", nullptr, 15, 65,
             {&S::everfrostdmgnc, &S::everfrostdmgexp, &S::everfrostdmgc}});
        out.push_back(gapItem(5));
        add({"everfrostice", "Everfrost Icicle(Affected by Cryo)", nullptr, 40, 160,
             {&S::everfrosticedmgnc, &S::everfrosticedmgexp, &S::everfrosticedmgc}});
    }
    if (w == "sealord")
        add({"tuna", "a huge onrush of tuna", nullptr, 25, 75, {&S::tunadmgnc, &S::tunadmgexp, &S::tunadmgc}});
    if (w == "theviridescenthunt")
        add({"cyclone", "The Viridescent Hunt", "DMG", 10, 30, {&S::cyclonedmgnc, &S::cyclonedmgexp, &S::cyclonedmgc}});
    if (w == "dragonspine") {
        add({"dragonspine", "Dragon Spine", nullptr, 15, 65,
             {&S::dragonspinenc, &S::dragonspineexp, &S::dragonspinec}});
        out.push_back(gapItem(10));
        add({"dragonspineice", "Dragon Spine", "Cryo", 40, 160,
             {&S::dragonspineicenc, &S::dragonspineiceexp, &S::dragonspineicec}});
    }
    if (w == "crescentpike")
        add({"crescentpike", "Crescent Pike", nullptr, 5, 15,
             {&S::crescentpikenc, &S::crescentpikeexp, &S::crescentpikec}});
    // clang-format on
    return out;
}

}  // namespace view::panels

namespace view::home {

std::vector<Node> weaponProcRows(const State& s, const Env& env) {
    // The hits follow each other without spacers; only a weapon's two hits have a gap.
    return kits::layoutItems(s, env, panels::weaponProcItems(s, env), 0);
}

}  // namespace view::home
