#pragma once
// The recommended-video page: a pager over the server's pages of 24 videos and
// a grid of video cards, each opening its video and, where it has one, its build.
#include <memory>

#include "view/pages/feed.h"

namespace view::pages {

using share::content::DVideo;

// Lives as long as the page; `videos.page` and `videos.pageCount` are the
// pager's page and page count.
struct VideoPageState {
    Feed<DVideo> videos;
    Context* home = nullptr;  // the home page's context, which outlives the page
};

// How the grid fills a width: cards a row, each cell's width and the spacing
// around them.
struct VideoGrid {
    int perRow = 1;
    double cell = 320;
    double spacing = 1;
};
VideoGrid videoGrid(double width);

Node videoCard(const DVideo& v, const Env& env);
Node videoPage(const std::shared_ptr<VideoPageState>& st, const Env& env);

void fetchDVideoList(const std::shared_ptr<VideoPageState>& st);
void fetchpagenum(const std::shared_ptr<VideoPageState>& st);

}  // namespace view::pages
