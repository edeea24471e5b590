// Stand-ins for the column contents until the column layouts are written.
#include "view/home/slots.h"

namespace view::home {

Node characterColumnContent(const State&, const Env&) { return column({}); }
Node equipmentColumnContent(const State&, const Env&) { return column({}); }

}  // namespace view::home
