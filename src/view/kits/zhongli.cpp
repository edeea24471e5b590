// Zhongli's talent options and his rows in the three damage panels.
#include "calc/format.h"
#include "view/handlers.h"
#include "view/home/bars.h"
#include "view/kits/kit_view.h"
#include "view/options/chips.h"

namespace view::kits {
namespace {

using options::ChipEntry;
using options::Press;

// Fills in a chip entry with the shared talent colours. Whether it looks selected and what a tap
// does are separate arguments, so a passive can be shown as on while its press only rebuilds.
ChipEntry talentChip(std::string key, const Env& env, std::string_view label, bool selected, Press press) {
    const ChipColors c = talentChipColors();
    return {.key = std::move(key),
            .label = env.tr(label),
            .selected = selected,
            .selectedColor = c.selected,
            .background = c.unselected,
            .press = press};
}

// There are controls for the talents group only; any other group gets an empty list.
std::vector<Node> options(OptionGroup group, const S& s, const Env& env) {
    if (group != OptionGroup::Talents) return {};
    // The slider takes its colours from the same source as the chips, so the two match.
    const ChipColors c = talentChipColors();
    // Both shield chips show and switch the one flag of the shield being up.
    Node jade = options::chipNode(talentChip("jadeshield", env, "Jade Shield:Enemy All res - 20%", s.zhonglieOn,
                                             Press::toggle(&S::zhonglieOn)));
    // It passes the same flag as the chip above for both display and tap, so pressing either one
    // changes how both are drawn.
    Node waves = options::chipNode(talentChip("resonantwaves", env,
                                              "Resonant Waves: When Jade Shield takes DMG + 5% Shield Strengh",
                                              s.zhonglieOn, Press::toggle(&S::zhonglieOn)));
    // In a narrow column the slider goes under its caption.
    Node stacks = wrap({text(env.tr("Resonant Waves Stack") + ": " + calc::fmt::integer(s.resonantwavesstacks),
                             TextStyle{kBlack, 15, 0, false, true})
                            .keyed("resonantwavesstackscaption"),
                        slider("resonantwavesstacks",
                               {.value = double(s.resonantwavesstacks),
                                .min = 1,
                                .max = 5,
                                .divisions = 30,
                                .active = c.selected,
                                .inactive = c.unselected},
                               handlers::sliderAction(&S::resonantwavesstacks))},
                       WrapStyle{0, 0, Align::Center});
    // No flag is stored for this passive: it is drawn as selected, and a tap asks for a rebuild
    // without switching a setting.
    Node dominance = options::chipNode(talentChip("dominanceofearth", env,
                                                  "Dominance of Earth: Zhongli deals bonus DMG based on Max HP", true,
                                                  Press::rebuild()));
    // The waves chip and its stack control share one wrapping row, so they stand side by side when
    // there is room and break within their own group when there is not. The whole layout is
    // returned as a single column node.
    return {
        column({std::move(jade), vgap(10),
                wrap({std::move(waves), std::move(stacks)}, WrapStyle{5, 5, Align::Center}).keyed("resonantwavesrow"),
                vgap(10), std::move(dominance)})};
}

// Yellow shades for the skill and burst rows; the normal attack panel uses grey instead.
Shades yellowBars() { return {yellow(600), yellow(700), yellow(800)}; }

// Wraps a finished row as a plain panel item. Only the row is set, so the kind stays at its
// default and no child rows are attached.
PanelItem rowItem(DamageRow r) {
    PanelItem item;
    item.row = std::move(r);
    return item;
}

// The tile is headed by the whole normal attack loop, with the six hits and the charged attack
// listed inside. Head and children share one set of grey shades.
std::vector<PanelItem> normalAttack(const S& s, const Env& env) {
    const Shades grey = greyBars();
    // Entries in hitCloses go by hit number: the first hit is labelled as landing twice and the
    // fifth four times. Inserting an entry would shift these marks to other hits.
    std::vector<DamageRow> children = genericRows(
        s, env,
        {.hits = 6, .hitCloses = {"% × 2)", "", "", "", "% × 4)"}, .shot = Generic::Charged, .shotClose = "% )"},
        grey);
    // The loop row is made by its own helper and not from the children, so editing their labels
    // leaves it as it is.
    DamageRow loop = normalLoopRow(s, env, grey);
    std::vector<PanelItem> out;
    out.push_back(tile(std::move(loop), std::move(children)));
    return out;
}

// Three attack rows come first, then the shield. Absorption is a single number without a talent
// percentage or the three result values, so it goes through lineItem and not attackRow.
std::vector<PanelItem> skill(const S& s, const Env& env) {
    // clang-format off
    const AttackRowSpec rows[] = {
        {"stonestelepress", "Stone Stele Press DMG", &S::stonestelepressdmgpercent,
         {&S::stonestelepressdmgnc, &S::stonestelepressdmgexp, &S::stonestelepressdmgc}, yellowBars()},
        {"stonestelehold", "Stone Stele Hold DMG", &S::stonesteleholddmgpercent,
         {&S::stonesteleholddmgnc, &S::stonesteleholddmgexp, &S::stonesteleholddmgc}, yellowBars()},
        {"resonance", "Resonance DMG", &S::resonancedmgpercent,
         {&S::resonancedmgnc, &S::resonancedmgexp, &S::resonancedmgc}, yellowBars()},
    };
    // clang-format on
    std::vector<PanelItem> out;
    // The panel follows the order of the table, one plain item for each entry.
    for (const AttackRowSpec& r : rows) out.push_back(rowItem(attackRow(s, env, r)));
    // One decimal read back in shortest form is the one-decimal text itself; the bar on the damage scale.
    out.push_back(lineItem(env, "jadeshieldabsorption", "Jade Shield Absorption",
                           calc::fmt::one(s.jadeshieldabsorption),
                           home::damageBarWidth(s.jadeshieldabsorption, s.dmgscale)));
    return out;
}

// A single row without reactions or a tile around it.
std::vector<PanelItem> burst(const S& s, const Env& env) {
    std::vector<PanelItem> out;
    out.push_back(rowItem(attackRow(s, env,
                                    {"planetbefall",
                                     "Planet Befall DMG",
                                     &S::planetbefalldmgpercent,
                                     {&S::planetbefalldmgnc, &S::planetbefalldmgexp, &S::planetbefalldmgc},
                                     yellowBars()})));
    return out;
}

}  // namespace

// Hands out the functions above under the key "zhongli". They are local to this source, so these
// pointers are the way to reach them.
KitView zhongliView() {
    return {.character = "zhongli", .options = options, .normalAttack = normalAttack, .skill = skill, .burst = burst};
}

}  // namespace view::kits
