// Stages 1 and 2: which character is shown (and its default weapon on a change),
// then the talent-derived percentages every character's totals may read.
#include "calc/catalog/catalog.h"
#include "calc/engine/lookup.h"
#include "calc/engine/stages.h"

namespace calc::engine {
namespace {

struct DefaultWeapon {
    std::string_view character;
    std::string_view weapon;
};

// Tested in this order; the first match applies.
constexpr DefaultWeapon kDefaultWeapons[] = {
    {"ganyu", "amos"},
    {"ayaka", "mistsplitterreforged"},
    {"yoimiya", "thunderingpulse"},
    {"raiden", "engulfinglightning"},
    {"hutao", "homa"},
    {"eula", "brokenpines"},
    {"itto", "redhorn"},
    {"xiao", "primordialjadewingedspear"},
    {"zhongli", "homa"},
    {"yae", "kagura"},
    {"ayato", "haran"},
    {"xingqiu", "sacrificial"},
    {"xiangling", "catch"},
    {"yelan", "aqua"},
    {"tartaglia", "polarstar"},
};

}  // namespace

void selectCharacter(S& s, int themeIndex) {
    // A theme index outside the fifteen themes falls back to the first one.
    std::string_view key = data::themecharacter(themeIndex);
    if (key.empty()) key = data::themecharacter(0);
    if (s.currentcharacter != key) s.currentcharacter.assign(key);

    for (const DefaultWeapon& d : kDefaultWeapons) {
        if (s.currentcharacter != d.character) continue;
        // A character seen for the first time gets its default weapon once; an
        // imported build keeps the weapon it brought.
        if (s.lastcharacter != d.character) {
            if (!s.manualset) weaponstatcontrol(s, d.weapon);
            s.lastcharacter.assign(d.character);
        }
        break;
    }
    s.manualset = false;
}

void prelude(S& s) {
    static const kits::TalentRow* const royalDescent =
        kits::findTalentRow("itto", "Royal Descent:Behold, Itto the Evil DEF2ATK");
    static const kits::TalentRow* const baneOfAllEvil = kits::findTalentRow("xiao", "Bane of All Evil DMG Bonus");
    static const kits::TalentRow* const namisen = kits::findTalentRow("ayato", "Namisen DMG Bonus");
    static const kits::TalentRow* const suiyuu = kits::findTalentRow("ayato", "Suiyuu NormalATK DMG Bonus");

    s.royaldescentbeholdittotheevildef2atkpercent = talentValue(royalDescent, s.eburstlv);
    s.baneofallevilbonusdmgpercent = talentValue(baneOfAllEvil, s.eburstlv);
    s.namisendmgbonuspercent = talentValue(namisen, s.eskilllv);
    s.suiyuunormalatkdmgbonuspercent = talentValue(suiyuu, s.eburstlv);
    // Ayaka's constellation 4 lowers the enemy's DEF whoever is shown.
    s.enemydefdebuff = static_cast<long long>(s.enemydefinput) + (s.ayakac4On ? 30 : 0);
}

}  // namespace calc::engine
