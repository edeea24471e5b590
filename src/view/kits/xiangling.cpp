// Xiangling's option chips and her rows in the three damage panels.
#include "view/kits/kit_view.h"

namespace view::kits {
namespace {

// A one-entry array rather than a single chip, because toggleChips takes a span.
const ToggleChip kTalents[] = {
    {"superhot", "Beware,It's Super Hot:Picking up a chili pepper ATK + 10% for 10s", &S::superhotOn},
};
// The order here is the order on screen. Each key is also used to name the gap above its chip, so
// the keys must stay distinct.
const ToggleChip kConstellations[] = {
    {"xianglingc1", "Constellation1: Enemies hit by Guoba Attack Pyro RES - 15% for 6s", &S::xianglingc1On},
    {"xianglingc2", "Constellation2: Last Normal Attack applies 75% ATK AoE Pyro DMG", &S::xianglingc2On},
    {"xianglingc6", "Constellation6:For the duration of Pyronado all member + 15% Pyro DMG Bonus", &S::xianglingc6On},
};

std::vector<Node> options(OptionGroup group, const S& s, const Env& env) {
    const ChipColors colors{.selected = red(300)};  // unselected: the toolkit's default
    if (group == OptionGroup::Talents) return toggleChips(s, env, kTalents, colors);
    // The constellation chips stand one under the other.
    std::vector<Node> rows;
    // Calls toggleChips once per chip with a span of length one, so each chip comes back in a wrap
    // of its own and the column stacks them. Three chips give five nodes: chip, gap, chip, gap,
    // chip.
    for (std::size_t i = 0; i < std::size(kConstellations); ++i) {
        // No gap goes before the first chip. Each later gap takes its key from the chip below it,
        // for example "xianglingc2-gap", so gaps have distinct keys among their siblings.
        if (i > 0) rows.push_back(vgap(10).keyed(std::string(kConstellations[i].key) + "-gap"));
        std::vector<Node> one = toggleChips(s, env, std::span(kConstellations).subspan(i, 1), colors);
        // The nodes are moved out of the temporary list, which is dropped at the end of this pass.
        rows.insert(rows.end(), std::make_move_iterator(one.begin()), std::make_move_iterator(one.end()));
    }
    return {column(std::move(rows)).keyed("xianglingconstellations")};
}

// Used for her own Pyro rows and, through vaporize, for the reaction rows under them, so both
// always share the same shades.
Shades redBars() { return {red(500), red(700), red(900)}; }

// The percent is a member pointer, not a number, so the spec holds no state and can be made afresh
// at each use.
ReactionSpec vaporize() {
    return {.name = "Vaporize", .factor = 1.5, .percent = &S::vaporizeDMGpercent, .bars = redBars()};
}

std::vector<PanelItem> normalAttack(const S& s, const Env& env) {
    const Shades grey = greyBars();
    // The charged row is made here and passed in as a ready row instead of through .shot, because
    // it needs its own closing text for three strikes.
    AttackRowSpec charged = genericRow(Generic::Charged, grey, "% × 3)");
    // Must be set before the attackRow call below, which builds the row from this spec.
    charged.key = "charged";
    std::vector<DamageRow> children = genericRows(s, env, {.hits = 5, .hitCloses = {"", "", "% × 2)", "% × 4)"}},
                                                  grey, {attackRow(s, env, charged)});
    // Both rows exist only while the flag is on, so the tile has two children fewer when it is
    // off.
    if (s.xianglingc2On) {
        // Filled by position, so the order of the members of DamageRow matters. The 75% is fixed
        // text in the label, while the three damage values come from the state; changing one does
        // not change the other.
        DamageRow oil{"oilmeetsfire",
                      kBlack,
                      env.tr("Oil Meets Fire Damage") + ":(75%)",
                      redBars(),
                      s.oilmeetsfiredmgnc,
                      s.oilmeetsfiredmgexp,
                      s.oilmeetsfiredmgc};
        // Made before oil is moved into the list, since it reads that row.
        DamageRow oilVaporize = reactionRow(s, env, oil, vaporize());
        children.push_back(std::move(oil));
        children.push_back(std::move(oilVaporize));
    }
    DamageRow title = normalLoopRow(s, env, grey);
    std::vector<PanelItem> out;
    out.push_back(tile(std::move(title), std::move(children)));
    return out;
}

std::vector<PanelItem> skill(const S& s, const Env& env) {
    DamageRow guoba = attackRow(s, env,
                                {"guoba",
                                 "Guoba Attack Damage",
                                 &S::guobaattackdmgpercent,
                                 {&S::guobaattackdmgnc, &S::guobaattackdmgexp, &S::guobaattackdmgc},
                                 redBars()});
    // Takes guoba as its source, so it has to come before the move into the tile.
    DamageRow v = reactionRow(s, env, guoba, vaporize());
    std::vector<PanelItem> out;
    out.push_back(tile(std::move(guoba), {std::move(v)}));
    return out;
}

std::vector<PanelItem> burst(const S& s, const Env& env) {
    // clang-format off
    const AttackRowSpec swings[] = {
        {"pyronadoswing1", "Pyronado 1hit Swing Damage", &S::pyronado1hitswingdmgpercent,
         {&S::pyronado1hitswingdmgnc, &S::pyronado1hitswingdmgexp, &S::pyronado1hitswingdmgc}, redBars()},
        {"pyronadoswing2", "Pyronado 2hit Swing Damage", &S::pyronado2hitswingdmgpercent,
         {&S::pyronado2hitswingdmgnc, &S::pyronado2hitswingdmgexp, &S::pyronado2hitswingdmgc}, redBars()},
        {"pyronadoswing3", "Pyronado 3hit Swing Damage", &S::pyronado3hitswingdmgpercent,
         {&S::pyronado3hitswingdmgnc, &S::pyronado3hitswingdmgexp, &S::pyronado3hitswingdmgc}, redBars()},
    };
    // clang-format on
    DamageRow pyronado = attackRow(s, env,
                                   {"pyronado",
                                    "Pyronado Damage",
                                    &S::pyronadodmgpercent,
                                    {&S::pyronadodmgnc, &S::pyronadodmgexp, &S::pyronadodmgc},
                                    redBars()});
    // The main attack's reaction is the first child, directly under the head. The row is only read
    // here; it is moved into the tile at the very end.
    std::vector<DamageRow> children = {reactionRow(s, env, pyronado, vaporize())};
    // Each swing is followed at once by its own reaction row, so the tile holds 1 + 3 × 2 = 7
    // children. As elsewhere, the reaction is built before the swing's row is moved.
    for (const AttackRowSpec& sw : swings) {
        DamageRow own = attackRow(s, env, sw);
        DamageRow v = reactionRow(s, env, own, vaporize());
        children.push_back(std::move(own));
        children.push_back(std::move(v));
    }
    std::vector<PanelItem> out;
    out.push_back(tile(std::move(pyronado), std::move(children)));
    return out;
}

}  // namespace

// Sets every member of KitView, so both option groups and all three panels have content.
KitView xianglingView() {
    return {
        .character = "xiangling", .options = options, .normalAttack = normalAttack, .skill = skill, .burst = burst};
}

}  // namespace view::kits
