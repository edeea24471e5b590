#pragma once
// The home screen's frame: page, app bar, drawer, the responsive grid with its
// five cells, the column frames, the Options Panel, the damage cards, the tool
// area and the floating "Panel Analysis" button. Pure functions of the state and
// the Env; the contents of the columns come from slots.h.
#include <string>
#include <string_view>
#include <vector>

#include "calc/state/state.h"
#include "view/env.h"
#include "view/home/home.h"
#include "view/node.h"
#include "view/services.h"

namespace view::home {

// The build's settings the layout was given (the defaults when none).
const BuildSettings& buildSettings(const Env& env);

// The window height minus 200 when that is more than 800, else 800.
double columnheight(const Env& env);

// Room the floating button takes at the foot of the page: its size and its 16 margin.
inline constexpr float kFloatingButtonRoom = 56 + 16;

// Spans of the grid's cells, in tier order (extra small .. extra large).
inline constexpr Spans kColumnSpans{12, 12, 12, 3, 3};
inline constexpr Spans kToolAreaSpans{12, 12, 12, 6, 6};

// Every panel: white at 80 % on a 10-rounded box with padding and margin 10,
// its title (selectable, 20 points), a 10-high gap, then its rows.
Node panelCard(std::string key, std::string title, Children rows, float titleLineHeight = 0);

// The characters whose burst panel is left out.
bool hasBurstPanel(std::string_view character);

Node homeAppBar(const calc::MyHomePageState& s, const Env& env);
Node homeDrawer(const calc::MyHomePageState& s, const Env& env);
Node homeGrid(const calc::MyHomePageState& s, const Env& env);
Node statsColumn(const calc::MyHomePageState& s, const Env& env);
Node optionsPanel(const calc::MyHomePageState& s, const Env& env);
Node damageColumn(const calc::MyHomePageState& s, const Env& env);
Node toolArea(const calc::MyHomePageState& s, const Env& env);

// Drawer actions.
// Writes the key into `currentcharacter` and makes its theme index current.
void selectcharacter(Context& ctx, const std::string& key, int themeIndex);
void setlanguage(Context& ctx, const Locale& locale);
// Opens the (translated) address of the maker's web site.
void openofficialwebsite(Context& ctx);

}  // namespace view::home
