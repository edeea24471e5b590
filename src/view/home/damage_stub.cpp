// Stand-ins for the rows of the damage panels: empty until the kits' and the
// weapon procs' rows are written.
#include "view/home/slots.h"

namespace view::home {

std::vector<Node> normalAttackRows(const State&, const Env&) { return {}; }
std::vector<Node> weaponProcRows(const State&, const Env&) { return {}; }
std::vector<Node> skillRows(const State&, const Env&) { return {}; }
std::vector<Node> burstRows(const State&, const Env&) { return {}; }

}  // namespace view::home
