/*
 * Moves a companion by at most one step along the chain, using cells that other units have walked
 * over. step_into_vacated and step_off_shared_cell look at the cells right around the companion,
 * while follow_trail gathers trail cells from the leader up the chain and heads for the one that
 * makes the shortest way. The chain is read through the owning battle, so without an owner the
 * last two do nothing and the first skips its chain check. The random choice among equal cells
 * draws from the companion's own move engine, and resulting steps go to the situation's order
 * list.
 */
#include "battle/logic/ai/companion_following.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "base/random.h"
#include "battle/logic/ai/movement_basics.h"
#include "battle/logic/ai/step_toward.h"
#include "battle/logic/targeting/grid_moves.h"
#include "battle/logic/targeting/skill_usability.h"
#include "battle/logic/turn/npc_steps.h"
#include "battle/support/cell_passing.h"
#include "battle/support/chain_scans.h"
#include "battle/support/unit_geometry.h"
#include "battle/unit/valet_unit.h"

namespace rothmel::battle::logic {

namespace {

// The newest cells of a unit's trail that count.
constexpr std::size_t kTrailCells = 6;
constexpr std::uint32_t kCompanionBit = 0x02u;

using stratum::horizontal_t;

bool missing(horizontal_t p) { return p.x == stratum::kMissing || p.z == stratum::kMissing; }

// Adds both axis differences, so a diagonal neighbour is 2 away here but 1 away in chebyshev: from
// (0,0) to (3,2) the two give 5 and 3. Widening to 64 bits before subtracting keeps far-apart
// coordinates from overflowing.
std::int64_t manhattan(horizontal_t a, horizontal_t b)
{
    return std::llabs(static_cast<std::int64_t>(a.x) - b.x) + std::llabs(static_cast<std::int64_t>(a.z) - b.z);
}

std::int64_t chebyshev(horizontal_t a, horizontal_t b)
{
    return std::max(std::llabs(static_cast<std::int64_t>(a.x) - b.x), std::llabs(static_cast<std::int64_t>(a.z) - b.z));
}

horizontal_t stepped(horizontal_t p, std::int32_t direction)
{
    const horizontal_t offset = stratum::dir_offset(direction);
    return {p.x + offset.x, p.z + offset.z};
}

std::int32_t chain_step_kind(const companion_situation_t& situation) { return movement_kind_of(situation.use_mode); }

// Null for a unit that is not a valet, which is what ends the walks up the chain in units_ahead
// and follow_trail.
unit_ptr prev_living(system_t& battle, unit::unit_t& unit)
{
    auto* valet = dynamic_cast<unit::valet_unit_t*>(&unit);
    return valet != nullptr ? battle.prev_chain_valet(*valet, true, true) : nullptr;
}

// The cell `ahead` left: the newest trail cell other than the one it stands on when it stepped
// away (or when its trail already starts there); none without a move this turn.
std::optional<std::int32_t> vacated_cell(unit::unit_t& ahead, bool ahead_left)
{
    const log_t& controller = controller_of(ahead);
    const cell_list_t& trail = controller.history;
    if (!controller.moved || trail.empty())
        return std::nullopt;
    const std::int32_t own = stratum::to_grid_no(ahead.position());
    // With `ahead` on cell 57 and a trail of 57, 56, 55, cell 57 is skipped and 56 returned. If
    // the two units are stacked on 57 but the trail starts at 56, nothing is skipped and 56 is
    // returned again.
    std::optional<std::int32_t> skipped;
    if (ahead_left)
        skipped = own;
    else if (trail.size() >= 2 && trail.front() == own)
        skipped = own;
    for (const std::int32_t cell : trail)
        if (!skipped || cell != *skipped)
            return cell;
    return std::nullopt;
}

// The units ahead of the companion up the chain, its predecessor first, usually ending with the
// player.
std::vector<unit_ptr> units_ahead(system_t& battle, unit_ptr first)
{
    std::vector<unit_ptr> ahead{std::move(first)};
    // `first` must not be null, since its sides are read at once. The size test caps the list at
    // one more than the chain's length, so the loop ends even if the chain led back to a unit
    // already listed.
    while ((unit::friendly_byte(ahead.back()->sides) & kCompanionBit) != 0 && ahead.size() <= battle.valet_chain.size()) {
        unit_ptr next = prev_living(battle, *ahead.back());
        if (!next)
            break;
        ahead.push_back(std::move(next));
    }
    return ahead;
}

// Whether a companion further up the chain would naturally take the vacated cell next.
bool cell_wanted_ahead(system_t& battle, unit_ptr predecessor, horizontal_t cell)
{
    const std::vector<unit_ptr> ahead = units_ahead(battle, std::move(predecessor));
    const unit::unit_t* previous = nullptr;
    // Runs from the far end back to the predecessor, so `previous` is the unit directly ahead of
    // each candidate. The first candidate has none and is measured against itself; its own
    // distance is 0, nothing is smaller, and it therefore never claims the cell.
    for (auto it = ahead.rbegin(); it != ahead.rend(); ++it) {
        unit::unit_t& candidate = **it;
        const unit::unit_t& in_front = previous != nullptr ? *previous : candidate;
        previous = &candidate;
        // A claim needs a valet able to act, at most one cell from the vacated cell, that would
        // end up closer to the unit in front. With that unit at (5,5), the candidate at (7,5) and
        // the cell at (6,5), 1 < 2 holds and the cell is wanted.
        if (dynamic_cast<unit::valet_unit_t*>(&candidate) != nullptr && can_act_freely(candidate) &&
            chebyshev(candidate.position(), cell) <= 1 &&
            manhattan(in_front.position(), cell) < manhattan(in_front.position(), candidate.position()))
            return true;
    }
    return false;
}

// One of the three directions on either side of `direction`, nearest the predecessor first.
bool side_step_from(companion_situation_t& situation, const unit::unit_t& predecessor, std::int32_t direction,
                    std::int32_t step_mode)
{
    unit::valet_unit_t& valet = situation.valet;
    // Pairs fan out from `direction`, and the predecessor's nearness only settles the order within
    // a pair, with left first on a tie. For direction 6 the pairs are 7 and 5, 0 and 4, 1 and 3;
    // direction 2, straight back, is never tried.
    for (std::int32_t i = 1; i <= 3; ++i) {
        const std::int32_t right = (direction + i) & 7, left = (direction - i + 8) & 7;
        const bool right_first = manhattan(predecessor.position(), stepped(valet.position(), right)) <
                                 manhattan(predecessor.position(), stepped(valet.position(), left));
        for (const std::int32_t tried : right_first ? std::array{right, left} : std::array{left, right}) {
            if (can_step(valet, tried, chain_step_kind(situation))) {
                step_unit(situation.out_orders, valet, step_mode, 0, tried, true);
                return true;
            }
        }
    }
    return false;
}

// The missing test comes first so that a cell without coordinates never reaches the rectangle
// test.
bool within_grown(horizontal_t p, const stratum::both_edge_t& area) { return !missing(p) && cell_near_rect(p, area); }

}  // namespace

std::int32_t step_into_vacated(companion_situation_t& situation, unit::unit_t& ahead, bool with_chain_check)
{
    unit::valet_unit_t& valet = situation.valet;
    const bool ahead_left = ahead.position() != valet.position();
    // The leader stands still and the unit ahead is already next to the companion, so closing up
    // further would gain nothing.
    if (situation.leader_still && ahead_left && areas_adjacent(ahead.area(), valet.area()))
        return 0;
    const std::optional<std::int32_t> vacated = vacated_cell(ahead, ahead_left);
    if (!vacated)
        return 0;
    const horizontal_t cell = stratum::grid_point(*vacated);
    if (!within_grown(cell, valet.area()))
        return 0;
    const std::int32_t direction =
        direction_toward(stratum::to_float_point(valet.position()), stratum::to_float_point(cell));
    // The companion already stands on the vacated cell. No step is made in either case; clearing
    // `moving` additionally needs the unit ahead to be adjacent, use mode 2 and a passed round.
    if (direction == -1) {
        if (areas_adjacent(ahead.area(), valet.area()) && situation.use_mode == 2 && valet.ai().passed_round)
            situation.moving = false;
        return 0;
    }
    if (!can_step(valet, direction, chain_step_kind(situation)))
        return 0;
    // Use mode 1 drops to step mode 0 when the vacated cell is still near the unit ahead; other
    // use modes pass through unchanged. The can_step test above still goes by the use mode, not by
    // this value.
    const std::int32_t step_mode = situation.use_mode == 1 && within_grown(cell, ahead.area()) ? 0 : situation.use_mode;
    // Giving way is only a preference: if no side direction is open, control falls through and the
    // companion takes the wanted cell after all.
    if (with_chain_check && !situation.outside_rooms && valet.owner != nullptr)
        if (const unit_ptr predecessor = valet.owner->prev_chain_valet(valet, true, true))
            if (cell_wanted_ahead(*valet.owner, predecessor, cell) &&
                side_step_from(situation, *predecessor, direction, step_mode))
                return -1;
    step_unit(situation.out_orders, valet, step_mode, 0, direction, true);
    return -1;
}

bool step_off_shared_cell(companion_situation_t& situation)
{
    unit::valet_unit_t& valet = situation.valet;
    if (valet.owner == nullptr)
        return false;
    const unit_ptr before = valet.owner->prev_chain_valet(valet, true, true);
    const unit_ptr after = valet.owner->next_chain_valet(valet, true);
    std::map<std::int32_t, std::vector<std::int32_t>> by_score;
    for (std::int32_t direction = 0; direction < 8; ++direction) {
        if (!can_step(valet, direction, chain_step_kind(situation)))
            continue;
        const horizontal_t next = stepped(valet.position(), direction);
        // Scores run from 0 to 3, one point each for being near the player, the living predecessor
        // and the successor. A missing neighbour gives no point, and a predecessor that is the
        // player counts twice.
        const std::int32_t score = (chebyshev(situation.player.position(), next) <= 1 ? 1 : 0) +
                                   (before && within_grown(next, before->area()) ? 1 : 0) +
                                   (after && within_grown(next, after->area()) ? 1 : 0);
        by_score[score].push_back(direction);
    }
    if (by_score.empty())
        return false;
    // The map is sorted by score, so its last entry holds the directions with the highest one.
    std::vector<std::int32_t>& best = by_score.rbegin()->second;
    if (best.size() > 1) {
        // The shuffle settles ties, then the partition puts odd directions first; the reversal
        // puts even ones first when the player faces an even direction. Shuffled 2, 5, 1 becomes
        // 5, 1, 2, and with the player facing 4 it becomes 2, 1, 5, so 2 is taken.
        shuffle_range(valet.ai().move_engine, best.begin(), best.end());
        std::stable_partition(best.begin(), best.end(), [](std::int32_t direction) { return (direction & 1) != 0; });
        if ((situation.player.dir & 1) == 0)
            std::reverse(best.begin(), best.end());
    }
    step_unit(situation.out_orders, valet, situation.use_mode, 0, best.front(), false);
    return true;
}

bool follow_trail(companion_situation_t& situation)
{
    unit::valet_unit_t& valet = situation.valet;
    if (valet.owner == nullptr)
        return false;
    system_t& battle = *valet.owner;
    std::set<std::int32_t> seen;
    std::map<std::int64_t, std::vector<horizontal_t>> companions_trail, player_trail;
    for (unit_ptr unit = situation.leader; unit; unit = prev_living(battle, *unit)) {
        const cell_list_t& trail = controller_of(*unit).history;
        const std::size_t count = std::min(trail.size(), kTrailCells);
        auto& trail_map = (unit::friendly_byte(unit->sides) & unit::kPlayerSide) != 0 ? player_trail : companions_trail;
        for (std::size_t i = 0; i < count; ++i) {
            const std::int32_t cell = trail[i];
            const horizontal_t point = stratum::grid_point(cell);
            // The insert stands last so that only valid cells are recorded. A cell found in
            // several trails counts once, for the first unit reached from the leader upwards,
            // which also decides the map it goes into.
            if (cell == -1 || missing(point) || !seen.insert(cell).second)
                continue;
            // The key is the length of the way through the cell to the unit that left it. For a
            // companion at (0,0), a cell at (2,1) and its unit at (4,1) it is 2 + 2 = 4.
            trail_map[chebyshev(valet.position(), point) + chebyshev(point, unit->position())].push_back(point);
        }
    }
    // Only in a room with a target seen are cells dropped that the companion's race and size could
    // not occupy; otherwise even an impassable cell stays a goal to walk towards.
    const bool keep_clear = situation.room != -1 && situation.target_seen;
    // Every companion cell is tried before the first player cell, even when a player cell has the
    // shorter way. Within each map the keys ascend, and the first step that succeeds ends the
    // search.
    for (auto* trail_map : {&companions_trail, &player_trail}) {
        for (auto& [distance, points] : *trail_map) {
            if (keep_clear)
                std::erase_if(points, [&](horizontal_t p) {
                    return !is_rect_passable(battle, p, valet.race(), valet.size, kMoveWalk, false, nullptr, valet.serial);
                });
            for (const horizontal_t p : points)
                if (step_toward_area(situation.out_orders, valet, situation.use_mode, false, 0, {p, {p.x + 1, p.z + 1}}) != 0)
                    return true;
        }
    }
    return false;
}

}  // namespace rothmel::battle::logic
