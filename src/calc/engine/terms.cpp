/*
 * Holds, for each stat, a constant table of rows that pair a test on the state with an amount, and
 * offers two ways to read them: a plain sum and an itemised list. A stage in stats.cpp fills its
 * equipment fields, then calls sumTerms(), which gets the table from terms() and adds the rows of
 * one part that apply. Rows only read the state, so they depend on the stage order: ATK rows use
 * allHP, allER and alldef, skill rows use allEM, and burst and electro rows use allER. Run
 * earlier, they would pick up values from the previous pass.
 */
#include "calc/engine/terms.h"

#include <algorithm>

#include "calc/engine/lookup.h"
#include "calc/substats.h"

namespace calc::engine {
namespace {

// A term is a label, a condition and an amount; both are captureless lambdas over
// the state, so the tables are constant and a pass allocates nothing.
#define WHEN(cond) [](const S& s) -> bool { return (cond); }
// The expression is worked out in its own types and only the result becomes a double. A row that
// writes 6.0 or 10.0 therefore does its product in floating point, while a row of plain int
// factors does it in int.
#define AMOUNT(expr) [](const S& s) -> double { return (expr); }
// Piece 0 marks a row that belongs to no artifact piece. A comma in the condition or the amount
// must sit inside parentheses, as in a call, or the preprocessor takes it as the start of another
// argument.
#define TERM(label, cond, amount) \
    Term { Label::label, 0, Part::Bonus, WHEN(cond), AMOUNT(amount) }
// Same as TERM but records the artifact piece, 1 to 5, so that rows sharing the label MainStat can
// be told apart.
#define PIECE(label, piece, cond, amount) \
    Term { Label::label, piece, Part::Bonus, WHEN(cond), AMOUNT(amount) }
// Part::Base keeps a row out of the bonus sum. Stages such as hp() and crit() add the base field
// themselves and sum only Part::Bonus, so a base row marked as a bonus would count twice. atk() is
// the stage that sums this part, to get basicatk.
#define BASE(label, cond, amount) \
    Term { Label::label, 0, Part::Base, WHEN(cond), AMOUNT(amount) }

// A sub stat of an artifact piece, its fields from the editor's table: counted
// while its switch is on, as a percentage or a flat amount after the row's kind;
// `of` turns a percentage into an amount of the base stat.
template <int Piece, SubStat Row>
bool subOn(const S& s) {
    // The fields come back as pointers to members, resolved at compile time, so one template
    // serves each switch and value without naming the field here.
    constexpr SubStatFields f = substatFields(Piece, Row);
    return s.*f.on;
}

// Returns the sub stat as it stands, for rows that are already in the unit of their table: flat
// HP, or percent points for energy recharge.
template <int Piece, SubStat Row>
double subAmount(const S& s) {
    constexpr SubStatFields f = substatFields(Piece, Row);
    // A null decimal pointer means the value lives in the integer field. The test has to be if
    // constexpr, so that the branch reading through the null pointer is dropped at compile time.
    if constexpr (f.decimal != nullptr) return s.*f.decimal;
    else return s.*f.integer;
}

// Two templates, not a null `Of`: the undefined-behaviour sanitizer's build
// takes no function address compared in a constant expression.
template <int Piece, SubStat Row, double (*Of)(const S&, double)>
double subAmountOf(const S& s) {
    // There is no integer branch here, so this may be used only for rows that have a decimal
    // field, such as HpPercent with ofBaseHp.
    constexpr SubStatFields f = substatFields(Piece, Row);
    return Of(s, s.*f.decimal);
}

// Builds a row whose amount needs no conversion. The label follows the storage: a decimal field
// gives SubPercent, an integer field SubFlat.
template <int Piece, SubStat Row>
constexpr Term sub() {
    return {substatFields(Piece, Row).decimal ? Label::SubPercent : Label::SubFlat, Piece, Part::Bonus,
            subOn<Piece, Row>, subAmount<Piece, Row>};
}

// Chosen when a third template argument is given. The overload above takes only two, so sub<1,
// SubStat::HpPercent, ofBaseHp>() can match only this one.
template <int Piece, SubStat Row, double (*Of)(const S&, double)>
constexpr Term sub() {
    return {substatFields(Piece, Row).decimal ? Label::SubPercent : Label::SubFlat, Piece, Part::Bonus,
            subOn<Piece, Row>, subAmountOf<Piece, Row, Of>};
}
// The __VA_OPT__ comma appears only when a converter is passed: SUB(1, Hp) becomes sub<1,
// SubStat::Hp>(), and SUB(1, HpPercent, ofBaseHp) gains the third argument. Without it the short
// form would leave a stray comma.
#define SUB(piece, row, ...) sub<piece, SubStat::row __VA_OPT__(, ) __VA_ARGS__>()
// Expands to five neighbouring array elements with no trailing comma, so the table row has to
// supply it. It suits only sub stats that need no converter.
#define EVERY_PIECE(row) SUB(1, row), SUB(2, row), SUB(3, row), SUB(4, row), SUB(5, row)

// Shared amounts.
double paramita(const S& s) {
    // The row is looked up once, on the first call, and the pointer is kept from then on. Only the
    // level is read anew in each pass.
    static const kits::TalentRow* const row = kits::findTalentRow("hutao", "paramita atk increase");
    const double p = s.allHP * talentValue(row, s.eskilllv) / 100;
    // The bonus is a percentage of total HP but may not pass four times base ATK. With 30000 HP
    // and a talent value of 6 it is 1800; at 800 base ATK the cap is 3200, so 1800 stands. Both
    // allHP and basicatk must be final before this runs, which is why atk() sums its base part
    // first.
    const double cap = 4.0 * s.basicatk;
    return p > cap ? cap : p;
}

// Turns energy recharge above 100 into a percentage of base ATK, with a ceiling. At refinement 1
// the rate is 28 %, so 200 recharge gives 28 % of base ATK, and the ceiling of 80 % is reached at
// about 386 recharge.
double engulfing(const S& s) {
    const double r = refinement(s);
    double e = (s.allER - 100) * (7 * r + 21) / 100;
    if (e >= 10 * r + 70) e = 10 * r + 70;
    return s.basicatk / 100.0 * e;
}

// Multiplies the talent value by a fixed 90, where the team row in kBurst multiplies by
// energyOf(s) for the character shown.
double raidenSelfBurst(const S& s) {
    static const kits::TalentRow* const row = kits::findTalentRow("raiden", "transcendencebuff");
    return 90 * talentValue(row, s.eskilllv);
}

// Gives the emblem's percentage by stack count; the steps are not even, so it can't be a simple
// product. At refinement 1 one stack gives 8, two give 16 and the default case 28. Any count other
// than 1 or 2 takes the default, so the caller must test the switch first, as emblemFor() does.
double mistsplitterEmblem(const S& s) {
    const double r = refinement(s);
    switch (s.mistsplitterstacks) {
    case 1: return 2 * r + 6;
    case 2: return 4 * r + 12;
    default: return 7 * r + 21;
    }
}

// Works like mistsplitterEmblem() with other steps: 12, 24 and 40 at refinement 1. The row in
// kNormal tests thunderingpulse2On before it calls this.
double thunderingPulseNormal(const S& s) {
    const double r = refinement(s);
    switch (s.thunderingpulsestacks) {
    case 1: return 3 * r + 9;
    case 2: return 6 * r + 18;
    default: return 10 * r + 30;
    }
}

// The emblem of mistsplitterreforged adds to the current character's own element only.
bool emblemFor(const S& s, std::string_view element) { return s.mistsplitter2On && elementOf(s) == element; }

// Tests by exclusion: a weapon type other than bow or catalyst counts, so a new type would get the
// bonus unless it is added here.
bool gladiatorNormal(const S& s) {
    const std::string_view w = weaponTypeOf(s);
    return s.gladiator4pOn && w != "bow" && w != "catalyst";
}

// Amounts are percent points and are added as they are, with no conversion to a base. The test for
// a non-zero weapon value leaves the sum unchanged and only keeps an empty row from applying.
constexpr Term kER[] = {
    BASE(Level, true, s.baseER),
    TERM(Weapon, s.weaponERpercent != 0, s.weaponERpercent),
    PIECE(MainStat, 3, s.artifact3mainstatcat == 5, s.a3percentERMain),
    EVERY_PIECE(ER),
    TERM(Tsuba2, s.tsuba2pOn, 20),
    TERM(Manual, s.manualERpercentOn, s.manualERpercent),
    TERM(EngulfingBurst, s.engulfing2On, 5 * refinement(s) + 25),
};

// Amounts are in HP, so percentages pass through ofBaseHp, while the main-stat fields were already
// converted by hp(). The two YelanTurnControl rows exclude each other: 3 gives 18 % at 6 % each,
// but 4 gives 30 % instead of 24 %.
constexpr Term kHP[] = {
    BASE(Level, true, s.lvlhp),
    TERM(Weapon, s.weaponHPpercentstat != 0, s.weaponHPpercentstat),
    SUB(1, HpPercent, ofBaseHp),
    SUB(1, Hp),
    PIECE(MainStat, 1, true, s.a1hp),
    SUB(2, HpPercent, ofBaseHp),
    SUB(2, Hp),
    PIECE(MainStat, 3, s.artifact3mainstatcat == 1, s.a3percentHPMain),
    SUB(3, HpPercent, ofBaseHp),
    SUB(3, Hp),
    PIECE(MainStat, 4, s.artifact4mainstatcat == 1, s.a4percentHPMain),
    SUB(4, HpPercent, ofBaseHp),
    SUB(4, Hp),
    PIECE(MainStat, 5, s.artifact5mainstatcat == 1, s.a5percentHPMain),
    SUB(5, HpPercent, ofBaseHp),
    SUB(5, Hp),
    TERM(JadeCutter, s.jadecutterOn, ofBaseHp(s, 5 * refinement(s) + 15)),
    TERM(Tenacity2, s.tenacity2pOn, ofBaseHp(s, 20)),
    TERM(Homa, weaponIs(s, "homa"), ofBaseHp(s, 5 * refinement(s) + 15)),
    TERM(AyatoC2, characterIs(s, "ayato") && s.ayatoc2On && s.namisenstacks > 2, ofBaseHp(s, 50)),
    TERM(Aqua, weaponIs(s, "aqua"), ofBaseHp(s, 4 * refinement(s) + 12)),
    TERM(YelanTurnControl, characterIs(s, "yelan") && s.yelanpartynum < 4, ofBaseHp(s, 6.0 * s.yelanpartynum)),
    TERM(YelanTurnControl, characterIs(s, "yelan") && s.yelanpartynum == 4, ofBaseHp(s, 30)),
    TERM(YelanC4, characterIs(s, "yelan") && s.yelanc4On, ofBaseHp(s, 10.0 * s.yelanc4stacks)),
    TERM(Manual, s.manualhppercentOn, ofBaseHp(s, s.manualhppercent)),
};

// Amounts are in DEF. GorouSkill is added flat from its level table, while the other switch rows
// are percentages of base DEF. Whiteblind gives 6 % per stack at refinement 1, so 4 stacks add 24
// %; kATK repeats the same formula for ATK, and a change to one usually concerns the other.
constexpr Term kDEF[] = {
    BASE(Level, true, s.lvldef),
    TERM(Weapon, s.weapondefpercentstat != 0, s.weapondefpercentstat),
    SUB(1, DefPercent, ofBaseDef),
    SUB(1, Def),
    SUB(2, DefPercent, ofBaseDef),
    SUB(2, Def),
    PIECE(MainStat, 3, s.artifact3mainstatcat == 3, s.a3percentdefMain),
    SUB(3, DefPercent, ofBaseDef),
    SUB(3, Def),
    PIECE(MainStat, 4, s.artifact4mainstatcat == 3, s.a4percentdefMain),
    SUB(4, DefPercent, ofBaseDef),
    SUB(4, Def),
    PIECE(MainStat, 5, s.artifact5mainstatcat == 3, s.a5percentdefMain),
    SUB(5, DefPercent, ofBaseDef),
    SUB(5, Def),
    TERM(Deathmatch1, s.deathmatch1On, ofBaseDef(s, 4 * refinement(s) + 12)),
    TERM(Redhorn, weaponIs(s, "redhorn"), ofBaseDef(s, 7 * refinement(s) + 21)),
    TERM(Whiteblind, weaponIs(s, "whiteblind"), ofBaseDef(s, (4.5 + 1.5 * refinement(s)) * s.whiteblindstacks)),
    TERM(Husk2, s.husk2pOn, ofBaseDef(s, 30)),
    TERM(Husk4, s.husk4pOn, ofBaseDef(s, 6.0 * s.huskstacks)),
    TERM(Grimheart, s.grimheart2On, ofBaseDef(s, 30.0 * s.grimheartstacks)),
    TERM(GorouSkill, s.goroue1On, levelValue(s.gorouemap, s.gorouelv)),
    TERM(GorouTalent, s.goroutalentOn, ofBaseDef(s, 25)),
    TERM(Manual, s.manualdefpercentOn, ofBaseDef(s, s.manualdefpercent)),
};

// The plume's flat ATK sub stat is not counted: its main stat is flat ATK.
constexpr Term kATK[] = {
    BASE(Level, true, s.levelatk),
    BASE(Weapon, true, s.weaponatk),
    BASE(ManualBasicAtk, s.manualbasicatkOn, s.manualbasicatk),
    TERM(Weapon, s.weaponatkpercentstat != 0, s.weaponatkpercentstat),
    SUB(1, AtkPercent, ofBaseAtk),
    SUB(1, Atk),
    PIECE(MainStat, 2, true, s.a2atk),
    SUB(2, AtkPercent, ofBaseAtk),
    PIECE(MainStat, 3, s.artifact3mainstatcat == 2, s.a3percentatkMain),
    SUB(3, AtkPercent, ofBaseAtk),
    SUB(3, Atk),
    PIECE(MainStat, 4, s.artifact4mainstatcat == 2, s.a4percentatkMain),
    SUB(4, AtkPercent, ofBaseAtk),
    SUB(4, Atk),
    PIECE(MainStat, 5, s.artifact5mainstatcat == 2, s.a5percentatkMain),
    SUB(5, AtkPercent, ofBaseAtk),
    SUB(5, Atk),
    TERM(LevelPercent, s.levelatkpercent != 0, ofBaseAtk(s, s.levelatkpercent)),
    TERM(PrototypeCrescent, s.prototypecrescentOn, ofBaseAtk(s, 9 * refinement(s) + 27)),
    TERM(Deathmatch1, s.deathmatch1On, ofBaseAtk(s, 4 * refinement(s) + 12)),
    TERM(Deathmatch2, s.deathmatch2On, ofBaseAtk(s, 6 * refinement(s) + 18)),
    TERM(Pyro2, s.pyro2On, ofBaseAtk(s, 25)),
    TERM(Tenacity4Team, s.tena4pOn, ofBaseAtk(s, 20)),
    TERM(Noblesse4Team, s.nob4pOn, ofBaseAtk(s, 20)),
    TERM(Gladiator2, s.gladiator2pOn, ofBaseAtk(s, 18)),
    TERM(Reminiscence2, s.reminiscenceofshime2pOn, ofBaseAtk(s, 18)),
    TERM(Echo2, s.echo2pOn, ofBaseAtk(s, 18)),
    TERM(Vermillion2, s.vermillion2pOn, ofBaseAtk(s, 18)),
    TERM(Vermillion4, s.vermillion4pOn, ofBaseAtk(s, 8 + 10.0 * s.vermillionstacks)),
    TERM(Whiteblind, weaponIs(s, "whiteblind"), ofBaseAtk(s, (4.5 + 1.5 * refinement(s)) * s.whiteblindstacks)),
    TERM(Royal4, s.royal4pOn, ofBaseAtk(s, 20)),
    TERM(DragonSlayers, s.dragonslayerOn, ofBaseAtk(s, 48)),
    TERM(BennettBurst, s.bennetqOn,
         s.bennetbasicatk*(levelValue(s.bennetqmap, s.bennetqlv) + (s.bennetc1On ? 20 : 0)) / 100),
    TERM(KujoSkill, s.kujoeOn, s.kujobasicatk* levelValue(s.kujoemap, s.kujoelv) / 100),
    TERM(ManualFlat, s.manualatkOn, s.manualatk),
    TERM(Manual, s.manualatkpercentOn, ofBaseAtk(s, s.manualatkpercent)),
    TERM(Blackcliff, s.blackcliffOn, ofBaseAtk(s, (3 * refinement(s) + 9) * s.blackcliffstacks)),
    TERM(JadeWingedSpear, s.primordialjadewingedspear1On,
         ofBaseAtk(s, (2.5 + 0.7 * refinement(s)) * s.primordialjadewingedspearstacks)),
    TERM(ThunderingPulse1, s.thunderingpulse1On, ofBaseAtk(s, 5 * refinement(s) + 15)),
    TERM(JadeCutter, s.jadecutterOn, s.allHP*(0.9 + 0.3 * refinement(s)) / 100),
    TERM(Homa, weaponIs(s, "homa"), s.allHP*(0.6 + 0.2 * refinement(s)) / 100),
    TERM(HomaLowHp, weaponIs(s, "homa") && s.lowhpOn, s.allHP*(0.8 + 0.2 * refinement(s)) / 100),
    TERM(Widsith, weaponIs(s, "widsith") && s.widsithsong == 1, ofBaseAtk(s, 15 * refinement(s) + 45)),
    TERM(Paramita, characterIs(s, "hutao") && s.paramitapapilioOn, paramita(s)),
    TERM(Engulfing, s.engulfing1On, engulfing(s)),
    TERM(BrokenPines, weaponIs(s, "brokenpines"), ofBaseAtk(s, 4 * refinement(s) + 12)),
    TERM(BrokenPinesSwitch, s.brokenpinesOn, ofBaseAtk(s, 5 * refinement(s) + 15)),
    TERM(Pale4, s.pale4pOn, ofBaseAtk(s, 9.0 * s.palestacks)),
    TERM(Wolf, weaponIs(s, "wolf"), ofBaseAtk(s, 5 * refinement(s) + 15)),
    TERM(WolfSwitch, weaponIs(s, "wolf") && s.wolfOn, ofBaseAtk(s, 10 * refinement(s) + 30)),
    TERM(GoldenMajesty, weaponIs(s, "unforged") || weaponIs(s, "memoryofdust"),
         ofBaseAtk(s, (refinement(s) + 3) * s.unforgedstacks * (s.unforgedshieldOn ? 2 : 1))),
    TERM(GoldenMajestyVortex, weaponIs(s, "vortex"),
         ofBaseAtk(s, (refinement(s) + 3) * s.vortexstacks * (s.vortexshieldOn ? 2 : 1))),
    TERM(PolarStar, weaponIs(s, "polarstar"),
         ofBaseAtk(
             s, s.polarstarstacks == 4 ? 12 * refinement(s) + 36 : (7.5 + 2.5 * refinement(s)) * s.polarstarstacks)),
    TERM(RoyalDescent, characterIs(s, "itto") && s.royaldescentOn,
         s.alldef* s.royaldescentbeholdittotheevildef2atkpercent / 100),
    TERM(SuperHot, characterIs(s, "xiangling") && s.superhotOn, ofBaseAtk(s, 10)),
    // Both team weapons on give one term, at the greater refinement.
    TERM(MillennialMovement, s.elegyfortheendbuffOn || s.freedomswornbuffOn,
         ofBaseAtk(s, 5.0 * std::max(s.elegyfortheendref, s.freedomswornref) + 15)),
};

// Whole numbers throughout: the total is an integer.
constexpr Term kEM[] = {
    BASE(Level, s.lvlEM != s.weaponEM, s.lvlEM - s.weaponEM),
    BASE(Weapon, s.weaponEM != 0, s.weaponEM),
    PIECE(MainStat, 3, s.artifact3mainstatcat == 4, s.a3EM),
    PIECE(MainStat, 4, s.artifact4mainstatcat == 4, s.a4EM),
    PIECE(MainStat, 5, s.artifact5mainstatcat == 4, s.a5EM),
    EVERY_PIECE(EM),
    TERM(Troupe2, s.troupe2pOn, 80),
    TERM(Widsith, weaponIs(s, "widsith") && s.widsithsong == 3, 60 * refinement(s) + 180),
    TERM(Manual, s.manualEMOn, s.manualEM),
    TERM(Elegy, s.elegyfortheendbuffOn, 25 * s.elegyfortheendref + 75),
};

// Amounts are percent points. Blizzard4 and BlizzardFrozen are separate switches that add up, so
// both on give 40. The burst-only rate of the weapon "catch" is not a row here: crit() writes it
// to burstCR, and adding it to this table would spread it to allCR.
constexpr Term kCR[] = {
    BASE(Level, true, s.baseCR),
    TERM(Weapon, s.weaponCR != 0, s.weaponCR),
    PIECE(MainStat, 5, s.artifact5mainstatcat == 5, s.a5CR),
    EVERY_PIECE(CritRate),
    TERM(UndividedHeart, characterIs(s, "ganyu") && s.undividedheartOn, 20),
    TERM(SkywardBlade, s.skywardblade1On, refinement(s) + 3),
    TERM(SkywardSpine, s.skywardspine1On, 2 * refinement(s) + 6),
    TERM(Blizzard4, s.blizzard4pOn, 20),
    TERM(BlizzardFrozen, s.blizzardfrozenOn, 20),
    TERM(Cryo2, s.cryo2On, 15),
    TERM(Manual, s.manualCRpercentOn, s.manualCRpercent),
    // Stays in force for whoever is shown while the switch is on.
    TERM(HutaoC6, s.hutaoc6On, 100),
};

// Piece 5 counts here for category 6 and in kCR for category 5, so one piece can never feed both
// tables.
constexpr Term kCD[] = {
    BASE(Level, true, s.baseCD),
    TERM(Weapon, s.weaponCD != 0, s.weaponCD),
    PIECE(MainStat, 5, s.artifact5mainstatcat == 6, s.a5CD),
    EVERY_PIECE(CritDamage),
    TERM(SkywardHarp, s.skywardharpOn, 5 * refinement(s) + 15),
    TERM(Manual, s.manualCDpercentOn, s.manualCDpercent),
};

// There are no base rows, so shield() stores the bonus sum as the whole value, which is 0 when
// nothing applies.
constexpr Term kShield[] = {
    TERM(Tenacity4, s.tenacity4pOn, 30),
    TERM(Geo2, s.geo2On, 15),
    TERM(Bolide2, s.bolide2pOn, 35),
    TERM(GoldenMajestyVortex, weaponIs(s, "vortex"), 5 * refinement(s) + 15),
    TERM(ResonantWaves, characterIs(s, "zhongli") && s.zhonglieOn, 5 * s.resonantwavesstacks),
};

// Amos has a fixed row and a stack row that add up: at refinement 1 that is 12 plus 8 per stack,
// or 52 with 5 stacks. Hamayumi is a single row whose switch picks the larger amount, 32 instead
// of 16 at refinement 1, so the two never add. FreedomSworn uses its own refinement field and not
// that of the weapon in hand.
constexpr Term kNormal[] = {
    TERM(Amos, s.amos1On, 3 * refinement(s) + 9),
    TERM(AmosStacks, s.amos2On, (2 * refinement(s) + 6) * s.amosstacks),
    TERM(Rust, s.rustOn, 10 * refinement(s) + 30),
    TERM(Reminiscence4, s.reminiscenceofshime4pOn, 50),
    TERM(Amatsumi, s.amatsumiOn, 30),
    TERM(Gladiator4, gladiatorNormal(s), 35),
    TERM(ThunderingPulse2, s.thunderingpulse2On, thunderingPulseNormal(s)),
    TERM(TheBlackSword, s.theblackswordOn, 5 * refinement(s) + 15),
    TERM(ShenheHold, s.shenheeholdOn, 15),
    TERM(YunjinC2, s.yunjinc2On, 15),
    TERM(Bolide4, s.bolide4pOn, 40),
    TERM(BaneOfAllEvil, characterIs(s, "xiao") && s.baneofallevilOn, s.baneofallevilbonusdmgpercent),
    TERM(Hamayumi, weaponIs(s, "hamayumi"), s.hamayumiOn ? 8 * refinement(s) + 24 : 4 * refinement(s) + 12),
    TERM(WhiteTassel, weaponIs(s, "whitetassel"), 6 * refinement(s) + 18),
    TERM(Haran, weaponIs(s, "haran"), (5 * refinement(s) + 15) * s.haranstacks),
    TERM(Suiyuu, characterIs(s, "ayato") && s.suiyuuOn, s.suiyuunormalatkdmgbonuspercent),
    TERM(HeartOfDepth4, s.heartofdepth4pOn, 30),
    TERM(FreedomSworn, s.freedomswornbuffOn, 4 * s.freedomswornref + 12),
};

// Rust is negative here: the same switch that raises kNormal by 40 at refinement 1 lowers this sum
// by 10, so the total may fall below zero. Hamayumi uses smaller steps than in kNormal, 24 with
// the switch on and 12 without at refinement 1.
constexpr Term kCharged[] = {
    TERM(Amos, s.amos1On, 3 * refinement(s) + 9),
    TERM(Reminiscence4, s.reminiscenceofshime4pOn, 50),
    TERM(AmosStacks, s.amos2On, (2 * refinement(s) + 6) * s.amosstacks),
    TERM(Amatsumi, s.amatsumiOn, 30),
    TERM(Rust, s.rustOn, -10),
    TERM(AyakaC6, s.ayakac6On, 298),
    TERM(Troupe4, s.troupe4pOn, 35),
    TERM(TheBlackSword, s.theblackswordOn, 5 * refinement(s) + 15),
    TERM(ShenheHold, s.shenheeholdOn, 15),
    TERM(Bolide4, s.bolide4pOn, 40),
    TERM(HeartOfDepth4, s.heartofdepth4pOn, 30),
    TERM(BaneOfAllEvil, characterIs(s, "xiao") && s.baneofallevilOn, s.baneofallevilbonusdmgpercent),
    TERM(Hamayumi, weaponIs(s, "hamayumi"), s.hamayumiOn ? 6 * refinement(s) + 18 : 3 * refinement(s) + 9),
    TERM(FreedomSworn, s.freedomswornbuffOn, 4 * s.freedomswornref + 12),
};

// These four rows also stand in kNormal and kCharged with the same amounts. The tables share no
// rows, so a change to one of these effects has to be made in all three.
constexpr Term kPlunge[] = {
    TERM(Reminiscence4, s.reminiscenceofshime4pOn, 50),
    TERM(ShenheHold, s.shenheeholdOn, 15),
    TERM(BaneOfAllEvil, characterIs(s, "xiao") && s.baneofallevilOn, s.baneofallevilbonusdmgpercent),
    TERM(FreedomSworn, s.freedomswornbuffOn, 4 * s.freedomswornref + 12),
};

// YaePassive gives 0.15 per point of elemental mastery, so an allEM of 200 adds 30. ShenhePress,
// PolarStar and Stringless are repeated in kBurst and must be changed there as well.
constexpr Term kSkill[] = {
    TERM(ShenhePress, s.shenheepressOn, 15),
    TERM(YaePassive, characterIs(s, "yae"), 0.15 * s.allEM),
    TERM(PolarStar, weaponIs(s, "polarstar"), 3 * refinement(s) + 9),
    TERM(DissolutionEon, characterIs(s, "xiao"), s.dissolutioneonpercent),
    TERM(Kagura, weaponIs(s, "kagura"), (3 * refinement(s) + 9) * s.kagurastacks),
    TERM(Stringless, weaponIs(s, "thestringless"), 6 * refinement(s) + 18),
};

// Tsuba4 gives a quarter of allER up to 75: 220 gives 55, and from 300 on it stays at 75.
// RaidenSelf and RaidenTeam have opposite character tests, so at most one of them counts even
// while raideneOn is set.
constexpr Term kBurst[] = {
    TERM(Royal2, s.royal2pOn, 20),
    TERM(Tsuba4, s.tsuba4pOn, s.allER / 4 >= 75 ? 75 : s.allER / 4),
    TERM(Catch, weaponIs(s, "catch"), 4 * refinement(s) + 12),
    TERM(PolarStar, weaponIs(s, "polarstar"), 3 * refinement(s) + 9),
    // Read from the talent table in this pass, so a skill-level change shows at once.
    TERM(RaidenSelf, characterIs(s, "raiden"), raidenSelfBurst(s)),
    TERM(RaidenTeam, !characterIs(s, "raiden") && s.raideneOn, energyOf(s) * levelValue(s.raidenemap, s.raidenelv)),
    TERM(SeaLord, weaponIs(s, "sealord"), 3 * refinement(s) + 9),
    TERM(ShenhePress, s.shenheepressOn, 15),
    TERM(Stringless, weaponIs(s, "thestringless"), 6 * refinement(s) + 18),
};

// The Widsith effect is split over three tables by widsithsong: 1 raises ATK, 2 applies here, 3
// raises EM, so at most one row counts. KaguraFull needs exactly 3 stacks and comes on top of the
// per-stack row in kSkill. The baneofallevilOn switch drives ConquerorOfEvil here and
// BaneOfAllEvil in the three attack tables.
constexpr Term kAll[] = {
    TERM(MonaBurst, s.monaqOn, levelValue(s.monaqmap, s.monaqlv)),
    TERM(Thundersoother4, s.thundersoother4pOn, 35),
    TERM(JadeWingedSpearFull, s.primordialjadewingedspear2On, 3 * refinement(s) + 9),
    TERM(Dragonsbane, s.dragonsbaneOn, 4 * refinement(s) + 16),
    TERM(Manual, s.manualDMGpercentOn, s.manualDMGpercent),
    TERM(SkywardPride, weaponIs(s, "skywardpride"), 2 * refinement(s) + 6),
    TERM(LostPrayer, weaponIs(s, "lostprayer"), (2 * refinement(s) + 6) * s.lostprayerstacks),
    TERM(SkywardAtlas, weaponIs(s, "skywardatlas"), 3 * refinement(s) + 9),
    TERM(Serpent, weaponIs(s, "serpent"), (refinement(s) + 5) * s.serpentstacks),
    TERM(Geo2, s.geo2On, 15),
    TERM(ConquerorOfEvil, characterIs(s, "xiao") && s.baneofallevilOn, s.conquerorofevilpercent),
    TERM(KaguraFull, weaponIs(s, "kagura") && s.kagurastacks == 3, 3 * refinement(s) + 9),
    TERM(Widsith, weaponIs(s, "widsith") && s.widsithsong == 2, 12 * refinement(s) + 36),
    TERM(Aqua, weaponIs(s, "aqua"), 5 * refinement(s) + 15),
    TERM(AdaptWithEase, characterIs(s, "yelan") && s.adaptwitheaseOn, s.adaptwitheasedmgpercent),
};

// The four-piece part of Pale is nested in the Pale2 row, so it needs pale2pOn too: 25 normally,
// 50 with pale4pOn and exactly 2 stacks. Haran, Mistsplitter and Kazuha rows are left out of this
// table.
constexpr Term kPhysical[] = {
    TERM(Weapon, s.weaponPhysicalDMGpercent != 0, s.weaponPhysicalDMGpercent),
    PIECE(MainStat, 4, s.artifact4mainstatcat == 5, s.a4PhysicalDMGpercent),
    TERM(Pale2, s.pale2pOn, 25 + (s.pale4pOn && s.palestacks == 2 ? 25 : 0)),
    TERM(EulaC1, characterIs(s, "eula") && s.eulac1On, 30),
    TERM(Blood2, s.blood2pOn, 25),
};

// The weapon terms every element but Physical shares; the emblem only for the
// character's own element.
#define ELEMENT_WEAPON_TERMS(element)                              \
    TERM(Mistsplitter1, s.mistsplitter1On, 3 * refinement(s) + 9), \
        TERM(Haran, weaponIs(s, "haran"), 3 * refinement(s) + 9),  \
        TERM(Mistsplitter2, emblemFor(s, element), mistsplitterEmblem(s))
// Gives 0.04 per point of kazuhaem, a field of its own and not the shown character's allEM; 800
// gives 32. Only the pyro, hydro, cryo and electro tables include it.
#define KAZUHA_TERM TERM(Kazuha, s.kazuhatOn, 0.04 * s.kazuhaem)

constexpr Term kPyro[] = {
    PIECE(MainStat, 4, s.artifact4mainstatcat == 6, s.a4PyroDMGpercent),
    ELEMENT_WEAPON_TERMS("pyro"),
    KAZUHA_TERM,
    TERM(TroubleMaker, characterIs(s, "yoimiya"), 2 * s.troublemakerstacks),
    TERM(Bonfires, characterIs(s, "yoimiya") && s.processionofbonfiresOn, 25),
    TERM(Witch, s.witch2pOn, 15 + (s.witch4pOn ? 7.5 * s.witchstacks : 0)),
    TERM(SanguineRouge, characterIs(s, "hutao") && s.lowhpOn, 33),
    TERM(XianglingC6, characterIs(s, "xiangling") && s.xianglingc6On, 15),
};

// The Ascension row reads a level-based field that has to be filled before this table is summed; a
// value of 0 drops the row.
constexpr Term kHydro[] = {
    TERM(Ascension, s.levelHydroDMGpercent != 0, s.levelHydroDMGpercent),
    PIECE(MainStat, 4, s.artifact4mainstatcat == 7, s.a4HydroDMGpercent),
    ELEMENT_WEAPON_TERMS("hydro"),
    KAZUHA_TERM,
    TERM(HeartOfDepth2, s.heartofdepth2pOn, 15),
    TERM(Raindrops, characterIs(s, "xingqiu") && s.raindropsOn, 20),
};

// HarmonyHeavenEarth, Kanten and ShenheBurst test only their switches, so they count for whichever
// character is shown. The label Kanten goes with the field katenOn.
constexpr Term kCryo[] = {
    PIECE(MainStat, 4, s.artifact4mainstatcat == 8, s.a4CryoDMGpercent),
    ELEMENT_WEAPON_TERMS("cryo"),
    KAZUHA_TERM,
    TERM(Blizzard2, s.blizzard2pOn, 15),
    TERM(HarmonyHeavenEarth, s.harmonyheavenearthOn, 20),
    TERM(Kanten, s.katenOn, 18),
    TERM(ShenheBurst, s.shenheqOn, 15),
};

// EnlightenedOne gives 0.4 for each point of allER above 100, so 250 adds 60. It follows the
// character alone, with no switch.
constexpr Term kElectro[] = {
    PIECE(MainStat, 4, s.artifact4mainstatcat == 9, s.a4ElectroDMGpercent),
    ELEMENT_WEAPON_TERMS("electro"),
    KAZUHA_TERM,
    TERM(Thunderbird2, s.thunderbird2pOn, 15),
    TERM(EnlightenedOne, characterIs(s, "raiden"), 0.4 * (s.allER - 100)),
    TERM(YaeC4, characterIs(s, "yae") && s.yaec4On, 20),
};

// Apart from the shared weapon rows, only the main stat and a two-piece set count here.
constexpr Term kAnemo[] = {
    PIECE(MainStat, 4, s.artifact4mainstatcat == 10, s.a4AnemoDMGpercent),
    ELEMENT_WEAPON_TERMS("anemo"),
    TERM(Viridescent2, s.viridescent2pOn, 15),
};

// The huskstacks field counts twice, for 6 points each here and for 6 % of base DEF each in kDEF.
// GorouSkillGeo3 has its own switch, goroue3On, apart from the goroue1On that adds DEF. Category
// 11 closes the run of piece 4 damage categories that starts with 5 for physical; a wrong number
// would hand the main stat to another table.
constexpr Term kGeo[] = {
    TERM(Ascension, s.levelGeoDMGpercent != 0, s.levelGeoDMGpercent),
    PIECE(MainStat, 4, s.artifact4mainstatcat == 11, s.a4GeoDMGpercent),
    ELEMENT_WEAPON_TERMS("geo"),
    TERM(Husk4, s.husk4pOn, 6 * s.huskstacks),
    TERM(GorouSkillGeo3, s.goroue3On, 15),
    TERM(Archaic2, s.archaic2pOn, 15),
};

#undef KAZUHA_TERM
#undef ELEMENT_WEAPON_TERMS
#undef EVERY_PIECE
#undef SUB
#undef BASE
#undef PIECE
#undef TERM
#undef AMOUNT
#undef WHEN

}  // namespace

// The span points at a constant table with static lifetime, so it costs no copy and callers may
// keep it.
std::span<const Term> terms(Stat stat) {
    // There is no default case, so a compiler with switch warnings on can point out a new Stat
    // value that has no table yet.
    switch (stat) {
    case Stat::ER: return kER;
    case Stat::HP: return kHP;
    case Stat::DEF: return kDEF;
    case Stat::ATK: return kATK;
    case Stat::EM: return kEM;
    case Stat::CR: return kCR;
    case Stat::CD: return kCD;
    case Stat::Shield: return kShield;
    case Stat::NormalATK: return kNormal;
    case Stat::ChargedATK: return kCharged;
    case Stat::PlungeATK: return kPlunge;
    case Stat::Skill: return kSkill;
    case Stat::Burst: return kBurst;
    case Stat::AllDMG: return kAll;
    case Stat::Physical: return kPhysical;
    case Stat::Pyro: return kPyro;
    case Stat::Hydro: return kHydro;
    case Stat::Cryo: return kCryo;
    case Stat::Electro: return kElectro;
    case Stat::Anemo: return kAnemo;
    case Stat::Geo: return kGeo;
    }
    // Reached only for a value that matches no case; the empty span makes sumTerms() return 0.
    return {};
}

// Adds one part of a stat in table order. The condition is tested first, so an amount is never
// computed for a row that does not apply. The fields the rows read must already be written in this
// pass; atk(), for example, sums Base, fills its percent fields, then sums Bonus.
double sumTerms(Stat stat, Part part, const S& s) {
    double sum = 0.0;
    for (const Term& t : terms(stat))
        if (t.part == part && t.applies(s)) sum += t.amount(s);
    return sum;
}

// Collects the rows visited by forEachContribution() into a list the caller owns. Unlike
// sumTerms() it allocates, so it suits showing a breakdown more than running a pass.
std::vector<Contribution> contributions(Stat stat, const S& s) {
    std::vector<Contribution> out;
    // Each entry is copied into the list, since the reference is only promised for the length of
    // the callback.
    forEachContribution(stat, s, [&](const Contribution& c) { out.push_back(c); });
    return out;
}

}  // namespace calc::engine
