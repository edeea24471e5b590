// Arataki Itto's option chips and his rows in the normal-attack and skill panels
// (he has no burst rows).
#include "calc/format.h"
#include "view/kits/kit_view.h"

namespace view::kits {
namespace {

const ToggleChip kRoyalDescent[] = {
    {"royaldescent", "Royal Descent:Behold, Itto the Evil", &S::royaldescentOn},
};
const ToggleChip kCrimsonOni[] = {
    {"crimsononi", "Bloodline of the Crimson Oni: Arataki Kesagiri DMG increased by 35% of Itto's DEF",
     &S::crimsononiOn},
};
const ToggleChip kConstellations[] = {
    {"ittoc6", "Constellation6: Charged Attacks Crit DMG +70%", &S::ittoc6On},
};

std::vector<Node> options(OptionGroup group, const S& s, const Env& env) {
    if (group == OptionGroup::Constellation) return toggleChips(s, env, kConstellations);
    // Each talent chip in its own wrap, one under the other.
    std::vector<Node> out = toggleChips(s, env, kRoyalDescent);
    out.push_back(vgap(10).keyed("ittotalentsgap"));
    for (Node& n : toggleChips(s, env, kCrimsonOni)) out.push_back(std::move(n));
    return out;
}

Shades yellowBars() { return {yellow(600), yellow(700), yellow(800)}; }

std::vector<PanelItem> normalAttack(const S& s, const Env& env) {
    // Geo (yellow) under Royal Descent, Physical (grey) otherwise.
    const Shades bars = s.royaldescentOn ? yellowBars() : greyBars();
    // clang-format off
    const AttackRowSpec rows[] = {
        {"saichimonjislash", "Saichimonji Slash", &S::saichimonjislashdmgpercent,
         {&S::saichimonjislashdmgnc, &S::saichimonjislashdmgexp, &S::saichimonjislashdmgc}, bars, "% )"},
        {"ittohit1", "1-Hit Damage", &S::hit1dmgpercent, {&S::ittohit1dmgnc, &S::ittohit1dmgexp, &S::ittohit1dmgc}, bars},
        {"ittohit2", "2-Hit Damage", &S::hit2dmgpercent, {&S::ittohit2dmgnc, &S::ittohit2dmgexp, &S::ittohit2dmgc}, bars},
        {"ittohit3", "3-Hit Damage", &S::hit3dmgpercent, {&S::ittohit3dmgnc, &S::ittohit3dmgexp, &S::ittohit3dmgc}, bars},
        {"ittohit4", "4-Hit Damage", &S::hit4dmgpercent, {&S::ittohit4dmgnc, &S::ittohit4dmgexp, &S::ittohit4dmgc}, bars},
        {"ittoplunge", "Plunge Damage", &S::plungedmgpercent,
         {&S::ittoplungedmgnc, &S::ittoplungedmgexp, &S::ittoplungedmgc}, bars},
        {"ittolplunge", "Low Plunge Damage", &S::lplungedmgpercent,
         {&S::ittolplungedmgnc, &S::ittolplungedmgexp, &S::ittolplungedmgc}, bars},
        {"ittohplunge", "High Plunge Damage", &S::hplungedmgpercent,
         {&S::ittohplungedmgnc, &S::ittohplungedmgexp, &S::ittohplungedmgc}, bars},
    };
    // clang-format on
    // The header holds both Kesagiri slashes; a tile has one title row, so the combo
    // slash stands just above it (a plain row with its 10-high gap) and the final
    // slash is the title.
    PanelItem combo;
    combo.row = attackRow(
        s, env,
        {"aratakikesagiricomboslash",
         "Arataki Kesagiri Combo Slash",
         &S::aratakikesagiricomboslashdmgpercent,
         {&S::aratakikesagiricomboslashdmgnc, &S::aratakikesagiricomboslashdmgexp, &S::aratakikesagiricomboslashdmgc},
         bars});
    DamageRow final = attackRow(
        s, env,
        {"aratakikesagirifinalslash",
         "Arataki Kesagiri Final Slash",
         &S::aratakikesagirifinalslashdmgpercent,
         {&S::aratakikesagirifinalslashdmgnc, &S::aratakikesagirifinalslashdmgexp, &S::aratakikesagirifinalslashdmgc},
         bars,
         "% )"});
    std::vector<DamageRow> body;
    for (const AttackRowSpec& r : rows) body.push_back(attackRow(s, env, r));
    std::vector<PanelItem> out;
    out.push_back(std::move(combo));
    out.push_back(tile(std::move(final), std::move(body)));
    return out;
}

std::vector<PanelItem> skill(const S& s, const Env& env) {
    PanelItem burst;  // Masatsu Zetsugi is Geo whatever the burst state
    burst.row = attackRow(s, env,
                          {"masatsuzetsugiakaushiburst",
                           "Masatsu Zetsugi: Akaushi Burst DMG",
                           &S::masatsuzetsugiakaushiburstdmgpercent,
                           {&S::masatsuzetsugiakaushiburstdmgnc, &S::masatsuzetsugiakaushiburstdmgexp,
                            &S::masatsuzetsugiakaushiburstdmgc},
                           yellowBars()});
    std::vector<PanelItem> out;
    out.push_back(std::move(burst));
    // A plain bar: no damage scale.
    out.push_back(lineItem(env, "masatsuzetsugihp", "Masatsu Zetsugi: Akaushi Burst HP", calc::fmt::shortest(s.allHP),
                           s.allHP / 500));
    return out;
}

}  // namespace

KitView ittoView() { return {.character = "itto", .options = options, .normalAttack = normalAttack, .skill = skill}; }

}  // namespace view::kits
