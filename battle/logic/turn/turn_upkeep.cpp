/*
 * Does the closing work of a step on the shared step context, appending its results to the
 * context's order list. An overdue refresh of the player's surroundings comes first, and a
 * companions-only step or a stopped world ends there. Otherwise a wanderer may arrive, the alert
 * and anacoustic states lose a turn, and reservations age. Arrival reads both states before they
 * are counted down, so a state in its last turn still affects it. The context's refresh state
 * links the parts: an arrival sets it again, and a second refresh follows.
 */
#include "battle/logic/turn/turn_upkeep.h"

#include <cmath>
#include <limits>
#include <memory>

#include "battle/act/actor_orders.h"
#include "battle/act/add_unit_actor.h"
#include "battle/act/hud_orders.h"
#include "battle/logic/turn/turn_step.h"
#include "battle/support/log_entries.h"
#include "battle/support/order_addressing.h"
#include "battle/support/order_makers.h"
#include "battle/support/reservations.h"
#include "battle/support/seed_roles.h"
#include "battle/text/battle_message.h"
#include "battle/unit/player_moves.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit/unit_messages.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kAlertEndedText = 144;
constexpr std::int32_t kAnacousticEndedText = 259;
constexpr std::int32_t kWandererParameter = 4;

// The floor record's arrival rule.
struct arrival_rule_t {
    // Zero or less switches arrivals off for the floor.
    std::int16_t period = 0;
    std::int8_t minimum = 0;
    std::int8_t maximum = 0;
};

arrival_rule_t arrival_rule_of(const info::floorinf_t& floor)
{
    return {floor.arrival_period, floor.min_population, floor.max_population};
}

// Null once the acting unit is gone; the code here then addresses orders to serial 0 or leaves
// them unaddressed.
std::shared_ptr<unit::unit_t> current_actor(const npc_step_context_t& context) { return context.current_actor.lock(); }

// Shared by both states: only the indicator's order and the text differ.
template <class Indicator>
bool count_down_state(npc_step_context_t& context, std::optional<timed_state_t>& slot, std::int32_t text_id)
{
    if (!slot)
        return false;
    // Lowered by one, the state lives on while at least one turn is left.
    if (slot->turns_left > 1) {
        // A slot at 3 goes to 2, then 1, returning false both times; the third call ends the state
        // and returns true.
        --slot->turns_left;
        return false;
    }
    // Emptied before the caller reacts, so the condition refresh that follows already sees the
    // state gone.
    slot.reset();
    const std::shared_ptr<unit::unit_t> actor = current_actor(context);
    const serial_t serial = actor ? actor->serial : 0;
    auto indicator = std::make_shared<Indicator>();
    indicator->show = false;
    address_to_unit(*indicator, serial);
    context.orders->push_back(indicator);
    const log_text_t text = unit::shared_text(bttext_plain_text(text_id, 0).text);
    std::unique_ptr<act::log_t> line = actor ? log_order_unit(serial, text) : make_log_order_single(text);
    context.orders->push_back(unique_to_shared(line));
    return true;
}

// Equal or inverted bounds give the minimum without a draw.
std::int32_t draw_population(std::int32_t minimum, std::int32_t maximum)
{
    return minimum >= maximum ? minimum : draw_in_range(seed_role_t::population, minimum, maximum);
}

// Counts hostile units that are not free targets and have at least 1.0 stored HP; one left with
// 0.5 does not count.
std::int32_t hostile_population(const system_t& battle)
{
    std::int32_t present = 0;
    for (const auto& [serial, unit] : battle.units)
        if (unit && unit::hostile_byte(unit->sides) != 0 && !unit->free_target() && unit->stored_hp() >= 1.0)
            ++present;
    return present;
}

bool arrival_due(const system_t& battle, const arrival_rule_t& rule, bool hasted_player)
{
    const timed_state_t none;
    const timed_state_t& alert = battle.turn_step.alert ? *battle.turn_step.alert : none;
    const timed_state_t& anacoustic = battle.turn_step.anacoustic ? *battle.turn_step.anacoustic : none;
    // The two states' factors add up rather than multiply: 0.5 and 0.25 give 1.75.
    const double factor = 1.0 + alert.arrival_factor + anacoustic.arrival_factor;
    const std::int32_t interval = arrival_interval(rule.period, factor, hasted_player);
    std::uint32_t turn = battle.turn.current;
    // Matches the halved interval. With period 30 and factor 1, a hasted player's interval is 15,
    // and turns 30 and 31 both halve to 15, so both are due.
    if (hasted_player)
        turn /= 2;
    return turn % static_cast<std::uint32_t>(interval) == 0;
}

void enemy_arrival(npc_step_context_t& context)
{
    system_t& battle = *context.system;
    if (!battle.turn_step.arrivals)
        return;
    const info::floorinf_t* floor = find_floor_record(battle.floor_id);
    if (floor == nullptr)
        return;
    const arrival_rule_t rule = arrival_rule_of(*floor);
    if (rule.period <= 0)
        return;
    const std::shared_ptr<unit::player_unit_t> player = battle.active_player();
    if (!arrival_due(battle, rule, player && unit::passive_27_sign(*player) != 0))
        return;
    // Drawn only on a due turn, after the other conditions have passed. A negative draw stops the
    // arrival before the bonuses are added, so they cannot lift it.
    std::int64_t target = draw_population(rule.minimum, rule.maximum);
    if (target < 0)
        return;
    for (const std::optional<timed_state_t>* state : {&battle.turn_step.alert, &battle.turn_step.anacoustic})
        if (*state)
            target += (*state)->population_bonus;
    // The target itself still admits an arrival: with a target of 5, five present hostiles let one
    // more come and six do not. A target pushed below zero by the bonuses counts as 0.
    if (hostile_population(battle) > std::max<std::int64_t>(target, 0))
        return;
    const stratum::horizontal_t anywhere{stratum::kMissing, stratum::kMissing};
    const std::vector<std::shared_ptr<unit::unit_t>> arrived =
        battle.hooks.spawn_wanderers.call_or(std::vector<std::shared_ptr<unit::unit_t>>{}, anywhere, kWandererParameter, 1);
    const std::shared_ptr<unit::unit_t> actor = current_actor(context);
    for (const std::shared_ptr<unit::unit_t>& unit : arrived) {
        if (!unit)
            continue;
        auto order = std::make_shared<act::add_unit_actor_t>(unit);
        address_to_unit(*order, actor ? actor->serial : 0);
        order->entry = 1;
        context.orders->push_back(order);
        // Makes the upkeep refresh the player's surroundings once more, after the new unit's order
        // is in the list.
        context.refresh_state = -1;
    }
}

// The field-wide passives went with the anacoustic state: every unit's condition display again.
void refresh_conditions(npc_step_context_t& context)
{
    // Marks where the refresh starts appending, so that orders already in the list keep their
    // address.
    const std::size_t first = context.orders->size();
    refresh_unit_conditions(*context.system, *context.orders);
    const std::shared_ptr<unit::unit_t> actor = current_actor(context);
    if (!actor)
        return;
    for (std::size_t index = first; index < context.orders->size(); ++index)
        if (auto* order = dynamic_cast<act::toppable_t*>((*context.orders)[index].get()))
            address_to_unit(*order, actor->serial);
}

// Runs when the alert ends. Unlike the population count, it also covers free targets and units
// without HP.
void forget_enemy_footprints(system_t& battle)
{
    for (const auto& [serial, unit] : battle.units)
        if (unit && unit::hostile_byte(unit->sides) != 0)
            unit->ai().history.clear();
}

}  // namespace

// Repeats the player's move onto its own cell with its present sight. The result goes into the
// player's action if there is one and orders are not asked for, otherwise into the order list. The
// context's action pointer must be set when into_orders is false, because it is dereferenced to
// test the slot.
void refresh_player_surroundings(npc_step_context_t& context, bool into_orders)
{
    const std::shared_ptr<unit::player_unit_t> player = context.system->active_player();
    if (!player)
        return;
    const std::int32_t cell = unit::unit_cell(*player);
    const unit::sight_t sight = player->sight();
    if (!into_orders && *context.action)
        unit::move_player_with_value(**context.action, *player, cell, sight, false, true);
    else
        unit::move_player_with_orders(*context.orders, *player, cell, sight, false, true);
}

// Truncates the scaled period and keeps it between 1 and the largest 32-bit value, so it can serve
// as a divisor. Period 25 with factor 1.5 gives 37, or 18 for a hasted player.
std::int32_t arrival_interval(std::int32_t period, double factor, bool hasted_player)
{
    const double scaled = std::trunc(period * factor);
    std::int32_t interval = 1;
    // Tested before the cast, since converting a double beyond the integer's range is undefined.
    if (scaled >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        interval = std::numeric_limits<std::int32_t>::max();
    else if (scaled > 1.0)
        interval = static_cast<std::int32_t>(scaled);
    if (hasted_player)
        interval = std::max(1, interval / 2);
    return interval;
}

// True only on the call that ends the state; an empty slot gives false.
bool count_down_alert(npc_step_context_t& context, std::optional<timed_state_t>& slot)
{
    return count_down_state<act::show_alert_t>(context, slot, kAlertEndedText);
}

bool count_down_anacoustic(npc_step_context_t& context, std::optional<timed_state_t>& slot)
{
    return count_down_state<act::show_anacoustic_t>(context, slot, kAnacousticEndedText);
}

void run_turn_upkeep(npc_step_context_t& context, bool companions_only, bool world_stopped)
{
    system_t& battle = *context.system;
    if (context.refresh_state == -1) {
        refresh_player_surroundings(context, false);
        // Cleared so that the later check responds only to a new arrival.
        context.refresh_state = 0;
    }
    if (companions_only || world_stopped)
        return;
    enemy_arrival(context);
    if (count_down_alert(context, battle.turn_step.alert))
        forget_enemy_footprints(battle);
    if (count_down_anacoustic(context, battle.turn_step.anacoustic))
        refresh_conditions(context);
    act::order_list_t& orders = *context.orders;
    // The expiry hook may append orders of its own; they come before the final refresh.
    age_reservations(battle, [&](const data::reserve_t& record) { battle.hooks.reservation_expired.call(record, orders); });
    if (context.refresh_state == -1) {
        refresh_player_surroundings(context, true);
        context.refresh_state = 0;
    }
}

}  // namespace rothmel::battle::logic
