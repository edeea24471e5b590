/*
 * Turns the two chosen artifact sets into the bonus flags of the state. One table ties each set
 * key to its flags, and both the picker list and the flag derivation read it, so a new set needs
 * just one record. Flags are recomputed from the stored slots and not adjusted step by step, so
 * the result doesn't depend on earlier choices.
 */
#include <array>

#include "calc/catalog/catalog.h"

namespace calc {
namespace {

using S = MyHomePageState;
using Flag = bool S::*;

// A set's flags: the 2-piece flag takes "in either slot", the 4-piece flags take
// "in both slots". Missing flags are null.
struct SetRecord {
    SetEntry entry;
    Flag twoPiece;
    // Entries a record leaves out are value-initialized to null, which the derivation skips.
    Flag fourPiece[2];
};

// Picker order.
constexpr SetRecord kSets[] = {
    {{"blizzard", "Blizzard Strayer"}, &S::blizzard2pOn, {&S::blizzard4pOn, &S::blizzardfrozenOn}},
    {{"troupe", "Troupe's Dawnlight"}, &S::troupe2pOn, {&S::troupe4pOn}},
    {{"royal", "Noblesse Oblige"}, &S::royal2pOn, {&S::royal4pOn}},
    {{"gladiator", "Gladiator's Finale"}, &S::gladiator2pOn, {&S::gladiator4pOn}},
    {{"maiden", "Maiden Beloved"}, nullptr, {}},
    {{"thunderbird", "Thundering Fury"}, &S::thunderbird2pOn, {&S::thunderbird4pOn}},
    {{"thundersoother", "Thundersoother"}, nullptr, {&S::thundersoother4pOn}},
    {{"reminiscenceofshime", "Reminiscence of Shime"}, &S::reminiscenceofshime2pOn, {&S::reminiscenceofshime4pOn}},
    {{"tsuba", "Emblem of Severed Fate"}, &S::tsuba2pOn, {&S::tsuba4pOn}},
    {{"witch", "Crimson Witch of Flames"}, &S::witch2pOn, {&S::witch4pOn}},
    {{"echo", "Echoes of an Offering"}, &S::echo2pOn, {&S::echo4pOn}},
    {{"vermillion", "Vermillion Hereafter"}, &S::vermillion2pOn, {&S::vermillion4pOn}},
    {{"pale", "Pale Flame"}, &S::pale2pOn, {&S::pale4pOn}},
    {{"husk", "Husk of Opulent Dreams"}, &S::husk2pOn, {&S::husk4pOn}},
    {{"blood", "Bloodstained Chivalry"}, &S::blood2pOn, {}},
    {{"viridescent", "Viridescent Venerer"}, &S::viridescent2pOn, {}},
    {{"archaic", "Archaic Petra"}, &S::archaic2pOn, {}},
    {{"tenacity", "Tenacity of the Millelith"}, &S::tenacity2pOn, {&S::tenacity4pOn}},
    {{"bolide", "Retracing Bolide"}, &S::bolide2pOn, {&S::bolide4pOn}},
    {{"heartofdepth", "Heart of Depth"}, &S::heartofdepth2pOn, {&S::heartofdepth4pOn}},
};

// Copies the entries at compile time into an array of their own, since a span needs them side by
// side. The array has static storage, so spans over it stay valid for the whole run.
constexpr auto kEntries = [] {
    std::array<SetEntry, std::size(kSets)> entries{};
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = kSets[i].entry;
    return entries;
}();

}  // namespace

void deriveSetFlags(MyHomePageState& s) {
    for (const SetRecord& r : kSets) {
        const bool inA = s.artifactAselect == r.entry.key;
        const bool inB = s.artifactBselect == r.entry.key;
        // Assigns false as well as true, so a set that was taken off loses its flags. With "tsuba"
        // in A and "witch" in B both 2-piece flags are on and both 4-piece flags off; "tsuba" in
        // both slots turns on its two flags. A slot text that matches no record turns nothing on.
        if (r.twoPiece) s.*r.twoPiece = inA || inB;
        for (Flag f : r.fourPiece)
            if (f) s.*f = inA && inB;
    }
}

void artifactstatcontrol(MyHomePageState& s, std::string_view slot, std::string_view setKey) {
    if (slot == "A") s.artifactAselect = std::string(setKey);
    else if (slot == "B") s.artifactBselect = std::string(setKey);
    // Runs for an unknown slot letter too, which then just derives the flags again from the slots
    // as they are.
    deriveSetFlags(s);
}

std::span<const SetEntry> setCatalog() { return kEntries; }

}  // namespace calc
