#pragma once
// A community build card: the character's splash art, constellation, id,
// weapon with refinement and the two set images, with "Open Link" and "Copy
// Panel". The verified form adds the title, the info text and its marks.
#include "share/content_server.h"
#include "view/env.h"
#include "view/node.h"
#include "view/services.h"

namespace view::pages {

using share::content::DBuild;

// The card of a build for the all-builds strip and for the verified strip. A
// record whose character, either set or weapon is unknown (or absent) gets an
// empty 0 x 0 box instead.
Node buildPanelCard(const DBuild& b, const Env& env);
Node buildvPanelCard(const DBuild& b, const Env& env);

// "Copy Panel": the build text, unchanged, to the clipboard, then "Copied to
// your clipboard !".
void copyPanel(Context& ctx, const DBuild& b);
// "Open Link": the build's share link.
void openPanelLink(Context& ctx, const DBuild& b);

}  // namespace view::pages
