#pragma once
// Moving a build in and out: the build-text import that every import button
// shares, and the red error snack bar the transfer actions report failures in.
#include <optional>
#include <string>
#include <string_view>

#include "share/buildimport.h"
#include "share/message.h"
#include "view/services.h"

namespace view::transfer {

// Stores a checked build in one state update: the theme index (the character)
// first, then every key. One pass follows.
void applyBuild(Context& ctx, const share::CheckedBuild& build);

// Checks the whole text and applies it only when all of it is sound. Returns the
// reason it was refused (nothing changed then), or nullopt once applied.
std::optional<share::Message> setbuild(Context& ctx, std::string_view text);

// The red snack bar "Error: " + message, the composed text looked up as one key
// first, else "Error: " and the message translated each on their own.
void showError(Context& ctx, const share::Message& message);
void showError(Context& ctx, const std::string& message);

}  // namespace view::transfer
