// Addresses as the console gets them: no user, no password, no query value,
// no fragment, one line; whatever the address is made of.
#include <gtest/gtest.h>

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
        {"https://a:p@ss@example.org/x", "https://example.org/x"},           // an '@' in the password
        {"http://bob:pw/x@example.org/y", "http://example.org/y"},          // a '/' in the password
        {"http://bob:p?ss@example.org/y?k=v", "http://***?***"},            // a '?' in it
        {"http://bob:p#ss@example.org/", "http://***"},                     // a '#' in it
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
