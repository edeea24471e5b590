/*
 * Maps short keys for elements, weapons and artifact sets to image paths, with one constant table
 * for each kind. Each table is offered in two ways: whole, as a span in its listed order, and by
 * key, through the shared lookup. The set table is also the source of a separate list of keys,
 * built at compile time, so pickers and images cannot fall out of step. The functions are declared
 * in characters.h beside the character data, whose element and wtype strings also serve as keys
 * here.
 */
#include <array>

#include "calc/data/characters.h"

namespace calc::data {
namespace {

// clang-format off
constexpr ImageEntry kElementIcons[] = {
    {"cryo", "images/2020060220525531988.png"},
    {"pyro", "images/2020031618522830538.png"},
    {"electro", "images/2020082817414588799.png"},
    {"geo", "images/2020030519415152701.png"},
    {"anemo", "images/2020022017252827007.png"},
    {"hydro", "images/2020032418103378010.png"},
};
// clang-format on

constexpr ImageEntry kWeaponImages[] = {
    {"amos", "images/weapon/Weapon_Amos.png"},
    {"skywardharp", "images/weapon/Weapon_Skyward_Harp.png"},
    {"alleyhunter", "images/weapon/Weapon_Alley_Hunter.png"},
    {"blackcliffwarbow", "images/weapon/Weapon_Blackcliff_Warbow.png"},
    {"compoundbow", "images/weapon/Weapon_Compound_Bow.png"},
    {"elegyfortheend", "images/weapon/Weapon_Elegy_for_the_End.png"},
    {"favoniuswarbow", "images/weapon/Weapon_Favonius_Warbow.png"},
    {"prototypecrescent", "images/weapon/Weapon_Prototype_Crescent.png"},
    {"rust", "images/weapon/Weapon_Rust.png"},
    {"sacrificialbow", "images/weapon/Weapon_Sacrificial_Bow.png"},
    {"thestringless", "images/weapon/Weapon_The_Stringless.png"},
    {"theviridescenthunt", "images/weapon/Weapon_The_Viridescent_Hunt.png"},
    {"windblumeode", "images/weapon/Weapon_Windblume_Ode.png"},
    {"slingshot", "images/weapon/Weapon_Slingshot.png"},
    {"sharpshooteroath", "images/weapon/Weapon_Sharpshooter_Oath.png"},
    {"recurvebow", "images/weapon/Weapon_Recurve_Bow.png"},
    {"messenger", "images/weapon/Weapon_Messenger.png"},
    {"ebonybow", "images/weapon/Weapon_Ebony_Bow.png"},
    {"thunderingpulse", "images/weapon/Weapon_Thundering_Pulse.png"},
    {"mistsplitterreforged", "images/weapon/Weapon_Mistsplitter_Reforged.png"},
    {"skywardblade", "images/weapon/Weapon_Skyward_Blade.png"},
    {"amenomakageuchi", "images/weapon/Weapon_Amenoma_Kageuchi.png"},
    {"blackclifflongsword", "images/weapon/Weapon_Blackcliff_Longsword.png"},
    {"theblacksword", "images/weapon/Weapon_The_Black_Sword.png"},
    {"jadecutter", "images/weapon/Weapon_Primordial_Jade_Cutter.png"},
    {"engulfinglightning", "images/weapon/Weapon_Engulfing_Lightning.png"},
    {"skywardspine", "images/weapon/Weapon_Skyward_Spine.png"},
    {"catch", "images/weapon/Weapon_The_Catch.png"},
    {"homa", "images/weapon/Weapon_Staff_of_Homa.png"},
    {"deathmatch", "images/weapon/Weapon_Deathmatch.png"},
    {"primordialjadewingedspear", "images/weapon/Weapon_Primordial_Jade_Winged_Spear.png"},
    {"dragonsbane", "images/weapon/Weapon_Dragons_Bane.png"},
    {"brokenpines", "images/weapon/Weapon_Song_of_Broken_Pines.png"},
    {"redhorn", "images/weapon/ittobis.png"},
    {"wolf", "images/weapon/Weapon_Wolfs_Gravestone.png"},
    {"sealord", "images/weapon/Weapon_Luxurious_Sea-Lord.png"},
    {"whiteblind", "images/weapon/Weapon_Whiteblind.png"},
    {"serpent", "images/weapon/Weapon_Serpent_Spine.png"},
    {"snowtomb", "images/weapon/Weapon_Snow-Tombed_Starsilver.png"},
    {"unforged", "images/weapon/Weapon_The_Unforged.png"},
    {"skywardpride", "images/weapon/Weapon_Skyward_Pride.png"},
    {"bow", "images/weapon/Icon_Bow.png"},
    {"sword", "images/weapon/Icon_Sword.png"},
    {"claymore", "images/weapon/Icon_Claymore.png"},
    {"polearm", "images/weapon/Icon_Polearm.png"},
    {"polarstar", "images/weapon/Weapon_Polar_Star.png"},
    {"hamayumi", "images/weapon/Weapon_Hamayumi.png"},
    {"blacktassel", "images/weapon/Weapon_Black_Tassel.png"},
    {"favoniuslance", "images/weapon/Weapon_Favonius_Lance.png"},
    {"vortex", "images/weapon/Weapon_Vortex_Vanquisher.png"},
    {"kagura", "images/weapon/yaebis.png"},
    {"whitetassel", "images/weapon/Weapon_White_Tassel.png"},
    {"dragonspine", "images/weapon/Weapon_Dragonspine_Spear.png"},
    {"crescentpike", "images/weapon/Weapon_Crescent_Pike.png"},
    {"catalyst", "images/weapon/Icon_Catalyst.png"},
    {"memoryofdust", "images/weapon/Weapon_Memory_of_Dust.png"},
    {"lostprayer", "images/weapon/Weapon_Lost_Prayer_to_the_Sacred_Winds.png"},
    {"skywardatlas", "images/weapon/Weapon_Skyward_Atlas.png"},
    {"widsith", "images/weapon/Weapon_The_Widsith.png"},
    {"haran", "images/weapon/ayatobis.png"},
    {"sacrificial", "images/weapon/Weapon_Sacrificial_Sword.png"},
    {"aqua", "images/weapon/yelanbis.png"},
};

// In the order of the set pickers.
constexpr ImageEntry kSetImages[] = {
    {"blizzard", "images/Item_Snowswept_Memory.png"},
    {"troupe", "images/Item_Troupes_Dawnlight.png"},
    {"royal", "images/Item_Royal_Flora.png"},
    {"gladiator", "images/Item_Gladiator_Nostalgia.png"},
    {"maiden", "images/Item_Maiden's_Distant_Love.png"},
    {"thunderbird", "images/Item_Thunderbird's_Mercy.png"},
    {"thundersoother", "images/Item_Thundersoother's_Heart.png"},
    {"reminiscenceofshime", "images/Item_Reminiscence_of_Shime.png"},
    {"tsuba", "images/Item_Magnificent_Tsuba.png"},
    {"witch", "images/Item_Witch's_Flower_of_Blaze.png"},
    {"echo", "images/Item_Echoes_of_an_Offering.png"},
    {"vermillion", "images/Item_Vermillion_Hereafter.png"},
    {"pale", "images/Item_Stainless_Bloom.png"},
    {"husk", "images/Item_Bloom_Times.png"},
    {"blood", "images/Item_Bloodstained_Flower_of_Iron.png"},
    {"viridescent", "images/Item_In_Remembrance_of_Viridescent_Fields.png"},
    {"archaic", "images/Item_Flower_of_Creviced_Cliff.png"},
    {"tenacity", "images/Item_Flower_of_Accolades.png"},
    {"bolide", "images/Item_Summer_Night_Bloom.png"},
    {"heartofdepth", "images/Item_Gilded_Corsage.png"},
};

// Derived from kSetImages so that the set order is written down once: adding, removing or moving a
// row there changes this list as well. Entry i here is the key of row i there, from "blizzard" at
// 0 to "heartofdepth" at 19. The array has static storage because artifactsetkeys returns a span
// over it, and a span over a local array would dangle.
constexpr auto kSetKeys = [] {
    // The length comes from the table, so no count has to be kept up to date by hand.
    std::array<std::string_view, std::size(kSetImages)> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = kSetImages[i].key;
    return keys;
}();

// Scans from the front and returns the first exact match, so a second row with the same key would
// never be reached. The path views a string literal and stays valid after the call. A missing key
// gives nullopt rather than an empty path, so the caller has to test the result before using it.
std::optional<std::string_view> lookup(std::span<const ImageEntry> table, std::string_view key) {
    for (const ImageEntry& e : table)
        if (e.key == key) return e.path;
    return std::nullopt;
}

}  // namespace

std::span<const ImageEntry> elementiconmap() { return kElementIcons; }
// The table mixes single weapons with the five weapon types: "bow", "sword", "claymore", "polearm"
// and "catalyst" lead to general icons. Code that walks this span to list weapons will meet those
// five as well.
std::span<const ImageEntry> weaponimagemap() { return kWeaponImages; }
std::span<const ImageEntry> artifactsetimagemap() { return kSetImages; }

// Covers the six elements that occur in the character table, so a character's element is always
// found. The enemy columns Physical and Dendro have no icon here, and "dendro" gives nullopt.
std::optional<std::string_view> elementicon(std::string_view element) { return lookup(kElementIcons, element); }
// Also accepts a character's wtype: "bow" gives images/weapon/Icon_Bow.png. A path cannot be built
// from its key, as "redhorn" leads to ittobis.png and "jadecutter" to
// Weapon_Primordial_Jade_Cutter.png, so go through the table.
std::optional<std::string_view> weaponimage(std::string_view weapon) { return lookup(kWeaponImages, weapon); }
std::optional<std::string_view> artifactsetimage(std::string_view setKey) { return lookup(kSetImages, setKey); }

// Position i matches position i of artifactsetimagemap, so an index taken from one list can be
// used in the other.
std::span<const std::string_view> artifactsetkeys() { return kSetKeys; }

}  // namespace calc::data
