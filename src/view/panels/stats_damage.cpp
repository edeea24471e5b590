/*
 * Fills the damage bonus panel from one static table of sections. Each Section pairs a stat with
 * the state member that holds its total, and lists the rows that can contribute; the small factory
 * functions supply rows that several sections share. damageplusPanelModel() walks the table, reads
 * each total from the state, decides whether heading and rows show, and has addRows() fill the
 * block from the stat's terms. damageplusPanel() then turns each block into a keyed column of
 * heading, legend and bar. The table holds no player data: what varies comes from the state and
 * environment passed in.
 */
#include "view/panels/stats_damage.h"

#include "calc/format.h"
#include "view/home/frame.h"
#include "view/home/slots.h"

namespace view::panels {
namespace {

using namespace detail;
using calc::engine::Stat;
namespace fmt = calc::fmt;

// Shortens the row conditions in the table below; their expressions read the state as `s`. It is
// undefined again after the table, so the short name does not reach the rest of the code.
#define WHEN STATS_WHEN

// Rows more than one section shows.
// clang-format off
Row amos1() { return {.key = "amos1", .label = Label::Amos, .name = "Strong Willed1", .color = purple(300), .format = Format::Int}; }
// Stands beside amos1() in the normal and charged sections. The two have separate keys, labels and
// colours, so the parts stay apart in the legend.
Row amos2() {
    return {.key = "amos2", .label = Label::AmosStacks, .name = "Strong Willed2", .color = blue(300), .format = Format::Int};
}
// Used by the normal, charged and plunge sections. The text is a literal, so it does not follow
// the calculation: if the bonus changes there, this has to be changed by hand. The same holds for
// the other rows with a fixed text.
Row reminiscence4() {
    return {.key = "reminiscence4", .label = Label::Reminiscence4, .name = "Reminiscence4", .color = red(), .text = "50"};
}
// In the normal and charged sections only; plunge leaves this row out.
Row amatsumi() { return {.key = "amatsumi", .label = Label::Amatsumi, .name = "amatsumi", .color = blue(), .text = "30"}; }
Row blackSword() {
    return {.key = "blacksword", .label = Label::TheBlackSword, .name = "Justice", .color = kBlack, .format = Format::Int};
}
// Goes with the normal, charged and plunge sections, while shenhePress() serves skill and burst.
// Both show 15, so a mix-up would not be noticed from the number, only from the key and label.
Row shenheHold() {
    return {.key = "shenhehold", .label = Label::ShenheHold, .name = "Shenhe(skill:hold)", .color = blue(), .text = "15"};
}
Row baneOfAllEvil() {
    return {.key = "baneofallevil", .label = Label::BaneOfAllEvil, .name = "Bane of All Evil", .color = green(700),
            .format = Format::Shortest};
}
// In normal and charged only, as are hod4() and hamayumi().
Row bolide4() { return {.key = "bolide4", .label = Label::Bolide4, .name = "Bolide4", .color = orange(300), .text = "40"}; }
Row hod4() { return {.key = "hod4", .label = Label::HeartOfDepth4, .name = "HOD4", .color = red(400), .text = "30"}; }
Row hamayumi() {
    return {.key = "hamayumi", .label = Label::Hamayumi, .name = "Hamayumi", .color = purple(200), .format = Format::Int};
}
// Closes the normal, charged and plunge lists. A row's place is decided in each list, not here.
Row freedomSworn() {
    return {.key = "freedomsworn", .label = Label::FreedomSworn, .name = "Freedom-Sworn", .color = blue(600),
            .format = Format::Int};
}
Row shenhePress() {
    return {.key = "shenhepress", .label = Label::ShenhePress, .name = "Shenhe(skill:press)", .color = blue(), .text = "15"};
}
// Shared by skill and burst, as is stringless(). The amount is looked up under the stat of the
// section the row sits in, so the same row can show different numbers in the two.
Row polarStar() {
    return {.key = "polarstar", .label = Label::PolarStar, .name = "Polar Star", .color = blue(300), .format = Format::Int};
}
Row stringless() {
    return {.key = "stringless", .label = Label::Stringless, .name = "The Stringless", .color = blue(), .format = Format::Int};
}

// The elemental sections' shared rows.
Row ascension() {
    // Only hydro and geo list this row.
    return {.key = "character", .label = Label::Ascension, .name = "character", .color = red(), .format = Format::Shortest};
}
// Serves physical and the six elemental sections. Key, name and piece all carry the same 4, so
// they have to change together.
Row goblet() {
    return {.key = "a4", .label = Label::MainStat, .piece = 4, .name = "a4", .color = purple(), .format = Format::Shortest};
}
// In the six elemental sections but not in physical, each time directly before mistsplitter2().
Row mistsplitter1() {
    return {.key = "mistsplitter1", .label = Label::Mistsplitter1, .name = "mistsplitteredge1", .color = purple(),
            .format = Format::Int};
}
Row mistsplitter2() {
    return {.key = "mistsplitter2", .label = Label::Mistsplitter2, .name = "mistsplitteredge2", .color = amber(),
            .format = Format::Int};
}
// Listed for pyro, hydro, cryo and electro, not for anemo or geo. It sets neither a text nor a
// format, so Row's defaults apply.
Row kazuha() { return {.key = "kazuha", .label = Label::Kazuha, .name = "Kazuha(talent)", .color = green()}; }
// The one shared row that is both in an attack section (normal) and in the six elemental ones, so
// an edit here changes seven legends.
Row haran() {
    return {.key = "haran", .label = Label::Haran, .name = "Haran Geppaku Futsu", .color = indigo(300), .format = Format::Int};
}
// clang-format on

struct Section {
    // Becomes the key of the block and of its column in the panel, so it has to be unique in the
    // table.
    const char* key;
    // A translation key, looked up each time the model is built, so a change of language needs no
    // new table.
    const char* heading;
    // Selects the terms the rows draw from. It has to name the same bonus as `total`, or the
    // heading and the parts beneath it would disagree.
    Stat stat;
    // A pointer to a member, not a value: the table is built once, and the total is read from
    // whichever state is passed in later.
    double calc::MyHomePageState::*total;
    bool gated;  // rows only while the total is not 0
    std::vector<Row> rows;
};

// Built on the first call and reused after that. The order here is the order of the panel. Row
// conditions and value functions take the state as an argument, so nothing in the table goes stale
// when the state changes. A key may come back in another section with a different text or label,
// as "rust" and "kagura" do, but within one section no key repeats.
const std::vector<Section>& sections() {
    // clang-format off
    static const std::vector<Section> all = {
        {"normal", "Normal Attack Damage", Stat::NormalATK, &S::bonusNormalATKDMGpercent, true,
         {amos1(), amos2(),
          {.key = "thunderingpulse2", .label = Label::ThunderingPulse2, .name = "Rule by Thunder2", .color = amber(),
           .format = Format::Int},
          {.key = "rust", .label = Label::Rust, .name = "Rapid Firing", .color = teal(300), .format = Format::Int},
          reminiscence4(), amatsumi(),
          // Not "Gladiator", which is also Deathmatch's passive.
          {.key = "gladiator4", .label = Label::Gladiator4, .name = "Gladiator4", .color = red(), .text = "35"},
          blackSword(), shenheHold(),
          {.key = "yunjinc2", .label = Label::YunjinC2, .name = "Yun Jin(Constellation2)", .color = orange(),
           .text = "15"},
          baneOfAllEvil(), bolide4(), hod4(), hamayumi(),
          {.key = "whitetassel", .label = Label::WhiteTassel, .name = "White Tassel", .color = grey(),
           .format = Format::Int},
          haran(),
          {.key = "suiyuu", .label = Label::Suiyuu, .name = "Kamisato Art:Suiyuu", .color = blue(300),
           .format = Format::Shortest},
          freedomSworn()}},
        {"charged", "Charged Attack Damage", Stat::ChargedATK, &S::bonusChargedATKDMGpercent, true,
         {amos1(), amos2(),
          {.key = "troupe4", .label = Label::Troupe4, .name = "Troupe's Dawnlight 4 set", .color = green(400),
           .text = "35"},
          reminiscence4(),
          // In the legend only: the bar has no negative segments.
          {.key = "rust", .label = Label::Rust, .name = "Rapid Firing", .color = teal(300), .text = "-10",
           .segmentWhen = WHEN(false)},
          amatsumi(), blackSword(),
          {.key = "ayakac6", .label = Label::AyakaC6, .name = "ayakaconstellation6", .color = grey(), .text = "298"},
          shenheHold(), baneOfAllEvil(), bolide4(), hod4(), hamayumi(), freedomSworn()}},
        // Its own key (English shows the same words): the plunge attack row's names
        // the falling hit only in Chinese and Japanese.
        {"plunge", "Plunge Attack Damage", Stat::PlungeATK, &S::bonusPlungeATKDMGpercent, false,
         {reminiscence4(), shenheHold(), baneOfAllEvil(), freedomSworn()}},
        {"physical", "Physical Damage", Stat::Physical, &S::bonusPhysicalDMGpercent, false,
         {{.key = "weapon", .label = Label::Weapon, .name = "weapon", .color = blue(), .format = Format::Shortest},
          goblet(),
          {.key = "pale2", .label = Label::Pale2, .name = "pale2", .color = blueGrey(300), .format = Format::Int},
          {.key = "eulac1", .label = Label::EulaC1, .name = "Constellation1", .color = grey(), .text = "30"},
          {.key = "blood2", .label = Label::Blood2, .name = "blood2", .color = grey(400), .text = "25"}}},
        {"pyro", "Pyro Damage", Stat::Pyro, &S::bonusPyroDMGpercent, true,
         {goblet(),
          {.key = "troublemaker", .label = Label::TroubleMaker, .name = "Tricks of the Trouble-Maker", .color = red(),
           .format = Format::Int, .when = WHEN(s.troublemakerstacks != 0)},
          {.key = "bonfires", .label = Label::Bonfires, .name = "A Procession of Bonfires", .color = amber(),
           .text = "25"},
          mistsplitter1(), mistsplitter2(),
          {.key = "witch2", .label = Label::Witch, .name = "witch2", .color = red(600),
           .value = [](const S& s, double amount) {
               // The format depends on the state, which a fixed `.format` cannot express, hence
               // the function. With the flag on, a fraction is kept; with it off, the cast cuts it
               // off without rounding, so 22.5 would become 22.
               return s.witch4pOn ? fmt::shortest(amount) : fmt::integer(static_cast<long long>(amount));
           }},
          {.key = "sanguinerouge", .label = Label::SanguineRouge, .name = "Sanguine Rouge", .color = amber(),
           .text = "33"},
          kazuha(), haran(),
          {.key = "xianglingc6", .label = Label::XianglingC6, .name = "Condensed Pyronado", .color = red(400),
           .text = "15"}}},
        {"hydro", "Hydro Damage", Stat::Hydro, &S::bonusHydroDMGpercent, false,
         {ascension(), goblet(), mistsplitter1(), mistsplitter2(), kazuha(), haran(),
          {.key = "hod2", .label = Label::HeartOfDepth2, .name = "HOD2", .color = red(400), .text = "15"},
          {.key = "raindrops", .label = Label::Raindrops, .name = "Blades Amidst Raindrops", .color = blue(400),
           .text = "20"}}},
        {"cryo", "Cryo Damage", Stat::Cryo, &S::bonusCryoDMGpercent, false,
         {goblet(),
          {.key = "blizzard2", .label = Label::Blizzard2, .name = "Blizzard2", .color = blue(300), .text = "15"},
          {.key = "harmony", .label = Label::HarmonyHeavenEarth, .name = "Harmony between Heaven and Earth",
           .color = amber(), .text = "20"},
          {.key = "katen", .label = Label::Kanten, .name = "katen", .color = blue(), .text = "18"},
          mistsplitter1(), mistsplitter2(), kazuha(),
          {.key = "shenheburst", .label = Label::ShenheBurst, .name = "Shenhe(burst)", .color = blue(), .text = "15"},
          haran()}},
        {"electro", "Electro Damage", Stat::Electro, &S::bonusElectroDMGpercent, false,
         {goblet(),
          {.key = "thunderbird2", .label = Label::Thunderbird2, .name = "Thundering Fury 2 Set", .color = purple(400),
           .text = "15"},
          mistsplitter1(), mistsplitter2(),
          {.key = "enlightenedone", .label = Label::EnlightenedOne, .name = "Enlightened One", .color = purple(400)},
          kazuha(),
          {.key = "yaec4", .label = Label::YaeC4, .name = "Yae(Constellation4)", .color = purple(400), .text = "20"},
          haran()}},
        {"anemo", "Anemo Damage", Stat::Anemo, &S::bonusAnemoDMGpercent, false,
         {goblet(), mistsplitter1(), mistsplitter2(),
          {.key = "vv2", .label = Label::Viridescent2, .name = "VV2", .color = green(300), .text = "15"}, haran()}},
        {"geo", "Geo Damage", Stat::Geo, &S::bonusGeoDMGpercent, false,
         {ascension(), goblet(), mistsplitter1(), mistsplitter2(),
          {.key = "husk4", .label = Label::Husk4, .name = "husk4", .color = yellow(900), .format = Format::Int,
           .when = WHEN(s.huskstacks >= 1)},
          {.key = "gorou3", .label = Label::GorouSkillGeo3, .name = "Gorou(skill:3 geo)", .color = yellow(800),
           .text = "15"},
          {.key = "archaic2", .label = Label::Archaic2, .name = "Archaic2", .color = brown(300), .text = "15"},
          haran()}},
        {"skill", "Elemental Skill Damage", Stat::Skill, &S::bonusSkillDMGpercent, false,
         {shenhePress(), polarStar(),
          {.key = "dissolutioneon", .label = Label::DissolutionEon, .name = "Dissolution Eon", .color = green(),
           .format = Format::Int, .when = WHEN(s.dissolutioneonpercent > 0)},
          {.key = "enlightenedblessing", .label = Label::YaePassive, .name = "Enlightened Blessing",
           .color = purple(300), .when = WHEN(s.allEM > 0)},
          {.key = "kagura", .label = Label::Kagura, .name = "Kagura's Verity", .color = purple(200),
           .format = Format::Int},
          stringless()}},
        {"burst", "Elemental Burst Damage", Stat::Burst, &S::bonusBurstDMGpercent, false,
         {{.key = "royal2", .label = Label::Royal2, .name = "Noblesse Oblige 2 Set", .color = blue(), .text = "20"},
          {.key = "tsuba4", .label = Label::Tsuba4, .name = "Emblem of Severed Fate", .color = deepPurple(),
           .format = Format::Whole},
          {.key = "catch", .label = Label::Catch, .name = "The Catch", .color = lightBlue(), .format = Format::Whole},
          polarStar(),
          {.key = "transcendence", .label = Label::RaidenSelf, .name = "Transcendence", .color = purple(),
           .format = Format::Whole},
          {.key = "raidenskill", .label = Label::RaidenTeam, .name = "Raiden(skill)", .color = purple(),
           .format = Format::Whole},
          {.key = "sealord", .label = Label::SeaLord, .name = "Oceanic Victory", .color = blueGrey(),
           .format = Format::Whole},
          shenhePress(), stringless()}},
        {"all", "Damage Bonus", Stat::AllDMG, &S::bonusDMGpercent, true,
         {{.key = "mona", .label = Label::MonaBurst, .name = "Mona(burst)", .color = purple(300)},
          {.key = "thundersoother4", .label = Label::Thundersoother4, .name = "Thundersoother 4 Set",
           .color = rgba(100, 128, 255, 1), .text = "35"},
          {.key = "jadespear", .label = Label::JadeWingedSpearFull, .name = "Eagle Spear of Justice",
           .color = greenAccent(), .format = Format::Whole},
          {.key = "dragonsbane", .label = Label::Dragonsbane, .name = "Bane of Flame and Water", .color = red(700),
           .format = Format::Whole},
          {.key = "manual", .label = Label::Manual, .name = "Manual", .color = red(300)},
          {.key = "skywardpride", .label = Label::SkywardPride, .name = "Sky-ripping Dragon Spine1",
           .color = tealAccent(), .format = Format::Whole},
          {.key = "lostprayer", .label = Label::LostPrayer, .name = "Lost Prayer to the Sacred Winds", .color = blue(),
           .format = Format::Whole},
          {.key = "skywardatlas", .label = Label::SkywardAtlas, .name = "Skyward Atlas", .color = tealAccent(),
           .format = Format::Whole},
          {.key = "serpent", .label = Label::Serpent, .name = "Wavesplitter", .color = grey(), .format = Format::Whole,
           .when = WHEN(s.serpentstacks != 0)},
          {.key = "geo2", .label = Label::Geo2, .name = "2 Geo", .color = yellow(300), .text = "15"},
          {.key = "conqueror", .label = Label::ConquerorOfEvil, .name = "Conqueror of Evil", .color = green(),
           .format = Format::Int},
          {.key = "kagura", .label = Label::KaguraFull, .name = "Kagura's Verity", .color = purple(200),
           .format = Format::Int},
          {.key = "widsith", .label = Label::Widsith, .name = "The Widsith", .color = grey(), .format = Format::Int},
          {.key = "aqua", .label = Label::Aqua, .name = "Aqua Simulacra", .color = indigo(200), .format = Format::Int},
          {.key = "adaptwithease", .label = Label::AdaptWithEase, .name = "Adapt With Ease", .color = blue(300),
           .format = Format::Shortest}}},
    };
    // clang-format on
    return all;
}

#undef WHEN

}  // namespace

// Returns a block for each section in table order, hidden or not; hiding is done with the two
// flags. For a total of 0, "normal" gets neither heading nor rows, while "hydro" gets its rows
// without a heading. For a charged total of -10 both show, and a gap of 20 follows.
std::vector<StatBlock> damageplusPanelModel(const S& s, const Env& env) {
    std::vector<StatBlock> out;
    out.reserve(sections().size());
    for (const Section& sec : sections()) {
        // Applies the section's member pointer to this state: for "pyro" it reads
        // s.bonusPyroDMGpercent.
        const double total = s.*sec.total;
        StatBlock b;
        b.key = sec.key;
        // Filled in even when the heading is hidden. Only the heading is translated; the colon and
        // percent sign are joined on as they are.
        b.line = env.tr(sec.heading) + ":" + fmt::one(total) + "%";
        // Compares with 0 instead of asking for a positive total, so a penalty such as -10 on
        // charged attacks still gets its heading.
        b.showLine = total != 0;
        // An ungated section passes on the first half whatever its total. A gated one depends on
        // the total, so contributions that cancel out exactly, such as 10 and -10, hide its rows
        // as well.
        b.showRows = !sec.gated || total != 0;
        // The terms are gathered for this section's stat alone, and only when its rows show.
        if (b.showRows) addRows(b, Terms(sec.stat, s), s, env, sec.rows);
        // A negative charged bonus leaves room under its bar.
        if (sec.stat == Stat::ChargedATK && total < 0) b.gapAfter = 20;
        // `b` is made anew for each section, so moving it out carries nothing over to the next.
        out.push_back(std::move(b));
    }
    return out;
}

}  // namespace view::panels

namespace view::home {

// The legend row and the bar row sit straight in the panel's column: no scrolling.
Node damageplusPanel(const State& s, const Env& env) {
    // The model is built again on each layout; the panel keeps nothing of its own in between.
    std::vector<Node> rows;
    for (const panels::StatBlock& b : panels::damageplusPanelModel(s, env)) {
        std::vector<Node> parts;
        // The parts are keyed by role, not by position: without a heading the legend comes first
        // but is still "legend".
        if (b.showLine) parts.push_back(text(b.line, TextStyle{kBlack, 15, 0, false, true}).keyed("line"));
        if (b.showRows) {
            parts.push_back(row(panels::legendNodes(b)).keyed("legend"));
            // Shares the legend's condition, so neither appears without the other. Unlike the
            // legend, the segments need the state as well as the block.
            parts.push_back(row(panels::segmentNodes(s, b)).keyed("bar"));
        }
        // The model asks for this after a negative charged total, to part that bar from the next
        // section.
        if (b.gapAfter > 0) parts.push_back(vgap(b.gapAfter).keyed("gap"));
        // Pushed even when none of the parts show, so the panel has a column for each section in
        // every layout.
        rows.push_back(column(std::move(parts)).keyed(b.key));
    }
    // The panel's title is translated here, while the section headings arrive already translated
    // in `b.line`.
    return panelCard("damagepluspanel", env.tr("Damageplus Panel"), std::move(rows));
}

}  // namespace view::home
