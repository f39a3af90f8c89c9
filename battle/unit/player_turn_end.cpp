/*
 * Ends the player's turn and gathers its effects into one order list. Conditions, summons and the
 * DP drain come first; the turn's HP changes are then collected into a single record, to which
 * hunger and regeneration add, and which is applied once at the end. Hunger builds up in the
 * battle's turn-end state across turns and costs a TP point when it reaches its limit. The result
 * mark in the same state, once it is not 0, stops healing at the turn end.
 */
#include "battle/unit/player_turn_end.h"

#include <algorithm>
#include <cmath>

#include "base/stored_values.h"
#include "battle/act/actor_orders.h"
#include "battle/act/hud_orders.h"
#include "battle/battle_system.h"
#include "battle/btConfig.h"
#include "battle/support/order_stamp.h"
#include "battle/unit/dp_gauge.h"
#include "battle/unit/field_effect_ends.h"
#include "battle/unit/held_release.h"
#include "battle/unit/hp_accumulator.h"
#include "battle/unit/hp_change_apply.h"
#include "battle/unit/npc_turn_end.h"
#include "battle/unit/periodic_summons.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/starved_valets.h"
#include "battle/unit/turn_end_conditions.h"
#include "battle/unit/turn_end_orders.h"
#include "battle/unit/turn_hp_changes.h"
#include "battle/unit/unit_entries.h"
#include "battle/unit/unit_falls.h"
#include "battle/unit/unit_statistics.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/save_document.h"

namespace rothmel::battle::unit {

namespace {

constexpr std::int32_t kHungerKind = 10;
constexpr std::int32_t kNoHealingKind = 82;
constexpr std::uint32_t kSacrificeVariable = 25;
constexpr std::uint8_t kHungerOption = 0x04;

// cost = max(floor, cost + step x count) for each kind-10 row of the unit.
std::int32_t apply_hunger_passives(unit_t& unit, std::int32_t cost)
{
    for (const auto& [row, count] : unit.collect_passives(kHungerKind)) {
        const std::int64_t step = std::int64_t{fields::passive_param(*row, 1)} * count;
        cost = std::max(fields::passive_param(*row, 0), saturating_add(cost, step));
    }
    return cost;
}

std::int32_t scaled_cost(std::int32_t minimum, double factor, std::int32_t cost)
{
    return std::max(minimum, truncate_to_int32(factor * cost));
}

// The order of the steps decides the result: the companions' rows, one surcharge however many
// companions there are, the player's rows, then the difficulty's factors. With the default values,
// no rows and a companion, 20 becomes 30, and a difficulty factor of 0.5 makes it 45 unless the
// minimum is higher.
std::int32_t hunger_cost(system_t& battle, player_unit_t& player)
{
    std::int32_t cost = bt_config_int(108, 20);
    bool with_valets = false;
    for (unit_ptr valet = battle.first_chain_valet(true); valet;) {
        with_valets = true;
        cost = apply_hunger_passives(*valet, cost);
        const auto* as_valet = dynamic_cast<valet_unit_t*>(valet.get());
        // A unit that is not of the companion class ends the walk, as the next link can only be
        // asked for from a companion.
        valet = as_valet != nullptr ? battle.next_chain_valet(*as_valet, true) : nullptr;
    }
    if (with_valets)
        cost = saturating_add(cost, bt_config_int(109, 10));
    cost = apply_hunger_passives(player, cost);
    // Without a difficulty record neither factor applies, not even the one from the option bit.
    if (battle.difficulty == nullptr)
        return cost;
    const std::int32_t minimum = fields::read_at<std::int32_t>(*battle.difficulty, 4);
    if ((battle.turn_end.option_bytes[1] & kHungerOption) != 0)
        cost = scaled_cost(minimum, 1.0 + bt_config_double(110, 0.0), cost);
    if (const float factor = fields::read_at<float>(*battle.difficulty, 8); factor != 0.0f)
        cost = scaled_cost(minimum, static_cast<double>(factor) + 1.0, cost);
    return cost;
}

// Speaks only when a threshold is crossed, not while TP stays below it. From 21 to 20 gives 33,
// from 20 to 19 nothing, and from 1 to 0 gives 34, which is tested first.
std::int32_t hunger_speech_occasion(std::int32_t before, std::int32_t after)
{
    if (before > 0 && after <= 0)
        return 34;
    if ((before > 10 && after <= 10) || (before > 20 && after <= 20))
        return 33;
    return 0;
}

void lose_tp_point(player_unit_t& player, act::order_list_t& orders)
{
    const std::int32_t before = player.player_tp();
    player.player_set_tp(before - 1);
    auto tp = std::make_shared<act::change_tp_t>();
    tp->target = order_id(player);
    tp->tp = player.player_tp_raw();
    tp->max_tp = player.player_max_tp();
    tp->immediate = false;
    append_about(orders, std::move(tp), player, nullptr);
    // The value is read back after the change, so the speech follows the TP the player really has
    // now.
    if (const std::int32_t occasion = hunger_speech_occasion(before, player.player_tp())) {
        auto speech = std::make_shared<act::speak_t>();
        speech->speech = std::make_shared<const std::vector<Interface::voice_request_t>>(speech_voices(player, occasion));
        append_about(orders, std::move(speech), player, nullptr);
    }
}

void add_hunger(system_t& battle, player_unit_t& player, act::order_list_t& orders)
{
    std::int32_t& hunger = battle.turn_end.hunger;
    hunger = saturating_add(hunger, hunger_cost(battle, player));
    if (hunger < bt_config_int(111, 200))
        return;
    // The surplus is dropped and at most one point goes per turn. With the default limit of 200, a
    // cost of 45 reaches 225 on the fifth turn, takes a point and starts again from 0.
    hunger = 0;
    lose_tp_point(player, orders);
}

// True when the player's TP rose since the last turn end (it ate); keeps the TP for the next.
bool fed_since_last_turn(player_unit_t& player)
{
    // Never below 0, because std::clamp needs its upper bound to be no less than the lower one.
    const std::int32_t top = std::max(bt_config_int(3, 1), 0);
    const std::int32_t tp = std::clamp(player.player_tp_raw(), 0, top);
    std::int32_t& kept = dung2_instance().last_tp;
    const bool fed = kept < tp;
    kept = tp;
    return fed;
}

// Hunger, regeneration and drain through the HP accumulator, into the record.
void feed_and_regenerate(system_t& battle, player_unit_t& player, act::order_list_t& orders, hp_change_t& record)
{
    // A base still NaN after the collection is replaced by the maximum HP; otherwise the amounts
    // computed from it would be NaN too.
    if (std::isnan(record.base_hp))
        record.base_hp = player.max_hp();
    const bool fed = fed_since_last_turn(player);
    const bool drain = battle.turn_end.floor_mode != 2 && battle.turn_end.drain;
    // The drain counts 2 and starving 1 more, so both together lose three times the basic share.
    // Either of them stops regeneration.
    std::int32_t drain_factor = drain ? 2 : 0;
    bool regenerates = !drain;
    if (player.player_tp() <= 0) {
        regenerates = false;
        // Having eaten spares the player the starving loss for this turn, even if TP still reads 0
        // or less.
        if (!fed) {
            ++drain_factor;
            battle.turn_end.hunger = 0;
        }
    } else if (fed) {
        // Eating clears the hunger gathered so far and also skips this turn's cost.
        battle.turn_end.hunger = 0;
    } else if ((battle.difficulty_flags() & kDifficultyNoHunger) == 0) {
        add_hunger(battle, player, orders);
    }
    if (regenerates)
        accumulate_hp(player.general, regeneration_parts(player, record.base_hp));
    // The amount is scaled by 1000 for the accumulator: a base of 100 with the default 0.05 and
    // factor 1 puts in -5000.
    if (drain_factor > 0)
        accumulate_hp(player.general, -(bt_config_double(107, 0.05) * record.base_hp * 1000.0 * drain_factor));
    std::int32_t whole = take_whole_units(player.general);
    if (whole == 0)
        return;
    // The limit of 1 HP is applied after the whole units have been taken out of the accumulator.
    if ((battle.difficulty_flags() & kDifficultyMildTurnLosses) != 0 && whole < -1)
        whole = -1;
    record.total = saturating_add(record.total, whole);
    if (whole < 0) {
        // A cause set by an earlier change of this turn is kept.
        if (record.cause == -1)
            record.cause = kTurnLossCause;
        record.amounts.push_back(whole);
    }
}

void apply_player_change(system_t& battle, player_unit_t& player, act::order_list_t& orders, hp_change_t& record,
                         unit_t* other)
{
    if (record.total == 0 && record.amounts.empty())
        return;
    if ((battle.turn_end.result_mark != 0 || player.has_passive(kNoHealingKind)) && record.total > 0)
        record.total = 0;
    // Tested again, since dropping the healing may have left nothing. A total of +2 with a loss of
    // 3 among the amounts becomes 0 but is still applied, because the loss is listed.
    if (record.total == 0 && record.amounts.empty())
        return;
    if (apply_hp_change(orders, player, record, other)) {
        refresh_unit_and_link(orders, player, &other);
        record_player_fall(nullptr, player, record.cause, &record.cause_detail);
    }
}

// The turn's DP drain while companions need DP: the gauge, and the companions the empty gauge
// sends away. True when the gauge was shown.
bool present_dp_drain(player_unit_t& player, act::order_list_t& orders, unit_t* other)
{
    const dp_drain_result_t drain = dp_turn_drain(player);
    if (!drain.changed)
        return false;
    push_change_dp(orders, player, drain.dp, other);
    handle_starved_valets(drain.starved, orders, other);
    return true;
}

}  // namespace

// Resets every unit's turn state before the player's turn end runs. The ended marks are set even
// without an active player or when the slow phase skips the turn end.
act::order_list_t end_player_turn(system_t& battle)
{
    ++order_stamp();
    for (const auto& [serial, unit] : battle.units)
        if (unit)
            logic::controller_of(*unit).reset_turn();
    act::order_list_t orders;
    if (const std::shared_ptr<player_unit_t> player = battle.active_player()) {
        // A phase other than 0 skips the player's turn end. It goes back to 0 only while the sign
        // of passive 28 is not 0, otherwise it stays.
        std::int32_t& slow_phase = logic::controller_of(*player).slow_phase;
        if (slow_phase == 0)
            player_turn_end(*player, orders, nullptr);
        else if (passive_28_sign(*player) != 0)
            slow_phase = 0;
    }
    battle.turn_end.ended[0] = battle.turn_end.ended[1] = 1;
    return orders;
}

void player_turn_end(player_unit_t& player, act::order_list_t& orders, unit_t* other)
{
    if (battle_result_decided() || player.owner == nullptr)
        return;
    system_t& battle = *player.owner;
    logic::log_t& controller = logic::controller_of(player);
    // Read before the flag is set: the purge of the companion chain, hunger and regeneration run
    // only if the flag was already set on entry.
    const bool ended_before = controller.turn_ended;
    controller.turn_ended = true;

    turn_end_conditions(player, orders, other, false);
    restore_the_world(player, orders, other);
    end_loss(player, orders, other);
    periodic_summons(player, orders, other);
    const bool dp_shown = present_dp_drain(player, orders, other);

    hp_change_t record;
    collect_turn_hp_changes(player, orders, other, record, kAllHpChanges, false);
    // The purge stands before the gauge test, so it runs even when the drain has already shown the
    // gauge; only the second gauge order is left out.
    if (ended_before && battle.purge_valet_chain(true) && !dp_shown)
        change_dp_in_orders(orders, player, battle.hooks.step_dp_delta.call_or(0), other);

    // A negative mark is handled once and becomes 1. Feeding is skipped for this turn, and
    // apply_player_change then drops any healing because the mark is no longer 0.
    if (battle.turn_end.result_mark < 0) {
        battle.turn_end.result_mark = 1;
        set_ivalue(kSacrificeVariable, 1);
        // The check for at least 1 HP keeps a fallen player from regenerating or starving.
        battle.turn_end.hunger = 0;
    } else if (ended_before && !player.has_passive(kNoTurnHealingKind) && player.stored_hp() >= 1.0) {
        feed_and_regenerate(battle, player, orders, record);
    }
    apply_player_change(battle, player, orders, record, other);
}

}  // namespace rothmel::battle::unit
