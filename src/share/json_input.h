#pragma once
// JSON that comes from outside (a server's reply, a build text from the
// clipboard or a file): read with its nesting bounded, so that nothing that walks
// the value afterwards (printing, copying) can run out of stack, and put on the
// console or the screen only in a bounded form.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace share {

// Arrays and objects nested deeper than this are refused while the text is read.
// The deepest document the application reads, a showcase reply, nests 8.
inline constexpr int kMaxJsonDepth = 64;
// What the console gets of one outside text or value.
inline constexpr std::size_t kConsoleBytes = 1000;

struct JsonInput {
    enum class Refusal {
        None,
        NotJson,   // a syntax error or a NUL byte, at `byte`
        TooLarge,  // a number beyond the double range
        TooDeep,   // nested deeper than kMaxJsonDepth
    };
    nlohmann::json value;  // the document when accepted
    Refusal refusal = Refusal::None;
    std::size_t byte = 0;  // where the reader stopped (TooLarge: where the number starts), counted from 1
    // TooLarge: where the number stood, and whether it was a member of the
    // top-level object (whose key `at` then names alone).
    nlohmann::json::json_pointer at;
    bool topMember = false;
    // Where the text held a whole number beyond 64 bits (18446744073709551616),
    // which the value holds as a double.
    std::vector<nlohmann::json::json_pointer> wholeBeyond64;
    bool wholeBeyond64At(const nlohmann::json::json_pointer& at) const;
    explicit operator bool() const { return refusal == Refusal::None; }
    // Why the text was refused, for the console: "nested deeper than 64 levels" ...
    std::string why() const;
};
// What the reader makes of two things JSON's grammar allows and a double or a
// text cannot hold: a number beyond the double range and an escape of a lone
// surrogate ("\ud800"). A build text refuses both (Strict). A server's reply is
// kept (Lenient): such a number reads as an infinity of its sign, which no JSON
// text gives otherwise, so the reader of its item leaves that item out; a lone
// surrogate reads as U+FFFD.
enum class JsonReading { Strict, Lenient };
// The JSON reader would take a NUL byte for the end of its input and let what
// follows pass, so a text holding one is refused.
JsonInput readJson(std::string_view text, JsonReading reading = JsonReading::Strict);
// A number that a lenient reading could not hold.
bool beyondDouble(const nlohmann::json& v);
// A decimal number without sign that std::from_chars finds out of range:
// infinity when its magnitude is large, 0 when it is tiny.
double outOfRangeMagnitude(std::string_view digits);

// The text whole when it is at most `bytes` long; otherwise its first bytes up
// to a character boundary, "..." and the whole length.
std::string clipped(std::string_view text, std::size_t bytes = kConsoleBytes);
// A value's JSON text, clipped.
std::string consoleForm(const nlohmann::json& v);
// A UTF-8 text of at most `chars` characters: a longer one is cut and ends in "…".
std::string shortened(std::string text, std::size_t chars);

}  // namespace share
