#pragma once
// Weapon and artifact-set catalogs: they write tables, toggles and flags of the state.
#include <optional>
#include <span>
#include <string_view>

#include "calc/state/state.h"

namespace calc {

// Stores the key in `weapon`, rebuilds the nine weapon tables, zeroes the weapon-derived
// stats and writes the passive toggles. Any key (or none) is accepted: unknown keys
// and the type words are custom weapons with nothing.
void weaponstatcontrol(MyHomePageState& s, std::optional<std::string_view> key);

// Stores the set key into slot "A" or "B" (any other slot stores nothing), then derives
// all 35 set flags from the two slots.
void artifactstatcontrol(MyHomePageState& s, std::string_view slot, std::string_view setKey);

// Derives the 35 set flags from the two stored slots and stores no slot, so an
// imported slot value can never be taken for a slot letter.
void deriveSetFlags(MyHomePageState& s);

struct WeaponEntry {
    std::string_view key;
    std::string_view type;  // bow, sword, claymore, polearm, catalyst
    std::string_view name;  // the picker's option text
};
// The 48 catalog weapons in picker order.
std::span<const WeaponEntry> weaponCatalog();
const WeaponEntry* findWeapon(std::string_view key);

struct SetEntry {
    std::string_view key;
    std::string_view name;
};
// The 20 sets in picker order.
std::span<const SetEntry> setCatalog();

}  // namespace calc
