// Xiao's talent options and his rows in the normal-attack and skill panels.
#include "calc/format.h"
#include "view/kits/kit_view.h"
#include "view/options/chips.h"

namespace view::kits {
namespace {

using options::ChipEntry;
using options::Press;

// Gives his filter chips one colour. The selected state and the press are separate arguments
// because they need not go together: two of the chips below only rebuild when pressed and take
// their state from elsewhere.
ChipEntry filterChip(std::string key, std::string label, bool selected, Press press) {
    return {.key = std::move(key),
            .label = std::move(label),
            .selected = selected,
            .selectedColor = green(),
            .press = press};
}

// A row of choice chips, each setting its own number (pressing the selected one keeps it).
Node numberChips(const S& s, std::string_view prefix, int S::*field, std::initializer_list<int> numbers) {
    // One member pointer serves both sides: it is compared with each number to find the selected
    // chip, and passed to Press::set to store the number. If the field holds a value that is not
    // in the list, no chip is selected.
    std::vector<ChipEntry> chips;
    for (int n : numbers) {
        const std::string label = calc::fmt::integer(n);
        // The key is the prefix followed by the number, such as "dissolutioneon30", so the numbers
        // within one list must differ.
        chips.push_back({.key = std::string(prefix) + label,
                         .label = label,
                         .selected = s.*field == n,
                         .choice = true,
                         .tooltip = false,
                         .press = Press::set(field, n)});
    }
    return wrap(options::chipNodes(chips), WrapStyle{5, 5, Align::Center}).keyed(std::string(prefix) + "chips");
}

std::vector<Node> options(OptionGroup group, const S& s, const Env& env) {
    // Only the talents group has content. The other group gives an empty list here, although the
    // kit does set an options function.
    if (group != OptionGroup::Talents) return {};
    std::vector<Node> col;
    // The one chip here that switches a flag. That flag, baneofallevilOn, also decides whether the
    // next chip looks selected and which colours the normal attack bars take.
    col.push_back(options::chipNode(filterChip("baneofallevil",
                                               env.tr("Bane of All Evil: Normal/Charged/Plunging Attack DMG + ") +
                                                   calc::fmt::shortest(s.baneofallevilbonusdmgpercent) + "%",
                                               s.baneofallevilOn, Press::toggle(&S::baneofallevilOn))));
    // States what the burst adds; its percentage is set by the chips under it.
    col.push_back(options::chipNode(filterChip(
        "conquerorofevil", env.tr("Conqueror of Evil: DMG + ") + calc::fmt::integer(s.conquerorofevilpercent) + "%",
        s.baneofallevilOn, Press::rebuild())));
    // The prefix repeats the key of the chip above, but the number or "chips" added to it keeps
    // the keys apart: "conquerorofevil" above, "conquerorofevil5" here. A press changes the
    // percentage that the label above shows.
    col.push_back(numberChips(s, "conquerorofevil", &S::conquerorofevilpercent, {5, 10, 15, 20, 25}));
    // Selected is always true, whatever the percentage, and a press only rebuilds. The amount is
    // chosen in the row below, where 0 stands for no bonus.
    col.push_back(options::chipNode(filterChip(
        "dissolutioneon", env.tr("Dissolution Eon: Skill DMG + ") + calc::fmt::integer(s.dissolutioneonpercent) + "%",
        true, Press::rebuild())));
    col.push_back(numberChips(s, "dissolutioneon", &S::dissolutioneonpercent, {0, 15, 30, 45}));
    // Everything goes into one column node, so each label stays directly above the numbers that
    // set it.
    return {column(std::move(col))};
}

// Anemo while the burst is up, else Physical.
Shades weaponBars(const S& s) { return s.baneofallevilOn ? Shades{green(200), green(400), green(600)} : greyBars(); }

std::vector<PanelItem> normalAttack(const S& s, const Env& env) {
    // Taken once and used for the head and all the children, so the whole tile changes colour
    // together when the flag changes.
    const Shades bars = weaponBars(s);
    // clang-format off
    const AttackRowSpec rows[] = {
        {"hit1", "1-Hit Damage", &S::hit1dmgpercent, {&S::xiaohit1dmgnc, &S::xiaohit1dmgexp, &S::xiaohit1dmgc}, bars,
         "% × 2)"},
        {"hit2", "2-Hit Damage", &S::hit2dmgpercent, {&S::xiaohit2dmgnc, &S::xiaohit2dmgexp, &S::xiaohit2dmgc}, bars},
        {"hit3", "3-Hit Damage", &S::hit3dmgpercent, {&S::xiaohit3dmgnc, &S::xiaohit3dmgexp, &S::xiaohit3dmgc}, bars},
        {"hit4", "4-Hit Damage", &S::hit4dmgpercent, {&S::xiaohit4dmgnc, &S::xiaohit4dmgexp, &S::xiaohit4dmgc}, bars,
         "% × 2)"},
        {"hit5", "5-Hit Damage", &S::hit5dmgpercent, {&S::xiaohit5dmgnc, &S::xiaohit5dmgexp, &S::xiaohit5dmgc}, bars},
        {"hit6", "6-Hit Damage", &S::hit6dmgpercent, {&S::xiaohit6dmgnc, &S::xiaohit6dmgexp, &S::xiaohit6dmgc}, bars},
        {"chargedatk", "Charged Attack Damage", &S::chargedattackdmgpercent,
         {&S::xiaochargedatkdmgnc, &S::xiaochargedatkdmgexp, &S::xiaochargedatkdmgc}, bars, "% )"},
        {"plunge", "Plunge Damage", &S::plungedmgpercent,
         {&S::xiaoplungedmgnc, &S::xiaoplungedmgexp, &S::xiaoplungedmgc}, bars},
        {"lplunge", "Low Plunge Damage", &S::lplungedmgpercent,
         {&S::xiaolplungedmgnc, &S::xiaolplungedmgexp, &S::xiaolplungedmgc}, bars},
    };
    // clang-format on
    std::vector<DamageRow> children;
    // The multipliers come from general members such as hit1dmgpercent, the results from members
    // with the xiao prefix. A new row must name both kinds for the same attack, as nothing checks
    // that they match. Hits 1 and 4 are marked as double strikes through their closing text.
    for (const AttackRowSpec& r : rows) children.push_back(attackRow(s, env, r));
    // The tile is headed by the high plunge instead of a loop total; the other nine attacks are
    // its children.
    DamageRow head = attackRow(s, env,
                               {"hplunge",
                                "High Plunge Damage",
                                &S::hplungedmgpercent,
                                {&S::xiaohplungedmgnc, &S::xiaohplungedmgexp, &S::xiaohplungedmgc},
                                bars});
    std::vector<PanelItem> out;
    out.push_back(tile(std::move(head), std::move(children)));
    return out;
}

std::vector<PanelItem> skill(const S& s, const Env& env) {
    // Filled by hand instead of through tile, so the item keeps its default kind and has no
    // children.
    PanelItem item;
    item.row = attackRow(
        s, env,
        {"lemniscaticwindcycling",
         "Lemniscatic Wind Cycling DMG",
         &S::lemniscaticwindcyclingdmgpercent,
         {&S::lemniscaticwindcyclingdmgnc, &S::lemniscaticwindcyclingdmgexp, &S::lemniscaticwindcyclingdmgc},
         {green(200), green(400), green(600)}});
    // The shades above are the same three greens that weaponBars uses while the flag is on, but
    // here they do not depend on it.
    std::vector<PanelItem> out;
    out.push_back(std::move(item));
    return out;
}

}  // namespace

// No burst function is given, so kitDamageItems returns an empty list for that card. The burst's
// effect shows in his option chips and the normal attack colours instead.
KitView xiaoView() { return {.character = "xiao", .options = options, .normalAttack = normalAttack, .skill = skill}; }

}  // namespace view::kits
