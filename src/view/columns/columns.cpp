/*
 * Builds the node trees of the character column and the equipment column from the calculator's
 * state. Tables list the sliders, artifact pieces, sub stats and main stats, and the card
 * functions walk these tables instead of spelling out each field. No function here writes the
 * state itself: sliders and drop-downs carry an action made by handlers, while the weapon, set and
 * summary cards open a picker or editor through the Context. Each call makes a new tree, so node
 * keys such as "piece3" come from fixed names and numbers, not from values that change.
 */
#include "view/columns/columns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <variant>

#include "calc/data/characters.h"
#include "calc/format.h"
#include "calc/state/registry.h"
#include "view/columns/parts.h"
#include "view/dialogs/pickers.h"
#include "view/handlers.h"
#include "view/home/slots.h"
#include "view/services.h"

namespace view {

using calc::MyHomePageState;
using handlers::IntField;

namespace {

// A piece's summary card: its content's size, the room kept between the lines and
// its sides, and how many lines it holds at the usual size and spacing.
constexpr float kSummaryWidth = 170;
constexpr float kSummaryHeight = 100;
constexpr float kSummaryInset = 5;
constexpr std::size_t kSummaryLinesAtEase = 5;

// The white, rounded card every panel of the home screen sits in; these have no title.
Node panelBox(Node child, float height = -1, Align align = Align::Start) {
    BoxStyle st = parts::sized(-1, height, 10);
    st.align = align;
    st.background = rgba(255, 255, 255, 0.8);
    st.padding = st.margin = Insets::all(10);
    return box(st, std::move(child));
}

TextStyle labelStyle(float size) { return {.color = kBlack, .size = size, .lineHeight = 1.1f, .selectable = true}; }

// One slider on one int field. The step is (max - min) / divisions, so level, with 9 divisions
// from 1 to 90, moves by 89 / 9, about 9.89, and most of its stops are not whole numbers.
struct SliderDef {
    const char* key;    // the field's name, also the node's key
    const char* label;  // translation key of the caption
    IntField field;
    double min, max;
    int divisions;
};

// Reads and writes through the same field pointer, so the slider shows what its action stored. The
// stops are worked out from the same range and divisions that are passed beside them; the two must
// agree.
Node fieldSlider(const MyHomePageState& s, const Env& env, const SliderDef& d, float width) {
    return slider(d.key,
                  {.value = double(s.*d.field),
                   .min = d.min,
                   .max = d.max,
                   .divisions = d.divisions,
                   .stops = sliderStops(d.min, d.max, d.divisions),
                   .active = env.theme.primary,
                   .inactive = env.theme.primaryLight,
                   .showLabel = true,
                   .width = width},
                  handlers::sliderAction(d.field));
}

std::string caption(const Env& env, const char* label, int value) {
    return env.tr(label) + ": " + calc::fmt::integer(value);
}

// A slider's caption, as wide as it is at the slider's largest value: a value with
// fewer digits must not move the slider beside it while it is dragged.
Node sliderCaption(const MyHomePageState& s, const Env& env, const SliderDef& d, float size) {
    // At weapon level 9 the caption "Lv: 9" takes the room of "Lv: 90" and is centred in it. The
    // largest value is taken to be the widest, which suits ranges without negative numbers.
    TextStyle st = labelStyle(size);
    st.align = Align::Center;
    return text(caption(env, d.label, s.*d.field), st)
        .asWideAs(caption(env, d.label, static_cast<int>(d.max)))
        .keyed("caption");
}

// ---- Character column ----

constexpr SliderDef kCharacterSliders[] = {
    {"level", "Lv", &MyHomePageState::level, 1, 90, 9},
    {"normalatklv", "Normal Attack Lv", &MyHomePageState::normalatklv, 1, 15, 14},
    {"eskilllv", "Elemental Skill Lv", &MyHomePageState::eskilllv, 1, 15, 14},
    {"eburstlv", "Elemental Burst Lv", &MyHomePageState::eburstlv, 1, 15, 14},
    {"cons", "Constellation", &MyHomePageState::cons, 0, 6, 6},
};

Node nameCard(const MyHomePageState& s, const Env& env) {
    const calc::data::CharacterInfo* info = calc::data::findCharacter(s.currentcharacter);
    std::string icon;
    // An unknown character, or an element without an icon, leaves the path empty; the card is
    // still built with its name.
    if (info) icon = std::string(calc::data::elementicon(info->element).value_or(""));
    BoxStyle st = parts::sized(-1, -1, 10);
    st.background = rgba(0, 0, 0, 0.3);
    st.padding = st.margin = Insets::all(10);
    // The column is not scrolled: a long name scales down instead of spilling over.
    return box(st, fitDown(row({image(icon, {.height = 100}).keyed("element"),
                                text(env.tr(s.currentcharacter),
                                     {.color = kWhite, .size = 40, .lineHeight = 1.1f, .selectable = true})
                                    .keyed("name")},
                               {.main = Align::Center, .cross = Align::Center})))
        .keyed("namecard");
}

Node levelCard(const MyHomePageState& s, const Env& env) {
    std::vector<Node> rows;
    for (const SliderDef& d : kCharacterSliders) {
        // A fixed label width lines up the sliders one under the other whatever the length of the
        // captions, so asWideAs is not needed here.
        BoxStyle labelBox = parts::sized(240, -1);
        labelBox.align = Align::Center;
        Node label = box(labelBox, text(caption(env, d.label, s.*d.field), labelStyle(20)).keyed("caption"));
        rows.push_back(row({std::move(label), fieldSlider(s, env, d, 200)}, {.cross = Align::Center})
                           .keyed(std::string(d.key) + "row"));
    }
    return panelBox(fitDown(column(std::move(rows), {.cross = Align::Center})), 400, Align::Center)
        .keyed("levelcard");
}

// ---- Equipment column ----

constexpr SliderDef kWeaponLevel{"weaponlv", "Lv", &MyHomePageState::weaponlv, 1, 90, 18};
constexpr SliderDef kRefinement{"weaponref", "Refinement", &MyHomePageState::weaponref, 1, 5, 4};

Node pictureCard(std::string key, std::string_view path, float side, Action tap) {
    return parts::pictureCard(path, side).keyed(std::move(key)).onAction(std::move(tap));
}

Node weaponCard(const MyHomePageState& s, const Env& env) {
    // Takes caption and slider from one SliderDef, so the two halves of a row cannot show
    // different fields.
    auto sliderRow = [&](const SliderDef& d) {
        return row({sliderCaption(s, env, d, 20), fieldSlider(s, env, d, 200)},
                   {.main = Align::Center, .cross = Align::Center})
            .keyed(std::string(d.key) + "row");
    };
    // Both rows are drawn smaller where a narrow column leaves less than their width.
    return panelBox(column({pictureCard("weaponcard", calc::data::weaponimage(s.weapon).value_or(""), 200,
                                        [](Context& c, const Value&) { showWeaponPicker(c); }),
                            fitDown(sliderRow(kWeaponLevel)), fitDown(sliderRow(kRefinement))},
                           {.main = Align::Center, .cross = Align::Center}),
                    350)
        .keyed("weaponcardpanel");
}

// Used for both slots, each with its own state field and picker. A set without a picture gives an
// empty path.
Node setSlot(const Env& env, std::string key, const std::string& setKey, Action tap) {
    return column(
        {pictureCard(std::move(key), calc::data::artifactsetimage(setKey).value_or(""), 150, std::move(tap)),
         text(env.tr("2 set"), labelStyle(20))},
        {.cross = Align::Center});
}

// Either fixedMain is set, or mainCat and mainKey are. pieceRow looks at fixedMain alone to decide
// and then uses the other two unchecked, so a new entry must keep to this.
struct PieceDef {
    int number;
    const char* name;  // caption key
    const char* icon;
    IntField star, lv;
    const char* starKey;
    const char* lvKey;
    const char* fixedMain;  // flower and plume: the main stat's text; else null
    IntField mainCat;       // sands, goblet, circlet: the drop-down's field
    const char* mainKey;
};

// The number goes into the names of the state's stat fields and selects the list in mainStatItems,
// so it cannot be changed as if it were a mere position.
constexpr PieceDef kPieces[] = {
    {1, "Flower:", "images/Icon_Flower_of_Life.png", &MyHomePageState::fstar, &MyHomePageState::flv, "fstar", "flv",
     "HP", nullptr, nullptr},
    {2, "Plume:", "images/Icon_Plume_of_Death.png", &MyHomePageState::pstar, &MyHomePageState::plv, "pstar", "plv",
     "ATK", nullptr, nullptr},
    {3, "Sands:", "images/Icon_Sands_of_Eon.png", &MyHomePageState::sstar, &MyHomePageState::slv, "sstar", "slv",
     nullptr, &MyHomePageState::artifact3mainstatcat, "artifact3mainstatcat"},
    {4, "Goblet:", "images/Icon_Goblet_of_Eonothem.png", &MyHomePageState::gstar, &MyHomePageState::glv, "gstar",
     "glv", nullptr, &MyHomePageState::artifact4mainstatcat, "artifact4mainstatcat"},
    {5, "Circlet:", "images/Icon_Circlet_of_Logos.png", &MyHomePageState::cstar, &MyHomePageState::clv, "cstar",
     "clv", nullptr, &MyHomePageState::artifact5mainstatcat, "artifact5mainstatcat"},
};

Node pieceRow(const MyHomePageState& s, const Env& env, const PieceDef& p) {
    const std::string n = std::to_string(p.number);
    // The branch not taken is not evaluated, so the null mainCat of flower and plume is never
    // dereferenced.
    Node mainStat = p.fixedMain ? box(parts::sized(110, -1), text(env.tr(p.fixedMain), labelStyle(15)))
                                : dropDown(p.mainKey, mainStatItems(p.number, env), s.*p.mainCat,
                                           handlers::dropdownAction(p.mainCat), 110)
                                      .withHeight(50);
    Node pieceColumn = column({card(parts::sized(-1, -1, 10), image(p.icon, {.width = 50, .height = 50}))
                                   .keyed("piece" + n + "icon")
                                   .onAction(handlers::cardTapAction()),
                               text(env.tr(p.name), labelStyle(15)), std::move(mainStat)},
                              {.cross = Align::Center});

    // Star can be 4 or 5. Level has five steps of (20 - 1) / 5 = 3.8, so its stops are 1, 4.8,
    // 8.6, 12.4, 16.2 and 20.
    const SliderDef star{p.starKey, "Star", p.star, 4, 5, 1};
    const SliderDef lv{p.lvKey, "Lv", p.lv, 1, 20, 5};
    auto sliderRow = [&](const SliderDef& d) {
        return row({sliderCaption(s, env, d, 15), fieldSlider(s, env, d, 75)}, {.cross = Align::Center})
            .keyed(std::string(d.key) + "row");
    };
    Node levelColumn = column({sliderRow(star), sliderRow(lv)}, {.cross = Align::Center});

    // The lines stand centred in the card, clear of its four sides. More than it
    // holds at the usual size (an imported piece may have all ten switches on)
    // share its height in smaller type, and what is still too large is drawn
    // smaller as a whole: every line shows, none is cut.
    constexpr float roomW = kSummaryWidth - 2 * kSummaryInset, roomH = kSummaryHeight - 2 * kSummaryInset;
    std::vector<std::string> texts = pieceSummaryLines(s, p.number, env);
    TextStyle lineStyle;
    if (texts.size() > kSummaryLinesAtEase) {
        // The room is 100 - 2 * 5 = 90 high: ten lines get at most size 9, seven at most
        // floor(12.86) = 12. min keeps the type from growing past its usual size.
        lineStyle.size = std::min(lineStyle.size, std::floor(roomH / static_cast<float>(texts.size())));
        // With a line as high as its type, ten lines of 9 fill the 90 exactly; more spacing would
        // make fitDown shrink them again.
        lineStyle.lineHeight = 1;
    }
    std::vector<Node> lines;
    // The key is worked out before the line is added, so the first is "line1".
    for (std::string& line : texts)
        lines.push_back(text(std::move(line), lineStyle).keyed("line" + std::to_string(lines.size() + 1)));
    BoxStyle summaryBox = parts::sized(kSummaryWidth, kSummaryHeight);
    summaryBox.align = Align::Center;
    // fitDown gets 160 by 90, the room left after the inset, while the box around it keeps the
    // full 170 by 100.
    Node summary =
        card(BoxStyle{}, box(summaryBox, fitDown(column(std::move(lines), {.cross = Align::Center}), roomW, roomH)))
            .keyed("piece" + n + "summary")
            .onAction([piece = p.number](Context& c, const Value&) { showSubStatEditor(c, piece); });

    return fitDown(row({std::move(pieceColumn), std::move(levelColumn), std::move(summary)},
                       {.main = Align::Center, .cross = Align::Center}))
        .keyed("piece" + n);
}

Node equipmentCard(const MyHomePageState& s, const Env& env) {
    std::vector<Node> rows;
    rows.push_back(
        fitDown(row({setSlot(env, "setA", s.artifactAselect, [](Context& c, const Value&) { showSetPickerA(c); }),
                     setSlot(env, "setB", s.artifactBselect, [](Context& c, const Value&) { showSetPickerB(c); })},
                    {.main = Align::Center}))
            .keyed("sets"));
    for (const PieceDef& p : kPieces) rows.push_back(pieceRow(s, env, p));
    return panelBox(column(std::move(rows), {.cross = Align::Center})).keyed("equipmentcard");
}

// ---- Summary lines ----

struct SummaryStat {
    // Label and separator make the visible text, the stem the field's name. Percent and flat
    // attack share the label "ATK" and differ in separator and stem.
    std::string_view label;
    std::string_view separator;
    std::string_view stem;
};

constexpr SummaryStat kSummaryOrder[] = {
    {"ATK", "%:", "atkpercent"},
    {"HP", "%:", "hppercent"},
    {"DEF", "%:", "defpercent"},
    {"Critical Rate", "%:", "CRpercent"},
    {"Critical Damage", "%:", "CDpercent"},
    {"Elemental Mastery", ":", "EM"},
    {"Energy Recharge", "%:", "ERpercent"},
    {"ATK", ":", "atk"},
    {"HP", ":", "hp"},
    {"DEF", ":", "def"},
};

// The value of a sub stat as its editor row shows it; nullopt when the state has
// no such field.
std::optional<std::string> valueText(const MyHomePageState& s, const calc::FieldInfo* f) {
    if (!f) return std::nullopt;
    // get_if gives null when the field has another type. d points to a field pointer, so *d is
    // that field and s.* reads it.
    if (const auto* d = std::get_if<double MyHomePageState::*>(&f->member)) return calc::fmt::shortest(s.**d);
    if (const auto* i = std::get_if<int MyHomePageState::*>(&f->member)) return calc::fmt::integer(s.**i);
    return std::nullopt;
}

bool switchedOn(const MyHomePageState& s, const calc::FieldInfo* f) {
    // A missing field, or one that is no bool, counts as off, which drops the stat from the
    // summary instead of failing.
    if (!f) return false;
    const auto* b = std::get_if<bool MyHomePageState::*>(&f->member);
    return b && s.**b;
}

// value is what the drop-down's field stores. From 5 on it depends on the piece: 5 is Energy
// Recharge for piece 3, Physical Damage for piece 4 and Critical Rate for piece 5.
struct MainStatName {
    int value;
    const char* name;
};

constexpr MainStatName kSharedMainStats[] = {{1, "HP"}, {2, "ATK"}, {3, "DEF"}, {4, "Elemental Mastery"}};
constexpr MainStatName kSandsMainStats[] = {{5, "Energy Recharge"}};
constexpr MainStatName kGobletMainStats[] = {{5, "Physical Damage"}, {6, "Pyro Damage"},    {7, "Hydro Damage"},
                                             {8, "Cryo Damage"},     {9, "Electro Damage"}, {10, "Anemo Damage"},
                                             {11, "Geo Damage"}};
constexpr MainStatName kCircletMainStats[] = {{5, "Critical Rate"}, {6, "Critical Damage"}, {7, "Healing Bonus"}};

}  // namespace

// Gives divisions + 1 values with both ends included: 1 to 5 in 4 divisions gives 1, 2, 3, 4, 5.
std::vector<double> sliderStops(double min, double max, int divisions) {
    std::vector<double> stops;
    // Guards the division below against zero, and the reserve against a negative count turned into
    // a huge size.
    if (divisions <= 0) return stops;
    stops.reserve(std::size_t(divisions) + 1);
    // Each stop is worked out from min, not from the stop before, so rounding errors do not add
    // up.
    for (int k = 0; k <= divisions; ++k) stops.push_back(min + (max - min) * k / divisions);
    return stops;
}

// Lines come in the order of kSummaryOrder, whichever switch was set first. The result is never
// empty, since a prompt stands in when no stat gives a line.
std::vector<std::string> pieceSummaryLines(const MyHomePageState& s, int piece, const Env& env) {
    std::vector<std::string> lines;
    const std::string prefix = "stat" + std::to_string(piece);
    for (const SummaryStat& st : kSummaryOrder) {
        // For piece 3 and the stem "atkpercent" the value is in stat3atkpercent and its switch in
        // stat3atkpercentOn. Names are looked up at run time, so renaming a state field makes its
        // line disappear without a compile error.
        const std::string name = prefix + std::string(st.stem);
        if (!switchedOn(s, calc::findField(name + "On"))) continue;
        if (std::optional<std::string> v = valueText(s, calc::findField(name)))
            lines.push_back(env.tr(st.label) + std::string(st.separator) + *v);
    }
    if (lines.empty()) lines.push_back(env.tr("Please click to set stats"));
    return lines;
}

// Pieces 1 and 2 have a fixed main stat and, like any unknown number, get an empty list.
std::vector<Item> mainStatItems(int piece, const Env& env) {
    std::span<const MainStatName> own;
    switch (piece) {
    case 3: own = kSandsMainStats; break;
    case 4: own = kGobletMainStats; break;
    case 5: own = kCircletMainStats; break;
    default: return {};
    }
    std::vector<Item> items;
    auto add = [&](const MainStatName& m) {
        std::string label = env.tr(m.name);
        // string_view makes this compare the text, where two char pointers would compare
        // addresses. Elemental Mastery is the one main stat shown without a percent sign.
        if (std::string_view(m.name) != "Elemental Mastery") label += "%";
        // The first three (the flat-percentage stats) are drawn larger than the rest.
        items.push_back({m.value, std::move(label), items.size() < 3 ? 15.0f : 10.0f});
    };
    // The shared four go first: this lists the values from 1 upwards in order, and the size rule
    // in add counts on HP, ATK and DEF being the first three.
    for (const MainStatName& m : kSharedMainStats) add(m);
    for (const MainStatName& m : own) add(m);
    return items;
}

// Name card above, level card below, 200 apart; both scale their rows down when room is short.
Node characterColumn(const MyHomePageState& s, const Env& env) {
    return column({nameCard(s, env), vgap(200), levelCard(s, env)}, {.cross = Align::Center})
        .keyed("charactercontent");
}

Node equipmentColumn(const MyHomePageState& s, const Env& env) {
    return column({weaponCard(s, env), equipmentCard(s, env)}, {.cross = Align::Center}).keyed("equipmentcontent");
}

}  // namespace view

namespace view::home {

// Forwards under the names of view::home, with no logic of their own; changes to a column belong
// in the functions above.
Node characterColumnContent(const State& s, const Env& env) { return characterColumn(s, env); }
Node equipmentColumnContent(const State& s, const Env& env) { return equipmentColumn(s, env); }

}  // namespace view::home
