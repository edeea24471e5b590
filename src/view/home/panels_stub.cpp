// Stand-ins for the stat panels: each an empty card under its own title, so the
// column shows its order until the panel layouts are written.
#include "view/home/frame.h"
#include "view/home/slots.h"

namespace view::home {

Node basicPanel(const State&, const Env& env) { return panelCard("basicpanel", env.tr("Basic Panel"), {}); }
Node critPanel(const State&, const Env& env) { return panelCard("critpanel", env.tr("Crit Panel"), {}); }
Node damageplusPanel(const State&, const Env& env) {
    return panelCard("damagepluspanel", env.tr("Damageplus Panel"), {});
}
Node reactionPanel(const State&, const Env& env) {
    return panelCard("reactionpanel", env.tr("Reaction Panel"), {});
}
Node enemyResistancePanel(const State&, const Env& env) {
    return panelCard("enemyresistancepanel", env.tr("EnemyResistance Panel"), {});
}
Node enemyDefencePanel(const State&, const Env& env) {
    return panelCard("enemydefencepanel", env.tr("EnemyDefence Panel"), {});
}
Node elementalReactionsPanel(const State&, const Env& env) {
    return panelCard("reactionspanel", env.tr("Elemental Reactions Panel"), {}, 1.1f);
}

}  // namespace view::home
