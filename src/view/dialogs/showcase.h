#pragma once
// The player-id dialog "Import from uid": the "UID:" field, the "import" button
// with its five-second countdown, a card for each showcased character the
// calculator knows, the help text and, once a showcase is in, the hint.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "share/showcase.h"
#include "view/node.h"
#include "view/services.h"

namespace view {

// Opens the dialog over the home screen; `home` is the home page's context.
void showShowcaseDialog(Context& home);

// The field's text: its digits, at most ten of them.
std::string uidText(std::string_view typed);
// The "UID:" field's change handler: keeps uidText of what was typed.
void updateuid(Context& ctx, std::string_view typed);

// What the "import" button shows while it counts down.
Node showcasecountdown(int secondsLeft);

// A press of "import": sends the request for the typed id; the reply fills the
// slots (or shows why it failed) whether or not the dialog is still open. Only
// the reply to the newest press is taken.
void fetchshowcase(Context& home);

// Imports entry `slot` of a stored showcase, shown with `slots`, in one state
// update (the theme index first). Returns why it was refused (nothing changed
// then), or nullopt once applied.
std::optional<share::Message> setpanelfromuid(Context& ctx, const share::ShowcaseSlots& slots, std::size_t slot,
                                              std::string_view showcasedata);

// A tap on the card of slot i: setpanelfromuid with what the state holds, or the
// red snack bar that says why the entry cannot be imported.
void selectshowcaseslot(Context& ctx, std::size_t slot);

}  // namespace view
