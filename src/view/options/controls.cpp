/*
 * Builds the number boxes and level pickers whose edits go back into the state through handlers.
 * An edit's text is trimmed to the field's limit before textfieldhandler sees it, and a picker's
 * choice goes through dropdownAction on its field.
 */
#include "view/options/controls.h"

#include "calc/format.h"

namespace view::options {

Action numberFieldAction(std::string field, ControllerField controller, std::size_t maxChars) {
    return handlers::updating([field = std::move(field), controller, maxChars](S& s, const Value& v) {
        std::string text = asText(v);
        if (text.size() > maxChars) {
            // With maxChars 3, pasting "12345" over "1" stores "123", but typing a fourth digit
            // after "100" stops here, so a full field doesn't change under the user.
            if ((s.*controller).text.size() >= maxChars) return;
            text.resize(maxChars);
        }
        handlers::textfieldhandler(s, field, text);
    });
}

Node numberBox(const S& s, const NumberSpec& opts) {
    BoxStyle st;
    st.width = opts.width;
    st.height = 50;
    st.align = Align::Center;
    Node field = numberField(opts.field, (s.*opts.controller).text,
                             numberFieldAction(opts.field, opts.controller, opts.maxChars), opts.width, opts.label,
                             static_cast<int>(opts.maxChars));
    return box(st, std::move(field)).keyed(std::string(opts.field) + "-box");
}

std::vector<Item> levelItems(int last) {
    std::vector<Item> items;
    for (int n = 1; n <= last; ++n) items.push_back({n, calc::fmt::integer(n), kLevelItemSize});
    return items;
}

Node centredGroup(float width, Node child) {
    return box({.width = width, .align = Align::Center, .fluid = true}, fitDown(std::move(child)));
}

Node levelPicker(const S& s, std::string key, std::string captionText, IntField field, int last, bool grouped) {
    Node r = row({caption(std::move(captionText)), hgap(10),
                  dropDown(key, levelItems(last), s.*field, handlers::dropdownAction(field), 50, kLevelArrowSize)},
                 FlexStyle{0, Align::Center, Align::Center});
    // The key is copied into dropDown and used again here, so it must not be moved earlier.
    Node fitted = grouped ? centredGroup(210, std::move(r)) : fitDown(std::move(r));
    return std::move(fitted).keyed(key + "-group");
}

}  // namespace view::options
