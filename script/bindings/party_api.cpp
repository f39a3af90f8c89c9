/*
 * Gives Lua scripts access to the store's sections for present players, the player's levels and
 * the companions. RegisterPartyFunctions ties the script names to small typed functions. Readers
 * take a section through get(), while writers take it through for_update() or
 * find_companion_for_update(). The companion setters share ChangeValet, which applies the change
 * before it updates the kind's best. NeighbourPlayer works on the same set of present players that
 * BTL_EnterPlayer and BTL_LeavePlayer change.
 */
#include "script/bindings/party_api.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <set>

#include "script/bindings/binding_arguments.h"
#include "zentlib/data/level_rules.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/companion_rules.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/status_record.h"

namespace rothmel::bindings {

namespace {

constexpr std::uint32_t kActivePlayerVariable = 0;
constexpr std::int32_t kCompanionUnitType = 1;

std::int32_t PlayerCap() { return level_cap_by_kind(0); }

bool EnterOrLeave(std::int32_t id, bool enter)
{
    // Id 0 stands for no player and is refused. For other ids the result is true even when the set
    // did not change, as when a player enters twice.
    if (id == 0)
        return false;
    auto& present = store_sections().exist.for_update();
    if (enter)
        present.insert(id);
    else
        present.erase(id);
    return true;
}

bool EnterPlayer(std::int32_t id) { return EnterOrLeave(id, true); }
bool LeavePlayer(std::int32_t id) { return EnterOrLeave(id, false); }
std::int32_t ActivePlayer() { return get_ivalue(kActivePlayerVariable); }

// The existence test comes first, so status_instance() is not reached without a status. HP below 1
// counts as dead, 0.9 included.
bool PlayerAlive() { return status_exists() && std::max(status_instance().get().hp, 0.0) >= 1.0; }

const level_record_t& PlayerLevels() { return store_sections().pc.get(); }
std::int32_t PlayerLevel() { return PlayerLevels().level; }
std::int32_t PlayerBestLevel() { return PlayerLevels().best_level; }
std::int32_t PlayerExp() { return PlayerLevels().exp; }

std::int32_t SetPlayerLevel(std::int32_t level)
{
    // The script gets the change code, not the level reached.
    return set_level_capped(store_sections().pc.for_update(), level, PlayerCap(), 0).kind;
}

std::int32_t SetPlayerExp(std::int32_t exp) { return set_experience(store_sections().pc.for_update(), exp, PlayerCap()).kind; }

bool SetBogy(double) { return false; }

bool ValetAlive(std::int32_t id) { return stored_unit_hp(id) >= 1.0; }

bool ValetActive(std::int32_t id) { return id != 0 && store_sections().avalet.get().contains(id); }

std::int32_t ValetExp(std::int32_t id) { return companion_exists(id) ? find_companion(id).levels.exp : 0; }

std::int32_t ValetMinLevel(std::int32_t id)
{
    const info::unitinf_t* unit = find_unitinf(id);
    // An unknown id and a unit of another type both give 0.
    return unit != nullptr && unit->type == kCompanionUnitType ? unit->valet_min_level : 0;
}

// The argument is ignored: one cap holds for all companions.
std::int32_t ValetMaxLevel(double) { return valet_max_level(); }

// The experience from the valet's level to the next; 0 past the level table.
std::int32_t TenderExp(std::int32_t id)
{
    std::int32_t level = companion_level(id);
    if (level <= 0)
        level = 1;
    // Keeps level + 1 below from overflowing.
    level = std::min(level, std::numeric_limits<std::int32_t>::max() - 1);
    const std::int32_t low = levelinf_exp(level);
    const std::int32_t high = levelinf_exp(level + 1);
    // INT32_MAX from levelinf_exp marks a level without an entry. With 100 for this level and 250
    // for the next, the result is 150.
    if (low == std::numeric_limits<std::int32_t>::max() || high == std::numeric_limits<std::int32_t>::max())
        return 0;
    return std::max(0, SaturatingDifference(high, low));
}

std::int32_t ValetCount() { return static_cast<std::int32_t>(dvalet_section().size()); }

// The valet's change code, 0 without the valet; its kind's best experience follows it.
template <class Change>
std::int32_t ChangeValet(std::int32_t id, Change change)
{
    dvalet_record_t* record = find_companion_for_update(id);
    const std::int32_t kind = record != nullptr ? change(*record) : 0;
    // Must follow the change, so that the best is taken from the new experience. It runs even when
    // no record was found.
    record_valet_best(id);
    return kind;
}

std::int32_t SetValetLevel(std::int32_t id, std::int32_t level)
{
    return ChangeValet(id, [level](dvalet_record_t& record) { return set_companion_level(record, level).kind; });
}

std::int32_t SetValetExp(std::int32_t id, std::int32_t exp)
{
    return ChangeValet(id, [exp](dvalet_record_t& record) { return set_experience(record.levels, exp, valet_max_level()).kind; });
}

std::int32_t AddValetExp(std::int32_t id, std::int32_t exp)
{
    return ChangeValet(id, [exp](dvalet_record_t& record) { return add_companion_experience(record, exp).kind; });
}

std::int32_t BuildUpValet(std::int32_t id, std::int32_t levels) { return build_up_valet(id, levels).status; }

bool EraseValet(std::int32_t id)
{
    erase_valet(id);
    // Tells only that the id was not 0, not that a companion was there.
    return id != 0;
}

// Does nothing, but stays registered so that scripts can call it.
void NormalizeSpoofer() {}

}  // namespace

std::int32_t NeighbourPlayer(bool forward)
{
    const std::set<std::int32_t>& present = exist_section();
    if (present.empty())
        return 0;
    const std::int32_t active = ActivePlayer();
    std::int32_t neighbour = *present.begin();
    // With players 2, 5 and 9 present and 5 active, forward gives 9 and backward 2. From 9 forward
    // wraps to 2, and from 2 backward wraps to 9. If the active id is absent, both directions give
    // 2.
    if (const auto at = present.find(active); at != present.end()) {
        if (forward)
            neighbour = std::next(at) != present.end() ? *std::next(at) : *present.begin();
        else
            neighbour = at != present.begin() ? *std::prev(at) : *present.rbegin();
    }
    // With one player present the wrap leads back to that player, which is reported as 0.
    return neighbour != active ? neighbour : 0;
}

void RegisterPartyFunctions(lua_State* L)
{
    RegisterNumbers<"BTL_EnterPlayer", EnterPlayer>(L);
    RegisterNumbers<"BTL_LeavePlayer", LeavePlayer>(L);
    RegisterNumbers<"BTL_GetActivePlayer", ActivePlayer>(L);
    RegisterNumbers<"BTL_IsPlayerAlive", PlayerAlive>(L);
    RegisterNumbers<"BTL_GetPlayerLevel", PlayerLevel>(L);
    RegisterNumbers<"BTL_GetPlayerBestLevel", PlayerBestLevel>(L);
    RegisterNumbers<"BTL_GetPlayerExp", PlayerExp>(L);
    RegisterNumbers<"BTL_SetPlayerLevel", SetPlayerLevel>(L);
    RegisterNumbers<"BTL_SetPlayerExp", SetPlayerExp>(L);
    RegisterNumbers<"_BTL_SetBogy", SetBogy>(L);
    RegisterNumbers<"_BTL_IsValetAlive", ValetAlive>(L);
    RegisterNumbers<"BTL_IsValetExist", companion_exists>(L);
    RegisterNumbers<"BTL_IsValetActive", ValetActive>(L);
    RegisterNumbers<"BTL_GetValetLevel", companion_level>(L);
    RegisterNumbers<"BTL_GetValetMinLevel", ValetMinLevel>(L);
    RegisterNumbers<"_BTL_GetValetMaxLevel", ValetMaxLevel>(L);
    RegisterNumbers<"BTL_GetValetExp", ValetExp>(L);
    RegisterNumbers<"BTL_GetRemainExp", remaining_experience>(L);
    RegisterNumbers<"BTL_GetTenderExp", TenderExp>(L);
    RegisterNumbers<"BTL_GetValetCount", ValetCount>(L);
    RegisterNumbers<"BTL_SetValetLevel", SetValetLevel>(L);
    RegisterNumbers<"BTL_SetValetExp", SetValetExp>(L);
    RegisterNumbers<"BTL_AddValetExp", AddValetExp>(L);
    RegisterNumbers<"BTL_BuildUpValet", BuildUpValet>(L);
    RegisterNumbers<"BTL_EraseValet", EraseValet>(L);
    RegisterNumbers<"BTL_NormalizeSpoofer", NormalizeSpoofer>(L);
}

}  // namespace rothmel::bindings
