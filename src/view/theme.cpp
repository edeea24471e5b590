/*
 * Turns a theme index into a swatch and that swatch into six colours; the table is read only
 * behind the range check, so index -1 or 15 gives the blue theme instead of reading outside it.
 */
#include "view/theme.h"

namespace view {
namespace {

constexpr Swatch kSwatchByIndex[kThemeCount] = {
    Swatch::Blue,   Swatch::Red,    Swatch::Blue,  Swatch::Purple, Swatch::Red,
    Swatch::Blue,   Swatch::Brown,  Swatch::Green, Swatch::Brown,  Swatch::Purple,
    Swatch::Indigo, Swatch::Indigo, Swatch::Red,   Swatch::Indigo, Swatch::Indigo,
};

}  // namespace

bool isThemeIndex(int index) { return index >= 0 && index < kThemeCount; }

Swatch themeSwatch(int index) { return isThemeIndex(index) ? kSwatchByIndex[index] : Swatch::Blue; }

Theme themeFor(int index) {
    Swatch s = themeSwatch(index);
    return Theme{material(s, 500), material(s, 100), material(s, 700), kWhite, material(s, 500), grey(50)};
}

}  // namespace view
