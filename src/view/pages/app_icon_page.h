#pragma once
// The launcher-icon page: the alternate icons side by side, a tap on one asks
// the platform to make it the launcher icon. The page never closes by itself.
#include <array>
#include <string>
#include <string_view>

#include "calc/state/state.h"
#include "view/env.h"
#include "view/node.h"

namespace view {

struct AppIconEntry {
    std::string_view key;    // what a tap sends
    std::string_view image;  // what the tile shows
};
// In the grid's order: left, then right.
inline constexpr std::array<AppIconEntry, 2> appiconmap{{
    {"icon1", "images/appicon/icon1.png"},
    {"icon2", "images/appicon/icon2.png"},
}};

// One square tile: the icon fills it (cropped to cover), with rounded corners
// and a light shadow; the whole tile is the tap target.
struct IconSelector {
    std::string image;
    std::string iconName;
    Node build(float side) const;
};

struct AppIconPage {
    Node build(const calc::MyHomePageState& s, const Env& env) const;
};

// The page's layout, for Context::openPage.
Node appIconPage(const calc::MyHomePageState& s, const Env& env);

}  // namespace view
