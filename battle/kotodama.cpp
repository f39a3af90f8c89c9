/*
 * Builds kotodama ids and decides whether a drop yields one, with 0 meaning none throughout.
 * kotodama_drop asks a Lua function which variant applies, composes the id, requires a name text
 * for it, and then applies the boss or the ordinary rules. The script queries share one helper
 * that leaves the Lua stack as it found it, and ordinary drops draw on the battle system's random
 * state.
 */
#include "battle/kotodama.h"

#include <cmath>

#include "battle/battle_system.h"
#include "battle/defeat_drops.h"
#include "battle/text/battle_texts.h"
#include "script/host/lua_call.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/chance_rules.h"

namespace rothmel::battle {

namespace {

constexpr std::uint32_t kKotodamaKind = 0x08000000u;
constexpr std::int32_t kNameGroup = 1;
constexpr std::uint32_t kOrdinaryChanceConfig = 43;
constexpr std::size_t kNoKotodamaAt = 74;
constexpr std::uint8_t kNoKotodama = 0x40;

std::optional<double> first_number_of(lua_State* state, const char* function, std::int32_t argument)
{
    if (state == nullptr)
        return std::nullopt;
    lua::call_t call(state);
    lua_getglobal(state, function);
    lua_pushinteger(state, argument);
    const lua::call_result_t result = call.call();
    std::optional<double> number;
    // The strict type test matters: lua_tonumber would also convert a string such as "1", which
    // counts as no answer here.
    if (result.success && result.count >= 1 && lua_type(state, result.base + 1) == LUA_TNUMBER)
        number = lua_tonumber(state, result.base + 1);
    // Drops the results only after the number has been read; a negative base gives no level to
    // return to.
    if (result.base >= 0)
        lua_settop(state, result.base);
    return number;
}

std::int32_t family_of(std::int32_t id) { return id / 10 * 10; }

}  // namespace

std::uint32_t make_kotodama_id(std::int32_t stage, std::int32_t variant)
{
    if (stage == 0 || variant == 0)
        return 0;
    // Stage 1234 with variant 2 gives 1230 (0x4CE), then 0x2004CE, and 0x082004CE with the kind
    // bits. The variant sits in bits 20 to 23, so stages must stay below 1048576 to keep the two
    // apart.
    const std::uint32_t rounded = (static_cast<std::uint32_t>(stage) & 0xFFFFFFu) / 10 * 10;
    const std::uint32_t value = rounded | ((static_cast<std::uint32_t>(variant) & 0xFu) << 20);
    return value == 0 ? 0 : (value & 0xFFFFFFu) | kKotodamaKind;
}

std::optional<double> script_get_stage_rank(lua_State* state, std::int32_t stage)
{
    return first_number_of(state, "BTL_GetStageRank", stage);
}

std::optional<double> script_get_opened_kotodama(lua_State* state, std::int32_t stage)
{
    return first_number_of(state, "BTL_GetOpenedKotodama", stage);
}

std::int32_t stage_rank(lua_State* state, std::int32_t stage)
{
    const std::optional<double> rank = script_get_stage_rank(state, stage);
    // Written as a negated comparison so that NaN also falls back to rank 1.
    if (!rank || !(*rank >= 1.0))
        return 1;
    // Capped before the cast, because converting a double beyond the int range is undefined; 2.9
    // becomes 2.
    return *rank >= 2147483647.0 ? 2147483647 : static_cast<std::int32_t>(*rank);
}

std::uint32_t kotodama_drop(system_t& system, const defeat_drop_state_t& switches, lua_State* state, std::int32_t id,
                            bool boss)
{
    const std::int32_t base = family_of(id);
    const std::optional<double> opened = script_get_opened_kotodama(state, base);
    if (!opened || (*opened != 0.0 && *opened != 1.0))
        return 0;
    // An answer of 0 selects variant 1 and an answer of 1 variant 2, so the variant passed on is
    // never 0.
    const std::uint32_t kotodama = make_kotodama_id(base, static_cast<std::int32_t>(*opened) + 1);
    if (kotodama == 0 || bttext_get(kNameGroup, static_cast<std::int32_t>(kotodama)) == nullptr)
        return 0;
    // Bosses depend on their switch alone and return before the random state is touched.
    if (boss)
        return switches.boss_kotodama ? kotodama : 0;
    if (!switches.zako_kotodama)
        return 0;
    // Saved before the roll so that a unit barred by its record can put the state back, as if no
    // roll had been made. A failed roll is not undone.
    const Xorshift::xorshift_t<64> before = system.random;
    if (!engine_chance(system.random, config::tuning_float(kOrdinaryChanceConfig, 0.0f)))
        return 0;
    const info::unitinf_t* record = find_unitinf(base);
    // The family's record, such as 1230 for 1234, takes precedence; the unit's own is consulted
    // only when that is absent.
    if (record == nullptr)
        record = find_unitinf(id);
    if (record != nullptr && (fields::read_at<std::uint8_t>(*record, kNoKotodamaAt) & kNoKotodama) != 0) {
        system.random = before;
        return 0;
    }
    return kotodama;
}

}  // namespace rothmel::battle
