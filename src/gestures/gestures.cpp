/*
 * Turns a run of drag deltas into a verdict on whether straight strokes were drawn in a given
 * order. The detector state feeds a delta to the stroke at `index` and reads that stroke's flags;
 * a completed stroke moves the index on, and completing the last one reports true. onPanStart has
 * to come first, since it clears the flags the strokes still carry from the drag before.
 */
#include "gestures/gestures.h"

#include <cmath>
#include <string>

namespace gestures {

GestureLine::GestureLine(AxisDirection d)
    : direction(d),
      strokeLength(100.0),
      startDistance(25.0),
      tolerance(40.0),
      _counterAxis(d == AxisDirection::up || d == AxisDirection::down ? Axis::horizontal : Axis::vertical) {
    reset();
}

void GestureLine::reset() {
    _gestureX = 0.0;
    _gestureY = 0.0;
    started = completed = failed = false;
}

// The y axis grows downwards, so up and left turn the sign: a delta of (0, -30) is 30 along an
// upward stroke.
double GestureLine::along() const {
    switch (direction) {
    case AxisDirection::up: return -_gestureY;
    case AxisDirection::right: return _gestureX;
    case AxisDirection::down: return _gestureY;
    case AxisDirection::left: return -_gestureX;
    }
    return 0;
}

double GestureLine::across() const { return _counterAxis == Axis::horizontal ? _gestureX : _gestureY; }

// With the defaults and a downward drag in steps of 10, the third step starts the stroke (30 >=
// 25) and counts again as its first 10; the thirteenth brings the sum to 110 and completes it, as
// exactly 100 is not enough.
void GestureLine::update(Offset delta) {
    if (!started) {
        _gestureX += delta.dx;
        _gestureY += delta.dy;
        if (along() < startDistance) return;
        started = true;
        _gestureX = 0.0;
        _gestureY = 0.0;
        // The delta that started the stroke counts again in the fresh sums.
    }
    if (failed) return;
    _gestureX += delta.dx;
    _gestureY += delta.dy;
    // Drift is tested before length, so a step that passes both limits fails the stroke.
    if (std::abs(across()) >= tolerance) {
        failed = true;
        return;
    }
    if (along() > strokeLength) completed = true;
}

Strokes makeStrokes(const std::vector<AxisDirection>& directions) {
    Strokes out;
    out.reserve(directions.size());
    for (AxisDirection d : directions) out.push_back(std::make_shared<GestureLine>(d));
    return out;
}

std::optional<std::vector<AxisDirection>> parseDirections(std::string_view text) {
    std::vector<AxisDirection> out;
    std::size_t start = 0;
    // The `<=` lets an empty text, or the nothing after a last comma, through as an empty word,
    // which is refused: "up," gives nullopt.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        std::string word;
        for (char c : text.substr(start, end - start))
            if (c != ' ' && c != '\t') word += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (word == "up") out.push_back(AxisDirection::up);
        else if (word == "right") out.push_back(AxisDirection::right);
        else if (word == "down") out.push_back(AxisDirection::down);
        else if (word == "left") out.push_back(AxisDirection::left);
        else return std::nullopt;
        start = end + 1;
    }
    return out;
}

void CustomGestureDetectorState::onPanStart(const CustomGestureDetector& widget) {
    active = true;
    index = 0;
    for (const auto& stroke : widget.strokes) stroke->reset();
}

void CustomGestureDetectorState::onPanUpdate(const CustomGestureDetector& widget, Offset delta) {
    if (!active) return;
    const int count = static_cast<int>(widget.strokes.size());
    if (index < 0 || index >= count) return;  // the pattern shrank under a drag
    Gesture& current = *widget.strokes[index];
    current.update(delta);
    if (!current.started) {
        // The finished stroke keeps watching until the next one has started.
        if (index > 0) {
            Gesture& previous = *widget.strokes[index - 1];
            previous.update(delta);
            if (previous.failed) active = false;
        }
        return;
    }
    if (current.completed) {
        ++index;
        if (index == count) {
            // Cleared here so that the onPanEnd that follows does not report a finished pattern
            // again as false.
            active = false;
            if (widget.callback) widget.callback(true);
        }
    }
}

void CustomGestureDetectorState::onPanEnd(const CustomGestureDetector& widget) {
    if (!active) return;
    if (widget.callback) widget.callback(false);
    active = false;
}

}  // namespace gestures
