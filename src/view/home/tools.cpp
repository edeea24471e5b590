// The tool area under the columns: the five build-transfer buttons, the two bar
// scale sliders and the credit line.
#include <utility>

#include "view/handlers.h"
#include "view/home/frame.h"
#include "view/home/slots.h"

namespace view::home {
namespace {

struct ToolButton {
    const char* key;
    const char* label;
    const char* icon;
    void (*action)(Context&);
};
// The order here is the order on screen. A new entry needs only an action taking a Context&, as
// toolArea loops over the whole table.
constexpr ToolButton kButtons[] = {
    {"importdata", "Import Data", "upload", importbuildfile},
    {"exportdata", "Export Data", "download", exportbuildfile},
    {"sharebuild", "Share Build", "share", sharebuild},
    {"importfromuid", "Import from uid", "featured_play_list", importfromuid},
    {"pastebuild", "Paste Build", "content_paste", pastebuild},
};

// `handler` is a plain function pointer, captured by value in the slider's action. `key` is used
// again for the box after the slider has it, so it must not be moved: "statscale" also gives
// "statscalebox".
Node scaleBox(std::string key, std::string label, int value, void (*handler)(calc::MyHomePageState&, double)) {
    SliderSpec opts;
    opts.value = value;
    opts.min = 1;
    opts.max = 10;
    // Nine divisions over 1 to 10 make steps of (10 - 1) / 9 = 1, so the slider stops on whole
    // numbers, as the int value needs.
    opts.divisions = 9;
    opts.active = grey();
    opts.inactive = grey(200);
    opts.showLabel = true;
    opts.width = 200;
    Node slide =
        slider(key, opts,
               handlers::updating([handler](calc::MyHomePageState& s, const Value& v) { handler(s, asDouble(v)); }));
    BoxStyle st;
    st.width = 300;
    return box(st, fitDown(row({text(std::move(label), TextStyle{kBlack, 15, 1.1f}), std::move(slide)},
                               FlexStyle{0, Align::Start, Align::Center})))
        .keyed(key + "box");
}

}  // namespace

Node toolArea(const calc::MyHomePageState& s, const Env& env) {
    std::vector<Node> items;
    for (const ToolButton& b : kButtons) {
        // A gap goes before each button but the first: five buttons get four gaps, and the one
        // after the loop parts them from the sliders.
        if (!items.empty()) items.push_back(hgap(10));
        auto action = b.action;
        items.push_back(button(b.key, env.tr(b.label), b.icon, ButtonStyle{env.theme.primary, kWhite},
                               [action](Context& ctx, const Value&) { action(ctx); }));
    }
    items.push_back(hgap(10));
    items.push_back(scaleBox("statscale", env.tr("Stat scale"), s.statscale, handlers::setstatscale));
    items.push_back(scaleBox("dmgscale", env.tr("Dmg scale"), s.dmgscale, handlers::setdmgscale));

    // One line, drawn smaller in a window narrower than it, clear of the window's sides.
    const std::string& credit = buildSettings(env).credit;
    Node creditLine =
        fitDown(text(credit, TextStyle{kBlack, 14, 0, false, true, Align::Center, true}).keyed("credit"))
            .withMargin(Insets::symmetric(8, 0));
    // The first Align packs the lines towards the foot of the area and the second centres them
    // across it.
    Node content = column({vgap(10), wrap(std::move(items), WrapStyle{0, 0, Align::Center}), std::move(creditLine)},
                          FlexStyle{0, Align::End, Align::Center});
    BoxStyle st;
    st.background = grey(50);
    st.align = Align::End;
    return box(st, std::move(content)).keyed("toolarea");
}

}  // namespace view::home
