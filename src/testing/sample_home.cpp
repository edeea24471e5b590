/*
 * Builds the whole sample screen as one Node tree from the state and environment, with made-up
 * figures in place of a real calculation. Small helpers make panels, legends, bars, chips and
 * sliders; sampleHome fills four columns and a tool area with them, puts these into a grid, and
 * adds drawer, title bar and floating button. The figures depend on nothing but a seed, the level
 * and the two scale fields, so equal input gives equal output. Handlers write back through the
 * Context they are given and capture values, not the arguments of sampleHome, which may be gone
 * when they run.
 */
#include "view/testing/sample_home.h"

#include <limits>
#include <string>

#include "calc/format.h"
#include "calc/state/state.h"

namespace view::testing {
namespace {

using calc::MyHomePageState;

// Makes a handler that stores the event's value in one int field. The field pointer is copied into
// the handler, which lives on in the node; the inner lambda borrows v and so relies on update
// running it before returning.
Action setInt(int MyHomePageState::*field) {
    return [field](Context& c, const Value& v) { c.update([&](MyHomePageState& s) { s.*field = asInt(v); }); };
}
Action setBool(bool MyHomePageState::*field) {
    return [field](Context& c, const Value& v) { c.update([&](MyHomePageState& s) { s.*field = asBool(v); }); };
}

std::string fixed1(double v) { return calc::fmt::one(v); }

Node panel(const std::string& title, std::vector<Node> rows) {
    std::vector<Node> content;
    content.push_back(text(title, {.size = 20, .selectable = true}));
    content.push_back(vgap(10));
    for (auto& r : rows) content.push_back(std::move(r));
    return box(
        {.background = rgba(255, 255, 255, 0.8), .radius = 10, .padding = Insets::all(10), .margin = Insets::all(10)},
        column(std::move(content)));
}

Node legend(Color c, const std::string& name, const std::string& value) {
    return row(
        {box({.width = 10, .height = 10, .background = c}), hgap(2),
         column({text(name, {.size = 10, .lineHeight = 1.1f}), text(value, {.size = 10, .lineHeight = 1.1f})})},
        {.cross = Align::Center});
}

Node statBlock(const std::string& key, const MyHomePageState& s, int seed) {
    const Color colors[] = {blue(300), green(300), orange(300), purple(300), red(300)};
    std::vector<Node> legends, bars;
    for (int i = 0; i < 5; ++i) {
        // Example: seed 1, i 0 and level 90 give (37 + 0 + 270) % 400 + 50 = 357. With no negative
        // input the result stays from 50 to 449, so each part has something to show.
        double v = (seed * 37 + i * 53 + s.level * 3) % 400 + 50;
        legends.push_back(legend(colors[i], "Part " + std::to_string(i + 1), fixed1(v)));
        legends.push_back(hgap(6));
        // At statscale 10 the 357 above becomes a bar of 357 / 7 = 51, at 5 half of that.
        bars.push_back(column({bar(v / 7 * s.statscale / 10, colors[i])}, {.main = Align::Center}));
    }
    return hscroll(box({.padding = Insets::all(10)}, column({row(std::move(legends)), row(std::move(bars))})))
        .keyed(key);
}

Node damageRow(const std::string& key, const MyHomePageState& s, const Env& env, int seed) {
    // Seed 1 at level 90 gives 2000 + (911 + 1530) % 6000 = 4441, from which the other two follow
    // as 6217.4 and 9326.1.
    double nc = 2000 + (seed * 911 + s.level * 17) % 6000;
    double exp = nc * 1.4, crit = nc * 2.1;
    // A dmgscale of 10 is full length; at 5 the 4441 above is drawn as 4441 / 50 * 0.5 = 44.41.
    // The divisor is 10.0 because in whole numbers a scale below 10 would give 0.
    double k = s.dmgscale / 10.0;
    return hscroll(column({
                       text(env.tr("Attack") + " " + std::to_string(seed) + ":(" + calc::fmt::shortest(53.3 + seed) +
                                "%)",
                            {.color = lightBlue(700), .size = 15, .lineHeight = 1.1f}),
                       row({text(env.tr("Non-Crit") + ":", {.size = 15}),
                            text(fixed1(nc), {.color = lightBlue(200), .size = 15}),
                            text(env.tr("Expectation") + ":", {.size = 15}),
                            text(fixed1(exp), {.color = lightBlue(400), .size = 15}),
                            text(env.tr("Crit") + ":", {.size = 15}),
                            text(fixed1(crit), {.color = lightBlue(600), .size = 15})}),
                       tripleBar(nc / 50 * k, exp / 50 * k, crit / 50 * k, lightBlue(200), lightBlue(400),
                                 lightBlue(600)),
                   }))
        .keyed(key);
}

// Chips get distinct keys but share five flags: option 1 and option 6 both show and set
// undividedheartOn, and so do the chips at those places in other sections. Tapping one therefore
// changes several.
Node chips(const std::string& prefix, const MyHomePageState& s, int n) {
    std::vector<Node> out;
    bool MyHomePageState::*flags[] = {&MyHomePageState::undividedheartOn, &MyHomePageState::harmonyheavenearthOn,
                                      &MyHomePageState::ganyuc1On, &MyHomePageState::processionofbonfiresOn,
                                      &MyHomePageState::amatsumiOn};
    for (int i = 0; i < n; ++i) {
        auto f = flags[i % 5];
        std::string label = prefix + " option " + std::to_string(i + 1);
        out.push_back(
            chip(prefix + "chip" + std::to_string(i), label, {.selected = s.*f, .tooltip = label}, setBool(f)));
    }
    return wrap(std::move(out), {.spacing = 6, .runSpacing = 6});
}

// Nine divisions between 1 and 10 make steps of (10 - 1) / 9 = 1, so the stops are whole numbers
// that fit the int field.
Node scaleBox(const std::string& key, const std::string& label, int value, int MyHomePageState::*field) {
    return box({.width = 300},
               fitDown(row({text(label, {.size = 15, .lineHeight = 1.1f}), slider(key,
                                                                                  {.value = double(value),
                                                                                   .min = 1,
                                                                                   .max = 10,
                                                                                   .divisions = 9,
                                                                                   .active = grey(500),
                                                                                   .inactive = grey(200)},
                                                                                  setInt(field))},
                           {.cross = Align::Center})));
}

}  // namespace

// env.settings is read without a test for null, so the caller has to set it. Handlers added here
// run later with their own Context and must not capture s or env by reference.
Node sampleHome(const MyHomePageState& s, const Env& env) {
    // A height of 1080 leaves 880; at 900 just 700 would be left, so the floor of 800 applies.
    double columnheight = env.height - 200 > 800 ? env.height - 200 : 800;
    bool wide = env.width > 1200;
    // In the last two entries four columns of 3 add up to the 12 that a single column takes in the
    // first three, so there they can stand side by side.
    Spans col{12, 12, 12, 3, 3}, tools{12, 12, 12, 6, 6};

    // Character column.
    Node character = box({.width = std::numeric_limits<float>::infinity(),
                          .height = float(columnheight),
                          .background = env.theme.primaryLight,
                          .align = Align::Center,
                          .coverImage = "images/splash/" + s.currentcharacter + ".png"},
                         column({image("images/icon/" + s.currentcharacter + ".png", {.width = 120, .height = 120}),
                                 text(env.tr(s.currentcharacter), {.size = 24, .bold = true}),
                                 slider("level", {.value = double(s.level), .min = 1, .max = 90, .divisions = 89},
                                        setInt(&MyHomePageState::level)),
                                 dropDown("enemylv", {{70, "70"}, {80, "80"}, {90, "90"}, {100, "100"}}, s.enemylv,
                                          setInt(&MyHomePageState::enemylv))},
                                {.cross = Align::Center}));

    // Equipment column: cards with pieces.
    std::vector<Node> pieces;
    // The piece number doubles as the seed, so piece 1 shows the same figures as the first block
    // of the stats column, under another key.
    for (int i = 1; i <= 5; ++i)
        pieces.push_back(
            panel("Piece " + std::to_string(i), {row({icon("local_florist", 24, grey(700)), hgap(8),
                                                      text("Sub stats of piece " + std::to_string(i), {.size = 14})},
                                                     {.cross = Align::Center}),
                                                 statBlock("piece" + std::to_string(i), s, i)}));
    // Box and scroll area must get the same height: columnheight when wide, so the column scrolls
    // by itself, else -1 for no fixed height.
    Node equipment =
        box({.width = std::numeric_limits<float>::infinity(),
             .height = wide ? float(columnheight) : -1,
             .background = lightGreen(50)},
            vscroll(column(std::move(pieces), {.cross = Align::Center})).withHeight(wide ? float(columnheight) : -1));

    // Stats and options.
    std::vector<Node> stats;
    const char* panels[] = {"Basic Panel",           "Crit Panel",        "Damageplus Panel", "Reaction Panel",
                            "EnemyResistance Panel", "EnemyDefence Panel"};
    // Runs on across the panels instead of starting again: six panels of six blocks use the seeds
    // 1 to 36, so blocks at the same place in two panels differ.
    int seed = 0;
    for (const char* p : panels) {
        std::vector<Node> rows;
        // The key is built from the untranslated name, such as "Crit Panel0", so it stays the same
        // when the language changes; the title goes through tr.
        for (int i = 0; i < 6; ++i) rows.push_back(statBlock(std::string(p) + std::to_string(i), s, ++seed));
        stats.push_back(panel(env.tr(p), std::move(rows)));
    }
    std::vector<Node> sections;
    // The prefixes given to chips must differ, within a section as well as between sections,
    // because the chip keys are built from them.
    sections.push_back(expansion("sec-character", env.tr("Character"), true,
                                 {text(env.tr("Talents"), {.size = 15}), vgap(10), chips("talent", s, 6),
                                  text(env.tr("Constellation"), {.size = 15}), vgap(10), chips("cons", s, 6)}));
    sections.push_back(expansion("sec-weapon", env.tr("Weapon"), true, {chips("weapon", s, 8)}));
    sections.push_back(expansion("sec-artifact", env.tr("Artifact"), true, {chips("set", s, 12)}));
    sections.push_back(expansion("sec-buffs", env.tr("Usual Buffs"), false, {chips("buff", s, 20)}));
    std::vector<Node> manual;
    manual.push_back(
        row({chip("manualatkOn", "ATK", {.selected = s.manualatkOn}, setBool(&MyHomePageState::manualatkOn)), hgap(8),
             numberField("manualatk", s.manualatkcontroller.text,
                         [](Context& c, const Value& v) {
                             c.update([&](MyHomePageState& st) {
                                 std::string t = asText(v);
                                 // The text is kept as typed even when it is no number, so the
                                 // field does not lose what the user is entering.
                                 st.manualatkcontroller.text = t;
                                 try {
                                     // An empty field means 0 without a parse. stoi stops at the
                                     // first character that is no digit, so "12a" gives 12.
                                     st.manualatk = t.empty() ? 0 : std::stoi(t);
                                 } catch (...) {
                                     // stoi throws for text that does not start with a number,
                                     // such as "abc", and for a number too large for an int; both
                                     // count as 0.
                                     st.manualatk = 0;
                                 }
                             });
                         })},
            {.cross = Align::Center}));
    sections.push_back(expansion("sec-manual", env.tr("Manual Adjusts"), false, std::move(manual)));
    stats.push_back(panel(env.tr("Options Panel"), std::move(sections)));
    Node statsColumn =
        box({.width = std::numeric_limits<float>::infinity(),
             .height = wide ? float(columnheight) : -1,
             .background = yellow(50)},
            vscroll(column(std::move(stats), {.cross = Align::Center})).withHeight(wide ? float(columnheight) : -1));

    // Damage.
    std::vector<Node> damage;
    const char* dpanels[] = {"Normal ATK DMG Panel", "Elemental Skill Panel", "Elemental Burst Panel",
                             "Elemental Reactions Panel"};
    // Four panels of twelve rows take the seeds 1 to 48; the seed is also the attack number shown
    // in the row.
    int dseed = 0;
    for (const char* p : dpanels) {
        std::vector<Node> rows;
        for (int i = 0; i < 12; ++i) rows.push_back(damageRow(std::string(p) + std::to_string(i), s, env, ++dseed));
        damage.push_back(panel(env.tr(p), std::move(rows)));
    }
    Node damageColumn =
        box({.width = std::numeric_limits<float>::infinity(),
             .height = wide ? float(columnheight) : -1,
             .background = red(50)},
            vscroll(column(std::move(damage), {.cross = Align::Center})).withHeight(wide ? float(columnheight) : -1));

    // Tools.
    std::vector<Node> buttons;
    // Each pair is a name and an icon. The name serves both as the node's key and as the text to
    // translate, so names must not repeat.
    const char* labels[][2] = {{"Import Data", "upload"},
                               {"Export Data", "download"},
                               {"Share Build", "share"},
                               {"Import from uid", "featured_play_list"},
                               {"Paste Build", "content_paste"}};
    for (auto& l : labels) {
        // The tool buttons all do the same: they log "tool". With RecordingServices a test finds a
        // press under callsOf("log"), but cannot tell which button it was.
        buttons.push_back(button(l[0], env.tr(l[0]), l[1], {.background = env.theme.primary},
                                 [](Context& c, const Value&) { c.services().log("tool"); }));
        buttons.push_back(hgap(10));
    }
    buttons.push_back(scaleBox("statscale", env.tr("Stat scale"), s.statscale, &MyHomePageState::statscale));
    buttons.push_back(scaleBox("dmgscale", env.tr("Dmg scale"), s.dmgscale, &MyHomePageState::dmgscale));
    Node toolArea =
        box({.width = std::numeric_limits<float>::infinity(), .background = grey(50), .align = Align::End},
            column({vgap(10), wrap(std::move(buttons), {.cross = Align::Center}),
                    text(env.settings->credit, {.selectable = true})},
                   {.cross = Align::Center}));

    Node grid = gridRow(env.width, {cell(col, std::move(character)), cell(col, std::move(equipment)),
                                    cell(col, std::move(statsColumn)), cell(col, std::move(damageColumn)),
                                    cell(tools, std::move(toolArea))});

    // Drawer.
    std::vector<Node> entries;
    entries.push_back(drawerHeader(env.tr(s.currentcharacter), s.currentcharacter,
                                   "images/icon/" + s.currentcharacter + ".png", env.theme.primary));
    // The address is read from the Context's environment at the tap, so the handler needs to
    // capture nothing.
    entries.push_back(listTile(
        "website",
        {.title = env.tr("Official Website"), .subtitle = env.tr("This is the latest version"), .leadingIcon = "web"},
        [](Context& c, const Value&) { c.services().launchUrl(c.env().settings->websiteAddress); }));
    entries.push_back(listTile("head-character",
                               {.title = env.tr("character"), .dense = true, .bold = true, .background = grey(400)}));
    // The order matters: the place in the list is also the theme index, so "raiden" selects theme
    // 3. The loop bound below has to match the number of names.
    const char* keys[] = {"ganyu",   "yoimiya", "ayaka", "raiden",  "hutao",     "eula",  "itto",     "xiao",
                          "zhongli", "yae",     "ayato", "xingqiu", "xiangling", "yelan", "tartaglia"};
    for (int i = 0; i < 15; ++i) {
        std::string k = keys[i];
        entries.push_back(listTile("char-" + k, {.title = env.tr(k), .leadingImage = "images/icon/" + k + ".png"},
                                   [k, i](Context& c, const Value&) {
                                       c.update([&](MyHomePageState& st) {
                                           st.currentcharacter = k;
                                           c.setThemeIndex(i);
                                       });
                                   }));
    }
    entries.push_back(listTile("head-languages",
                               {.title = env.tr("Languages"), .dense = true, .bold = true, .background = grey(400)}));
    // These names are shown as written and not translated, so readers find their own language
    // whichever one is set.
    std::pair<const char*, Locale> langs[] = {
        {"English", english()}, {"简体中文", {"zh", "Hans", "CN"}}, {"日本語", {"ja", "", "JP"}}};
    // loc is captured by copy because langs ends with this function. Its tag makes the key, so two
    // entries must not share a locale.
    for (auto& [name, loc] : langs)
        entries.push_back(listTile(std::string("lang-") + loc.tag(), {.title = name, .leadingIcon = "language"},
                                   [loc](Context& c, const Value&) { c.setLocale(loc); }));

    Node title = fitDown(row({text(env.tr("title"), {.color = kWhite, .size = 20}).keyed("title"), hgap(10),
                              box({.width = 120, .background = kWhite, .radius = 10, .align = Align::Center},
                                  fitDown(text("ver " + env.tr(s.currentcharacter) + env.settings->version,
                                               {.color = env.theme.primary, .size = 15})))},
                             {.cross = Align::Center}));
    return page(
        appBar(std::move(title), env.theme.primary), drawer(std::move(entries)),
        vscroll(strokeArea("stroke", std::move(grid), {})).keyed("body"),
        floatingButton(
            "analysis", "insights", env.tr("Panel Analysis"), env.theme.primary, [](Context& c, const Value&) {
                // The first function builds the dialog from the state and environment it is
                // handed, not from s and env, which the dialog may outlive. The second takes the
                // result, an optional, and hands it to setLabel even when it is empty.
                c.openDialog(
                    [](const MyHomePageState&, const Env& e) {
                        return dialog(e.tr("Panel Analysis"),
                                      {text("Expected gain per stat"),
                                       button("close", "OK", "", {},
                                              [](Context& c2, const Value&) { c2.close(std::string("user1")); })});
                    },
                    [](Context& under, const std::optional<std::string>& r) { under.setLabel(r); });
            }));
}

}  // namespace view::testing
