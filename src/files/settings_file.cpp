#include "files/settings_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

#include <sys/stat.h>

#include "files/file_replace.h"
#include "files/system_calls.h"

#include "share/file_errors.h"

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

// Where the General section's keys lie: in the lines before the first section
// header, and in each [General] section.
struct Layout {
    // The first General part that holds a key, or has a header: where its keys
    // may start (after its header), and its key lines.
    std::optional<std::size_t> firstStart;
    std::vector<std::pair<std::string_view, Line>> firstKeys;
    std::optional<Line> last;  // the last line of the key sought
};

Layout layoutFor(std::string_view text, std::string_view key) {
    Layout l;
    std::size_t pos = 0;
    Line line;
    bool general = true;  // the lines before any header belong to General
    int part = 0;         // the General part the lines are in; 0 the one before any header
    std::optional<int> first;
    while (nextLine(text, pos, line)) {
        const std::string_view body = text.substr(line.start, line.end - line.start);
        if (body.front() == '[') {
            const std::size_t close = body.find(']');
            general = sameLetters(trimmed(body.substr(1, close == body.npos ? body.npos : close - 1)), "general");
            ++part;
            if (general && !first) {
                first = part;
                l.firstStart = line.end;
            }
            continue;
        }
        if (!general || !line.equals) continue;
        std::size_t keyEnd = *line.equals;
        while (keyEnd > line.start && (text[keyEnd - 1] == ' ' || text[keyEnd - 1] == '\t')) --keyEnd;
        const std::string_view name = text.substr(line.start, keyEnd - line.start);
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
    const Layout l = layoutFor(text, e.key);
    const std::string setting = e.key + '=' + e.value, end(lineEnd(text));
    if (l.last) return text.replace(l.last->start, l.last->end - l.last->start, setting);
    if (!l.firstStart) {
        // QSettings writes General first, a blank line between sections.
        const bool more = text.find_first_not_of(" \t\r\n") != std::string::npos;
        return text.insert(0, "[General]" + end + setting + end + (more ? end : ""));
    }
    // Among the keys in the order QSettings writes them; after the last one.
    std::size_t at = *l.firstStart;
    for (const auto& [name, line] : l.firstKeys) {
        if (e.key < name) {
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

std::string withEntries(std::string_view text, const std::vector<Entry>& entries) {
    std::string out(text);
    for (const Entry& e : entries) out = withEntry(std::move(out), e);
    return out;
}

namespace {

// The store's text as it is now; "" when there is none.
share::FileFailure textOf(const replace::Spot& spot, std::string* text) {
    if (!spot.exists) return {};
    io::WholeFile f = io::readFile(spot.resolved.c_str(), kMostBytes, io::Abandon());
    if (f.tooLarge) return share::FileFailure::system(EFBIG);
    *text = std::move(f.bytes);
    return f.failure;
}

// The folders that lead to `file`, made where they are missing (as QSettings
// makes them for the platform's store on the first save).
void makeFolders(const std::string& file) {
    const std::size_t last = file.rfind('/');
    struct stat st {};
    if (last == std::string::npos || last == 0 || ::stat(file.substr(0, last).c_str(), &st) == 0) return;
    for (std::size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1))
        ::mkdir(file.substr(0, slash).c_str(), 0777);
}

}  // namespace

share::FileFailure save(const std::string& path, const std::vector<Entry>& entries) {
    using Old = share::FileFailure::OldFile;
    // Another save of the store may land between its read and the rename: the
    // rename is not made then, and the store is read again, this save's keys set
    // in what the other left.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const replace::Spot spot = replace::spotAt(path);
        if (spot.error.failed()) return spot.error;
        std::string text;
        if (const share::FileFailure why = textOf(spot, &text); why.failed()) return why;
        const std::string changed = withEntries(text, entries);
        if (changed == text) return {};
        if (!spot.exists) makeFolders(spot.resolved);
        io::Abandon never;
        const replace::Written w = replace::writeFile(path, changed, spot, never, replace::WhereNoRoom::Refuse);
        if (w.nowThere && w.nowThere->error.failed()) return w.nowThere->error;
        if (w.nowThere) continue;
        // The store's own words say what became of the choices: a store that
        // was not replaced is as it was.
        return w.failure.with(Old::None);
    }
    return share::FileFailure::system(EBUSY);
}

void saveUntold(const std::string& path, const std::vector<Entry>& entries) { save(path, entries); }

}  // namespace app::settings_file
