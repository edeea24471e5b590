#pragma once
// The equipment pickers: the weapon of the current character's type, and the
// artifact set of slot A or slot B. A choice applies the catalog and closes the
// dialog with "user1", which reaches the rebuild trigger; a dismissal changes
// nothing.
#include <string>
#include <string_view>
#include <vector>

#include "calc/state/state.h"
#include "view/env.h"
#include "view/node.h"

namespace view {

class Context;

struct PickerOption {
    std::string key;   // weapon or set key, also the option node's key
    std::string name;  // English name, the translation key
};

// The weapons of one type in picker order, its custom weapon ("Custom", the type
// word as key) last; empty for a word that is no weapon type.
std::vector<PickerOption> weaponPickerOptions(std::string_view wtype);
// The twenty sets in picker order.
std::vector<PickerOption> setPickerOptions();

// Dialog layouts.
Node weaponPicker(const calc::MyHomePageState& s, const Env& env);
Node setPickerA(const calc::MyHomePageState& s, const Env& env);
Node setPickerB(const calc::MyHomePageState& s, const Env& env);

// Tap actions of the weapon card and the two set cards.
void showWeaponPicker(Context& c);
void showSetPickerA(Context& c);
void showSetPickerB(Context& c);

}  // namespace view
