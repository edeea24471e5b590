#include "files/ini_text.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

namespace app::settings_file {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// One line as QSettings' reader takes it: [start, end) holds no comment and no
// line break outside quotes; `equals` is the first '=' outside quotes.
struct Line {
    std::size_t start = 0, end = 0;
    std::optional<std::size_t> equals;
};

// The next line from `pos`, split where QSettings' reader splits: a blank
// line or a comment line (';' first) is passed over; a line ends at a line
// break or a ';' outside quotes, and a backslash takes the byte after it along.
bool nextLine(std::string_view d, std::size_t& pos, Line& line) {
    bool quoted = false;
    line.equals.reset();
    line.start = pos;
    while (line.start < d.size() && isSpace(d[line.start])) ++line.start;
    std::size_t i = line.start;
    while (i < d.size()) {
        const char c = d[i++];
        if (c == '=') {
            if (!quoted && !line.equals) line.equals = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (i == line.start + 1) {
                ++line.start;
            } else if (!quoted) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < d.size()) {
                const char next = d[i++];
                if (i < d.size() && ((next == '\n' && d[i] == '\r') || (next == '\r' && d[i] == '\n'))) ++i;
            }
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';') {
            if (i == line.start + 1) {
                while (i < d.size() && d[i] != '\n' && d[i] != '\r') ++i;
                while (i < d.size() && isSpace(d[i])) ++i;
                line.start = i;
            } else if (!quoted) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line.end = i;
    return line.end > line.start;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (isSpace(s.front()) || s.front() == '\v' || s.front() == '\f')) s.remove_prefix(1);
    while (!s.empty() && (isSpace(s.back()) || s.back() == '\v' || s.back() == '\f')) s.remove_suffix(1);
    return s;
}

bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
           });
}

// A section header's name as QSettings reads it: "" for General.
std::string sectionOf(std::string_view header) {
    const std::size_t close = header.find(']');
    const std::string_view name = trimmed(header.substr(1, close == header.npos ? header.npos : close - 1));
    if (sameLetters(name, "general")) return {};
    if (sameLetters(name, "%general")) return std::string(name.substr(1));
    return std::string(name);
}

// A key line's name, the blanks before its '=' left out.
std::string_view keyOf(std::string_view text, const Line& line) {
    std::size_t keyEnd = *line.equals;
    while (keyEnd > line.start && (text[keyEnd - 1] == ' ' || text[keyEnd - 1] == '\t')) --keyEnd;
    return text.substr(line.start, keyEnd - line.start);
}

// Where a section's keys lie: General's in the lines before the first section
// header and in each [General] section; another's in each section of its name.
struct Layout {
    // The first part of the section that holds a key, or has a header: where its
    // keys may start (after its header), and its key lines.
    std::optional<std::size_t> firstStart;
    std::vector<std::pair<std::string_view, Line>> firstKeys;
    std::optional<Line> last;                // the last line of the key sought
    std::optional<std::size_t> laterHeader;  // the first header of a section QSettings writes after it
};

Layout layoutFor(std::string_view text, std::string_view section, std::string_view key) {
    Layout l;
    std::size_t pos = 0;
    Line line;
    bool inside = section.empty();  // the lines before any header belong to General
    int part = 0;                   // the part of the text the lines are in; 0 the one before any header
    std::optional<int> first;
    while (nextLine(text, pos, line)) {
        const std::string_view body = text.substr(line.start, line.end - line.start);
        if (body.front() == '[') {
            const std::string name = sectionOf(body);
            inside = name == section;
            ++part;
            if (inside && !first) {
                first = part;
                l.firstStart = line.end;
            }
            if (!l.laterHeader && !name.empty() && name > section) l.laterHeader = line.start;
            continue;
        }
        if (!inside || !line.equals) continue;
        const std::string_view name = keyOf(text, line);
        if (!first) {
            first = part;
            l.firstStart = 0;
        }
        if (part == *first) l.firstKeys.emplace_back(name, line);
        if (name == key) l.last = line;
    }
    return l;
}

// The line break the text's lines end with: its first one ("\n" when none).
std::string_view lineEnd(std::string_view text) {
    const std::size_t n = text.find('\n');
    return n != std::string_view::npos && n > 0 && text[n - 1] == '\r' ? "\r\n" : "\n";
}

std::string withEntry(std::string text, const Entry& e) {
    const std::size_t slash = e.key.find('/');
    const std::string section = slash == std::string::npos ? std::string() : e.key.substr(0, slash),
                      key = e.key.substr(slash == std::string::npos ? 0 : slash + 1);
    const Layout l = layoutFor(text, section, key);
    const std::string setting = key + '=' + e.value, end(lineEnd(text));
    if (l.last) return text.replace(l.last->start, l.last->end - l.last->start, setting);
    if (!l.firstStart) {
        // QSettings writes General first, then the others by their names, a
        // blank line between sections.
        const std::string part =
            '[' + (section.empty() ? std::string("General") : section) + ']' + end + setting + end;
        const bool more = text.find_first_not_of(" \t\r\n") != std::string::npos;
        if (section.empty()) return text.insert(0, part + (more ? end : ""));
        if (l.laterHeader) return text.insert(*l.laterHeader, part + end);
        if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += end;
        return text + (more ? end : "") + part;
    }
    // Among the keys in the order QSettings writes them; after the last one.
    std::size_t at = *l.firstStart;
    for (const auto& [name, line] : l.firstKeys) {
        if (key < name) {
            at = line.start;
            break;
        }
        at = line.end;
    }
    // After a line, at its line break: past it.
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
    const bool broken = at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r';
    return text.insert(at, (broken ? "" : end) + setting + end);
}

// A code unit of an escape, as UTF-8 (QSettings keeps it as one UTF-16 unit).
void appendUnit(std::string& out, unsigned unit) {
    unit &= 0xFFFF;
    if (unit < 0x80) {
        out += static_cast<char>(unit);
    } else if (unit < 0x800) {
        out += static_cast<char>(0xC0 | (unit >> 6));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    }
}

int hexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// A key as QSettings unescapes it: "%XX" and "%UXXXX" a letter, '\\' a '/'.
std::string unescapedKey(std::string_view k) {
    std::string out;
    for (std::size_t i = 0; i < k.size(); ++i) {
        if (k[i] == '\\') {
            out += '/';
        } else if (k[i] == '%' && i + 5 < k.size() && k[i + 1] == 'U' &&
                   std::all_of(k.begin() + static_cast<long>(i) + 2, k.begin() + static_cast<long>(i) + 6,
                               isHexDigit)) {
            unsigned unit = 0;
            for (std::size_t d = i + 2; d < i + 6; ++d) unit = unit * 16 + static_cast<unsigned>(hexValue(k[d]));
            appendUnit(out, unit);
            i += 5;
        } else if (k[i] == '%' && i + 2 < k.size() && isHexDigit(k[i + 1]) && isHexDigit(k[i + 2])) {
            appendUnit(out, static_cast<unsigned>(hexValue(k[i + 1]) * 16 + hexValue(k[i + 2])));
            i += 2;
        } else {
            out += k[i];
        }
    }
    return out;
}

// A value as QSettings reads it: its texts (more than one where a comma stands
// outside quotes), escapes and quotes undone, the blanks around each left out.
std::vector<std::string> unescapedValues(std::string_view v) {
    std::vector<std::string> texts(1);
    std::size_t i = 0, keep = 0;  // keep: the blanks before it are the text's own
    bool quoted = false, wasQuoted = false;
    auto skipBlanks = [&] {
        while (i < v.size() && (v[i] == ' ' || v[i] == '\t')) ++i;
    };
    auto chop = [&] {
        std::string& t = texts.back();
        while (t.size() > keep && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
    };
    skipBlanks();
    while (i < v.size()) {
        const char c = v[i++];
        std::string& t = texts.back();
        if (c == '\\') {
            if (i >= v.size()) break;
            const char e = v[i++];
            static constexpr std::string_view from = "abfnrtv\"?'\\", to = "\a\b\f\n\r\t\v\"?'\\";
            const std::size_t n = from.find(e);
            if (n != from.npos) {
                t += to[n];
            } else if ((e == 'x' && i < v.size() && isHexDigit(v[i])) || (e >= '0' && e <= '7')) {
                const bool hex = e == 'x';
                unsigned unit = hex ? 0 : static_cast<unsigned>(e - '0');
                while (i < v.size() && (hex ? isHexDigit(v[i]) : v[i] >= '0' && v[i] <= '7'))
                    unit = hex ? unit * 16 + static_cast<unsigned>(hexValue(v[i++]))
                               : unit * 8 + static_cast<unsigned>(v[i++] - '0');
                appendUnit(t, unit);
            } else if (e == 'x' && i >= v.size()) {
                break;
            } else if ((e == '\n' || e == '\r') && i < v.size() && (v[i] == '\n' || v[i] == '\r') && v[i] != e) {
                ++i;  // a line continued (any other letter after a backslash is dropped)
            }
            keep = t.size();
        } else if (c == '"') {
            wasQuoted = true;
            quoted = !quoted;
            if (!quoted) skipBlanks();
            keep = t.size();
        } else if (c == ',' && !quoted) {
            if (!wasQuoted) chop();
            texts.emplace_back();
            keep = 0;
            wasQuoted = false;
            skipBlanks();
        } else {
            t += c;
        }
    }
    if (!wasQuoted) chop();
    return texts;
}

}  // namespace

std::string iniText(std::string_view utf8) {
    // A value that starts with '@' would read as a type of QSettings'; one that
    // holds a NUL is marked as a text.
    const bool nul = utf8.find('\0') != std::string_view::npos;
    std::string out = nul ? "@String(" : "";
    if (!nul && utf8.starts_with('@')) out = "@";
    bool quotes = false, escapeHexDigit = false;
    for (const char c : std::string(utf8) + (nul ? ")" : "")) {
        if (c == ';' || c == ',' || c == '=') quotes = true;
        if (escapeHexDigit && isHexDigit(c)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%x", static_cast<unsigned char>(c));
            out += hex;
            continue;
        }
        escapeHexDigit = false;
        switch (c) {
        case '\0':
            out += "\\0";
            escapeHexDigit = true;
            break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\':
            out += '\\';
            out += c;
            break;
        default:
            if (static_cast<unsigned char>(c) <= 0x1F) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%x", static_cast<unsigned char>(c));
                out += hex;
                escapeHexDigit = true;
            } else {
                out += c;
            }
        }
    }
    if (quotes || (!out.empty() && (out.front() == ' ' || out.back() == ' '))) out = '"' + out + '"';
    return out;
}

std::string iniNumber(long long n) { return std::to_string(n); }

// The values QSettings reads as of other types than a text.
constexpr const char* kTypes[] = {"@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point(", "@Invalid()"};

std::map<std::string, std::optional<std::string>> valuesIn(std::string_view text) {
    std::map<std::string, std::optional<std::string>> values;
    std::size_t pos = 0;
    Line line;
    std::string group;  // the section's keys' prefix: "" for General
    while (nextLine(text, pos, line)) {
        const std::string_view body = text.substr(line.start, line.end - line.start);
        if (body.front() == '[') {
            const std::string name = sectionOf(body);
            group = name.empty() ? name : unescapedKey(name) + '/';
            continue;
        }
        if (!line.equals) continue;
        const std::string_view key = keyOf(text, line);
        const std::vector<std::string> texts =
            unescapedValues(text.substr(*line.equals + 1, line.end - *line.equals - 1));
        std::optional<std::string> value;
        const std::string& t = texts.front();
        // One text; QSettings' "@String(…)" and "@ByteArray(…)" are texts, its
        // "@Variant(…)" and the like values of other types, and "@@…" a text
        // that starts with '@'.
        const bool typed = t.ends_with(')') && std::any_of(std::begin(kTypes), std::end(kTypes),
                                                           [&](const char* type) { return t.starts_with(type); });
        if (texts.size() > 1 || typed) value.reset();
        else if (t.ends_with(')') && t.starts_with("@String(")) value = t.substr(8, t.size() - 9);
        else if (t.ends_with(')') && t.starts_with("@ByteArray(")) value = t.substr(11, t.size() - 12);
        else value = t.starts_with("@@") ? t.substr(1) : t;
        values[group + unescapedKey(key)] = value;
    }
    return values;
}

std::string withEntries(std::string_view text, const std::vector<Entry>& entries) {
    std::string out(text);
    for (const Entry& e : entries) out = withEntry(std::move(out), e);
    return out;
}

}  // namespace app::settings_file
