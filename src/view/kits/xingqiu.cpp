#include "view/kits/kit_view.h"

namespace view::kits {

// No options or rows of its own yet.
KitView xingqiuView() { return {.character = "xingqiu"}; }

}  // namespace view::kits
