#include "view/kits/kit_view.h"

namespace view::kits {

// No options or rows of its own yet.
KitView ayakaView() { return {.character = "ayaka"}; }

}  // namespace view::kits
