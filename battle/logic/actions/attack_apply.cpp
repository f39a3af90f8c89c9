// Landing an attack's damage: the HP change with the survival rule of protected units, its
// record for the presentation, the attacked-by mask of an NPC and the damage log lines.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "battle/act/hp_display.h"
#include "battle/logic/actions/attack_action.h"
#include "battle/logic/actions/attack_log_lines.h"
#include "battle/logic/actions/attack_rows.h"
#include "battle/logic/actions/blow_landing.h"
#include "battle/logic/actions/condition_adding.h"
#include "battle/logic/actions/damage_cures.h"
#include "battle/support/order_emission.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kLethalLine = 12;
constexpr std::int32_t kCriticalLine = 13;

// The text is built without a unit or number, for lines that name neither.
log_text_t plain_line(std::int32_t id)
{
    return log_text_t(std::u16string_view(bttext_plain_text(id, 0).text));
}

// Only the unit's latest damage line keeps its flag clear: every earlier one is skipped.
void hand_flag_to(act::show_log_t<4>* line, unit::unit_snapshot_t& damaged)
{
    if (line == nullptr)
        return;
    // The flag is shared with the line already logged, so setting it here reaches back and hides
    // that line. The new line then gets a fresh flag of its own. After three blows on one unit,
    // the first two flags are true and the third is false.
    if (damaged.damage_shown)
        *damaged.damage_shown = true;
    damaged.damage_shown = std::make_shared<bool>(false);
    line->skip_flag = damaged.damage_shown;
}

// A lethal blow gets its own line in place of both the critical and the number line. The critical
// line is given no flag, so a later blow does not hide it the way it hides the number.
void push_damage_lines(act::action_t& order, unit::unit_snapshot_t& damaged, const attack_t::blow_t& blow,
                       std::int64_t shown)
{
    if (blow.lethal) {
        hand_flag_to(push_attack_line(order, plain_line(kLethalLine)), damaged);
        return;
    }
    if (blow.critical)
        push_attack_line(order, plain_line(kCriticalLine));
    // The sign of the recorded HP change picks the wording: above zero reads as a recovery, zero
    // or below as damage.
    const std::int32_t id = shown > 0 ? kRecoveredLine : kDamageLine;
    hand_flag_to(push_attack_line(order, unit_number_line(id, *damaged.unit, shown)), damaged);
}

bool both_quiet(const unit::unit_t& a, const unit::unit_t& b)
{
    // A unit without a record counts as not quiet, so its blows are still told.
    return a.record != nullptr && b.record != nullptr && is_quiet(*a.record) && is_quiet(*b.record);
}

}  // namespace

log_text_t unit_number_line(std::int32_t id, const unit::unit_t& unit, std::int64_t number)
{
    bttext_message_t message = bttext_plain_text(id, 0);
    bttext_put_unit_of(message, unit);
    // The sign is dropped, as the line's wording already tells loss from gain: -150 prints as 150.
    // The cap comes before the cast, so a larger number prints as INT32_MAX and does not wrap.
    bttext_put_num(message, static_cast<std::int32_t>(std::min<std::int64_t>(std::llabs(number), INT32_MAX)));
    bttext_put_col(message, kColourEnd);
    return log_text_t(std::u16string_view(message.text));
}

act::show_log_t<4>* push_attack_line(act::action_t& order, log_text_t text)
{
    // Empty text logs nothing and gives null, so callers must test the result before they attach a
    // flag.
    return text.size() == 0 ? nullptr : &show_log_push_3b(order, text);
}

bool attack_t::apply_damage(act::unit_t& record, unit::unit_snapshot_t& damaged, unit::unit_snapshot_t& attacker,
                            const condition_source_t& source, const blow_t& blow)
{
    unit::unit_t& unit = *damaged.unit;
    // Added before the landing, so the total also counts a blow that then leaves no HP change.
    damaged.damage_total += blow.damage;
    if (!land_blow_hp(record, damaged, *attacker.unit, blow.hp, blow.damage))
        return true;
    // A blow that hurts wakes the target, whose count-down condition then ends with the use,
    // unless the row lets a sleeper sleep on.
    if (blow.damage > 0 && (attack_row_t(*effect).more_flags() & attack_flags::kKeepsSleeping) == 0)
        damaged.wake_up_due = true;
    if (blow.reflected)
        log_no_effect(*this, attacker);
    // Must come before the after-hit routines, whose own lines are meant to follow the damage they
    // answer.
    if (record.hp_change && !both_quiet(*attacker.unit, unit))
        push_damage_lines(*order, damaged, blow, act::hp_change_amount(*record.hp_change));
    log_pending_lines(*order, damaged);
    const landing_t landing{record, damaged, attacker, source, blow};
    add_hurt_events(landing);
    cure_conditions_on_damage(*order, damaged, effect);
    // Cooperative rows skip the drains and the counter. The counter runs before the HP drain, so
    // the drain adds to the HP the counter left. A reflected blow is not countered.
    if ((attack_row_t(*effect).extra_flags() & attack_flags::kCooperative) == 0) {
        drain_tp(landing);
        if (!blow.reflected)
            counter_attack(landing);
        drain_hp(landing);
    }
    note_transformation(landing);
    queue_hp_threshold_reaction(landing);
    queue_hit_count_reaction(landing);
    return true;
}

}  // namespace rothmel::battle::logic
