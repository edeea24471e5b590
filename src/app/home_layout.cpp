#include "app/home_layout.h"

#if __has_include("view/home/home.h")
#include "view/home/home.h"
#endif

namespace app {

#if __has_include("view/home/home.h")
view::Layout homeLayout() { return view::buildHome; }
#else
// Only a tree without the home screen's view compiles this: the app bar with the
// title and an empty page.
view::Layout homeLayout() {
    return [](const calc::MyHomePageState&, const view::Env& env) {
        using namespace view;
        return page(appBar(fitDown(text(env.tr("title"), {.color = kWhite, .size = 20}).keyed("title")),
                           env.theme.primary),
                    drawer({}), vscroll(box({.background = grey(50)})).keyed("body"), Node{.kind = Kind::Gap});
    };
}
#endif

}  // namespace app
