#pragma once
// Sharing a build: the upload behind "Share Build" (view::home::sharebuild) and
// the "Share Link:" dialog that shows the new record's link, and the share link
// the community build cards open as well.
#include <optional>
#include <string>
#include <string_view>

#include "view/env.h"
#include "view/node.h"
#include "view/services.h"

namespace view {

// Why the website setting gives no share link (share/address.h, addressFault:
// its scheme, host and port are not a web site's), in the player's words; the
// dialog and the build cards say it in red instead of a link.
std::optional<std::string> noShareLink(const Env& env);

// The web site's root address (the setting's scheme, host and port) followed
// by "/build.html?id=": one key of the
// translation lookup, so a table may give another prefix.
std::string shareLinkPrefix(const Env& env);
// The translated prefix followed by the id, unchanged.
std::string shareLink(const Env& env, std::string_view id);
// Opens the share link of an id; one that cannot be opened goes to the console
// as "Could not launch" followed by the translation of " " + prefix and the id,
// and the red bar says why (content::openLink).
void openShareLink(Context& ctx, std::string_view id);

// The dialog's layout for an id, and opening it over the current screen (its
// result, always none, goes to the rebuild trigger).
Node shareDialog(const Env& env, const std::string& id);
void showShareDialog(Context& ctx, const std::string& id);

}  // namespace view
