// The drawer: the current character as an account, the site and page tiles, the
// fifteen character tiles and the three language tiles.
#include <string>
#include <utility>

#include "calc/data/characters.h"
#include "share/shown_text.h"
#include "view/home/frame.h"
#include "view/home/slots.h"
#include "view/pages/app_icon_page.h"
#include "view/pages/content_client.h"
#include "view/transfer/transfer.h"

namespace view::home {
namespace {

// The video page is offered only to readers of the Simplified Chinese table.
constexpr std::string_view kVideoTitleChinese = "推荐视频&专栏";

// Arguments left out stay empty strings in the spec. A heading gives only a title, a page tile
// adds an icon, and a character tile passes {} for the icon so that its third argument lands in
// leadingImage.
ListTileSpec tileSpec(std::string title, std::string leadingIcon = {}, std::string leadingImage = {}) {
    ListTileSpec opts;
    opts.title = std::move(title);
    opts.leadingIcon = std::move(leadingIcon);
    opts.leadingImage = std::move(leadingImage);
    return opts;
}

// Hands listTile no action, unlike the tiles listed below each heading.
Node headingTile(std::string key, std::string title) {
    ListTileSpec opts = tileSpec(std::move(title));
    opts.dense = true;
    opts.bold = true;
    opts.background = grey(400);
    return listTile(std::move(key), std::move(opts));
}

// Adapts a plain page function to an Action by dropping the Value. The pointer is captured by
// value, because the parameter is gone by the time the tile is tapped.
Action run(void (*fn)(Context&)) {
    return [fn](Context& ctx, const Value&) { fn(ctx); };
}

struct LanguageTile {
    const char* key;
    const char* title;   // shown as it stands
    std::size_t locale;  // index into supportedLocales()
};
// Each number must match the order of supportedLocales(). homeDrawer checks only that it is in
// range, so reordering that list would make a tile set another language than its title says.
constexpr LanguageTile kLanguages[] = {
    {"language-en", "English", 0},
    {"language-zh", "简体中文", 1},
    {"language-ja", "日本語", 2},
};

}  // namespace

// Both writes sit in one update, so that the character and its theme change together. Nothing here
// checks that key and themeIndex belong to each other: the drawer takes both from the same loop
// index.
void selectcharacter(Context& ctx, const std::string& key, int themeIndex) {
    ctx.update([&](calc::MyHomePageState& s) {
        s.currentcharacter = key;
        ctx.setThemeIndex(themeIndex);
    });
}

void setlanguage(Context& ctx, const Locale& locale) {
    // A table that cannot be read keeps the current language, and says why.
    try {
        ctx.setLocale(locale);
    } catch (const std::exception& e) {
        ctx.services().log("setlanguage: " + std::string(e.what()));
        // A MessageError carries its own text in `why`, and that is what the reader sees. For
        // another exception the cast gives null and what() is wrapped instead; the log line above
        // has what() in both cases.
        const auto* told = dynamic_cast<const share::MessageError*>(&e);
        transfer::showError(ctx, told ? told->why : share::words(e.what()));
    }
}

void openappiconpage(Context& ctx) { ctx.openPage(appIconPage); }

void openofficialwebsite(Context& ctx) {
    // A setting that is no web site's address (a tab in its host, a script) is
    // never handed to the browser.
    content::openSite(ctx, ctx.env().tr(buildSettings(ctx.env()).websiteAddress));
}

Node homeDrawer(const calc::MyHomePageState& s, const Env& env) {
    std::vector<Node> entries;
    // Null for a key the table does not hold. The header then keeps the translated key but gets an
    // empty English name and image.
    const auto* current = calc::data::findCharacter(s.currentcharacter);
    entries.push_back(drawerHeader(env.tr(s.currentcharacter), current ? std::string(current->en) : "",
                                   current ? std::string(current->iconimage) : "", env.theme.primary)
                          .keyed("drawerheader"));

    ListTileSpec website = tileSpec(env.tr("Official Website"), "web");
    if (s.newversionavailable) {
        // The number as it was read: the white space around it would break the line.
        website.subtitle = env.tr("New version ") + std::string(share::trimWhiteSpace(s.serverversion)) +
                           env.tr(" is available,please update");
        website.subtitleColor = red();
    } else {
        website.subtitle = env.tr("This is the latest version");
        website.subtitleColor = rgba(0, 0, 0, 0.54);
    }
    website.subtitleSize = 12;
    entries.push_back(listTile("officialwebsite", std::move(website), run(openofficialwebsite)));

    // The test reads the translated title, not the locale. The constant must equal the table's
    // entry character for character, so rewording that translation without changing the constant
    // hides the tile.
    if (env.tr("Recommended Video") == kVideoTitleChinese) {
        entries.push_back(
            listTile("recommendedvideo", tileSpec(env.tr("Recommended Video"), "movie"), run(openvideopage)));
    }
    entries.push_back(listTile("paneldojo", tileSpec(env.tr("Panel Dojo"), "emoji_events"), run(openpaneldojo)));
    entries.push_back(
        listTile("toolbox", tileSpec(env.tr("Vantiro toolbox"), "home_repair_service"), run(openwebsitepage)));

    entries.push_back(headingTile("heading-character", env.tr("character")));
    // The index serves twice: it picks the character and is later handed to selectcharacter as the
    // theme index.
    for (int index = 0; index < calc::data::kThemeCount; ++index) {
        const std::string key(calc::data::themecharacter(index));
        const auto* info = calc::data::findCharacter(key);
        // key and index are captured by value, as both end with this pass of the loop. The prefix
        // keeps a character's node key apart from those of the other entries.
        entries.push_back(listTile("character-" + key,
                                   tileSpec(env.tr(key), {}, info ? std::string(info->iconimage) : ""),
                                   [key, index](Context& ctx, const Value&) { selectcharacter(ctx, key, index); }));
    }

    entries.push_back(headingTile("heading-languages", env.tr("Languages")));
    const auto locales = supportedLocales();
    for (const LanguageTile& lang : kLanguages) {
        // An index beyond the list drops its tile: with two locales, index 2 is skipped and the
        // first two tiles remain.
        if (lang.locale >= locales.size()) continue;
        const Locale locale = locales[lang.locale];
        entries.push_back(listTile(lang.key, tileSpec(lang.title, "language"),
                                   [locale](Context& ctx, const Value&) { setlanguage(ctx, locale); }));
    }

    entries.push_back(headingTile("heading-settings", env.tr("Settings")));
    if (env.platform == Platform::IOS) {
        entries.push_back(listTile("appicon", tileSpec(env.tr("App Icon"), "mobile_friendly"), run(openappiconpage)));
    }
    return drawer(std::move(entries)).keyed("drawer");
}

}  // namespace view::home
