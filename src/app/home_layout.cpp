/*
 * Hands out view::buildHome as the home page's layout, without calling it here.
 */
#include "app/home_layout.h"

#include "view/home/home.h"

namespace app {

view::Layout homeLayout() { return view::buildHome; }

}  // namespace app
