#pragma once
// The player-id dialog "Import from uid": the "UID:" field, the "import" button
// with its five-second countdown, a card for each showcased character the
// calculator knows, the help text and, once a showcase is in, the hint.
#include <cstddef>
#include <string>
#include <string_view>

#include "view/node.h"
#include "view/services.h"

namespace view {

// Opens the dialog over the home screen; `home` is the home page's context.
void showShowcaseDialog(Context& home);

// The field's text: its digits, at most ten of them.
std::string uidText(std::string_view typed);

// What the "import" button shows while it counts down.
Node showcasecountdown(int secondsLeft);

// A press of "import": sends the request for the typed id; the reply fills the
// slots (or shows why it failed) whether or not the dialog is still open. Only
// the reply to the newest press is taken.
void fetchshowcase(Context& home);

// A tap on the card of slot i: imports that character's artifacts, or shows why
// the entry cannot be imported and changes nothing.
void selectshowcaseslot(Context& ctx, std::size_t slot);

}  // namespace view
