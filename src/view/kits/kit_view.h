#pragma once
// The view side of a character kit: its option chips and its rows in the three
// damage panels. Each character supplies one KitView (src/view/kits/<key>.cpp);
// the home frame asks for the current character's through the functions below.
#include <span>
#include <string_view>
#include <vector>

#include "view/kits/damage_rows.h"

namespace view::kits {

enum class OptionGroup { Talents, Constellation };
enum class DamageCard { NormalAttack, Skill, Burst };

struct KitView {
    std::string_view character;
    // The controls of one group of the options panel.
    std::vector<Node> (*options)(OptionGroup group, const S& s, const Env& env) = nullptr;
    // The items of each damage panel, as data (tested as such); none: the panel is empty.
    using Items = std::vector<PanelItem> (*)(const S& s, const Env& env);
    Items normalAttack = nullptr;
    Items skill = nullptr;
    Items burst = nullptr;
};

// nullptr for a key that is no character (it shows nothing).
const KitView* findKitView(std::string_view character);
KitView ganyuView();
KitView yoimiyaView();
KitView ayakaView();
KitView raidenView();
KitView hutaoView();
KitView eulaView();
KitView ittoView();
KitView xiaoView();
KitView zhongliView();
KitView yaeView();
KitView ayatoView();
KitView xingqiuView();
KitView xianglingView();
KitView yelanView();
KitView tartagliaView();

// The current character's options and damage items; empty when it has none.
std::vector<Node> kitOptions(OptionGroup group, const S& s, const Env& env);
std::vector<PanelItem> kitDamageItems(DamageCard card, const S& s, const Env& env);
std::vector<Node> kitDamageRows(DamageCard card, const S& s, const Env& env);

// A filter chip that switches one flag; its label is also its tooltip.
struct ToggleChip {
    std::string_view key;
    std::string_view label;  // translation key
    bool S::*flag;
};
struct ChipColors {
    Color selected = 0;    // 0: the toolkit's default
    Color unselected = 0;  // 0: the toolkit's default
};
// Talent chips: amber, amber 200 when not selected.
ChipColors talentChipColors();
std::vector<Node> toggleChips(const S& s, const Env& env, std::span<const ToggleChip> chips, ChipColors colors = {});

// A tile: an attack's row with its children (reaction rows and the like) under it.
PanelItem tile(DamageRow row, std::vector<DamageRow> children = {});

}  // namespace view::kits
