// Addresses as the console gets them: no user, no password, no query value,
// no fragment, one line; whatever the address is made of.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "share/address.h"

namespace share {
namespace {

TEST(LoggedAddress, LeavesNoCredentialAndNoQueryValue) {
    struct Case {
        const char* given;
        const char* logged;
    };
    const Case cases[] = {
        {"http://127.0.0.1:1337/api/version", "http://127.0.0.1:1337/api/version"},
        {"http://bob:Sh0wPw@127.0.0.1:9/u/800000001/__data.json?key=K3y",
         "http://127.0.0.1:9/u/800000001/__data.json?key=***"},
        {"https://alice@example.org/", "https://example.org/"},
        {"https://a:p@ss@example.org/x", "https://example.org/x"},             // an '@' in the password
        {"http://bob:pw/x@example.org/y", "http://example.org/y"},             // a '/' in the password
        {"http://bob:p?ss@example.org/y?k=v", "http://***?***"},               // a '?' in it
        {"http://bob:p#ss@example.org/", "http://***"},                        // a '#' in it
        {"http://[::1]:8080/x?a=1&b=&c", "http://[::1]:8080/x?a=***&b=&***"},  // an empty value stays empty
        {"http://h/p?a=1&&b=2#frag", "http://h/p?a=***&&b=***"},
        {"https://cdn.example/@user/a.png", "https://cdn.example/@user/a.png"},  // an '@' in the path
        {"http://host:/x", "http://host:/x"},
        {"file://erin:FilePw@localhost/etc/passwd#", "file://localhost/etc/passwd"},
        {"image://web/http://u:p@h/x.png?sig=S", "image://web/http://h/x.png?sig=***"},
        {"//u:p@h/x", "//h/x"},
        {"/cover/rel?x=1", "/cover/rel?x=***"},
        {"javascript:alert(1)\r\nlog: forged", "javascript:alert(1)%0D%0Alog: forged"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(loggedAddress(c.given), c.logged) << c.given;
}

}  // namespace
}  // namespace share

namespace share {
namespace {

// Every address inside a console line, Qt's own words included, is cleaned;
// nothing in the line turns it around or breaks it but its own newlines.
TEST(ConsoleLine, CleansEveryAddressInTheTextAndShowsItsControls) {
    struct Case {
        const char* given;
        const char* written;
    };
    const Case cases[] = {
        {"Unable to detect a web browser to launch 'https://vuser:VidLinkPw@video.example/2/v?x=1&token=LinkTok3n'",
         "Unable to detect a web browser to launch 'https://video.example/2/v?x=***&token=***'"},
        {"{\"videolink\":\"ftp://dave:0penPw@127.0.0.1/v.mp4?t=0penQ\",\"cover\":\"http://c:P@h/c.png?sig=S\"}",
         "{\"videolink\":\"ftp://127.0.0.1/v.mp4?t=***\",\"cover\":\"http://h/c.png?sig=***\"}"},
        {"two: http://a:b@h1/x?q=1 and https://h2/?k=v.", "two: http://h1/x?q=*** and https://h2/?k=***."},
        {"already clean: http://h/x?key=*** stays", "already clean: http://h/x?key=*** stays"},
        {"no reply from http://h/u?key=K3y: Connection refused (see http://u:p@h/x.)",
         "no reply from http://h/u?key=***: Connection refused (see http://h/x.)"},
        {"no address: a://, ://x, 9://", "no address: a://, ://x, 9://"},
        {"line one\nline two\tand \xE2\x80\xAE"
         "gnp.txt",
         "line one\nline two\\tand \\u202Egnp.txt"},
        {"", ""},
        {"site https://h/a\xE2\x80\x8B"
         "b\xC2\xAD"
         "c\xE2\x81\xA0"
         "d\xEF\xBB\xBF",
         "site https://h/a\\u200Bb\\u00ADc\\u2060d\\uFEFF"},
    };
    for (const Case& c : cases) EXPECT_EQ(consoleLine(c.given), c.written) << c.given;
}

TEST(ServiceAddress, OnlyAStrictlyWellFormedWebAddressIsAsked) {
    struct Case {
        const char* address;
        const char* fault;  // nullptr: asked
    };
    const Case cases[] = {
        {"http://127.0.0.1:1337", nullptr},
        {"HTTPS://content.example/strapi/", nullptr},
        {"http://alice:S3cret@127.0.0.1:9/", nullptr},
        {"http://[::1]:8080", nullptr},
        {"http://b\xC3\xBC"
         "cher.example/%C3%BC",
         nullptr},
        {"file:///etc/passwd", "is not an http or https address"},
        {" http://127.0.0.1:1", "holds a blank or a control character"},
        {"\xEF\xBB\xBFhttp://127.0.0.1:1", "holds a blank or a control character"},  // U+FEFF in front
        {"ht\xE2\x80\x8Btp://127.0.0.1:1", "holds a blank or a control character"},  // U+200B in the scheme
        {"java script:alert(1)//", "is not an http or https address"},
        {"http://", "has no host"},
        {"http://@/x", "has no host"},
        {"http://127.0.0.1:1/ x", "holds a blank or a control character"},
        {"http://127.0.0.1:1/\nX-Evil: 1", "holds a blank or a control character"},
        {"http://127.0.0.1:1/\x01", "holds a blank or a control character"},
        {"http://127.0.0.1:1/\x7F", "holds a blank or a control character"},
        {"http://127.0.0.1:1/\xE2\x80\xAE", "holds a blank or a control character"},
        {"http://127.0.0.1:1/\xC2\x85", "holds a blank or a control character"},
        {"http://127.0.0.1:1/\xE2\x80\x8F", "holds a blank or a control character"},   // a direction mark
        {"http://127.0.0.1:1/\xE2\x81\xA6x", "holds a blank or a control character"},  // an isolate
        // Unicode's blanks and invisible format characters, as the ASCII blank.
        {"http://127.0.0.1:1/\xC2\xA0x", "holds a blank or a control character"},     // U+00A0
        {"http://127.0.0.1:1/\xE3\x80\x80", "holds a blank or a control character"},  // U+3000
        {"http://127.0.0.1:1/\xE2\x80\x8B", "holds a blank or a control character"},  // U+200B
        {"http://127.0.0.1:1/\xEF\xBB\xBF", "holds a blank or a control character"},  // U+FEFF
        {"http://127.0.0.1:1/\xE2\x81\xA0", "holds a blank or a control character"},  // U+2060
        {"http://127.0.0.1:1/a\xC2\xAD"
         "b",
         "holds a blank or a control character"},                                         // a soft hyphen
        {"http://127.0.0.1:1/\xE1\x9A\x80", "holds a blank or a control character"},      // U+1680
        {"http://127.0.0.1:1/\xE2\x80\xAF", "holds a blank or a control character"},      // U+202F
        {"http://127.0.0.1:1/\xF3\xA0\x80\x81", "holds a blank or a control character"},  // U+E0001
        {"http://127.0.0.1:1 ", "holds a blank or a control character"},
        {"http://127.0.0.1:1/\xE3\x80\x81", nullptr},  // U+3001, a comma
        {"http://127.0.0.1:1/\xE2\x80\x90", nullptr},  // U+2010, a hyphen
        {"http://127.0.0.1:1/?tok=QueryVal1", "has a query or a fragment"},
        {"http://127.0.0.1:1/#top", "has a query or a fragment"},
        {"http://bob:p#ssW0rd@127.0.0.1:1/", "has a query or a fragment"},
        {"http://:80/", "has no host"},
        {"http://127.0.0.1:99999", "is not a well-formed address"},
        {"http://127.0.0.1:8x", "is not a well-formed address"},
        {"http://h/a%zz", "is not a well-formed address"},
        {"http://h/a\\b", "is not a well-formed address"},
        {"http://h/a|b", "is not a well-formed address"},
        {"http://[::1", "is not a well-formed address"},
        {"http://127.0.0.1:1:2", "is not a well-formed address"},
        {"http://h/\xFF", "is not a well-formed address"},
        // No server listens on port 0; DNS has no name with a label over 63
        // letters or of more than 253 (a label beyond ASCII is sent as "xn--" and more).
        {"http://127.0.0.1:0/", "has port 0"},
        {"http://h:00000", "has port 0"},
        {"http://[::1]:0", "has port 0"},
        {"http://127.0.0.1:1/", nullptr},
        {"http://[::1]:65535", nullptr},
    };
    const std::string label63(63, 'a'),
        name253 = label63 + "." + label63 + "." + label63 + "." + std::string(61, 'b');
    const std::string tooLong = "has a host name longer than DNS allows";
    // clang-format off
    const std::pair<std::string, const char*> hosts[] = {
        {"http://" + label63 + ".example/", nullptr},
        {"http://" + name253 + "/", nullptr},
        {"http://" + name253 + ".:8080/", nullptr},  // the root's dot
        {"http://" + std::string(64, 'a') + ".example/", tooLong.c_str()},
        {"http://" + name253 + "b/", tooLong.c_str()},
        {"http://" + std::string(10000, 'a') + ":1", tooLong.c_str()},
        {"http://" + [] { std::string s; for (int i = 0; i < 60; ++i) s += "\xC3\xBC"; return s; }() + ".example", tooLong.c_str()},
        {"http://" + [] { std::string s; for (int i = 0; i < 20; ++i) s += "\xC3\xBC"; return s; }() + ".example", nullptr},
    };
    // clang-format on
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (const auto& [address, fault] : hosts) all.push_back({address.c_str(), fault});
    for (const Case& c : all) {
        const std::optional<std::string> fault = serviceAddressFault(c.address);
        if (c.fault) {
            EXPECT_EQ(fault.value_or("(asked)"), c.fault) << c.address;
        } else {
            EXPECT_FALSE(fault) << c.address << ": " << *fault;
        }
    }
}

// The website setting gives share links its scheme, host and port: it is
// checked as a service's address, but its query and fragment, which the links
// drop, may be there.
TEST(SiteAddress, OnlyAWebSitesAddressGivesShareLinks) {
    struct Case {
        const char* address;
        std::optional<AddressFault> fault;
    };
    const std::string longSite = "https://" + std::string(64, 'x') + ".example";
    const Case cases[] = {
        {"https://vantiro.example/", std::nullopt},
        {"https://webuser:WebPw@vantiro.example:8443/path/?ref=WebQ#frag", std::nullopt},
        {"http://[::1]:8080", std::nullopt},
        {"javascript:alert(1)//", AddressFault::NotWeb},
        {"file:///etc/passwd", AddressFault::NotWeb},
        {"https://", AddressFault::NoHost},
        {"vantiro.example", AddressFault::NotWeb},
        {"https://vantiro.example\t.evil/", AddressFault::BlankOrControl},
        {"https://vantiro.example/\xE3\x80\x80", AddressFault::BlankOrControl},
        {"https://vantiro.example/?q=a b", AddressFault::BlankOrControl},
        {"https://?x=1", AddressFault::NoHost},
        {"https://vantiro.example:443:8443/", AddressFault::Malformed},
        {"https://vantiro.example:0/?ref=1", AddressFault::PortZero},
        {longSite.c_str(), AddressFault::HostTooLong},
        // Blanks and invisible characters alone: an empty address, one reason wherever it is read.
        {"", AddressFault::Empty},
        {"   ", AddressFault::Empty},
        {"\t\xC2\xA0\xE2\x80\x8B\xE3\x80\x80", AddressFault::Empty},
    };
    for (const Case& c : cases) {
        const std::optional<AddressFault> fault = addressFault(c.address, AddressUse::Site);
        EXPECT_EQ(fault, c.fault) << c.address << ": " << (fault ? consoleWords(*fault) : "(good)");
    }
    // A service is asked at its address whole: no query or fragment there.
    EXPECT_EQ(addressFault("https://vantiro.example/?ref=WebQ"), AddressFault::QueryOrFragment);
    EXPECT_EQ(addressFault("   "), AddressFault::NotWeb);
}

// A link from a server is offered as sent when it is http or https with
// something after "://"; where Qt then finds it malformed, its host says why.
// A red bar shows every blank and hidden character of it.
TEST(LinkAddress, WhyALinkIsNotOpenedAndHowItIsShown) {
    struct Case {
        const char* link;
        std::optional<AddressFault> offered;  // linkFault
        AddressFault malformed;               // malformedLinkFault, where Qt refuses it
        const char* shown;
    };
    const AddressFault blank = AddressFault::BlankOrControl, bad = AddressFault::Malformed;
    const Case cases[] = {
        {"http://", AddressFault::NoHost, bad, "http://"},
        {"HTTPS://", AddressFault::NoHost, bad, "HTTPS://"},
        {"ftp://files.example/", AddressFault::NotWeb, bad, "ftp://files.example/"},
        {"http:///etc/passwd", AddressFault::NoHost, bad, "http:///etc/passwd"},
        {"http:// evil.example/", std::nullopt, blank, "http://%20evil.example/"},
        {"https://\xE2\x80\xAE"
         "evil.example/gnp.exe",
         std::nullopt, blank, "https://\\u202Eevil.example/gnp.exe"},
        {"https://u s@h\t.example:1/", std::nullopt, blank, "https://h%09.example:1/"},
        {"https://bad!host.example/", std::nullopt, bad, "https://bad!host.example/"},
        {"https://[::1]:99999/", std::nullopt, bad, "https://[::1]:99999/"},
        {"https://user@:8080/x", AddressFault::NoHost, bad, "https://:8080/x"},
        {"https://h.example/a b\xE3\x80\x80?q=1", std::nullopt, bad, "https://h.example/a%20b\\u3000?q=***"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(linkFault(c.link), c.offered) << c.link;
        EXPECT_EQ(malformedLinkFault(c.link), c.malformed) << c.link;
        EXPECT_EQ(shownAddress(c.link), c.shown) << c.link;
    }
}

TEST(SiteRoot, KeepsTheSchemeTheHostAndThePortOnly) {
    EXPECT_EQ(siteRoot("https://webuser:WebPw@vantiro.example/?ref=WebQ"), "https://vantiro.example");
    EXPECT_EQ(siteRoot("https://vantiro.example/"), "https://vantiro.example");
    EXPECT_EQ(siteRoot("http://site.example:8443/a/b#c"), "http://site.example:8443");
    EXPECT_EQ(siteRoot("ftp://site.example"), "ftp://site.example");
    EXPECT_EQ(siteRoot("vantiro.example"), "vantiro.example");
}

}  // namespace
}  // namespace share
