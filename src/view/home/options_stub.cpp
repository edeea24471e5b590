// Stand-ins for the contents of the "Options Panel" sections: empty until the
// kit, weapon, set, buff and manual-adjustment layouts are written.
#include "view/home/slots.h"

namespace view::home {

std::vector<Node> talentOptions(const State&, const Env&) { return {}; }
std::vector<Node> constellationOptions(const State&, const Env&) { return {}; }
std::vector<Node> weaponOptions(const State&, const Env&) { return {}; }
std::vector<Node> artifactOptions(const State&, const Env&) { return {}; }
std::vector<Node> usualBuffs(const State&, const Env&) { return {}; }
std::vector<Node> manualAdjusts(const State&, const Env&) { return {}; }

}  // namespace view::home
