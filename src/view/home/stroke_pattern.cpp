// The hidden unreleased-content mode: a pattern of three strokes drawn over the
// panel grid in one drag switches it on.
#include "view/home/frame.h"
#include "view/home/slots.h"

namespace view::home {

gestures::Strokes homeStrokes(const Env& env) {
    auto directions = gestures::parseDirections(buildSettings(env).strokePattern);
    if (!directions || directions->size() != 3) directions = gestures::parseDirections(BuildSettings{}.strokePattern);
    return gestures::makeStrokes(*directions);
}

void activatespoilermode(Context& ctx, bool value) {
    if (!value) return;
    ctx.update([&ctx](calc::MyHomePageState& s) {
        s.spoilermode = true;
        ctx.services().log(std::string("spoilermode:") + (s.spoilermode ? "true" : "false"));
        // A bar from an earlier pattern is not replaced: this one waits its turn.
        ctx.services().queueSnackBar(ctx.env().tr("Unreleased Content Mode Activated"), SnackKind::Error);
    });
}

}  // namespace view::home
