/*
 * Lays the icons of appiconmap out as square tiles, two to a row, under an app bar. The page works
 * out the tile size from the screen width, and a tap passes the tile's key to AppIcon.
 */
#include "view/pages/app_icon_page.h"

#include <algorithm>
#include <vector>

#include "view/pages/app_icon.h"
#include "view/services.h"

namespace view {
namespace {

constexpr float kMargin = 10;  // around the grid and between its two columns
constexpr int kColumns = 2;

}  // namespace

Node IconSelector::build(float side) const {
    BoxStyle st;
    st.width = st.height = side;
    st.radius = side * 0.2f;  // the rounding of a launcher icon
    // Copied for the action, which runs after this temporary selector is gone.
    std::string name = iconName;
    return card(st, view::image(image, ImageStyle{side, side, Fit::Cover}))
        .keyed(iconName)
        .onAction([name](Context& ctx, const Value&) { AppIcon::setLauncherIcon(ctx, name); });
}

Node AppIconPage::build(const calc::MyHomePageState&, const Env& env) const {
    // Three margins are taken off before halving: a width of 390 gives tiles of 180. The lower
    // bound keeps widths under 30 from going negative.
    const float side = std::max(0.0f, (static_cast<float>(env.width) - kMargin * (kColumns + 1)) / kColumns);
    std::vector<Node> rows;
    std::vector<Node> cells;
    for (const AppIconEntry& entry : appiconmap) {
        cells.push_back(IconSelector{std::string(entry.image), std::string(entry.key)}.build(side));
        if (static_cast<int>(cells.size()) == kColumns) {
            rows.push_back(row(std::move(cells), FlexStyle{kMargin}));
            // Makes the moved-from vector empty for the next row.
            cells.clear();
        }
    }
    // Keeps a last, incomplete row when the entry count is odd.
    if (!cells.empty()) rows.push_back(row(std::move(cells), FlexStyle{kMargin}));
    BoxStyle padded;
    padded.padding = Insets::all(kMargin);
    Node grid = box(padded, column(std::move(rows), FlexStyle{kMargin})).keyed("iconsgrid");

    Node title = fitDown(text(env.tr("Change App Icon"), TextStyle{env.theme.onPrimary, 20}).keyed("title"));
    return page(appBar(std::move(title), env.theme.primary).keyed("appbar"), vscroll(std::move(grid)))
        .keyed("appiconpage");
}

Node appIconPage(const calc::MyHomePageState& s, const Env& env) { return AppIconPage{}.build(s, env); }

}  // namespace view
