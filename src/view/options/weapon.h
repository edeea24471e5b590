#pragma once
// The "Weapon" section: the selected weapon's passive effects at the current
// refinement, with the chips that switch them and set their stacks.
#include <string>
#include <vector>

#include "view/options/chips.h"

namespace view::options {

struct WeaponGroup {
    std::string key;                // the weapon key ("unforged" also for memoryofdust)
    std::vector<ChipEntry> chips;   // effect, toggle and mode chips, first row
    std::vector<ChipEntry> counts;  // count chips, second row
};

// The groups to show, in the section's order: at most one per weapon key, plus
// any of the four flag-tested groups (amos, skywardharp, thunderingpulse,
// mistsplitterreforged) whose flag is on. Custom weapons and the weapons without
// passive options have none.
std::vector<WeaponGroup> weaponGroups(const S& s, const Env& env);

}  // namespace view::options
