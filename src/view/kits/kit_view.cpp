/*
 * Turns the state's current character into option nodes and damage panel nodes. The home functions
 * each fix one group or card and pass it on; the kit functions then look up the character's
 * KitView and call the function stored there. Damage panels take two steps: the kit returns plain
 * PanelItem data, and layoutItems makes nodes of it. The chip and tile helpers are shared by the
 * kits themselves.
 */
#include "view/kits/kit_view.h"

#include "view/handlers.h"
#include "view/home/slots.h"

namespace view::kits {

const KitView* findKitView(std::string_view character) {
    // Built on the first call and kept for the rest of the program, so the pointers returned below
    // stay valid. A kit that is not listed here is never found, even if its view function exists.
    static const KitView kViews[] = {
        ganyuView(), yoimiyaView(), ayakaView(),     raidenView(),  hutaoView(),
        eulaView(),  ittoView(),    xiaoView(),      zhongliView(), yaeView(),
        ayatoView(), xingqiuView(), xianglingView(), yelanView(),   tartagliaView(),
    };
    for (const KitView& v : kViews)
        if (v.character == character) return &v;
    return nullptr;
}

std::vector<Node> kitOptions(OptionGroup group, const S& s, const Env& env) {
    const KitView* v = findKitView(s.currentcharacter);
    return v && v->options ? v->options(group, s, env) : std::vector<Node>{};
}

std::vector<PanelItem> kitDamageItems(DamageCard card, const S& s, const Env& env) {
    const KitView* v = findKitView(s.currentcharacter);
    if (!v) return {};
    // Stays null when the kit leaves a card out, as Xiao does with burst; the panel is then empty.
    KitView::Items items = nullptr;
    switch (card) {
    case DamageCard::NormalAttack: items = v->normalAttack; break;
    case DamageCard::Skill: items = v->skill; break;
    case DamageCard::Burst: items = v->burst; break;
    }
    return items ? items(s, env) : std::vector<PanelItem>{};
}

std::vector<Node> kitDamageRows(DamageCard card, const S& s, const Env& env) {
    return layoutItems(s, env, kitDamageItems(card, s, env));
}

ChipColors talentChipColors() { return {amber(), amber(200)}; }

std::vector<Node> toggleChips(const S& s, const Env& env, std::span<const ToggleChip> chips, ChipColors colors) {
    std::vector<Node> out;
    for (const ToggleChip& c : chips) {
        const std::string label = env.tr(c.label);
        // The same member pointer is read for the selected state and handed to the action, so a
        // chip cannot show one flag and be wired to another.
        Node n =
            chip(std::string(c.key), label,
                 ChipSpec{.selected = s.*c.flag, .choice = false, .tooltip = label, .selectedColor = colors.selected},
                 handlers::chipAction(c.flag));
        n.fg2 = colors.unselected;  // fill while not selected
        out.push_back(std::move(n));
    }
    // The result is one wrap node holding the chips, even for an empty span. Xingqiu's options
    // reach into its children, so keep this shape.
    return {wrap(std::move(out), WrapStyle{5, 5, Align::Center})};
}

PanelItem tile(DamageRow row, std::vector<DamageRow> children) {
    PanelItem item;
    item.kind = PanelItem::Kind::Tile;
    item.row = std::move(row);
    item.children = std::move(children);
    return item;
}

}  // namespace view::kits

namespace view::home {

std::vector<Node> talentOptions(const State& s, const Env& env) {
    return kits::kitOptions(kits::OptionGroup::Talents, s, env);
}
std::vector<Node> constellationOptions(const State& s, const Env& env) {
    return kits::kitOptions(kits::OptionGroup::Constellation, s, env);
}
std::vector<Node> normalAttackRows(const State& s, const Env& env) {
    return kits::kitDamageRows(kits::DamageCard::NormalAttack, s, env);
}
std::vector<Node> skillRows(const State& s, const Env& env) {
    return kits::kitDamageRows(kits::DamageCard::Skill, s, env);
}
std::vector<Node> burstRows(const State& s, const Env& env) {
    return kits::kitDamageRows(kits::DamageCard::Burst, s, env);
}

}  // namespace view::home
