// Launcher of the sub-stat editor, the tap action of a piece's summary card.
#include <optional>
#include <string>

#include "calc/substats.h"
#include "view/columns/columns.h"
#include "view/dialogs/substat_editor.h"
#include "view/services.h"

namespace view {

void showSubStatEditor(Context& c, int piece) {
    if (piece < 1 || piece > calc::kSubStatPieces) {
        c.services().log("no sub-stat editor for piece " + std::to_string(piece));
        return;
    }
    c.openDialog([piece](const calc::MyHomePageState& s, const Env& env) { return subStatEditor(s, env, piece); },
                 // Every change is in the state already; a dismissal has no result,
                 // which the trigger ignores.
                 [](Context& under, const std::optional<std::string>& result) { under.setLabel(result); });
}

}  // namespace view
