#pragma once
// The outside-sites page: two tabs, the wiki and the wish counter, each with the
// site's picture and a button that opens the site in the browser.
#include <memory>
#include <string>
#include <string_view>

#include "view/env.h"
#include "view/node.h"
#include "view/services.h"

namespace view::pages {

struct WebsitePageState {
    int tab = 0;        // the first tab shows when the page opens
    double swiped = 0;  // sideways distance of the current drag over the tab area
};

// The host of an address ("https://map.example/x" -> "map.example").
std::string domainName(std::string_view address);

Node websitePage(const std::shared_ptr<WebsitePageState>& st, const Env& env);

}  // namespace view::pages
