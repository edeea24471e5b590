#pragma once
// Checked lookups of the compute pass. Each miss has one outcome, given here, so a
// level that is no key (or an imported value that slipped through) can never read
// out of range or carry a value over from an earlier pass.
#include <string_view>

#include "calc/data/characters.h"
#include "calc/kits/talents.h"
#include "calc/state/state.h"
#include "calc/table.h"

namespace calc::engine {

using S = MyHomePageState;

// A per-level table entry; a missing key counts as 0.
template <class V>
double levelValue(const Table<int, V>& t, int key) {
    const V* v = t.find(key);
    return v ? static_cast<double>(*v) : 0.0;
}

// An artifact main stat at (rarity, piece level); a missing entry counts as 0.
template <class V>
V mainStatValue(const MainStatTable<V>& t, int rarity, int level) {
    const V* v = find2(t, rarity, level);
    return v ? *v : V{};
}

// A base stat of the current character at its level. A miss (a level that is no
// key, a character no table lists) counts as the table's default: ER 100, CRIT
// Rate 5, CRIT DMG 50, everything else 0.
inline double baseStatValue(data::BaseStat table, const S& s) {
    if (auto v = data::baseStat(table, s.currentcharacter, s.level)) return *v;
    switch (table) {
    case data::BaseStat::ER: return 100.0;
    case data::BaseStat::CR: return 5.0;
    case data::BaseStat::CD: return 50.0;
    default: return 0.0;
    }
}

// A talent row's value; a missing row or a level outside 1..15 counts as 0. The
// shared stages find their rows once (function-local statics): the tables never change.
inline double talentValue(const kits::TalentRow* row, int level) { return row ? kits::talentAt(*row, level) : 0.0; }

inline double refinement(const S& s) { return static_cast<double>(s.weaponref); }
inline bool weaponIs(const S& s, std::string_view key) { return s.weapon == key; }
inline bool characterIs(const S& s, std::string_view key) { return s.currentcharacter == key; }

// The current character's row of the character table; fields of an unknown
// character read as empty texts and 0 energy.
inline std::string_view elementOf(const S& s) {
    const data::CharacterInfo* c = data::findCharacter(s.currentcharacter);
    return c ? c->element : std::string_view{};
}
inline std::string_view weaponTypeOf(const S& s) {
    const data::CharacterInfo* c = data::findCharacter(s.currentcharacter);
    return c ? c->wtype : std::string_view{};
}
inline int energyOf(const S& s) {
    const data::CharacterInfo* c = data::findCharacter(s.currentcharacter);
    return c ? c->energy : 0;
}

// p % of the character's base HP, base DEF and base ATK.
inline double ofBaseHp(const S& s, double p) { return s.lvlhp * p / 100; }
inline double ofBaseDef(const S& s, double p) { return s.lvldef * p / 100; }
inline double ofBaseAtk(const S& s, double p) { return s.basicatk * p / 100; }

}  // namespace calc::engine
