#pragma once
// The enemy resistance table and the enemy-type menu.
#include <array>
#include <span>
#include <string_view>

namespace calc::data {

inline constexpr int kEnemyTypeCount = 113;

// Elements in the table's column order.
enum class ResElement { Physical, Pyro, Hydro, Dendro, Electro, Anemo, Cryo, Geo };
inline constexpr int kResElementCount = 8;

// Resistances in percent, by ResElement; 999 makes the enemy immune.
struct EnemyRes {
    std::array<int, kResElementCount> res;
    int operator[](ResElement e) const { return res[static_cast<int>(e)]; }
};

// The row of an enemy type. A type outside 1..113 (only a hand-edited build could carry
// one; the import refuses it) reads the row of type 1, never past the table.
const EnemyRes& enemyresmap(int enemyType);
bool isEnemyType(int enemyType);

struct EnemyMenuEntry {
    int type;
    std::string_view label;  // English; translated before it is shown
};
// The 113 entries of the enemy-type drop-down, in menu order (not type order).
std::span<const EnemyMenuEntry> enemymenu();

}  // namespace calc::data
