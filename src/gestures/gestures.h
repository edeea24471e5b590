#pragma once
// Stroke-pattern recogniser: straight strokes drawn in order in one continuous
// drag. Fed with drag deltas; knows nothing of what it watches.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace gestures {

// Logical pixels: dx positive to the right, dy positive downwards.
struct Offset {
    double dx = 0, dy = 0;
};

enum class AxisDirection { up, right, down, left };
enum class Axis { horizontal, vertical };

// One stroke of a pattern: reset, fed with deltas, read through its flags.
class Gesture {
public:
    virtual ~Gesture() = default;
    virtual void reset() = 0;
    virtual void update(Offset delta) = 0;

    bool started = false;
    bool completed = false;
    bool failed = false;
};

// A straight stroke along one direction. It starts once the drag has gone
// `startDistance` that way (sideways movement before that does not count), is
// complete once it has gone more than `strokeLength` further, and fails for
// good once it has drifted `tolerance` sideways since its start.
class GestureLine : public Gesture {
public:
    explicit GestureLine(AxisDirection direction);
    void reset() override;
    void update(Offset delta) override;

    AxisDirection direction;
    double strokeLength;
    double startDistance;
    double tolerance;

    // Sums since the reset or the start, for tests.
    double gestureX() const { return _gestureX; }
    double gestureY() const { return _gestureY; }

private:
    double along() const;  // positive in the stroke's own direction
    double across() const;

    Axis _counterAxis;
    double _gestureX = 0;
    double _gestureY = 0;
};

using Strokes = std::vector<std::shared_ptr<Gesture>>;
Strokes makeStrokes(const std::vector<AxisDirection>& directions);

// "down,right,up": directions separated by commas, blanks and case ignored.
// nullopt when a part is no direction or there is none at all.
std::optional<std::vector<AxisDirection>> parseDirections(std::string_view text);

// What a detector is given anew every time the screen around it is built: the
// ordered strokes (at least one) and the callback told the outcome of a drag.
struct CustomGestureDetector {
    Strokes strokes;
    std::function<void(bool)> callback;
};

// What a detector keeps across those builds: the stroke being drawn and whether
// the current drag still follows the pattern. The handlers work on the strokes
// of the detector they are given.
class CustomGestureDetectorState {
public:
    void onPanStart(const CustomGestureDetector& widget);
    void onPanUpdate(const CustomGestureDetector& widget, Offset delta);
    void onPanEnd(const CustomGestureDetector& widget);

    int index = 0;
    bool active = false;
};

}  // namespace gestures
