#pragma once
// Small pieces shared by the columns and the pickers.
#include <string>
#include <string_view>

#include "view/node.h"

namespace view::parts {

inline BoxStyle sized(float width, float height, float radius = 0) {
    BoxStyle st;
    st.width = width;
    st.height = height;
    st.radius = radius;
    return st;
}

// A picture fitted in a side x side box with rounded corners, on a rounded card.
inline Node pictureCard(std::string_view path, float side) {
    return card(
        sized(-1, -1, 10),
        box(sized(side, side, 10), image(std::string(path), {.width = side, .height = side, .fit = Fit::Contain})));
}

}  // namespace view::parts
