/*
 * Decides what a defeated unit yields and gives the battle those decisions as hooks. A defeat
 * first gets a grade, from the switches in the shared state, the tuning values and a roll against
 * a floor record; a separate call turns the grade into an amount. The family test serves both the
 * youriki grade and the last-of-group hook, and it writes to the set it is given, so the two uses
 * keep separate sets.
 */
#include "battle/defeat_drops.h"

#include <algorithm>

#include "base/random.h"
#include "battle/battle_system.h"
#include "battle/floor_choices.h"
#include "battle/kotodama.h"
#include "battle/unit/unit.h"
#include "script/host/lua_host.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/data/tuning_values.h"
#include "zentlib/store/companion_rules.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle {

namespace {

constexpr std::uint32_t kGatheredVariable = 4;
constexpr std::uint32_t kYoukonCapConfig = 186;
constexpr std::int32_t kYoukonCap = 999;
constexpr std::uint32_t kYourikiCapsConfig = 197;
constexpr std::uint32_t kFirstYourikiCap = 198;
constexpr std::uint32_t kBossSide = 0x02u;
constexpr std::uint32_t kSpecialHostile = 0x04u;
constexpr std::uint32_t kSpecialFriendly = 0x0Cu;
constexpr std::size_t kFamilyFlagsAt = 71;
constexpr std::uint8_t kFamilyCounts = 0x20;
constexpr std::size_t kNoYourikiAt = 73;
constexpr std::uint8_t kNoYouriki = 0x04;

// Integer division drops the last digit, so 1234 and 1238 both belong to family 1230.
std::int32_t family_of(std::int32_t id) { return id / 10 * 10; }

// The floor record's chance for the grade's roll: bosses always, others the record's percent.
bool grade_rolls(system_t& system, const info::floorinf_t& record, bool boss, bool second)
{
    // The record holds percents and the roll takes a fraction: 25 becomes 0.25, and a boss goes
    // through the same call with 1.0.
    const double percent = boss ? 100.0 : record.drop_chances[second ? 1 : 0];
    return engine_chance(system.random, percent * 0.01);
}

// The count is held to 64, so the last id read is at most 198 + 2 * 63 = 324. A count of 0 or less
// leaves the cap at 0.
std::int32_t youriki_cap()
{
    std::int32_t cap = 0;
    const std::int32_t n = config::tuning_int(kYourikiCapsConfig, 0);
    for (std::int32_t i = 0; i < std::min(n, 64); ++i)
        cap = std::max(cap, config::tuning_int(kFirstYourikiCap + 2 * static_cast<std::uint32_t>(i), 0));
    return cap;
}

}  // namespace

std::int32_t youkon_drop_grade(system_t& system, const defeat_drop_state_t& state, bool boss, bool second)
{
    const std::int32_t cap = std::max(0, config::tuning_int(kYoukonCapConfig, kYoukonCap));
    // The cap and the switch come before the roll, so a drop they refuse never reaches it.
    if (get_ivalue(kGatheredVariable) >= cap || !(boss ? state.boss_youkon : state.zako_youkon))
        return 0;
    const info::floorinf_t* record = reward_floor_record(system);
    return record != nullptr && grade_rolls(system, *record, boss, second) ? (boss ? 2 : 1) : 0;
}

std::int32_t drop_amount(const system_t& system, std::int32_t grade)
{
    if (grade == 0)
        return 0;
    const info::floorinf_t* record = reward_floor_record(system);
    return record != nullptr ? record->drop_amounts[grade == 2 ? 1 : 0] : 1;
}

// A true answer for a counted family also enters it in the set, so asking again with the same set
// gives false.
bool unique_family_test(const system_t& system, std::set<std::int32_t>& families, const unit::unit_t& unit)
{
    if ((unit::hostile_byte(unit.sides) & kBossSide) == 0 || unit.record == nullptr)
        return false;
    if ((fields::read_at<std::uint8_t>(*unit.record, kFamilyFlagsAt) & kFamilyCounts) == 0)
        return true;
    const std::int32_t family = family_of(unit.record->id);
    if (families.contains(family))
        return false;
    // The unit itself may still be listed, so it is passed over, as are friendly units and those
    // below 1 stored HP. If 1234 falls while 1238 has 20 HP, the answer is false and nothing is
    // entered, which leaves 1238 able to be the last.
    for (const auto& [serial, other] : system.units)
        if (other && other.get() != &unit && unit::friendly_byte(other->sides) == 0 && other->record != nullptr &&
            family_of(other->record->id) == family && other->stored_hp() >= 1.0)
            return false;
    families.insert(family);
    return true;
}

std::int32_t youriki_drop_grade(system_t& system, defeat_drop_state_t& state, std::int32_t id, unit::unit_t& unit,
                                bool second)
{
    const info::unitinf_t* record = id != 0 ? find_unitinf(id) : nullptr;
    if (record == nullptr || (fields::read_at<std::uint8_t>(*record, kNoYourikiAt) & kNoYouriki) != 0 ||
        valet_youriki(id) >= youriki_cap())
        return 0;
    const bool special = (unit::hostile_byte(unit.sides) & kSpecialHostile) != 0 ||
                         (unit::friendly_byte(unit.sides) & kSpecialFriendly) != 0;
    // Special kinds skip the family test, so their grade 2 enters no family in the set.
    const std::int32_t grade = special || unique_family_test(system, state.youriki_families, unit) ? 2 : 1;
    if (!(grade == 2 ? state.boss_youriki : state.zako_youriki))
        return 0;
    const info::floorinf_t* floor = youriki_floor_record(system);
    return floor != nullptr && grade_rolls(system, *floor, grade == 2, second) ? grade : 0;
}

void fill_defeat_drop_hooks(system_t& system, defeat_drop_state_t& state)
{
    // The hooks hold references, so the system and the state must outlive them. The Lua host is
    // looked up at each call, and without one a null state is passed on.
    system.hooks.defeat_record_roll.set([&system, &state](std::int32_t id, bool boss) {
        const LuaHost* host = CurrentLuaHost();
        return static_cast<std::int32_t>(kotodama_drop(system, state, host != nullptr ? host->state : nullptr, id, boss));
    });
    system.hooks.defeat_count_roll.set([&system, &state](bool boss, std::int32_t second) {
        return youkon_drop_grade(system, state, boss, second != 0);
    });
    system.hooks.defeat_count_value.set([&system](std::int32_t grade) { return drop_amount(system, grade); });
    system.hooks.youriki_draw.set([&system, &state](std::int32_t id, unit::unit_t& unit, bool second) {
        return youriki_drop_grade(system, state, id, unit, second);
    });
    system.hooks.last_of_group.set(
        [&system, &state](unit::unit_t& unit) { return unique_family_test(system, state.dp_families, unit); });
}

}  // namespace rothmel::battle
