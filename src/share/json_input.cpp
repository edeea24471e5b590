#include "share/json_input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace share {
namespace {

using nlohmann::json;

// What a lenient reading changes in a text before the JSON reader sees it, each
// in place and at the same length, so that a syntax error is still named at its
// byte: a lone surrogate's escape becomes U+FFFD's, a number beyond a double
// becomes a 0 padded with blanks, which the reader then gives as an infinity.
struct Mended {
    std::string text;  // empty when nothing was changed
    struct Huge {
        std::size_t ordinal;  // among the text's numbers, counted from 0
        bool negative;
    };
    std::vector<Huge> huge;  // in the order of the text
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A number exactly as JSON writes it: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool jsonNumberShape(std::string_view s) {
    std::size_t i = 0, n = s.size();
    auto digits = [&] {
        const std::size_t from = i;
        while (i < n && isDigit(s[i])) ++i;
        return i > from;
    };
    if (i < n && s[i] == '-') ++i;
    if (i < n && s[i] == '0') ++i;
    else if (!digits()) return false;
    if (i < n && s[i] == '.' && (++i, !digits())) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == n;
}

// A JSON number whose magnitude a double cannot reach (a tiny one reads as 0).
bool pastDouble(std::string_view number) {
    const std::string_view digits = number.substr(number.starts_with('-') ? 1 : 0);
    double v = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return ec == std::errc::result_out_of_range && std::isinf(outOfRangeMagnitude(digits));
}

std::optional<unsigned> hex4(std::string_view s, std::size_t at) {
    if (at + 4 > s.size()) return std::nullopt;
    unsigned u = 0;
    const auto [end, ec] = std::from_chars(s.data() + at, s.data() + at + 4, u, 16);
    if (ec != std::errc{} || end != s.data() + at + 4) return std::nullopt;
    return u;
}

Mended mend(std::string_view text) {
    Mended m;
    auto change = [&](std::size_t at, std::string_view with) {
        if (m.text.empty()) m.text = std::string(text);
        m.text.replace(at, with.size(), with);
    };
    std::size_t numbers = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inString) {
            if (c == '"') inString = false;
            if (c != '\\') {
                ++i;
                continue;
            }
            const std::optional<unsigned> u = text.substr(i + 1, 1) == "u" ? hex4(text, i + 2) : std::nullopt;
            if (!u) {
                i += 2;  // another escape, or a broken one the reader names
                continue;
            }
            const bool high = *u >= 0xD800 && *u <= 0xDBFF, low = *u >= 0xDC00 && *u <= 0xDFFF;
            if (high && text.substr(i + 6, 2) == "\\u") {
                const std::optional<unsigned> next = hex4(text, i + 8);
                if (next && *next >= 0xDC00 && *next <= 0xDFFF) {
                    i += 12;  // a pair
                    continue;
                }
            }
            if (high || low) change(i, "\\ufffd");
            i += 6;
            continue;
        }
        if (c == '"') {
            inString = true;
            ++i;
            continue;
        }
        if (c != '-' && !isDigit(c)) {
            ++i;
            continue;
        }
        const std::size_t from = i;
        while (i < text.size() &&
               (isDigit(text[i]) || std::string_view("+-.eE").find(text[i]) != std::string_view::npos))
            ++i;
        const std::string_view number = text.substr(from, i - from);
        if (jsonNumberShape(number) && pastDouble(number)) {
            change(from, "0" + std::string(number.size() - 1, ' '));
            m.huge.push_back({numbers, number.front() == '-'});
        }
        ++numbers;
    }
    return m;
}

// The library's own tree builder, refusing a level past the bound before it is
// made, giving the numbers a lenient reading put out of the way as infinities,
// and noting where a whole number too long for 64 bits stood (the reader gives
// it as a double, like 8e1).
class BoundedReader {
public:
    BoundedReader(JsonInput& in, const std::vector<Mended::Huge>& huge)
        : in_(in), dom_(in.value, false), huge_(huge) {}

    bool null() { return child(), dom_.null(); }
    bool boolean(bool v) { return child(), dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return child(), huge() || dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return child(), huge() || dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) {
        child();
        if (huge()) return true;
        if (s.find_first_of(".eE") == json::string_t::npos) in_.wholeBeyond64.push_back(here());
        return dom_.number_float(v, s);
    }
    bool string(json::string_t& v) { return child(), dom_.string(v); }
    bool binary(json::binary_t& v) { return child(), dom_.binary(v); }
    bool start_object(std::size_t n) { return child(), deeper(false) && dom_.start_object(n); }
    bool key(json::string_t& v) { return levels_.back().token = v, dom_.key(v); }
    bool end_object() { return --depth_, levels_.pop_back(), dom_.end_object(); }
    bool start_array(std::size_t n) { return child(), deeper(true) && dom_.start_array(n); }
    bool end_array() { return --depth_, levels_.pop_back(), dom_.end_array(); }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        // 406: a number the reader cannot hold; every other error is one of syntax.
        in_.refusal = e.id == 406 ? JsonInput::Refusal::TooLarge : JsonInput::Refusal::NotJson;
        in_.byte = position;
        if (e.id == 406) {
            // The reader stops at the number's last byte: name where it starts.
            in_.byte = position + 1 - std::min(token.size(), position);
            child();
            in_.at = here();
            in_.topMember = levels_.size() == 1 && !levels_.front().array;
        }
        return false;
    }

private:
    // An array or object being read, and the name of its member being read.
    struct Level {
        bool array;
        std::size_t next = 0;
        std::string token;
    };
    // A value starts: in an array, it is the next element.
    void child() {
        if (!levels_.empty() && levels_.back().array) levels_.back().token = std::to_string(levels_.back().next++);
    }
    json::json_pointer here() const {
        json::json_pointer p;
        for (const Level& l : levels_) p /= l.token;
        return p;
    }
    // True when this number is one the text held beyond a double: given as an infinity.
    bool huge() {
        const std::size_t ordinal = numbers_++;
        if (next_ == huge_.size() || huge_[next_].ordinal != ordinal) return false;
        const double inf = std::numeric_limits<double>::infinity();
        dom_.number_float(huge_[next_++].negative ? -inf : inf, {});
        return true;
    }
    bool deeper(bool array) {
        levels_.push_back({array});
        if (++depth_ <= kMaxJsonDepth) return true;
        in_.refusal = JsonInput::Refusal::TooDeep;
        return false;
    }
    JsonInput& in_;
    nlohmann::detail::json_sax_dom_parser<json> dom_;
    const std::vector<Mended::Huge>& huge_;
    std::vector<Level> levels_;
    std::size_t numbers_ = 0, next_ = 0;
    int depth_ = 0;
};

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

bool JsonInput::wholeBeyond64At(const json::json_pointer& at) const {
    return std::find(wholeBeyond64.begin(), wholeBeyond64.end(), at) != wholeBeyond64.end();
}

std::string JsonInput::why() const {
    switch (refusal) {
    case Refusal::None: return "";
    case Refusal::NotJson: return "not JSON at byte " + std::to_string(byte);
    case Refusal::TooLarge: return "a number is out of range";
    case Refusal::TooDeep: return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    }
    return "";
}

JsonInput readJson(std::string_view text, JsonReading reading) {
    JsonInput in;
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        in.refusal = JsonInput::Refusal::NotJson;
        in.byte = nul + 1;
    } else {
        const Mended mended = reading == JsonReading::Lenient ? mend(text) : Mended{};
        const std::string_view read = mended.text.empty() ? text : std::string_view(mended.text);
        BoundedReader reader(in, mended.huge);
        if (!json::sax_parse(read.begin(), read.end(), &reader) && in.refusal == JsonInput::Refusal::None)
            in.refusal = JsonInput::Refusal::NotJson;
    }
    if (!in) in.value = json(json::value_t::discarded);
    return in;
}

bool beyondDouble(const json& v) { return v.is_number_float() && !std::isfinite(v.get<double>()); }

double outOfRangeMagnitude(std::string_view digits) {
    std::size_t e = digits.find_first_of("eE");
    std::string_view mant = digits.substr(0, e);
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view ex = digits.substr(e + 1);
        bool minus = !ex.empty() && ex.front() == '-';
        if (!ex.empty() && (ex.front() == '-' || ex.front() == '+')) ex.remove_prefix(1);
        for (char c : ex) exponent = std::min(exponent * 10 + (c - '0'), 1000000LL);
        if (minus) exponent = -exponent;
    }
    std::size_t point = std::min(mant.find('.'), mant.size());
    std::size_t first = mant.find_first_of("123456789");
    if (first == std::string_view::npos) return 0.0;
    // Decimal position of the first significant digit: 1 for "1.x", 0 for "0.1", -1 for "0.01".
    long long position =
        first < point ? static_cast<long long>(point - first) : -static_cast<long long>(first - point - 1);
    return position + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

std::string clipped(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) return std::string(text);
    std::size_t end = bytes;
    while (end > 0 && continuationByte(text[end])) --end;
    return std::string(text.substr(0, end)) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string consoleForm(const json& v) { return clipped(v.dump(-1, ' ', false, json::error_handler_t::replace)); }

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
