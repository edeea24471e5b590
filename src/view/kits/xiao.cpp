#include "view/kits/kit_view.h"

namespace view::kits {

// No options or rows of its own yet.
KitView xiaoView() { return {.character = "xiao"}; }

}  // namespace view::kits
