// Ayaka's option chips and her rows in the three damage panels: the physical normal
// attacks beside their Cryo-infused copies, her skill and her burst with Melt rows.
#include "view/kits/kit_view.h"

namespace view::kits {
namespace {

// Each entry ties a chip to its flag in the state through a member pointer, so one table can be
// read against whatever state is being drawn.
const ToggleChip kTalents[] = {
    {"amatsumi", "Amatsumi Kunitsumi Sanctification:Normal & Charged Atk DMG +30%", &S::amatsumiOn},
    {"katen", "Kanten Senmyou Blessing:Cryo DMG +18%", &S::katenOn},
};
const ToggleChip kConstellations[] = {
    {"ayakac4", "Constellation4: Enemy DEF -30%", &S::ayakac4On},
    {"ayakac6", "Constellation6: Charged Atk DMG +298%", &S::ayakac6On},
};

// A group other than Talents falls through to the constellations. Only the talent chips are given
// colours of their own.
std::vector<Node> options(OptionGroup group, const S& s, const Env& env) {
    if (group == OptionGroup::Talents) return toggleChips(s, env, kTalents, ChipColors{blue(), blue(200)});
    return toggleChips(s, env, kConstellations);
}

// The 4th hit and the charged attack land three times; their rows show one.
constexpr std::string_view kThrice = "% × 3)";

// Gives two tiles. The first is headed by the normal attack loop and holds the physical rows; the
// second is headed by the Cryo charged attack and holds the Cryo hits and plunges. The Cryo specs
// take their percentages from the fields without the cyro prefix and their three results from the
// fields with it.
std::vector<PanelItem> normalAttack(const S& s, const Env& env) {
    const Shades grey = greyBars();
    // These two locals hide the colour functions of the same names, so blue() as used in options
    // cannot be called in this body.
    const Shades blue = lightBlueBars();
    // clang-format off
    const AttackRowSpec cryo[] = {
        {"cyrohit1", "1-Hit Damage", &S::hit1dmgpercent, {&S::cyrohit1dmgnc, &S::cyrohit1dmgexp, &S::cyrohit1dmgc}, blue},
        {"cyrohit2", "2-Hit Damage", &S::hit2dmgpercent, {&S::cyrohit2dmgnc, &S::cyrohit2dmgexp, &S::cyrohit2dmgc}, blue},
        {"cyrohit3", "3-Hit Damage", &S::hit3dmgpercent, {&S::cyrohit3dmgnc, &S::cyrohit3dmgexp, &S::cyrohit3dmgc}, blue},
        {"cyrohit4", "4-Hit Damage", &S::hit4dmgpercent, {&S::cyrohit4dmgnc, &S::cyrohit4dmgexp, &S::cyrohit4dmgc}, blue,
         kThrice},
        {"cyrohit5", "5-Hit Damage", &S::hit5dmgpercent, {&S::cyrohit5dmgnc, &S::cyrohit5dmgexp, &S::cyrohit5dmgc}, blue},
        {"cyroplunge", "Plunge Damage", &S::plungedmgpercent,
         {&S::cyroplungedmgnc, &S::cyroplungedmgexp, &S::cyroplungedmgc}, blue},
        {"cyrolplunge", "Low Plunge Damage", &S::lplungedmgpercent,
         {&S::cyrolplungedmgnc, &S::cyrolplungedmgexp, &S::cyrolplungedmgc}, blue},
        {"cyrohplunge", "High Plunge Damage", &S::hplungedmgpercent,
         {&S::cyrohplungedmgnc, &S::cyrohplungedmgexp, &S::cyrohplungedmgc}, blue},
    };
    // clang-format on
    std::vector<DamageRow> physicalRows = genericRows(
        s, env, {.hits = 5, .hitCloses = {"", "", "", kThrice}, .shot = Generic::Charged, .shotClose = kThrice},
        grey);
    // Eight rows come out: five hits and three plunges. The charged attack is left out of the
    // array because it becomes the head of the tile.
    std::vector<DamageRow> cryoRows;
    for (const AttackRowSpec& r : cryo) cryoRows.push_back(attackRow(s, env, r));

    DamageRow combo = normalLoopRow(s, env, grey);
    // Built apart from the loop so that its label can still be changed before the row goes into
    // the tile.
    DamageRow senho = attackRow(s, env,
                                {"cyrochargedatk",
                                 "Charged Attack Damage",
                                 &S::chargedattackdmgpercent,
                                 {&S::cyrochargedatkdmgnc, &S::cyrochargedatkdmgexp, &S::cyrochargedatkdmgc},
                                 blue,
                                 kThrice});
    // attackRow has already made the translated label, so the extra word is put in front of the
    // finished text rather than into the spec, whose label is a lookup text.
    senho.label = env.tr("Senho") + senho.label;

    std::vector<PanelItem> out;
    out.push_back(tile(std::move(combo), std::move(physicalRows)));
    out.push_back(tile(std::move(senho), std::move(cryoRows)));
    return out;
}

// Pairs a hit with its Melt row. The Melt bars are light blue whatever colours the spec gives the
// hit itself.
PanelItem meltTile(const S& s, const Env& env, const AttackRowSpec& opts) {
    DamageRow own = attackRow(s, env, opts);
    // Reads `own`, so it must come before the move below; swapped, it would work from a moved-from
    // row.
    DamageRow melt = reactionRow(s, env, own, {.name = "Melt", .bars = lightBlueBars()});
    return tile(std::move(own), {std::move(melt)});
}

// A single tile: the skill's hit with Melt under it.
std::vector<PanelItem> skill(const S& s, const Env& env) {
    return {meltTile(s, env,
                     {"hyouka",
                      "Hyouka",
                      &S::hyoukadmgpercent,
                      {&S::hyoukadmgnc, &S::hyoukadmgexp, &S::hyoukadmgc},
                      lightBlueBars()})};
}

// The cutting and the bloom are separate tiles because each has its own damage fields and so needs
// its own Melt row.
std::vector<PanelItem> burst(const S& s, const Env& env) {
    return {meltTile(s, env,
                     {"soumetsucutting",
                      "Soumetsu(Cutting)",
                      &S::soumetsucuttingdmgpercent,
                      {&S::soumetsucuttingdmgnc, &S::soumetsucuttingdmgexp, &S::soumetsucuttingdmgc},
                      lightBlueBars()}),
            meltTile(s, env,
                     {"soumetsubloom",
                      "Soumetsu(Bloom)",
                      &S::soumetsubloomdmgpercent,
                      {&S::soumetsubloomdmgnc, &S::soumetsubloomdmgexp, &S::soumetsubloomdmgc},
                      lightBlueBars()})};
}

}  // namespace

// The functions above are local to this source and are reached only through the pointers given
// here. Designated initializers must keep the order in which KitView declares its members.
KitView ayakaView() {
    return {.character = "ayaka", .options = options, .normalAttack = normalAttack, .skill = skill, .burst = burst};
}

}  // namespace view::kits
