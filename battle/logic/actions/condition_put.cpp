/*
 * Lays a condition on a unit and settles what follows from it. put_condition works out the
 * duration, adds the entries, and on a change records the putter and removes displaced entries.
 * The turning and hug steps come last because they compare the ids carried before with those
 * carried now, after any removal. The random numbers come from words kept in the dungeon record,
 * so their sequence carries on from one use to the next.
 */
#include "battle/logic/actions/condition_put.h"

#include <algorithm>
#include <limits>

#include "base/random.h"
#include "battle/logic/actions/action_record_ids.h"
#include "battle/logic/actions/attack_damage.h"
#include "battle/logic/actions/unit_moves.h"
#include "battle/logic/controllers.h"
#include "battle/unit/hold.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kPoisonCondition = 0x24000001;
constexpr std::int32_t kTurningCondition = 0x24000006;
constexpr std::int32_t kDoubledCondition = 0x24000008;
constexpr std::uint8_t kNoAdjustments = 0x20;     // byte 50
constexpr std::uint8_t kRemovesUnguarded = 0x10;  // byte 50: entries of the wildcard source go
constexpr std::uint8_t kRemovesSealing = 0x04;    // byte 51
constexpr std::int32_t kWildcardSource = INT32_MIN;
constexpr std::int32_t kSealingSource = 0x24000019;

// Sums are made in 64 bits and clamped here, so an unlimited duration, held as the largest 32-bit
// value, stays there when turns are added instead of wrapping to a negative number.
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

// Picks which of the record's two adjustments applies. Two units with bit 0x01 are favoured;
// otherwise a putter with bit 0x02 needs the target to have it too; for the rest, a target with a
// nonzero hostile byte counts. A putter with just bit 0x01 is therefore also favoured toward a
// hostile target.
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
    // Entries of the wildcard source go only when the target has the guard passive; the listed ids
    // above and the sealing source below do not depend on it.
    if ((fields::condition_flags50(condition) & kRemovesUnguarded) != 0 && target.has_passive(kGuardPassive))
        unit::remove_passives_of(target, kWildcardSource);
    if ((condition.flags & kRemovesSealing) != 0)
        unit::remove_passives_of(target, kSealingSource);
}

bool carried(const std::vector<std::int32_t>& sorted_ids, std::int32_t id) { return std::ranges::binary_search(sorted_ids, id); }

// The dungeon keeps who put the poison (slot 0) or the hug (slot 1) on the player's side.
void remember_putter(const unit::unit_t& putter, const unit::unit_t& target, std::int32_t id)
{
    if (!has_friendly_bit(target, 0x01) || (id != kPoisonCondition && id != kHugCondition))
        return;
    const felling_record_t party{putter.record != nullptr ? putter.record->id : 0,
                                 static_cast<std::uint8_t>(unit::friendly_byte(putter.sides)),
                                 static_cast<std::uint8_t>(unit::hostile_byte(putter.sides))};
    set_felling_record(dungeon_instance().for_update(), id == kPoisonCondition ? 0 : 1, party);
}

// A unit that gained or lost the turning condition is looked at again after the action.
void note_turning_change(unit::unit_t& target, const std::vector<std::int32_t>& before)
{
    // A repeat on a unit that already carries the condition changes nothing here, so the unit is
    // not queued.
    if (carried(before, kTurningCondition) != carried(unit::entry_sources(target), kTurningCondition))
        queue_pending_unit(target.shared_unit());
}

// The putter takes hold of a unit that has just come to carry the hug; its facing toward it.
std::int32_t begin_hug(unit::unit_t& putter, unit::unit_t& target, const std::vector<std::int32_t>& before)
{
    // Returns -1 when no hold begins: the unit already carried the hug, does not carry it now, or
    // is the putter itself.
    if (carried(before, kHugCondition) || !carried(unit::entry_sources(target), kHugCondition) || &putter == &target)
        return -1;
    return unit::make_hold(putter, target)->dir;
}

}  // namespace

// The engine's state is written back after `use` returns, so the next draw of this role continues
// from it. `use` must not draw on the same role through another call, as that progress would be
// overwritten.
void use_seed_word(seed_role_t role, const std::function<void(xorshift32_t& engine)>& use)
{
    std::uint32_t& word = dungeon_instance().for_update().words[seed_position(role)];
    xorshift32_t engine(word);
    use(engine);
    word = engine.x;
}


// A valet busy elsewhere carries a new condition one turn less.
std::int32_t shortened_for_busy_valet(const unit::unit_t& target, std::int32_t turns)
{
    const auto& ai = target.ai_if_made();
    const bool busy = ai != nullptr && ai->valet_busy && dynamic_cast<const unit::valet_unit_t*>(&target) != nullptr;
    // One turn becomes 0, while a duration of 0 or below is left as it is.
    return busy && turns >= 1 ? turns - 1 : turns;
}

std::int32_t condition_duration(const unit::unit_t& putter, const unit::unit_t& target,
                                const info::conditioninf_t& condition, std::int32_t level, std::int32_t duration,
                                std::int32_t bonus)
{
    // An explicit duration skips the table and its draw, but still goes through the adjustments
    // below.
    std::int32_t turns = duration;
    if (turns == kDurationFromTable)
        turns = table_duration(condition, std::clamp(level, 0, 1), static_cast<std::int32_t>(class_index_of(target)));
    // This flag skips the bonus, the relation and the doubling, but not the shortening for a busy
    // valet.
    if ((fields::condition_flags50(condition) & kNoAdjustments) != 0)
        return shortened_for_busy_valet(target, turns);
    if (turns >= 1) {
        // The bonus cannot push the duration below 1: 3 turns with a bonus of -5 give 1. The
        // relation's adjustment follows without that floor, so an adjustment of -1 would then give
        // 0.
        if (bonus != 0)
            turns = std::max(1, saturate(std::int64_t{turns} + bonus));
        turns = saturate(std::int64_t{turns} + fields::condition_adjustment(condition, favoured_relation(putter, target)));
    }
    // Doubling comes after the additions: 3 turns with a bonus of 2 and an adjustment of 1 make 6,
    // then 12, and a busy valet carries 11.
    if (condition.id == kDoubledCondition && !has_friendly_bit(target, 0x01))
        turns = saturate(std::int64_t{turns} * 2);
    return shortened_for_busy_valet(target, turns);
}

condition_change_t put_condition(unit::unit_t& putter, unit::unit_t& target, const info::conditioninf_t& condition,
                                 std::int32_t level, std::int32_t duration, std::int32_t bonus)
{
    const std::int32_t turns = condition_duration(putter, target, condition, level, duration, bonus);
    unit::entries_change_t added = unit::add_passives_of(target, condition.id, turns);
    condition_change_t change;
    change.before = std::move(added.before);
    change.changed = added.changed;
    // When adding changed nothing, the earlier putter stays on record and no other entries are
    // displaced.
    if (change.changed) {
        remember_putter(putter, target, condition.id);
        remove_displaced_entries(target, condition);
    }
    if (condition.id == kTurningCondition)
        note_turning_change(target, change.before);
    if (condition.id == kHugCondition)
        change.hug_direction = begin_hug(putter, target, change.before);
    return change;
}

}  // namespace rothmel::battle::logic
