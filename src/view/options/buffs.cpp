// The "Usual Buffs" section: elemental resonance, the buffs of teammates and
// supporting characters, and three weapon buffs.
#include "view/home/slots.h"
#include "view/options/controls.h"

namespace view::options {
namespace {

// A switch chip over a flag, keyed by the flag's name.
Node toggle(const char* key, std::string label, const S& s, BoolField flag, Color selected, Color background) {
    // The same member pointer supplies the selected mark and the press, so a chip can't show one
    // flag and switch another.
    return chipNode({key, std::move(label), s.*flag, false, true, selected, background, Press::toggle(flag)});
}

// A centred wrapping row of one supporter's controls, 10 apart.
Node supporterRow(std::string key, std::vector<Node> controls) {
    // The spacing is done with gap nodes between the controls, not with a wrap style, so the row's
    // children are controls and gaps in turn.
    std::vector<Node> spaced;
    for (Node& c : controls) {
        // No gap goes before the first control. The list size at that moment makes the key, and as
        // each step adds a gap and a control, the keys run "gap1", "gap3", "gap5" without repeats.
        if (!spaced.empty()) spaced.push_back(hgap(10).keyed("gap" + std::to_string(spaced.size())));
        spaced.push_back(std::move(c));
    }
    Node r = wrap(std::move(spaced));
    r.mainAlign = Align::Center;
    return std::move(r).keyed(std::move(key));
}

// The qualified call is needed because the parameter is also named text and would hide the
// function.
Node heading(std::string text) { return view::text(std::move(text), TextStyle{kBlack, 15}); }

}  // namespace
}  // namespace view::options

namespace view::home {

// Appends the section's nodes from top to bottom into one flat list. The braced control lists are
// copied into their vectors, as initializer list elements are const, so Node has to stay copyable.
std::vector<Node> usualBuffs(const State& s, const Env& env) {
    using namespace options;
    auto t = [&](std::string_view key) { return env.tr(key); };
    // The colon is added after translation, so the lookup key is the bare label. The chars
    // argument is 3 for the two base attack boxes and 4 for the EM, DEF and ATK ones.
    auto field = [&](const char* name, ControllerField c, std::string_view label, std::size_t chars) {
        return numberBox(s, {name, c, t(label) + ":", chars, 100});
    };
    // Fixes the picker's limit at 13 for talent levels. Pickers with another limit call
    // levelPicker() directly.
    auto level = [&](const char* key, std::string_view label, IntField f, bool grouped = false) {
        return levelPicker(s, key, t(label) + ":", f, 13, grouped);
    };
    std::vector<Node> out;
    int gaps = 0;
    // Numbers the gaps in the order they are added, so each has its own key in the list. The
    // numbers depend on which rows are present: leaving out the raiden row moves every later gap
    // down by one.
    auto gap10 = [&] { out.push_back(vgap(10).keyed("gap" + std::to_string(++gaps))); };

    out.push_back(caption(t("Elemental Resonance")).keyed("resonance-caption"));
    out.push_back(
        wrap({toggle("pyro2On", t("2 Pyro") + ": " + t("ATK") + " + 25%", s, &S::pyro2On, red(), red(200)),
              toggle("cryo2On", t("2 Cryo") + ": " + t("Crit Rate") + " +15%", s, &S::cryo2On, blue(200), blue(50)),
              toggle("geo2On", t("2 Geo") + ": " + t("DMG") + " +15% " + t("Enemy GEO res") + " -20%", s, &S::geo2On,
                     yellow(300), yellow(100))},
             WrapStyle{10, 10})
            .keyed("resonance"));

    gap10();
    out.push_back(heading(t("Character Buffs")).keyed("characterbuffs-caption"));
    out.push_back(
        wrap({toggle("zhonglieOn", t("Zhongli(skill):Enemy All res - 20%"), s, &S::zhonglieOn, yellow(), yellow(200)),
              toggle("vsetOn", t("Viridescent Venerer:Enemy Pyro/Electro/Hydro/Cryo res - 40%"), s, &S::vsetOn,
                     green(), green(200)),
              toggle("superconductOn", t("Superconduct:Enemy Physical res - 40%"), s, &S::superconductOn, grey(),
                     grey(200)),
              toggle("tena4pOn", t("Tenacity4: ATK +20%"), s, &S::tena4pOn, yellow(), yellow(200)),
              toggle("nob4pOn", t("Noblesse Oblige 4: ATK +20%"), s, &S::nob4pOn, blue(400), blue(200))},
             WrapStyle{10})
            .keyed("teammates"));

    gap10();
    // Bennett and Kujo are the two rows that pass true for grouped; the other level() calls keep
    // the default false.
    out.push_back(
        supporterRow("bennett", {toggle("bennetqOn", t("Bennet(burst)"), s, &S::bennetqOn, red(), red(200)),
                                 toggle("bennetc1On", t("Bennet(C1)"), s, &S::bennetc1On, red(), red(200)),
                                 field("bennetbasicatk", &S::bennetbasicatkcontroller, "Bennet Basic atk", 3),
                                 level("bennetqlv", "Bennet Burst lv", &S::bennetqlv, true)}));
    gap10();
    out.push_back(supporterRow("kujo", {toggle("kujoeOn", t("Kujo(skill)"), s, &S::kujoeOn, purple(), purple(200)),
                                        field("kujobasicatk", &S::kujobasicatkcontroller, "Kujo Basic atk", 3),
                                        level("kujoelv", "Kujo Skill lv", &S::kujoelv, true)}));
    gap10();
    out.push_back(
        supporterRow("kazuha", {toggle("kazuhatOn", t("Kazuha(talent)"), s, &S::kazuhatOn, green(), green(200)),
                                field("kazuhaem", &S::kazuhaemcontroller, "Kazuha EM", 4)}));
    gap10();
    out.push_back(supporterRow("mona", {toggle("monaqOn", t("Mona(burst)"), s, &S::monaqOn, purple(300), purple(200)),
                                        level("monaqlv", "Mona Burst lv", &S::monaqlv)}));
    // Raiden's own skill is part of her kit: no teammate row for her.
    if (s.currentcharacter != "raiden") {
        // The gap belongs to the row and sits inside the condition, so leaving the row out doesn't
        // leave two gaps together.
        gap10();
        out.push_back(supporterRow(
            "raiden", {toggle("raideneOn", t("Raiden(skill)"), s, &S::raideneOn, purple(300), purple(200)),
                       level("raidenelv", "Raiden skill lv", &S::raidenelv)}));
    }
    gap10();
    {
        // Built without supporterRow(), using the wrap's own spacing of 10 both ways, so it has to
        // be centred by hand below. The 3 geo chip is written out in full because its press goes
        // to gorou3geohandler() and not to the plain flag toggle that toggle() would give it.
        Node gorou =
            wrap({toggle("goroue1On", t("Gorou(skill:1 geo)"), s, &S::goroue1On, yellow(800), yellow(600)),
                  chipNode({"goroue3On", t("Gorou(skill:3 geo)"), s.goroue3On, false, true, yellow(800), yellow(600),
                            Press::gorou3Geo()}),
                  toggle("goroutalentOn", t("Gorou(talent)"), s, &S::goroutalentOn, yellow(700), yellow(500)),
                  level("gorouelv", "Gorou skill lv", &S::gorouelv)},
                 WrapStyle{10, 10});
        gorou.mainAlign = Align::Center;
        out.push_back(std::move(gorou).keyed("gorou"));
    }
    gap10();
    {
        // Calls levelPicker() directly because the limit here is 4, where level() would offer 13.
        Node party = levelPicker(s, "yunjinpartynum", t("Party Elemental Types") + ":", &S::yunjinpartynum, 4, false);
        out.push_back(supporterRow(
            "yunjin", {toggle("yunjinqOn", t("Yun Jin(burst)"), s, &S::yunjinqOn, orange(), orange(200)),
                       toggle("yunjinc2On", t("Yun Jin(Constellation2)"), s, &S::yunjinc2On, orange(), orange(200)),
                       field("yunjindef", &S::yunjindefcontroller, "Yun Jin def", 4),
                       level("yunjinqlv", "Yun Jin Burst lv", &S::yunjinqlv), std::move(party)}));
    }
    gap10();
    // Skill and burst have separate level fields, each with a picker following the chips it
    // belongs to. Press and hold are separate flags too, each with its own chip.
    out.push_back(supporterRow(
        "shenhe", {toggle("shenheepressOn", t("Shenhe(skill:press)"), s, &S::shenheepressOn, blue(), blue(200)),
                   toggle("shenheeholdOn", t("Shenhe(skill:hold)"), s, &S::shenheeholdOn, blue(), blue(200)),
                   field("shenheatk", &S::shenheatkcontroller, "Shenhe atk", 4),
                   level("shenheelv", "Shenhe Skill lv", &S::shenheelv),
                   toggle("shenheqOn", t("Shenhe(burst)"), s, &S::shenheqOn, blue(), blue(200)),
                   level("shenheqlv", "Shenhe Burst lv", &S::shenheqlv)}));

    gap10();
    out.push_back(heading(t("Weapon Buffs")).keyed("weaponbuffs-caption"));
    // The figure is part of the translated text, so this buff has no refinement picker, unlike the
    // two weapons below.
    out.push_back(toggle("dragonslayerOn", t("Thrilling Tales of Dragon Slayers(R5): ATK +48%"), s,
                         &S::dragonslayerOn, grey(), grey(200)));
    gap10();
    // Both refinements feed the label sums below, which are worked out on each build. For Elegy,
    // refinement 1 gives 25 + 75 = 100 EM and 5 + 15 = 20% ATK, and refinement 5 gives 200 and
    // 40%. For Freedom-Sworn, refinement 1 gives 4 + 12 = 16% and 20%, and refinement 5 gives 32%
    // and 40%.
    const long long e = s.elegyfortheendref, f = s.freedomswornref;
    out.push_back(toggle("elegyfortheendbuffOn",
                         t("Elegy for the End") + ": " + t("EM") + " +" + whole(25 * e + 75) + " " + t("ATK") + " +" +
                             whole(5 * e + 15) + "%",
                         s, &S::elegyfortheendbuffOn, green(400), green(200)));
    // Edits the same field the label above is computed from, so the two have to be redrawn
    // together.
    out.push_back(levelPicker(s, "elegyfortheendref", t("Refinement") + ":", &S::elegyfortheendref, 5, true));
    gap10();
    out.push_back(toggle("freedomswornbuffOn",
                         t("Freedom-Sworn") + ": " + t("Normal Attack/Charged Attack/Plunge Attack") + " +" +
                             whole(4 * f + 12) + "% " + t("ATK") + " +" + whole(5 * f + 15) + "%",
                         s, &S::freedomswornbuffOn, blue(400), blue(200)));
    out.push_back(levelPicker(s, "freedomswornref", t("Refinement") + ":", &S::freedomswornref, 5, true));
    gap10();
    return out;
}

}  // namespace view::home
