/*
 * Holds two constant tables about enemies, one of resistances and one of menu labels, tied
 * together by the enemy type number. A menu entry supplies a type, and enemyresmap turns that type
 * into a row of eight resistances by subtracting one. The resistance table is therefore bound to
 * type order, while the menu may be sorted freely because each entry carries its type. States of
 * one enemy, such as normal and stunned, are separate types with their own rows. Both tables take
 * their size from kEnemyTypeCount and are handed out by reference or span, without copying.
 */
#include "calc/data/enemies.h"

namespace calc::data {
namespace {

// Enemy resistances by type (index = type - 1): physical, pyro, hydro, dendro,
// electro, anemo, cryo, geo. 999 means immune.
const EnemyRes kEnemyRes[kEnemyTypeCount] = {
    {{10, 10, 10, 10, 10, 10, 10, 10}},          // 1
    {{70, 10, 10, 10, 10, 10, 10, 10}},          // 2
    {{-20, 10, 10, 10, 10, 10, 10, 10}},         // 3
    {{10, 10, 10, 10, 10, 999, 999, 10}},        // 4
    {{10, 999, 10, 10, 10, 10, 10, 10}},         // 5
    {{10, 10, 999, 10, 10, 10, 10, 10}},         // 6
    {{10, 10, 10, 999, 10, 10, 10, 10}},         // 7
    {{10, 10, 10, 10, 999, 10, 10, 10}},         // 8
    {{10, 10, 10, 10, 10, 999, 10, 10}},         // 9
    {{10, 10, 10, 10, 10, 10, 999, 10}},         // 10
    {{10, 10, 10, 10, 10, 10, 10, 999}},         // 11
    {{30, 10, 10, 10, 10, 10, 10, 10}},          // 12
    {{10, 50, 10, 10, 10, 10, 10, 10}},          // 13
    {{10, 10, 50, 10, 10, 10, 10, 10}},          // 14
    {{10, 10, 10, 50, 10, 10, 10, 10}},          // 15
    {{10, 10, 10, 10, 10, 50, 10, 10}},          // 16
    {{10, 10, 10, 10, 10, 10, 10, 50}},          // 17
    {{50, 10, 10, 10, 10, 10, 10, 70}},          // 18
    {{50, 10, 10, 10, 10, 10, 10, 10}},          // 19
    {{35, 75, 35, 35, 35, 35, 35, 35}},          // 20
    {{35, 35, 35, 35, 35, 35, 75, 35}},          // 21
    {{10, 50, 10, 10, 10, 10, 10, 10}},          // 22
    {{10, 10, 10, 10, 10, 10, 50, 10}},          // 23
    {{-20, 10, 10, 10, 10, 10, 10, 10}},         // 24
    {{80, 110, 110, 110, 110, 110, 110, 110}},   // 25
    {{-20, 50, 10, 10, 10, 10, 10, 10}},         // 26
    {{-20, 10, 10, 10, 50, 10, 10, 10}},         // 27
    {{30, 10, 10, 10, 10, 10, 10, 50}},          // 28
    {{10, 10, 10, 10, 10, 10, 10, 10}},          // 29
    {{10, 10, 10, 10, 999, 10, 10, 10}},         // 30
    {{10, 10, 10, 10, 10, 999, 10, 10}},         // 31
    {{10, 10, 10, 10, 10, 10, 10, 999}},         // 32
    {{130, 170, 110, 110, 110, 110, 110, 110}},  // 33
    {{130, 110, 110, 110, 110, 110, 170, 110}},  // 34
    {{30, 70, 10, 10, 10, 10, 10, 10}},          // 35
    {{30, 10, 10, 10, 10, 10, 70, 10}},          // 36
    {{10, 10, 10, 10, 10, 10, 10, 10}},          // 37
    {{35, 35, 35, 35, 75, 35, 35, 35}},          // 38
    {{10, 10, 10, 10, 50, 10, 10, 10}},          // 39
    {{-20, 10, 10, 10, 10, 10, 50, 10}},         // 40
    {{10, 10, 10, 10, 10, 10, 10, 10}},          // 41
    {{10, 10, 10, 10, 10, 10, 10, 10}},          // 42
    {{10, 10, 10, 10, 10, 999, 10, 10}},         // 43
    {{-50, 10, 10, 10, 50, 10, 10, 10}},         // 44
    {{-50, 10, 50, 10, 10, 10, 10, 10}},         // 45
    {{-50, 10, 10, 10, 10, 10, 50, 10}},         // 46
    {{30, 10, 10, 10, 10, 10, 10, 50}},          // 47
    {{50, 10, 10, 10, 10, 10, 30, 10}},          // 48
    {{10, 10, 10, 10, 10, 10, 999, 10}},         // 49
    {{10, 10, 999, 10, 10, 10, 10, 10}},         // 50
    {{10, 999, 10, 10, 10, 10, 10, 10}},         // 51
    {{15, 10, 999, 10, 10, 10, 10, 10}},         // 52
    {{10, 10, 10, 10, 10, 10, 10, 10}},          // 53
    {{30, 10, 10, 10, 10, 10, 10, 10}},          // 54
    {{30, 10, 10, 10, 10, 10, 10, 10}},          // 55
    {{50, 10, 10, 10, 10, 10, 10, 10}},          // 56
    {{50, 10, 10, 10, 10, 10, 10, 10}},          // 57
    {{70, 10, 10, 10, 10, 10, 10, 10}},          // 58
    {{20, -40, -40, -40, -40, -40, -40, -40}},   // 59
    {{-20, 10, 10, 10, 10, 10, 10, 10}},         // 60
    {{-20, 10, 10, 10, 10, 10, 10, 10}},         // 61
    {{-20, 10, 50, 10, 10, 10, 10, 10}},         // 62
    {{10, 10, 10, 10, 10, 999, 10, 10}},         // 63
    {{10, 10, 10, 10, 10, 10, 10, 999}},         // 64
    {{10, 10, 999, 10, 10, 10, 10, 10}},         // 65
    {{15, -40, 999, 15, 15, 15, 15, 15}},        // 66
    {{15, 15, 999, 15, -40, 15, 15, 15}},        // 67
    {{15, 15, 999, 15, 15, 15, -40, 15}},        // 68
    {{15, -40, 999, 15, 15, 15, 15, 15}},        // 69
    {{15, 15, 999, 15, 15, 15, 15, -40}},        // 70
    {{15, 15, 999, 15, 15, 15, 15, -40}},        // 71
    {{15, 15, 999, 15, 15, 15, -40, 15}},        // 72
    {{15, 15, 999, 15, -40, 15, 15, 15}},        // 73
    {{70, 10, 10, 10, 10, 10, 10, 10}},          // 74
    {{10, 999, 10, 10, 10, 10, 10, 10}},         // 75
    {{10, 10, 999, 10, 10, 10, 10, 10}},         // 76
    {{10, 10, 10, 999, 10, 10, 10, 10}},         // 77
    {{10, 10, 10, 10, 999, 10, 10, 10}},         // 78
    {{10, 10, 10, 10, 10, 999, 10, 10}},         // 79
    {{10, 10, 10, 10, 10, 10, 999, 10}},         // 80
    {{10, 10, 10, 10, 10, 10, 10, 999}},         // 81
    {{10, 10, 10, 10, 999, 10, 10, 10}},         // 82
    {{30, 10, 30, 10, 10, 10, 10, 10}},          // 83
    {{30, 10, 10, 10, 30, 10, 10, 10}},          // 84
    {{30, 10, 10, 10, 10, 10, 30, 10}},          // 85
    {{10, 10, 10, 10, 999, 10, 10, 10}},         // 86
    {{25, 25, 25, 25, 25, 25, 25, 25}},          // 87
    {{25, 25, 25, 25, 25, 25, 25, -20}},         // 88
    {{20, 20, 20, 20, 20, 20, 20, 20}},          // 89
    {{20, 20, 20, 20, 20, 20, 20, -10}},         // 90
    {{25, 25, 25, 25, 25, 25, 25, 25}},          // 91
    {{25, 25, 25, 25, 25, 25, 25, -40}},         // 92
    {{20, 20, 20, 20, 20, 20, 20, 20}},          // 93
    {{20, 20, 20, 20, -10, 20, 20, 20}},         // 94
    {{25, 25, 25, 25, 25, 25, 25, 25}},          // 95
    {{25, 25, 25, 25, -40, 25, 25, 25}},         // 96
    {{0, 0, 50, 0, 0, 0, 0, 0}},                 // 97
    {{-30, -30, 20, -30, -30, -30, -30, -30}},   // 98
    {{0, 0, 0, 0, 50, 0, 0, 0}},                 // 99
    {{-50, -50, -50, -50, 0, -50, -50, -50}},    // 100
    {{0, 0, 70, 0, 70, 0, 0, 0}},                // 101
    {{10, 10, 10, 10, 10, 10, 50, 10}},          // 102
    {{10, 70, 10, 10, 10, 10, 10, 10}},          // 103
    {{10, 10, 10, 10, 10, 10, 10, 10}},          // 104
    {{210, 210, 210, 210, 210, 210, 210, 210}},  // 105
    {{-50, -50, -50, -50, -50, -50, -50, -50}},  // 106
    {{40, 10, 10, 10, 10, 10, 10, 70}},          // 107
    {{30, 10, 20, 10, 10, 10, 10, 10}},          // 108
    {{30, 10, 10, 10, 20, 10, 10, 10}},          // 109
    {{30, 10, 10, 10, 10, 10, 20, 10}},          // 110
    {{30, 10, 30, 10, 10, 10, 10, 10}},          // 111
    {{30, 10, 10, 10, 10, 10, 30, 10}},          // 112
    {{30, 30, 10, 10, 10, 10, 10, 10}},          // 113
};

// Lists each type from 1 to 113 exactly once, so each resistance row can be reached from the menu.
// The number links the tables: "Ruin Grader" is the third entry but has type 74, so its
// resistances are in kEnemyRes[73], with 70 physical and 10 for the rest. A new enemy needs a
// larger kEnemyTypeCount, a row at the end of kEnemyRes and an entry here. If the count grows
// alone, the missing places are filled with zeros: a row of 0 resistances, and a menu entry of
// type 0 with an empty label, which isEnemyType rejects.
const EnemyMenuEntry kEnemyMenu[kEnemyTypeCount] = {
    {1, "Hilichurl"},
    {2, "Ruin Guard"},
    {74, "Ruin Grader"},
    {3, "Treasure Hoarder"},
    {4, "Andrius, Dominator of Wolves"},
    {5, "Pyro Slime"},
    {75, "Large Pyro Slime"},
    {6, "Hydro Slime"},
    {76, "Large Hydro Slime"},
    {7, "Dendro Slime"},
    {77, "Large Dendro Slime"},
    {8, "Electro Slime"},
    {78, "Large Electro Slime"},
    {9, "Anemo Slime"},
    {79, "Large Anemo Slime"},
    {10, "Cryo Slime"},
    {80, "Large Cryo Slime"},
    {11, "Geo Slime"},
    {81, "Large Geo Slime"},
    {82, "Mutant Electro Slime"},
    {12, "Mitachurl"},
    {13, "Pyro Samachurl"},
    {14, "Hydro Samachurl"},
    {15, "Dendro Samachurl"},
    {16, "Anemo Samachurl"},
    {17, "Geo Samachurl"},
    {18, "Stonehide Lawachurl"},
    {19, "Ruin Hunter"},
    {20, "Pyro Whopperflower"},
    {21, "Cryo Whopperflower"},
    {38, "Electro Whopperflower"},
    {22, "Pyro Whopperflower(Stunned)"},
    {23, "Cryo Whopperflower(Stunned)"},
    {39, "Electro Whopperflower(Stunned)"},
    {24, "Fatui Skirmisher"},
    {25, "Fatui Skirmisher(Shielded)"},
    {26, "Fatui Pyro Agent"},
    {27, "Fatui Electro Cicin Mage"},
    {40, "Fatui Cryo Cicin Mage"},
    {28, "Geovishap Hatchling"},
    {29, "Abyss Mage"},
    {41, "Abyss Heralds"},
    {42, "Abyss Lectors"},
    {30, "Electro Hypostasis"},
    {31, "Anemo Hypostasis"},
    {32, "Geo Hypostasis"},
    {49, "Cryo Hypostasis"},
    {50, "Hydro Hypostasis"},
    {51, "Pyro Hypostasis"},
    {33, "Pyro Regisvine"},
    {34, "Cryo Regisvine"},
    {35, "Pyro Regisvine(Stunned)"},
    {36, "Cryo Regisvine(Stunned)"},
    {37, "Dvalin"},
    {43, "Eye of the Storm"},
    {44, "Electro Cicin"},
    {45, "Hydro Cicin"},
    {46, "Cryo Cicin"},
    {47, "Primo Geovishap"},
    {48, "The Great Snowboar King"},
    {52, "Rhodeia of Loch"},
    {53, "Maguu Kenki"},
    {54, "Ruin Cruiser"},
    {55, "Ruin Destroyer"},
    {56, "Ruin Defender"},
    {57, "Ruin Scout"},
    {58, "Perpetual Mechanical Array"},
    {59, "Perpetual Mechanical Array(Stunned)"},
    {60, "Nobushi"},
    {61, "Kairagi"},
    {62, "Fatui Mirror Maiden"},
    {63, "Anemo Specter"},
    {64, "Geo Specter"},
    {65, "Hydro Specter"},
    {66, "Hydro Mimic Boar"},
    {67, "Hydro Mimic Crane"},
    {68, "Hydro Mimic Crab"},
    {69, "Hydro Mimic Ferret"},
    {70, "Hydro Mimic Finch"},
    {71, "Hydro Mimic Frog"},
    {72, "Hydro Mimic Mallard"},
    {73, "Hydro Mimic Raptor"},
    {83, "Primordial Bathysmal Vishap"},
    {84, "Bolteater Bathysmal Vishap"},
    {85, "Rimebiter Bathysmal Vishap"},
    {108, "Primordial Bathysmal Vishap Hatchling"},
    {109, "Bolteater Bathysmal Vishap Hatchling"},
    {110, "Rimebiter Bathysmal Vishap Hatchling"},
    {86, "Thunder Manifestation"},
    {87, "Golden Wolflord(Normal)"},
    {88, "Golden Wolflord(Elemental Devourer)"},
    {89, "Rockfond Rifthound Whelp(Normal)"},
    {90, "Rockfond Rifthound Whelp(Elemental Devourer)"},
    {91, "Rockfond Rifthound(Normal)"},
    {92, "Rockfond Rifthound(Elemental Devourer)"},
    {93, "Thundercraven Rifthound Whelp(Normal)"},
    {94, "Thundercraven Rifthound Whelp(Elemental Devourer)"},
    {95, "Thundercraven Rifthound(Normal)"},
    {96, "Thundercraven Rifthound(Elemental Devourer)"},
    {97, "Childe Phase1(Normal)"},
    {98, "Childe Phase1(Stunned)"},
    {99, "Childe Phase2(Normal)"},
    {100, "Childe Phase2(Stunned)"},
    {101, "Childe Phase3"},
    {102, "La Signora Phase1"},
    {103, "La Signora Phase2"},
    {104, "Magatsu Mitake Narukami no Mikoto(Normal)"},
    {105, "Magatsu Mitake Narukami no Mikoto(Baleful Shadowlord)"},
    {106, "Magatsu Mitake Narukami no Mikoto(Stunned)"},
    {107, "Azhdaha"},
    {111, "Shadowy Husk: Line Breaker"},
    {112, "Shadowy Husk: Defender"},
    {113, "Shadowy Husk: Standard Bearer"},
};

}  // namespace

// Both ends are included: 1 and 113 pass, while 0, 114 and negative numbers fail. The lower bound
// is 1 because types count from one, although the arrays count from zero. enemyresmap relies on
// this test for its index, so the range accepted here must not be wider than kEnemyRes. Code that
// has to tell a real type from a bad one must ask here first, since enemyresmap answers for both.
// The upper bound follows kEnemyTypeCount, so it moves with the tables when enemies are added.
bool isEnemyType(int enemyType) { return enemyType >= 1 && enemyType <= kEnemyTypeCount; }

// The subtraction runs only for a valid type, so the index stays within 0 to 112 and even the
// smallest int cannot overflow. Type 58 reads kEnemyRes[57], with 70 physical and 10 for the rest;
// its stunned form, type 59, reads the next row, with 20 and -40. Type 0 or 114 reads index 0,
// which is 10 throughout and looks like any ordinary row. Values come back as stored, including
// negative ones and the 999 marker. A value over 100 does not by itself mean immune: type 33 has
// 110, 130 and 170, and type 105 has 210 throughout.
const EnemyRes& enemyresmap(int enemyType) { return kEnemyRes[isEnemyType(enemyType) ? enemyType - 1 : 0]; }

// A position in this span is not an enemy type. "Hydro Slime" has type 6 but stands at index 7,
// because "Ruin Grader" and "Large Pyro Slime" come before it with types 74 and 75. A chosen
// position must be turned into a type by reading the entry's type field, and the way back, from a
// type to its position, needs a search. The span views the static table, so it stays valid for the
// whole run, and its length is kEnemyTypeCount.
std::span<const EnemyMenuEntry> enemymenu() { return kEnemyMenu; }

}  // namespace calc::data
