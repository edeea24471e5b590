// Xingqiu's talent and constellation chips and his rows in the three damage panels.
#include "calc/format.h"
#include "view/kits/kit_view.h"

namespace view::kits {
namespace {

// Both tables go to toggleChips with the same colours; only the layout of the result differs
// between the groups.
const ToggleChip kTalents[] = {
    {"raindrops", "Blades Amidst Raindrops: Xingqiu gains 20% Hydro DMG Bonus", &S::raindropsOn},
};
const ToggleChip kConstellations[] = {
    {"xingqiuc2", "Constellation2: sword rain - 15% Hydro RES for 4s", &S::xingqiuc2On},
    {"xingqiuc4", "Constellation4:For the duration of Guhua Sword:Raincutter, Guhua Sword:Fatal Rainscreen DMG + 50%",
     &S::xingqiuc4On},
};

std::vector<Node> options(OptionGroup group, const S& s, const Env& env) {
    // The 0 leaves the unselected fill at the toolkit's default.
    const ChipColors colors{blue(300), 0};
    if (group == OptionGroup::Talents) return toggleChips(s, env, kTalents, colors);
    // The constellation chips stand in one column.
    std::vector<Node> chips = std::move(toggleChips(s, env, kConstellations, colors).front().children);
    // The chips were taken out of the single wrap that toggleChips returns, and the emptied wrap
    // is dropped. This depends on that function returning exactly one node with the chips as its
    // direct children.
    return {column(std::move(chips), FlexStyle{5, Align::Start, Align::Center})};
}

// Shared by his skill and burst: one attack with its Vaporize row as the only child.
PanelItem vaporizeTile(const S& s, const Env& env, const AttackRowSpec& attack) {
    DamageRow own = attackRow(s, env, attack);
    // Reads own, so it must stand before the line that moves own into the tile.
    DamageRow v = reactionRow(s, env, own, hydroVaporize());
    return tile(std::move(own), {std::move(v)});
}

std::vector<PanelItem> normalAttack(const S& s, const Env& env) {
    const Shades grey = greyBars();
    // The charged multiplier is stored with float residues: shown with one decimal.
    DamageRow charged = attackRow(s, env, genericRow(Generic::Charged, grey));
    // Replaces the key that came with the generic row.
    charged.key = "charged";
    // Replaces the whole label, so the multiplier text attackRow wrote is gone and not shown
    // twice. A stored 88.49999999999999 appears as 88.5. This must happen before the row is moved
    // into the list below.
    charged.label = env.tr("Charged Attack Damage") + ":(" + calc::fmt::one(s.chargedattackdmgpercent) + "%)";
    // Hits 3 and 5 strike twice: the mark is text only, the values are one strike's.
    std::vector<DamageRow> hits =
        genericRows(s, env, {.hits = 5, .hitCloses = {"", "", "%× 2)", "", "%× 2)"}}, grey, {std::move(charged)});
    DamageRow loop = normalLoopRow(s, env, grey);
    // The loop row heads the tile, with the hits and the charged row passed in above as its
    // children.
    return {tile(std::move(loop), std::move(hits))};
}

// The two hits are separate tiles, so each has its own reaction row and neither is shown as part
// of the other.
std::vector<PanelItem> skill(const S& s, const Env& env) {
    return {vaporizeTile(s, env,
                         {"fatalrainscreen1",
                          "Guhua Sword:Fatal Rainscreen 1hit Damage",
                          &S::fatalrainscreen1hitdmgpercent,
                          {&S::fatalrainscreen1hitdmgnc, &S::fatalrainscreen1hitdmgexp, &S::fatalrainscreen1hitdmgc},
                          blueBars()}),
            vaporizeTile(s, env,
                         {"fatalrainscreen2",
                          "Guhua Sword:Fatal Rainscreen 2hit Damage",
                          &S::fatalrainscreen2hitdmgpercent,
                          {&S::fatalrainscreen2hitdmgnc, &S::fatalrainscreen2hitdmgexp, &S::fatalrainscreen2hitdmgc},
                          blueBars()})};
}

// A single tile for one rain sword; no total over several swords is worked out here.
std::vector<PanelItem> burst(const S& s, const Env& env) {
    return {vaporizeTile(s, env,
                         {"raincutter",
                          "Guhua Sword:Raincutter rain sword Damage",
                          &S::raincutterdmgpercent,
                          {&S::raincutterdmgnc, &S::raincutterdmgexp, &S::raincutterdmgc},
                          blueBars()})};
}

}  // namespace

// The initialisers must keep the order in which KitView declares its members, as C++ requires for
// designated initialisers.
KitView xingqiuView() {
    return {.character = "xingqiu", .options = options, .normalAttack = normalAttack, .skill = skill, .burst = burst};
}

}  // namespace view::kits
