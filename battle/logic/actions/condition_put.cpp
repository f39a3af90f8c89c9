#include "battle/logic/actions/condition_put.h"

#include <algorithm>
#include <limits>

#include "base/random.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_entries.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kDoubledCondition = 0x24000008;
constexpr std::uint8_t kNoAdjustments = 0x20;     // byte 50
constexpr std::uint8_t kRemovesUnguarded = 0x10;  // byte 50: entries of the wildcard source go
constexpr std::uint8_t kRemovesSealing = 0x04;    // byte 51
constexpr std::int32_t kGuardPassive = 38;
constexpr std::int32_t kWildcardSource = INT32_MIN;
constexpr std::int32_t kSealingSource = 0x24000019;

std::int32_t saturate(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int32_t table_bound(const info::conditioninf_t& condition, std::int32_t level, std::int32_t side, int bound)
{
    const std::int16_t value = fields::condition_duration_bound(condition, level, side, bound);
    return value == kUnlimitedBound ? std::numeric_limits<std::int32_t>::max() : value;
}

// A draw in [lo, hi] on the duration word; none when the bounds are equal.
std::int32_t table_duration(const info::conditioninf_t& condition, std::int32_t level, std::int32_t side)
{
    const std::int32_t lo = table_bound(condition, level, side, 0);
    const std::int32_t hi = table_bound(condition, level, side, 1);
    return lo == hi ? lo : draw_in_range(seed_role_t::duration, lo, hi);
}

bool has_friendly_bit(const unit::unit_t& unit, std::uint32_t bit) { return (unit::friendly_byte(unit.sides) & bit) != 0; }

bool favoured_relation(const unit::unit_t& putter, const unit::unit_t& target)
{
    if (has_friendly_bit(putter, 0x01) && has_friendly_bit(target, 0x01))
        return true;
    if (has_friendly_bit(putter, 0x02))
        return has_friendly_bit(target, 0x02);
    return unit::hostile_byte(target.sides) != 0;
}

void remove_displaced_entries(unit::unit_t& target, const info::conditioninf_t& condition)
{
    for (int i = 0; i < 3; ++i)
        if (const std::int32_t id = fields::condition_removed_id(condition, i); id != 0)
            unit::remove_passives_of(target, id);
    if ((fields::condition_flags50(condition) & kRemovesUnguarded) != 0 && target.has_passive(kGuardPassive))
        unit::remove_passives_of(target, kWildcardSource);
    if ((condition.flags & kRemovesSealing) != 0)
        unit::remove_passives_of(target, kSealingSource);
}

}  // namespace

std::int32_t draw_in_range(seed_role_t role, std::int32_t lo, std::int32_t hi)
{
    if (lo >= hi)
        return lo;
    std::uint32_t& word = dungeon_instance().for_update().words[seed_position(role)];
    xorshift32_t engine(word);
    const std::int32_t drawn = random_in_range(engine, int_range_t{lo, hi});
    word = engine.x;
    return drawn;
}

std::int32_t side_index(const unit::unit_t& unit)
{
    const std::uint32_t hostile = unit::hostile_byte(unit.sides);
    if ((hostile & 0x02u) != 0)
        return 2;
    return hostile != 0 ? 1 : 0;
}

std::int32_t condition_duration(const unit::unit_t& putter, const unit::unit_t& target,
                                const info::conditioninf_t& condition, std::int32_t level, std::int32_t duration,
                                std::int32_t bonus)
{
    std::int32_t turns = duration;
    if (turns == kDurationFromTable)
        turns = table_duration(condition, std::clamp(level, 0, 1), side_index(target));
    if ((fields::condition_flags50(condition) & kNoAdjustments) != 0)
        return turns;
    if (turns >= 1) {
        if (bonus != 0)
            turns = std::max(1, saturate(std::int64_t{turns} + bonus));
        turns = saturate(std::int64_t{turns} + fields::condition_adjustment(condition, favoured_relation(putter, target)));
    }
    if (condition.id == kDoubledCondition && !has_friendly_bit(target, 0x01))
        turns = saturate(std::int64_t{turns} * 2);
    return turns;
}

condition_change_t put_condition(unit::unit_t& putter, unit::unit_t& target, const info::conditioninf_t& condition,
                                 std::int32_t level, std::int32_t duration, std::int32_t bonus)
{
    const std::int32_t turns = condition_duration(putter, target, condition, level, duration, bonus);
    unit::entries_change_t added = unit::add_passives_of(target, condition.id, turns);
    condition_change_t change;
    change.before = std::move(added.before);
    change.changed = added.changed;
    if (change.changed)
        remove_displaced_entries(target, condition);
    return change;
}

}  // namespace rothmel::battle::logic
