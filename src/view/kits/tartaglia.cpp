// Tartaglia's rows in the three damage panels; he has no options of his own.
#include "calc/format.h"
#include "view/kits/kit_view.h"

namespace view::kits {
namespace {

// Mixes two sources in one tile: grey rows built by the shared helper for the six hits and the
// aimed shot, and blue rows listed here for the attacks that are his own.
std::vector<PanelItem> normalAttack(const S& s, const Env& env) {
    const Shades grey = greyBars();
    const Shades blue = blueBars();
    // clang-format off
    const AttackRowSpec own[] = {
        {"caim", "Charged Aim Shoot Damage", &S::tartagliacaimdmgpercent,
         {&S::tartagliacaimdmgnc, &S::tartagliacaimdmgexp, &S::tartagliacaimdmgc}, blue},
        {"riptideflash", "Riptide Flash Damage", &S::riptideflashdmgpercent,
         {&S::riptideflashdmgnc, &S::riptideflashdmgexp, &S::riptideflashdmgc}, blue, "% × 3)"},
        {"riptideburst", "Riptide Burst Damage", &S::riptideburstdmgpercent,
         {&S::riptideburstdmgnc, &S::riptideburstdmgexp, &S::riptideburstdmgc}, blue},
    };
    // clang-format on
    std::vector<DamageRow> body = genericRows(s, env, {.hits = 6, .shot = Generic::Aim}, grey);
    // Appended after the generic rows, so the six hits and the shot stay on top. The "% × 3)" of
    // Riptide Flash is a closing text for its label; the three result members are passed just like
    // those of its neighbours.
    for (const AttackRowSpec& r : own) body.push_back(attackRow(s, env, r));
    // The head row is built before body is moved into the tile; it does not depend on the body's
    // rows.
    return {tile(normalLoopRow(s, env, grey), std::move(body))};
}

// Builds one tile with nine children: the stance change, six hits, the charged attack and Riptide
// Slash, in that order. The last two are added outside the table, the charged one because its
// multiplier needs its own rounding.
std::vector<PanelItem> skill(const S& s, const Env& env) {
    const Shades blue = blueBars();
    // clang-format off
    const AttackRowSpec hits[] = {
        {"ragingtidestancechange", "Raging Tide Stance Change Damage", &S::ragingtidestancechangedmgpercent,
         {&S::ragingtidestancechangedmgnc, &S::ragingtidestancechangedmgexp, &S::ragingtidestancechangedmgc}, blue},
        {"ragingtidehit1", "1-Hit Damage", &S::ragingtidehit1dmgpercent,
         {&S::ragingtidehit1dmgnc, &S::ragingtidehit1dmgexp, &S::ragingtidehit1dmgc}, blue},
        {"ragingtidehit2", "2-Hit Damage", &S::ragingtidehit2dmgpercent,
         {&S::ragingtidehit2dmgnc, &S::ragingtidehit2dmgexp, &S::ragingtidehit2dmgc}, blue},
        {"ragingtidehit3", "3-Hit Damage", &S::ragingtidehit3dmgpercent,
         {&S::ragingtidehit3dmgnc, &S::ragingtidehit3dmgexp, &S::ragingtidehit3dmgc}, blue},
        {"ragingtidehit4", "4-Hit Damage", &S::ragingtidehit4dmgpercent,
         {&S::ragingtidehit4dmgnc, &S::ragingtidehit4dmgexp, &S::ragingtidehit4dmgc}, blue},
        {"ragingtidehit5", "5-Hit Damage", &S::ragingtidehit5dmgpercent,
         {&S::ragingtidehit5dmgnc, &S::ragingtidehit5dmgexp, &S::ragingtidehit5dmgc}, blue},
        {"ragingtidehit6", "6-Hit Damage", &S::ragingtidehit6dmgpercent,
         {&S::ragingtidehit6dmgnc, &S::ragingtidehit6dmgexp, &S::ragingtidehit6dmgc}, blue},
    };
    // clang-format on
    std::vector<DamageRow> body;
    // Keys such as ragingtidehit1 carry the stance's name, which keeps them apart from the keys of
    // other rows even though the labels, such as "1-Hit Damage", are general.
    for (const AttackRowSpec& r : hits) body.push_back(attackRow(s, env, r));
    // The charged attack's multiplier is shown to one decimal (261.28999999999996 as 261.3).
    DamageRow charged =
        attackRow(s, env,
                  {"ragingtidechargedatk",
                   "Charged Attack Damage",
                   nullptr,
                   {&S::ragingtidechargedatkdmgnc, &S::ragingtidechargedatkdmgexp, &S::ragingtidechargedatkdmgc},
                   blue});
    // The spec above passes nullptr in place of the multiplier member, so the multiplier text is
    // written here. It must be added before the row is moved into body on the next line. Giving
    // the spec a member as well would show the multiplier twice.
    charged.label += ":(" + calc::fmt::one(s.ragingtidechargedatkdmgpercent) + "%)";
    body.push_back(std::move(charged));
    // Pushed after the charged attack to keep it last in the tile; it shows its multiplier the
    // usual way, through the member in the spec.
    body.push_back(attackRow(s, env,
                             {"riptideslash",
                              "Riptide Slash Damage",
                              &S::riptideslashdmgpercent,
                              {&S::riptideslashdmgnc, &S::riptideslashdmgexp, &S::riptideslashdmgc},
                              blue}));
    // The head is a sum row: loopRow is given results but no multiplier member, unlike the
    // attackRow calls above.
    return {tile(loopRow(s, env, "ragingtidenatkall", "Raging Tide Normal Attack Damage",
                         {&S::ragingtidenatkalldmgnc, &S::ragingtidenatkalldmgexp, &S::ragingtidenatkalldmgc}, blue),
                 std::move(body))};
}

// Gives each attack a tile of its own with its Vaporize row under it, so three attacks make three
// tiles, in table order.
std::vector<PanelItem> burst(const S& s, const Env& env) {
    const Shades blue = blueBars();
    // clang-format off
    const AttackRowSpec attacks[] = {
        {"havocobliterationmelee", "Havoc:Obliteration Melee Damage", &S::havocobliterationmeleedmgpercent,
         {&S::havocobliterationmeleedmgnc, &S::havocobliterationmeleedmgexp, &S::havocobliterationmeleedmgc}, blue},
        {"havocobliterationranged", "Havoc:Obliteration Ranged Damage", &S::havocobliterationrangeddmgpercent,
         {&S::havocobliterationrangeddmgnc, &S::havocobliterationrangeddmgexp, &S::havocobliterationrangeddmgc},
         blue},
        {"riptideblast", "Riptide Blast Damage", &S::riptideblastdmgpercent,
         {&S::riptideblastdmgnc, &S::riptideblastdmgexp, &S::riptideblastdmgc}, blue},
    };
    // clang-format on
    std::vector<PanelItem> out;
    for (const AttackRowSpec& a : attacks) {
        DamageRow own = attackRow(s, env, a);
        // The reaction row is derived from own, so it has to be made while own is still intact;
        // the next line moves own away. Swapping the two would build the reaction from a
        // moved-from row.
        DamageRow vap = reactionRow(s, env, own, hydroVaporize());
        out.push_back(tile(std::move(own), {std::move(vap)}));
    }
    return out;
}

}  // namespace

// The options member is left out and stays null, which kitOptions answers with an empty list for
// both groups.
KitView tartagliaView() {
    return {.character = "tartaglia", .normalAttack = normalAttack, .skill = skill, .burst = burst};
}

}  // namespace view::kits
