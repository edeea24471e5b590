#pragma once
// The two enemy cards: "EnemyResistance Panel" (enemy type and its resistances
// after every reduction) and "EnemyDefence Panel" (enemy level, DEF reduction).
#include <string>
#include <vector>

#include "calc/state/state.h"
#include "view/env.h"
#include "view/node.h"

namespace view::panels {

// The enemy-type drop-down: every type once, in menu order, labels translated.
std::vector<Item> enemyTypeItems(const Env& env);

// One column of the resistance row.
struct ResistanceEntry {
    std::string key;
    std::string name;  // translated element name
    Color color = kBlack;
    long long value = 0;  // resistance after reductions, in percent
};
// Physical, Pyro, Hydro, Dendro, Electro, Anemo, Cryo, Geo.
std::vector<ResistanceEntry> resistanceEntries(const calc::MyHomePageState& s, const Env& env);

}  // namespace view::panels
