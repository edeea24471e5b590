#pragma once
// Moving a build in and out: the build-text import that every import button
// shares, and the red error snack bar the transfer actions report failures in.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "share/buildimport.h"
#include "share/message.h"
#include "view/node.h"
#include "view/services.h"

namespace view::transfer {

// Stores a checked build in one state update: the theme index (the character)
// first, then every key. One pass follows.
void applyBuild(Context& ctx, const share::CheckedBuild& build);

// Checks the whole text and applies it only when all of it is sound. Returns the
// reason it was refused (nothing changed then), or nullopt once applied.
std::optional<share::Message> setbuild(Context& ctx, std::string_view text);

// A file dialog's words in the player's language, with its title and its
// accept button's label (keys of the tables); it lists text files.
FileDialogWords fileDialogWords(const Env& env, std::string_view title, std::string_view accept);

// The question a save asks before it replaces a file (its keys "replace" and
// "keepfile"), and opening it: `answer` gets true once "Replace" is pressed,
// false when the dialog closes any other way. Asked again, it says what changed.
Node replaceQuestion(const Env& env, const ReplaceAsk& ask);
void askReplace(Context& ctx, const ReplaceAsk& ask, std::function<void(bool)> answer);

// The red snack bar "Error: " + message, the composed text looked up as one key
// first, else "Error: " and the message translated each on their own.
void showError(Context& ctx, const share::Message& message);
void showError(Context& ctx, const std::string& message);

}  // namespace view::transfer
