#include "battle/battle_script_rows.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <climits>
#include <limits>
#include <memory>
#include <string>

#include <tolua++.h>

#include "battle/battle_core.h"
#include "battle/battle_floor.h"
#include "battle/floor_start.h"
#include "battle/game_variables.h"
#include "battle/support/cell_passing.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"
#include "script/bindings/binding_arguments.h"
#include "script/bindings/party_api.h"
#include "script/host/script_variables.h"
#include "dungeon/scenery.h"
#include "zentlib/data/dungeon_drops.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tables.h"
#include "zentlib/store/companion_rules.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_container.h"
#include "zentlib/store/item_lists.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle {

namespace {

using bindings::Numbers;
using bindings::PushBool;
using bindings::PushNumber;
using bindings::RegisterNumbers;

constexpr std::int32_t kCellBorder = 2;
constexpr std::uint32_t kSacrificeFlag = 0x200;
constexpr std::uint32_t kBossSide = 0x02;
constexpr std::uint8_t kAcceleratedHunger = 0x04;
constexpr std::int32_t kNoDirection = 4;
constexpr std::int32_t kReservedWinEvent = 2;
// Stages with any of these bits take their terrain from the floor's field record.
constexpr std::uint32_t kFieldTerrainStages = 0x00F00000;

system_t* running() { return battle_core_t::current() != nullptr ? &battle_core_t::current()->system : nullptr; }

bool hostile(const unit::unit_t& unit) { return unit::hostile_byte(unit.sides) != 0; }

// The latest result, value and flags: 0 while a battle runs and no result was stored.
bool result_hidden() { return running() != nullptr && result_section().get().result == -1; }
std::int32_t LatestResult() { return result_hidden() ? 0 : result_section().get().result; }
std::int32_t LatestValue() { return result_hidden() ? 0 : result_section().get().value; }
double LatestFlags() { return result_hidden() ? 0.0 : static_cast<double>(result_section().get().flags); }

bool SetLatestResult(std::int32_t result)
{
    result_section().for_update().result = result != 0 ? result : -1;
    return true;
}

bool SetLatestValue(std::int32_t value)
{
    result_section().for_update().value = value;
    return true;
}

// Flag words reach 0xFFFFFFFF: the `uint` argument kind.
bool SetLatestFlags(double flags)
{
    result_section().for_update().flags = ToUintArgument(flags);
    return true;
}

bool Sacrifice() { return (result_section().get().flags & kSacrificeFlag) != 0; }

bool BossAlive()
{
    const result_t& latest = result_section().get();
    if (latest.result != -1)
        return latest.boss_alive;
    const system_t* system = running();
    if (system == nullptr)
        return false;
    return std::any_of(system->units.begin(), system->units.end(), [](const auto& entry) {
        return (unit::hostile_byte(entry.second->sides) & kBossSide) != 0 && entry.second->stored_hp() >= 1.0;
    });
}

std::int32_t StageId(std::int32_t floor)
{
    const info::floorinf_t* record = find_floor_record(floor);
    return record != nullptr ? record->stage_id : 0;
}

// From the found record on, the first boss floor of the same stage.
std::int32_t BossFloorSerial(std::int32_t floor)
{
    const info::floorinf_t* record = find_floor_record(floor);
    if (record == nullptr)
        return 0;
    const info::floorinf_t* end = tables::btFloorBrenmora.end();
    const auto* boss = std::find_if(record, end, [stage = record->stage_id](const info::floorinf_t& candidate) {
        return candidate.stage_id == stage && floor_type(floor_record_word(candidate)) == kFloorBoss;
    });
    return boss != end ? boss->id : 0;
}

std::int32_t FloorNo(std::int32_t serial)
{
    const info::floorinf_t* record = find_floor_record(serial);
    return record != nullptr ? static_cast<std::int32_t>(floor_number(floor_record_word(*record))) : serial;
}

std::int32_t FloorLevel(std::int32_t serial)
{
    const info::floorinf_t* record = find_floor_record(serial);
    return record != nullptr ? floor_record_level(*record) : 0;
}

bool AccelHungry()
{
    const system_t* system = running();
    return system != nullptr && (system->turn_end.option_bytes[1] & kAcceleratedHunger) != 0;
}

std::int32_t RoomSizeX()
{
    const system_t* system = running();
    return system != nullptr && system->floor() != nullptr ? system->floor()->width() : 0;
}

std::int32_t RoomSizeZ()
{
    const system_t* system = running();
    return system != nullptr && system->floor() != nullptr ? system->floor()->height() : 0;
}

std::shared_ptr<unit::player_unit_t> active_player()
{
    system_t* system = running();
    return system != nullptr ? system->active_player() : nullptr;
}

std::int32_t PlayerX()
{
    const auto player = active_player();
    return player != nullptr ? script_cell(player->position().x) : INT32_MIN;
}

std::int32_t PlayerZ()
{
    const auto player = active_player();
    return player != nullptr ? script_cell(player->position().z) : INT32_MIN;
}

std::int32_t PlayerDir()
{
    const auto player = active_player();
    return player != nullptr ? player->dir : -1;
}

float cell_coordinate(std::int32_t script)
{
    return script == INT32_MIN ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(internal_cell(script));
}

// The direction from the cell (the centre of a unit of the record's size) to the active player.
std::int32_t OppositeDir(std::int32_t x, std::int32_t z, std::int32_t id)
{
    const auto player = active_player();
    if (player == nullptr)
        return kNoDirection;
    stratum::float_point_t from{cell_coordinate(x), cell_coordinate(z)};
    if (const info::unitinf_t* record = find_unitinf(id)) {
        const float centre = static_cast<float>(record->size - 1) * 0.5f;
        from.x += centre;
        from.z += centre;
    }
    const stratum::horizontal_t at = player->position();
    return direction_toward(from, {static_cast<float>(at.x), static_cast<float>(at.z)});
}

std::int32_t EnemyCount()
{
    const system_t* system = running();
    if (system == nullptr)
        return 0;
    return static_cast<std::int32_t>(
        std::count_if(system->units.begin(), system->units.end(), [](const auto& entry) { return hostile(*entry.second); }));
}

bool StayEnemy()
{
    const system_t* system = running();
    if (system == nullptr)
        return false;
    if (system->turn.current <= 1)
        return true;
    return std::any_of(system->units.begin(), system->units.end(),
                       [](const auto& entry) { return hostile(*entry.second) && entry.second->stored_hp() >= 1.0; });
}

bool FinishingAsSoonAsPossible()
{
    const system_t* system = running();
    return system != nullptr && system->finish_asap;
}

bool FinishAsSoonAsPossible()
{
    system_t* system = running();
    if (system != nullptr)
        system->finish_asap = true;
    return system != nullptr;
}

bool ReserveWinEvent()
{
    system_t* system = running();
    if (system != nullptr)
        system->win_check = kReservedWinEvent;
    return system != nullptr;
}

// A copy of the selected item on a free cell at or next to the cell.
bool AddSelectItem(std::int32_t x, std::int32_t z)
{
    system_t* system = running();
    const item_t* item = selected_item();
    if (system == nullptr || item == nullptr || find_unitinf(item->id) == nullptr)
        return false;
    const stratum::horizontal_t target{internal_cell(x), internal_cell(z)};
    const placement_query_t query{false, kMovePlaceFirst, 1, 0, system};
    const cell_search_t cell = find_free_cell_near(target, kNoDirection, query, 0, std::nullopt);
    if (!cell.found || std::abs(std::int64_t{cell.x} - target.x) > 1 || std::abs(std::int64_t{cell.z} - target.z) > 1)
        return false;
    const std::shared_ptr<void> token = std::make_shared<int>(0);
    const floor_item_placement_t placed = system->hooks.add_floor_item.call_or(
        floor_item_placement_t{}, *item, stratum::horizontal_t{cell.x, cell.z}, 0, token);
    return placed.item != nullptr;
}

// The field record named by the floor record (the default one for an unknown name) gives the
// terrain of such stages; other stages are their own terrain.
std::int32_t Terrain(std::int32_t serial)
{
    const info::floorinf_t* record = find_floor_record(serial);
    if (record == nullptr)
        return 0;
    if ((static_cast<std::uint32_t>(record->stage_id) & kFieldTerrainStages) == 0)
        return record->stage_id;
    const stratum::fieldinf_t field = stratum::find_fieldinf(stratum::make_path_string(floor_field_name(*record)));
    return field.id != 0 ? field.id : record->stage_id;
}

void OnInitializedFloor()
{
    if (battle_core_t* core = battle_core_t::current())
        start_floor_conditions(core->system, core->facade.get());
}

// An enemy that is a boss or carries nothing yet takes a copy of the selected item to the front
// of what it carries; the selection is used up.
bool CarryEnemy(std::int32_t serial)
{
    system_t* system = running();
    const item_t* item = selected_item();
    if (system == nullptr || item == nullptr)
        return false;
    const std::shared_ptr<unit::unit_t> found = system->find_unit(static_cast<serial_t>(serial));
    auto* enemy = dynamic_cast<unit::enemy_unit_t*>(found.get());
    if (enemy == nullptr ||
        ((unit::hostile_byte(enemy->sides) & kBossSide) == 0 && !enemy->level_record().held_items.empty()))
        return false;
    enemy->give_item(*item);
    clear_item_selection();
    return true;
}

template <bool system_t::*Flag>
bool reserve()
{
    system_t* system = running();
    if (system != nullptr)
        system->*Flag = true;
    return system != nullptr;
}

void StoreMusicNo(std::int32_t music)
{
    if (running() != nullptr)
        set_saved_music(dungeon_instance().for_update(), music);
}

bool StopTheWorld()
{
    const system_t* system = running();
    return system != nullptr && system->field_conditions.time_stop != 0;
}

// The player `id` becomes the active one: the running battle switches to it, outside a battle
// the store keeps it.
bool set_active_player(std::int32_t id)
{
    battle_core_t* core = battle_core_t::current();
    if (core == nullptr)
        return set_ivalue(kActivePlayerVariable, id);
    return core->switch_active_player(id);
}

std::int32_t step_active_player(bool forward)
{
    const std::int32_t next = bindings::NeighbourPlayer(forward);
    return next != 0 && set_active_player(next) ? next : 0;
}

std::int32_t NextActivePlayer() { return step_active_player(true); }
std::int32_t PrevActivePlayer() { return step_active_player(false); }

// The fixed answers of rows kept for old scripts: their arguments are checked and not read.
template <class... Args>
void ignored(Args...)
{
}
template <class... Args>
bool refused(Args...)
{
    return false;
}
template <class... Args>
std::int32_t zero(Args...)
{
    return 0;
}

// A row whose arguments are checked by the given test and whose result is fixed.
template <bool (*Check)(lua_State*, tolua_Error&), int Result>
int fixed_row(lua_State* L, const char* name)
{
    tolua_Error error;
    if (!Check(L, error))
        return ArgumentError(L, name, error);
    if constexpr (Result == 0)
        return 0;
    else if constexpr (Result == 1)
        return PushBool(L, false);
    else
        return PushNumber(L, 0);
}

bool optional_boolean(lua_State* L, int index, tolua_Error& error)
{
    return lua_isnil(L, index) || tolua_isboolean(L, index, 1, &error);
}
bool optional_string(lua_State* L, int index, tolua_Error& error)
{
    return lua_isnil(L, index) || tolua_isstring(L, index, 1, &error);
}

bool one_number(lua_State* L, tolua_Error& error) { return Numbers(L, 1, error); }
bool number_and_boolean(lua_State* L, tolua_Error& error)
{
    return tolua_isnumber(L, 1, 0, &error) && optional_boolean(L, 2, error) && tolua_isnoobj(L, 3, &error);
}
bool one_boolean(lua_State* L, tolua_Error& error) { return optional_boolean(L, 1, error) && tolua_isnoobj(L, 2, &error); }
bool one_string(lua_State* L, tolua_Error& error) { return optional_string(L, 1, error) && tolua_isnoobj(L, 2, &error); }

int BindGetReminiscence(lua_State* L) { return fixed_row<one_number, 1>(L, "BTL_GetReminiscence"); }
int BindCarryReminiscence(lua_State* L) { return fixed_row<number_and_boolean, 1>(L, "_BTL_CarryReminiscence"); }
int BindDropReminiscence(lua_State* L) { return fixed_row<number_and_boolean, 1>(L, "_BTL_DropReminiscence"); }
int BindClearReminiscence(lua_State* L) { return fixed_row<one_boolean, 1>(L, "_BTL_ClearReminiscence"); }
int BindAutoChHit(lua_State* L) { return fixed_row<one_string, 0>(L, "BTL_AutoChHit"); }
int BindAutoWait(lua_State* L) { return fixed_row<number_and_boolean, 0>(L, "_BTL_AutoWait"); }

int BindDropInfName(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 0, error))
        return ArgumentError(L, "BTL_GetDropInfName", error);
    const std::string names = std::string(mode_drop_table().record_type_name()) + "+" +
                              difficulty_drop_table(GetVar("Difficulty")).record_type_name();
    lua_pushlstring(L, names.data(), names.size());
    return 1;
}

int BindCollectRescue(lua_State* L)
{
    tolua_Error error;
    if (!Numbers(L, 0, error))
        return ArgumentError(L, "BTL_CollectRescue", error);
    list_container(list_t::delivery).clear();
    return PushBool(L, false);
}

int BindRequestGameServer(lua_State* L)
{
    tolua_Error error;
    if (!optional_string(L, 1, error) || !optional_string(L, 2, error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "RequestGameServer", error);
    lua_pushstring(L, "");
    return 1;
}

// Outside a battle a present companion joins or leaves the active ones; a battle refuses.
int BindSetValetActive(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !optional_boolean(L, 2, error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "BTL_SetValetActive", error);
    const std::int32_t id = bindings::IntArg(L, 1);
    if (running() != nullptr || id == 0)
        return PushBool(L, false);
    const bool exists = companion_exists(id);
    set_valet_active(id, exists && lua_toboolean(L, 2) != 0);
    return PushBool(L, exists);
}

}  // namespace

std::int32_t script_cell(std::int32_t internal)
{
    return internal == INT32_MIN ? INT32_MIN : bindings::SaturatingDifference(internal, kCellBorder);
}

std::int32_t internal_cell(std::int32_t script)
{
    return script == INT32_MIN ? INT32_MIN : bindings::SaturatingSum(script, kCellBorder);
}

void RegisterBattleScriptRows(lua_State* L)
{
    RegisterNumbers<"BTL_NextActivePlayer", NextActivePlayer>(L);
    RegisterNumbers<"BTL_PrevActivePlayer", PrevActivePlayer>(L);
    RegisterNumbers<"_BTL_SetActivePlayer", set_active_player>(L);
    RegisterNumbers<"BTL_IsBossAlive", BossAlive>(L);
    tolua_function(L, "BTL_SetValetActive", BindSetValetActive);
    RegisterNumbers<"BTL_IsSacrifice", Sacrifice>(L);
    tolua_function(L, "BTL_GetReminiscence", BindGetReminiscence);
    tolua_function(L, "_BTL_CarryReminiscence", BindCarryReminiscence);
    tolua_function(L, "_BTL_DropReminiscence", BindDropReminiscence);
    tolua_function(L, "_BTL_ClearReminiscence", BindClearReminiscence);
    RegisterNumbers<"_BTL_GetStageID", StageId>(L);
    tolua_function(L, "BTL_GetDropInfName", BindDropInfName);
    RegisterNumbers<"BTL_FindBossFloorSerial", BossFloorSerial>(L);
    RegisterNumbers<"_BTL_GetFloorNo", FloorNo>(L);
    RegisterNumbers<"_BTL_GetFloorLevel", FloorLevel>(L);
    RegisterNumbers<"BTL_IsAccelHungry", AccelHungry>(L);
    RegisterNumbers<"_BTL_GetTerrain", Terrain>(L);
    // No floor data holds a weather or a dead time: the rows answer as without a battle.
    RegisterNumbers<"BTL_IsSnowFloor", refused<>>(L);
    RegisterNumbers<"BTL_IsRainFloor", refused<>>(L);
    RegisterNumbers<"BTL_GetDeadTime", zero<>>(L);
    RegisterNumbers<"BTL_GetRoomSizeX", RoomSizeX>(L);
    RegisterNumbers<"BTL_GetRoomSizeZ", RoomSizeZ>(L);
    RegisterNumbers<"_Btl_GetOppositeDir", OppositeDir>(L);
    RegisterNumbers<"BTL_IsStayEnemy", StayEnemy>(L);
    RegisterNumbers<"BTL_GetPlayerX", PlayerX>(L);
    RegisterNumbers<"BTL_GetPlayerZ", PlayerZ>(L);
    RegisterNumbers<"BTL_GetPlayerDir", PlayerDir>(L);
    RegisterNumbers<"BTL_IsFinishAsSoonAsPossible", FinishingAsSoonAsPossible>(L);
    RegisterNumbers<"BTL_FinishAsSoonAsPossible", FinishAsSoonAsPossible>(L);
    RegisterNumbers<"BTL_GetEnemyCount", EnemyCount>(L);
    RegisterNumbers<"BTL_GetCurseRate", zero<>>(L);
    RegisterNumbers<"BTL_SetCurseRate", ignored<std::int32_t>>(L);
    RegisterNumbers<"BTL_GetMutantRate", zero<>>(L);
    RegisterNumbers<"BTL_SetMutantRate", ignored<std::int32_t>>(L);
    RegisterNumbers<"BTL_GetMutantLevel", zero<>>(L);
    RegisterNumbers<"BTL_SetMutantLevel", ignored<std::int32_t>>(L);
    RegisterNumbers<"BTL_GetDebugCameraAtX", zero<>>(L);
    RegisterNumbers<"BTL_GetDebugCameraAtY", zero<>>(L);
    RegisterNumbers<"BTL_GetDebugCameraAtZ", zero<>>(L);
    RegisterNumbers<"BTL_SetDebugCameraAt", ignored<double, double, double>>(L);
    RegisterNumbers<"_BTL_AddRescuedItem", refused<std::int32_t, std::int32_t, std::int32_t>>(L);
    RegisterNumbers<"_BTL_AutoPreload", ignored<std::int32_t>>(L);
    RegisterNumbers<"BTL_AutoKbHit", ignored<std::int32_t>>(L);
    tolua_function(L, "BTL_AutoChHit", BindAutoChHit);
    tolua_function(L, "_BTL_AutoWait", BindAutoWait);
    RegisterNumbers<"BTL_AutoTurn", ignored<std::int32_t>>(L);
    RegisterNumbers<"_BTL_AutoWalk", ignored<std::int32_t>>(L);
    RegisterNumbers<"_BTL_AutoSkill", ignored<std::int32_t, std::int32_t>>(L);
    RegisterNumbers<"_BTL_AutoItem", ignored<std::int32_t, std::int32_t>>(L);
    RegisterNumbers<"BTL_GetLatestResult", LatestResult>(L);
    RegisterNumbers<"BTL_GetLatestValue", LatestValue>(L);
    RegisterNumbers<"BTL_GetLatestFlags", LatestFlags>(L);
    RegisterNumbers<"BTL_SetLatestResult", SetLatestResult>(L);
    RegisterNumbers<"BTL_SetLatestValue", SetLatestValue>(L);
    RegisterNumbers<"BTL_SetLatestFlags", SetLatestFlags>(L);
    RegisterNumbers<"_BTL_ReserveWinEvent", ReserveWinEvent>(L);
    RegisterNumbers<"BTL_IsStopTheWorld", StopTheWorld>(L);
    RegisterNumbers<"_BTL_AddSelectItem", AddSelectItem>(L);
    RegisterNumbers<"_BTL_CarryEnemy", CarryEnemy>(L);
    RegisterNumbers<"BTL_ReserveZako", reserve<&system_t::zako_reserved>>(L);
    RegisterNumbers<"BTL_ReserveMutant", reserve<&system_t::mutant_reserved>>(L);
    RegisterNumbers<"_BTL_StoreMusicNo", StoreMusicNo>(L);
    RegisterNumbers<"BTL_OnInitializedFloor", OnInitializedFloor>(L);
    RegisterNumbers<"BTL_RequestRescue", refused<std::int32_t>>(L);
    RegisterNumbers<"BTL_GetRescueID", zero<>>(L);
    RegisterNumbers<"BTL_RescueIDtoEnemyRace", zero<std::int32_t>>(L);
    RegisterNumbers<"BTL_CanRescue", zero<>>(L);
    RegisterNumbers<"BTL_SucceedRescue", refused<std::int32_t>>(L);
    RegisterNumbers<"BTL_IsSucceedRescue", refused<>>(L);
    tolua_function(L, "BTL_CollectRescue", BindCollectRescue);
    tolua_function(L, "RequestGameServer", BindRequestGameServer);
}

}  // namespace rothmel::battle
