/*
 * Takes one step of a unit towards an area, trying several ways in turn until one gives a result
 * other than 0. local_step rates the neighbouring cells by distance and by how many units could
 * strike there; route_step heads for the way out of the room, corridor_step follows a corridor,
 * and step_toward_area is the last resort. The helpers share the unit's AI state: its random
 * engine is advanced by the local shuffle and its goal cell is cleared there. While threats are
 * counted the unit itself is moved from cell to cell, so its position is unreliable until that
 * function ends.
 */
#include "battle/logic/ai/approach.h"

#include <algorithm>
#include <tuple>

#include "base/random.h"
#include "battle/battle_system.h"
#include "battle/logic/ai/floor_paths.h"
#include "battle/logic/ai/movement_basics.h"
#include "battle/logic/ai/step_toward.h"
#include "battle/logic/targeting/grid_moves.h"
#include "battle/logic/targeting/target_stages.h"
#include "battle/logic/targeting/target_tests.h"
#include "battle/logic/turn/npc_steps.h"
#include "battle/support/cell_passing.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/unit.h"
#include "dungeon/floor.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kStay = -1;
constexpr std::int32_t kStraightDirections[] = {0, 2, 4, 6};

// One cell the unit could end on, with the values it is ranked by, lower being better. In a
// corridor chebyshev holds the Manhattan distance as well.
struct local_candidate_t {
    std::int32_t threats = 0;
    std::int32_t manhattan = 0;
    std::int32_t chebyshev = 0;
    stratum::horizontal_t corner;
    std::int32_t direction = kStay;
};

// The player's side keeps out of reach before it gets nearer; the others close in first.
bool ranks_before(const local_candidate_t& a, const local_candidate_t& b, bool party_side)
{
    // Both sides compare chebyshev first and differ in how they break ties. Of two cells at
    // distance 2, one with 1 threat and Manhattan 2, the other with 0 threats and Manhattan 3, the
    // player's side takes the second and the others the first.
    if (party_side)
        return std::tie(a.chebyshev, a.threats, a.manhattan) < std::tie(b.chebyshev, b.threats, b.manhattan);
    return std::tie(a.chebyshev, a.manhattan, a.threats) < std::tie(b.chebyshev, b.manhattan, b.threats);
}

// Whether the unit could stand on the area; a hidden unit found blocking it is noted under the
// direction being tested.
bool can_stand_at(unit::unit_t& unit, std::int32_t kind, const stratum::both_edge_t& area, std::int32_t direction,
                  hidden_blockers_record_t* hidden)
{
    // Any kind but the general one is replaced by bit 0 of the unit's friendly side, so it becomes
    // 0 or 1.
    const std::int32_t rect_kind = kind == kStepGeneral ? kStepGeneral : static_cast<std::int32_t>(unit::friendly_byte(unit.sides) & 0x01u);
    if (hidden == nullptr)
        return rect_free_for_unit(unit, rect_kind, area);
    // Noted even when no hidden unit is found, so after a series of tests it holds the last
    // direction tested.
    hidden->direction = direction;
    hidden_blockers_t found;
    const bool free = rect_free_for_unit(unit, rect_kind, area, &found);
    if (found)
        for (const serial_t serial : *found)
            hidden->by_direction[direction].push_back(serial);
    return free;
}

local_candidate_t local_candidate(const stratum::both_edge_t& target, const stratum::both_edge_t& area,
                                  std::int32_t direction, bool in_room)
{
    const std::int32_t manhattan = area_distance_manhattan(target, area);
    // Threats start at 0 and are filled in by count_threats. Outside a room both distances are the
    // same value, so the Manhattan tie-break changes nothing there.
    return {0, manhattan, in_room ? area_distance(target, area) : manhattan, area.lo, direction};
}

// In a corridor, approaching to strike: a step blocked by a unit the basic attack reaches in
// that direction counts as blocked by the target.
bool blocked_by_strikable(unit::unit_t& unit, const stratum::both_edge_t& moved, std::int32_t direction)
{
    // A step stopped by the floor itself is not blocked by a unit, so it never counts as
    // strikable.
    if (!rect_all_open(unit.owner->floor(), moved))
        return false;
    // Only the single cell at the low corner of the moved area is compared, whatever the unit's
    // size.
    const stratum::both_edge_t corner{moved.lo, {moved.lo.x + 1, moved.lo.z + 1}};
    for (const auto& [serial, other] : unit.owner->units)
        if (other && other.get() != &unit && cells_overlap(other->area(), corner) &&
            basic_attack_reaches_in(unit, *other, direction))
            return true;
    return false;
}

// The cells the unit would cover on any of the candidates.
stratum::both_edge_t candidates_span(const unit::unit_t& unit, const std::vector<local_candidate_t>& candidates)
{
    // Needs at least one candidate. The high edge is exclusive: a unit of size 2 at x 4 covers 4
    // and 5, and the span reaches 6.
    stratum::both_edge_t span{candidates.front().corner, candidates.front().corner};
    for (const local_candidate_t& c : candidates) {
        span.lo = {std::min(span.lo.x, c.corner.x), std::min(span.lo.z, c.corner.z)};
        span.hi = {std::max(span.hi.x, c.corner.x + unit.size), std::max(span.hi.z, c.corner.z + unit.size)};
    }
    return span;
}

// Every unit that could strike the unit adds one to each candidate cell where it could. Whether
// a watcher sees a unit in plain sight does not depend on where the unit stands, so a watcher
// that does not see it is passed over before its reach is worked out; a reach with no cell where
// any candidate puts the unit touches none of them, so the unit is not moved through them for it.
void count_threats(unit::unit_t& unit, std::vector<local_candidate_t>& candidates)
{
    // Kept so that the unit can be returned after the trial moves below.
    const stratum::horizontal_t origin = unit.position();
    const bool in_plain_sight = !is_hidden(unit);
    const stratum::both_edge_t span = candidates_span(unit, candidates);
    for (const auto& [serial, watcher] : unit.owner->units) {
        if (!watcher || watcher.get() == &unit || watcher->excluded_as_enemy())
            continue;
        // A hidden unit skips this shortcut, because there the answer may depend on the cell, and
        // each candidate is tested in full.
        if (in_plain_sight && !basic_attack_sees(*watcher, unit))
            continue;
        const attack_reach_t reach = basic_attack_reach(*watcher);
        if (reach.attack == nullptr || std::none_of(reach.cells.begin(), reach.cells.end(), [&](stratum::horizontal_t cell) {
                return cells_overlap(cell_rect(cell), span);
            }))
            continue;
        for (local_candidate_t& c : candidates) {
            // The unit is really moved, since basic_attack_threatens is given the unit and not a
            // cell.
            unit.move_to(c.corner);
            if (basic_attack_threatens(*watcher, reach, unit))
                ++c.threats;
        }
    }
    // Any new way out of the loop must still pass here, or the unit would stay on the last cell
    // tried.
    unit.move_to(origin);
}

std::vector<local_candidate_t> local_candidates(unit::unit_t& unit, const approach_request_t& request,
                                                const stratum::both_edge_t& target, std::int32_t kind)
{
    const stratum::both_edge_t origin = unit.area();
    const bool in_room = request.room != -1;
    std::vector<local_candidate_t> candidates;
    // Staying has to be the first entry: local_step skips exactly one element when it shuffles the
    // steps.
    if (!request.no_stay)
        candidates.push_back(local_candidate(target, origin, kStay, in_room));
    if (in_room) {
        // In a room all eight directions are tried, in a corridor only the four straight ones.
        for (std::int32_t d = 0; d < 8; ++d)
            if (const stratum::both_edge_t moved = moved_area(origin, d); can_stand_at(unit, kind, moved, d, request.hidden_blockers))
                candidates.push_back(local_candidate(target, moved, d, true));
        return candidates;
    }
    // The rule needs no_stay, so the list it later thins out holds steps only.
    const bool attack_rule = request.no_stay && request.attack_approach && unit.attack_skill().row != nullptr;
    bool blocked = false;
    for (const std::int32_t d : kStraightDirections) {
        const stratum::both_edge_t moved = moved_area(origin, d);
        if (can_stand_at(unit, kind, moved, d, request.hidden_blockers))
            candidates.push_back(local_candidate(target, moved, d, false));
        else if (attack_rule && blocked_by_strikable(unit, moved, d))
            blocked = true;
    }
    if (blocked) {
        const std::int32_t now = area_distance_manhattan(target, origin);
        // With a strikable unit in the way only steps that really get nearer remain. At a distance
        // of 3 a step to 2 stays, while steps to 3 or 4 are dropped. The chebyshev field is the
        // Manhattan distance here, so both sides compare the same measure.
        std::erase_if(candidates, [&](const local_candidate_t& c) { return c.chebyshev >= now; });
        if (request.blocked_by_target != nullptr)
            *request.blocked_by_target = true;
    }
    return candidates;
}

// 1 stepped, -1 staying ranked best, 0 nothing could be taken.
std::int32_t local_step(act::order_list_t& out_orders, unit::unit_t& unit, const approach_request_t& request,
                        const stratum::both_edge_t& target)
{
    const std::int32_t kind = movement_kind_of(request.step_mode);
    std::vector<local_candidate_t> candidates = local_candidates(unit, request, target, kind);
    ai_t& ai = unit.ai();
    // With fewer than two candidates there is nothing to rank, so no threats are counted and the
    // random engine is not advanced.
    if (candidates.size() >= 2) {
        count_threats(unit, candidates);
        // The shuffle followed by a stable sort picks at random among equally ranked steps.
        // Staying is left out of the shuffle and remains in front, so it wins every tie.
        const auto steps = candidates.begin() + (request.no_stay ? 0 : 1);
        shuffle_range(ai.move_engine, steps, candidates.end());
        const bool party_side = unit::friendly_byte(unit.sides) != 0;
        std::stable_sort(candidates.begin(), candidates.end(),
                         [&](const local_candidate_t& a, const local_candidate_t& b) { return ranks_before(a, b, party_side); });
    }
    // Cleared even when no step follows.
    ai.goal_cell = -1;
    for (const local_candidate_t& c : candidates) {
        // The list is in ranked order, so reaching this entry means that no better step could be
        // taken.
        if (c.direction == kStay)
            return -1;
        // Being able to stand on a cell does not settle the step to it, so the step is tested on
        // its own; a refusal passes on to the next best.
        if (can_step(unit, c.direction, kind)) {
            step_unit(out_orders, unit, request.step_mode, 0, c.direction, false);
            return 1;
        }
    }
    return 0;
}

std::int32_t step_to_cell(act::order_list_t& out_orders, unit::unit_t& unit, const approach_request_t& request,
                          stratum::grid_no cell)
{
    const stratum::horizontal_t point = stratum::grid_point(cell);
    // The cell is handed over as an area of one by one, its high edge exclusive.
    return step_toward_area(out_orders, unit, request.step_mode, request.no_stay, 0, {point, {point.x + 1, point.z + 1}});
}

// Towards the exit through which the route leaves for a target in another room.
std::int32_t route_step(act::order_list_t& out_orders, unit::unit_t& unit, const approach_request_t& request,
                        stratum::grid_no target_cell, const std::vector<stratum::grid_no>& avoided)
{
    const stratum::floor_t& floor = *unit.owner->floor();
    // Only for a unit in a room whose target is not in that same room; the corridor case is left
    // to corridor_step.
    if (request.room == -1 || floor.room_of_cell(target_cell) == request.room)
        return 0;
    const stratum::grid_no own = stratum::to_grid_no(unit.position());
    for (const stratum::grid_no cell : route_cells(floor, own, target_cell, avoided)) {
        const stratum::floor_cell_t& record = floor.cell(cell);
        // Skips the route's cells up to the first that is no wall and belongs to no room, which
        // becomes the goal of the step.
        if (cell == own || record.kind == ROGUE::kCellWall || record.room > 0)
            continue;
        return stratum::grid_point(cell) == unit.position() ? 0 : step_to_cell(out_orders, unit, request, cell);
    }
    return 0;
}

// Along the corridor towards the target's cell, when at least two cells lie between.
std::int32_t corridor_step(act::order_list_t& out_orders, unit::unit_t& unit, const approach_request_t& request,
                           stratum::grid_no target_cell, const std::vector<stratum::grid_no>& avoided)
{
    const stratum::grid_no own = stratum::to_grid_no(unit.position());
    const corridor_span_t span = corridor_span(*unit.owner->floor(), own, target_cell, avoided);
    if (!span.found || span.first == span.last)
        return 0;
    stratum::grid_no next = span.first;
    // On a reversed span the goal is taken from its last end, or from the cell before it when that
    // end is the unit's own or the target's cell. A result of -1 means there is no such cell.
    if (span.reversed)
        next = span.last == own || span.last == target_cell ? span.before_last : span.last;
    return next != -1 ? step_to_cell(out_orders, unit, request, next) : 0;
}

}  // namespace

std::int32_t approach_area(act::order_list_t& out_orders, unit::unit_t& unit, const approach_request_t& request,
                           const stratum::both_edge_t& target)
{
    // Cleared before any return, so the caller never reads an answer left from an earlier call.
    if (request.blocked_by_target != nullptr)
        *request.blocked_by_target = false;
    if (unit.owner == nullptr || unit.owner->floor() == nullptr)
        return 0;
    // Staying counts as a decision: -1 ends the approach just as a step does, and only 0 lets the
    // other ways be tried.
    if (request.local_first)
        if (const std::int32_t r = local_step(out_orders, unit, request, target); r != 0)
            return r;
    const stratum::grid_no target_cell = stratum::to_grid_no(target.lo);
    // Worked out once and used by both the route and the corridor search.
    const std::vector<stratum::grid_no> avoided = obstacle_cells(*unit.owner);
    if (const std::int32_t r = route_step(out_orders, unit, request, target_cell, avoided); r != 0)
        return r;
    if (const std::int32_t r = corridor_step(out_orders, unit, request, target_cell, avoided); r != 0)
        return r;
    // An approach to strike gives up here instead of heading straight for the target.
    return request.attack_approach ? 0 : step_toward_area(out_orders, unit, request.step_mode, request.no_stay, 0, target);
}

std::int32_t approach_unit(act::order_list_t& out_orders, unit::unit_t& unit, const approach_request_t& request,
                           const unit::unit_t& target)
{
    // The target's area is read once, so the approach heads for where the target stands at the
    // time of the call.
    return approach_area(out_orders, unit, request, target.area());
}

}  // namespace rothmel::battle::logic
