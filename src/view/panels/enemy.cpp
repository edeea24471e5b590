/*
 * Turns the enemy part of the calculator state into two cards and connects their controls back to
 * it. The first half builds plain lists, the drop-down's choices and the resistance columns; the
 * second half lays them out as nodes together with the two sliders. The layout code only reads the
 * state: changes are left to actions made from a pointer to the field concerned. The figures are
 * shown as the state holds them, with no arithmetic here.
 */
#include "view/panels/enemy.h"

#include <functional>
#include <limits>

#include "calc/data/enemies.h"
#include "calc/format.h"
#include "view/handlers.h"
#include "view/home/frame.h"
#include "view/home/slots.h"

namespace view::panels {

using S = calc::MyHomePageState;

// Each item's value stays the untranslated type, because that is what `enemytype` is matched
// against; translating it as well would lose the selection in other languages.
std::vector<Item> enemyTypeItems(const Env& env) {
    std::vector<Item> items;
    for (const calc::data::EnemyMenuEntry& e : calc::data::enemymenu()) items.push_back({e.type, env.tr(e.label)});
    return items;
}

std::vector<ResistanceEntry> resistanceEntries(const S& s, const Env& env) {
    struct ResColumn {
        const char* key;
        const char* name;
        Color color;
        long long S::*value;
    };
    // clang-format off
    const ResColumn kColumns[] = {
        {"physical", "Physical", kBlack, &S::enemyPhysicalresv},
        {"pyro", "Pyro", red(), &S::enemyPyroresv},
        {"hydro", "Hydro", blue(), &S::enemyHydroresv},
        {"dendro", "Dendro", green(), &S::enemyDendroresv},
        {"electro", "Electro", purple(), &S::enemyElectroresv},
        {"anemo", "Anemo", green(700), &S::enemyAnemoresv},
        {"cryo", "Cryo", blue(100), &S::enemyCryoresv},
        {"geo", "Geo", yellow(), &S::enemyGeoresv},
    };
    // clang-format on
    std::vector<ResistanceEntry> out;
    // The member pointer in each table row picks the field to read, so one loop serves all the
    // elements and the table's order becomes the order of the columns.
    for (const ResColumn& sp : kColumns) out.push_back({sp.key, env.tr(sp.name), sp.color, s.*sp.value});
    return out;
}

}  // namespace view::panels

namespace view::home {
Node enemyResistancePanel(const State& s, const Env& env) {
    // The box takes the room beside its label, so that the long names (three
    // differ only in their last words) show whole; the full name is its tooltip.
    constexpr float kRoomLeft = std::numeric_limits<float>::infinity();
    std::vector<Item> items = panels::enemyTypeItems(env);
    // The label has to be found before `items` is moved into the drop-down below. If no item
    // matches the stored type, it stays empty and so does the tooltip.
    std::string chosen;
    for (const Item& i : items)
        if (i.value == s.enemytype) chosen = i.label;
    Node typeRow = row(
        {text(env.tr("Enemytype") + ": ", TextStyle{kBlack, 15, 0, false, true}),
         dropDown("enemytype", std::move(items), s.enemytype, handlers::dropdownAction(&State::enemytype), kRoomLeft)
             .withHeight(50)
             .withTooltip(std::move(chosen))},
        FlexStyle{0, Align::Center, Align::Baseline});
    std::vector<Node> columns;
    for (const panels::ResistanceEntry& e : panels::resistanceEntries(s, env)) {
        columns.push_back(
            column({text(e.name, TextStyle{e.color, 15, 1.1f, false, true}),
                    text(calc::fmt::integer(e.value), TextStyle{kBlack, 30, 0, false, true}).keyed("value")},
                   FlexStyle{0, Align::Start, Align::Center})
                .keyed(e.key));
    }
    Node resistances =
        fitDown(row(std::move(columns), FlexStyle{15, Align::SpaceBetween, Align::Center})).keyed("resistances");
    return panelCard("enemyresistancepanel", env.tr("EnemyResistance Panel"),
                     {std::move(typeRow).keyed("enemytyperow"), std::move(resistances)});
}

Node enemyDefencePanel(const State& s, const Env& env) {
    // Each caption takes the room of its three-digit value, so that the slider
    // beside it stays put while it is dragged.
    auto sliderRow = [&](std::string key, const std::function<std::string(long long)>& caption, long long shown,
                         float lineHeight, int State::*field, double min) {
        // The slider's position is read from the same `field` its action is made from, so the
        // control cannot show one field and change another.
        SliderSpec opts;
        opts.value = s.*field;
        opts.min = min;
        opts.max = 100;
        opts.active = env.theme.primary;
        opts.inactive = env.theme.primaryLight;
        Node sl = slider(key, opts, handlers::sliderAction(field));
        // Measuring with 100 works because it is also the slider's maximum; a higher maximum would
        // need a wider sample here.
        Node label = text(caption(shown), TextStyle{kBlack, 15, lineHeight, false, true, Align::Center})
                         .asWideAs(caption(100))
                         .keyed("caption");
        return fitDown(row({std::move(label), std::move(sl)}, FlexStyle{0, Align::Center, Align::Center}))
            .keyed(key + "row");
    };
    const std::string level = env.tr("EnemyLv") + ": ", debuff = env.tr("EnemyDefenceDebuff") + "%: ";
    // The level slider starts at 1, the reduction slider at 0. The second caption shows
    // `enemydefdebuff` while its slider holds `enemydefinput`, so the number in the caption can
    // differ from the slider's position.
    return panelCard("enemydefencepanel", env.tr("EnemyDefence Panel"),
                     {sliderRow(
                          "enemylv", [&](long long v) { return level + calc::fmt::integer(v); }, s.enemylv, 1.1f,
                          &State::enemylv, 1),
                      sliderRow(
                          "enemydefinput", [&](long long v) { return debuff + calc::fmt::integer(v) + "%"; },
                          s.enemydefdebuff, 0, &State::enemydefinput, 0)});
}

}  // namespace view::home
