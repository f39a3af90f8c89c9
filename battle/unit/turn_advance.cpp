/*
 * Runs a battle turn, its counting and a chosen skill or item use through hooks. Only advance_turn
 * has a full replacement when its hook is not set: stand_in_turn, which appends everything to the
 * caller's order list in the sequence in which it happens.
 */
#include "battle/unit/turn_advance.h"

#include <memory>
#include <vector>

#include "battle/battle_system.h"
#include "battle/support/reservations.h"
#include "battle/unit/enemy_unit.h"
#include "battle/unit/npc_turn_end.h"
#include "battle/unit/player_turn_end.h"
#include "battle/unit/valet_unit.h"

namespace rothmel::battle::unit {

hook_t<void(system_t&, act::order_list_t&, const player_part_t&)> advance_turn_hook{"advance_turn"};
hook_t<void(system_t&)> count_turn_hook{"count_turn"};
hook_t<void(system_t&, act::order_list_t&, player_unit_t&, skill_use_t&)> use_turn_hook{"use_turn"};

namespace {

void npc_turn_ends(system_t& battle, act::order_list_t& orders)
{
    // Deaths leave the map while the turn runs: walk a copy and skip the units gone since.
    std::vector<std::shared_ptr<unit_t>> units;
    for (const auto& [serial, unit] : battle.units)
        if (unit)
            units.push_back(unit);
    for (const std::shared_ptr<unit_t>& unit : units) {
        // The pointer is compared, not just the serial's presence, so a unit replaced under the
        // same serial is skipped too. The copied shared pointers keep departed units alive until
        // the walk ends.
        if (battle.find_unit(unit->serial) != unit)
            continue;
        // Units that are neither companions nor enemies, such as the player, fall through both
        // casts and get no turn end here.
        if (auto* valet = dynamic_cast<valet_unit_t*>(unit.get()))
            valet_turn_end(*valet, orders, nullptr, true);
        else if (auto* enemy = dynamic_cast<enemy_unit_t*>(unit.get()))
            enemy_turn_end(*enemy, orders, nullptr);
    }
}

void stand_in_turn(system_t& battle, act::order_list_t& orders, const player_part_t& player_part)
{
    if (player_part)
        player_part(orders);
    npc_turn_ends(battle, orders);
    age_reservations(battle,
                     [&](const data::reserve_t& record) { battle.hooks.reservation_expired.call(record, orders); });
    // The player's turn end returns a list of its own, which goes behind the orders of the other
    // units and of the expired reservations.
    act::order_list_t closing = end_player_turn(battle);
    orders.insert(orders.end(), closing.begin(), closing.end());
}

}  // namespace

void advance_turn(system_t& battle, act::order_list_t& orders, const player_part_t& player_part)
{
    if (advance_turn_hook.is_set())
        advance_turn_hook.call(battle, orders, player_part);
    else
        stand_in_turn(battle, orders, player_part);
}

void count_turn(system_t& battle)
{
    if (count_turn_hook.is_set())
        count_turn_hook.call(battle);
}

void use_turn(system_t& battle, act::order_list_t& orders, player_unit_t& player, skill_use_t& use)
{
    use_turn_hook.call(battle, orders, player, use);
}

}  // namespace rothmel::battle::unit
