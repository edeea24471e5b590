/*
 * Carries a control's new value into the calculator state. The plain handlers hold the rules and
 * write through member pointers, so one function serves many fields and needs no context. The
 * factories at the end wrap such a handler in an Action, which opens a state update, converts the
 * node's value to the handler's type and passes both on. Fractional input goes through one shared
 * truncation check before it reaches an integer field.
 */
#include "view/handlers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "calc/state/registry.h"

namespace view::handlers {

using calc::MyHomePageState;

bool truncateToInt(double value, int& out) {
    if (!std::isfinite(value)) return false;
    const double t = std::trunc(value);
    // The range is tested before the cast because casting a double outside int's range is
    // undefined behaviour. Truncating first lets 2147483647.9 through as 2147483647.
    if (t < static_cast<double>(std::numeric_limits<int>::min()) ||
        t > static_cast<double>(std::numeric_limits<int>::max()))
        return false;
    out = static_cast<int>(t);
    return true;
}

void sliderhandler(MyHomePageState& s, IntField field, double value) {
    // Left unset on purpose: it is read only after truncateToInt has returned true.
    int v;
    if (truncateToInt(value, v)) s.*field = v;
}

void setstatscale(MyHomePageState& s, double value) { sliderhandler(s, &MyHomePageState::statscale, value); }
void setdmgscale(MyHomePageState& s, double value) { sliderhandler(s, &MyHomePageState::dmgscale, value); }

void dropdownhandler(MyHomePageState& s, IntField field, int value) { s.*field = value; }

void chiphandler(MyHomePageState& s, BoolField field, bool selected) { s.*field = selected; }

void chiphandler(MyHomePageState& s, IntField field, int number, bool /*selected*/) { s.*field = number; }

// With the field at 3, pressing 3 gives 0 and pressing 2 gives 2.
void stackhandler(MyHomePageState& s, IntField field, int n) { s.*field = (s.*field == n) ? 0 : n; }

void rebuildhandler(MyHomePageState& /*s*/, bool /*selected*/) {}

namespace {

// Keeps refused numbers apart from text that is no number: textfieldhandler writes 0 for the
// latter and leaves the integer alone for the former.
enum class Parsed { Empty, NotANumber, Whole, Unaccepted };

// The number-field rule: empty or no number gives 0; a fraction (or a number the
// integer field cannot hold) is refused.
Parsed parseWhole(std::string_view text, int& out) {
    if (text.empty()) return Parsed::Empty;
    double d = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars skips no leading blanks and takes no plus sign, so " 12" and "+12" are
    // NotANumber, as is "12a", where parsing stops early. "1e2" is read whole as 100.
    auto [ptr, ec] = std::from_chars(first, last, d);
    if (ptr != last) return Parsed::NotANumber;
    // The pointer test comes first, so this sees only text that is a number to its end, such as
    // "1e999".
    if (ec == std::errc::result_out_of_range) return Parsed::Unaccepted;
    if (ec != std::errc()) return Parsed::NotANumber;
    // from_chars also accepts "inf" and "nan"; they are refused here along with fractions such as
    // 1.5.
    if (!std::isfinite(d) || std::trunc(d) != d) return Parsed::Unaccepted;
    return truncateToInt(d, out) ? Parsed::Whole : Parsed::Unaccepted;
}

}  // namespace

bool textfieldhandler(MyHomePageState& s, std::string_view fieldName, std::string_view text) {
    const calc::FieldInfo* info = calc::findField(fieldName);
    // get_if gives null for a field of another type, so that case leaves by the same early return
    // as an unknown name, before the text is stored.
    const auto* member = info ? std::get_if<int MyHomePageState::*>(&info->member) : nullptr;
    if (member == nullptr) return false;
    if (const calc::FieldInfo* ctl = info->linked.empty() ? nullptr : calc::findField(info->linked)) {
        if (const auto* c = std::get_if<calc::TextController MyHomePageState::*>(&ctl->member))
            (s.**c).text = std::string(text);
    }
    int v = 0;
    switch (parseWhole(text, v)) {
    case Parsed::Empty:
    case Parsed::NotANumber: s.** member = 0; break;
    case Parsed::Whole: s.** member = v; break;
    case Parsed::Unaccepted: break;
    }
    return true;
}

void printcardtapped(Services& services) { services.log("Card tapped."); }

// The level is set to 3 on deselecting as well, not just on selecting.
void yaec2chiphandler(MyHomePageState& s, bool selected) {
    s.sesshousakuralv = 3;
    s.yaec2On = selected;
}

void ayatoc2chiphandler(MyHomePageState& s, bool selected) {
    s.namisenstacks = 4;
    s.ayatoc2On = selected;
}

// The percentage is computed from the truncated seconds, so both fields agree: 4.9 stores 4 and 1
// + 3.5 * 4 = 15.
void adaptwitheasesliderhandler(MyHomePageState& s, double value) {
    int v;
    if (!truncateToInt(value, v)) return;
    s.adaptwitheaseseconds = v;
    s.adaptwitheasedmgpercent = 1 + 3.5 * v;
}

void jadespearstackhandler(MyHomePageState& s, int k) {
    s.primordialjadewingedspearstacks = k;
    s.primordialjadewingedspear2On = (k == 7);
}

// The two flags always end up opposite, so deselecting one mode selects the other: first = true
// with selected = false gives false and true.
void deathmatchmodehandler(MyHomePageState& s, bool first, bool selected) {
    s.deathmatch1On = first ? selected : !selected;
    s.deathmatch2On = first ? !selected : selected;
}

// Selecting also switches goroue1On on; deselecting leaves that flag as it is.
void gorou3geohandler(MyHomePageState& s, bool selected) {
    s.goroue3On = selected;
    if (selected) s.goroue1On = true;
}

Action updating(std::function<void(MyHomePageState&, const Value&)> handler) {
    return [handler = std::move(handler)](Context& ctx, const Value& v) {
        ctx.update([&](MyHomePageState& s) { handler(s, v); });
    };
}

// The closure holds just the member pointer, not a state object, so it writes to whichever state
// the update hands it.
Action sliderAction(IntField field) {
    return updating([field](MyHomePageState& s, const Value& v) { sliderhandler(s, field, asDouble(v)); });
}

Action dropdownAction(IntField field) {
    return updating([field](MyHomePageState& s, const Value& v) { dropdownhandler(s, field, asInt(v)); });
}

Action chipAction(BoolField field) {
    return updating([field](MyHomePageState& s, const Value& v) { chiphandler(s, field, asBool(v)); });
}

Action settingChipAction(IntField field, int number) {
    return updating(
        [field, number](MyHomePageState& s, const Value& v) { chiphandler(s, field, number, asBool(v)); });
}

Action stackAction(IntField field, int n) {
    return updating([field, n](MyHomePageState& s, const Value&) { stackhandler(s, field, n); });
}

Action rebuildAction() {
    return updating([](MyHomePageState& s, const Value& v) { rebuildhandler(s, asBool(v)); });
}

Action textfieldAction(std::string fieldName) {
    return updating(
        [name = std::move(fieldName)](MyHomePageState& s, const Value& v) { textfieldhandler(s, name, asText(v)); });
}

Action cardTapAction() {
    return [](Context& ctx, const Value&) { printcardtapped(ctx.services()); };
}

}  // namespace view::handlers
