/*
 * Chooses a cell for a companion relative to its leader, its targets and hostile units, and makes
 * the step there. take_attack_position and hold_near_leader both build candidate cells from the
 * directions open at the companion's place and can hand them to pick_farthest_from_hostiles, which
 * makes the final choice and the step. The leader is dereferenced without a test there and in
 * approach_far_leader, so callers must have set it. Random choices draw from the move engine, so
 * the order and number of shuffles affect later results.
 */
#include "battle/logic/ai/companion_positioning.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <span>

#include "base/random.h"
#include "battle/logic/ai/approach.h"
#include "battle/logic/ai/movement_basics.h"
#include "battle/logic/ai/step_toward.h"
#include "battle/logic/ai/wandering.h"
#include "battle/logic/targeting/grid_moves.h"
#include "battle/logic/targeting/range_target_tests.h"
#include "battle/logic/targeting/skill_usability.h"
#include "battle/logic/turn/npc_steps.h"
#include "battle/logic/turn/warps.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/hold.h"
#include "battle/unit/turn_hp_changes.h"
#include "battle/unit/valet_unit.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kBossFloorType = 3;
constexpr std::uint8_t kKeepDistanceBit = 0x10;
// Even directions run along the axes and odd ones are diagonals. Outside rooms directions_at
// offers only the even ones, so a corridor companion does not consider cutting corners.
constexpr std::int32_t kStraightDirections[] = {0, 2, 4, 6};
constexpr std::int32_t kAllDirections[] = {0, 1, 2, 3, 4, 5, 6, 7};

using stratum::horizontal_t;

std::span<const std::int32_t> directions_at(const companion_situation_t& situation)
{
    return room_of_unit(situation.valet) != -1 ? std::span<const std::int32_t>(kAllDirections)
                                               : std::span<const std::int32_t>(kStraightDirections);
}

horizontal_t stepped(horizontal_t p, std::int32_t direction)
{
    const horizontal_t offset = stratum::dir_offset(direction);
    return {p.x + offset.x, p.z + offset.z};
}

// Stored hit points can be fractional, so a unit with 0.5 left no longer counts as hostile here.
bool is_hostile(const unit::unit_t& unit) { return unit.stored_hp() >= 1.0 && unit::hostile_byte(unit.sides) != 0; }

// The upper corner is exclusive: cell (3,4) becomes the area from (3,4) to (4,5).
stratum::both_edge_t one_cell(horizontal_t p) { return {p, {p.x + 1, p.z + 1}}; }

// Whether a target would be in reach with the companion standing on the cell; it is put back.
bool target_in_reach_from(unit::unit_t& companion, horizontal_t cell)
{
    // The reach search works from the unit's current position, so the companion is really moved
    // for the test. Nothing may return between the two moves, or it would stay on the tested cell
    // without a step having been ordered.
    const horizontal_t own = companion.position();
    companion.move_to(cell);
    const bool found = find_enemy_in_reach(companion) != nullptr;
    companion.move_to(own);
    return found;
}

// A negative radius is raised to 0 for the view test, while the blind flag is passed on as it is.
area_options_t sight_area(const unit::sight_t& sight) { return {std::max(sight.radius, 0), sight.blind}; }

}  // namespace

bool keeps_distance(const unit::unit_t& unit)
{
    return unit.record != nullptr && (fields::unit_flag_byte(*unit.record, 0x46) & kKeepDistanceBit) != 0;
}

bool boss_target_in_sight(unit::unit_t& companion, const unit::sight_t& sight)
{
    if (floor_type_of(companion.owner) != kBossFloorType)
        return false;
    const info::skillinf_t* attack = companion.attack_skill().row;
    if (attack == nullptr)
        return false;
    // Set when the companion has a hold and lock_chain does not apply to it; the target search
    // takes this into account.
    const bool holds_another = !unit::lock_chain(companion) && companion.hold != nullptr;
    return find_target_for_skill(companion, *attack, {sight.radius, sight.blind}, holds_another) != nullptr;
}

bool pick_farthest_from_hostiles(companion_situation_t& situation, std::vector<distance_candidate_t> candidates)
{
    unit::valet_unit_t& valet = situation.valet;
    if (candidates.empty() || valet.owner == nullptr)
        return false;
    // `nearest` runs parallel to `candidates`. Squared distances are enough because they are only
    // compared: hostile units at 4 and 9 give 4, at 5 and 6 give 5, so the second cell wins.
    // Without hostile units every entry stays FLT_MAX and the shuffle alone decides.
    std::vector<float> nearest(candidates.size(), FLT_MAX);
    for (const auto& [serial, unit] : valet.owner->units) {
        if (!unit || !is_hostile(*unit))
            continue;
        const stratum::float_point_t centre = stratum::rect_center(unit->area());
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const stratum::float_point_t at = stratum::to_float_point(candidates[i].cell);
            const float d = (at.x - centre.x) * (at.x - centre.x) + (at.z - centre.z) * (at.z - centre.z);
            nearest[i] = std::min(nearest[i], d);
        }
    }
    std::vector<std::size_t> order(candidates.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    shuffle_range(valet.ai().move_engine, order.begin(), order.end());
    std::size_t best = order.front();
    // The strict comparison keeps the earliest entry of the shuffled order on ties; `>=` would
    // keep the last.
    for (const std::size_t i : order)
        if (nearest[i] > nearest[best])
            best = i;
    // Staying won, which callers see as false, just as when there were no candidates.
    if (candidates[best].direction == -1)
        return false;
    step_unit(situation.out_orders, valet, situation.use_mode, 0, candidates[best].direction, false);
    return true;
}

bool take_attack_position(companion_situation_t& situation)
{
    unit::valet_unit_t& valet = situation.valet;
    const horizontal_t own = valet.position();
    std::vector<horizontal_t> attack_cells;
    for (const std::int32_t direction : directions_at(situation)) {
        if (!can_step(valet, direction, situation.position_step_kind))
            continue;
        const horizontal_t next = stepped(own, direction);
        // The distance is tested first, so the companion is only moved about for cells close
        // enough to the leader.
        if (point_distance(situation.leader->position(), next) <= 1 && target_in_reach_from(valet, next))
            attack_cells.push_back(next);
    }
    if (attack_cells.empty())
        return false;
    // No staying candidate is added here, so with an owner set any remaining candidate leads to a
    // step. The random choice below is reached when the list ends up empty.
    if (keeps_distance(valet)) {
        std::vector<distance_candidate_t> candidates;
        for (const horizontal_t cell : attack_cells) {
            const std::int32_t direction =
                direction_toward(stratum::to_float_point(own), stratum::to_float_point(cell));
            if (direction != -1 && can_step(valet, direction, situation.position_step_kind))
                candidates.push_back({direction, cell});
        }
        if (pick_farthest_from_hostiles(situation, std::move(candidates)))
            return true;
    }
    shuffle_range(valet.ai().move_engine, attack_cells.begin(), attack_cells.end());
    for (const horizontal_t cell : attack_cells)
        if (step_toward_area(situation.out_orders, valet, situation.use_mode, false, 0, one_cell(cell)) != 0)
            return true;
    return false;
}

bool hold_near_leader(companion_situation_t& situation)
{
    unit::valet_unit_t& valet = situation.valet;
    const stratum::both_edge_t leader = situation.leader->area();
    const stratum::both_edge_t own = valet.area();
    const bool in_room = room_of_unit(valet) != -1;
    std::vector<distance_candidate_t> candidates;
    for (const std::int32_t direction : directions_at(situation)) {
        // The whole area is shifted, so units larger than one cell are tested with their full
        // size. In a corridor the shifted corner must also share a row or column with the
        // leader's: for a leader at (5,5), (5,6) qualifies and (6,6) does not. A companion exactly
        // on the leader's area gets no step candidates at all.
        const stratum::both_edge_t next = moved_area(own, direction);
        const bool in_line = in_room || next.lo.x == leader.lo.x || next.lo.z == leader.lo.z;
        if (areas_adjacent(next, leader) && !(leader == own) && in_line &&
            can_step(valet, direction, situation.position_step_kind) &&
            (valet.owner == nullptr || !unit::rect_hits_special_trap(*valet.owner, next)))
            candidates.push_back({direction, next.lo});
    }
    // The current cell always competes, without being tested for adjacency or traps. A step is
    // therefore made only if it beats staying or wins the shuffled tie.
    candidates.push_back({-1, own.lo});
    return pick_farthest_from_hostiles(situation, std::move(candidates));
}

bool blind_wander(companion_situation_t& situation)
{
    unit::valet_unit_t& valet = situation.valet;
    std::vector<direction_record_t> directions = shuffled_directions(valet);
    const std::int32_t facing = valet.dir & 7;
    // Moves the facing direction to the front and leaves the others in their shuffled order.
    std::stable_partition(directions.begin(), directions.end(),
                          [facing](const direction_record_t& record) { return record.direction == facing; });
    return try_steps_for_mode(situation.out_orders, valet, situation.use_mode, 0, directions);
}

std::int32_t approach_far_leader(companion_situation_t& situation, bool with_skill)
{
    unit::valet_unit_t& valet = situation.valet;
    const std::int32_t room = room_of_unit(valet);
    const bool in_view = unit_in_area(valet, *situation.leader, room, sight_area(situation.sight));
    const stratum::both_edge_t target = situation.leader->area();
    // The initialisers go by position and three neighbouring fields are bools, so reordering
    // approach_request_t would change their meaning without an error. The view test fills
    // `local_first`.
    approach_request_t request{situation.use_mode, true, false, in_view, room, nullptr, nullptr};
    // Any result but 0 becomes -1, including the one for staying being best.
    if (room != -1)
        return approach_area(situation.out_orders, valet, request, target) != 0 ? -1 : 0;
    bool blocked = false;
    request.attack_approach = true;
    request.blocked_by_target = &blocked;
    if (approach_area(situation.out_orders, valet, request, target) != 0)
        return -1;
    // The skill is tried only after the strike approach has failed, and only if a target cut its
    // candidates. A result of 0 lets the companion go on to wandering.
    if (blocked && with_skill && situation.phase_kind >= 1 && skills_unsealed(valet)) {
        const meddling_ptr scope = search_cell_scope(valet.ai());
        warpable_t no_warp;
        if (const std::int32_t used = companion_skill_use(situation, no_warp, -1, {0, 1, 1}); used != 0)
            return used;
    }
    // A positive result means it moved and a negative one ends the attempt with 0; only 0 goes on
    // to the last approach. That one leaves `attack_approach` off, which allows the plain greedy
    // step the first request ruled out.
    const std::int32_t wandered = wander_by_memory(situation.out_orders, valet, situation.use_mode);
    if (wandered != 0)
        return wandered > 0 ? -1 : 0;
    const approach_request_t direct{situation.use_mode, false, false, in_view, -1, nullptr, nullptr};
    return approach_area(situation.out_orders, valet, direct, target) != 0 ? -1 : 0;
}

}  // namespace rothmel::battle::logic
