#pragma once
// The home page's layout function.
#include "view/services.h"

namespace app {

view::Layout homeLayout();

}  // namespace app
