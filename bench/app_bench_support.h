#pragma once
// What the application benchmarks share: the real home screen (Ganyu, English,
// 1400 x 900) in the real window offscreen, and the slider moves that drive one
// update pass each (handler -> recompute -> layout -> reconcile).
#include <QGuiApplication>
#include <QTemporaryDir>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/application.h"
#include "view/store.h"

namespace bench {

inline QTemporaryDir& prefs() {
    static QTemporaryDir d;
    return d;
}

inline app::StartOptions options() {
    app::StartOptions o;
    o.maximize = false;
    o.width = 1400;
    o.height = 900;
    o.settingsFile = prefs().filePath("settings.ini");
    o.themeIndex = 0;  // Ganyu
    o.locale = view::Locale{"en", "", ""};
    return o;
}

// A slider of the home screen as the user moves it: its own action on its node,
// through a cycle of values, one update pass each time.
struct SliderMove {
    const char* key;
    std::vector<double> values;
    std::size_t at = 0;
    void operator()(view::Store& store) {
        at = (at + 1) % values.size();
        const view::Node* slider = view::find(store.home(), key);
        if (!slider || !slider->action) throw std::runtime_error(std::string("no slider ") + key);
        view::Action act = slider->action;
        store.dispatch(store.roots().front().id, act, values[at]);
    }
};

// "Dmg scale" 10 <-> 5: every damage bar changes.
inline SliderMove dmgScale() { return {"dmgscale", {10, 5}}; }
// Character level 80 <-> 90: every stat and damage figure, hence most texts, changes.
inline SliderMove characterLevel() { return {"level", {80, 90}}; }
// The character level through every stop up and down again (1, 10.89, ..., 90,
// ..., 10.89): no two passes in a row, nor two passes apart, show the same figures.
inline SliderMove levelSweep() {
    SliderMove m{"level", {}};
    for (int k = 0; k <= 9; ++k) m.values.push_back(1 + k * 89.0 / 9);
    for (int k = 8; k >= 1; --k) m.values.push_back(1 + k * 89.0 / 9);
    return m;
}

// The moves by name, for the command line.
inline bool moveNamed(const std::string& name, SliderMove& out) {
    if (name == "dmgscale") out = dmgScale();
    else if (name == "every_figure") out = characterLevel();
    else if (name == "level_sweep") out = levelSweep();
    else return false;
    return true;
}

}  // namespace bench
