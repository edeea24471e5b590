#include "view/kits/kit_view.h"

namespace view::kits {

// No options or rows of its own yet.
KitView yoimiyaView() { return {.character = "yoimiya"}; }

}  // namespace view::kits
