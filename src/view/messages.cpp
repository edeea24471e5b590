/*
 * Puts a message's words into the player's language through the environment, and turns a network
 * error text into such a message.
 */
#include "view/messages.h"

namespace view {

std::string say(const Env& env, const share::Message& m) {
    return m.composed([&](std::string_view key) { return env.tr(key); });
}

std::string sayAfter(const Env& env, std::string_view fixed, const share::Message& m) {
    const std::string whole = std::string(fixed) + m.english();
    if (env.translator && env.translator->has(whole)) return env.tr(whole);
    return env.tr(fixed) + say(env, m);
}

share::Message noReplyReason(std::string_view error) {
    if (error.empty()) return share::words("no reply");
    // The one reason the network layer words around a name.
    constexpr std::string_view head = "Host ", tail = " not found";
    // "Host a.example not found" has 24 characters, 5 of head and 10 of tail, which leaves 9 for
    // the name. "Host not found" has 14: its one space serves both ends, and the subtraction would
    // wrap.
    if (error.size() > head.size() + tail.size() && error.starts_with(head) && error.ends_with(tail))
        return share::words(
            "Host %1 not found",
            {share::named(std::string(error.substr(head.size(), error.size() - head.size() - tail.size())))});
    return share::words(std::string(error));
}

}  // namespace view
