/*
 * Defines the game tables and gathers their addresses in one catalogue. Each object is built from
 * a name alone, while its template arguments fix the record layout, the sort order and, for four
 * tables, a pass over the records before the sort. Lookups use a table object directly; code that
 * treats all tables alike walks the catalogue's base pointers. A new table needs a definition
 * here, an extern declaration in the header and a catalogue entry.
 */
#include "zentlib/data/tables.h"

#include <array>

namespace rothmel::tables {

// Constant-initialised: every table exists before any code that could ask for it runs.
constinit sorted_t<Interface::actorinf_t> btActor(u"btActor");
constinit sorted_t<Interface::singlyinf_t> btSingly(u"btSingly");
constinit sorted_t<Interface::effectinf_t> btEffect(u"btEffect");
// Sorting by id loses the file sequence, so the pass saves it first: the third record in the file
// keeps file_order 2 wherever it ends up.
constinit prepared_t<info::unitinf_t, info::unitinf_t::recorde_order_t> btUnit(u"btUnit");
constinit sorted_t<info::growinf_t> btGrow(u"btGrow");
constinit fld_t<info::levelinf_t> btLevel(u"btLevel");
constinit prepared_t<info::skillinf_t, info::skillinf_t::recorde_order_t> btSkill(u"btSkill");
constinit sorted_t<info::masterinf_t> btMaster(u"btMaster");
constinit sorted_t<info::shopinf_t> btShop(u"btShop");
constinit sorted_t<info::exchangeinf_t> btExchange(u"btExchange");
constinit sorted_t<info::passiveinf_t> btPassive(u"btPassive");
constinit sorted_t<info::conditioninf_t> btCondition(u"btCondition");
constinit sorted_t<info::difficultyinf_t> btDifficulty(u"btDifficulty");
constinit sorted_t<info::mazeinf_t> btMaze(u"btMaze");
constinit sorted_t<info::captureinf_t> btCapture(u"btCapture");
constinit sorted_t<info::deviltryinf_t> btDeviltry(u"btDeviltry");
constinit sorted_t<info::removerinf_t> btRemover(u"btRemover");
constinit sorted_t<info::racenoinf_t> btRaceNo(u"btRaceNo");
constinit fld_t<info::expansioninf_t> btExpansion(u"btExpansion");
// With a cap of 0.3, a chosen weight of 0.5 and two other positive weights, each of those gains
// 0.1 and the sum is kept. The tuning values are read during the pass, so changing them later does
// not alter records already prepared.
constinit prepared_t<info::floorinf_t, info::floorinf_t::modify_t> btFloorBrenmora(u"btFloorBrenmora");
constinit sorted_t<info::droppedinf_nml_dungeon_t> btDropped(u"btDropped");
constinit sorted_t<info::droppedinf_kaeraz1_t> btDroppedkaeraz1(u"btDroppedkaeraz1");
constinit sorted_t<info::droppedinf_kaeraz2_t> btDroppedkaeraz2(u"btDroppedkaeraz2");
constinit sorted_t<info::droppedinf_kodoku1_t> btDroppedkodoku1(u"btDroppedkodoku1");
constinit sorted_t<info::droppedinf_veryeasy_t> btDroppedveryeasy(u"btDroppedveryeasy");
constinit sorted_t<info::droppedinf_easy_t> btDroppedeasy(u"btDroppedeasy");
constinit sorted_t<info::droppedinf_normal_t> btDroppednormal(u"btDroppednormal");
constinit sorted_t<info::droppedinf_hard_t> btDroppedhard(u"btDroppedhard");
constinit sorted_t<info::droppedinf_nightmare_t> btDroppednightmare(u"btDroppednightmare");
constinit prepared_t<stratum::fieldinf_t, stratum::fieldinf_t::presort_t> btField(u"btField");
constinit sorted_t<stratum::roominf_t> btRoom(u"btRoom");
constinit sorted_t<sound::voiceinf_t> btVoice(u"btVoice");
constinit sorted_t<imageinf_t> btImage(u"btImage");
constinit sorted_t<charcodeinf_t> btChCode(u"btChCode");

std::span<fld_base_t* const> fld_catalogue()
{
    // Static, because the returned span only points at the array. The size must match the list:
    // with too few entries the tail would be null pointers.
    static constexpr std::array<fld_base_t*, 34> catalogue{
        &btActor,          &btSingly,          &btEffect,          &btUnit,           &btGrow,
        &btLevel,          &btSkill,           &btMaster,          &btShop,           &btExchange,
        &btPassive,        &btCondition,       &btDifficulty,      &btMaze,           &btCapture,
        &btDeviltry,       &btRemover,         &btRaceNo,          &btExpansion,      &btFloorBrenmora,
        &btDropped,        &btDroppedkaeraz1,  &btDroppedkaeraz2,  &btDroppedkodoku1, &btDroppedveryeasy,
        &btDroppedeasy,    &btDroppednormal,   &btDroppedhard,     &btDroppednightmare, &btField,
        &btRoom,           &btVoice,           &btImage,           &btChCode,
    };
    return catalogue;
}

}  // namespace rothmel::tables
