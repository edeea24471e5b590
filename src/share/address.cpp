/*
 * Cleans web addresses for logs and display, and decides whether an address or a link may be used.
 * loggedAddress does the cleaning; consoleLine and shownAddress build on it for whole lines and
 * for the screen. addressFault parses strictly, from scheme to authority to path, and returns the
 * first fault it meets, while linkFault looks at scheme and host only. Both give an AddressFault,
 * which consoleWords and playerWords turn into text. No state is kept between calls.
 */
#include "share/address.h"

#include <algorithm>
#include <cctype>

#include "share/shown_text.h"

namespace share {
namespace {

// Also true for an empty text, so a colon with no port after it is accepted by the callers.
bool isDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A host, with a port of digits if any: what an authority without user info is.
bool hostAndPort(std::string_view authority) {
    std::size_t colon = authority.rfind(':');
    if (!authority.empty() && authority.front() == '[') {  // an IPv6 address
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        // The colons inside the brackets belong to the IPv6 address, so the port's may only stand
        // right after the closing one: in "[::1]:80" that is position 5.
        colon = close + 1 < authority.size() ? close + 1 : std::string_view::npos;
        if (colon != std::string_view::npos && authority[colon] != ':') return false;
    }
    return colon == std::string_view::npos || isDigits(authority.substr(colon + 1));
}

}  // namespace

// Works in three passes: user info is cut from the part before the query, the query is rebuilt
// with its values masked, and control characters are escaped in the result.
std::string loggedAddress(std::string_view address) {
    std::string_view a = address.substr(0, address.find('#'));
    const std::size_t question = a.find('?');
    std::string_view query = question == std::string_view::npos ? std::string_view() : a.substr(question + 1);
    std::string out(a.substr(0, question));

    // Every authority ("//" at the start or after a scheme's colon; an address
    // may hold another) loses its user info.
    bool cutShort = false;  // a password's '?' was taken for the query's start
    for (std::size_t i = out.find("//"); i != std::string::npos; i = out.find("//", i + 2)) {
        if (i != 0 && out[i - 1] != ':') continue;
        const std::size_t from = i + 2;
        const std::size_t end = std::min(out.find_first_of("/\\", from), out.size());
        const std::string_view authority = std::string_view(out).substr(from, end - from);
        std::size_t at = authority.rfind('@');
        if (at != std::string_view::npos) {
            out.erase(from, at + 1);
        } else if (!hostAndPort(authority)) {
            // Not a host: a password with a slash in it, whose user info ends at
            // an '@' further on, or one with a '?' or a '#', cut off there.
            at = out.find('@', end);
            if (at != std::string::npos) {
                out.erase(from, at + 1 - from);
            } else {
                out.replace(from, end - from, "***");
                cutShort = true;
            }
        }
    }

    if (question != std::string_view::npos && cutShort) {
        out += "?***";
    } else if (question != std::string_view::npos) {
        out += '?';
        // "a=1&b&&c=" becomes "a=***&***&&c=": a part without '=' may be a value itself and is
        // hidden, while empty values and empty parts stay visible as such.
        for (bool first = true;; first = false) {
            const std::size_t amp = query.find('&');
            const std::string_view part = query.substr(0, amp);
            if (!first) out += '&';
            const std::size_t eq = part.find('=');
            if (eq != std::string_view::npos) {
                out.append(part.substr(0, eq + 1));
                if (eq + 1 < part.size()) out += "***";
            } else if (!part.empty()) {
                out += "***";
            }
            if (amp == std::string_view::npos) break;
            query.remove_prefix(amp + 1);
        }
    }

    std::string shown;
    for (char ch : out) {
        const auto c = static_cast<unsigned char>(ch);
        // A line feed comes out as "%0A", the high half of the byte first. The unsigned copy keeps
        // bytes from 0x80 up from counting as below 0x20 where char is signed.
        if (c < 0x20 || c == 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            shown += '%';
            shown += kHex[c >> 4];
            shown += kHex[c & 15];
        } else {
            shown += ch;
        }
    }
    return shown;
}

namespace {

bool schemeChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; }

// Where an address in running text ends.
bool endsAddress(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F || c == '"' || c == '\'' || c == '<' || c == '>' || c == '`';
}

bool hexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// RFC 3986's characters of a part: unreserved, sub-delims, the part's own
// extras and percent escapes; letters beyond ASCII as whole UTF-8 sequences.
bool strictPart(std::string_view s, std::string_view extra) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || std::string_view("-._~!$&'()*+,;=").find(c) != std::string_view::npos ||
            extra.find(c) != std::string_view::npos)
            continue;
        if (c == '%') {
            if (i + 2 >= s.size() || !hexDigit(s[i + 1]) || !hexDigit(s[i + 2])) return false;
            i += 2;
            continue;
        }
        if (u < 0x80) return false;
        // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A
        // continuation byte in the lead's place fits none of the three patterns and gets 0, which
        // is refused.
        const std::size_t n = (u >> 5) == 6 ? 2 : (u >> 4) == 14 ? 3 : (u >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n - 1;
    }
    return true;
}

// http or https, any case, before a "://".
bool webScheme(std::string_view address) {
    const std::size_t mark = address.find("://");
    if (mark == std::string_view::npos) return false;
    std::string scheme(address.substr(0, mark));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https";
}

// The host of a web address: after "://" and any user info, before a port, a
// path, a query or a fragment.
std::string_view hostOf(std::string_view address) {
    // The caller must already know that "://" is there, as webScheme tells; without it the offset
    // means nothing. The authority is cut off before the '@' is sought, so an '@' in the path does
    // not count.
    std::string_view authority = address.substr(address.find("://") + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    // The brackets stay on the host and keep the colons of an IPv6 address from being read as a
    // port's. Without a closing bracket, npos + 1 wraps to 0 and the host is empty.
    if (authority.starts_with('[')) return authority.substr(0, authority.find(']') + 1);
    return authority.substr(0, authority.rfind(':'));
}

// How many letters a host's label has as DNS gets it: a percent escape is one,
// and one with letters beyond ASCII is sent with "xn--" and at least one
// letter for each of them.
std::size_t dnsLetters(std::string_view label) {
    std::size_t n = 0;
    bool wide = false;
    for (std::size_t i = 0; i < label.size(); ++i) {
        const auto u = static_cast<unsigned char>(label[i]);
        if (label[i] == '%') i += 2;
        if (u >= 0x80) {
            wide = true;
            if ((u & 0xC0) == 0x80) continue;  // the rest of a UTF-8 sequence
        }
        ++n;
    }
    // "münchen" is seven letters in eight bytes and gives 7 + 4 = 11.
    return wide ? n + 4 : n;
}

// The dots between labels count towards the 253: "a.bc" is 1 + 1 + 2 = 4. An empty host passes,
// which is how an IPv6 literal gets through.
bool dnsLength(std::string_view host) {
    if (!host.empty() && host.back() == '.') host.remove_suffix(1);  // the root's dot
    std::size_t total = 0;
    for (std::size_t from = 0;;) {
        const std::size_t dot = host.find('.', from);
        const std::size_t letters = dnsLetters(host.substr(from, dot - from));
        if (letters > 63) return false;
        total += letters;
        if (dot == std::string_view::npos) break;
        total += 1;
        from = dot + 1;
    }
    return total <= 253;
}

// Takes the authority apart from the left: user info, host, port. `host` stays empty for an IPv6
// literal, which has its own check of characters instead.
std::optional<AddressFault> authorityFault(std::string_view authority) {
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        if (!strictPart(authority.substr(0, at), ":")) return AddressFault::Malformed;
        authority.remove_prefix(at + 1);
    }
    std::string_view port, host;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos || close < 3) return AddressFault::Malformed;
        const std::string_view literal = authority.substr(1, close - 1);
        if (!std::all_of(literal.begin(), literal.end(), [](char c) { return hexDigit(c) || c == ':' || c == '.'; }))
            return AddressFault::Malformed;
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && after.front() != ':') return AddressFault::Malformed;
        if (!after.empty()) port = after.substr(1);
    } else {
        const std::size_t colon = authority.rfind(':');
        host = authority.substr(0, colon);
        if (host.empty()) return AddressFault::NoHost;
        if (!strictPart(host, "")) return AddressFault::Malformed;
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    }
    // Length and digits are tested before std::stoi, which throws on text that is no number or too
    // large a one. So 65535 passes, 65536 is malformed, and an empty port counts as none given.
    if (port.size() > 5 || !isDigits(port) || (!port.empty() && std::stoi(std::string(port)) > 65535))
        return AddressFault::Malformed;
    if (!port.empty() && std::stoi(std::string(port)) == 0) return AddressFault::PortZero;
    if (!dnsLength(host)) return AddressFault::HostTooLong;
    return std::nullopt;
}

}  // namespace

std::string consoleLine(std::string_view line) {
    std::string out;
    std::size_t done = 0;
    for (std::size_t mark = line.find("://"); mark != std::string_view::npos; mark = line.find("://", mark + 3)) {
        // `done` is the end of the last address written; not walking back past it keeps text from
        // being written twice. Characters in front that cannot begin a scheme, such as a digit,
        // are then given up again.
        std::size_t start = mark;
        while (start > done && schemeChar(line[start - 1])) --start;
        while (start < mark && !std::isalpha(static_cast<unsigned char>(line[start]))) ++start;
        if (start == mark) continue;
        std::size_t end = mark + 3;
        while (end < line.size() && !endsAddress(line[end])) ++end;
        // Punctuation that follows an address in a sentence is the sentence's.
        while (end > mark + 3 && std::string_view(":.,;!?)").find(line[end - 1]) != std::string_view::npos) --end;
        out.append(line.substr(done, start - done));
        out += loggedAddress(line.substr(start, end - start));
        done = end;
        // The loop adds 3 before it searches, so this resumes exactly at `end`.
        mark = end - std::min<std::size_t>(end, 3);
    }
    out.append(line.substr(done));
    return visibleFormats(out, true);
}

std::optional<AddressFault> addressFault(std::string_view address, AddressUse use) {
    if (use == AddressUse::Site && withoutBlanks(address).empty()) return AddressFault::Empty;
    // A blank in front ("\u3000http://...") or a zero-width space inside the
    // scheme is told as what it is, not as another scheme.
    if (!webScheme(withoutBlanks(address))) return AddressFault::NotWeb;
    // Has to come before the find: webScheme saw a copy without blanks, and only when there are
    // none is its "://" sure to stand in the address too.
    if (holdsBlanks(address) || holdsControls(address)) return AddressFault::BlankOrControl;
    const std::size_t mark = address.find("://");
    if (address.size() == mark + 3) return AddressFault::NoHost;
    if (use == AddressUse::Site) address = address.substr(0, address.find_first_of("?#"));
    if (address.find_first_of("?#") != std::string_view::npos) return AddressFault::QueryOrFragment;
    const std::string_view rest = address.substr(mark + 3);
    const std::size_t slash = rest.find('/');
    const std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    if (const auto fault = authorityFault(rest.substr(0, slash))) return fault;
    if (!strictPart(path, ":@/")) return AddressFault::Malformed;
    return std::nullopt;
}

// Looks at scheme and host only: blanks in the path, queries and odd ports pass here, as the link
// is not parsed strictly.
std::optional<AddressFault> linkFault(std::string_view link) {
    if (!webScheme(link)) return AddressFault::NotWeb;
    // "http:///etc/passwd" has no host either; a browser would take "etc" for one.
    if (hostOf(link).empty()) return AddressFault::NoHost;
    return std::nullopt;
}

AddressFault malformedLinkFault(std::string_view link) {
    const std::string_view host = webScheme(link) ? hostOf(link) : std::string_view();
    return holdsBlanks(host) || holdsControls(host) ? AddressFault::BlankOrControl : AddressFault::Malformed;
}

std::string shownAddress(std::string_view address) {
    std::string out;
    for (char c : loggedAddress(address)) {
        if (c == ' ') out += "%20";
        else out += c;
    }
    return visibleBlanks(out);
}

// Predicates without a subject, unlike playerWords, so the text put before them has to name what
// is at fault.
std::string_view consoleWords(AddressFault fault) {
    switch (fault) {
    case AddressFault::NotWeb: return "is not an http or https address";
    case AddressFault::NoHost: return "has no host";
    case AddressFault::BlankOrControl: return "holds a blank or a control character";
    case AddressFault::QueryOrFragment: return "has a query or a fragment";
    case AddressFault::Malformed: return "is not a well-formed address";
    case AddressFault::PortZero: return "has port 0";
    case AddressFault::HostTooLong: return "has a host name longer than DNS allows";
    case AddressFault::Empty: return "is empty or only blanks";
    }
    return {};
}

std::string_view playerWords(AddressFault fault) {
    switch (fault) {
    case AddressFault::NotWeb: return "the address is not an http or https address";
    case AddressFault::NoHost: return "the address has no host";
    case AddressFault::BlankOrControl: return "the address holds a blank or a control character";
    case AddressFault::QueryOrFragment: return "the address has a query or a fragment";
    case AddressFault::Malformed: return "the address is not well formed";
    case AddressFault::PortZero: return "the address has port 0";
    case AddressFault::HostTooLong: return "the host name in the address is too long";
    case AddressFault::Empty: return "the link is empty";
    }
    return {};
}

std::optional<std::string> serviceAddressFault(std::string_view address) {
    // Checked as AddressUse::Service, the default, so a query or a fragment is refused.
    if (const std::optional<AddressFault> f = addressFault(address)) return std::string(consoleWords(*f));
    return std::nullopt;
}

std::string siteRoot(std::string_view address) {
    const std::size_t mark = address.find("://");
    if (mark == std::string_view::npos) return std::string(address);
    std::string_view authority = address.substr(mark + 3);
    authority = authority.substr(0, authority.find_first_of("/?#\\"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    return std::string(address.substr(0, mark + 3)) + std::string(authority);
}

}  // namespace share
