#pragma once
// A failing gesture script cut down to the fewest scenes, gestures and lines
// that still fail the same way, each try a replay of its own.
#include <functional>
#include <string>
#include <vector>

namespace app::testing {

// A script in its parts: the lines before the first scene, then each scene's
// lines that bring it up and its steps (a gesture and the `wait 3000` after
// it, a wheel burst, keys, the tap that follows a gesture).
struct GestureScript {
    using Lines = std::vector<std::string>;
    struct Scene {
        Lines open;
        std::vector<Lines> steps;
    };
    Lines head;
    std::vector<Scene> scenes;

    Lines lines() const;
};

// Whether these lines still fail the same way.
using StillFails = std::function<bool(const GestureScript::Lines&)>;

// Drops what the failure does not need, the largest parts first: scenes,
// a scene's opening lines and its steps, a finger's (or the mouse's) lines
// in a step, single lines; the
// `platform` and `size` lines of the head stay. Asks stillFails at most
// `tries` times.
GestureScript shrink(GestureScript script, const StillFails& stillFails, int tries);

}  // namespace app::testing
