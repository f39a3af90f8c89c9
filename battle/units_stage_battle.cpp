/*
 * Restores a saved battle onto a given floor, spreads its units over the rooms and turns stage
 * commands into lists of orders. The constructor does the restoring and placing before it makes
 * the driver that the player's commands go through. Commands look the player up afresh on each
 * call, and those that need one return an empty list when there is none. Conditions are given and
 * ended by editing a unit's entries and comparing its sources before and after. Route searches use
 * the same passability test as the steps, so they follow the battle as it stands at the call.
 */
#include "battle/units_stage_battle.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>

#include "base/debug_log.h"
#include "battle/act/move.h"
#include "battle/logic/turn/turn_step.h"
#include "battle/support/cell_passing.h"
#include "battle/support/command_steps.h"
#include "battle/support/unit_step.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/battle_restore.h"
#include "battle/unit/condition_bindings.h"
#include "battle/unit/lower.h"
#include "battle/unit/pickup_orders.h"
#include "battle/unit/player_moves.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/item_to_throw.h"
#include "battle/unit/skill_use.h"
#include "battle/unit/unit_entries.h"
#include "battle/units_stage_floor_items.h"
#include "zentlib/store/item_container.h"

namespace rothmel::battle {

namespace {

// Rank and turns are the same for every condition given here; end_conditions takes them off
// without waiting for the turns to run out.
constexpr std::int32_t kConditionRank = 1;
constexpr double kConditionTurns = 99.0;
// Units that stood this close in the saved battle stand together again.
constexpr std::int32_t kGroupReach = 2;
// Where units wait while the others are put down, so that they keep nobody off a cell.
constexpr stratum::horizontal_t kAside{-1000, -1000};
// The route search tries these directions in this order, so among equally short routes the earlier
// direction is preferred.
constexpr std::int32_t kStepDirections[] = {0, 2, 4, 6};
// end_conditions removes only the ids in this set: a new stage condition that isn't added here
// would stay on its unit.
const std::set<std::int32_t> kStageConditions{kStageTransformed, kStageScaled, kStageDisguised, kStageBlind,
                                              kStageTurnLoss};
// The floor's enemy pool that a call for help draws from: the cave walker.
constexpr std::int32_t kStagePoolKind = 0x01000101;

// Halves are cut to whole cells: edges 4 and 9 give 4 + 5 / 2 = 6.
stratum::horizontal_t room_centre(const stratum::floor_t& floor, std::int32_t room)
{
    const stratum::both_edge_t rect = floor.room_rect(room);
    return {rect.lo.x + (rect.hi.x - rect.lo.x) / 2, rect.lo.z + (rect.hi.z - rect.lo.z) / 2};
}

// The larger of the two offsets counts, so cells 2 apart in x and 1 apart in z are at distance 2.
std::int32_t chebyshev(stratum::horizontal_t a, stratum::horizontal_t b)
{
    return std::max(std::abs(a.x - b.x), std::abs(a.z - b.z));
}

bool is_enemy(const unit::unit_t& unit) { return unit::hostile_byte(unit.sides) != 0 && unit.is_present(); }

stratum::horizontal_t step_from(stratum::horizontal_t from, std::int32_t direction)
{
    const stratum::horizontal_t offset = stratum::dir_offset(direction);
    return {from.x + offset.x, from.z + offset.z};
}

}  // namespace

units_stage_battle_t::units_stage_battle_t(std::unique_ptr<stratum::floor_t> floor, const document_value_t& saved)
{
    // The floor goes in first, because placing the units and testing the floor objects both read
    // it from the system.
    system_.floor_holder.floor = std::move(floor);
    unit::restore_battle(system_, saved);
    place_units();
    leave_out_closed_floor_objects();
    unit_ops_.pool_kinds = {kStagePoolKind};
    unit_ops_.install();
    driver_ = make_battle_main(system_, nullptr, nullptr);
    // The stage's own pick-up, which has no after-action pipeline to look at cells again.
    fill_stage_floor_item_hooks(system_);
    // The hook keeps a pointer to this battle, which therefore has to stay at the same address for
    // as long as the driver can call it.
    driver_->hooks.unit_step.set([this](unit::unit_t& unit, act::order_list_t& orders, std::int32_t direction) {
        step_unit(unit, orders, direction);
    });
}

// Gives each unit a free cell on this floor while keeping saved groups together. Without a floor,
// a room or a player, the units stay where the save put them.
void units_stage_battle_t::place_units()
{
    const stratum::floor_t* floor = system_.floor();
    std::shared_ptr<unit::player_unit_t> player = this->player();
    if (floor == nullptr || floor->room_count() == 0 || !player)
        return;
    // The player first, then the others in serial order.
    std::vector<std::shared_ptr<unit::unit_t>> order{player};
    for (const auto& [serial, unit] : system_.units)
        if (unit != player)
            order.push_back(unit);
    // The saved positions are noted before anyone is moved: the grouping below compares these, not
    // the new cells.
    std::map<serial_t, stratum::horizontal_t> saved;
    for (const auto& unit : order) {
        saved[unit->serial] = unit->position();
        unit->move_to(kAside);
    }
    struct placed_t {
        stratum::horizontal_t saved;
        stratum::horizontal_t now;
    };
    std::vector<placed_t> placed;
    std::int32_t next_room = 0;
    for (const auto& unit : order) {
        const stratum::horizontal_t was = saved[unit->serial];
        // The first placed unit within reach decides, so groups can chain. With saved cells
        // (10,10), (12,10) and (14,10), the third is 4 from the first but 2 from the second, and
        // its search starts at the second's new cell.
        const auto beside = std::find_if(placed.begin(), placed.end(),
                                         [&](const placed_t& p) { return chebyshev(p.saved, was) <= kGroupReach; });
        stratum::horizontal_t start;
        if (beside != placed.end()) {
            start = beside->now;
        } else {
            start = room_centre(*floor, next_room);
            // Room 0 is used once, for the player's group, and later groups go round the others:
            // with three rooms the order is 0, 1, 2, 1, 2. With a single room, the minimum gives 0
            // each time.
            next_room = next_room + 1 < floor->room_count() ? next_room + 1 : std::min(1, floor->room_count() - 1);
        }
        const unit::unit_t& mover = *unit;
        const cell_search_t cell = find_free_cell_near(
            start, 0,
            [&](stratum::horizontal_t p) {
                return is_rect_passable(system_, p, mover.race(), mover.size, kMoveWalk, false, nullptr, mover.serial);
            },
            0, std::nullopt);
        if (!cell.found) {
            // Standing on another unit would break every cell test after: it leaves the battle.
            DebugPrintf("TestStage: units unit %u finds no free cell near %d,%d and is left out", unit->serial, start.x,
                        start.z);
            system_.remove_unit(unit->serial);
            // The unit is not added to the placed list, so no later unit starts its search from
            // it.
            continue;
        }
        unit->move_to({cell.x, cell.z});
        placed.push_back({was, unit->position()});
    }
}

// Floor objects are not moved to new cells as the units are. One whose area fails the open test on
// this floor is taken out by its serial.
void units_stage_battle_t::leave_out_closed_floor_objects()
{
    const stratum::floor_t* floor = system_.floor();
    for (const unit::lower_ptr& object : system_.lowers.objects_where([](unit::lower_t&) { return true; }))
        if (!rect_all_open(floor, object->area()))
            system_.lowers.erase_entries_with_key(object->serial);
}

// Makes the orders for what the player observes from the cell where it was placed, so it belongs
// after construction and before the first turn.
act::order_list_t units_stage_battle_t::first_view()
{
    act::order_list_t orders;
    if (std::shared_ptr<unit::player_unit_t> player = this->player()) {
        const stratum::grid_no cell = stratum::to_grid_no(player->position());
        unit::player_turn_observe(orders, *player, cell, -1, true, true);
    }
    return orders;
}

// Tests the whole rectangle the unit would cover at the target, using its size and race, not just
// one cell.
bool units_stage_battle_t::can_step_to(const unit::unit_t& unit, stratum::horizontal_t to)
{
    return is_rect_passable(system_, to, unit.race(), unit.size, kMoveWalk, false, nullptr, unit.serial);
}

bool units_stage_battle_t::can_step(const unit::unit_t& unit, std::int32_t direction)
{
    return can_step_to(unit, step_from(unit.position(), direction));
}

// The step comes first in the condition: pick-up orders are added only after a step that
// succeeded, and only for the player. Other units go through the same hook and pick nothing up.
void units_stage_battle_t::step_unit(unit::unit_t& unit, act::order_list_t& orders, std::int32_t direction)
{
    if (step_unit_one_cell(system_, unit, orders, direction) && dynamic_cast<unit::player_unit_t*>(&unit) != nullptr)
        unit::emit_pickup_orders(orders, unit);
}

// A blocked direction returns before the driver is called, so the key makes no orders and takes no
// turn.
act::order_list_t units_stage_battle_t::step_player(std::int32_t direction)
{
    std::shared_ptr<unit::player_unit_t> player = this->player();
    if (!player || !can_step(*player, direction))
        return {};
    act::order_list_t orders;
    player_step_command(*driver_, orders, *player, 0, direction);
    return orders;
}

// The player's current direction is handed on, so staying does not choose a new one.
act::order_list_t units_stage_battle_t::stay_player()
{
    std::shared_ptr<unit::player_unit_t> player = this->player();
    if (!player)
        return {};
    act::order_list_t orders;
    player_stay_command_fixed(*driver_, orders, *player, 0, player->dir);
    return orders;
}

act::order_list_t units_stage_battle_t::pass_turn()
{
    act::order_list_t orders;
    player_pass_command(*driver_, orders);
    return orders;
}

// A null row gives an empty list, which lets attack pass on its skill's row without testing it.
act::order_list_t units_stage_battle_t::use_skill(const info::skillinf_t* row)
{
    std::shared_ptr<unit::player_unit_t> player = this->player();
    if (!player || row == nullptr)
        return {};
    unit::skill_use_t use(row, 0, 0, std::weak_ptr<unit::object_t>{}, 0);
    act::order_list_t orders;
    player_action_command(*driver_, orders, *player, 0, use);
    return orders;
}

act::order_list_t units_stage_battle_t::throw_potion()
{
    std::shared_ptr<unit::player_unit_t> player = this->player();
    const info::skillinf_t* row = find_skillinf(kStagePotionThrow);
    if (!player || row == nullptr)
        return {};
    // Laying the item comes after both early returns, so a missing player or skill row leaves no
    // potion laid.
    unit::skill_use_t use(unit::lay_item_to_throw(*player, kStagePotion), row, 0);
    act::order_list_t orders;
    player_action_command(*driver_, orders, *player, 0, use);
    return orders;
}

act::order_list_t units_stage_battle_t::attack()
{
    std::shared_ptr<unit::player_unit_t> player = this->player();
    return player ? use_skill(player->attack_skill().row) : act::order_list_t{};
}

// Runs one unit's turn outside the driver. Passes of other groups are skipped, and the first enemy
// pass with a result other than 0 ends the search; the orders it wrote are returned. The context
// points at locals, so it must not be kept beyond this call.
act::order_list_t units_stage_battle_t::npc_turn(unit::unit_t& unit)
{
    std::shared_ptr<unit::player_unit_t> player = this->player();
    if (!player)
        return {};
    act::order_list_t orders;
    std::shared_ptr<act::action_t> action;
    logic::npc_step_context_t context;
    context.system = &system_;
    context.orders = &orders;
    context.action = &action;
    context.player = player.get();
    for (const logic::turn_pass_t pass : logic::kFullTurnPasses)
        if (pass.group == logic::kEnemyGroup && logic::try_npc_action(context, unit, pass, orders.size()).result != 0)
            break;
    return orders;
}

// Adds up pieces, not records: one record of 3 and one of 1 make 4.
std::int32_t units_stage_battle_t::bag_pieces()
{
    std::int32_t pieces = 0;
    for (const item_t& item : items_container().view().records)
        pieces += item.pieces();
    return pieces;
}

// Distance is taken between the areas the units cover. The comparison is strict, so on a tie the
// unit that comes first in the system's list stays: distances 5, 3, 3 pick the second. The result
// is null without a player or a present enemy.
std::shared_ptr<unit::unit_t> units_stage_battle_t::nearest_enemy()
{
    std::shared_ptr<unit::player_unit_t> player = this->player();
    std::shared_ptr<unit::unit_t> nearest;
    std::int32_t best = 0;
    for (const auto& [serial, unit] : system_.units) {
        if (!player || !is_enemy(*unit))
            continue;
        const std::int32_t distance = area_distance(player->area(), unit->area());
        if (!nearest || distance < best) {
            nearest = unit;
            best = distance;
        }
    }
    return nearest;
}

act::order_list_t units_stage_battle_t::give_condition(unit::unit_t& unit, std::int32_t id)
{
    // The sources have to be read before the entry is added, or the comparison would find no
    // change. The binary search relies on entry_sources returning them in ascending order. A
    // condition the unit already has is left as it is, with no orders and no renewed turns.
    const std::vector<std::int32_t> before = unit::entry_sources(unit);
    if (std::binary_search(before.begin(), before.end(), id))
        return {};
    add_passive_entry(unit.entries_for_update(), id, kConditionRank, kConditionTurns);
    return change_conditions(unit, before);
}

act::order_list_t units_stage_battle_t::end_conditions()
{
    act::order_list_t orders;
    // Shared pointers are copied first, so the loop doesn't depend on the system's list staying
    // unchanged while conditions end.
    std::vector<std::shared_ptr<unit::unit_t>> units;
    for (const auto& [serial, unit] : system_.units)
        units.push_back(unit);
    for (const auto& unit : units) {
        const std::vector<std::int32_t> before = unit::entry_sources(*unit);
        // A unit that had none of the stage's conditions is skipped and adds no orders.
        if (std::erase_if(unit->entries_for_update(),
                          [](const auto& entry) { return kStageConditions.contains(entry.second.id); }) == 0)
            continue;
        const act::order_list_t changed = change_conditions(*unit, before);
        orders.insert(orders.end(), changed.begin(), changed.end());
    }
    return orders;
}

// Expects the entries to be edited already and the sources from before the edit to be passed in.
// The same comparison serves both ways: an id only in the new list was gained, one only in the old
// list was lost.
act::order_list_t units_stage_battle_t::change_conditions(unit::unit_t& unit, const std::vector<std::int32_t>& before)
{
    // Caches are released before the sources are read again, so that nothing kept from the old
    // entries enters the comparison.
    unit.release_caches();
    const std::vector<std::int32_t> after = unit::entry_sources(unit);
    act::order_list_t orders;
    unit::unit_t* const no_other = nullptr;
    unit::unit_state_changes(orders, unit, before, after, {}, &no_other, 0);
    return orders;
}

std::vector<units_stage_battle_t::room_route_t> units_stage_battle_t::routes_to_enemy_rooms()
{
    const stratum::floor_t* floor = system_.floor();
    std::shared_ptr<unit::player_unit_t> player = this->player();
    if (floor == nullptr || !player)
        return {};
    const std::int32_t home = floor->room_of_cell(stratum::to_grid_no(player->position()));
    std::set<std::int32_t> rooms;
    for (const auto& [serial, unit] : system_.units)
        if (is_enemy(*unit))
            rooms.insert(floor->room_of_cell(stratum::to_grid_no(unit->position())));
    rooms.erase(home);
    // Enemies that stand in no room report -1, which is not a place to route to.
    rooms.erase(-1);
    std::vector<room_route_t> routes;
    for (const std::int32_t room : rooms) {
        std::vector<std::int32_t> steps =
            route_where([&](stratum::grid_no cell) { return floor->room_of_cell(cell) == room; });
        if (!steps.empty())
            routes.push_back({room, std::move(steps)});
    }
    // Fewest steps first: routes of 9 steps to room 2 and 5 to room 4 put room 4 in front. The set
    // lists rooms in ascending order and the sort is stable, so equal lengths keep the lower room
    // first.
    std::stable_sort(routes.begin(), routes.end(),
                     [](const room_route_t& a, const room_route_t& b) { return a.steps.size() < b.steps.size(); });
    return routes;
}

std::vector<std::int32_t> units_stage_battle_t::route_to_next_room()
{
    std::vector<room_route_t> routes = routes_to_enemy_rooms();
    return routes.empty() ? std::vector<std::int32_t>{} : std::move(routes.front().steps);
}

// An empty result means that the goal can't be reached or that the player already stands on it.
std::vector<std::int32_t> units_stage_battle_t::route_to_cell(stratum::horizontal_t goal)
{
    const stratum::grid_no goal_cell = stratum::to_grid_no(goal);
    return route_where([&](stratum::grid_no cell) { return cell == goal_cell; });
}

// Returns the directions of a shortest route to the first cell that meets the goal, or nothing. A
// goal cell the player can't enter, such as one another unit blocks, is never reached.
std::vector<std::int32_t> units_stage_battle_t::route_where(const std::function<bool(stratum::grid_no)>& goal)
{
    std::shared_ptr<unit::player_unit_t> player = this->player();
    if (system_.floor() == nullptr || !player)
        return {};
    // Breadth first from the player: each cell reached remembers the step that reached it.
    std::map<stratum::grid_no, std::pair<stratum::grid_no, std::int32_t>> reached;
    const stratum::grid_no start = stratum::to_grid_no(player->position());
    // The start has -1 as its predecessor, which ends the walk back. Negative cells are refused
    // below, so no reached cell can be mistaken for it.
    reached[start] = {-1, -1};
    std::deque<stratum::horizontal_t> frontier{player->position()};
    while (!frontier.empty()) {
        const stratum::horizontal_t at = frontier.front();
        frontier.pop_front();
        const stratum::grid_no cell = stratum::to_grid_no(at);
        if (cell != start && goal(cell)) {
            std::vector<std::int32_t> steps;
            // Steps are collected from the goal backwards. If direction 2 led from the start to a
            // cell and 4 from there to the goal, the walk gives 4, 2 and the reversal 2, 4.
            for (stratum::grid_no back = cell; reached[back].first != -1; back = reached[back].first)
                steps.push_back(reached[back].second);
            std::reverse(steps.begin(), steps.end());
            return steps;
        }
        for (const std::int32_t direction : kStepDirections) {
            const stratum::horizontal_t next = step_from(at, direction);
            const stratum::grid_no next_cell = stratum::to_grid_no(next);
            // A cell is recorded when it is queued, so it enters the queue once and keeps its
            // first, shortest way in.
            if (next_cell < 0 || reached.contains(next_cell) || !can_step_to(*player, next))
                continue;
            reached[next_cell] = {cell, direction};
            frontier.push_back(next);
        }
    }
    return {};
}

}  // namespace rothmel::battle
