/*
 * Builds a message's text by looking up its form and filling in its parts, each composed the same
 * way by recursion.
 */
#include "share/message.h"

namespace share {

std::string Message::composed(const std::function<std::string(std::string_view)>& lookup) const {
    if (asIs) return text;
    const std::string form = lookup ? lookup(text) : text;
    std::string out;
    out.reserve(form.size());
    for (std::size_t i = 0; i < form.size(); ++i) {
        const char c = form[i];
        // "%0" gives -1, which turns into a huge size_t and fails the bound below; such a "%",
        // like one at the end, stays literal.
        const std::size_t part = i + 1 < form.size() ? static_cast<std::size_t>(form[i + 1] - '1') : parts.size();
        if (c == '%' && part < parts.size() && part < 9) {
            out += parts[part].composed(lookup);
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::string Message::english() const { return composed({}); }

Message words(std::string form, std::vector<Message> parts) {
    return Message{std::move(form), std::move(parts), false};
}

Message named(std::string text) { return Message{std::move(text), {}, true}; }

}  // namespace share
