#pragma once
// A message for the player, kept as its English form and the parts filled into
// it, so that the screen can show it in the player's language: the form and the
// parts made of words are looked up in the translation tables, while names and
// numbers (a key of the build text, a member of a reply, a count) stay as they are.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace share {

struct Message {
    // English. In a form, "%1" .. "%9" stand for the parts in order.
    std::string text;
    std::vector<Message> parts;
    bool asIs = false;  // a name or number: shown as it stands, never looked up

    // The whole message with every word looked up by `lookup` (names excepted).
    std::string composed(const std::function<std::string(std::string_view)>& lookup) const;
    // The whole message in English.
    std::string english() const;
    bool empty() const { return text.empty(); }
};

// Thrown where a failure is to reach the player: what() is the English text.
struct MessageError : std::runtime_error {
    explicit MessageError(Message m) : std::runtime_error(m.english()), why(std::move(m)) {}
    Message why;
};

// Words, or a form of words with its parts.
Message words(std::string form, std::vector<Message> parts = {});
// A name or a number, shown as it stands.
Message named(std::string text);

}  // namespace share
