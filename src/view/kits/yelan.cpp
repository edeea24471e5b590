#include "view/kits/kit_view.h"

namespace view::kits {

// No options or rows of its own yet.
KitView yelanView() { return {.character = "yelan"}; }

}  // namespace view::kits
