#include "share/shown_text.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace share {
namespace {

// One character of UTF-8 text: where it starts, how many bytes, its code point
// (a byte that starts no valid sequence is one character of its own, 0xFFFFFFFF).
struct Char {
    std::size_t at, size;
    std::uint32_t code;
};

std::vector<Char> characters(std::string_view s) {
    std::vector<Char> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        std::uint32_t code = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
        bool valid = n > 0 && i + n <= s.size();
        for (std::size_t k = 1; valid && k < n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            valid = (c & 0xC0) == 0x80;
            code = (code << 6) | (c & 0x3F);
        }
        if (!valid) {
            out.push_back({i, 1, 0xFFFFFFFF});
            ++i;
            continue;
        }
        out.push_back({i, n, code});
        i += n;
    }
    return out;
}

// What breaks a line or turns the text around it: the controls, C0 and C1, the
// line and paragraph separators, the direction marks, overrides and isolates;
// and what shows as nothing where nothing joins: the soft hyphen, the
// zero-width space, the word joiner and its kin, the byte order mark. (The
// zero-width joiners stay: emoji and scripts are written with them.)
bool escaped(std::uint32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0xAD || c == 0x180E || c == 0x200B ||
           c == 0x200E || c == 0x200F || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x206F) || c == 0xFEFF || c == 0xE0001;
}

// Unicode's format characters (category Cf, Unicode 15): what shows as
// nothing, or turns or joins the text around it.
bool formatCharacter(std::uint32_t c) {
    struct Range {
        std::uint32_t from, to;
    };
    // clang-format off
    static constexpr Range kRanges[] = {
        {0xAD, 0xAD},
        {0x600, 0x605},
        {0x61C, 0x61C},
        {0x6DD, 0x6DD},
        {0x70F, 0x70F},
        {0x890, 0x891},
        {0x8E2, 0x8E2},
        {0x180E, 0x180E},
        {0x200B, 0x200F},
        {0x202A, 0x202E},
        {0x2060, 0x2064},
        {0x2066, 0x206F},
        {0xFEFF, 0xFEFF},
        {0xFFF9, 0xFFFB},
        {0x110BD, 0x110BD},
        {0x110CD, 0x110CD},
        {0x13430, 0x1343F},
        {0x1BCA0, 0x1BCA3},
        {0x1D173, 0x1D17A},
        {0xE0001, 0xE0001},
        {0xE0020, 0xE007F},
    };
    // clang-format on
    return std::any_of(std::begin(kRanges), std::end(kRanges), [c](Range r) { return c >= r.from && c <= r.to; });
}

// Unicode's White_Space property, no more.
bool whiteSpace(std::uint32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// What shows as nothing or as a blank.
bool blankOrFormat(std::uint32_t c) { return whiteSpace(c) || formatCharacter(c); }

std::string hex(std::uint32_t c, int digits) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string s(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, c >>= 4) s[static_cast<std::size_t>(i)] = kHex[c & 15];
    return s;
}

// The characters from..to of the text.
std::string part(std::string_view s, const std::vector<Char>& cs, std::size_t from, std::size_t to) {
    if (from >= to) return {};
    const std::size_t begin = cs[from].at, end = cs[to - 1].at + cs[to - 1].size;
    return std::string(s.substr(begin, end - begin));
}

}  // namespace

namespace {

// Escapes what escaped() names, and with `formats` every format character, with
// `blanks` every blank but the ASCII one as well.
std::string visible(std::string_view text, bool keepNewlines, bool formats, bool blanks) {
    std::string out;
    out.reserve(text.size());
    for (const Char& c : characters(text)) {
        const std::uint32_t u = c.code;
        if (u == '\n' && keepNewlines) out += '\n';
        else if (u == '\t') out += "\\t";
        else if (u == '\n') out += "\\n";
        else if (u == '\r') out += "\\r";
        else if (u < 0x20 || u == 0x7F) out += "\\x" + hex(u, 2);
        else if (!escaped(u) && !((formats || blanks) && formatCharacter(u)) &&
                 !(blanks && u != ' ' && whiteSpace(u)))
            out.append(text.substr(c.at, c.size));
        else if (u > 0xFFFF) out += "\\U" + hex(u, 8);
        else out += "\\u" + hex(u, 4);
    }
    return out;
}

}  // namespace

std::string visibleControls(std::string_view text, bool keepNewlines) {
    return visible(text, keepNewlines, false, false);
}

std::string visibleFormats(std::string_view text, bool keepNewlines) {
    return visible(text, keepNewlines, true, false);
}

std::string visibleBlanks(std::string_view text) { return visible(text, false, true, true); }

bool holdsControls(std::string_view text) {
    const std::vector<Char> cs = characters(text);
    return std::any_of(cs.begin(), cs.end(), [](const Char& c) { return escaped(c.code); });
}

bool holdsBlanks(std::string_view text) {
    const std::vector<Char> cs = characters(text);
    return std::any_of(cs.begin(), cs.end(), [](const Char& c) { return blankOrFormat(c.code); });
}

std::string withoutBlanks(std::string_view text) {
    std::string out;
    for (const Char& c : characters(text))
        if (!blankOrFormat(c.code) && !escaped(c.code)) out.append(text.substr(c.at, c.size));
    return out;
}

std::string_view trimWhiteSpace(std::string_view text) {
    const std::vector<Char> cs = characters(text);
    auto blank = [](const Char& c) { return whiteSpace(c.code); };
    const auto first = std::find_if_not(cs.begin(), cs.end(), blank);
    if (first == cs.end()) return {};
    const auto last = std::find_if_not(cs.rbegin(), cs.rend(), blank);
    return text.substr(first->at, last->at + last->size - first->at);
}

std::size_t characterCount(std::string_view text) { return characters(text).size(); }

std::string shortenedPath(std::string_view path, std::size_t chars) {
    const std::vector<Char> cs = characters(path);
    if (cs.size() <= chars || chars < 8) return std::string(path);
    std::size_t slash = cs.size();  // where the name starts, with its "/"
    for (std::size_t i = cs.size(); i-- > 0;)
        if (cs[i].code == '/') {
            slash = i;
            break;
        }
    const std::size_t name = slash == cs.size() ? 0 : slash;
    const std::size_t head = chars / 3;
    if (cs.size() - name + 1 + head <= chars) {
        // The whole name, and as much of the start as the rest allows.
        const std::size_t start = chars - 1 - (cs.size() - name);
        return part(path, cs, 0, start) + "…" + part(path, cs, name, cs.size());
    }
    // The name alone is too long: the start, then the name's start and its end.
    const std::size_t start = std::min(head, name);
    const std::size_t room = chars - start - 2;  // the name's share, less its own "…"
    const std::size_t nameHead = room / 3, tail = room - nameHead;
    return part(path, cs, 0, start) + (start < name ? "…" : "") + part(path, cs, name, name + nameHead) + "…" +
           part(path, cs, cs.size() - tail, cs.size());
}

std::string shownPath(std::string_view path) { return shortenedPath(visibleControls(path)); }

}  // namespace share
