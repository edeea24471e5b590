/*
 * Turns the selected weapon and its refinement into option chips, then lays those chips out as
 * nodes. A static table pairs a weapon key with a test for showing and a fill function;
 * weaponGroups walks it, lets a Group collect the chips of a matching entry and takes the finished
 * data out. Labels and selections are computed afresh from the state on each call, so a press only
 * has to change the state for the next build to show new numbers. weaponOptions adds the title,
 * rows and gaps around the result.
 */
#include "view/options/weapon.h"

#include <string_view>

#include "view/home/slots.h"

namespace view::options {
namespace {

// Collects one group's chips; keys are the group key with the chip's place.
class Group {
public:
    // Keeps references to the state and environment, so a Group must not outlive them;
    // weaponGroups makes one for a single table entry and drops it in the same pass.
    Group(const S& s, const Env& env, std::string key) : s_(s), env_(env) { g_.key = std::move(key); }

    std::string t(std::string_view key) const { return env_.tr(key); }

    // The press changes no field, so the selected look comes wholly from the argument: true for an
    // effect that is shown as on, or a state flag that something other than this chip sets.
    void fixed(std::string label, bool selected = true) { add(std::move(label), selected, Press::rebuild()); }
    void inert(std::string label) { add(std::move(label), true, Press::nothing()); }
    // Selection is read from the same flag the press writes, so chip and state can't drift apart.
    void toggle(std::string label, BoolField flag) { add(std::move(label), s_.*flag, Press::toggle(flag)); }
    // Each mode chip shows its own flag, while the press carries only which mode was tapped and
    // leaves both flags to the handler.
    void mode(std::string label, bool first) {
        add(std::move(label), first ? s_.deathmatch1On : s_.deathmatch2On, Press::deathmatch(first));
    }

    // Count chips labelled with their count (or the given labels), selected while the field holds it.
    void setCounts(IntField field, int last) {
        // Tapping the selected count writes the same n again. As the chips start at 1, none of
        // them can bring the field to 0.
        counts(field, last, [field](int n) { return Press::set(field, n); });
    }
    void stackCounts(IntField field, int last) {
        // Tapping the selected count writes 0, which leaves no count chip selected; labels that
        // multiply by the count then show 0.
        counts(field, last, [field](int n) { return Press::stack(field, n); });
    }
    // pressOf builds the press for count n, and selection is read from the field, so the press has
    // to end up changing that same field or the highlight won't follow the tap. Labels, when
    // given, need at least `last` entries, because labels[n - 1] is read without a bounds check.
    template <class PressOf>
    void counts(IntField field, int last, PressOf pressOf, const std::vector<std::string>& labels = {}) {
        for (int n = 1; n <= last; ++n) {
            std::string label = labels.empty() ? whole(n) : labels[static_cast<std::size_t>(n - 1)];
            g_.counts.push_back(
                {g_.key + "-n" + whole(n), std::move(label), s_.*field == n, true, false, 0, 0, pressOf(n)});
        }
    }
    // A choice chip with an effect text (the songs of widsith).
    void song(std::string label, int n) {
        // Unlike the plain counts this one keeps its tooltip, since the label is a whole effect
        // text rather than a digit. Tapping the current song again sets widsithsong to 0, so no
        // song is selected.
        g_.counts.push_back({g_.key + "-n" + whole(n), std::move(label), s_.widsithsong == n, true, true, 0, 0,
                             Press::stack(&S::widsithsong, n)});
    }

    // Moves the group out, so this must be the last call on the object.
    WeaponGroup take() { return std::move(g_); }

private:
    void add(std::string label, bool selected, Press press) {
        // The place is counted before the chip is added, so the first chip of "rust" gets
        // "rust-1". Count chips use "-n1" instead, which keeps the two rows' keys apart. A fill
        // function should add the same chips in the same order whatever the state, or later keys
        // would shift.
        g_.chips.push_back({g_.key + "-" + whole(static_cast<long long>(g_.chips.size()) + 1), std::move(label),
                            selected, false, true, 0, 0, press});
    }

    const S& s_;
    const Env& env_;
    WeaponGroup g_;
};

// A weapon's group: when it shows (nullptr: while the weapon is the key) and what
// it holds at refinement r, in the section's order.
struct Entry {
    // Names the group and, when shows is null, is also compared with the selected weapon. It
    // becomes the prefix of the chip and row keys, so it must be unique in the table.
    const char* key;
    bool (*shows)(const S& s);
    // Called without a null check, so an entry has to supply it. The lambdas must stay free of
    // captures to convert to these plain function pointers.
    void (*fill)(Group& g, const S& s, int r);
};

// Table order is display order. Most amounts are straight lines in the refinement r: 3 * r + 9
// gives 12 at r = 1 and 24 at r = 5.
const Entry kEntries[] = {
    {"amos", [](const S& s) { return s.amos1On; },
     [](Group& g, const S& s, int r) {
         g.fixed(g.t("Strong-Willed1: Normal and Charged Attack DMG + ") + whole(3 * r + 9) + "%");
         g.fixed(g.t("Strong-Willed2: ") + whole(2 * r + 6) +
                 g.t("% every 0.1s the arrow is in the air for up to 5 times."));
         // Count n stands for n tenths of a second in the label, but the field still stores n
         // itself: "0.3s" writes 3.
         g.counts(&S::amosstacks, 5, [](int n) { return Press::set(&S::amosstacks, n); },
                  {"0.1s", "0.2s", "0.3s", "0.4s", "0.5s"});
     }},
    {"skywardharp", [](const S& s) { return s.skywardharpOn; },
     [](Group& g, const S& s, int r) {
         // At r = 1 the two chips read 20% and 60%, with an interval of 4.0 seconds; the interval
         // is the one figure that falls as r grows, to 2.0 at r = 5.
         g.fixed(g.t("Echoing Ballad1: Crit DMG + ") + whole(5 * r + 15) + "%");
         g.fixed(g.t("Echoing Ballad2: ") + whole(10 * r + 50) +
                 g.t("% chance get a 125% Physical ATK AoE DMG every ") + decimal(4.5 - 0.5 * r) + g.t("s"));
     }},
    {"prototypecrescent", nullptr,
     [](Group& g, const S& s, int r) {
         g.toggle(g.t("Unreturning: Charged Attack hits on weak points + 10% Movement SPD & ") + whole(9 * r + 27) +
                      g.t("% ATK for 10s"),
                  &S::prototypecrescentOn);
     }},
    {"jadecutter", nullptr,
     [](Group& g, const S& s, int r) {
         // Steps such as 0.3 have no exact binary form, so the share of Max HP is fixed to one
         // decimal to keep rounding noise out of the label: 1.2 at r = 1.
         g.fixed(g.t("Protector's Virtue: HP +") + whole(5 * r + 15) + g.t("% & ATK + ") + oneDecimal(0.9 + 0.3 * r) +
                     g.t("% of Max HP"),
                 s.jadecutterOn);
     }},
    {"rust", nullptr,
     [](Group& g, const S& s, int r) {
         g.toggle(g.t("Rapid Firing: Normal ATK DMG + ") + whole(10 * r + 30) + g.t("% & Charged ATK DMG - 10%"),
                  &S::rustOn);
     }},
    {"thunderingpulse", [](const S& s) { return s.thunderingpulse1On; },
     [](Group& g, const S& s, int r) {
         const int k = s.thunderingpulsestacks;
         // The third stack is worth more than a third share, so the value can't be one product: at
         // r = 1 it is 12, 24 and 40. A count other than 1 or 2 takes the last formula.
         const int v = k == 1 ? 3 * r + 9 : k == 2 ? 6 * r + 18 : 10 * r + 30;
         g.fixed(g.t("Rule by thunder1: ATK + ") + whole(5 * r + 15) + "%");
         g.toggle(g.t("Rule-by-thunder2: Normal ATK DMG +") + whole(v) + g.t("% Thunder Seal stack lv") + whole(k),
                  &S::thunderingpulse2On);
         g.setCounts(&S::thunderingpulsestacks, 3);
     }},
    {"mistsplitterreforged", [](const S& s) { return s.mistsplitter1On; },
     [](Group& g, const S& s, int r) {
         const int k = s.mistsplitterstacks;
         // Same shape as thunderingpulse with other slopes: 8, 16 and 28 at r = 1, where three
         // equal steps would give only 24.
         const int v = k == 1 ? 2 * r + 6 : k == 2 ? 4 * r + 12 : 7 * r + 21;
         g.fixed(g.t("Mistsplitter's Edge1: Element DMG + ") + whole(3 * r + 9) + "%");
         g.toggle(g.t("Mistsplitter's Edge2: Character Element DMG +") + whole(v) +
                      g.t("% Mistsplitter's Emblem lv") + whole(k),
                  &S::mistsplitter2On);
         g.setCounts(&S::mistsplitterstacks, 3);
     }},
    {"haran", nullptr,
     [](Group& g, const S& s, int r) {
         const int k = s.haranstacks;
         g.fixed(g.t("Honed Flow1: Element DMG + ") + whole(3 * r + 9) + "%");
         // The total for the held stacks, not the amount per stack: at r = 1 two stacks show 40%,
         // and none shows 0%.
         g.fixed(g.t("Honed Flow2: Normal Atk DMG +") + whole(static_cast<long long>(5 * r + 15) * k) +
                 g.t("% Wavespike stack") + whole(k));
         g.stackCounts(&S::haranstacks, 2);
     }},
    {"skywardblade", nullptr,
     [](Group& g, const S& s, int r) {
         g.fixed(g.t("Sky-Piercing Fang1: Crit Rate + ") + whole(r + 3) + "%", s.skywardblade1On);
         g.fixed(g.t("Sky-Piercing Fang2: Movement/ATK SPD + 10% & Normal/Charged hit deal additional DMG "
                     "equal to ") +
                     whole(5 * r + 15) + g.t("% ATK for 12s after Elemental Burst"),
                 s.skywardblade2On);
     }},
    {"hamayumi", nullptr,
     [](Group& g, const S& s, int r) {
         // The flag doubles both bonuses: at r = 1 the label reads 16% and 12% while it is off,
         // 32% and 24% while it is on. The toggle below therefore changes this chip's text as well
         // as its own selection.
         const bool full = s.hamayumiOn;
         g.fixed(g.t("Normal Attack DMG") + " +" + whole(full ? 8 * r + 24 : 4 * r + 12) + "% &" +
                 g.t("Charged Attack DMG") + " +" + whole(full ? 6 * r + 18 : 3 * r + 9) + "%");
         g.toggle(g.t("Energy reaches 100%"), &S::hamayumiOn);
     }},
    {"homa", nullptr,
     [](Group& g, const S& s, int r) {
         g.fixed(g.t("Reckless Cinnabar1: HP + ") + whole(5 * r + 15) + g.t("% ATK + ") + oneDecimal(0.6 + 0.2 * r) +
                 g.t("% of Max HP"));
         // This amount is separate from the one above, not a total of both: at r = 1 the first
         // chip says 0.8% and this one 1.0%.
         g.toggle(g.t("Reckless Cinnabar2: When HP is less than 50%, ATK + ") + oneDecimal(0.8 + 0.2 * r) +
                      g.t("% of Max HP"),
                  &S::lowhpOn);
     }},
    {"amenomakageuchi", nullptr,
     [](Group& g, const S& s, int r) {
         // Multiples of 1.5 are exact in binary, so the shortest form stays short: 6.0 at r = 1,
         // 7.5 at r = 2.
         g.fixed(g.t("Iwakura Succession: Gain 1 Succession Seed by Elemental Skill up to 3.After Elmental Burst "
                     "regenerates ") +
                     decimal(4.5 + 1.5 * r) + g.t("Energy for each Seed."),
                 s.amenomakageuchiOn);
     }},
    {"theblacksword", nullptr,
     [](Group& g, const S& s, int r) {
         g.fixed(g.t("Justice: Normal and Charged Attacks DMG + ") + whole(5 * r + 15) + "%", s.theblackswordOn);
     }},
    {"whitetassel", nullptr,
     [](Group& g, const S& s, int r) { g.fixed(g.t("Normal Attack DMG") + " +" + whole(6 * r + 18) + "%"); }},
    {"thestringless", nullptr,
     [](Group& g, const S& s, int r) {
         g.fixed(g.t("Elemental Skill DMG") + "&" + g.t("Elemental Burst DMG") + " +" + whole(6 * r + 18) + "%");
     }},
    {"blackclifflongsword", nullptr,
     [](Group& g, const S& s, int r) {
         // The label already includes the stacks: 12% per stack at r = 1 becomes 36% at three. The
         // toggle and the count are independent fields.
         g.toggle(
             g.t("Press the Advantage: ATK + ") + whole(static_cast<long long>(3 * r + 9) * s.blackcliffstacks) + "%",
             &S::blackcliffOn);
         g.setCounts(&S::blackcliffstacks, 3);
     }},
    {"widsith", nullptr,
     [](Group& g, const S& s, int r) {
         // Only song chips are added, so this group's first row is empty. At r = 1 the three read
         // 60%, 48% and 240.
         g.song(g.t("ATK") + " + " + whole(15 * r + 45) + "%", 1);
         g.song(g.t("DMG") + " + " + whole(12 * r + 36) + "%", 2);
         g.song(g.t("EM") + " + " + whole(60 * r + 180), 3);
     }},
    {"kagura", nullptr,
     [](Group& g, const S& s, int r) {
         g.fixed(g.t("Elemental Skill DMG") + " + " + whole(static_cast<long long>(3 * r + 9) * s.kagurastacks) +
                 "%");
         // Lit only at three stacks, and its press changes nothing; the way to switch it is
         // through the count chips.
         g.fixed(g.t("DMG") + " + " + whole(3 * r + 9) + "%", s.kagurastacks == 3);
         g.setCounts(&S::kagurastacks, 3);
     }},
    {"engulfinglightning", nullptr,
     [](Group& g, const S& s, int r) {
         const double rd = r;
         const double cap = 10 * r + 70;
         // Converts the energy recharge above 100 into ATK. With allER 220 and r = 1 it is 120 *
         // 28 / 100 = 33.6, below the cap of 80. Using r as a double keeps the fraction, which the
         // label shows to one decimal.
         double a = (s.allER - 100) * (7 * rd + 21) / 100;
         if (a >= cap) a = cap;
         g.fixed(
             g.t("Timeless Dream-Eternal Stove1: ATK+") + oneDecimal(a) + g.t("% (MAX ") + whole(10 * r + 70) + "%)",
             s.engulfing1On);
         g.toggle(g.t("Timeless Dream-Eternal Stove2: ER +") + whole(5 * r + 25) + g.t("% after Elemental Burst"),
                  &S::engulfing2On);
     }},
    {"skywardspine", nullptr,
     [](Group& g, const S& s, int r) {
         g.fixed(g.t("Black Wing1: Crit Rate + ") + whole(2 * r + 6) + g.t("% & Normal ATK SPD + 10%"),
                 s.skywardspine1On);
         g.fixed(g.t("Black Wing2: Normal/Charged hit have 50% chance to deal additional AoE DMG equal to ") +
                     whole(15 * r + 25) + g.t("% ATK"),
                 s.skywardspine2On);
     }},
    {"catch", nullptr,
     [](Group& g, const S& s, int r) {
         g.fixed(g.t("Elemental Burst Damage") + " + " + whole(4 * r + 12) + "%");
         g.fixed(g.t("Elemental Burst Critical Rate") + " + " + decimal(4.5 + 1.5 * r) + "%");
     }},
    {"deathmatch", nullptr,
     [](Group& g, const S& s, int r) {
         // The two modes scale differently, 16% against 24% at r = 1, and go through mode()
         // because one press concerns a pair of flags.
         g.mode(
             g.t("Gladiator1: At least 2 opponents nearby,ATK & DEF increased by ") + " + " + whole(4 * r + 12) + "%",
             true);
         g.mode(g.t("Gladiator2: Fewer than 2 opponents nearby,ATK increased by ") + " + " + whole(6 * r + 18) + "%",
                false);
     }},
    {"dragonsbane", nullptr,
     [](Group& g, const S& s, int r) {
         g.toggle(g.t("Bane of Flame and Water: Increased DMG against opponents affected by Hydro or Pyro by ") +
                      whole(4 * r + 16) + "%",
                  &S::dragonsbaneOn);
     }},
    {"primordialjadewingedspear", nullptr,
     [](Group& g, const S& s, int r) {
         g.toggle(g.t("Eagle Spear of Justice1: on hit increases ATK by") + decimal(2.5 + 0.7 * r) + g.t("% for 6s"),
                  &S::primordialjadewingedspear1On);
         // A custom press is needed here: besides storing the count, it makes the second passive
         // follow whether n is 7. That is why the chip after it only displays
         // primordialjadewingedspear2On and has no toggle of its own.
         g.counts(&S::primordialjadewingedspearstacks, 7, [](int n) { return Press::jadeSpear(n); });
         g.fixed(g.t("Eagle Spear of Justice2: While in maximum stacks, DMG increased by") + whole(3 * r + 9) + "%",
                 s.primordialjadewingedspear2On);
     }},
    {"brokenpines", nullptr,
     [](Group& g, const S& s, int r) {
         g.fixed(g.t("Rebel's Banner-Hymn1: ATK + ") + whole(4 * r + 12) + "% ");
         g.toggle(g.t("Rebel's Banner-Hymn2: Normal ATK SPD + ") + whole(3 * r + 9) + "% & " + g.t("ATK") + " +" +
                      whole(5 * r + 15) + "%",
                  &S::brokenpinesOn);
     }},
    {"redhorn", nullptr,
     [](Group& g, const S& s, int r) {
         const double rd = r;
         g.fixed(g.t("Gokadaiou Otogibanashi: DEF + ") + whole(7 * r + 21) + "% ");
         // Shows the percentage and, in brackets, the amount it comes to: alldef 1000 at r = 1
         // gives 40% and 400.0.
         g.fixed(g.t("Gokadaiou Otogibanashi:Normal and Charged Attack DMG +") + whole(10 * r + 30) +
                 g.t("% of DEF") + "(" + oneDecimal(s.alldef * (10 * rd + 30) / 100) + ")");
     }},
    {"aqua", nullptr,
     [](Group& g, const S& s, int r) {
         // The only entry with inert chips: pressing them starts no state update, where a fixed
         // chip would still cause a rebuild.
         g.inert(g.t("HP") + " + " + whole(4 * r + 12) + "% ");
         g.inert(g.t("DMG") + " + " + whole(5 * r + 15) + "%");
     }},
    {"wolf", nullptr,
     [](Group& g, const S& s, int r) {
         g.fixed(g.t("Wolfish Tracker1: ATK + ") + whole(5 * r + 15) + "% ");
         g.toggle(g.t("Wolfish Tracker2:Party Attack +") + whole(10 * r + 30) + "%", &S::wolfOn);
     }},
    {"skywardpride", nullptr,
     [](Group& g, const S& s, int r) {
         g.fixed(g.t("Sky-ripping Dragon Spine1: DMG + ") + whole(2 * r + 6) + "%");
         g.fixed(g.t("Sky-ripping Dragon Spine2: vacuum blade DMG equal to ") + whole(20 * r + 60) + g.t("% ATK"));
     }},
    {"skywardatlas", nullptr,
     [](Group& g, const S& s, int r) { g.fixed(g.t("DMG") + " + " + whole(3 * r + 9) + "%"); }},
    {"unforged", [](const S& s) { return s.weapon == "unforged" || s.weapon == "memoryofdust"; },
     [](Group& g, const S& s, int r) {
         g.fixed(g.t("Golden Majesty: on hit increases ATK by") + whole(r + 3) + "%");
         g.stackCounts(&S::unforgedstacks, 5);
         // The toggle sets the flag only; the percentage in the first chip doesn't change with it.
         g.toggle(g.t("Golden Majesty: While protected by a shield, this ATK increase effect + 100%"),
                  &S::unforgedshieldOn);
     }},
    {"vortex", nullptr,
     [](Group& g, const S& s, int r) {
         g.fixed(g.t("Golden Majesty: on hit increases ATK by") + whole(r + 3) + "%" + g.t("Shield Strength") +
                 whole(5 * r + 15) + "%");
         g.stackCounts(&S::vortexstacks, 5);
         g.toggle(g.t("Golden Majesty: While protected by a shield, this ATK increase effect + 100%"),
                  &S::vortexshieldOn);
     }},
    {"polarstar", nullptr,
     [](Group& g, const S& s, int r) {
         const int k = s.polarstarstacks;
         // The fourth stack leaves the line: at r = 1 the label goes 10.0, 20.0, 30.0 and then 48,
         // not 40.
         g.fixed(g.t("ATK") + "+" + (k == 4 ? whole(12 * r + 36) : decimal((7.5 + 2.5 * r) * k)) + "%");
         g.stackCounts(&S::polarstarstacks, 4);
         g.fixed(g.t("Elemental Skill Damage") + "&" + g.t("Elemental Burst Damage") + " +" + whole(3 * r + 9) + "%");
     }},
    {"lostprayer", nullptr,
     [](Group& g, const S& s, int r) {
         g.fixed(g.t("DMG") + "+" + whole(static_cast<long long>(2 * r + 6) * s.lostprayerstacks) + "%");
         g.stackCounts(&S::lostprayerstacks, 4);
     }},
    {"whiteblind", nullptr,
     [](Group& g, const S& s, int r) {
         // Per-stack value times stacks: at r = 1 four stacks give 6 * 4, shown as 24.0.
         g.fixed(g.t("ATK") + "&" + g.t("DEF") + "+" + decimal((4.5 + 1.5 * r) * s.whiteblindstacks) + "%");
         g.stackCounts(&S::whiteblindstacks, 4);
     }},
    {"serpent", nullptr,
     [](Group& g, const S& s, int r) {
         // States the amount for one stack, so unlike lostprayer the text stays the same when the
         // count changes.
         g.fixed(g.t("Wavesplitter: (per stack)Deal DMG +") + whole(r + 5) + "%");
         g.stackCounts(&S::serpentstacks, 5);
     }},
    {"sealord", nullptr,
     [](Group& g, const S& s, int r) {
         g.fixed(g.t("Oceanic Victory:Elemental Burst DMG + ") + whole(3 * r + 9) + "%");
     }},
};

}  // namespace

std::vector<WeaponGroup> weaponGroups(const S& s, const Env& env) {
    std::vector<WeaponGroup> out;
    for (const Entry& e : kEntries) {
        // An entry with its own test ignores the selected weapon unless the test looks at it, so
        // its group can appear beside that of another weapon.
        if (e.shows ? !e.shows(s) : s.weapon != e.key) continue;
        Group g(s, env, e.key);
        // The refinement is passed as stored, without clamping, so the formulas rely on weaponref
        // being in range.
        e.fill(g, s, s.weaponref);
        out.push_back(g.take());
    }
    return out;
}

}  // namespace view::options

namespace view::home {

// "Weapon bonus", then each group: its chips in one wrapping row, its count chips
// in a second, a 10-high gap after it.
std::vector<Node> weaponOptions(const State& s, const Env& env) {
    std::vector<Node> out;
    // Title and gap come out even when no group matches.
    out.push_back(text(env.tr("Weapon bonus"), TextStyle{kBlack, 15}).keyed("weaponbonus"));
    out.push_back(vgap(10).keyed("weaponbonus-gap"));
    for (const options::WeaponGroup& g : options::weaponGroups(s, env)) {
        const WrapStyle flow{10, 10, Align::Center};
        out.push_back(wrap(options::chipNodes(g.chips), flow).keyed(g.key));
        // Added also when the group has no counts, so a group always yields the same three keyed
        // nodes, such as "rust", "rust-counts" and "rust-gap".
        out.push_back(wrap(options::chipNodes(g.counts), flow).keyed(g.key + "-counts"));
        out.push_back(vgap(10).keyed(g.key + "-gap"));
    }
    return out;
}

}  // namespace view::home
