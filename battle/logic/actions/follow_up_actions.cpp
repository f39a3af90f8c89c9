/*
 * Queues skills to run after the current one and changes the lasting bonuses to maximum HP and TP.
 * The two queueing effects look up a skill row by the id in the first parameter and do nothing
 * when the table lacks it. The vital effect takes its HP change from the row's probability field
 * and its TP change from the first parameter, and adds each to a bonus held in the dungeon record.
 */
#include "battle/logic/actions/follow_up_actions.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "battle/battle_system.h"
#include "battle/logic/actions/party_items.h"
#include "battle/support/order_emission.h"
#include "battle/text/object_names.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kNoValue = static_cast<std::int32_t>(0x80000000u);
constexpr std::int32_t kMaxHpUpLine = 252;
constexpr std::int32_t kMaxHpDownLine = 253;
constexpr std::int32_t kMaxTpUpLine = 254;
constexpr std::int32_t kMaxTpDownLine = 255;

// The first row of the id; null when the table has none.
const info::skillinf_t* queued_skill(std::int32_t id)
{
    const auto [first, last] = skillinf_equal_range(id);
    return first != last ? first : nullptr;
}

template <class T>
T clamp_bonus(T value)
{
    return std::clamp<T>(value, -kVitalBonusLimit, kVitalBonusLimit);
}

// The whole points of the change's size; a change from data may be far past the int32 range.
void push_amount_line(act::action_t& order, std::int32_t id, const unit::unit_t& unit, double amount)
{
    bttext_message_t message = bttext_plain_text(id, 0);
    bttext_put_unit_of(message, unit);
    // The cap must come before the cast, as converting a double outside the int32 range is
    // undefined. A change of -12.7 shows 12, and 5e12 shows 2147483647.
    bttext_put_num(message, static_cast<std::int32_t>(std::min(std::fabs(std::trunc(amount)), double{INT32_MAX})));
    push_line(order, message);
}

}  // namespace

void ensuite_t::global_after_compute(target_list&, std::int32_t)
{
    const info::skillinf_t* skill = queued_skill(effect->params[0]);
    if (skill == nullptr || system == nullptr || !is_player_character(*user->unit))
        return;
    // The flag is worked out before the entry goes in, so it is true just for an entry that finds
    // the queue empty.
    system->ensuite_queue.push_back({skill, system->ensuite_queue.empty()});
}

void handover_t::global_after_compute(target_list&, std::int32_t)
{
    const info::skillinf_t* skill = queued_skill(effect->params[0]);
    // Unlike the other queue, this one does not ask who the user is.
    if (skill == nullptr || system == nullptr)
        return;
    system->push_handover({skill, 0, -1, effect->params[1], 0});
}

bool append_vital_t::is_hit(unit::unit_snapshot_t& target)
{
    if (!is_player_character(*target.unit))
        return false;
    hit_memo[target.unit->serial] = 1;
    return true;
}

bool append_vital_t::compute(subject_ref_t subject, unit::unit_snapshot_t& target)
{
    unit::unit_t& unit = *target.unit;
    const bool object = unit.record != nullptr && (fields::unit_flag_word(*unit.record) & unit::kFlagObject) != 0;
    if (hit_state(*subject) < kHit || unit.stored_hp() < 1.0 || object || !is_player_character(unit))
        return false;
    dungeon_instance().for_update();
    const float hp_change = effect->probability;
    // NaN means no HP change, and less than a whole point is ignored: 0.9 does nothing, while 1.5
    // adds 1.5 to the bonus and shows 1.
    if (!std::isnan(hp_change) && std::trunc(hp_change) != 0.0f)
        change_max_hp(unit, hp_change);
    const std::int32_t tp_change = effect->params[0];
    if (tp_change != kNoValue && tp_change != 0)
        change_max_tp(unit, tp_change);
    return true;
}

void append_vital_t::change_max_hp(unit::unit_t& unit, float change)
{
    // The current HP is stored before the bonus moves; the order at the end reads HP and maximum
    // afresh, after the change.
    unit.set_stored_hp(unit.hp(), true);
    dungeon_t& dungeon = dungeon_instance().for_update();
    set_max_hp_bonus(dungeon, clamp_bonus(max_hp_bonus(dungeon) + change));
    push_amount_line(*order, change > 0.0f ? kMaxHpUpLine : kMaxHpDownLine, unit, change);
    push_show_hp_order(*order, unit, unit.hp(), unit.max_hp(), unit.is_dying() ? 1 : 0, false);
}

void append_vital_t::change_max_tp(unit::unit_t& unit, std::int32_t change)
{
    dungeon_t& dungeon = dungeon_instance().for_update();
    // The sum is taken in 64 bits because the change may be near the int32 limit: 500 + 2147483647
    // would overflow, but here it clamps to 99999 and fits the cast.
    const std::int64_t bonus = clamp_bonus<std::int64_t>(std::int64_t{max_tp_bonus(dungeon)} + change);
    set_max_tp_bonus(dungeon, static_cast<std::int32_t>(bonus));
    push_amount_line(*order, change > 0 ? kMaxTpUpLine : kMaxTpDownLine, unit, change);
}

}  // namespace rothmel::battle::logic
