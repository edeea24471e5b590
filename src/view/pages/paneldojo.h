#pragma once
// The Panel Dojo page: a character filter, then the verified builds and all
// builds of the content server, each a sideways strip of build cards with a
// pager of its own.
#include <memory>
#include <string>
#include <vector>

#include "view/pages/buildcards.h"
#include "view/pages/feed.h"

namespace view::pages {

// Lives as long as the page: nothing survives its closing.
struct PanelDojoPageState {
    std::string characterfilter = "ALL";
    Feed<DBuild> all;         // page, pagecount and the shown builds
    Feed<DBuild> verified;    // vpage, vpagecount and the shown builds
    Context* home = nullptr;  // the home page's context, which outlives the page
};

// "ALL", then the character keys in the character table's own order.
std::vector<std::string> characterFilterItems();

Node panelDojoPage(const std::shared_ptr<PanelDojoPageState>& st, const Env& env);

// The two requests, each for its strip's current page and the filter.
void fetchPanelList(const std::shared_ptr<PanelDojoPageState>& st);
void fetchvPanelList(const std::shared_ptr<PanelDojoPageState>& st);

}  // namespace view::pages
