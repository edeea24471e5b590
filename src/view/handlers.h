#pragma once
// The change handlers of the home screen's controls. Each takes the control's new
// value and writes the field(s) it controls; the caller runs it inside one state
// update, so a recompute follows. None can fail: a value a handler cannot take
// (a NaN slider value, a text number too large for its field) leaves the state as it is.
#include <string_view>

#include "calc/state/state.h"
#include "view/node.h"
#include "view/services.h"

namespace view::handlers {

using IntField = int calc::MyHomePageState::*;
using BoolField = bool calc::MyHomePageState::*;

// A slider's value truncated toward zero; nullopt-like false when it cannot be stored.
bool truncateToInt(double value, int& out);

// Sliders: the value truncated to an integer, no clamping beyond the slider's own range.
void sliderhandler(calc::MyHomePageState& s, IntField field, double value);
void setstatscale(calc::MyHomePageState& s, double value);
void setdmgscale(calc::MyHomePageState& s, double value);

// Drop-downs: the picked item's value.
void dropdownhandler(calc::MyHomePageState& s, IntField field, int value);

// Switch chip: the new selection.
void chiphandler(calc::MyHomePageState& s, BoolField field, bool selected);
// Setting chip: its own number, whatever the selection (pressing the selected one keeps it).
void chiphandler(calc::MyHomePageState& s, IntField field, int number, bool selected);

// Switching count chip: 0 when the field already holds n, else n.
void stackhandler(calc::MyHomePageState& s, IntField field, int n);

// Display chip: changes nothing; running it inside an update still rebuilds the screen.
void rebuildhandler(calc::MyHomePageState& s, bool selected);

// Number field: the text is kept in the field's linked text controller; the number
// (0 for an empty text or one that is no number) goes to the integer field. A number
// with a fraction, or one outside the integer range, is not accepted and the integer
// keeps its value. `fieldName` names the integer field in the registry; false when
// the registry has no integer field of that name (nothing is written then).
bool textfieldhandler(calc::MyHomePageState& s, std::string_view fieldName, std::string_view text);

// Tap on a small artifact-piece icon: a console line, no state change.
void printcardtapped(Services& services);

// Special handlers.
void yaec2chiphandler(calc::MyHomePageState& s, bool selected);
void ayatoc2chiphandler(calc::MyHomePageState& s, bool selected);
void adaptwitheasesliderhandler(calc::MyHomePageState& s, double value);
void jadespearstackhandler(calc::MyHomePageState& s, int k);
// first == true for the first mode chip (deathmatch1On), false for the second.
void deathmatchmodehandler(calc::MyHomePageState& s, bool first, bool selected);
void gorou3geohandler(calc::MyHomePageState& s, bool selected);

// ---- Actions for nodes: each runs its handler inside one state update. ----

// Any handler of the node's new value.
Action updating(std::function<void(calc::MyHomePageState&, const Value&)> handler);

Action sliderAction(IntField field);
Action dropdownAction(IntField field);
Action chipAction(BoolField field);
Action settingChipAction(IntField field, int number);
Action stackAction(IntField field, int n);
Action rebuildAction();
Action textfieldAction(std::string fieldName);
Action cardTapAction();  // printcardtapped, outside any state update

}  // namespace view::handlers
