#pragma once
// Web addresses as the console gets them: whatever logs an address (a request,
// a picture, a link refused, a setting) writes it through loggedAddress.
#include <optional>
#include <string>
#include <string_view>

namespace share {

// The address without user and password, the values of its query hidden
// ("?key=***"; an empty one stays empty), without fragment, and with control
// characters percent-encoded, so that it stays one line. Text that is no valid
// address is cleaned the same way, as far as it has those parts.
std::string loggedAddress(std::string_view address);

// A console line as it is written: every address in it (from a scheme's "://"
// to a blank or a quote) cleaned as loggedAddress does, and its control and
// format characters made visible (share/shown_text.h visibleFormats), newlines kept.
std::string consoleLine(std::string_view line);

// The address as a red bar shows it: as loggedAddress writes it, with every
// blank (the ASCII one as "%20") and invisible character a visible escape.
std::string shownAddress(std::string_view address);

// Why an address is never asked or opened.
enum class AddressFault {
    NotWeb,           // not http or https
    NoHost,           // nothing, or no host, after "://"
    BlankOrControl,   // a blank, an invisible format character or a control character anywhere
    QueryOrFragment,  // a '?' or a '#'
    Malformed,        // a host, a port or a path that does not parse strictly
    PortZero,         // port 0, where no server can be reached
    HostTooLong,      // a label of the host over 63 letters, or the host over 253, as DNS has them
    Empty,            // a web site's address that is empty, or only blanks and invisible characters
};
// What the address is checked for: a service is asked at the address as it
// stands; a web site gives share links its scheme, host and port only, so its
// query and fragment (dropped from the links) may be there. A web site's
// address is what every reader of a site setting goes by (the start's console
// line, the share dialog, the drawer's tile): one of blanks alone is Empty.
enum class AddressUse { Service, Site };
// Why the address cannot be used; nullopt for one that can: http or https, then
// a host, a port and a path that parse strictly, with no blank (Unicode's
// White_Space), format character (U+200B, U+FEFF ...) or control character.
std::optional<AddressFault> addressFault(std::string_view address, AddressUse use = AddressUse::Service);
// The console's words for it ("is not an http or https address", "has no host",
// "holds a blank or a control character", "has a query or a fragment", "is not
// a well-formed address", "has port 0", "has a host name longer than DNS allows",
// "is empty or only blanks").
std::string_view consoleWords(AddressFault fault);
// The player's words for it, a translation key ("the address is not an http or
// https address", "the address holds a blank or a control character" ..., "the
// link is empty").
std::string_view playerWords(AddressFault fault);

// Why a link from a server or a build is not even offered to the launcher,
// which gets it as sent (a blank in its path included): NotWeb, or NoHost
// where nothing stands between "://" (or a user's "@") and the path or port.
std::optional<AddressFault> linkFault(std::string_view link);
// Why Qt takes a web link as malformed, before any system is asked:
// BlankOrControl where its host holds a blank or a control character (U+202E),
// Malformed otherwise (a letter no host name has, a port out of range).
AddressFault malformedLinkFault(std::string_view link);

// Why a service's address (the content server's, the showcase service's) is
// never asked, in the console's words; nullopt for one that can be asked.
std::optional<std::string> serviceAddressFault(std::string_view address);

// The scheme, host and port of a web address ("https://site.example:8443"),
// without user, password, path, query or fragment; text without "://" as it is.
std::string siteRoot(std::string_view address);

}  // namespace share
