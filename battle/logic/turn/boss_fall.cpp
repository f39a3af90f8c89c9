/*
 * Settles what happens to hostile units and reservations when a boss falls, and kills enemies
 * wholesale on request. Both resolve functions first ask whether a living boss remains. If so,
 * only the reservations of the fallen are run; if not, all of them are, the win check is armed,
 * and the hostile units left collapse and drop what they carried. One writes into an action's
 * records, the other into an order list. The massacre functions instead send enemies one by one
 * through the regular death processing.
 */
#include "battle/logic/turn/boss_fall.h"

#include <functional>
#include <memory>
#include <vector>

#include "battle/act/actor_orders.h"
#include "battle/act/context_orders.h"
#include "battle/act/down_orders.h"
#include "battle/battle_system.h"
#include "battle/logic/targeting/action_unit_records.h"
#include "battle/support/order_addressing.h"
#include "battle/support/order_emission.h"
#include "battle/support/reservations.h"
#include "battle/unit/death_core.h"
#include "battle/unit/death_presentation.h"
#include "battle/unit/defeat_rewards.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/held_release.h"
#include "battle/unit/player_unit.h"

namespace rothmel::battle::logic {

namespace {

constexpr double kDropActorDelay = 0.1;

// The hostile units of the unit map in serial order, but for `left_out` (the boss whose own death
// is being shown already).
std::vector<std::shared_ptr<unit::unit_t>> hostile_units(const system_t& system, const unit::unit_t* left_out = nullptr)
{
    // The copied pointers own the units, so a caller may take units off the map while it walks
    // this list.
    std::vector<std::shared_ptr<unit::unit_t>> hostile;
    for (const auto& [serial, unit] : system.units)
        if (unit && unit.get() != left_out && unit::hostile_byte(unit->sides) != 0)
            hostile.push_back(unit);
    return hostile;
}

// A record the action already holds is returned as it stands; only a new one is filled from the
// unit, so earlier entries are not overwritten.
act::unit_t& unit_record_in(act::action_t& order, unit::unit_t& unit)
{
    const auto key = static_cast<std::int32_t>(unit.serial);
    auto found = order.others.find(key);
    if (found == order.others.end()) {
        found = order.others.emplace(key, act::unit_t{}).first;
        fill_pre_unit(found->second, unit);
    }
    return found->second;
}

void append_collapse(act::action_t& order, const unit::unit_t& unit)
{
    auto collapse = std::make_unique<act::dead_to_hide_like_so>();
    collapse->unit = static_cast<std::int32_t>(unit.serial);
    collapse->sub_id = unit.race();
    collapse->with_motion = true;
    append_suborder(order, std::move(collapse));
}

// Keeps the hold of a dropped item's actor until the collapse has played; null: nothing keeps it.
using drop_hold_t = std::function<void(std::shared_ptr<void>&& hold)>;

// What the collapsing enemy carried goes to the floor, each item with its actor.
void drop_carried_items(unit::unit_t& unit, const drop_hold_t& keep_hold = nullptr)
{
    // Units of other classes drop nothing here, and neither does an enemy without a battle.
    auto* enemy = dynamic_cast<unit::enemy_unit_t*>(&unit);
    if (enemy == nullptr || unit.owner == nullptr)
        return;
    system_t& system = *unit.owner;
    for (const item_t& item : enemy->take_held_items()) {
        if (item.id == 0)
            continue;
        unit::drop_item_at(unit, item, unit::kDropCarried,
                           [&](unit::unit_t&, const std::shared_ptr<unit::litem_t>& placed,
                               const std::shared_ptr<driver::has_push_t>& queue, std::shared_ptr<void>&& hold) {
                               // Without a placed item there is nothing to attach an actor to, and
                               // keep_hold is not called.
                               if (placed == nullptr)
                                   return;
                               // The actor is attached before the hold is moved on; the other way
                               // round it would be given an empty pointer. Without keep_hold the
                               // hold stays with the caller of this lambda.
                               system.actors.attach_object_actor.call(queue, *placed, hold, kDropActorDelay);
                               if (keep_hold)
                                   keep_hold(std::move(hold));
                           });
    }
}

// The order-list collapse of a unit after the boss's death animation, addressed with the killer
// when there is one.
void append_collapse(act::order_list_t& orders, const unit::unit_t& unit, const unit::unit_t* killer, double delay)
{
    auto collapse = std::make_shared<act::dead_to_hide_like_t>();
    address_by_other(*collapse, unit, killer);
    collapse->target = static_cast<std::int32_t>(unit.serial);
    collapse->sub_id = unit.race();
    collapse->value = 1;
    collapse->delay = delay;
    orders.push_back(std::move(collapse));
}

// A null owner means the reservations of all units. Whatever the hook adds goes to the end of
// `orders` at this point, so it stands ahead of the collapses that resolve_boss_death appends
// afterwards.
void run_reservations_into(system_t& system, act::order_list_t& orders, const unit::unit_t* owner)
{
    const reservation_expiry_t run = [&](const data::reserve_t& record) {
        system.hooks.reservation_expired.call(record, orders);
    };
    if (owner != nullptr)
        release_unit_reservations(*owner, run);
    else
        release_all_reservations(run);
}

// The first enemy of the unit map that is (or is not) a boss.
std::shared_ptr<unit::unit_t> first_enemy(const system_t& system, bool boss)
{
    for (const auto& [serial, unit] : system.units)
        if (dynamic_cast<unit::enemy_unit_t*>(unit.get()) != nullptr && unit::is_boss(*unit) == boss)
            return unit;
    return nullptr;
}

void massacre(act::order_list_t& orders, system_t& system, unit::unit_t* player, unit::unit_t& enemy)
{
    const bool boss = unit::is_boss(enemy);
    // Taking the enemy off the map first keeps first_enemy from finding it again, which the loop
    // in massacre_kind relies on to end. The map's pointer is gone from here on, so the caller
    // must own the unit until this function returns.
    system.remove_unit(enemy.serial);
    auto anime = std::make_shared<act::dead_anime_t>();
    anime->target = static_cast<std::int32_t>(enemy.serial);
    orders.push_back(anime);
    unit::unit_t* const no_other = nullptr;
    unit::refresh_unit_and_link(orders, enemy, &no_other);
    unit::process_unit_death(orders, player, enemy, boss ? unit::kDeathOrdinary : unit::kDeathVanish, nullptr, 0, true);
}

// The unit map is walked afresh after each death, as a death may take other units with it.
void massacre_kind(act::order_list_t& orders, system_t& system, bool boss)
{
    const std::shared_ptr<unit::player_unit_t> player = system.active_player();
    // `enemy` owns the unit for the whole pass, after the map has let go of it. The loop ends when
    // no enemy of the kind is left.
    while (const std::shared_ptr<unit::unit_t> enemy = first_enemy(system, boss))
        massacre(orders, system, player.get(), *enemy);
}

// The last boss fell: the driver sends the win once the floor holds no marked unit.
void arm_win_check(system_t& system)
{
    // Only 0 is raised to 1, so a second call does not set back a check that has moved on.
    if (system.win_check == 0)
        system.win_check = 1;
}

}  // namespace

bool living_boss_remains(const system_t& system)
{
    // Health below 1.0 counts as fallen: a boss at 0.5 that is still on the map does not hold back
    // the collapse, one at 1.0 does.
    for (const auto& [serial, unit] : system.units)
        if (unit::is_boss(*unit) && unit->stored_hp() >= 1.0)
            return true;
    return false;
}

void resolve_boss_deaths(act::action_t& order, unit::unit_t* user, const std::set<serial_t>& fallen,
                         const collapse_handler_t& collapse)
{
    if (user == nullptr || user->owner == nullptr)
        return;
    system_t& system = *user->owner;
    if (living_boss_remains(system)) {
        // Copied because the reservation call takes plain 32-bit ids rather than serials. `fallen`
        // matters only in this branch; without a living boss it is not read.
        const std::set<std::int32_t> owners(fallen.begin(), fallen.end());
        resolve_unit_set_reservations(system, order, owners);
        return;
    }
    resolve_all_reservations(system, order);
    arm_win_check(system);
    // No unit is left out and none is taken off the map here, so a fallen boss that is still on
    // the map and hostile gets a record and a collapse too.
    for (const std::shared_ptr<unit::unit_t>& hostile : hostile_units(system)) {
        act::unit_t& record = unit_record_in(order, *hostile);
        record.down_mark = act::kVanishMark;
        append_collapse(order, *hostile);
        // The handler is optional. It runs when the mark and the collapse are already in place,
        // and gets the record itself, so it can still change it.
        if (collapse)
            collapse(record, *hostile);
        drop_carried_items(*hostile);
    }
}

void resolve_boss_death(act::order_list_t& orders, unit::unit_t& boss, unit::unit_t* killer, double delay)
{
    if (boss.owner == nullptr)
        return;
    system_t& system = *boss.owner;
    if (living_boss_remains(system)) {
        // With another boss alive, only this boss's own reservations run; the other hostile units
        // stay and the win check is not armed.
        run_reservations_into(system, orders, &boss);
        return;
    }
    run_reservations_into(system, orders, nullptr);
    arm_win_check(system);
    for (const std::shared_ptr<unit::unit_t>& hostile : hostile_units(system, &boss)) {
        // The unit outlives its removal through the pointer in the list, so its serial and race
        // can still be read for the collapse.
        system.remove_unit(hostile->serial);
        append_collapse(orders, *hostile, killer, delay);
        // Each placed item adds a discard order of its own behind the unit's collapse. The order
        // takes over the hold, which therefore lasts at least as long as the order itself.
        drop_carried_items(*hostile, [&](std::shared_ptr<void>&& hold) {
            auto discard = std::make_shared<act::discard_t>();
            discard->unit = static_cast<std::int32_t>(hostile->serial);
            discard->objects.push_back(std::move(hold));
            orders.push_back(std::move(discard));
        });
    }
}

act::order_list_t massacre_enemies(system_t& system)
{
    act::order_list_t orders;
    // The other enemies go first, and the bosses' turn comes only when none of those is left on
    // the map. The orders of both passes share one list in that sequence.
    massacre_kind(orders, system, false);
    massacre_kind(orders, system, true);
    return orders;
}

// Bosses stay on the map. Without any other enemy the list comes back empty.
act::order_list_t massacre_minions(system_t& system)
{
    act::order_list_t orders;
    massacre_kind(orders, system, false);
    return orders;
}

}  // namespace rothmel::battle::logic
