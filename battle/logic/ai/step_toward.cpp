/*
 * Moves a unit one cell closer to a target rectangle, or lets it stay. Each allowed direction
 * becomes a candidate measured from the unit's shifted area; the candidates are shuffled, sorted
 * by rank and tried in that order until one can be taken. The shuffle draws from the controller's
 * move engine, so the order of equal steps is left to chance.
 */
#include "battle/logic/ai/step_toward.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <tuple>
#include <vector>

#include "base/random.h"
#include "battle/battle_system.h"
#include "battle/logic/ai/movement_basics.h"
#include "battle/logic/targeting/grid_moves.h"
#include "battle/logic/turn/npc_steps.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/turn_hp_changes.h"
#include "battle/unit/unit.h"
#include "dungeon/floor.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kStay = -1;
constexpr std::int32_t kStraightDirections[] = {0, 2, 4, 6};
constexpr std::int32_t kAllDirections[] = {0, 1, 2, 3, 4, 5, 6, 7};

struct candidate_t {
    float straight = 0.0f;
    std::int32_t manhattan = 0;
    std::int32_t chebyshev = 0;
    std::int32_t trap = 0;
    std::int32_t direction = kStay;
};

// Compares key by key: trap 0 with chebyshev 5 ranks before trap 1 with chebyshev 1, and at equal
// traps and chebyshev 2, manhattan 2 ranks before 3.
bool ranks_before(const candidate_t& a, const candidate_t& b)
{
    return std::tie(a.trap, a.chebyshev, a.manhattan, a.straight) < std::tie(b.trap, b.chebyshev, b.manhattan, b.straight);
}

// The unit's area moved by the direction's offset (none for staying), measured against the target.
candidate_t measured(const stratum::both_edge_t& target, const stratum::both_edge_t& area, std::int32_t direction,
                     bool in_room)
{
    const stratum::both_edge_t moved = direction == kStay ? area : moved_area(area, direction);
    const stratum::float_point_t to = stratum::rect_center(target), from = stratum::rect_center(moved);
    candidate_t c;
    c.straight = std::sqrt((to.x - from.x) * (to.x - from.x) + (to.z - from.z) * (to.z - from.z));
    c.manhattan = area_distance_manhattan(target, moved);
    // Outside a room both keys hold the same value, so the straight distance breaks ties directly
    // after it.
    c.chebyshev = in_room ? area_distance(target, moved) : c.manhattan;
    c.direction = direction;
    return c;
}

}  // namespace

bool floor_has_special_trap(system_t& battle)
{
    const stratum::floor_t* floor = battle.floor();
    return floor != nullptr && unit::rect_hits_special_trap(battle, {{0, 0}, {floor->width(), floor->height()}});
}

std::int32_t step_toward_area(act::order_list_t& out_orders, unit::unit_t& unit, std::int32_t step_mode, bool no_stay,
                              std::int32_t avoid_traps, const stratum::both_edge_t& target)
{
    if (unit.owner == nullptr)
        return 0;
    const stratum::both_edge_t area = unit.area();
    const bool in_room = room_of_unit(unit) != -1;
    // The floor-wide test runs once here, so a floor without such a trap skips the test for each
    // direction.
    const bool trap_test = in_room && avoid_traps == 1 && floor_has_special_trap(*unit.owner);
    std::vector<candidate_t> candidates;
    if (!no_stay)
        candidates.push_back(measured(target, area, kStay, in_room));
    // 1 when staying is in the list, else 0. The shuffle starts here, which keeps staying in
    // front, and the stable sort then leaves it ahead of its equals.
    const std::size_t first_step = candidates.size();
    for (const std::int32_t direction : in_room ? std::span<const std::int32_t>(kAllDirections)
                                                : std::span<const std::int32_t>(kStraightDirections)) {
        candidate_t c = measured(target, area, direction, in_room);
        c.trap = trap_test && unit::rect_hits_special_trap(*unit.owner, moved_area(area, direction)) ? 1 : 0;
        candidates.push_back(c);
    }
    ai_t& ai = unit.ai();
    shuffle_range(ai.move_engine, candidates.begin() + static_cast<std::ptrdiff_t>(first_step), candidates.end());
    std::stable_sort(candidates.begin(), candidates.end(), ranks_before);
    // Cleared before the first attempt, so it also holds when no step can be made.
    ai.goal_cell = -1;
    const std::int32_t kind = movement_kind_of(step_mode);
    for (const candidate_t& c : candidates) {
        // Reached when every better-ranked step failed its test; the steps ranked below would
        // bring no gain.
        if (c.direction == kStay)
            return 1;
        if (can_step(unit, c.direction, kind)) {
            step_unit(out_orders, unit, step_mode, avoid_traps, c.direction, false);
            return 1;
        }
    }
    return 0;
}

bool step_toward_cell(act::order_list_t& out_orders, unit::unit_t& unit, std::int32_t step_mode, bool no_stay,
                      std::int32_t avoid_traps, stratum::horizontal_t point)
{
    // High edges are exclusive: cell (4, 7) becomes the rectangle from (4, 7) to (5, 8).
    return step_toward_area(out_orders, unit, step_mode, no_stay, avoid_traps, {point, {point.x + 1, point.z + 1}}) != 0;
}

}  // namespace rothmel::battle::logic
