/*
 * Applies a weapon choice to the state: the tables by level, the zeroed weapon stats and the
 * passive toggles. A constant table describes each weapon by its two curves and its toggles, and
 * selection walks that whole table, loading the match and switching off the toggles of the rest.
 * Tables and stats are reset before the walk, so nothing of the former weapon remains and a key
 * without a match ends up with empty bonuses. The same records feed the picker list and the lookup
 * by key.
 */
#include <array>

#include "calc/catalog/catalog.h"
#include "calc/data/weapon_curves.h"

namespace calc {
namespace {

using S = MyHomePageState;
using A = data::AtkCurve;
using C = data::SubCurve;

// The one state table a weapon's sub stat goes into.
enum class Sub { AtkPercent, DefPercent, ER, Physical, HpPercent, CR, CD, EM };

// What selecting the weapon writes to one of its toggles; when another key is
// selected every toggle of the weapon is switched off.
enum Write { On, Off, Keep };
// Ties a state toggle to what selection does to it. A null field marks an unused place in the
// record.
struct Passive {
    bool S::*field = nullptr;
    Write onSelect = On;
};

// All that selection needs to know about one weapon. The sub stat and its curve belong together:
// `sub` picks the table to fill and also whether the curve is read as whole numbers (EM) or as
// doubles. A toggle should appear in one record only, because the records that don't match switch
// their toggles off, and a later one would undo the write of the selected weapon.
struct WeaponRecord {
    WeaponEntry entry;
    A atk;
    Sub sub;
    C subCurve;
    Passive passives[2];  // unused slots have no field
};

// Picker order. `wolf` keeps its toggle on its own selection, so the user's choice
// survives picking it again; every other key switches it off.
// clang-format off
constexpr WeaponRecord kWeapons[] = {
    {{"amos", "bow", "Amos' Bow"}, A::A8, Sub::AtkPercent, C::S15, {{&S::amos1On, On}, {&S::amos2On, On}}},
    {{"skywardharp", "bow", "Skyward Harp"}, A::A9, Sub::CR, C::S2, {{&S::skywardharpOn, On}}},
    {{"thunderingpulse", "bow", "Thundering Pulse"}, A::A8, Sub::CD, C::S19, {{&S::thunderingpulse1On, On}, {&S::thunderingpulse2On, On}}},
    {{"prototypecrescent", "bow", "Prototype Crescent"}, A::A4, Sub::AtkPercent, C::S10, {{&S::prototypecrescentOn, On}}},
    {{"rust", "bow", "Rust"}, A::A5, Sub::AtkPercent, C::S11, {{&S::rustOn, On}}},
    {{"polarstar", "bow", "Polar Star"}, A::A8, Sub::CR, C::S6, {}},
    {{"aqua", "bow", "Aqua Simulacra"}, A::A6, Sub::CD, C::S21, {}},
    {{"hamayumi", "bow", "Hamayumi"}, A::A3, Sub::AtkPercent, C::S17, {}},
    {{"thestringless", "bow", "The Stringless"}, A::A4, Sub::EM, C::S22, {}},
    {{"theviridescenthunt", "bow", "The Viridescent Hunt"}, A::A4, Sub::CR, C::S4, {}},
    {{"elegyfortheend", "bow", "Elegy for the End"}, A::A8, Sub::ER, C::S17, {}},
    {{"favoniuswarbow", "bow", "Favonius Warbow"}, A::A3, Sub::ER, C::S18, {}},
    {{"sacrificialbow", "bow", "Sacrificial Bow"}, A::A7, Sub::ER, C::S5, {}},
    {{"mistsplitterreforged", "sword", "Mistsplitter Reforged"}, A::A9, Sub::CD, C::S12, {{&S::mistsplitter1On, On}, {&S::mistsplitter2On, On}}},
    {{"jadecutter", "sword", "Primordial Jade Cutter"}, A::A6, Sub::CR, C::S12, {{&S::jadecutterOn, On}}},
    {{"haran", "sword", "Haran Geppaku Futsu"}, A::A8, Sub::CR, C::S6, {}},
    {{"skywardblade", "sword", "Skyward Blade"}, A::A8, Sub::ER, C::S17, {{&S::skywardblade1On, On}, {&S::skywardblade2On, On}}},
    {{"amenomakageuchi", "sword", "Amenoma Kageuchi"}, A::A3, Sub::AtkPercent, C::S17, {{&S::amenomakageuchiOn, On}}},
    {{"blackclifflongsword", "sword", "Blackcliff Longsword"}, A::A7, Sub::CD, C::S8, {{&S::blackcliffOn, On}}},
    {{"theblacksword", "sword", "The Black Sword"}, A::A5, Sub::CR, C::S4, {{&S::theblackswordOn, On}}},
    {{"sacrificial", "sword", "Sacrificial Sword"}, A::A3, Sub::ER, C::S18, {}},
    {{"brokenpines", "claymore", "Song of Broken Pines"}, A::A10, Sub::Physical, C::S1, {{&S::brokenpinesOn, On}}},
    {{"redhorn", "claymore", "Redhorn Stonethresher"}, A::A6, Sub::CD, C::S21, {}},
    {{"wolf", "claymore", "Wolf's Gravestone"}, A::A8, Sub::AtkPercent, C::S15, {{&S::wolfOn, Keep}}},
    {{"sealord", "claymore", "Luxurious Sea-Lord"}, A::A3, Sub::AtkPercent, C::S17, {}},
    {{"serpent", "claymore", "Serpent Spine"}, A::A5, Sub::CR, C::S4, {}},
    {{"snowtomb", "claymore", "Snow-Tombed Starsilver"}, A::A7, Sub::Physical, C::S7, {}},
    {{"unforged", "claymore", "The Unforged"}, A::A8, Sub::AtkPercent, C::S15, {}},
    {{"skywardpride", "claymore", "Skyward Pride"}, A::A9, Sub::ER, C::S8, {}},
    {{"whiteblind", "claymore", "Whiteblind"}, A::A5, Sub::DefPercent, C::S16, {}},
    {{"engulfinglightning", "polearm", "Engulfing Lightning"}, A::A8, Sub::ER, C::S17, {{&S::engulfing1On, On}, {&S::engulfing2On, On}}},
    {{"skywardspine", "polearm", "Skyward Spine"}, A::A9, Sub::ER, C::S8, {{&S::skywardspine1On, On}, {&S::skywardspine2On, On}}},
    {{"catch", "polearm", "The Catch"}, A::A5, Sub::ER, C::S13, {}},
    {{"homa", "polearm", "Staff of Homa"}, A::A8, Sub::CD, C::S19, {}},
    {{"primordialjadewingedspear", "polearm", "Primordial Jade Winged-Spear"}, A::A9, Sub::CR, C::S2, {{&S::primordialjadewingedspear1On, On}, {&S::primordialjadewingedspear2On, Off}}},
    {{"deathmatch", "polearm", "Deathmatch"}, A::A3, Sub::CR, C::S9, {{&S::deathmatch1On, On}, {&S::deathmatch2On, Off}}},
    {{"dragonsbane", "polearm", "Dragon's Bane"}, A::A3, Sub::EM, C::S23, {{&S::dragonsbaneOn, On}}},
    {{"vortex", "polearm", "Vortex Vanquisher"}, A::A8, Sub::AtkPercent, C::S15, {}},
    {{"favoniuslance", "polearm", "Favonius Lance"}, A::A7, Sub::ER, C::S5, {}},
    {{"blacktassel", "polearm", "Black Tassel"}, A::A1, Sub::HpPercent, C::S14, {}},
    {{"dragonspine", "polearm", "Dragon Spine"}, A::A3, Sub::Physical, C::S20, {}},
    {{"crescentpike", "polearm", "Crescent Pike"}, A::A7, Sub::Physical, C::S7, {}},
    {{"whitetassel", "polearm", "White Tassel"}, A::A2, Sub::CR, C::S3, {}},
    {{"kagura", "catalyst", "Kagura's Verity"}, A::A8, Sub::CD, C::S19, {}},
    {{"memoryofdust", "catalyst", "Memory of Dust"}, A::A8, Sub::AtkPercent, C::S15, {}},
    {{"skywardatlas", "catalyst", "Skyward Atlas"}, A::A9, Sub::AtkPercent, C::S6, {}},
    {{"lostprayer", "catalyst", "Lost Prayer to the Sacred Winds"}, A::A8, Sub::CR, C::S6, {}},
    {{"widsith", "catalyst", "The Widsith"}, A::A5, Sub::CD, C::S17, {}},
};
// clang-format on

constexpr auto kEntries = [] {
    // The picker entries are copied out at compile time into static storage, so the spans and
    // pointers handed out below stay valid for the whole run.
    std::array<WeaponEntry, std::size(kWeapons)> entries{};
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = kWeapons[i].entry;
    return entries;
}();

// Maps a sub stat to the member table that holds it, as a pointer to member, so that loading and
// clearing share one mapping. EM has no place here because its table has another type than
// Table<int, double>; it yields null, and callers must handle EM before they dereference the
// result.
Table<int, double> S::*percentTable(Sub sub) {
    switch (sub) {
    case Sub::AtkPercent: return &S::weaponatkpercentmap;
    case Sub::DefPercent: return &S::weapondefpercentmap;
    case Sub::ER: return &S::weaponERpercentmap;
    case Sub::Physical: return &S::weaponPhysicalDMGpercentmap;
    case Sub::HpPercent: return &S::weaponHPpercentmap;
    case Sub::CR: return &S::weaponCRmap;
    case Sub::CD: return &S::weaponCDmap;
    case Sub::EM: break;
    }
    return nullptr;
}

// Fills the attack table and the one sub stat table of the weapon. The other sub stat tables
// aren't touched, so they must have been cleared beforehand.
void loadTables(S& s, const WeaponRecord& w) {
    s.weaponatkmap = data::weaponAtkCurve(w.atk);
    // EM has to be split off first: percentTable gives null for it, and applying that to the state
    // would be undefined behavior.
    if (w.sub == Sub::EM) s.weaponEMmap = data::weaponSubCurveInt(w.subCurve);
    else s.*percentTable(w.sub) = data::weaponSubCurve(w.subCurve);
}

void writePassives(S& s, const WeaponRecord& w, bool selected) {
    for (const Passive& p : w.passives) {
        if (!p.field) continue;
        // Deselection ignores onSelect, so even a Keep toggle is switched off here. On selection,
        // Keep writes nothing, while On and Off write true and false: choosing "deathmatch" sets
        // deathmatch1On and clears deathmatch2On, whatever they held before.
        if (!selected) s.*p.field = false;
        else if (p.onSelect != Keep) s.*p.field = p.onSelect == On;
    }
}

void resetTables(S& s) {
    s.weaponatkmap.clear();
    // The attack table gets a 0 for each weapon level instead of staying empty, so a custom weapon
    // still has an entry at these levels. The sub stat tables below are left empty.
    for (int lv : data::kWeaponLevels) s.weaponatkmap.set(lv, 0);
    for (Sub sub : {Sub::AtkPercent, Sub::DefPercent, Sub::ER, Sub::Physical, Sub::HpPercent, Sub::CR, Sub::CD})
        (s.*percentTable(sub)).clear();
    // Cleared on its own, since the loop above can only reach the tables percentTable knows.
    s.weaponEMmap.clear();
}

// Clears the weapon-derived numbers that belonged to the former weapon. Selection loads only
// tables and puts no new values into these fields.
void zeroWeaponStats(S& s) {
    for (double S::*f : {&S::weaponHPpercent, &S::weaponHPpercentstat, &S::weaponatkpercent, &S::weaponatkpercentstat,
                         &S::weapondefpercent, &S::weapondefpercentstat, &S::weaponERpercent, &S::weaponCR,
                         &S::weaponCD, &S::weaponPhysicalDMGpercent})
        s.*f = 0.0;
    // Kept apart from the loop, whose list holds pointers to double members only.
    s.weaponEM = 0;
}

}  // namespace

void weaponstatcontrol(MyHomePageState& s, std::optional<std::string_view> key) {
    // The field is plain text, so an absent key is kept as empty text (a custom weapon).
    s.weapon = std::string(key.value_or(std::string_view{}));
    // Both resets must come before the loop; run afterwards, they would wipe the tables just
    // loaded.
    resetTables(s);
    zeroWeaponStats(s);
    // The loop goes on after a match, because the weapons further down still need their toggles
    // cleared. Going from "rust" to "amos" matches the first record, and rustOn is switched off
    // only when its own record is reached.
    for (const WeaponRecord& w : kWeapons) {
        // The key is tested before it is read. Without a key no record is selected, so each listed
        // toggle ends up off.
        const bool selected = key && *key == w.entry.key;
        if (selected) loadTables(s, w);
        writePassives(s, w, selected);
    }
}

std::span<const WeaponEntry> weaponCatalog() { return kEntries; }

// Searches in picker order for an exact, case-sensitive match. The result points into the static
// array and is not the caller's to free; null means the key is no catalog weapon, which includes
// an empty key.
const WeaponEntry* findWeapon(std::string_view key) {
    for (const WeaponEntry& e : kEntries)
        if (e.key == key) return &e;
    return nullptr;
}

}  // namespace calc
