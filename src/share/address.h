#pragma once
// Web addresses as the console gets them: whatever logs an address (a request,
// a picture, a link refused, a setting) writes it through loggedAddress.
#include <string>
#include <string_view>

namespace share {

// The address without user and password, the values of its query hidden
// ("?key=***"; an empty one stays empty), without fragment, and with control
// characters percent-encoded, so that it stays one line. Text that is no valid
// address is cleaned the same way, as far as it has those parts.
std::string loggedAddress(std::string_view address);

}  // namespace share
