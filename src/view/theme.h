#pragma once
// Fifteen light colour themes, one per character, by theme index.
#include "view/colors.h"

namespace view {

inline constexpr int kThemeCount = 15;
inline constexpr int kDefaultThemeIndex = 0;

struct Theme {
    Color primary;       // shade 500 of the swatch
    Color primaryLight;  // shade 100
    Color primaryDark;   // shade 700
    Color onPrimary;     // text and icons on the primary colour
    Color accent;
    Color background;  // the page's canvas
};

bool isThemeIndex(int index);
// The swatch of a theme index; the fallback theme (the toolkit's default, blue)
// for an index outside the table.
Swatch themeSwatch(int index);
Theme themeFor(int index);

}  // namespace view
