// The read-only game tables: one static fld_t per table file, loaded on first use.
#pragma once
#include <span>

#include "zentlib/data/fld.h"
#include "zentlib/data/table_records.h"

namespace rothmel::tables {

// Needs a nested fld_less in the record, which also decides what a binary search may look for: the
// id for most records, but the name for fieldinf_t and the 64-bit key for racenoinf_t.
template <class Record>
using sorted_t = fld_t<Record, typename Record::fld_less>;
// The policy is called with the whole record range before sorting, so it may rewrite the sort key
// itself.
template <class Record, class Policy>
using prepared_t = fld_t<Record, typename Record::fld_less, Policy>;

extern sorted_t<Interface::actorinf_t> btActor;
extern sorted_t<Interface::singlyinf_t> btSingly;
extern sorted_t<Interface::effectinf_t> btEffect;
extern prepared_t<info::unitinf_t, info::unitinf_t::recorde_order_t> btUnit;
extern sorted_t<info::growinf_t> btGrow;
// levelinf_t has no key and no fld_less, so the record's position is its level and the file order
// must be kept.
extern fld_t<info::levelinf_t> btLevel;
extern prepared_t<info::skillinf_t, info::skillinf_t::recorde_order_t> btSkill;
extern sorted_t<info::masterinf_t> btMaster;
extern sorted_t<info::shopinf_t> btShop;
extern sorted_t<info::exchangeinf_t> btExchange;
// Ids repeat here, so a lookup needs the whole run of equal ids, not a single hit.
extern sorted_t<info::passiveinf_t> btPassive;
extern sorted_t<info::conditioninf_t> btCondition;
extern sorted_t<info::difficultyinf_t> btDifficulty;
extern sorted_t<info::mazeinf_t> btMaze;
extern sorted_t<info::captureinf_t> btCapture;
extern sorted_t<info::deviltryinf_t> btDeviltry;
extern sorted_t<info::removerinf_t> btRemover;
extern sorted_t<info::racenoinf_t> btRaceNo;
extern fld_t<info::expansioninf_t> btExpansion;
// Ids compare as signed numbers, so kEnemySlotRecord (0x80000000) sorts before every other id.
extern prepared_t<info::floorinf_t, info::floorinf_t::modify_t> btFloorBrenmora;
// The nine drop tables have one and the same type, so the compiler cannot notice when one is used
// in place of another.
extern sorted_t<info::droppedinf_nml_dungeon_t> btDropped;
extern sorted_t<info::droppedinf_kaeraz1_t> btDroppedkaeraz1;
extern sorted_t<info::droppedinf_kaeraz2_t> btDroppedkaeraz2;
extern sorted_t<info::droppedinf_kodoku1_t> btDroppedkodoku1;
extern sorted_t<info::droppedinf_veryeasy_t> btDroppedveryeasy;
extern sorted_t<info::droppedinf_easy_t> btDroppedeasy;
extern sorted_t<info::droppedinf_normal_t> btDroppednormal;
extern sorted_t<info::droppedinf_hard_t> btDroppedhard;
extern sorted_t<info::droppedinf_nightmare_t> btDroppednightmare;
// Sorted by name with a case-sensitive comparison, so a name searched for must be upper-cased the
// same way.
extern prepared_t<stratum::fieldinf_t, stratum::fieldinf_t::presort_t> btField;
extern sorted_t<stratum::roominf_t> btRoom;
extern sorted_t<sound::voiceinf_t> btVoice;
extern sorted_t<imageinf_t> btImage;
extern sorted_t<charcodeinf_t> btChCode;

// Every table of the catalogue, in catalogue order (the data store's reset invalidates all
// of them but btRaceNo).
std::span<fld_base_t* const> fld_catalogue();

}  // namespace rothmel::tables
