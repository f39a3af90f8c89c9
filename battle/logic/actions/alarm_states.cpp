/*
 * Starts, renews and ends the floor-wide states and judges for the AI whether doing so is
 * worthwhile. The before hooks write the state into the battle system, then append the indicator
 * and any text line to the order. Alert and anacoustic reach their slot, texts and indicator
 * through the traits object, so the shared bodies never name a state; the loss has its own body
 * and a plain turn count. The AI tests read the same slots, which is how a running state stops
 * enemies from calling for it again.
 */
#include "battle/logic/actions/alarm_states.h"

#include <algorithm>
#include <memory>

#include "battle/act/hud_suborders.h"
#include "battle/logic/actions/ai_target_tests.h"
#include "battle/logic/actions/floor_use_rules.h"
#include "battle/logic/actions/unit_moves.h"
#include "battle/support/order_emission.h"
#include "battle/support/order_makers.h"
#include "battle/support/unit_geometry.h"
#include "battle/text/object_names.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::logic {

namespace {

// Value of the row's third parameter word that selects the traits' own text; any other value is
// itself used as the text id.
constexpr std::int32_t kTraitsText = static_cast<std::int32_t>(0x80000000u);
constexpr std::int32_t kLossBegins = 196;
constexpr std::int32_t kLossRenewed = 195;
constexpr std::uint32_t kSecondHostility = 0x02u;

// Returns a reference, so the answer for a unit without an owner needs a static empty slot; a
// local one would dangle. The cast to const picks the read-only overload of state_slot.
const std::optional<timed_state_t>& slot_of(const alert_like_traits_t& traits, const unit::unit_t& actor)
{
    static const std::optional<timed_state_t> none;
    return actor.owner != nullptr ? traits.state_slot(static_cast<const system_t&>(*actor.owner)) : none;
}

// Good only while the state is not running, when both units agree on standing on a kind-5 object
// or not, and when the actor perceives the candidate. A unit without an owner gives not good.
std::int32_t state_ai_test(const alert_like_traits_t& traits, unit::unit_t& actor, unit::unit_t& candidate)
{
    if (slot_of(traits, actor))
        return kAiNotGood;
    if (actor.owner == nullptr || candidate.owner == nullptr ||
        unit_on_kind5_object(*actor.owner, actor.area()) != unit_on_kind5_object(*candidate.owner, candidate.area()))
        return kAiNotGood;
    return perceives_opponent(actor, candidate) ? kAiGood : kAiNotGood;
}

// Only units with a friendly bit want the state ended, and only while it runs. The candidate plays
// no part, so every unit the row admits gets the same answer.
std::int32_t end_state_ai_test(const alert_like_traits_t& traits, const unit::unit_t& actor)
{
    if (unit::friendly_byte(actor.sides) == 0)
        return kAiNotGood;
    return slot_of(traits, actor) ? kAiGood : kAiNotGood;
}

}  // namespace

std::optional<timed_state_t>& alert_traits_t::state_slot(system_t& system) const { return system.turn_step.alert; }

const std::optional<timed_state_t>& alert_traits_t::state_slot(const system_t& system) const
{
    return system.turn_step.alert;
}

void alert_traits_t::push_indicator(act::action_t& order, bool shown) const
{
    append_suborder(order, std::make_unique<act::show_alert_so>(shown));
}

std::optional<timed_state_t>& anacoustic_traits_t::state_slot(system_t& system) const
{
    return system.turn_step.anacoustic;
}

const std::optional<timed_state_t>& anacoustic_traits_t::state_slot(const system_t& system) const
{
    return system.turn_step.anacoustic;
}

void anacoustic_traits_t::push_indicator(act::action_t& order, bool shown) const
{
    append_suborder(order, std::make_unique<act::show_anacoustic_so>(shown));
}

const alert_traits_t& alert_traits()
{
    static const alert_traits_t traits;
    return traits;
}

const anacoustic_traits_t& anacoustic_traits()
{
    static const anacoustic_traits_t traits;
    return traits;
}

// Both early exits come before any change, so a refused use leaves the slot and the order as they
// were.
bool alert_like_t::global_before_compute(target_list&)
{
    if (trap_use_without_targets(skill_use) || system == nullptr)
        return false;
    const std::int32_t custom = param_word(2);
    std::optional<timed_state_t>& slot = traits->state_slot(*system);
    std::int32_t text_id = custom;
    if (slot) {
        // Renewal never shortens the state: 3 turns left with a parameter of 5 become 5, while 8
        // stay 8. The arrival factor and population bonus are replaced either way, even when the
        // new use is the shorter one.
        slot->turns_left = std::max(slot->turns_left, param_word(0));
        slot->arrival_factor = param_float(5);
        slot->population_bonus = param_word(1);
        if (custom == kTraitsText)
            text_id = traits->text_renew();
    } else {
        slot = timed_state_t{param_word(0), param_float(5), param_word(1)};
        if (custom == kTraitsText)
            text_id = traits->text_begin();
    }
    traits->push_indicator(*order, true);
    push_kind4_line(*order, bttext_plain_text(text_id, 0));
    note_player_trap_use(*order, skill_use, *user->unit);
    return true;
}

bool anacoustic_t::global_before_compute(target_list& targets)
{
    const bool changed = alert_like_t::global_before_compute(targets);
    // Must follow the base call, so that the refresh works with the slot as just written. It also
    // runs when the base refused the use, provided there is a system.
    if (system != nullptr)
        refresh_unit_conditions(*system, *order);
    return changed;
}

// Renews like the alert by keeping the longer count, but takes its text from the two fixed ids
// rather than from the row, and puts the user's unit into the message.
bool loss_t::global_before_compute(target_list&)
{
    if (trap_use_without_targets(skill_use) || system == nullptr)
        return false;
    std::optional<std::int32_t>& loss = system->field_conditions.loss;
    std::int32_t text_id = kLossBegins;
    if (loss) {
        loss = std::max(*loss, param_word(0));
        text_id = kLossRenewed;
    } else {
        loss = param_word(0);
    }
    bttext_message_t message = bttext_plain_text(text_id, 0);
    bttext_put_unit_of(message, *user->unit);
    append_suborder(*order, std::make_unique<act::show_loss_so>(true));
    push_kind4_line(*order, message);
    note_player_trap_use(*order, skill_use, *user->unit);
    return true;
}

bool dealert_like_t::global_before_compute(target_list&)
{
    if (system == nullptr)
        return false;
    std::optional<timed_state_t>& slot = traits->state_slot(*system);
    // With no state running there is nothing to hide, so no indicator order is pushed and the
    // result is false.
    if (!slot)
        return false;
    slot.reset();
    traits->push_indicator(*order, false);
    return true;
}

bool deanacoustic_t::global_before_compute(target_list& targets)
{
    const bool ended = dealert_like_t::global_before_compute(targets);
    // The refresh comes after the slot is cleared and does not depend on whether a state was there
    // to end.
    if (system != nullptr)
        refresh_unit_conditions(*system, *order);
    return ended;
}

bool perceives_opponent(const unit::unit_t& actor, unit::unit_t& candidate)
{
    // Any friendly bit on the actor or any hostile bit on the candidate rules the pair out before
    // distance is looked at.
    if (unit::friendly_byte(actor.sides) != 0 || candidate.excluded_as_enemy() ||
        unit::hostile_byte(candidate.sides) != 0)
        return false;
    return (unit::hostile_byte(actor.sides) & kSecondHostility) != 0 || areas_adjacent(actor.area(), candidate.area());
}

std::int32_t alert_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t&, std::int32_t)
{
    return state_ai_test(alert_traits(), actor, candidate);
}

std::int32_t anacoustic_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t&, std::int32_t)
{
    return state_ai_test(anacoustic_traits(), actor, candidate);
}

std::int32_t dealert_ai_test(unit::unit_t& actor, unit::unit_t&, const info::skillinf_t&, std::int32_t)
{
    return end_state_ai_test(alert_traits(), actor);
}

std::int32_t deanacoustic_ai_test(unit::unit_t& actor, unit::unit_t&, const info::skillinf_t&, std::int32_t)
{
    return end_state_ai_test(anacoustic_traits(), actor);
}

// Applies the conditions of perceives_opponent without the kind-5 object check. An actor without
// an owner counts as having no loss running, so here it can still answer good, unlike in
// state_ai_test.
std::int32_t loss_ai_test(unit::unit_t& actor, unit::unit_t& candidate, const info::skillinf_t&, std::int32_t)
{
    if ((actor.owner != nullptr && actor.owner->field_conditions.loss) || unit::friendly_byte(actor.sides) != 0 ||
        candidate.excluded_as_enemy() || unit::hostile_byte(candidate.sides) != 0)
        return kAiNotGood;
    if ((unit::hostile_byte(actor.sides) & kSecondHostility) != 0)
        return kAiGood;
    return areas_adjacent(actor.area(), candidate.area()) ? kAiGood : kAiNotGood;
}

}  // namespace rothmel::battle::logic
