/*
 * Builds the home screen's node tree from the state and the Env. buildHome is the entry: it places
 * the grid, inside the stroke detector, in a scrolling body and joins it with the app bar, the
 * drawer and the floating button. homeGrid fills its cells from the column builders, which wrap
 * the contents declared in slots.h in boxes and panel cards. Nothing here changes the state:
 * changes come through the actions attached to nodes. The two lazy option sections keep references
 * to the state and the Env, so both must still exist when a section is opened.
 */
#include "view/home/frame.h"

#include <utility>

#include "calc/data/characters.h"
#include "view/home/slots.h"
#include "view/stroke_detector.h"

namespace view::home {
namespace {

TextStyle heading() { return TextStyle{kBlack, 15, 0, false, false, Align::Start}; }

// A column whose cells fill its width, centred top to bottom.
Node centred(Children children) { return column(std::move(children), FlexStyle{0, Align::Center, Align::Stretch}); }

// Equipment, stats and damage columns: columnheight only on wide windows.
float scrollingColumnHeight(const Env& env) {
    // The limit is strict: a width of 1200 still gives -1. At 1201 wide and 1100 high the column
    // is 900 high.
    return env.width > 1200 ? static_cast<float>(columnheight(env)) : -1.0f;
}

// The scroll area is inside the box, so content taller than a fixed column height scrolls within
// its own column.
Node scrollingColumn(std::string key, const Env& env, Color background, Children children) {
    BoxStyle st;
    st.height = scrollingColumnHeight(env);
    st.background = background;
    return box(st, vscroll(centred(std::move(children)))).keyed(std::move(key));
}

// Takes columnheight at every window width, unlike scrollingColumn, and adds no scroll area of its
// own.
Node characterColumn(const calc::MyHomePageState& s, const Env& env) {
    const auto* info = calc::data::findCharacter(s.currentcharacter);
    BoxStyle st;
    st.height = static_cast<float>(columnheight(env));
    st.background = env.theme.primaryLight;
    st.align = Align::Center;
    // A character missing from the table gets no picture, and the theme colour set above remains
    // as the background.
    if (info != nullptr) st.coverImage = std::string(info->splashimage);
    return box(st, characterColumnContent(s, env)).keyed("charactercolumn");
}

}  // namespace

const BuildSettings& buildSettings(const Env& env) {
    // Static, because the function returns a reference: a local object would be gone when the
    // caller reads it.
    static const BuildSettings defaults;
    return env.settings ? *env.settings : defaults;
}

double columnheight(const Env& env) {
    // A height of 1080 gives 880; a height of 900 would give 700 and is raised to 800.
    const double h = env.height - 200;
    return h > 800 ? h : 800;
}

// Matches the exact key, so a key that is not one of these two, even an unknown one, counts as
// having a burst panel.
bool hasBurstPanel(std::string_view character) { return character != "itto" && character != "xiao"; }

Node panelCard(std::string key, std::string title, Children rows, float titleLineHeight) {
    std::vector<Node> children;
    // The two extra places are for the title and the gap. With no rows the card still shows both.
    children.reserve(rows.list.size() + 2);
    children.push_back(text(std::move(title), TextStyle{kBlack, 20, titleLineHeight, false, true}).keyed("title"));
    children.push_back(vgap(10));
    for (Node& r : rows.list) children.push_back(std::move(r));
    BoxStyle st;
    st.background = rgba(255, 255, 255, 0.8);
    st.radius = 10;
    st.padding = st.margin = Insets::all(10);
    return box(st, column(std::move(children), FlexStyle{0, Align::Start, Align::Stretch})).keyed(std::move(key));
}

Node homeAppBar(const calc::MyHomePageState& s, const Env& env) {
    const std::string& version = buildSettings(env).version;
    BoxStyle boxStyle;
    boxStyle.width = 120;
    boxStyle.background = kWhite;
    boxStyle.radius = 10;
    boxStyle.align = Align::Center;
    // The box stays 120 wide whatever the name's length, so the text has its own fitDown, apart
    // from the one around the whole title row.
    Node versionBox =
        box(boxStyle, fitDown(text("ver " + env.tr(s.currentcharacter) + version, TextStyle{env.theme.primary, 15})
                                  .keyed("version")))
            .keyed("versionbox");
    Node title = fitDown(row(
        {text(env.tr("title"), TextStyle{env.theme.onPrimary, 20}).keyed("title"), hgap(10), std::move(versionBox)},
        FlexStyle{0, Align::Center, Align::Center}));
    return appBar(std::move(title), env.theme.primary).keyed("appbar");
}

Node optionsPanel(const calc::MyHomePageState& s, const Env& env) {
    std::vector<Node> character;
    character.push_back(row({text(env.tr("Talents"), heading())}).keyed("heading-talents"));
    character.push_back(vgap(10));
    // The returned vector lives until the loop ends, which is what lets its nodes be moved out
    // instead of copied.
    for (Node& n : talentOptions(s, env)) character.push_back(std::move(n));
    character.push_back(row({text(env.tr("Constellation"), heading())}).keyed("heading-constellation"));
    character.push_back(vgap(10));
    for (Node& n : constellationOptions(s, env)) character.push_back(std::move(n));
    character.push_back(vgap(10));

    const ExpansionStyle plain{};
    // Same colour and size as a heading, but with both insets set to nothing; `plain` leaves every
    // field at the default of ExpansionStyle.
    const ExpansionStyle flush{kBlack, 15, Insets{}, Insets{}};
    // The set, buff and manual tiles: flush too, titled with selectable text.
    const ExpansionStyle tile{kBlack, 15, Insets{}, Insets{}, 1.1f, true};
    std::vector<Node> sections;
    sections.push_back(expansion("section-character", env.tr("Character"), true, std::move(character), flush));
    sections.push_back(expansion("section-weapon", env.tr("Weapon"), true, weaponOptions(s, env), plain));
    sections.push_back(expansion("section-artifact", env.tr("Artifact"), true, artifactOptions(s, env), tile));
    // Closed at start: their content is made once they are opened.
    sections.push_back(lazyExpansion(
        "section-usualbuffs", env.tr("Usual Buffs"), false, [&s, &env] { return usualBuffs(s, env); }, tile));
    // Both lazy tiles capture s and env by reference and read them only when the content is made.
    // Handing buildHome a temporary that dies before the section is opened would leave these
    // references dangling.
    sections.push_back(lazyExpansion(
        "section-manualadjusts", env.tr("Manual Adjusts"), false, [&s, &env] { return manualAdjusts(s, env); },
        tile));
    return panelCard("optionspanel", env.tr("Options Panel"), std::move(sections));
}

// The order in the braces is the order from top to bottom, with the Options Panel last.
Node statsColumn(const calc::MyHomePageState& s, const Env& env) {
    return scrollingColumn("statscolumn", env, yellow(50),
                           {basicPanel(s, env), critPanel(s, env), damageplusPanel(s, env), reactionPanel(s, env),
                            enemyResistancePanel(s, env), enemyDefencePanel(s, env), optionsPanel(s, env)});
}

Node damageColumn(const calc::MyHomePageState& s, const Env& env) {
    std::vector<Node> normal = normalAttackRows(s, env);
    // Weapon rows join the character's rows in the same card, after them, so they get no title of
    // their own.
    for (Node& n : weaponProcRows(s, env)) normal.push_back(std::move(n));
    std::vector<Node> cards;
    cards.push_back(panelCard("normalatkpanel", env.tr("Normal ATK DMG Panel"), std::move(normal), 1.1f));
    cards.push_back(panelCard("skillpanel", env.tr("Elemental Skill Panel"), skillRows(s, env)));
    // For itto and xiao the reactions panel follows the skill card directly.
    if (hasBurstPanel(s.currentcharacter))
        cards.push_back(panelCard("burstpanel", env.tr("Elemental Burst Panel"), burstRows(s, env)));
    cards.push_back(elementalReactionsPanel(s, env));
    return scrollingColumn("damagecolumn", env, red(50), std::move(cards));
}

Node homeGrid(const calc::MyHomePageState& s, const Env& env) {
    std::vector<Node> cells;
    // On the two largest tiers the four column cells take 3 each, together the 12 that one cell
    // takes on the smaller tiers. They therefore stand side by side there and are stacked below
    // that. The tool area comes last to land under them.
    cells.push_back(cell(kColumnSpans, characterColumn(s, env)));
    cells.push_back(cell(kColumnSpans,
                         scrollingColumn("equipmentcolumn", env, lightGreen(50), {equipmentColumnContent(s, env)})));
    cells.push_back(cell(kColumnSpans, statsColumn(s, env)));
    cells.push_back(cell(kColumnSpans, damageColumn(s, env)));
    cells.push_back(cell(kToolAreaSpans, toolArea(s, env)));
    return gridRow(env.width, std::move(cells)).keyed("grid");
}

}  // namespace view::home

namespace view {

// Declared in view, not view::home, hence the using directive for the builders. Only the grid is
// inside the stroke detector: a drag on the app bar or on the room kept for the button is outside
// it.
Node buildHome(const calc::MyHomePageState& s, const Env& env) {
    using namespace home;
    // Room after the grid for the floating button (its 56 and 16 around it), so that
    // the end of the page scrolls clear of it.
    Node body =
        vscroll(column({customGestureDetector("strokes", homeGrid(s, env), homeStrokes(env), activatespoilermode),
                        vgap(kFloatingButtonRoom).keyed("fabroom")}));
    Node fab = floatingButton("panelanalysis", "insights", env.tr("Panel Analysis"), env.theme.accent,
                              [](Context& ctx, const Value&) { showPanelAnalysis(ctx); });
    return page(homeAppBar(s, env), homeDrawer(s, env), std::move(body), std::move(fab)).keyed("home");
}

}  // namespace view
