#include "view/kits/kit_view.h"

namespace view::kits {

// No options or rows of its own yet.
KitView ayatoView() { return {.character = "ayato"}; }

}  // namespace view::kits
