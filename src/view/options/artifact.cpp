/*
 * Builds the artifact bonus chips in two stages. artifactItems() opens one short-lived SetChips
 * per set, which compares the set's key with the two artifact slots and appends items to a shared
 * vector; artifactOptions() then turns those items into nodes under a caption. Labels, selected
 * marks and stack counts are read from the state on every build, so a chip shows a new value only
 * after the list is built again. Block order in artifactItems() is display order, and each helper
 * has to go out of scope before the vector is returned.
 */
#include "view/options/artifact.h"

#include <algorithm>
#include <string_view>

#include "calc/data/characters.h"
#include "calc/format.h"
#include "view/home/slots.h"

namespace view::options {
namespace {

// Two neighbouring shades of the same type, so order matters in the braced lists below: the
// selected colour first, then the background.
struct Colours {
    Color selected, background;
};

// The chips of one set; 2-piece chips show while either slot holds it, 4-piece
// chips and stacks while both do.
class SetChips {
public:
    SetChips(const S& s, const Env& env, std::vector<ArtifactItem>& out, std::string_view key)
        : s_(s), env_(env), out_(out), key_(key) {
        // Both slots are compared once, here, and the add calls test only the results. With
        // "witch" in slot A and "blood" in slot B, the witch helper gets held_ true and both_
        // false, so it yields its 2-piece chip and nothing more.
        const bool a = s.artifactAselect == key, b = s.artifactBselect == key;
        held_ = a || b;
        both_ = a && b;
    }
    // The 4-piece item is appended only when the helper dies, because add4() and stacks() may
    // still be adding to it. This puts it after the 2-piece item that add2() has already pushed.
    // Stacks without any add4() chip are dropped, since only the chips are tested.
    ~SetChips() {
        if (!four_.chips.empty()) out_.push_back(std::move(four_));
    }

    std::string t(std::string_view key) const { return env_.tr(key); }
    std::string two() const { return t("2 set") + ": "; }
    std::string four() const { return t("4 set") + ": "; }

    // Pushes a finished item at once, so each call makes its own item. A second call for the same
    // set would repeat the "-2" key.
    void add2(std::string label, bool selected, Press press, Colours c) {
        if (!held_) return;
        ArtifactItem item;
        item.key = key_ + "-2";
        item.chips.push_back(entry(item.key, std::move(label), selected, press, c));
        out_.push_back(std::move(item));
    }
    // Unlike add2(), this collects into four_, so several calls for one set end up as one item.
    void add4(std::string label, bool selected, Press press, Colours c) {
        if (!both_) return;
        four_.key = key_ + "-4";
        // The first chip takes the item's own key and later ones add a letter taken from the
        // number of chips so far. Witch's three chips become "witch-4", "witch-4b" and "witch-4c";
        // there is no "-4a", as the size is already 1 when a letter is first needed.
        const std::string key =
            four_.chips.empty() ? four_.key : four_.key + static_cast<char>('a' + four_.chips.size());
        four_.chips.push_back(entry(key, std::move(label), selected, press, c));
    }
    // Makes one chip per count from 1 to last, with the chip whose number equals the field shown
    // as selected. There is no chip for 0, so a count of 0 leaves them all unselected.
    void stacks(IntField field, int last) {
        if (!both_) return;
        for (int n = 1; n <= last; ++n)
            four_.stacks.push_back(
                {key_ + "-n" + whole(n), whole(n), s_.*field == n, true, false, 0, 0, Press::stack(field, n)});
    }

private:
    // Holds what 2-piece and 4-piece chips have in common. The two fixed flags are the reverse of
    // those the stack chips pass.
    static ChipEntry entry(std::string key, std::string label, bool selected, Press press, Colours c) {
        return {std::move(key), std::move(label), selected, false, true, c.selected, c.background, press};
    }

    // State, environment and output are held by reference and must outlive the helper, which the
    // blocks in artifactItems() ensure. The key is copied.
    const S& s_;
    const Env& env_;
    std::vector<ArtifactItem>& out_;
    std::string key_;
    bool held_ = false, both_ = false;
    ArtifactItem four_;
};

}  // namespace

// At most two items come back: two different sets give one 2-piece item each, while one set in
// both slots gives its 2-piece item followed by its 4-piece item.
std::vector<ArtifactItem> artifactItems(const S& s, const Env& env) {
    std::vector<ArtifactItem> out;
    // The press decides what a tap does, apart from what the chip shows: rebuild carries no flag
    // and maps to rebuildAction(), nothing maps to an empty action, and toggle() names the flag to
    // act on.
    const Press rebuild = Press::rebuild(), none = Press::nothing();
    auto toggle = [](BoolField f) { return Press::toggle(f); };
    {
        SetChips c(s, env, out, "blood");
        c.add2(c.two() + c.t("Physical DMG") + " +25%", s.blood2pOn, rebuild, {grey(300), grey(200)});
    }
    {
        SetChips c(s, env, out, "viridescent");
        c.add2(c.two() + c.t("Anemo DMG") + " +15%", s.viridescent2pOn, rebuild, {green(300), green(200)});
    }
    {
        SetChips c(s, env, out, "archaic");
        c.add2(c.two() + c.t("Geo DMG") + " +15%", s.archaic2pOn, rebuild, {brown(300), brown(200)});
    }
    {
        SetChips c(s, env, out, "tenacity");
        const Colours k{yellow(300), yellow(200)};
        c.add2(c.two() + c.t("HP") + " +20%", s.tenacity2pOn, rebuild, k);
        c.add4(c.four() + c.t("ATK") + " +20% " + c.t("Shield Strength") + " +30%", s.tenacity4pOn, rebuild, k);
    }
    {
        SetChips c(s, env, out, "bolide");
        const Colours k{orange(300), orange(200)};
        c.add2(c.two() + c.t("Shield Strength") + " +35%", s.bolide2pOn, rebuild, k);
        c.add4(c.four() + c.t("Normal and Charged Attack DMG") + " +40% ", s.bolide4pOn, rebuild, k);
    }
    {
        SetChips c(s, env, out, "blizzard");
        const Colours k{blue(300), blue(200)};
        c.add2(c.two() + c.t("Cryo DMG") + " +15%", s.blizzard2pOn, toggle(&S::blizzard2pOn), k);
        c.add4(c.four() + c.t("Crit Rate") + " +20%(cryo)", s.blizzard4pOn, toggle(&S::blizzard4pOn), k);
        // A second 4-piece chip with a flag of its own, keyed "blizzard-4b". It uses darker shades
        // than the plain cryo chip beside it.
        c.add4(c.four() + c.t("Crit Rate") + " +20%(" + c.t("frozen") + ")", s.blizzardfrozenOn,
               toggle(&S::blizzardfrozenOn), {blue(400), blue(300)});
    }
    {
        SetChips c(s, env, out, "troupe");
        const Colours k{green(400), green(300)};
        c.add2(c.two() + c.t("EM") + " +80 ", s.troupe2pOn, toggle(&S::troupe2pOn), k);
        c.add4(c.four() + c.t("Charged ATK") + " +35% ", s.troupe4pOn, toggle(&S::troupe4pOn), k);
    }
    {
        SetChips c(s, env, out, "royal");
        const Colours k{blue(), blue(200)};
        c.add2(c.two() + c.t("Elemental Burst DMG") + " +20% ", s.royal2pOn, toggle(&S::royal2pOn), k);
        c.add4(c.four() + c.t("Using an Elemental Burst increases all party members' ATK by 20% for 12s"),
               s.royal4pOn, toggle(&S::royal4pOn), k);
    }
    {
        // Bow and catalyst users are shown the bonuses but cannot switch them.
        const auto* info = calc::data::findCharacter(s.currentcharacter);
        // The null test has to come first, since a character that isn't found has no weapon type
        // to read. Such a character may switch the chips.
        const bool switchable = info == nullptr || (info->wtype != "bow" && info->wtype != "catalyst");
        SetChips c(s, env, out, "gladiator");
        const Colours k{red(400), red(300)};
        c.add2(c.two() + c.t("ATK") + " +18% ", s.gladiator2pOn, switchable ? toggle(&S::gladiator2pOn) : none, k);
        c.add4(c.four() + c.t("Increase Normal Attack DMG by 35% (Using sword/claymore/poleram)"), s.gladiator4pOn,
               switchable ? toggle(&S::gladiator4pOn) : none, k);
    }
    {
        SetChips c(s, env, out, "maiden");
        const Colours k{grey(), grey()};
        // These bonuses have no flag behind them: selected is a plain false and the press does
        // nothing, so the chips are information only.
        c.add2(c.two() + c.t("Character Healing Effectiveness +15%"), false, none, k);
        c.add4(c.four() + c.t("Healing Received +20%"), false, none, k);
    }
    {
        SetChips c(s, env, out, "thunderbird");
        const Colours k{purple(400), purple(300)};
        c.add2(c.two() + c.t("Electro DMG Bonus +15%"), s.thunderbird2pOn, toggle(&S::thunderbird2pOn), k);
        c.add4(c.four() + c.t("Superconduct DMG") + " + 40% ", s.thunderbird4pOn, toggle(&S::thunderbird4pOn), k);
    }
    {
        SetChips c(s, env, out, "thundersoother");
        // The resistance chip is fixed text like the maiden ones, while the 4-piece chip below it
        // follows a flag and can be switched.
        c.add2(c.two() + c.t("Electro RES") + " +40% ", false, none, {grey(), grey()});
        c.add4(c.four() + c.t("DMG Against Opponents Affected By Electro +35%"), s.thundersoother4pOn,
               toggle(&S::thundersoother4pOn), {rgba(100, 70, 230, 1), rgba(100, 128, 255, 1)});
    }
    {
        SetChips c(s, env, out, "reminiscenceofshime");
        const Colours k{red(400), red(300)};
        c.add2(c.two() + c.t("ATK") + " +18% ", s.reminiscenceofshime2pOn, none, k);
        c.add4(c.four() + c.t("Normal/Charged/ Plunging Attack DMG +50%"), s.reminiscenceofshime4pOn,
               toggle(&S::reminiscenceofshime4pOn), k);
    }
    {
        SetChips c(s, env, out, "heartofdepth");
        const Colours k{red(400), red(300)};
        c.add2(c.two() + c.t("Hydro Damage") + " +15% ", s.heartofdepth2pOn, none, k);
        // This one's size word takes ":" with no blank.
        c.add4(c.t("4 set") + ":" + c.t("Normal Attack DMG") + "/" + c.t("Charged Attack DMG") + "+30%",
               s.heartofdepth4pOn, none, k);
    }
    {
        SetChips c(s, env, out, "tsuba");
        const Colours k{deepPurple(300), deepPurple(200)};
        c.add2(c.two() + c.t("Energy Recharge") + " +20% ", s.tsuba2pOn, none, k);
        // A quarter of allER, capped at 75: 200 gives 50, and from 300 upwards it stays at 75.
        // With the 4-piece flag off the label reads 0. The cap is written 75.0 because std::min
        // needs both arguments to be of one type.
        const double bonus = s.tsuba4pOn ? std::min(s.allER / 4, 75.0) : 0.0;
        c.add4(c.four() + c.t("Elemental Burst Damage") + " + " + calc::fmt::fixed(bonus, 0) + "% ", s.tsuba4pOn,
               none, k);
    }
    {
        SetChips c(s, env, out, "witch");
        const Colours k{red(600), red(300)};
        // The 4-piece effect raises the figure in the 2-piece label: 15 plus 7.5 per stack, so 3
        // stacks give 37.5. That half is why this label needs a decimal; with the flag off it is
        // the whole number 15.
        const std::string pyro = s.witch4pOn ? oneDecimal(15 + 7.5 * s.witchstacks) : whole(15);
        c.add2(c.two() + c.t("Pyro Damage") + " +" + pyro + "% ", s.witch2pOn, none, k);
        c.add4(c.four() + c.t("Overloaded and Burning Damage") + " + " + "40% ", s.witch4pOn, none, k);
        c.add4(c.four() + c.t("Vaporize and Melt Damage") + " + " + "15% ", s.witch4pOn, none, k);
        // All three 4-piece chips follow the one witch4pOn flag, so they are selected together.
        c.add4(c.t("2-Piece Set Bonus +50% of its starting value (Max 3 stacks)"), s.witch4pOn, none, k);
        c.stacks(&S::witchstacks, 3);
    }
    {
        SetChips c(s, env, out, "pale");
        const Colours k{blueGrey(300), blueGrey(200)};
        // The 2-piece figure doubles from 25 to 50 only with the 4-piece flag on and exactly 2
        // stacks; one stack leaves it at 25.
        const int physical = s.pale4pOn && s.palestacks == 2 ? 50 : 25;
        c.add2(c.two() + c.t("Physical Damage") + " +" + whole(physical) + "% ", s.pale2pOn, none, k);
        c.add4(c.four() + c.t("ATK") + " + " + whole(9LL * s.palestacks) + "% ", s.pale4pOn, none, k);
        c.stacks(&S::palestacks, 2);
    }
    {
        SetChips c(s, env, out, "husk");
        c.add2(c.two() + c.t("DEF") + " +30% ", s.husk2pOn, none, {yellow(800), yellow(600)});
        // One amount serves both halves of the label, as DEF and Geo grow by the same 6 per stack:
        // 4 stacks show 24% for each.
        const std::string amount = whole(6LL * s.huskstacks);
        c.add4(c.four() + c.t("DEF") + " + " + amount + "% & " + c.t("Geo Damage") + " +" + amount + "%", s.husk4pOn,
               none, {yellow(900), yellow(700)});
        c.stacks(&S::huskstacks, 4);
    }
    {
        SetChips c(s, env, out, "echo");
        const Colours k{lightGreen(400), lightGreen(300)};
        c.add2(c.two() + c.t("ATK") + " +18% ", s.echo2pOn, none, k);
        c.add4(c.four() + c.t("Normal Attack DMG +70% of Atk(probably)"), s.echo4pOn, rebuild, k);
    }
    {
        SetChips c(s, env, out, "vermillion");
        c.add2(c.two() + c.t("ATK") + " +18% ", s.vermillion2pOn, none, {purple(400), purple(300)});
        // 8 is the part that needs no stacks, and each stack adds 10: none shows 8%, all four show
        // 48%.
        c.add4(c.four() + c.t("ATK") + " + " + whole(10LL * s.vermillionstacks + 8) + "%", s.vermillion4pOn, none,
               {deepPurple(400), deepPurple(300)});
        c.stacks(&S::vermillionstacks, 4);
    }
    return out;
}

}  // namespace view::options

namespace view::home {

// "Artifact Bonus", then every chip in one wrapping row; only a set's 4-piece
// chips together with its stack chips form one item, the stacks on a line of
// their own.
std::vector<Node> artifactOptions(const State& s, const Env& env) {
    std::vector<Node> items;
    // With no set matched this loop does nothing, and the section still gets its caption and an
    // empty row.
    for (const options::ArtifactItem& item : options::artifactItems(s, env)) {
        std::vector<Node> chips = options::chipNodes(item.chips);
        // Without stacks the item is dissolved and its chips join the outer row one by one, so
        // they wrap along with those of other sets.
        if (item.stacks.empty()) {
            for (Node& c : chips) items.push_back(std::move(c));
            continue;
        }
        std::vector<Node> parts;
        parts.push_back(wrap(std::move(chips), WrapStyle{10, 10}).keyed("chips"));
        if (!item.stacks.empty()) {
            parts.push_back(vgap(10).keyed("stacks-gap"));
            parts.push_back(wrap(options::chipNodes(item.stacks), WrapStyle{10, 10}).keyed("stacks"));
        }
        // The column counts as a single child of the outer row, which keeps the stack line under
        // its own chips when the row wraps.
        items.push_back(column(std::move(parts)).keyed(item.key));
    }
    std::vector<Node> out;
    out.push_back(options::caption(env.tr("Artifact Bonus")).keyed("artifactbonus"));
    out.push_back(vgap(10).keyed("artifactbonus-gap"));
    out.push_back(wrap(std::move(items), WrapStyle{10, 10}).keyed("setchips"));
    out.push_back(vgap(10).keyed("setchips-gap"));
    return out;
}

}  // namespace view::home
