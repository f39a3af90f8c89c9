/*
 * Gives Lua scripts their functions for building, showing, running and ending a battle, and links
 * the battle to saving, resetting and summoning. A typical binding checks its arguments, raises a
 * Lua error through ArgumentError on a mismatch, then converts them and calls the battle core or a
 * helper. The state lives outside: the battle process holds the body, battle_core_t::current()
 * gives the running battle, and battle_bytes() holds a backup waiting to be restored.
 * _BTL_Initialize has to come before the calls that act on a battle, since these look it up each
 * time and answer false, 0 or nothing without one.
 */
#include "battle/battle_script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <tolua++.h>

#include "base/debug_log.h"
#include "battle/battle_core.h"
#include "battle/battle_floor.h"
#include "battle/enemy_distributer.h"
#include "battle/battle_reports.h"
#include "battle/battle_teardown.h"
#include "battle/battle_script_rows.h"
#include "battle/caves_stage.h"
#include "battle/floor_objects.h"
#include "battle/floor_population.h"
#include "battle/game_variables.h"
#include "battle/kotodama.h"
#include "battle/resume_point.h"
#include "battle/reward_items.h"
#include "battle/stop_spread.h"
#include "battle/summons_table.h"
#include "battle/support/order_stamp.h"
#include "battle/unit/player_unit.h"
#include "battle/logic/actions/summoned_packs.h"
#include "framework/pre_shared.h"
#include "framework/process_body.h"
#include "presentation/hud/log_commands.h"
#include "presentation/hud/operation_guide.h"
#include "presentation/hud/panel_commands.h"
#include "presentation/interface/facade.h"
#include "script/host/script_arguments.h"
#include "script/host/script_engine.h"
#include "script/host/script_text.h"
#include "zentlib/data/dungeon_drops.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/companion_rules.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_reset.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_rules.h"
#include "zentlib/store/save_document.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle {

namespace {

// Script angles are in degrees; 90 times this is about 1.5708 radians.
constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;
constexpr std::int32_t kLookBossArguments = 10;
// Six arguments are required and two more may follow. The extra two are checked but not read.
constexpr std::int32_t kAddAnyUnitArguments = 6;
constexpr std::int32_t kAddAnyUnitExtra = 2;

// Argument checks: numbers at [first, last], optional booleans at [first, last], and nothing past.
bool numbers(lua_State* L, int first, int last, tolua_Error& error)
{
    // The 0 makes the argument required. The loop stops at the first mismatch, so error describes
    // that argument when ArgumentError reports it.
    for (int i = first; i <= last; ++i)
        if (!tolua_isnumber(L, i, 0, &error))
            return false;
    return true;
}
bool optional_numbers(lua_State* L, int first, int last, tolua_Error& error)
{
    // With 1 instead of 0 a missing argument passes.
    for (int i = first; i <= last; ++i)
        if (!tolua_isnumber(L, i, 1, &error))
            return false;
    return true;
}
bool optional_booleans(lua_State* L, int first, int last, tolua_Error& error)
{
    // Both nil and a missing argument pass, and bool_at later reads either as false.
    for (int i = first; i <= last; ++i)
        if (!lua_isnil(L, i) && !tolua_isboolean(L, i, 1, &error))
            return false;
    return true;
}
// One look at the slot after the last allowed argument is enough to refuse a call with too many.
bool nothing_past(lua_State* L, int last, tolua_Error& error) { return tolua_isnoobj(L, last + 1, &error) != 0; }

// The readers do no checking of their own, so a binding calls them after its argument checks. A
// missing number reads as 0.
std::int32_t int_at(lua_State* L, int index) { return ToIntArgument(tolua_tonumber(L, index, 0)); }
float float_at(lua_State* L, int index) { return ToFloatArgument(tolua_tonumber(L, index, 0)); }
bool bool_at(lua_State* L, int index) { return lua_toboolean(L, index) != 0; }

// The returned 1 tells Lua how many results were pushed, so a binding can return this call
// directly.
int push_bool(lua_State* L, bool value)
{
    tolua_pushboolean(L, value ? 1 : 0);
    return 1;
}
int push_number(lua_State* L, double value)
{
    tolua_pushnumber(L, value);
    return 1;
}

// Asked afresh on each use, because initialize and release_body can replace or end the battle
// between two calls; do not keep the pointer across them.
battle_core_t* battle() { return battle_core_t::current(); }
process::common::process_t::body_t* battle_body() { return process::BattleProcess().body; }

// A released body may still be held elsewhere; the handle forgets its run once the body is gone.
void release_body()
{
    process::BattleProcess().running = 0;
    if (process::common::process_t::body_t* body = battle_body())
        body->Release();
    Interface::reset_manual_draws();
}

// The battle ends: what it kept loaded is let go and the drop state is back to the plain dungeon.
void release_battle()
{
    // Shared by _BTL_Release, by a restore whose new battle failed to start, and by the store's
    // reset hook.
    release_body();
    drop_battle_resources(battle_script_state());
    clear_dungeon_state();
}

// The status record's per-battle count goes up by one below its cap (variable 14); true when the
// floor entry is to show the rise.
bool raise_battle_count()
{
    // With a cap of 5, a count of 3 becomes 4 and gives true, while 5 stays and gives false. With
    // a cap of 0, a count of 0 still becomes 1, but the answer is false, so the rise is recorded
    // without being shown.
    const std::int32_t cap = get_ivalue(kMaxMpVariable);
    // std::clamp needs its upper bound at or above the lower one, hence the max for a negative
    // cap.
    const std::int32_t count = std::clamp(status_instance().get().mp, 0, std::max(cap, 0));
    if (count >= std::max(cap, 1))
        return false;
    status_instance().for_update().mp = count + 1;
    return count < cap;
}

// counted: a battle the script starts counts on the status record; a restored one does not.
bool initialize(bool escapable, bool counted)
{
    // Only the body goes here, not the resources and drop state that release_battle also clears.
    release_body();
    // A new battle forgets the battle a loaded save left pending.
    battle_bytes().clear();
    bool count_raised = false;
    if (counted) {
        count_raised = raise_battle_count();
        // Clearing the battle value goes with counting, so a restored battle leaves both the count
        // and that value as the save has them.
        clear_battle_value(dungeon_instance().for_update());
    }
    // If the handle still has a body after the release, it is kept and no second battle is
    // started.
    if (battle_body() != nullptr)
        return true;
    // The callback makes the core, so both flags are captured by value and do not depend on this
    // call's locals.
    return process::StartBattleProcess([escapable, count_raised] {
               return make_pre_shared<battle_core_t>(escapable, count_raised);
           }) == 1;
}

// A missing name becomes nil rather than an empty string, so scripts can tell the two apart. The
// length is passed along, so the text need not end at a zero byte.
int push_name(lua_State* L, const std::optional<std::u16string>& name)
{
    if (!name) {
        lua_pushnil(L);
        return 1;
    }
    const std::string narrow = WideToThread(*name);
    lua_pushlstring(L, narrow.data(), narrow.size());
    return 1;
}

int BindInitialize(lua_State* L)
{
    tolua_Error error;
    if (!optional_booleans(L, 1, 1, error) || !nothing_past(L, 1, error))
        return ArgumentError(L, "_BTL_Initialize", error);
    // A script's battle is counted. A missing argument means it is not escapable.
    return push_bool(L, initialize(bool_at(L, 1), true));
}

int BindInitialized(lua_State* L)
{
    tolua_Error error;
    if (!nothing_past(L, 0, error))
        return ArgumentError(L, "BTL_Initialized", error);
    // finish_setup runs before the kept resources are dropped. Without a battle only that step is
    // left out: the resources still go and the save point is still stored.
    if (battle_core_t* core = battle())
        core->finish_setup();
    drop_battle_resources(battle_script_state());
    store_initialized_save_point();
    return 0;
}

// The special dungeons' stages give their mode and maze rank; every other stage is the normal
// dungeon.
struct stage_mode_t {
    // Both stay 0 for an ordinary stage, and init_floor relies on a mode of 0 meaning the normal
    // dungeon.
    std::int32_t mode = 0;
    std::int32_t rank = 0;
};
stage_mode_t stage_mode(std::int32_t stage)
{
    switch (static_cast<std::uint32_t>(stage)) {
    case 0x25100008u: return {1, 1};
    case 0x25100009u: return {1, 2};
    case 0x2510000Au: return {3, 3};
    default: return {};
    }
}

// Sets the dungeon mode and enters the floor; the answer is the stage id, or 0 when the floor has
// no record or could not be entered. Asking for 0x25100009 with any nonzero mode sets mode 1 with
// rank 1 at first, then rank 2 if the record names that same stage.
std::int32_t init_floor(std::int32_t floor, std::int32_t mode, std::int32_t level, bool flag)
{
    const info::floorinf_t* record = find_floor_record(floor);
    // A number whose top byte is 0x25 is itself a stage id and is taken as it is. Any other number
    // needs its record to name the stage, and without one the stage is 0.
    const std::int32_t stage = (static_cast<std::uint32_t>(floor) >> 24) == 0x25 ? floor : record != nullptr ? record->stage_id : 0;
    // A nonzero mode only asks for a special dungeon; the stage decides which. An ordinary stage
    // turns the request back into 0.
    if (mode != 0)
        mode = stage_mode(stage).mode;
    // Done before the record is tested, so the mode, level and flag are set even when the floor is
    // not found.
    set_dungeon_mode(mode, mode != 0 ? 1 : 0, level, flag);
    if (record == nullptr) {
        DebugPrintf("battle_script.cpp(%d): error: floor not found. 0x%08x", __LINE__, static_cast<unsigned>(floor));
        return 0;
    }
    // The rank comes from the record's stage, which can be a different number from the one passed
    // in, so it is set again once the record is known.
    if (mode != 0)
        set_dungeon_mode(mode, stage_mode(record->stage_id).rank, level, flag);
    return enter_floor_record(*record) ? record->stage_id : 0;
}

int BindInitFloor(lua_State* L)
{
    tolua_Error error;
    if (!numbers(L, 1, 3, error) || !optional_booleans(L, 4, 4, error) || !nothing_past(L, 4, error))
        return ArgumentError(L, "_BTL_InitFloor", error);
    return push_number(L, init_floor(int_at(L, 1), int_at(L, 2), int_at(L, 3), bool_at(L, 4)));
}

int BindFindEntryFloorSerial(lua_State* L)
{
    tolua_Error error;
    if (!numbers(L, 1, 1, error) || !nothing_past(L, 1, error))
        return ArgumentError(L, "BTL_FindEntryFloorSerial", error);
    return push_number(L, find_entry_floor_serial(int_at(L, 1)));
}

int BindGetFloorName(lua_State* L)
{
    tolua_Error error;
    if (!numbers(L, 1, 1, error) || !nothing_past(L, 1, error))
        return ArgumentError(L, "_BTL_GetFloorName", error);
    return push_name(L, floor_name(int_at(L, 1)));
}

int BindGetFloorNameEx(lua_State* L)
{
    tolua_Error error;
    if (!numbers(L, 1, 1, error) || !nothing_past(L, 1, error))
        return ArgumentError(L, "_BTL_GetFloorNameEx", error);
    return push_name(L, floor_name_with_number(int_at(L, 1)));
}

int BindNextFloor(lua_State* L)
{
    tolua_Error error;
    if (!optional_booleans(L, 1, 4, error) || !nothing_past(L, 4, error))
        return ArgumentError(L, "_BTL_NextFloor", error);
    // Four booleans are accepted and the first three are passed on.
    return push_bool(L, next_floor(bool_at(L, 1), bool_at(L, 2), bool_at(L, 3)));
}

int BindLoadStratum(lua_State* L)
{
    tolua_Error error;
    if (!optional_booleans(L, 1, 1, error) || !nothing_past(L, 1, error))
        return ArgumentError(L, "_BTL_LoadStratum", error);
    battle_core_t* core = battle();
    // The boolean argument is checked but does not affect the loading.
    return push_bool(L, core != nullptr && core->load_stratum());
}

bool load_raw(std::int32_t id, const std::string& name)
{
    battle_core_t* core = battle();
    return core != nullptr && core->load_raw_stratum(0, id, name);
}

int BindLoadRawStratum(lua_State* L)
{
    tolua_Error error;
    // The name may be nil or left out, but any other value that is not a string is refused. The
    // third argument is checked and then left unread.
    if (!numbers(L, 1, 1, error) || (!lua_isnil(L, 2) && !tolua_isstring(L, 2, 1, &error)) ||
        !optional_booleans(L, 3, 3, error) || !nothing_past(L, 3, error))
        return ArgumentError(L, "_BTL_LoadRawStratum", error);
    return push_bool(L, load_raw(int_at(L, 1), LuaNarrow(L, 2)));
}

int BindSetPlayer(lua_State* L)
{
    tolua_Error error;
    if (!numbers(L, 1, 3, error) || !nothing_past(L, 3, error))
        return ArgumentError(L, "_BTL_SetPlayer", error);
    battle_core_t* core = battle();
    // The first two numbers form the cell and the third is passed separately.
    return push_bool(L, core != nullptr && core->set_player({int_at(L, 1), int_at(L, 2)}, int_at(L, 3)));
}

int BindAddAnyUnit(lua_State* L)
{
    tolua_Error error;
    if (!numbers(L, 1, kAddAnyUnitArguments, error) ||
        !optional_numbers(L, kAddAnyUnitArguments + 1, kAddAnyUnitArguments + kAddAnyUnitExtra, error) ||
        !nothing_past(L, kAddAnyUnitArguments + kAddAnyUnitExtra, error))
        return ArgumentError(L, "_BTL_AddAnyUnit", error);
    battle_core_t* core = battle();
    // A serial of 0 is the answer for no battle.
    const serial_t serial =
        core != nullptr ? core->add_any_unit(int_at(L, 1), {int_at(L, 2), int_at(L, 3)}, int_at(L, 4), int_at(L, 5), int_at(L, 6))
                        : 0;
    return push_number(L, serial);
}

// Where a trap laid by the script leads when the player leaves by it: a word of the state dump's
// (next, skip, exit, exit2, retreat, rescue), which picks the question the trap asks. False for
// another word or a serial that is no trap.
int BindSetTrapDestination(lua_State* L)
{
    tolua_Error error;
    if (!numbers(L, 1, 1, error) || !tolua_isstring(L, 2, 0, &error) || !nothing_past(L, 2, error))
        return ArgumentError(L, "_BTL_SetTrapDestination", error);
    battle_core_t* core = battle();
    const std::string word = LuaNarrow(L, 2);
    // Each byte is widened to one char16_t, which is enough because the known words are plain
    // ASCII.
    const std::optional<std::int32_t> code = trap_destination_code(std::u16string(word.begin(), word.end()));
    // An unknown word is logged even when no battle is running, so a typing mistake in a script
    // shows up either way.
    if (!code)
        DebugPrintf("battle: error: _BTL_SetTrapDestination: no way off the floor is called \"%s\"", word.c_str());
    const auto serial = static_cast<serial_t>(int_at(L, 1));
    // The order of the tests matters: the core and the code are both dereferenced by the last
    // call.
    return push_bool(L, core != nullptr && code && set_trap_destination(core->system, serial, *code));
}

// The caves' test route (caves_stage.h): the serial of its stairs once the item and the stairs were
// laid, else 0.
int BindLayTestRoute(lua_State* L)
{
    tolua_Error error;
    if (!numbers(L, 1, 3, error) || !nothing_past(L, 3, error))
        return ArgumentError(L, "_BTL_LayTestRoute", error);
    battle_core_t* core = battle();
    return push_number(L, core != nullptr ? lay_caves_test_route(core->system, int_at(L, 1), int_at(L, 2), int_at(L, 3)) : 0);
}

// The caves' warden beside the hero on the test route (caves_stage.h): its serial, or 0.
int BindLayTestBoss(lua_State* L)
{
    tolua_Error error;
    if (!numbers(L, 1, 1, error) || !nothing_past(L, 1, error))
        return ArgumentError(L, "_BTL_LayTestBoss", error);
    battle_core_t* core = battle();
    return push_number(L, core != nullptr ? lay_caves_test_boss(core->system, int_at(L, 1)) : 0);
}

// The caves' test walker (caves_stage.h): true when the walker was added.
int BindLayTestWalker(lua_State* L)
{
    tolua_Error error;
    if (!numbers(L, 1, 1, error) || !nothing_past(L, 1, error))
        return ArgumentError(L, "_BTL_LayTestWalker", error);
    battle_core_t* core = battle();
    return push_bool(L, core != nullptr && lay_caves_test_walker(core->system, int_at(L, 1)));
}

// The caves' faint hero (caves_stage.h): true when the hero was left a twentieth of its HP.
int BindLayTestFaint(lua_State* L)
{
    tolua_Error error;
    if (!nothing_past(L, 0, error))
        return ArgumentError(L, "_BTL_LayTestFaint", error);
    battle_core_t* core = battle();
    return push_bool(L, core != nullptr && lay_caves_test_faint(core->system));
}

int BindSetVisible(lua_State* L)
{
    tolua_Error error;
    if (!optional_booleans(L, 1, 1, error) || !nothing_past(L, 1, error))
        return ArgumentError(L, "BTL_SetVisible", error);
    // Without a body the call does nothing, and the setting is not remembered for a later battle.
    if (process::common::process_t::body_t* body = battle_body())
        body->drawEnabled = bool_at(L, 1) ? 1 : 0;
    return 0;
}

int BindIsVisible(lua_State* L)
{
    tolua_Error error;
    if (!nothing_past(L, 0, error))
        return ArgumentError(L, "BTL_IsVisible", error);
    const process::common::process_t::body_t* body = battle_body();
    return push_bool(L, body != nullptr && body->drawEnabled != 0);
}

// Running: stepped in real time; frozen: stepped with no time passing; neither: not stepped.
void set_active(bool running, bool frozen)
{
    // Running gives state 1, not halted, updated; frozen gives -1, halted, updated; neither gives
    // 0 with updates off. When both are asked for, running wins.
    process::common::process_t::body_t* body = battle_body();
    if (body == nullptr)
        return;
    body->state = running ? 1 : frozen ? -1 : 0;
    body->halted = !running && frozen ? 1 : 0;
    body->updateEnabled = running || frozen ? 1 : 0;
}

int BindSetActive(lua_State* L)
{
    tolua_Error error;
    if (!optional_booleans(L, 1, 2, error) || !nothing_past(L, 2, error))
        return ArgumentError(L, "_BTL_SetActive", error);
    set_active(bool_at(L, 1), bool_at(L, 2));
    return 0;
}

int BindIsActive(lua_State* L)
{
    tolua_Error error;
    if (!nothing_past(L, 0, error))
        return ArgumentError(L, "BTL_IsActive", error);
    const process::common::process_t::body_t* body = battle_body();
    // Only state 1 counts, so a frozen battle is not active although it is still updated.
    return push_bool(L, body != nullptr && body->state == 1);
}

bool run()
{
    battle_core_t* core = battle();
    if (core == nullptr)
        return false;
    // The process is set running before the core starts the battle. Without a core neither
    // happens, so an empty process is not run from here.
    process::BattleProcess().run();
    core->start_battle();
    return true;
}

int BindRun(lua_State* L)
{
    tolua_Error error;
    if (!nothing_past(L, 0, error))
        return ArgumentError(L, "_BTL_Run", error);
    return push_bool(L, run());
}

int BindHasRestore(lua_State* L)
{
    tolua_Error error;
    if (!nothing_past(L, 0, error))
        return ArgumentError(L, "BTL_HasRestore", error);
    // True while a loaded save's battle waits. It turns false once restore_data has taken the
    // bytes, whether or not the restore works, or once a new battle is initialized.
    return push_bool(L, !battle_bytes().empty());
}

// A new battle rebuilt from the pending backup; a backup that fails its checks leaves the running
// battle as it was.
bool restore_data()
{
    if (battle_bytes().empty())
        return false;
    // The bytes are taken out before anything else, for two reasons: initialize clears
    // battle_bytes, and a backup that fails its checks must not be offered again by
    // BTL_HasRestore.
    std::optional<checked_backup_t> backup = check_backup(std::exchange(battle_bytes(), {}));
    if (!backup)
        return false;
    // By now the old battle is gone, so a failed start cannot fall back to it; release_battle
    // clears what is left. The battle is started uncounted, as it was counted when it first began.
    if (!initialize(false, false)) {
        release_battle();
        return false;
    }
    // Looked up only after initialize, which replaced the battle; an earlier pointer would belong
    // to the released one.
    battle_core_t* core = battle();
    if (core == nullptr)
        return false;
    core->restore_backup(*backup);
    return true;
}

int BindRestoreData(lua_State* L)
{
    tolua_Error error;
    if (!nothing_past(L, 0, error))
        return ArgumentError(L, "BTL_RestoreData", error);
    return push_bool(L, restore_data());
}

int BindRelease(lua_State* L)
{
    tolua_Error error;
    if (!nothing_past(L, 0, error))
        return ArgumentError(L, "_BTL_Release", error);
    release_battle();
    return 0;
}

int BindDisableSave(lua_State* L)
{
    tolua_Error error;
    if (!nothing_past(L, 0, error))
        return ArgumentError(L, "BTL_DisableSave", error);
    battle_core_t* core = battle();
    // None of the functions registered here clears this again, so for a script the step is one
    // way.
    if (core != nullptr)
        core->save_disabled = true;
    return push_bool(L, core != nullptr);
}

int BindLookPlayer(lua_State* L)
{
    tolua_Error error;
    if (!numbers(L, 1, 1, error) || !nothing_past(L, 1, error))
        return ArgumentError(L, "_BTL_LookPlayer", error);
    battle_core_t* core = battle();
    return push_bool(L, core != nullptr && core->look_player(float_at(L, 1)));
}

// Degrees to radians; NaN stays not given.
float radians_at(lua_State* L, int index)
{
    const float degrees = float_at(L, index);
    return std::isnan(degrees) ? degrees : degrees * kDegree;
}

int BindLookBoss(lua_State* L)
{
    tolua_Error error;
    if (!numbers(L, 1, kLookBossArguments, error) || !nothing_past(L, kLookBossArguments, error))
        return ArgumentError(L, "_BTL_LookBoss", error);
    battle_core_t* core = battle();
    // Arguments in order: mode, x, y, z, two angles, distance, field of view, light, seconds. Only
    // the angles and the field of view are converted from degrees; the point and distance pass
    // through unchanged.
    return push_bool(L, core != nullptr && core->look_boss(int_at(L, 1), float_at(L, 2), float_at(L, 3), float_at(L, 4),
                                                           radians_at(L, 5), radians_at(L, 6), float_at(L, 7),
                                                           radians_at(L, 8), float_at(L, 9), float_at(L, 10)));
}

// The floor's population: each answers false without a battle.
system_t* battle_system() { return battle() != nullptr ? &battle()->system : nullptr; }

int BindAddInitialEnemy(lua_State* L)
{
    tolua_Error error;
    if (!numbers(L, 1, 2, error) || !nothing_past(L, 2, error))
        return ArgumentError(L, "_BTL_AddInitialEnemy", error);
    system_t* system = battle_system();
    // The null test comes first, as the population functions take the system by reference.
    return push_bool(L, system != nullptr && add_initial_enemy(*system, int_at(L, 1), int_at(L, 2)));
}

// The argument is accepted and not read: a rescue floor's enemy is one ordinary enemy.
int BindAddInitialRescueEnemy(lua_State* L)
{
    tolua_Error error;
    if (!numbers(L, 1, 1, error) || !nothing_past(L, 1, error))
        return ArgumentError(L, "_BTL_AddInitialRescueEnemy", error);
    system_t* system = battle_system();
    return push_bool(L, system != nullptr && add_initial_enemy(*system, 0, 1));
}

int BindAddInitialTrap(lua_State* L)
{
    tolua_Error error;
    // The number in second place has to be there but is not used; only the boolean reaches
    // add_initial_traps.
    if (!optional_booleans(L, 1, 1, error) || !numbers(L, 2, 2, error) || !nothing_past(L, 2, error))
        return ArgumentError(L, "_BTL_AddInitialTrap", error);
    system_t* system = battle_system();
    return push_bool(L, system != nullptr && add_initial_traps(*system, false, bool_at(L, 1)));
}

int BindAddInitialStop(lua_State* L)
{
    tolua_Error error;
    if (!nothing_past(L, 0, error))
        return ArgumentError(L, "BTL_AddInitialStop", error);
    system_t* system = battle_system();
    return push_bool(L, system != nullptr && add_initial_stops(*system));
}

int BindAddInitialItem(lua_State* L)
{
    tolua_Error error;
    if (!nothing_past(L, 0, error))
        return ArgumentError(L, "BTL_AddInitialItem", error);
    system_t* system = battle_system();
    return push_bool(L, system != nullptr && add_initial_items(*system, false));
}

// The drop switches of a battle; each clears its switches and answers true, false without a battle.
template <auto... Switches>
int clear_drop_switches(lua_State* L, const char* name)
{
    // The switches are given as pointers to members, so one body serves each canceller. The name
    // is passed in only so that an argument error names the right function.
    tolua_Error error;
    if (!nothing_past(L, 0, error))
        return ArgumentError(L, name, error);
    battle_core_t* core = battle();
    // The fold sets each listed switch of the running battle to false. Nothing in these bindings
    // sets one back to true.
    if (core != nullptr)
        ((core->drops.*Switches = false), ...);
    return push_bool(L, core != nullptr);
}

int BindZakoYoukonCanceller(lua_State* L)
{
    return clear_drop_switches<&defeat_drop_state_t::zako_youkon>(L, "_BTL_ZakoYoukonCanceller");
}
int BindZakoYourikiCanceller(lua_State* L)
{
    return clear_drop_switches<&defeat_drop_state_t::zako_youriki>(L, "_BTL_ZakoYourikiCanceller");
}
int BindZakoKotodamaCanceller(lua_State* L)
{
    return clear_drop_switches<&defeat_drop_state_t::zako_kotodama>(L, "_BTL_ZakoKotodamaCanceller");
}
int BindBossGrabCanceller(lua_State* L)
{
    // A boss has three switches, cleared in one call; the cancellers above each clear a single
    // one.
    return clear_drop_switches<&defeat_drop_state_t::boss_kotodama, &defeat_drop_state_t::boss_youkon,
                               &defeat_drop_state_t::boss_youriki>(L, "_BTL_BossGrabCanceller");
}

// The pop-ups scripts show over the active player: nothing without a battle or a player.
template <class Show>
void popup_over_player(Show show)
{
    // show is called before this returns, so the callers' lambdas may capture their locals by
    // reference. Keeping show for later would leave those references dangling.
    battle_core_t* core = battle();
    if (core == nullptr || !core->facade)
        return;
    if (const std::shared_ptr<unit::player_unit_t> player = core->system.active_player())
        show(*core->facade, player->position());
}

int BindPopupKotodama(lua_State* L)
{
    tolua_Error error;
    if (!numbers(L, 1, 2, error) || !optional_booleans(L, 3, 3, error) || !nothing_past(L, 3, error))
        return ArgumentError(L, "_BTL_PopupKotodama", error);
    const std::int32_t variant = int_at(L, 2);
    // Variant 0 shows nothing at all, not even the picture.
    if (variant != 0) {
        const std::uint32_t id = make_kotodama_id(int_at(L, 1), variant);
        const bool with_log = bool_at(L, 3);
        popup_over_player([&](Interface::interface_t& facade, stratum::horizontal_t cell) {
            popup_kotodama(facade, id, with_log, cell);
        });
    }
    return 0;
}

int BindPopupYoukon(lua_State* L)
{
    tolua_Error error;
    if (!numbers(L, 1, 1, error) || !optional_booleans(L, 2, 2, error) || !nothing_past(L, 2, error))
        return ArgumentError(L, "_BTL_PopupYoukon", error);
    const std::int32_t count = int_at(L, 1);
    // popup_youkon would still show the picture for a count of 0 or less, so such counts are
    // stopped here.
    if (count > 0) {
        const bool with_log = bool_at(L, 2);
        popup_over_player([&](Interface::interface_t& facade, stratum::horizontal_t cell) {
            popup_youkon(facade, count, with_log, cell);
        });
    }
    return 0;
}

// Rewards around the script cell (moved onto the grid), or the first room's middle for a missing
// coordinate; the boss's kotodama grade, minus its youkon, or 0 (also without a battle).
int BindAddRewardItem(lua_State* L)
{
    tolua_Error error;
    if (!numbers(L, 1, 5, error) || !optional_booleans(L, 6, 6, error) || !nothing_past(L, 6, error))
        return ArgumentError(L, "_BTL_AddRewardItem", error);
    battle_core_t* core = battle();
    // Leaves before the request is built, since both the system and the drop switches belong to
    // the battle.
    if (core == nullptr)
        return push_number(L, 0.0);
    reward_request_t request;
    // Onto the grid by +2, saturating, so that a far cell stays off the grid and places nothing.
    const auto grid = [](std::int32_t c) {
        // Cell 3 becomes 5, and the largest integer stays as it is because the sum is made in 64
        // bits. The missing mark is passed through unshifted; two added to it would look like a
        // real coordinate.
        return c == stratum::kMissing ? c : static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{c} + 2, INT32_MAX));
    };
    // The later arguments fill the request in order: direction, bonus gate, bonus unit, exclude
    // flag.
    request.cell = {grid(int_at(L, 1)), grid(int_at(L, 2))};
    request.direction = int_at(L, 3);
    request.bonus_gate = float_at(L, 4);
    request.bonus_unit = int_at(L, 5);
    request.exclude = bool_at(L, 6);
    return push_number(L, add_reward_items(core->system, core->drops, L, request));
}

// One log line for each summon skill the kept companions grant now and did not before.
int BindAddedSummons(lua_State* L)
{
    tolua_Error error;
    if (!nothing_past(L, 0, error))
        return ArgumentError(L, "BTL_AddedSummons", error);
    battle_core_t* core = battle();
    if (core == nullptr)
        return 0;
    // added_summons is called once, before the loop, and also when there is no facade; the skills
    // it finds then go without a log line.
    for (const std::int32_t skill : added_summons(core->summons))
        if (core->facade)
            core->facade->get_container()->push(Interface::make_log_callback(
                *core->facade, order_stamp(), basic_string_t<char16_t>(summon_added_line(skill))));
    return 0;
}

// The status record's MP: the old value clamped to [0, maximum] plus the delta, saturating.
void add_player_mp(std::int32_t delta)
{
    // The result may pass the maximum: with a maximum of 10, a stored 12 and a delta of 3, the
    // record becomes 13. The display and raise_battle_count clamp it again when they read it.
    rothmel::status_t& status = status_instance().for_update();
    const std::int32_t maximum = std::max(0, get_ivalue(kMaxMpVariable));
    // Added in 64 bits, so a huge delta cannot overflow before the limit is applied.
    const std::int64_t sum = std::int64_t{std::clamp(status.mp, 0, maximum)} + delta;
    status.mp = static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

int BindOnChangeMP(lua_State* L)
{
    tolua_Error error;
    if (!numbers(L, 1, 1, error) || !nothing_past(L, 1, error))
        return ArgumentError(L, "BTL_OnChangeMP", error);
    const std::int32_t delta = int_at(L, 1);
    // A delta of 0 or less leaves the record alone, yet the display below is still refreshed.
    if (delta >= 1)
        add_player_mp(delta);
    battle_core_t* core = battle();
    // The record is updated with or without a battle; only the display needs a facade and an
    // active player. It gets the clamped value, so it does not show more than the maximum.
    if (core != nullptr && core->facade && core->system.active_player())
        core->facade->get_container()->push(Interface::make_show_consumed_callback(
            *core->facade, std::clamp(status_instance().get().mp, 0, std::max(0, get_ivalue(kMaxMpVariable))),
            std::max(0, get_ivalue(kMaxMpVariable)), false));
    return 0;
}

// x[1] the percent, x[2], x[3], ... a unit id or {id, weight}; a wrong entry is logged and
// skipped, and no argument raises an error.
int BindAddInitialStopSp(lua_State* L)
{
    // For {30, 501, {502, 2.5}} the percent is 30 and the entries are 501 with weight 1 and 502
    // with weight 2.5. Each value pushed while reading has to be popped again, or the negative
    // stack indices would point at the wrong one.
    system_t* system = battle_system();
    if (system == nullptr || !lua_istable(L, 1)) {
        lua_settop(L, 0);
        return 0;
    }
    lua_rawgeti(L, 1, 1);
    // A first entry that is not a number counts as 0 percent. The loop is then skipped and
    // spread_stops gets an empty list.
    const double percent = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : 0.0;
    lua_pop(L, 1);
    std::vector<stop_entry_t> entries;
    for (int i = 2; percent > 0.0; ++i) {
        lua_rawgeti(L, 1, i);
        // The first nil ends the list, so entries behind a gap in the table are not read.
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            break;
        }
        // lua_isnumber also accepts a string that holds a number, so "501" works as an id.
        if (lua_isnumber(L, -1)) {
            entries.push_back({ToIntArgument(lua_tonumber(L, -1)), 1.0});
        } else if (lua_istable(L, -1) && lua_objlen(L, -1) == 0) {
            // An entry with length 0 is caught before its fields are read, since a missing id
            // would otherwise become an entry for id 0.
            DebugPrintf("battle_script.cpp(%d): error: BTL_AddInitialStopSp: empty x[%d]", __LINE__, i);
        } else if (lua_istable(L, -1)) {
            lua_rawgeti(L, -1, 1);
            // The id now lies on top, so the entry's table has moved down to -2. After this push
            // the id is at -2 and the weight at -1.
            lua_rawgeti(L, -2, 2);
            // A weight that is missing or not a number counts as 1, the same as for a bare id.
            entries.push_back({ToIntArgument(lua_tonumber(L, -2)), lua_isnumber(L, -1) ? lua_tonumber(L, -1) : 1.0});
            lua_pop(L, 2);
        } else {
            DebugPrintf("battle_script.cpp(%d): error: BTL_AddInitialStopSp: unknown x[%d]", __LINE__, i);
        }
        // Takes the entry itself off the stack, after whichever branch handled it.
        lua_pop(L, 1);
    }
    lua_settop(L, 0);
    spread_stops(*system, percent, entries);
    return 0;
}

}  // namespace

void RegisterBattleScriptFunctions(lua_State* L)
{
    // tolua_function writes into the table on top of the Lua stack, so the caller must have that
    // table in place.
    tolua_function(L, "_BTL_Initialize", BindInitialize);
    tolua_function(L, "BTL_Initialized", BindInitialized);
    tolua_function(L, "_BTL_InitFloor", BindInitFloor);
    tolua_function(L, "BTL_FindEntryFloorSerial", BindFindEntryFloorSerial);
    tolua_function(L, "_BTL_GetFloorName", BindGetFloorName);
    tolua_function(L, "_BTL_GetFloorNameEx", BindGetFloorNameEx);
    tolua_function(L, "_BTL_NextFloor", BindNextFloor);
    tolua_function(L, "_BTL_LoadStratum", BindLoadStratum);
    tolua_function(L, "_BTL_LoadRawStratum", BindLoadRawStratum);
    tolua_function(L, "_BTL_SetPlayer", BindSetPlayer);
    tolua_function(L, "_BTL_AddAnyUnit", BindAddAnyUnit);
    tolua_function(L, "_BTL_SetTrapDestination", BindSetTrapDestination);
    // The caves' test route exists only for a game started with its switch.
    if (std::getenv(kCavesRouteSwitch) != nullptr) {
        // The variable's value is not read; its presence is enough. It is asked at registration,
        // so setting it later does not add these functions to a Lua state already set up.
        tolua_function(L, "_BTL_LayTestRoute", BindLayTestRoute);
        tolua_function(L, "_BTL_LayTestBoss", BindLayTestBoss);
        tolua_function(L, "_BTL_LayTestWalker", BindLayTestWalker);
        tolua_function(L, "_BTL_LayTestFaint", BindLayTestFaint);
    }
    tolua_function(L, "BTL_SetVisible", BindSetVisible);
    tolua_function(L, "BTL_IsVisible", BindIsVisible);
    tolua_function(L, "_BTL_SetActive", BindSetActive);
    tolua_function(L, "BTL_IsActive", BindIsActive);
    tolua_function(L, "_BTL_Run", BindRun);
    tolua_function(L, "_BTL_Release", BindRelease);
    tolua_function(L, "BTL_HasRestore", BindHasRestore);
    tolua_function(L, "BTL_RestoreData", BindRestoreData);
    tolua_function(L, "BTL_DisableSave", BindDisableSave);
    tolua_function(L, "_BTL_LookPlayer", BindLookPlayer);
    tolua_function(L, "_BTL_LookBoss", BindLookBoss);
    tolua_function(L, "_BTL_AddInitialEnemy", BindAddInitialEnemy);
    tolua_function(L, "_BTL_AddInitialRescueEnemy", BindAddInitialRescueEnemy);
    tolua_function(L, "_BTL_AddInitialTrap", BindAddInitialTrap);
    tolua_function(L, "BTL_AddInitialStop", BindAddInitialStop);
    tolua_function(L, "BTL_AddInitialItem", BindAddInitialItem);
    tolua_function(L, "_BTL_ZakoYoukonCanceller", BindZakoYoukonCanceller);
    tolua_function(L, "_BTL_ZakoYourikiCanceller", BindZakoYourikiCanceller);
    tolua_function(L, "_BTL_BossGrabCanceller", BindBossGrabCanceller);
    tolua_function(L, "_BTL_ZakoKotodamaCanceller", BindZakoKotodamaCanceller);
    tolua_function(L, "_BTL_PopupKotodama", BindPopupKotodama);
    tolua_function(L, "_BTL_PopupYoukon", BindPopupYoukon);
    tolua_function(L, "BTL_OnChangeMP", BindOnChangeMP);
    tolua_function(L, "BTL_AddedSummons", BindAddedSummons);
    tolua_function(L, "_BTL_AddRewardItem", BindAddRewardItem);
}

void InstallBattleScript()
{
    // The groups are appended, so a second call of this function would register both of them
    // twice.
    GetScriptEngineHooks().script_api_groups.push_back(RegisterBattleScriptFunctions);
    GetScriptEngineHooks().script_api_groups.push_back(RegisterBattleScriptRows);
    // The hand-written battle functions, which take defaults instead of raising errors.
    GetScriptEngineHooks().register_battle_functions = [](lua_State* L) {
        // lua_register makes a global directly and does not need a table on the stack, unlike the
        // group above.
        lua_register(L, "BTL_AddInitialStopSp", BindAddInitialStopSp);
    };
    // Every save document carries the running battle.
    install_battle_state_writer([](tagged_writer_t& writer) {
        // Looked up at the moment of saving, so the writer follows whichever battle is running
        // then. The answer is false when there is none.
        battle_core_t* core = battle();
        return core != nullptr && core->write_backup(writer);
    });
    // Summons from the floor's pool draw the running battle's enemy races.
    logic::enemy_pool_pick_link() = [] {
        // With no battle there is no floor to draw from, and the answer is 0.
        battle_core_t* core = battle();
        return core != nullptr ? floor_enemy_distributer(core->system).pick(0) : 0;
    };
}

void InstallBattleStoreLinks()
{
    // Lets the store end a battle and ask whether one is running through these two links. They
    // need no Lua state, so they can be installed apart from the script functions.
    reset_hooks().release_battle_system = release_battle;
    install_battle_running_query([] { return battle_core_t::current() != nullptr; });
}

}  // namespace rothmel::battle
