// Launcher of the sub-stat editor, the tap action of a piece's summary card.
// The editor dialog itself is not built yet: until it is, the tap only says so
// on the console and changes nothing.
#include <string>

#include "view/columns/columns.h"
#include "view/services.h"

namespace view {

void showSubStatEditor(Context& c, int piece) {
    c.services().log("sub-stat editor of piece " + std::to_string(piece) + " is not available yet");
}

}  // namespace view
