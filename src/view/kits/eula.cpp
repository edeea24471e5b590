#include "view/kits/kit_view.h"

namespace view::kits {

// No options or rows of its own yet.
KitView eulaView() { return {.character = "eula"}; }

}  // namespace view::kits
