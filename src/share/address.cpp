#include "share/address.h"

#include <algorithm>
#include <cctype>

namespace share {
namespace {

bool isDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A host, with a port of digits if any: what an authority without user info is.
bool hostAndPort(std::string_view authority) {
    std::size_t colon = authority.rfind(':');
    if (!authority.empty() && authority.front() == '[') {  // an IPv6 address
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        colon = close + 1 < authority.size() ? close + 1 : std::string_view::npos;
        if (colon != std::string_view::npos && authority[colon] != ':') return false;
    }
    return colon == std::string_view::npos || isDigits(authority.substr(colon + 1));
}

}  // namespace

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
        for (bool first = true; ; first = false) {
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

}  // namespace share
