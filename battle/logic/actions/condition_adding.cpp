/*
 * Carries one condition through to a target and tells the order about it. add_condition_to_target
 * puts the condition, then uses the returned change to keep the marks of the skill use and the NPC
 * controller, push the log lines, begin a hold and hand over to present_condition_change for the
 * facing and display. The list of ids carried before the put runs through these steps, since it
 * separates a condition that takes hold anew from one that was already there. add_condition_plain
 * is the short way in for callers without lines of their own.
 */
#include "battle/logic/actions/condition_adding.h"

#include <algorithm>
#include <set>

#include "battle/act/actor_suborders.h"
#include "battle/logic/actions/action_record_ids.h"
#include "battle/logic/actions/condition_item_guard.h"
#include "battle/logic/actions/condition_landing.h"
#include "battle/logic/actions/condition_put.h"
#include "battle/logic/actions/unit_moves.h"
#include "battle/logic/controllers.h"
#include "battle/support/order_emission.h"
#include "battle/support/seed_roles.h"
#include "battle/text/battle_message.h"
#include "battle/text/battle_texts.h"
#include "battle/text/object_names.h"
#include "battle/unit/condition_bindings.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/turn_end_hooks.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_display_orders.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit/unit_messages.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kTurningCondition = 0x24000006;
constexpr std::uint8_t kBadCondition = 0x10;   // byte 51
constexpr std::uint8_t kSecondMark = 0x02;     // byte 52
constexpr std::int32_t kNoDirection = 7;
constexpr std::int32_t kCounterResetCondition = 0x24000008;
constexpr std::int32_t kFlagCondition = 0x24000009;
constexpr std::int32_t kNoEffectNamed = 193;
constexpr std::int32_t kNoEffectPlain = 194;

// A direction 0..6 from the facing word; the unit's own facing is taken as 7.
std::int32_t drawn_facing(std::int32_t current)
{
    // Seven draws cover the seven facings other than the current one. With a current facing of 3,
    // a draw of 3 becomes 7 and the rest stand; with 7, no draw can match. The unit therefore
    // never keeps its facing.
    const std::int32_t drawn = draw_in_range(seed_role_t::facing, 0, 6);
    return drawn == current ? kNoDirection : drawn;
}

void push_line(act::action_t& order, condition_line_t& line)
{
    if (line.text.empty())
        return;
    show_log_push_3(order, unit::shared_text(line.text));
    // An emptied line is skipped by the test above, so handing the same line in again logs
    // nothing.
    line.text.clear();
}

void mark_added(action_t& action, unit::unit_snapshot_t& target, const info::conditioninf_t& condition)
{
    if (condition.id == kHugCondition)
        action.user->hug_started = true;
    // The smallest bad id is kept, with 0 standing for none yet, while the count takes in each
    // one: ids 30, 12 and 20 leave id 12 and a count of 3.
    if ((condition.flags & kBadCondition) != 0) {
        if (target.bad_condition_id == 0 || target.bad_condition_id > condition.id)
            target.bad_condition_id = condition.id;
        ++target.bad_condition_count;
    }
    if ((fields::condition_flags52(condition) & kSecondMark) != 0)
        target.second_condition_mark = true;
}

// Player, else valet, else any other unit.
std::uint32_t unit_class(const unit::unit_t& unit)
{
    // The player bit wins when both are set: a side byte of 3 gives 1, 2 gives 2 and 4 gives 0.
    const std::uint32_t side = unit::friendly_byte(unit.sides);
    return (side & 0x01) != 0 ? 0x01 : side & 0x02;
}

// The NPC controller's marks of the two conditions that take hold anew.
void note_npc_conditions(const unit::unit_t& putter, unit::unit_t& target, const info::conditioninf_t& condition,
                         const std::vector<std::int32_t>& before)
{
    const std::int32_t id = condition.id;  // the table record is packed
    // Renewing a condition the NPC already had changes no mark, and neither does a put that left
    // it without the condition.
    if (dynamic_cast<unit::npc_unit_t*>(&target) == nullptr || std::ranges::find(before, id) != before.end() ||
        !carries_condition(target, id))
        return;
    if (id == kCounterResetCondition)
        target.ai().condition_count = 0;
    else if (id == kFlagCondition && unit_class(putter) == unit_class(target))
        target.ai().condition_flag = true;
}

// Null when the order holds no record of the unit; present_hug chooses its way of recording the
// move by that.
act::subject_t* subject_record_of(act::action_t& order, const unit::unit_t& unit)
{
    const auto number = static_cast<std::int32_t>(unit.serial);
    for (act::subject_t& subject : order.targets)
        if (subject.unit == number)
            return &subject;
    return nullptr;
}

// A unit that followed its holder takes its new cells in the order's records of it.
void note_follower_moved(act::action_t& order, unit::unit_t& follower)
{
    // The order may hold several records of one unit, and its user may be the follower too, so the
    // search doesn't stop at the first match.
    const auto number = static_cast<std::int32_t>(follower.serial);
    for (act::subject_t& subject : order.targets)
        if (subject.unit == number)
            subject.cells2 = follower.area();
    if (order.user.unit == number)
        order.user.cells2 = follower.area();
    queue_pending_unit(follower.shared_unit());
}

// The user turns to the unit it has just taken hold of, and the order shows the hold begin.
void present_hug(action_t& action, unit::unit_snapshot_t& target, std::int32_t direction)
{
    unit::unit_t& user = *action.user->unit;
    act::action_t& order = *action.order;
    // The facing is written before the hold is updated, so update_hold_after_move already works
    // with the new direction. The order's own copy of the facing is set further down.
    user.dir = direction;
    if (subject_record_of(order, *target.unit) != nullptr)
        update_hold_after_move(user, [&](unit::unit_t& follower, const stratum::both_edge_t&) {
            note_follower_moved(order, follower);
        });
    else
        order.user.cells2 = user.area();
    order.user.facing = direction;
    append_suborder(order, std::make_unique<act::begin_hug_so>(static_cast<std::int32_t>(target.unit->serial),
                                                                 static_cast<std::int32_t>(user.serial), false));
}

}  // namespace

void show_unit_conditions(act::action_t& order, unit::unit_snapshot_t& target)
{
    // The mark is cleared as the refresh is queued; a later change sets it again through
    // present_condition_change.
    target.conditions_changed = false;
    unit::push_condition_display_so(order, *target.unit, 0);
}

void present_condition_change(act::action_t& order, std::optional<subject_ref_t> subject,
                              unit::unit_snapshot_t& target, const info::conditioninf_t& condition,
                              const std::vector<std::int32_t>& before, bool force)
{
    unit::unit_t& unit = *target.unit;
    // A copy: table records are packed, so their fields may not be bound to references.
    const std::int32_t id = condition.id;
    const bool has = carries_condition(unit, id);
    // The binary search needs `before` in ascending order; an unsorted list could make a carried
    // condition look new. An empty list is valid and makes each condition the unit now has count
    // as new.
    const bool carried = std::ranges::binary_search(before, id);
    if (id == kTurningCondition && has && !carried) {
        unit.dir = drawn_facing(unit.dir);
        if (subject)
            turn_dir(**subject) = unit.dir;
    }
    // Collects the ids that the condition's own line already accounts for, namely the condition
    // and up to three that it removes, and passes them to apply_condition as silent. Without a
    // line the set stays empty.
    unit::silent_ids_t shown;
    if (has) {
        condition_line_t line = condition_log_line(condition, unit, force, has, carried);
        if (!line.text.empty()) {
            push_line(order, line);
            shown.insert(id);
            for (int i = 0; i < 3; ++i)
                if (const std::int32_t removed = fields::condition_removed_id(condition, i); removed != 0)
                    shown.insert(removed);
        }
    }
    // Set even when the put changed nothing, so a refused or renewed condition also asks for a
    // fresh display.
    target.conditions_changed = true;
    unit::apply_condition(order, unit, before, unit::entry_sources(unit), shown, 0, 0);
}

condition_added_t add_condition_to_target(action_t& action, std::optional<subject_ref_t> subject, unit::unit_snapshot_t& target,
                                          const info::conditioninf_t& condition, std::int32_t level,
                                          std::int32_t duration, std::int32_t bonus, bool force,
                                          condition_line_t& first_line, condition_line_t& second_line)
{
    // On a unit of the player's side this condition is never put: it wears down weapons instead,
    // and `added` then tells whether that had an effect. Neither log line is pushed on this path,
    // so the caller's texts stay filled.
    if (condition.id == kItemGuardCondition && (unit::friendly_byte(target.unit->sides) & unit::kPlayerSide) != 0) {
        const bool worn_down = wear_down_weapons(*action.order, *target.unit);
        if (worn_down)
            target.reacted = 1;
        return {true, worn_down};
    }
    const condition_change_t change =
        put_condition(*action.user->unit, *target.unit, condition, level, duration, bonus);
    // These marks belong to the skill use and count real changes only, so a put without effect
    // must not reach them.
    if (change.changed)
        mark_added(action, target, condition);
    note_npc_conditions(*action.user->unit, *target.unit, condition, change.before);
    push_line(*action.order, first_line);
    if (change.changed)
        push_line(*action.order, second_line);
    // A direction of -1 means that no hold began. The hold is shown before the condition's own
    // line and display, which follow in the next call.
    if (change.hug_direction != -1)
        present_hug(action, target, change.hug_direction);
    present_condition_change(*action.order, subject, target, condition, change.before, force);
    if (change.changed)
        target.reacted = 1;
    return {true, change.changed};
}

void log_no_effect(action_t& action, unit::unit_snapshot_t& target)
{
    // Told only of a unit the player can see: a line about someone off screen means nothing.
    if (!unit::camera_shows_point_hook.call_or(false, stratum::rect_center(target.unit->area())))
        return;
    // The text table decides the wording: a skill with a name takes the message with two slots,
    // filled skill first and unit second, while a nameless one takes the message with the unit
    // alone.
    const std::int32_t skill = action.effect->id;
    const bool named = bttext_wide_text(bttext_get(1, skill)).size() != 0;
    bttext_message_t message = bttext_plain_text(named ? kNoEffectNamed : kNoEffectPlain, 0);
    if (named)
        bttext_put_skill(message, skill);
    bttext_put_unit_of(message, *target.unit);
    if (!message.text.empty())
        show_log_push_2_shared(*action.order, unit::shared_text(message.text));
}

bool add_condition_plain(action_t& action, std::optional<subject_ref_t> subject, unit::unit_snapshot_t& target,
                         const info::conditioninf_t& condition, std::int32_t duration, std::int32_t bonus, bool force)
{
    // Two separate empty lines are needed because the call takes both by reference and may clear
    // them.
    condition_line_t none;
    condition_line_t also_none;
    // `added` is returned and not `done`, which is true on either path and would tell the caller
    // nothing.
    return add_condition_to_target(action, subject, target, condition, 0, duration, bonus, force, none, also_none).added;
}

}  // namespace rothmel::battle::logic
