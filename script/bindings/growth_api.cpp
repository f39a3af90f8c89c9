/*
 * Gives scripts number-only functions to read and change youkon, youriki and youriki rank, both
 * the general youkon value and those of single companions. Small wrappers check ids and slots,
 * saturate sums at the 32-bit range and pass the work to the store. StoreValetYoukon writes the
 * record itself and returns the change really made. Refused input mostly yields 0, which a script
 * cannot tell from a change of nothing. RegisterGrowthFunctions ties each wrapper to its script
 * name.
 */
#include "script/bindings/growth_api.h"

#include <algorithm>

#include "script/bindings/binding_arguments.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/companion_rules.h"
#include "zentlib/store/game_store.h"

namespace rothmel::bindings {

namespace {

constexpr std::uint32_t kYoukonVariable = 4;
// An entry with this low value is a rank entry, and its high value is then the rank.
constexpr std::int32_t kRankMarker = 0x7FFF;
constexpr std::int32_t kHighestRank = 15;
constexpr std::size_t kYourikiFlagByte = 4;  // byte 73 of the unit record
constexpr std::uint8_t kNoYourikiFlag = 0x04;

std::int32_t Youkon() { return get_ivalue(kYoukonVariable); }
// A negative tuning value counts as a limit of 0.
std::int32_t YoukonLimit() { return std::max(0, config::tuning_int(186, 999)); }

// An amount of 0 returns at once without calling the setter.
std::int32_t AddYoukon(std::int32_t amount) { return amount != 0 ? set_youkon(SaturatingSum(Youkon(), amount)) : 0; }

// Slot 4 can be read but not set, so the two ranges differ by one.
bool ReadableSlot(std::int32_t slot) { return slot >= 0 && slot <= 4; }
bool SettableSlot(std::int32_t slot) { return slot >= 0 && slot <= 3; }

std::int32_t ValetYoukonLimit(std::int32_t id, std::int32_t slot)
{
    // The id is checked first, so find_companion is called only for a companion that exists.
    return companion_exists(id) && ReadableSlot(slot) ? youkon_limit(find_companion(id), slot) : 0;
}

// The slot clamped to [0, its limit before the change]; the change made.
std::int32_t StoreValetYoukon(std::int32_t id, std::int32_t slot, std::int32_t value, bool add)
{
    if (!SettableSlot(slot))
        return 0;
    dvalet_record_t* record = find_companion_for_update(id);
    if (record == nullptr)
        return 0;
    // A reference, so the assignment below changes the record itself.
    std::int32_t& stored = record->youkon[static_cast<std::size_t>(slot)];
    const std::int32_t old_value = stored;
    const std::int32_t wanted = add ? SaturatingSum(old_value, value) : value;
    // The limit is worked out before the new value is stored. With 80 stored and a limit of 100,
    // adding 50 wants 130, stores 100 and returns 20. The inner max keeps the upper bound from
    // falling below 0, which std::clamp does not allow.
    stored = std::clamp(wanted, 0, std::max(0, youkon_limit(*record, slot)));
    return SaturatingDifference(stored, old_value);
}

std::int32_t SetValetYoukon(std::int32_t id, std::int32_t slot, std::int32_t value)
{
    return StoreValetYoukon(id, slot, value, false);
}

std::int32_t AddValetYoukon(std::int32_t id, std::int32_t slot, std::int32_t amount)
{
    return amount != 0 ? StoreValetYoukon(id, slot, amount, true) : 0;
}

std::int32_t SetYoukonCost(std::int32_t id, std::int32_t slot, std::int32_t value)
{
    return companion_exists(id) && SettableSlot(slot) ? youkon_cost(find_companion(id), slot, value) : 0;
}

std::int32_t AddYoukonCost(std::int32_t id, std::int32_t slot, std::int32_t amount)
{
    return SettableSlot(slot) ? add_youkon_cost(id, slot, amount) : 0;
}

// The setter receives the present value along with the wanted one.
std::int32_t SetValetYouriki(std::int32_t id, std::int32_t value) { return set_valet_youriki(id, valet_youriki(id), value); }

std::int32_t AddValetYouriki(std::int32_t id, std::int32_t amount)
{
    return amount != 0 ? SetValetYouriki(id, SaturatingSum(valet_youriki(id), amount)) : 0;
}

bool ActiveYouriki(std::int32_t id)
{
    // Id 0 counts as active without a lookup. Any other id needs a unit record in which the flag
    // bit is clear, so an unknown unit is not active.
    if (id == 0)
        return true;
    const info::unitinf_t* unit = find_unitinf(id);
    return unit != nullptr && (unit->reserved_69[kYourikiFlagByte] & kNoYourikiFlag) == 0;
}

bool CheckYouriki()
{
    const std::int32_t cap = valet_max_level();
    const auto& valets = dvalet_section();
    // True as soon as one companion has reached the highest level, and false when there are none.
    return std::any_of(valets.begin(), valets.end(), [cap](const auto& entry) { return entry.second.levels.level >= cap; });
}

// Stands behind two script names that accept no arguments, do nothing and return nothing.
void NoEffect() {}

std::int32_t RankSkill(std::int32_t id, std::int32_t rank)
{
    if (id == 0 || rank < 1 || rank > kHighestRank)
        return 0;
    const info::masterinf_t* master = find_masterinf(&id);
    if (master == nullptr)
        return 0;
    // The first matching entry wins: low 0x7FFF with high 3 gives the skill id for rank 3. Without
    // a match the result is 0.
    for (const masterinf_entry_t& entry : master->entries)
        if (entry.low == kRankMarker && entry.high == rank)
            return entry.id;
    return 0;
}

std::int32_t SetValetYourikiRank(std::int32_t id, std::int32_t rank)
{
    return set_valet_youriki_rank(id, valet_youriki_rank(id), rank);
}

std::int32_t AddValetYourikiRank(std::int32_t id, std::int32_t amount)
{
    // The saturating sum keeps a huge amount from wrapping round to the opposite sign.
    return amount != 0 ? SetValetYourikiRank(id, SaturatingSum(valet_youriki_rank(id), amount)) : 0;
}

// Scripts always get false.
bool DemoMode() { return false; }

}  // namespace

void RegisterGrowthFunctions(lua_State* L)
{
    // The argument list a script must pass follows from the C++ signature: exactly that many
    // numbers, or an argument error. Changing a wrapper's parameters therefore changes the script
    // interface.
    RegisterNumbers<"BTL_GetYoukon", Youkon>(L);
    RegisterNumbers<"BTL_GetYoukonLimit", YoukonLimit>(L);
    RegisterNumbers<"BTL_SetYoukon", set_youkon>(L);
    RegisterNumbers<"BTL_AddYoukon", AddYoukon>(L);
    RegisterNumbers<"_BTL_GetValetYoukon", get_valet_youkon>(L);
    RegisterNumbers<"_BTL_GetValetYoukonLimit", ValetYoukonLimit>(L);
    RegisterNumbers<"BTL_SetValetYoukon", SetValetYoukon>(L);
    RegisterNumbers<"BTL_AddValetYoukon", AddValetYoukon>(L);
    RegisterNumbers<"BTL_ComputeSetYoukonCost", SetYoukonCost>(L);
    RegisterNumbers<"BTL_ComputeAddYoukonCost", AddYoukonCost>(L);
    RegisterNumbers<"BTL_GetValetYourikiLimit", youriki_limit>(L);
    RegisterNumbers<"BTL_GetValetYouriki", valet_youriki>(L);
    RegisterNumbers<"BTL_SetValetYouriki", SetValetYouriki>(L);
    RegisterNumbers<"BTL_AddValetYouriki", AddValetYouriki>(L);
    RegisterNumbers<"_BTL_IsActiveYouriki", ActiveYouriki>(L);
    RegisterNumbers<"BTL_CheckYouriki", CheckYouriki>(L);
    RegisterNumbers<"BTL_ActivateYouriki", NoEffect>(L);
    RegisterNumbers<"BTL_InactivateYouriki", NoEffect>(L);
    RegisterNumbers<"BTL_GetValetYourikiRank", valet_youriki_rank>(L);
    RegisterNumbers<"BTL_GetValetYourikiRankLimit", valet_youriki_rank_limit>(L);
    RegisterNumbers<"BTL_GetValetYourikiRankSkill", RankSkill>(L);
    RegisterNumbers<"BTL_SetValetYourikiRank", SetValetYourikiRank>(L);
    RegisterNumbers<"BTL_AddValetYourikiRank", AddValetYourikiRank>(L);
    RegisterNumbers<"BTL_IsDemoMode", DemoMode>(L);
}

}  // namespace rothmel::bindings
