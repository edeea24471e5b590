// Panel analysis on hand-set stats: the options each character gets, the shown gains
// of every row form and of each character's own rows, and the tie to the engine: the
// ATK row equals the ratio of two full passes, with and without the ATK step.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calc/analysis/analysis.h"
#include "calc/catalog/catalog.h"
#include "calc/engine/damage.h"
#include "calc/engine/pipeline.h"
#include "calc/engine/stages.h"
#include "calc/format.h"

namespace {

using namespace calc;
using analysis::Option;
using S = MyHomePageState;

void setRes(S& s, int r) {
    for (long long S::*f : std::initializer_list<long long S::*>{
             &S::enemyPhysicalresv, &S::enemyPyroresv, &S::enemyHydroresv, &S::enemyElectroresv, &S::enemyAnemoresv,
             &S::enemyCryoresv, &S::enemyGeoresv})
        s.*f = r;
    for (double S::*f : std::initializer_list<double S::*>{&S::enemyPhysicalres, &S::enemyPyrores, &S::enemyHydrores,
                                                           &S::enemyElectrores, &S::enemyAnemores, &S::enemyCryores,
                                                           &S::enemyGeores})
        s.*f = engine::enemyresvtores(r);
}

void setCryoRes(S& s, int r) {
    s.enemyCryoresv = r;
    s.enemyCryores = engine::enemyresvtores(r);
}
void setPyroRes(S& s, int r) {
    s.enemyPyroresv = r;
    s.enemyPyrores = engine::enemyresvtores(r);
}

// Base ATK 900 of 2000, HP 15000 of 30000, DEF 800 of 1000, CR 50, CD 100, no bonus,
// no buff, every RES 10; the targets' talent multipliers at level 10.
S handSet(std::string_view character) {
    S s;
    s.currentcharacter = std::string(character);
    s.level = 90;
    s.enemylv = 90;
    s.enemydefdebuff = 0;
    s.basicatk = 900;
    s.allatk = 2000;
    s.lvlhp = 15000;
    s.allHP = 30000;
    s.lvldef = 800;
    s.alldef = 1000;
    s.allCR = 50;
    s.allCD = 100;
    s.burstCR = 0;
    s.allEM = 0;
    s.allER = 100;
    s.weapon = "amos";
    s.weaponref = 1;
    for (double S::*f : std::initializer_list<double S::*>{
             &S::bonusDMGpercent, &S::bonusPhysicalDMGpercent, &S::bonusPyroDMGpercent, &S::bonusHydroDMGpercent,
             &S::bonusCryoDMGpercent, &S::bonusElectroDMGpercent, &S::bonusAnemoDMGpercent, &S::bonusGeoDMGpercent,
             &S::bonusNormalATKDMGpercent, &S::bonusChargedATKDMGpercent, &S::bonusPlungeATKDMGpercent,
             &S::bonusSkillDMGpercent, &S::bonusBurstDMGpercent, &S::bloomBonusChargedATKDMGpercent})
        s.*f = 0;
    for (bool S::*f : std::initializer_list<bool S::*>{
             &S::witch4pOn, &S::echo4pOn, &S::tsuba4pOn, &S::engulfing1On, &S::lowhpOn, &S::shenheepressOn,
             &S::shenheeholdOn, &S::yunjinqOn, &S::paramitapapilioOn, &S::crimsononiOn, &S::royaldescentOn,
             &S::ittoc6On, &S::baneofallevilOn, &S::xianglingc6On, &S::eulac4On, &S::ayatoc1On})
        s.*f = false;
    setRes(s, 10);
    s.frostflakedmgpercent = 230.4;
    s.frostflakebloomdmgpercent = 391.68;
    s.hit1dmgpercent = 63.59;
    s.hit2dmgpercent = 121.99;
    s.hit3dmgpercent = 158.59;
    s.hit4dmgpercent = 82.82;
    s.hit5dmgpercent = 188.87;
    s.teikafiredancebonuspercent = 161.74;
    s.soumetsucuttingdmgpercent = 191.58;
    s.aratakikesagiricomboslashdmgpercent = 163.88;
    s.royaldescentbeholdittotheevildef2atkpercent = 100.8;
    s.shunsuikenhit2dmgpercent = 100;
    s.namisendmgbonuspercent = 1;
    s.namisenstacks = 4;
    s.ragingtidehit1dmgpercent = 50;
    s.eskilllv = 10;
    return s;
}

// The options after the engine has stored the targets' expectations from these stats.
std::vector<Option> analysed(S s) {
    engine::kitAttacks(s);
    return analysis::panelAnalysis(s);
}

const analysis::Row* findRow(const Option& o, std::string_view stat) {
    for (const analysis::Row& r : o.rows)
        if (r.stat == stat) return &r;
    return nullptr;
}

std::vector<std::string> shown(const analysis::Row& r) {
    std::vector<std::string> out;
    for (const analysis::StepPair& p : r.pairs) out.push_back(fmt::one(p.gain));
    return out;
}

using Edit = std::function<void(S&)>;
using Expect = std::vector<std::pair<std::string, std::vector<std::string>>>;  // row -> shown gains

struct Case {
    const char* what;
    const char* character;
    Edit edit;
    Expect rows;
    std::size_t option = 0;
};

void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        S s = handSet(c.character);
        if (c.edit) c.edit(s);
        const std::vector<Option> options = analysed(s);
        ASSERT_GT(options.size(), c.option) << c.what;
        for (const auto& [stat, gains] : c.rows) {
            const analysis::Row* r = findRow(options[c.option], stat);
            ASSERT_NE(r, nullptr) << c.what << ": " << stat;
            EXPECT_EQ(shown(*r), gains) << c.what << ": " << stat;
        }
    }
}

TEST(PanelAnalysis, OptionsPerCharacterInTheirOrderAndShape) {
    struct Shape {
        const char* id;
        float width, height;
        bool card;
        std::vector<std::string> rows;
    };
    const std::vector<std::string> common = {"ATK", "Crit Rate", "Crit Damage", "Damage Bonus", "RES debuff"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> r = common;
        r.insert(r.end(), more.begin(), more.end());
        return r;
    };
    // clang-format off
    const std::vector<std::pair<const char*, std::vector<Shape>>> cases = {
        {"ganyu", {{"ganyu", 500, 500, true, with({"EM"})}}},
        {"yoimiya", {{"yoimiya", 500, 500, true, common}}},
        {"ayaka", {{"ayaka", 500, 500, true, with({"EM"})}}},
        {"raiden", {{"raiden", 560, 500, true, with({"Energy Recharge"})}}},
        {"hutao", {{"hutao", 500, 500, true, with({"EM", "HP"})}}},
        {"eula", {{"eula", 500, 500, true, common}}},
        {"itto", {{"itto", 500, 500, true, with({"DEF"})}}},
        {"xiao", {{"xiao", 500, 500, true, common}}},
        {"zhongli", {{"zhongli", 300, 300, true, {}}}},
        {"yae", {{"yae", 560, 500, true, with({"EM"})}}},
        {"ayato", {{"ayato", 500, 500, true, with({"HP"})}}},
        {"xiangling", {{"xiangling", 500, 500, true, with({"EM", "Energy Recharge"})}}},
        {"tartaglia",
         {{"tartaglia-havoc", 500, 500, true, with({"EM"})}, {"tartaglia-ragingtide", 500, 300, false, common}}},
        {"xingqiu", {{"xingqiu", 500, 500, true, with({"Energy Recharge"})}}},
        {"yelan", {{"yelan", 500, 500, true, {"HP", "Crit Rate", "Crit Damage", "Damage Bonus", "RES debuff",
                                                 "Energy Recharge"}}}},
        {"nobody", {}},
        {"", {}},
    };
    // clang-format on
    for (const auto& [character, shapes] : cases) {
        const std::vector<Option> options = analysed(handSet(character));
        ASSERT_EQ(options.size(), shapes.size()) << character;
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const Option& o = options[i];
            const Shape& want = shapes[i];
            EXPECT_EQ(o.id, want.id);
            EXPECT_EQ(o.width, want.width) << want.id;
            EXPECT_EQ(o.height, want.height) << want.id;
            EXPECT_EQ(o.card, want.card) << want.id;
            std::vector<std::string> rows;
            for (const analysis::Row& r : o.rows) {
                rows.emplace_back(r.stat);
                const bool single = r.stat == "Damage Bonus" || r.stat == "RES debuff";
                EXPECT_EQ(r.pairs.size(), single ? 1u : 2u) << want.id << " " << r.stat;
            }
            EXPECT_EQ(rows, want.rows) << want.id;
            EXPECT_EQ(o.note.empty(), !o.target.empty()) << want.id << ": a target line or the note";
        }
    }
    const Option zhongli = analysed(handSet("zhongli")).front();
    EXPECT_EQ(zhongli.note, "There is no panel analysis for current charater");
}

TEST(PanelAnalysis, StepsAsShownLargerFirst) {
    // clang-format off
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"ATK", {"+10%", "+5.8%"}},         {"HP", {"+10%", "+5.8%"}},
        {"DEF", {"+10%", "+7.3%"}},         {"Crit Rate", {"+10%", "+3.9%"}},
        {"Crit Damage", {"+10%", "+7.8%"}}, {"EM", {"+100", "+23"}},
        {"Energy Recharge", {"+10%", "+6.5%"}}, {"Damage Bonus", {"+10%"}},
        {"RES debuff", {"+10%"}},
    };
    // clang-format on
    for (const char* character : {"hutao", "itto", "raiden"})
        for (const Option& o : analysed(handSet(character)))
            for (const analysis::Row& r : o.rows) {
                std::vector<std::string> steps;
                for (const auto& p : r.pairs) steps.emplace_back(p.step);
                bool known = false;
                for (const auto& [stat, want] : cases)
                    if (stat == r.stat) {
                        known = true;
                        EXPECT_EQ(steps, want) << character << " " << stat;
                    }
                EXPECT_TRUE(known) << r.stat;
            }
}

TEST(PanelAnalysis, TargetTexts) {
    auto pieces = [](const Option& o) {
        std::string out;
        for (const auto& p : o.target)
            out += (p.translated ? "[" : "") + std::string(p.text) + (p.translated ? "]" : "");
        return out;
    };
    EXPECT_EQ(pieces(analysed(handSet("yoimiya")).front()), "[Teika Fire Dance]/[per loop]");
    const auto tartaglia = analysed(handSet("tartaglia"));
    EXPECT_EQ(pieces(tartaglia[0]), "[Havoc:Obliteration Melee Damage]");
    EXPECT_EQ(pieces(tartaglia[1]), "[Raging Tide Normal Attack Damage]");
    EXPECT_EQ(pieces(analysed(handSet("xingqiu")).front()), "[Guhua Sword:Raincutter rain sword Damage]");
}

// ---- The row forms every character shares ----

TEST(PanelAnalysis, CritRowsCapTheRateAt100) {
    // clang-format off
    check({
        {"CR 50, CD 100", "xiao", {}, {{"Crit Rate", {"6.7", "2.6"}}, {"Crit Damage", {"3.3", "2.6"}}}},
        {"CR 95: +10% counts up to 100", "xiao", [](S& s) { s.allCR = 95; },
         {{"Crit Rate", {"2.6", "2.0"}}}},
        {"CR 95, CD 150", "hutao", [](S& s) { s.allCR = 95, s.allCD = 150; }, {{"Crit Rate", {"3.1", "2.4"}}}},
        {"CR 100 or more: no gain", "xiao", [](S& s) { s.allCR = 120; },
         {{"Crit Rate", {"0.0", "0.0"}}, {"Crit Damage", {"5.0", "3.9"}}}},
        {"CR 60, CD 120", "xingqiu", [](S& s) { s.allCR = 60, s.allCD = 120; },
         {{"Crit Rate", {"7.0", "2.7"}}, {"Crit Damage", {"3.5", "2.7"}}}},
        {"a negative rate counts unchanged", "xiao", [](S& s) { s.allCR = -20; },
         {{"Crit Rate", {"12.5", "4.9"}}}},
    });
    // clang-format on
}

TEST(PanelAnalysis, BurstCritRateCountsWhereTheAttackCountsIt) {
    // The Catch at refinement 1: 6 more CRIT Rate for burst attacks.
    auto withCatch = [](S& s) { s.allCR = 90, s.burstCR = 6; };
    // clang-format off
    check({
        {"Raiden: CR 96", "raiden", withCatch, {{"Crit Rate", {"2.0", "2.0"}}, {"Crit Damage", {"4.9", "3.8"}}}},
        {"Ayaka: CR 95", "ayaka", [](S& s) { s.allCR = 90, s.burstCR = 5; }, {{"Crit Rate", {"2.6", "2.0"}}}},
        {"Ayaka at 100 or more", "ayaka", [](S& s) { s.allCR = 95, s.burstCR = 5; },
         {{"Crit Rate", {"0.0", "0.0"}}, {"Crit Damage", {"5.0", "3.9"}}}},
        // Pyronado's and the rain sword's expectations count the burst rate, so their rows do too.
        {"Xiangling counts it", "xiangling", withCatch, {{"Crit Rate", {"2.0", "2.0"}}}},
        {"Xingqiu counts it", "xingqiu", withCatch, {{"Crit Rate", {"2.0", "2.0"}}}},
        // The Lightfall Sword's expectation does not, nor does Yae's skill.
        {"Eula does not", "eula", [](S& s) { s.allCR = 90, s.burstCR = 5; }, {{"Crit Rate", {"5.3", "2.1"}}}},
        {"Yae does not", "yae", withCatch, {{"Crit Rate", {"5.3", "2.1"}}}},
        {"Hu Tao's charged attack does not", "hutao", withCatch, {{"Crit Rate", {"5.3", "2.1"}}}},
        {"Havoc does not", "tartaglia", withCatch, {{"Crit Rate", {"5.3", "2.1"}}}},
        {"Yelan does not", "yelan", withCatch, {{"Crit Rate", {"5.3", "2.1"}}}},
    });
    // clang-format on
}

TEST(PanelAnalysis, ResRowFollowsTheResistanceRule) {
    auto res = [](int r) { return [r](S& s) { setRes(s, r); }; };
    check({
        {"RES 10", "xingqiu", res(10), {{"RES debuff", {"11.1"}}}},
        {"RES 0", "xingqiu", res(0), {{"RES debuff", {"5.0"}}}},
        {"RES -20: half rate below 0", "xingqiu", res(-20), {{"RES debuff", {"4.5"}}}},
        {"RES 75", "xingqiu", res(75), {{"RES debuff", {"40.0"}}}},
        {"RES 80", "xingqiu", res(80), {{"RES debuff", {"26.0"}}}},
        {"RES 85: 75 is linear", "eula", res(85), {{"RES debuff", {"10.0"}}}},
        {"RES 86", "eula", res(86), {{"RES debuff", {"9.9"}}}},
        {"RES 110", "eula", res(110), {{"RES debuff", {"8.0"}}}},
        {"RES 805: immune before, not after", "xingqiu", res(805), {{"RES debuff", {"Infinity"}}}},
        {"RES 999: immune either way", "xingqiu", res(999), {{"RES debuff", {"NaN"}}}},
    });
}

TEST(PanelAnalysis, EmRowIsTheAmplifyingMultiplierRatio) {
    auto em = [](int v, bool witch) { return [v, witch](S& s) { s.allEM = v, s.witch4pOn = witch; }; };
    check({
        {"EM 0", "ganyu", em(0, false), {{"EM", {"18.5", "4.5"}}}},
        {"EM 0, witch", "ayaka", em(0, true), {{"EM", {"16.1", "3.9"}}}},
        {"EM 200", "ganyu", em(200, false), {{"EM", {"10.6", "2.6"}}}},
        {"EM 100", "tartaglia", em(100, false), {{"EM", {"13.7", "3.3"}}}},
        {"EM 100, witch", "tartaglia", em(100, true), {{"EM", {"12.1", "2.9"}}}},
        {"EM 100, Pyro", "xiangling", em(100, false), {{"EM", {"13.7", "3.3"}}}},
    });
}

// ---- Each character's own rows ----

TEST(PanelAnalysis, GanyuMeasuresBothHitsAgainstTheirStoredSum) {
    auto quill = [](S& s) { s.shenheepressOn = true, s.shenheatk = 2000, s.shenheelv = 15; };  // 2168.6 a hit
    // clang-format off
    check({
        {"no quill: the ATK ratio", "ganyu", {}, {{"ATK", {"4.5", "2.6"}}}},
        {"quill enlarges only the whole", "ganyu", quill, {{"ATK", {"3.3", "1.9"}}}},
        {"Cryo 61.6", "ganyu", [](S& s) { s.bonusCryoDMGpercent = 61.6; }, {{"Damage Bonus", {"6.2"}}}},
        {"Cryo 61.6 with quill", "ganyu", [&](S& s) { quill(s), s.bonusCryoDMGpercent = 61.6; },
         {{"Damage Bonus", {"6.2"}}}},
        {"bloom's own charged bonus", "ganyu",
         [](S& s) { s.bonusCryoDMGpercent = 61.6, s.bloomBonusChargedATKDMGpercent = 16; },
         {{"Damage Bonus", {"5.8"}}}},
        {"Cryo-immune enemy", "ganyu", [](S& s) { setCryoRes(s, 999); },
         {{"ATK", {"NaN", "NaN"}}, {"Damage Bonus", {"NaN"}}, {"RES debuff", {"NaN"}},
          {"Crit Rate", {"6.7", "2.6"}}, {"EM", {"18.5", "4.5"}}}},
        {"Cryo RES 805", "ganyu", [](S& s) { setCryoRes(s, 805); }, {{"RES debuff", {"Infinity"}}}},
    });
    // clang-format on
}

TEST(PanelAnalysis, YoimiyaMeasuresOneLoop) {
    // clang-format off
    check({
        {"no flat term: the ATK ratio", "yoimiya", {}, {{"ATK", {"4.5", "2.6"}}}},
        {"Echoes held fixed", "yoimiya", [](S& s) { s.echo4pOn = true; }, {{"ATK", {"3.7", "2.2"}}}},
        {"Pyro-immune enemy", "yoimiya", [](S& s) { setPyroRes(s, 999); },
         {{"ATK", {"NaN", "NaN"}}, {"RES debuff", {"NaN"}}, {"Damage Bonus", {"10.0"}}}},
    });
    // clang-format on
}

TEST(PanelAnalysis, AyakaAndEula) {
    // clang-format off
    check({
        {"Ayaka without quill: the ATK ratio", "ayaka", {}, {{"ATK", {"4.5", "2.6"}}}},
        {"Ayaka with quill: smaller", "ayaka", [](S& s) { s.shenheeholdOn = true, s.shenheatk = 2000, s.shenheelv = 15; },
         {{"ATK", {"2.9", "1.7"}}}},
        {"Ayaka Cryo RES 805", "ayaka", [](S& s) { setCryoRes(s, 805); },
         {{"ATK", {"NaN", "NaN"}}, {"RES debuff", {"Infinity"}}, {"Damage Bonus", {"10.0"}}}},
        {"Eula: no bonus", "eula", {}, {{"Damage Bonus", {"10.0"}}}},
        {"Eula: constellation 4", "eula", [](S& s) { s.eulac4On = true; }, {{"Damage Bonus", {"8.0"}}}},
        {"Eula ignores stacks and enemy", "eula",
         [](S& s) { s.glacialilluminationstacks = 30, s.enemylv = 10, s.enemydefdebuff = 50; },
         {{"ATK", {"4.5", "2.6"}}, {"Damage Bonus", {"10.0"}}, {"RES debuff", {"11.1"}}}},
    });
    // clang-format on
}

TEST(PanelAnalysis, RaidenEnergyRechargeCountsEachTermUpToItsCap) {
    auto electro80 = [](S& s) { s.bonusElectroDMGpercent = 80; };
    auto engulfing = [&](double er) { return [=](S& s) { electro80(s), s.engulfing1On = true, s.allER = er; }; };
    auto emblem = [&](double er) { return [=](S& s) { electro80(s), s.tsuba4pOn = true, s.allER = er; }; };
    check({
        {"her own bonus alone", "raiden", electro80, {{"Energy Recharge", {"2.2", "1.4"}}}},
        {"Engulfing at 250", "raiden", engulfing(250), {{"Energy Recharge", {"3.5", "2.3"}}}},
        {"Engulfing at 375: below its cap", "raiden", engulfing(375), {{"Energy Recharge", {"3.5", "2.3"}}}},
        // 78.4 % of 80 now: each step gains the 1.6 % of base ATK left below the cap.
        {"Engulfing at 380: the rest up to the cap", "raiden", engulfing(380), {{"Energy Recharge", {"3.0", "2.2"}}}},
        {"Engulfing at its cap", "raiden", engulfing(400), {{"Energy Recharge", {"2.2", "1.4"}}}},
        {"Emblem at 250", "raiden", emblem(250), {{"Energy Recharge", {"3.6", "2.3"}}}},
        {"Emblem at 290: +10% reaches 75", "raiden", emblem(290), {{"Energy Recharge", {"3.6", "2.3"}}}},
        // 73 now: "+10%" gains the 2 points left below 75.
        {"Emblem at 292: the rest up to 75", "raiden", emblem(292), {{"Energy Recharge", {"3.3", "2.3"}}}},
        {"Emblem at its cap", "raiden", emblem(300), {{"Energy Recharge", {"2.2", "1.4"}}}},
    });
}

TEST(PanelAnalysis, YaeEmRowIsHerSkillBonus) {
    for (int em : {0, 300})
        check({{"B 100",
                "yae",
                [em](S& s) { s.bonusElectroDMGpercent = 100, s.allEM = em; },
                {{"EM", {"7.5", "1.7"}}}}});
}

TEST(PanelAnalysis, HuTao) {
    auto paramita = [](S& s) { s.paramitapapilioOn = true, s.weapon = "homa"; };
    // clang-format off
    check({
        {"Homa and Paramita", "hutao", paramita, {{"HP", {"5.3", "3.1"}}}},
        {"Homa below half HP and Paramita", "hutao", [&](S& s) { paramita(s), s.lowhpOn = true; },
         {{"HP", {"6.0", "3.5"}}}},
        {"neither: HP gives nothing", "hutao", {}, {{"HP", {"0.0", "0.0"}}}},
        {"Physical: its own bonus and RES", "hutao",
         [](S& s) { s.bonusPhysicalDMGpercent = 25, s.bonusPyroDMGpercent = 100, s.enemyPhysicalresv = 70; },
         {{"Damage Bonus", {"8.0"}}, {"RES debuff", {"33.3"}}}},
        {"Pyro: its own bonus and RES", "hutao",
         [](S& s) { s.paramitapapilioOn = true, s.bonusPyroDMGpercent = 25, s.enemyPyroresv = 70; },
         {{"Damage Bonus", {"8.0"}}, {"RES debuff", {"33.3"}}}},
        // A Physical hit starts no reaction.
        {"Physical: no EM gain", "hutao", [](S& s) { s.allEM = 100; }, {{"EM", {"0.0", "0.0"}}}},
        {"Pyro: EM counts", "hutao", [](S& s) { s.allEM = 100, s.paramitapapilioOn = true; },
         {{"EM", {"13.7", "3.3"}}}},
        // Paramita ATK 3568.2 of its cap 3600: both steps gain the 31.8 left.
        {"Paramita near its cap", "hutao", [](S& s) { s.paramitapapilioOn = true, s.allHP = 57000; },
         {{"HP", {"1.6", "1.6"}}}},
        {"Paramita at its cap", "hutao", [](S& s) { s.paramitapapilioOn = true, s.allHP = 60000; },
         {{"HP", {"0.0", "0.0"}}}},
    });
    // clang-format on
}

TEST(PanelAnalysis, Xiangling) {
    auto emblem = [](double er) {
        return [=](S& s) { s.bonusPyroDMGpercent = 80, s.tsuba4pOn = true, s.allER = er; };
    };
    // clang-format off
    check({
        {"constellation 6 leaves Pyronado out", "xiangling",
         [](S& s) { s.xianglingc6On = true, s.bonusPyroDMGpercent = 61.6; }, {{"Damage Bonus", {"6.8"}}}},
        {"without it", "xiangling", [](S& s) { s.bonusPyroDMGpercent = 61.6; }, {{"Damage Bonus", {"6.2"}}}},
        {"Emblem at 200", "xiangling", emblem(200), {{"Energy Recharge", {"1.4", "0.9"}}}},
        {"Emblem at 290: +10% reaches 75", "xiangling", emblem(290), {{"Energy Recharge", {"1.4", "0.9"}}}},
        {"Emblem at 300", "xiangling", emblem(300), {{"Energy Recharge", {"0.0", "0.0"}}}},
        {"no Emblem", "xiangling", [](S& s) { s.allER = 200; }, {{"Energy Recharge", {"0.0", "0.0"}}}},
    });
    // clang-format on
}

TEST(PanelAnalysis, Itto) {
    auto royal = [](S& s) { s.royaldescentOn = true; };
    // clang-format off
    check({
        {"no DEF share: DEF gives nothing", "itto", {}, {{"DEF", {"0.0", "0.0"}}, {"ATK", {"4.5", "2.6"}}}},
        // 100.8 % of 80 (or 58.4) more DEF as ATK, over 2000.
        {"burst alone: the converted ATK", "itto", royal, {{"DEF", {"4.0", "2.9"}}}},
        // Base 3277.6 + 750; a step adds 80 x 0.75 (58.4 x 0.75) to it.
        {"Redhorn and Crimson Oni", "itto", [](S& s) { s.weapon = "redhorn", s.crimsononiOn = true; },
         {{"DEF", {"1.5", "1.1"}}, {"ATK", {"3.7", "2.1"}}}},
        {"Physical RES 70", "itto", [](S& s) { s.enemyPhysicalresv = 70, s.enemyGeoresv = 0; },
         {{"RES debuff", {"33.3"}}}},
        {"Geo RES in the burst", "itto", [&](S& s) { royal(s), s.enemyPhysicalresv = 70, s.enemyGeoresv = 0; },
         {{"RES debuff", {"5.0"}}}},
        // His charged attacks' extra 70 CRIT DMG counts, as in their expectation.
        {"constellation 6", "itto", [](S& s) { s.ittoc6On = true; },
         {{"Crit Rate", {"9.2", "3.6"}}, {"Crit Damage", {"2.7", "2.1"}}}},
    });
    // clang-format on
}

TEST(PanelAnalysis, XiaoFollowsHisBurst) {
    auto bonuses = [](S& s) { s.bonusPhysicalDMGpercent = 25, s.bonusAnemoDMGpercent = 100; };
    // clang-format off
    check({
        {"Physical", "xiao", bonuses, {{"Damage Bonus", {"8.0"}}}},
        {"Anemo", "xiao", [&](S& s) { bonuses(s), s.baneofallevilOn = true; }, {{"Damage Bonus", {"5.0"}}}},
        {"Anemo-immune in the burst", "xiao", [](S& s) { s.baneofallevilOn = true, s.enemyAnemoresv = 999; },
         {{"RES debuff", {"NaN"}}, {"ATK", {"4.5", "2.6"}}}},
        {"Anemo-immune outside it", "xiao", [](S& s) { s.enemyAnemoresv = 999; }, {{"RES debuff", {"11.1"}}}},
    });
    // clang-format on
}

TEST(PanelAnalysis, AyatoAndTartaglia) {
    auto shunsuiken = [](S& s) { s.basicatk = 800, s.allHP = 20000, s.lvlhp = 13000, s.echo4pOn = true; };
    // clang-format off
    check({
        {"Shunsuiken with Namisen and Echoes", "ayato", shunsuiken, {{"ATK", {"2.3", "1.3"}}, {"HP", {"1.5", "0.9"}}}},
        {"no Namisen stack", "ayato", [&](S& s) { shunsuiken(s), s.namisenstacks = 0; }, {{"HP", {"0.0", "0.0"}}}},
        {"Hydro 46.6", "ayato", [](S& s) { s.bonusHydroDMGpercent = 46.6; }, {{"Damage Bonus", {"6.8"}}}},
        {"constellation 1", "ayato", [](S& s) { s.bonusHydroDMGpercent = 46.6, s.ayatoc1On = true; },
         {{"Damage Bonus", {"5.4"}}}},
        {"Raging Tide with Echoes", "tartaglia", [](S& s) { s.basicatk = 800, s.echo4pOn = true; },
         {{"ATK", {"2.3", "1.4"}}}, 1},
        {"Raging Tide plain", "tartaglia", [](S& s) { s.basicatk = 800; }, {{"ATK", {"4.0", "2.3"}}}, 1},
    });
    // clang-format on
}

TEST(PanelAnalysis, XingqiuAndYelan) {
    auto emblem = [](double er) {
        return [=](S& s) {
            s.bonusHydroDMGpercent = 46.6, s.tsuba4pOn = true, s.allER = er;
            s.bonusBurstDMGpercent = er / 4 < 75 ? er / 4 : 75;
        };
    };
    // clang-format off
    check({
        {"Xingqiu ATK", "xingqiu", [](S& s) { s.basicatk = 800, s.allatk = 1800; }, {{"ATK", {"4.4", "2.6"}}}},
        {"Yelan HP", "yelan", [](S& s) { s.lvlhp = 14450; }, {{"HP", {"4.8", "2.8"}}}},
        {"bonus 46.6 + 50", "xingqiu", [](S& s) { s.bonusHydroDMGpercent = 46.6, s.bonusBurstDMGpercent = 50; },
         {{"Damage Bonus", {"5.1"}}}},
        {"no Emblem", "yelan", [](S& s) { s.allER = 250; }, {{"Energy Recharge", {"0.0", "0.0"}}}},
        {"Emblem at 200", "xingqiu", emblem(200), {{"Energy Recharge", {"1.3", "0.8"}}}},
        {"Emblem at 289", "yelan", emblem(289), {{"Energy Recharge", {"1.1", "0.7"}}}},
        {"Emblem at 290: +10% reaches 75", "xingqiu", emblem(290), {{"Energy Recharge", {"1.1", "0.7"}}}},
        // 73.375 now: each step gains the 1.625 left below 75.
        {"Emblem at 293.5", "yelan", emblem(293.5), {{"Energy Recharge", {"0.7", "0.7"}}}},
        {"Emblem past its cap", "xingqiu", emblem(310), {{"Energy Recharge", {"0.0", "0.0"}}}},
    });
    // clang-format on
}

// Every option's Damage Bonus row counts the bonus to all damage beside its own
// element's; the unrounded gain is read, not only the one decimal shown.
TEST(PanelAnalysis, DamageBonusRowCountsTheBonusToAllDamageInEveryOption) {
    struct Target {
        const char* character;
        std::size_t option;
    };
    // clang-format off
    const Target targets[] = {
        {"ganyu", 0}, {"yoimiya", 0}, {"ayaka", 0},     {"raiden", 0},    {"hutao", 0},
        {"eula", 0},  {"itto", 0},    {"xiao", 0},      {"yae", 0},       {"ayato", 0},
        {"xiangling", 0}, {"tartaglia", 0}, {"tartaglia", 1}, {"xingqiu", 0}, {"yelan", 0},
    };
    // clang-format on
    auto everyElement = [](S& s, double v) {
        for (double S::*f :
             {&S::bonusPhysicalDMGpercent, &S::bonusPyroDMGpercent, &S::bonusHydroDMGpercent, &S::bonusCryoDMGpercent,
              &S::bonusElectroDMGpercent, &S::bonusAnemoDMGpercent, &S::bonusGeoDMGpercent})
            s.*f = v;
    };
    struct Case {
        const char* what;
        Edit edit;
        double gain;  // 0.1 over the factor 1 + the bonuses
        const char* shown;
    };
    const Case cases[] = {
        {"all 30", [](S& s) { s.bonusDMGpercent = 30; }, 10 / 1.3, "7.7"},
        {"all 30, element 20", [&](S& s) { s.bonusDMGpercent = 30, everyElement(s, 20); }, 10 / 1.5, "6.7"},
        {"all -20", [](S& s) { s.bonusDMGpercent = -20; }, 10 / 0.8, "12.5"},
    };
    for (const Target& target : targets)
        for (const Case& c : cases) {
            S s = handSet(target.character);
            c.edit(s);
            const std::vector<Option> options = analysed(s);
            ASSERT_GT(options.size(), target.option) << target.character;
            const analysis::Row* row = findRow(options[target.option], "Damage Bonus");
            ASSERT_NE(row, nullptr) << target.character;
            EXPECT_NEAR(row->pairs[0].gain, c.gain, 1e-9) << options[target.option].id << ": " << c.what;
            EXPECT_EQ(fmt::one(row->pairs[0].gain), c.shown) << options[target.option].id << ": " << c.what;
        }
}

// ---- The engine's floor at 0 ----

// Totals below zero leave a hit no damage; each row is the change of the figure as
// the engine floors it: nothing while it stays at 0, never below -100 %, and an
// unbounded rise where a step lifts it from 0.
TEST(PanelAnalysis, RowsFollowTheFigureTheEngineFloorsAtZero) {
    const Expect allZero = {{"ATK", {"0.0", "0.0"}},
                            {"Crit Rate", {"0.0", "0.0"}},
                            {"Crit Damage", {"0.0", "0.0"}},
                            {"Damage Bonus", {"0.0"}},
                            {"RES debuff", {"0.0"}}};
    auto with = [&](Expect more) {
        Expect e = allZero;
        e.insert(e.end(), more.begin(), more.end());
        return e;
    };
    // clang-format off
    check({
        // A stored expectation of 0 divided no gain into Infinity.
        {"Ganyu, ATK far below zero", "ganyu", [](S& s) { s.allatk = -1409.987; }, with({{"EM", {"0.0", "0.0"}}})},
        {"Yoimiya, ATK far below zero", "yoimiya", [](S& s) { s.allatk = -1409.987; }, allZero},
        {"Ayaka, bonus below zero", "ayaka", [](S& s) { s.bonusDMGpercent = -300; }, with({{"EM", {"0.0", "0.0"}}})},
        {"Eula, crit rate -934.5", "eula", [](S& s) { s.allCR = -934.5; }, allZero},
        {"Xiao, ATK -1691", "xiao", [](S& s) { s.allatk = -1691; }, allZero},
        {"Hu Tao, ATK below zero", "hutao", [](S& s) { s.allatk = -500, s.paramitapapilioOn = true, s.weapon = "homa"; },
         with({{"EM", {"0.0", "0.0"}}, {"HP", {"0.0", "0.0"}}})},
        {"Itto, DEF share and ATK below zero", "itto",
         [](S& s) { s.allatk = -5000, s.crimsononiOn = true, s.royaldescentOn = true; },
         with({{"DEF", {"0.0", "0.0"}}})},
        {"Ayato, HP below zero", "ayato", [](S& s) { s.allHP = -1e6; }, with({{"HP", {"0.0", "0.0"}}})},
        {"Raging Tide, bonus below zero", "tartaglia", [](S& s) { s.bonusNormalATKDMGpercent = -300; }, allZero, 1},
        {"Raiden, Energy Recharge", "raiden", [](S& s) { s.bonusDMGpercent = -300, s.engulfing1On = true, s.allER = 200; },
         {{"Energy Recharge", {"0.0", "0.0"}}}},
        {"Xingqiu, Emblem", "xingqiu", [](S& s) { s.bonusDMGpercent = -300, s.tsuba4pOn = true, s.allER = 200; },
         {{"Energy Recharge", {"0.0", "0.0"}}}},
        {"Yelan, HP below zero", "yelan", [](S& s) { s.allHP = -40000; }, {{"HP", {"0.0", "0.0"}}}},
        // Her mastery's Skill DMG bonus counts a total below zero, as the engine's does.
        {"Yae, EM -2000", "yae", [](S& s) { s.allEM = -2000, s.bonusSkillDMGpercent = 0.15 * -2000; },
         with({{"EM", {"0.0", "0.0"}}})},
        // CD -925.4 at CR 5: 0.537 of the damage; at CR 15 the expectation would be below zero.
        {"Raiden, a step that floors the figure", "raiden", [](S& s) { s.allCR = 5, s.allCD = -925.4; },
         {{"Crit Rate", {"-100.0", "-67.2"}}}},
        // ATK -60 of a base of 900: +10% lifts it above 0, +5.8% does not.
        {"Xiao, a step that lifts the figure from 0", "xiao", [](S& s) { s.allatk = -60; },
         {{"ATK", {"Infinity", "0.0"}}}},
        // The bloom's own bonus below zero: only the arrow deals damage and grows.
        {"Ganyu, one hit floored", "ganyu", [](S& s) { s.bloomBonusChargedATKDMGpercent = -200; },
         {{"ATK", {"4.5", "2.6"}}, {"Damage Bonus", {"10.0"}}, {"Crit Rate", {"6.7", "2.6"}}}},
        // Both below zero make a positive figure, which the closed forms describe.
        {"Xiao, ATK and bonus below zero", "xiao", [](S& s) { s.allatk = -1000, s.bonusPhysicalDMGpercent = -200; },
         {{"ATK", {"-9.0", "-5.2"}}, {"Damage Bonus", {"-10.0"}}}},
    });
    // clang-format on
}

// The same through whole passes, where the import puts such totals: Ganyu's
// default build with a manual ATK% of -400 deals nothing and gains nothing.
TEST(PanelAnalysis, AFlooredTargetAfterAWholePassShowsNoInfinity) {
    S s;
    calc::recompute(s, 0);
    s.manualatkpercentOn = true;
    s.manualatkpercent = -400;
    calc::recompute(s, 0);
    ASSERT_LT(s.allatk, 0);
    ASSERT_EQ(s.frostflakealldmgexp, 0.0);
    const std::vector<Option> options = analysis::panelAnalysis(s);
    ASSERT_EQ(options.size(), 1u);
    for (const analysis::Row& r : options[0].rows)
        for (const std::string& gain : shown(r)) EXPECT_EQ(gain, "0.0") << r.stat;
}

// ---- The tie to the engine ----

// A full pass from the defaults, with the flower's ATK% sub stat raised by `step`
// percent of base ATK (0: left off).
std::unique_ptr<S> fullPass(int theme, double step, const Edit& edit) {
    auto s = std::make_unique<S>();
    calc::recompute(*s, theme);
    edit(*s);
    s->stat1atkpercentOn = step > 0;
    s->stat1atkpercent = step;
    calc::recompute(*s, theme);
    return s;
}

// Each option's target, where the engine stores its expectation.
struct EngineTarget {
    int theme;
    std::size_t option;
    double S::*target;
};
// clang-format off
const EngineTarget kEngineTargets[] = {
    {0, 0, &S::frostflakealldmgexp},       {1, 0, &S::teikafiredanceallhitdmgexp},
    {2, 0, &S::soumetsucuttingdmgexp},     {3, 0, &S::musounohitotachidmgexp},
    {4, 0, &S::hutaochargedatkdmgexp},     {5, 0, &S::lightfallsworddmgexp},
    {6, 0, &S::aratakikesagiricomboslashdmgexp}, {7, 0, &S::xiaohplungedmgexp},
    {9, 0, &S::sesshousakuradmgexp},       {10, 0, &S::shunsuikenhit2dmgexp},
    {11, 0, &S::raincutterdmgexp},         {12, 0, &S::pyronadodmgexp},
    {13, 0, &S::exquisitethrowdmgexp},     {14, 0, &S::havocobliterationmeleedmgexp},
    {14, 1, &S::ragingtidenatkalldmgexp},
};
// clang-format on
constexpr int kYelanTheme = 13;

TEST(PanelAnalysis, AtkRowIsTheRatioOfTwoEnginePasses) {
    // Builds with none of the flat terms that the ATK row holds fixed, and a Namisen
    // stack so that Ayato's base is more than his ATK part.
    const Edit noFlats = [](S& s) {
        s.shenheepressOn = s.shenheeholdOn = s.yunjinqOn = false;
        calc::artifactstatcontrol(s, "A", "maiden");
        calc::artifactstatcontrol(s, "B", "maiden");
        s.namisenstacks = 2;
    };
    // Where a row weighs the added ATK by the crit factor, a burst crit rate shows which rate it takes.
    const Edit withCatch = [&](S& s) {
        noFlats(s);
        calc::weaponstatcontrol(s, "catch");
        s.weaponref = 5;
    };
    for (const auto& [what, build] : {std::pair<const char*, Edit>{"no flats", noFlats}, {"The Catch R5", withCatch}})
        for (const EngineTarget& c : kEngineTargets) {
            SCOPED_TRACE(what);
            if (c.theme == kYelanTheme) continue;  // her first row is HP
            auto without = fullPass(c.theme, 0, build);
            ASSERT_FALSE(without->echo4pOn);
            const std::vector<Option> options = analysis::panelAnalysis(*without);
            ASSERT_GT(options.size(), c.option) << without->currentcharacter;
            const analysis::Row* atk = findRow(options[c.option], "ATK");
            ASSERT_NE(atk, nullptr);
            const double steps[] = {10, 5.8};
            for (std::size_t i = 0; i < 2; ++i) {
                auto with = fullPass(c.theme, steps[i], build);
                ASSERT_EQ(with->basicatk, without->basicatk);
                const double engineGain = (*with).*c.target * 100 / (*without).*c.target - 100;
                EXPECT_EQ(fmt::one(atk->pairs[i].gain), fmt::one(engineGain))
                    << without->currentcharacter << " " << atk->pairs[i].step;
                EXPECT_NEAR(atk->pairs[i].gain, engineGain, 1e-9)
                    << without->currentcharacter << " " << atk->pairs[i].step;
                EXPECT_GT(engineGain, 0) << without->currentcharacter;
            }
        }
}

// The Damage Bonus row against two full passes, with the manual bonus to all damage
// at 30 and at 40, read to far more than the decimal shown.
TEST(PanelAnalysis, DamageBonusRowIsTheRatioOfTwoEnginePasses) {
    auto allBonus = [](int percent) {
        return [percent](S& s) { s.manualDMGpercentOn = true, s.manualDMGpercent = percent; };
    };
    for (const EngineTarget& c : kEngineTargets) {
        auto without = fullPass(c.theme, 0, allBonus(30));
        auto with = fullPass(c.theme, 0, allBonus(40));
        ASSERT_EQ(with->bonusDMGpercent - without->bonusDMGpercent, 10) << without->currentcharacter;
        const std::vector<Option> options = analysis::panelAnalysis(*without);
        ASSERT_GT(options.size(), c.option) << without->currentcharacter;
        const analysis::Row* bonus = findRow(options[c.option], "Damage Bonus");
        ASSERT_NE(bonus, nullptr);
        const double engineGain = (*with).*c.target * 100 / (*without).*c.target - 100;
        EXPECT_NEAR(bonus->pairs[0].gain, engineGain, 1e-9) << options[c.option].id;
    }
}

// The crit rows against full passes with the flower's CRIT Rate or CRIT DMG sub stat
// raised by each step, for every option, with and without a burst crit rate: each
// row takes the crit that its attack's expectation takes.
TEST(PanelAnalysis, CritRowsAreTheRatioOfTwoEnginePasses) {
    struct Stat {
        const char* row;
        double S::*value;
        bool S::*on;
        double S::*total;
        double steps[2];
    };
    const Stat stats[] = {
        {"Crit Rate", &S::stat1CRpercent, &S::stat1CRpercentOn, &S::allCR, {10, 3.9}},
        {"Crit Damage", &S::stat1CDpercent, &S::stat1CDpercentOn, &S::allCD, {10, 7.8}},
    };
    const Edit theCatch = [](S& s) {
        calc::weaponstatcontrol(s, "catch");
        s.weaponref = 5;
    };
    const Edit everyOption = [](S& s) {
        for (bool S::*f :
             {&S::paramitapapilioOn, &S::royaldescentOn, &S::crimsononiOn, &S::ittoc6On, &S::baneofallevilOn,
              &S::xianglingc6On, &S::eulac4On, &S::ayatoc1On, &S::yaec6On, &S::raidenc2On})
            s.*f = true;
    };
    struct Build {
        const char* what;
        Edit edit;
        double rateWithBurst = 0;  // allCR + burstCR set to this by the manual CRIT Rate; 0: as it comes
    };
    const Build builds[] = {
        {"as it comes", [](S&) {}},
        {"The Catch R5", theCatch},
        {"The Catch R5, every option on", [&](S& s) { theCatch(s), everyOption(s); }},
        // 86 without the burst rate, 98 with it: the steps cross 100 only for the attacks that count it.
        {"The Catch R5 at 86 + 12", theCatch, 98},
    };
    auto pass = [](int theme, const Build& b, const Stat& stat, double step) {
        auto s = std::make_unique<S>();
        calc::recompute(*s, theme);
        b.edit(*s);
        calc::recompute(*s, theme);
        if (b.rateWithBurst > 0) {
            s->manualCRpercentOn = true;
            s->manualCRpercent = static_cast<int>(std::lround(b.rateWithBurst - s->allCR - s->burstCR));
        }
        if (!(s.get()->*stat.on)) s.get()->*stat.value = 0;
        s.get()->*stat.on = true;
        s.get()->*stat.value += step;
        calc::recompute(*s, theme);
        return s;
    };
    bool sawBurstRate = false, sawCap = false;
    for (const Build& b : builds)
        for (const EngineTarget& c : kEngineTargets)
            for (const Stat& stat : stats) {
                auto without = pass(c.theme, b, stat, 0);
                const std::vector<Option> options = analysis::panelAnalysis(*without);
                ASSERT_GT(options.size(), c.option) << without->currentcharacter;
                const std::string where = std::string(options[c.option].id) + ", " + b.what + ": " + stat.row;
                const analysis::Row* row = findRow(options[c.option], stat.row);
                ASSERT_NE(row, nullptr) << where;
                sawBurstRate = sawBurstRate || without->burstCR > 0;
                for (std::size_t i = 0; i < 2; ++i) {
                    auto with = pass(c.theme, b, stat, stat.steps[i]);
                    ASSERT_NEAR(with.get()->*stat.total - without.get()->*stat.total, stat.steps[i], 1e-9) << where;
                    const double engineGain = (*with).*c.target * 100 / (*without).*c.target - 100;
                    sawCap = sawCap || (stat.steps[i] == 3.9 && without->allCR + without->burstCR < 100 &&
                                        with->allCR + with->burstCR > 100);
                    EXPECT_NEAR(row->pairs[i].gain, engineGain, 1e-9) << where << " " << row->pairs[i].step;
                    EXPECT_EQ(fmt::one(row->pairs[i].gain), fmt::one(engineGain))
                        << where << " " << row->pairs[i].step;
                }
            }
    EXPECT_TRUE(sawBurstRate);
    EXPECT_TRUE(sawCap) << "no step crossed the cap with the burst rate";
}

}  // namespace
