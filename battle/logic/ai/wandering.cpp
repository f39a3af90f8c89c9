/*
 * Picks a step for an NPC that has no target to reach and hands it to the shared step code. Two
 * functions rank directions and pass them to try_steps as records in order of preference; two
 * others pick one exit of the room and step towards it as an area of one cell. Ties are broken at
 * random by shuffling before a stable sort or a search for the maximum. The functions share the
 * controller's goal_cell: ranking directions clears it to -1, heading for an exit stores that
 * exit.
 */
#include "battle/logic/ai/wandering.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/random.h"
#include "battle/battle_system.h"
#include "battle/logic/ai/movement_basics.h"
#include "battle/logic/ai/step_toward.h"
#include "battle/logic/turn/npc_steps.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/unit.h"
#include "dungeon/floor.h"

namespace rothmel::battle::logic {

namespace {

// Newest first: 0 for the newest, the list's length for a cell it does not hold. Larger is older.
std::size_t position_key(const cell_list_t& list, std::int32_t cell)
{
    // In a list of 7, 4, 9 the key of 7 is 0, of 9 is 2 and of an unlisted 5 is 3.
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), cell) - list.begin());
}

struct valued_direction_t {
    std::int32_t direction = 0;
    float value = 0.0f;
};

bool one_cell_step(act::order_list_t& out_orders, unit::unit_t& unit, std::int32_t step_mode, std::int32_t avoid_traps,
                   stratum::grid_no cell)
{
    const stratum::horizontal_t point = stratum::grid_point(cell);
    return step_toward_area(out_orders, unit, step_mode, false, avoid_traps, {point, {point.x + 1, point.z + 1}}) != 0;
}

const std::vector<stratum::grid_no>* room_exits(const unit::unit_t& unit, std::int32_t room)
{
    // Null stands for a unit without an owner or an owner without a floor. The pointer leads to
    // the floor's own list, so a caller that reorders the exits needs a copy.
    const stratum::floor_t* floor = unit.owner != nullptr ? unit.owner->floor() : nullptr;
    return floor != nullptr ? &floor->room_cells(room) : nullptr;
}

float squared_distance(stratum::float_point_t a, stratum::float_point_t b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z);
}

}  // namespace

bool flee_from_points(act::order_list_t& out_orders, unit::unit_t& unit, std::int32_t step_mode,
                      const std::vector<stratum::float_point_t>& points)
{
    if (points.empty())
        return false;
    const bool in_room = room_of_unit(unit) != -1;
    const stratum::float_point_t centre = stratum::rect_center(unit.area());
    std::vector<valued_direction_t> directions;
    for (std::int32_t d = 0; d < 8; ++d) {
        const stratum::horizontal_t offset = stratum::dir_offset(d);
        valued_direction_t valued{d, -std::numeric_limits<float>::infinity()};
        for (const stratum::float_point_t& p : points) {
            const float ax = std::fabs(centre.x + static_cast<float>(offset.x) - p.x);
            const float az = std::fabs(centre.z + static_cast<float>(offset.z) - p.z);
            // From a trial centre of 5, 5 with points at 2, 4 and 9, 9, a room gives 3 and 4, so
            // the value is 4; a corridor gives 4 and 8, so it is 8.
            valued.value = std::max(valued.value, in_room ? std::max(ax, az) : ax + az);
        }
        directions.push_back(valued);
    }
    ai_t& ai = unit.ai();
    // Without the shuffle the stable sort would leave equal values in the order of their direction
    // numbers.
    shuffle_range(ai.move_engine, directions.begin(), directions.end());
    std::stable_sort(directions.begin(), directions.end(),
                     [](const valued_direction_t& a, const valued_direction_t& b) { return a.value > b.value; });
    ai.goal_cell = -1;
    std::vector<direction_record_t> records;
    for (const valued_direction_t& valued : directions)
        records.emplace_back(unit.position(), valued.direction);
    return try_steps(out_orders, unit, step_mode, 0, records, movement_kind_of(step_mode)) != 0;
}

bool flee_from_unit(act::order_list_t& out_orders, unit::unit_t& unit, std::int32_t step_mode, const unit::unit_t& threat)
{
    std::vector<stratum::float_point_t> points{stratum::rect_center(threat.area())};
    // Observers that no longer exist fail to lock and are passed over. The threat's own centre is
    // already in the list, so it is not empty even without an owner.
    if (unit.owner != nullptr)
        for (const std::weak_ptr<unit::npc_unit_t>& observer : unit.owner->npc_observers)
            if (const std::shared_ptr<unit::npc_unit_t> npc = observer.lock())
                points.push_back(stratum::rect_center(npc->area()));
    return flee_from_points(out_orders, unit, step_mode, points);
}

std::int32_t wander_by_memory(act::order_list_t& out_orders, unit::unit_t& unit, std::int32_t step_mode)
{
    ai_t& ai = unit.ai();
    if (ai.history.empty())
        return 0;
    ai.goal_cell = -1;
    std::vector<direction_record_t> records = shuffled_directions(unit);
    // With a history of 12, 13, 20, the cells 13, 20 and 31 get keys 1, 2 and 3 and are tried as
    // 31, 20, 13. Stability keeps the shuffled order among unvisited cells.
    std::stable_sort(records.begin(), records.end(), [&](const direction_record_t& a, const direction_record_t& b) {
        return position_key(ai.history, a.cell) > position_key(ai.history, b.cell);
    });
    return try_steps(out_orders, unit, step_mode, 0, records, movement_kind_of(step_mode)) != 0 ? 1 : -1;
}

bool roam_room(act::order_list_t& out_orders, unit::unit_t& unit, std::int32_t step_mode, std::int32_t room)
{
    const std::vector<stratum::grid_no>* found = room_exits(unit, room);
    if (found == nullptr || found->empty())
        return false;
    // A copy, because the shuffle below reorders it.
    std::vector<stratum::grid_no> exits = *found;
    ai_t& ai = unit.ai();
    stratum::grid_no goal = ai.goal_cell;
    // A goal kept from another room is not among these exits and is dropped here, so a new one is
    // chosen.
    if (goal != -1 && std::find(exits.begin(), exits.end(), goal) == exits.end())
        goal = ai.goal_cell = -1;
    if (goal == -1) {
        if (ai.exit_memory.empty()) {
            goal = exits[random_index(ai.move_engine, static_cast<std::uint32_t>(exits.size()))];
        } else {
            shuffle_range(ai.move_engine, exits.begin(), exits.end());
            // The first of equal maxima wins, which the shuffle makes a random one. With 40 and 41
            // remembered and exits 40, 41 and 42, the keys are 0, 1 and 2, so 42 is taken.
            goal = *std::max_element(exits.begin(), exits.end(), [&](stratum::grid_no a, stratum::grid_no b) {
                return position_key(ai.exit_memory, a) < position_key(ai.exit_memory, b);
            });
        }
        ai.goal_cell = goal;
    }
    const bool stepped = one_cell_step(out_orders, unit, step_mode, 1, goal);
    // Written again so that the goal stands whatever the step left in goal_cell, even when no step
    // was made.
    ai.goal_cell = goal;
    return stepped;
}

bool retreat_in_room(act::order_list_t& out_orders, unit::unit_t& unit, std::int32_t step_mode, std::int32_t room,
                     const unit::unit_t& threat)
{
    const std::vector<stratum::grid_no>* exits = room_exits(unit, room);
    if (exits == nullptr || exits->empty())
        return false;
    const stratum::float_point_t own = stratum::rect_center(unit.area()), other = stratum::rect_center(threat.area());
    stratum::grid_no best = -1;
    float best_distance = std::numeric_limits<float>::max();
    for (const stratum::grid_no exit : *exits) {
        const stratum::float_point_t p = stratum::to_float_point(stratum::grid_point(exit));
        const float to_unit = squared_distance(own, p), to_threat = squared_distance(other, p);
        // An exit at squared distance 9 from the unit and 16 from the threat qualifies; at 9 from
        // both it does not. Of equally near exits the first listed stays.
        if (to_unit < best_distance && to_threat > to_unit) {
            best = exit;
            best_distance = to_unit;
        }
    }
    // The threat is at least as near to every exit: no step is ordered and the old goal stays.
    if (best == -1)
        return false;
    const bool stepped = one_cell_step(out_orders, unit, step_mode, 0, best);
    unit.ai().goal_cell = best;
    return stepped;
}

}  // namespace rothmel::battle::logic
