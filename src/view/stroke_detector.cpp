/*
 * Wraps a child in a stroke area whose pan events drive a kept gesture state: start, move and end
 * each reach it with a widget made on the spot from this pass's strokes and callback.
 */
#include "view/stroke_detector.h"

#include <memory>
#include <utility>

namespace view {
namespace {

struct PassDetector {
    gestures::Strokes strokes;
    DetectorCallback callback;
};

}  // namespace

Node customGestureDetector(std::string key, Node child, gestures::Strokes strokes, DetectorCallback callback) {
    // Shared, so copying the action copies a pointer, not the strokes.
    auto pass = std::make_shared<const PassDetector>(PassDetector{std::move(strokes), std::move(callback)});
    // Built before key is moved from on the next line.
    std::string stateKey = "CustomGestureDetector/" + key;
    return strokeArea(std::move(key), std::move(child), [pass, stateKey](Context& ctx, const Value& v) {
        const Pan* pan = std::get_if<Pan>(&v);
        if (!pan || pass->strokes.empty()) return;
        auto& state = ctx.keep<gestures::CustomGestureDetectorState>(stateKey);
        const gestures::CustomGestureDetector widget{pass->strokes, [&](bool outcome) {
                                                         if (pass->callback) pass->callback(ctx, outcome);
                                                     }};
        switch (pan->phase) {
        case Pan::Start: state.onPanStart(widget); break;
        case Pan::Move: state.onPanUpdate(widget, {pan->dx, pan->dy}); break;
        case Pan::End: state.onPanEnd(widget); break;
        }
    });
}

}  // namespace view
