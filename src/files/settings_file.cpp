#include "files/settings_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <optional>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/file_replace.h"
#include "files/leftover_watcher.h"
#include "files/system_calls.h"
#endif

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

std::string withEntry(std::string text, const Entry& e) {
    const Layout l = layoutFor(text, e.key);
    const std::string setting = e.key + '=' + e.value;
    if (l.last) return text.replace(l.last->start, l.last->end - l.last->start, setting);
    if (!l.firstStart) {
        // QSettings writes General first, a blank line between sections.
        const bool more = text.find_first_not_of(" \t\r\n") != std::string::npos;
        return text.insert(0, "[General]\n" + setting + "\n" + (more ? "\n" : ""));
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
    return text.insert(at, (broken ? "" : "\n") + setting + "\n");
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

#if defined(__unix__) || defined(__APPLE__)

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
    for (std::size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1))
        ::mkdir(file.substr(0, slash).c_str(), 0777);
}

// Writes `text` to a new file beside `file` (told to the leftover watcher) and
// renames it over `file`; nothing is left beside it when that fails. The new
// file has the old one's permissions.
share::FileFailure replaceWhole(const std::string& file, const std::string& text, std::optional<mode_t> mode) {
    static std::atomic<unsigned> made{0};
    std::string beside;
    int fd = -1;
    bool folders = false;
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        beside = file + '.' + std::to_string(::getpid()) + '-' + std::to_string(made++);
        watchLeftover(beside);
        fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode.value_or(0666));
        const int error = errno;
        if (fd >= 0) break;
        forgetLeftover(beside);
        if (error == ENOENT && !folders) {
            makeFolders(file);
            folders = true;
        } else if (error != EEXIST) {
            return share::FileFailure::system(error);
        }
    }
    if (fd < 0) return share::FileFailure::system(EEXIST);
    share::FileFailure why;
    if (mode && ::fchmod(fd, *mode) != 0) why = io::lastError();
    if (!why.failed()) why = io::writeAll(fd, text, io::Abandon());
    if (!why.failed() && ::fsync(fd) != 0) why = io::lastError();
    if (::close(fd) != 0 && !why.failed() && errno != EINTR) why = io::lastError();
    if (!why.failed() && ::rename(beside.c_str(), file.c_str()) != 0) why = io::lastError();
    if (why.failed()) ::unlink(beside.c_str());
    forgetLeftover(beside);
    return why;
}

}  // namespace

share::FileFailure save(const std::string& path, const std::vector<Entry>& entries) {
    const replace::Spot spot = replace::spotAt(path);
    std::string text;
    if (spot.error.failed()) return spot.error;
    if (const share::FileFailure why = textOf(spot, &text); why.failed()) return why;
    const std::string changed = withEntries(text, entries);
    if (changed == text) return {};
    return replaceWhole(spot.resolved, changed,
                        spot.exists ? std::optional<mode_t>(spot.mode & 07777) : std::nullopt);
}

#endif

void saveUntold(const std::string& path, const std::vector<Entry>& entries) { save(path, entries); }

}  // namespace app::settings_file
