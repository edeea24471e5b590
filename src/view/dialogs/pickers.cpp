/*
 * Builds the weapon and artifact set pickers from the catalog and opens them as dialogs. Pressing
 * an option writes its key into the state through the catalog's control functions, then closes the
 * dialog, and the result goes to setLabel of the context underneath. The weapon list follows the
 * current character's weapon type, while both set pickers offer the same list and differ in title
 * and slot letter.
 */
#include "view/dialogs/pickers.h"

#include <array>
#include <optional>

#include "calc/catalog/catalog.h"
#include "calc/data/characters.h"
#include "view/columns/parts.h"
#include "view/services.h"

namespace view {

using calc::MyHomePageState;

namespace {

// A type word has to match one of these exactly. Any other word gives an empty list, even without
// asking the catalog.
constexpr std::array<std::string_view, 5> kWeaponTypes = {"bow", "sword", "claymore", "polearm", "catalyst"};

// The value a choice closes its picker with.
const std::string kChosen = "user1";

// Picture in a rounded card beside the translated name; pressing the option runs
// `apply` on the state, then closes the picker with the choice's value.
template <class Apply>
Node option(const PickerOption& o, const Env& env, std::string_view picture, float boxHeight, float side, bool spread,
            Apply apply) {
    Node pic = parts::pictureCard(picture, side);
    Node name = text(env.tr(o.name), {.color = kBlack, .size = 20});
    Node line = spread ? row({std::move(pic), box(parts::sized(200, -1), std::move(name))},
                             {.main = Align::SpaceEvenly, .cross = Align::Center})
                       : row({std::move(pic), hgap(10), std::move(name)}, {.cross = Align::Center});
    // The width of 400 is fixed inside fitDown, so a narrow window scales picture and name
    // together instead of cutting the name off.
    return box(BoxStyle{}, fitDown(box(parts::sized(400, boxHeight), std::move(line))))
        .keyed(o.key)
        .onAction([key = o.key, apply](Context& c, const Value&) {
            // The state is changed before the close, so whatever the result sets off already finds
            // the new equipment. The key is captured as a copy because the option list it comes
            // from is gone once the layout is built.
            c.update([&](MyHomePageState& st) { apply(st, key); });
            c.close(kChosen);
        });
}

// The press action keeps slot as a view, so it must refer to text that outlives the dialog; the
// callers pass literals.
Node setPicker(const Env& env, std::string_view title, std::string_view slot) {
    std::vector<Node> options;
    for (const PickerOption& o : setPickerOptions())
        options.push_back(option(
            o, env, calc::data::artifactsetimage(o.key).value_or(""), 110, 100, false,
            [slot](MyHomePageState& st, const std::string& key) { calc::artifactstatcontrol(st, slot, key); }));
    return dialog(env.tr(title), std::move(options));
}

void passToRebuildTrigger(Context& under, const std::optional<std::string>& result) { under.setLabel(result); }

}  // namespace

std::vector<PickerOption> weaponPickerOptions(std::string_view wtype) {
    std::vector<PickerOption> out;
    for (std::string_view type : kWeaponTypes) {
        if (type != wtype) continue;
        for (const calc::WeaponEntry& w : calc::weaponCatalog())
            if (w.type == type) out.push_back({std::string(w.key), std::string(w.name)});
        // For "sword" the list is the catalog's swords in catalog order, then an entry with key
        // "sword" and name "Custom".
        out.push_back({std::string(type), "Custom"});
    }
    return out;
}

std::vector<PickerOption> setPickerOptions() {
    std::vector<PickerOption> out;
    for (const calc::SetEntry& e : calc::setCatalog()) out.push_back({std::string(e.key), std::string(e.name)});
    return out;
}

Node weaponPicker(const MyHomePageState& s, const Env& env) {
    const calc::data::CharacterInfo* info = calc::data::findCharacter(s.currentcharacter);
    std::vector<Node> options;
    // A current character that is not in the table leaves the dialog with its title and no
    // options.
    if (info)
        for (const PickerOption& o : weaponPickerOptions(info->wtype))
            options.push_back(
                option(o, env, calc::data::weaponimage(o.key).value_or(""), 150, 140, true,
                       [](MyHomePageState& st, const std::string& key) { calc::weaponstatcontrol(st, key); }));
    return dialog(env.tr("Select Weapon:"), std::move(options));
}

Node setPickerA(const MyHomePageState&, const Env& env) { return setPicker(env, "Select Artifact 2-Set A:", "A"); }

Node setPickerB(const MyHomePageState&, const Env& env) { return setPicker(env, "Select Artifact 2-Set B:", "B"); }

void showWeaponPicker(Context& c) { c.openDialog(weaponPicker, passToRebuildTrigger); }
void showSetPickerA(Context& c) { c.openDialog(setPickerA, passToRebuildTrigger); }
void showSetPickerB(Context& c) { c.openDialog(setPickerB, passToRebuildTrigger); }

}  // namespace view
