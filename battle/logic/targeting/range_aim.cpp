/*
 * Fills a target walk with the cells a skill's range covers and, for some ranges, picks the spot
 * to aim at. table_range_cells looks up the range record, has its offsets placed and cut to the
 * floor, and then runs at most one follow-up chosen by the record's flags or the user's side. The
 * follow-ups share no state but the walk: they read and shrink walk.record.cells, write walk.aim
 * as a half-open rectangle, and may set walk.aimed. They therefore need the cell list to be built
 * first.
 */
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "battle/act/battle_utilities.h"
#include "battle/battle_system.h"
#include "battle/logic/targeting/collect_targets.h"
#include "battle/logic/targeting/range_cells.h"
#include "battle/logic/targeting/range_offsets.h"
#include "battle/logic/targeting/target_stages.h"
#include "battle/logic/targeting/target_tests.h"
#include "battle/unit/unit.h"
#include "dungeon/floor.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::logic {
namespace {

using stratum::both_edge_t;
using stratum::float_point_t;
using stratum::horizontal_t;

constexpr std::uint32_t kRangeSingleAim = 0x0100;
constexpr std::uint32_t kRangeFarthest = 0x2000;
constexpr std::uint32_t kRangeCutAtClosed = 0x4000;
constexpr std::int32_t kAimWalkLength = 20;
constexpr std::uint32_t kHostileBit = 0x01;
constexpr std::uint32_t kPartyBit = 0x02;

const stratum::floor_t* floor_of(const unit::unit_t& unit) { return unit.owner != nullptr ? unit.owner->floor() : nullptr; }

bool open_at(const stratum::floor_t* floor, horizontal_t p) { return floor != nullptr && act::is_cell_open(*floor, p); }

// A missing floor reads as solid here and as not open in open_at, so without one both
// cut_at_closed and remove_unseen_cells empty the list.
bool solid_at(const stratum::floor_t* floor, horizontal_t p) { return floor == nullptr || act::is_cell_solid(*floor, p); }

// Sets only the rectangle and leaves walk.aimed to the caller; an empty list leaves the old aim in
// place.
void aim_at_farthest(target_walk_t& walk, float_point_t centre)
{
    if (const horizontal_t* far = farthest_cell(walk.record.cells, centre))
        walk.aim = cell_rect(*far);
}

// The unit whose centre lies nearest (the first on ties).
std::shared_ptr<unit::unit_t> nearest_unit(const std::vector<std::shared_ptr<unit::unit_t>>& units, float_point_t centre)
{
    const auto distance = [&](const unit::unit_t& unit) {
        const float_point_t c = stratum::rect_center(unit.area());
        return (c.x - centre.x) * (c.x - centre.x) + (c.z - centre.z) * (c.z - centre.z);
    };
    // The list must not be empty, since front() is read unchecked; single_aim returns before the
    // call when no unit was found.
    std::shared_ptr<unit::unit_t> best = units.front();
    float best_distance = distance(*best);
    for (const auto& unit : units)
        if (const float d = distance(*unit); d < best_distance) {
            best = unit;
            best_distance = d;
        }
    return best;
}

// The cell of the aimed area a one-cell user's facing line meets first, else the area's cell
// nearest the user.
std::optional<horizontal_t> aimed_cell(target_walk_t& walk, const both_edge_t& area, float_point_t centre)
{
    const both_edge_t& own = walk.user.area();
    if (walk.user.record != nullptr && fields::unit_size(*walk.user.record) == 1) {
        const horizontal_t step = stratum::dir_offset(walk.direction);
        // Step 0 is the user's own cell, so the walk reaches at most 19 steps away. A user at (3,
        // 5) facing (1, 0) with an area from (6, 4) up to but excluding (8, 6) stops at i = 3 and
        // yields (6, 5). The sums are 64-bit so that they cannot overflow near the edge of the
        // coordinate range.
        for (std::int64_t i = 0; i < kAimWalkLength; ++i) {
            const std::int64_t x = own.lo.x + i * step.x, z = own.lo.z + i * step.z;
            if (area.lo.x <= x && x < area.hi.x && area.lo.z <= z && z < area.hi.z)
                return horizontal_t{static_cast<std::int32_t>(x), static_cast<std::int32_t>(z)};
        }
    }
    // Reached by larger users and by a line that misses the area; ties keep the earlier cell, and
    // an area without cells gives no result.
    std::optional<horizontal_t> best;
    float best_distance = 0.0f;
    for (const horizontal_t c : rect_cells(area)) {
        const float distance = distance_from(centre, c);
        if (!best || distance < best_distance) {
            best = c;
            best_distance = distance;
        }
    }
    return best;
}

void single_aim(target_walk_t& walk, const rangeinf_t& range)
{
    walk.record.single_aim = 1;
    if (walk.record.cells.empty())
        return;
    // Set before the search, so a forced target counts as aimed even when no unit is found and the
    // farthest cell is used.
    if (walk.force_target)
        walk.aimed = true;
    const float_point_t centre = stratum::rect_center(walk.user.area());
    const bool include_all = (range.flags & kRangeEveryone) != 0;
    auto gather = [&] {
        return units_in_cells(walk.user, walk.skill, walk.indiscriminate, walk.line_test, walk.record.cells, include_all);
    };
    if (gather().empty())
        return aim_at_farthest(walk, centre);
    // The scope is stored in the walk, so it outlasts this function. The units are gathered again
    // under it, and the second list, which can differ from the first, decides the target.
    walk.scope = meddling_scope_all();
    const std::vector<std::shared_ptr<unit::unit_t>> units = gather();
    if (units.empty())
        return aim_at_farthest(walk, centre);
    const std::shared_ptr<unit::unit_t> target = nearest_unit(units, centre);
    walk.aim = target->area();
    // With everyone included, the nearest unit may fail the skill's own target test; the aim then
    // stays on that unit's whole area instead of being narrowed to one cell.
    if (include_all && !walk.indiscriminate &&
        !target_in_cells(walk.user, *target, skill_relation_kind(walk.skill), walk.line_test, walk.record.cells)) {
        walk.aimed = true;
        return;
    }
    const std::optional<horizontal_t> cell = aimed_cell(walk, walk.aim, centre);
    if (!cell)
        return;
    walk.aim = cell_rect(*cell);
    if (static_cast<std::int32_t>(walk.roll.key) == kPatternDefaultAim)
        walk.aimed = true;
}

// Nearest first; the reach ends before the first closed cell, and the last one left is aimed at.
void cut_at_closed(target_walk_t& walk)
{
    std::vector<horizontal_t>& cells = walk.record.cells;
    walk.record.cut_at_closed = 1;
    const float_point_t centre = stratum::rect_center(walk.user.area());
    sort_by_distance(cells, centre);
    const stratum::floor_t* floor = floor_of(walk.user);
    // Sorting must come first, because everything from the first closed cell onward is dropped,
    // open or not, whatever its direction. With cells at distances 1, 2, 3 and 4 and the third
    // closed, 1 and 2 remain, the aim goes to 2, and the list ends up holding that cell alone.
    cells.erase(std::find_if(cells.begin(), cells.end(), [&](horizontal_t c) { return !open_at(floor, c); }), cells.end());
    if (cells.empty())
        return;
    const horizontal_t last = cells.back();
    walk.aim = cell_rect(last);
    walk.aimed = true;
    cells = {last};
}

// On the eight lines from the user's corner, a solid cell hides everything behind it.
bool hidden_behind_wall(const stratum::floor_t* floor, horizontal_t origin, horizontal_t c)
{
    const std::int64_t dx = std::int64_t{c.x} - origin.x, dz = std::int64_t{c.z} - origin.z;
    // The origin itself and cells off the eight lines are never hidden: from (2, 2), the cell (5,
    // 3) has differences 3 and 1 and passes.
    if ((dx == 0 && dz == 0) || (dx != 0 && dz != 0 && std::llabs(dx) != std::llabs(dz)))
        return false;
    const std::int64_t sx = (dx > 0) - (dx < 0), sz = (dz > 0) - (dz < 0);
    const std::int64_t length = std::max(std::llabs(dx), std::llabs(dz));
    // Both ends are left out, so from (2, 2) to (5, 5) only (3, 3) and (4, 4) are tested; the
    // caller checks the end cell itself.
    for (std::int64_t k = 1; k < length; ++k)
        if (solid_at(floor, {static_cast<std::int32_t>(origin.x + k * sx), static_cast<std::int32_t>(origin.z + k * sz)}))
            return true;
    return false;
}

bool sees_along_lines(const unit::unit_t& user, const info::skillinf_t& skill)
{
    const bool side = (unit::hostile_byte(user.sides) & kHostileBit) || (unit::friendly_byte(user.sides) & kPartyBit);
    return side && range_line_mode(user, skill) == kLineMode;
}

void remove_unseen_cells(target_walk_t& walk)
{
    const stratum::floor_t* floor = floor_of(walk.user);
    // Lines start at the low corner even when the user covers several cells.
    const horizontal_t origin = walk.user.area().lo;
    std::vector<horizontal_t>& cells = walk.record.cells;
    cells.erase(std::remove_if(cells.begin(), cells.end(),
                               [&](horizontal_t c) { return solid_at(floor, c) || hidden_behind_wall(floor, origin, c); }),
                cells.end());
}

}  // namespace

void table_range_cells(target_walk_t& walk)
{
    // The record depends on the user's width along x as well as the key; when none is found the
    // walk is left untouched.
    rangeinf_t* range = rangeinf_find(walk.key, walk.user.area().hi.x - walk.user.area().lo.x);
    if (range == nullptr)
        return;
    walk.record.undirected = range->offsets && !range->offsets->is_directional() ? 1 : 0;
    // A nonzero key flag forces the full mode without asking for the user's line mode.
    const std::int32_t mode = walk.key.flag != 0 ? kFullMode : range_line_mode(walk.user, walk.skill);
    // The last argument lets the cell of a unit the user holds join the list. The user's owner is
    // dereferenced here, so it must be set.
    walk.record.cells = range_cells(range_offsets(range, mode, walk.direction), range, *walk.user.owner, &walk.user,
                                    walk.user.area(), link_flag_of(walk.user), 1);
    const std::vector<horizontal_t>& cells = walk.record.cells;
    // The order decides when several flags are set: single aim wins over the cut, and the cut over
    // the farthest cell. Single aim also runs on an empty list, because it still has to mark the
    // record.
    if (range->flags & kRangeSingleAim)
        single_aim(walk, *range);
    else if ((range->flags & kRangeCutAtClosed) && !cells.empty())
        cut_at_closed(walk);
    else if ((range->flags & kRangeFarthest) && !cells.empty()) {
        aim_at_farthest(walk, stratum::rect_center(walk.user.area()));
        walk.aimed = true;
    } else if (sees_along_lines(walk.user, walk.skill) && !walk.user.owner->has_step_request()) {
        // Before a living boss the walls hide nothing.
        remove_unseen_cells(walk);
    }
}

// The result points into the given list, so it is valid only until that list changes; among
// equally far cells the first is kept.
const horizontal_t* farthest_cell(const std::vector<horizontal_t>& cells, float_point_t centre)
{
    if (cells.empty())
        return nullptr;
    const horizontal_t* best = &cells.front();
    float best_distance = distance_from(centre, *best);
    for (const horizontal_t& c : cells)
        if (const float distance = distance_from(centre, c); distance > best_distance) {
            best = &c;
            best_distance = distance;
        }
    return best;
}

both_edge_t cell_rect(horizontal_t cell)
{
    // The upper edge is exclusive, so cell (4, 7) becomes the rectangle from (4, 7) to (5, 8).
    // Adding one to the largest 32-bit value would overflow, so that edge becomes the missing
    // coordinate.
    const auto next = [](std::int32_t v) {
        return v == std::numeric_limits<std::int32_t>::max() ? stratum::kMissing : v + 1;
    };
    return {cell, {next(cell.x), next(cell.z)}};
}

}  // namespace rothmel::battle::logic
