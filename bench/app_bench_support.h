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

// Taps a node of the topmost screen, as the user does.
inline void tap(view::Store& store, const char* key, const view::Value& value = {}) {
    const view::Node* n = view::find(store.top(), key);
    if (!n || !n->action) throw std::runtime_error(std::string("nothing to tap at ") + key);
    view::Action act = n->action;
    store.dispatch(store.roots().back().id, act, value);
}

// A slider of the topmost screen (the home screen, or a dialog over it) as the
// user moves it: its own action on its node, through a cycle of values, one
// update pass each time.
struct SliderMove {
    const char* key;
    std::vector<double> values;
    std::size_t at = 0;
    void operator()(view::Store& store) {
        at = (at + 1) % values.size();
        tap(store, key, values[at]);
    }
};

// Before the timing: nothing, or the sands' sub-stat editor opened from its card
// with Critical Rate ticked, so that its slider moves every crit figure behind it.
using Setup = void (*)(view::Store&);
inline void homeOnly(view::Store&) {}
inline void sandsEditorOpen(view::Store& store) {
    tap(store, "piece3summary");
    tap(store, "stat3CRpercentOn", true);
}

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

// Critical Rate 5.0 <-> 12.4 in the open editor: the dialog and the whole home
// screen behind it are laid out and reconciled on every move.
inline SliderMove substatEditor() { return {"stat3CRpercent", {5.0, 12.4}}; }

// The moves by name, for the command line, with what they need first.
inline bool moveNamed(const std::string& name, SliderMove& out, Setup& setup) {
    setup = homeOnly;
    if (name == "dmgscale") out = dmgScale();
    else if (name == "every_figure") out = characterLevel();
    else if (name == "level_sweep") out = levelSweep();
    else if (name == "substat_editor_open") {
        out = substatEditor();
        setup = sandsEditorOpen;
    } else return false;
    return true;
}

}  // namespace bench
