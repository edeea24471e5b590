#include "view/pages/buildcards.h"

#include <optional>
#include <string>

#include "calc/data/characters.h"
#include "view/dialogs/share.h"
#include "view/pages/content_client.h"
#include "view/theme.h"

namespace view::pages {
namespace {

constexpr float kContentWidth = 300;
constexpr float kCorner = 10;
constexpr float kButtonHeight = 36;
constexpr Color kOfficialMark = 0xFFFF8A65;
// A fill that draws nothing (0 would be the theme's colour).
constexpr Color kClear = withOpacity(kWhite, 0);
// A build's title and info are written by Chinese players, whatever the reader's language.
constexpr Lang kCommunity = Lang::SimplifiedChinese;

// Placed by its top-left corner relative to its stack, without changing the
// stack's size (the opposite margins cancel the offset).
Node placedAt(Node n, float x, float y) { return std::move(n).withMargin({x, y, -x, -y}); }

Node whitePanel(float side, std::string_view picture) {
    return box({.width = side, .height = side, .background = withOpacity(kWhite, 0.8), .radius = 10},
               image(std::string(picture), {.width = side, .height = side}));
}

std::string orUnknown(const std::optional<int>& n) { return n ? std::to_string(*n) : "?"; }

// A block `height` high over the content width, filled with `color`, whose two
// upper (or two lower) corners are rounded 10 and the others square. Its content
// draws nothing outside it (a server's title of stacked accents).
Node halfRounded(float height, Color color, bool roundTop, Node content) {
    return stack(
        {box({.width = kContentWidth, .height = height, .background = color, .radius = 10}),
         placedAt(box({.width = kContentWidth, .height = 10, .background = color}), 0, roundTop ? height - 10 : 0),
         box({.width = kContentWidth, .height = height, .clip = true}, std::move(content))});
}

// The card's last button: its lower corners follow the card's, the upper ones stay
// a button's. The button itself is clear over a fill cut that way.
Node footButton(std::string key, std::string label, std::string iconName, Color fill, Action a) {
    constexpr float kButtonCorner = 4;
    Node b = button(std::move(key), std::move(label), std::move(iconName), {kClear, kWhite}, std::move(a))
                 .withWidth(kContentWidth)
                 .withHeight(kButtonHeight);
    b.radius = kCorner;  // its press and hover shades stay inside the corners
    const float lower = 2 * kCorner + kButtonCorner;
    return stack({box({.width = kContentWidth,
                       .height = kButtonHeight - kCorner,
                       .background = fill,
                       .radius = kButtonCorner}),
                  placedAt(box({.width = kContentWidth, .height = lower, .background = fill, .radius = kCorner}), 0,
                           kButtonHeight - lower),
                  std::move(b)});
}

struct Looked {
    const calc::data::CharacterInfo* character;
    std::string_view setA, setB, weapon;
};

// The four lookups, in order; nullopt when one finds nothing.
std::optional<Looked> lookUp(const DBuild& b) {
    const calc::data::CharacterInfo* c = b.character ? calc::data::findCharacter(*b.character) : nullptr;
    if (!c) return std::nullopt;
    auto setA = b.artifactAselect ? calc::data::artifactsetimage(*b.artifactAselect) : std::nullopt;
    if (!setA) return std::nullopt;
    auto setB = b.artifactBselect ? calc::data::artifactsetimage(*b.artifactBselect) : std::nullopt;
    if (!setB) return std::nullopt;
    auto weapon = b.weapon ? calc::data::weaponimage(*b.weapon) : std::nullopt;
    if (!weapon) return std::nullopt;
    return Looked{c, *setA, *setB, *weapon};
}

Node card(const DBuild& b, const Env& env, bool verified) {
    std::optional<Looked> l = lookUp(b);
    if (!l) return gap(0, 0).keyed("build-" + b.id);
    const Color themeColor = themeFor(l->character->color).primary;

    Node equipment = stack({
        whitePanel(170, l->weapon).keyed("weapon"),
        placedAt(
            text("R" + orUnknown(b.weaponref), {.color = themeColor, .size = 40, .lineHeight = 1.1f, .bold = true})
                .keyed("refinement"),
            110, 120),
        placedAt(whitePanel(100, l->setA).keyed("setA"), 180, -40),
        placedAt(whitePanel(100, l->setB).keyed("setB"), 180, 70),
    });

    std::vector<Node> column_;
    column_.push_back(text("C" + orUnknown(b.cons), {.color = kWhite, .size = 50, .lineHeight = 1.1f, .bold = true})
                          .keyed("constellation"));
    column_.push_back(text("#" + b.id, {.color = kWhite, .size = 10}).keyed("id"));
    column_.push_back(vgap(140));
    column_.push_back(std::move(equipment).keyed("equipment"));
    column_.push_back(vgap(verified ? 25 : 20));
    if (verified) {
        column_.push_back(halfRounded(20, themeColor, true,
                                      box({.align = Align::Center},
                                          text(b.cntitle.value_or(""),
                                               {.color = kWhite, .bold = true, .oneLine = true, .lang = kCommunity})))
                              .keyed("title"));
        column_.push_back(
            halfRounded(
                100, kWhite, false,
                vscroll(text(b.cninfo.value_or(""), {.selectable = true, .lang = kCommunity}).keyed("infotext")))
                .keyed("info"));
        column_.push_back(vgap(10));
    }
    const ButtonStyle filled{themeColor, kWhite};
    column_.push_back(button("openlink", env.tr("Open Link"), "link", filled,
                             [b](Context& ctx, const Value&) { openPanelLink(ctx, b); }));
    column_.push_back(vgap(10));
    column_.push_back(footButton("copypanel", env.tr("Copy Panel"), "content_copy", themeColor,
                                 [b](Context& ctx, const Value&) { copyPanel(ctx, b); }));

    BoxStyle content{.width = kContentWidth, .background = themeColor, .radius = 10};
    content.coverImage = std::string(l->character->splashimage);
    std::vector<Node> layers;
    layers.push_back(box(content, column(std::move(column_), {.cross = Align::Stretch})).keyed("content"));
    if (verified) {
        layers.push_back(placedAt(icon("verified", 80, amber()).keyed("verifiedmark"), 235, -15));
        if (b.isofficial == true)
            layers.push_back(placedAt(icon("settings", 80, kOfficialMark).keyed("officialmark"), 235, 65));
    }
    return view::card({.radius = kCorner, .margin = Insets::all(10), .elevation = 3}, stack(std::move(layers)))
        .keyed("build-" + b.id);
}

}  // namespace

Node buildPanelCard(const DBuild& b, const Env& env) { return card(b, env, false); }
Node buildvPanelCard(const DBuild& b, const Env& env) { return card(b, env, true); }

void copyPanel(Context& ctx, const DBuild& b) { content::copyWithConfirmation(ctx, b.buildinfo); }

void openPanelLink(Context& ctx, const DBuild& b) { openShareLink(ctx, b.id); }

}  // namespace view::pages
