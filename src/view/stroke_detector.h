#pragma once
// The stroke-pattern detector as a piece of the screen: the child is laid out
// and used as usual while the drags over it feed the strokes in order, and the
// callback hears how a drag that followed the pattern came out (true the moment
// the last stroke is complete, false when the drag ends short of it).
#include <functional>
#include <string>

#include "gestures/gestures.h"
#include "view/node.h"
#include "view/services.h"

namespace view {

using DetectorCallback = std::function<void(Context&, bool)>;

// The strokes are this pass's own (every pass brings fresh ones); the position
// in the pattern and whether the drag still follows it are kept in the root
// under the key, which must therefore stay the same from pass to pass.
Node customGestureDetector(std::string key, Node child, gestures::Strokes strokes, DetectorCallback callback);

}  // namespace view
