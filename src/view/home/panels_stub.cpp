// Stand-ins for the stat panels: each an empty card under its own title, so the
// column shows its order until the panel layouts are written.
#include "view/home/frame.h"
#include "view/home/slots.h"

namespace view::home {

}  // namespace view::home
