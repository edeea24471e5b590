#include "share/json_input.h"

namespace share {
namespace {

using nlohmann::json;

// The library's own tree builder, refusing a level past the bound before it is made.
class BoundedReader {
public:
    explicit BoundedReader(JsonInput& in) : in_(in), dom_(in.value, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return dom_.number_float(v, s); }
    bool string(json::string_t& v) { return dom_.string(v); }
    bool binary(json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return deeper() && dom_.start_object(n); }
    bool key(json::string_t& v) { return dom_.key(v); }
    bool end_object() { return --depth_, dom_.end_object(); }
    bool start_array(std::size_t n) { return deeper() && dom_.start_array(n); }
    bool end_array() { return --depth_, dom_.end_array(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        // 406: a number the reader cannot hold; every other error is one of syntax.
        in_.refusal = e.id == 406 ? JsonInput::Refusal::TooLarge : JsonInput::Refusal::NotJson;
        in_.byte = position;
        return false;
    }

private:
    bool deeper() {
        if (++depth_ <= kMaxJsonDepth) return true;
        in_.refusal = JsonInput::Refusal::TooDeep;
        return false;
    }
    JsonInput& in_;
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    int depth_ = 0;
};

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string JsonInput::why() const {
    switch (refusal) {
    case Refusal::None: return "";
    case Refusal::NotJson: return "not JSON at byte " + std::to_string(byte);
    case Refusal::TooLarge: return "a number is out of range";
    case Refusal::TooDeep: return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    }
    return "";
}

JsonInput readJson(std::string_view text) {
    JsonInput in;
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        in.refusal = JsonInput::Refusal::NotJson;
        in.byte = nul + 1;
    } else {
        BoundedReader reader(in);
        if (!json::sax_parse(text.begin(), text.end(), &reader) && in.refusal == JsonInput::Refusal::None)
            in.refusal = JsonInput::Refusal::NotJson;
    }
    if (!in) in.value = json(json::value_t::discarded);
    return in;
}

std::string clipped(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) return std::string(text);
    std::size_t end = bytes;
    while (end > 0 && continuationByte(text[end])) --end;
    return std::string(text.substr(0, end)) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string consoleForm(const json& v) {
    return clipped(v.dump(-1, ' ', false, json::error_handler_t::replace));
}

std::string shortened(std::string text, std::size_t chars) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (continuationByte(text[i])) continue;
        if (seen++ == chars) {
            text.resize(i);
            return text + "…";
        }
    }
    return text;
}

}  // namespace share
