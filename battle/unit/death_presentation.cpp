/*
 * Turns the outcome of a defeat into log lines and presentation orders, for two destinations: a
 * shared order list, or the action being recorded. Each destination has a set of callbacks that
 * death_core calls as it settles the rewards, so the lines come out in the order the core reports
 * them. The wording is built by the same helpers for both, which keeps the two in step. An enemy
 * taken out alive bypasses the core: its rewards are worked out and shown directly here. The
 * callbacks hold references to their destination, so they must not outlive it.
 */
#include "battle/unit/death_presentation.h"

#include <algorithm>
#include <utility>

#include "battle/act/hud_suborders.h"
#include "battle/battle_system.h"
#include "battle/btConfig.h"
#include "battle/support/order_addressing.h"
#include "battle/support/order_emission.h"
#include "battle/support/order_makers.h"
#include "battle/text/battle_message.h"
#include "battle/text/object_names.h"
#include "battle/unit/dp_gauge.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/field_effect_ends.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit_messages.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle::unit {


namespace {

constexpr std::int32_t kExpText = 20;
// Used when the player gains experience from a removal; that line names the removed unit, where
// text 20 names the gainer.
constexpr std::int32_t kRemovalExpText = 177;
constexpr std::int32_t kYourikiText = 198;
constexpr std::int32_t kMoneyText = 219;
constexpr std::int32_t kConditionsLaidText = 229;
constexpr double kDropActorDelay = 0.1;
// Drops of a removal are attached with this longer delay, drops of a death with the one above.
constexpr double kRemovalActorDelay = 0.25;

// The caller picks whose name fills the text: the gainer for ordinary experience, the unit that
// fell for money.
log_text_t unit_amount_line(std::int32_t text, const unit_t& named, std::int32_t amount)
{
    bttext_message_t message = bttext_plain_text(text, 0);
    bttext_put_unit_of(message, named);
    bttext_put_num(message, amount);
    return shared_text(message.text);
}

// Takes a race number instead of a unit, because youriki is credited to a kind of companion that
// may have no unit on the floor.
log_text_t race_amount_line(std::int32_t race, std::int32_t amount)
{
    bttext_message_t message = bttext_plain_text(kYourikiText, 0);
    bttext_put_unit(message, race);
    bttext_put_num(message, amount);
    return shared_text(message.text);
}

log_text_t condition_line(const system_t& system, const unit_t& receiver, const info::conditioninf_t& condition,
                          const std::vector<std::int32_t>& before, const std::vector<std::int32_t>& after)
{
    // Both id lists must be sorted, or these searches give wrong answers. With before {3, 7} and
    // after {3, 7, 9}, condition 9 is in the second list only, so it is newly laid.
    const bool in_after = std::binary_search(after.begin(), after.end(), condition.id);
    const bool in_before = std::binary_search(before.begin(), before.end(), condition.id);
    // The fallback is an empty text, which both callers take to mean that the condition gets no
    // line.
    return shared_text(system.hooks.condition_log_text.call_or(std::u16string{}, receiver, condition, before, after,
                                                               in_after, in_before));
}

// The token is only borrowed here, so a caller that hands it on to a discard must attach the actor
// first.
void attach_drop_actor(system_t& system, const std::shared_ptr<litem_t>& item,
                       const std::shared_ptr<driver::has_push_t>& queue, const std::shared_ptr<void>& token,
                       double delay)
{
    system.actors.attach_object_actor.call(queue, *item, token, delay);
}

}  // namespace

std::unique_ptr<act::log_t> make_unit_log(const unit_t& unit, const log_text_t& text)
{
    std::unique_ptr<act::log_t> line = log_order_unit(unit.serial, text);
    set_order_flags(*line, false, false);
    return line;
}

// The token is moved into the discard, leaving the caller without it.
std::unique_ptr<act::discard_t> make_drop_discard(const unit_t& unit, std::shared_ptr<void> token)
{
    std::unique_ptr<act::discard_t> discard = make_discard(unit.serial, std::move(token));
    set_order_flags(*discard, false, false);
    return discard;
}

// `addressed` changes only whom the order is addressed to; its target is the unit in both cases.
// Sides and cells are read at the moment of the call, so the order shows the unit as it stands
// after whatever has been settled before.
std::shared_ptr<act::dead_to_hide_t> make_dead_to_hide(const unit_t& unit, bool addressed, std::int32_t hide_value)
{
    auto order = std::make_shared<act::dead_to_hide_t>();
    if (addressed)
        address_to_unit(*order, unit.serial);
    else
        address_to_none(*order);
    order->target = order_id(unit);
    // A unit without a record is given id 0.
    order->sub_id = unit.record != nullptr ? unit.record->id : 0;
    order->cells = unit.area();
    order->marked = friendly_byte(unit.sides) != 0;
    order->result_flag = (hostile_byte(unit.sides) & kSummonedSide) != 0;
    order->vanish = false;
    order->kind = hide_value;
    return order;
}

// The returned callbacks keep references to `orders` and `system` and a plain pointer to
// `partner`, so use them only while all three live. The experience, youriki, money and DP
// callbacks append nothing for an amount of exactly 0.
death_hooks_t bind_death_to_orders(act::order_list_t& orders, system_t& system, unit_t* partner, bool died)
{
    return death_hooks_t{
        [&orders, partner](unit_t& gainer, unit_t& defeated, std::int32_t amount) {
            if (amount != 0)
                orders.push_back(make_unit_log_shared(defeated, partner, unit_amount_line(kExpText, gainer, amount)));
        },
        [&orders, partner](std::int32_t race, unit_t& defeated, std::int32_t points) {
            if (points != 0)
                orders.push_back(make_unit_log_shared(defeated, partner, race_amount_line(race, points)));
        },
        [&orders, partner](unit_t& defeated, std::int32_t money) {
            // The money line names the defeated unit, since this callback is told of no receiver.
            if (money != 0)
                orders.push_back(make_unit_log_shared(defeated, partner, unit_amount_line(kMoneyText, defeated, money)));
        },
        [&orders, &system, partner](std::int32_t dp) {
            if (dp == 0)
                return;
            // DP belongs to the active player's gauge, so without such a player no order is added.
            if (const auto player = system.active_player())
                change_dp_in_orders(orders, *player, dp, partner);
        },
        [&orders, partner](unit_t& gainer, unit_t& defeated, const level_change_t& result, std::int32_t old_level,
                           bool first) { push_level_change(orders, gainer, defeated, result, partner, old_level, first); },
        [&orders, &system](unit_t& dying, const std::shared_ptr<litem_t>& item,
                           const std::shared_ptr<driver::has_push_t>& queue, std::shared_ptr<void>&& token) {
            // The actor needs the token before the next line moves it into the discard; swapped,
            // it would be attached with an empty pointer.
            attach_drop_actor(system, item, queue, token, kDropActorDelay);
            std::unique_ptr<act::discard_t> discard = make_drop_discard(dying, std::move(token));
            orders.push_back(unique_to_shared(discard));
        },
        [&orders, &system](unit_t& dying, unit_t& receiver, const death_conditions_t& conditions,
                           const std::vector<std::int32_t>& before, const std::vector<std::int32_t>& after) {
            present_death_conditions(orders, system, dying, receiver, conditions, before, after);
        },
        [&orders, &system, partner, died] { push_show_dark(system, orders, partner, died); },
    };
}

// The counterpart for a recorded action. Its log suborders carry no unit address, so the defeated
// unit goes unused in several callbacks and there is no partner. `position` is copied into the
// level callback, the only one that needs it.
death_hooks_t bind_death_to_action(act::action_t& action, system_t& system,
                                   std::optional<stratum::horizontal_t> position)
{
    return death_hooks_t{
        [&action](unit_t& gainer, unit_t&, std::int32_t amount) {
            if (amount != 0)
                push_show_log_shared<8>(action, unit_amount_line(kExpText, gainer, amount));
        },
        [&action](std::int32_t race, unit_t&, std::int32_t points) {
            if (points != 0)
                push_show_log_shared<8>(action, race_amount_line(race, points));
        },
        [&action](unit_t& defeated, std::int32_t money) {
            if (money != 0)
                push_show_log_shared<8>(action, unit_amount_line(kMoneyText, defeated, money));
        },
        [&action, &system](std::int32_t dp) {
            if (dp != 0)
                change_dp_in_action(action, system, dp);
        },
        [&action, position](unit_t& gainer, unit_t&, const level_change_t& result, std::int32_t old_level,
                            bool first) { present_level_change(action, gainer, result, old_level, first, position); },
        [&action, &system](unit_t&, const std::shared_ptr<litem_t>& item,
                           const std::shared_ptr<driver::has_push_t>& queue, std::shared_ptr<void>&& token) {
            // Attach first, then give the token away, as in the order list version.
            attach_drop_actor(system, item, queue, token, kDropActorDelay);
            append_suborder(action, std::make_unique<act::discard_object_t<7>>(std::move(token)));
        },
        [&action, &system](unit_t& dying, unit_t& receiver, const death_conditions_t& conditions,
                           const std::vector<std::int32_t>& before, const std::vector<std::int32_t>& after) {
            present_death_conditions_in_action(action, system, dying, receiver, conditions, before, after);
        },
        [&action, &system] { push_show_dark_so(system, action); },
    };
}

void process_unit_death(act::order_list_t& orders, unit_t* killer, unit_t& unit, std::int32_t reason,
                        unit_t* partner, std::int32_t hide_value, bool died)
{
    // This reference keeps the unit alive through death_core, which may let go of it elsewhere;
    // the hide order below still reads its sides, cells and record.
    const std::shared_ptr<unit_t> kept = unit.shared_unit();
    death_core(killer, unit, nullptr, reason, bind_death_to_orders(orders, *unit.owner, partner, died));
    // Added last, so the hiding follows the rewards and drops in the list. With `died` false,
    // reason 6 still addresses the unit, while reason 0 addresses nobody.
    orders.push_back(make_dead_to_hide(unit, died || reason == kDeathVanish, hide_value));
}

// Adds no hide order of its own; hiding the enemy is left to the caller. `enemy.owner` must be
// set, because it is dereferenced without a test.
void present_enemy_death(act::action_t& action, unit_t* killer, unit_t& enemy, const info::skillinf_t* skill,
                         std::int32_t reason, std::optional<stratum::horizontal_t> position)
{
    // Holds the enemy for the whole call, so the callbacks can go on naming it.
    const std::shared_ptr<unit_t> kept = enemy.shared_unit();
    death_core(killer, enemy, skill, reason, bind_death_to_action(action, *enemy.owner, position));
}

// Rewards fall into three independent groups: experience and DP depend on `count`, the records,
// youriki and money on a friendly user, and the carried items on neither. A count of 1 from a
// friendly user therefore still pays money and drops items.
void remove_unit_rewards(act::action_t& action, unit_t* user, unit_t& enemy, std::int32_t count)
{
    // Kinds with this bit give nothing at all: no defeat flag, no records, no drops.
    if (enemy.record != nullptr && (fields::unit_flag_byte(*enemy.record, 70) & 0x02) != 0)
        return;
    system_t& system = *enemy.owner;
    system.defeat_flag = true;
    // The player's gain is told through the removed unit with text 177, a companion's through the
    // companion itself with text 20.
    const exp_hook_t exp_line = [&action](unit_t& gainer, unit_t& removed, std::int32_t amount) {
        if (amount == 0)
            return;
        if ((friendly_byte(gainer.sides) & kPlayerSide) != 0)
            push_show_log_shared<8>(action, unit_amount_line(kRemovalExpText, removed, amount));
        else
            push_show_log_shared<8>(action, unit_amount_line(kExpText, gainer, amount));
    };
    const level_hook_t level_change = [&action](unit_t& gainer, unit_t&, const level_change_t& result,
                                                std::int32_t old_level, bool first) {
        present_level_change(action, gainer, result, old_level, first, std::nullopt);
    };
    if (count > 1) {
        // The value is scaled by setting 25 before it is shared out. A value of 70 with the
        // setting at 0.5 distributes 35, which the difficulty factor and the shares then reduce or
        // raise further.
        const double amount = defeat_exp_value(enemy);
        if (amount > 0.0)
            distribute_exp(system, user, enemy, exp_line, level_change, bt_config_double(25, 1.0) * amount);
        // DP needs a unit with some hostile side and at least one entry in the avalet section.
        // Setting 51 is the amount unless the hook answers with another.
        if (hostile_byte(enemy.sides) != 0 && !store_sections().avalet.get().empty())
            if (const std::int32_t dp = system.hooks.defeat_dp.call_or(bt_config_int(51, 1), 51); dp > 0)
                change_dp_in_action(action, system, dp);
    }
    if (user != nullptr && friendly_byte(user->sides) != 0) {
        // Variant 1 records this as a removal by a skill, apart from ordinary deaths.
        add_defeat_count(system, heavy_defeat(enemy), 1, defeat_cell(system, enemy));
        award_youriki(system, enemy, true, [&action](std::int32_t race, unit_t&, std::int32_t points) {
            if (points != 0)
                push_show_log_shared<8>(action, race_amount_line(race, points));
        });
        award_money(enemy, [&action](unit_t& removed, std::int32_t money) {
            if (money != 0)
                push_show_log_shared<8>(action, unit_amount_line(kMoneyText, removed, money));
        });
    }
    auto* carrier = dynamic_cast<enemy_unit_t*>(&enemy);
    // Only enemy units carry items, and returning here avoids a token and a discard with nothing
    // to drop.
    if (carrier == nullptr || carrier->level_record().held_items.empty())
        return;
    // One token is shared by all the drops, so the single discard after the loop covers them
    // together. Its int value is not read here.
    std::shared_ptr<void> token = std::make_shared<int>(0);
    for (const item_t& item : carrier->take_held_items()) {
        if (item.info == nullptr)
            continue;
        const floor_item_placement_t placed = place_item_near(enemy, item, kDropCarried, token);
        // The battle may find no place for an item, and then there is no actor to attach.
        if (placed.item)
            attach_drop_actor(system, placed.item, placed.queue, token, kRemovalActorDelay);
    }
    // Must stay after the loop, since the move empties the token that each placement uses.
    append_suborder(action, std::make_unique<act::discard_object_t<7>>(std::move(token)));
}

// Appends a heading that names the receiver, one line for each condition with a text, then the
// refreshed icons. Three conditions, one of them with an empty text, make four orders: the
// heading, two lines and the display.
void present_death_conditions(act::order_list_t& orders, system_t& system, unit_t& dying, unit_t& receiver,
                              const death_conditions_t& conditions, const std::vector<std::int32_t>& before,
                              const std::vector<std::int32_t>& after)
{
    std::unique_ptr<act::log_t> laid = make_unit_log(dying, shared_text(unit_log_message(kConditionsLaidText, receiver)));
    orders.push_back(unique_to_shared(laid));
    for (const info::conditioninf_t* condition : conditions) {
        const log_text_t text = condition_line(system, receiver, *condition, before, after);
        if (text.empty())
            continue;
        std::unique_ptr<act::log_t> line = make_unit_log(dying, text);
        orders.push_back(unique_to_shared(line));
    }
    // Addressed to the dying unit but aimed at the receiver. Icons and auras are read from the
    // receiver now, so call this only after the conditions have been laid.
    std::unique_ptr<act::actor_condition_t> display =
        make_actor_condition(dying.serial, condition_icons_of(receiver), condition_auras_of(receiver));
    set_order_flags(*display, false, false);
    display->target = order_id(receiver);
    orders.push_back(unique_to_shared(display));
}

// Same sequence as the order list version; the dying unit is unused because these suborders name
// only the receiver.
void present_death_conditions_in_action(act::action_t& action, system_t& system, unit_t& /*dying*/, unit_t& receiver,
                                        const death_conditions_t& conditions, const std::vector<std::int32_t>& before,
                                        const std::vector<std::int32_t>& after)
{
    show_log_push_7_shared(action, shared_text(unit_log_message(kConditionsLaidText, receiver)));
    for (const info::conditioninf_t* condition : conditions)
        if (const log_text_t text = condition_line(system, receiver, *condition, before, after); !text.empty())
            push_show_log_shared<8>(action, text);
    append_suborder(action, std::make_unique<act::actor_condition_so>(order_id(receiver), true, true,
                                                                      condition_icons_of(receiver),
                                                                      condition_auras_of(receiver)));
}

}  // namespace rothmel::battle::unit
