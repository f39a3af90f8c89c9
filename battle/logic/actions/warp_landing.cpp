/*
 * Finds the destination cell of a warp by passing one list of cells through gathering, a distance
 * filter, a landing filter and a final pick. The list may be empty at any step, and
 * pick_destination turns that into a free room cell or the unit's own cell. Only
 * keep_landing_cells moves units, and it puts them back before it returns. The warp's seed word is
 * read and advanced only when there are two cells or more to choose from.
 */
#include "battle/logic/actions/warp_landing.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "base/random.h"
#include "battle/battle_system.h"
#include "battle/floor_placement.h"
#include "battle/logic/actions/move_rules.h"
#include "battle/support/cell_passing.h"
#include "battle/support/seed_roles.h"
#include "battle/support/unit_geometry.h"
#include "battle/support/valet_chain_walks.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kFlaggedTrapMode = 1;
constexpr std::int32_t kTypeTrapMode = 2;
constexpr std::int32_t kWarpTrapType = 4;
constexpr std::int32_t kRingCount = 3;
constexpr std::int32_t kAwayMargin = 3;
constexpr std::int32_t kMissingFacing = 8;
// Off the floor, where a lifted unit keeps no cell from anybody.
constexpr stratum::horizontal_t kLiftedCorner{-1, -1};

using lifted_t = std::vector<std::pair<std::shared_ptr<unit::unit_t>, stratum::horizontal_t>>;

void lift_off_floor(lifted_t& lifted, unit::unit_t& unit)
{
    // A unit can be both a companion and the held partner. Recorded twice, its second entry would
    // hold the lifted corner, and put_back would leave it off the floor.
    if (std::ranges::any_of(lifted, [&unit](const auto& entry) { return entry.first.get() == &unit; }))
        return;
    // The position has to be saved before the move overwrites it.
    lifted.emplace_back(unit.shared_unit(), unit.position());
    unit.move_to(kLiftedCorner);
}

// The player's companions and the unit a player-side unit holds leave the floor while its
// landing is looked for.
lifted_t lift_party(system_t& system, unit::unit_t& unit)
{
    lifted_t lifted;
    if (!player_bit(unit))
        return lifted;
    chain_for_each(system, [&lifted](unit::unit_t& valet) { lift_off_floor(lifted, valet); });
    if (const std::shared_ptr<unit::unit_t> held = held_partner(unit))
        lift_off_floor(lifted, *held);
    return lifted;
}

void put_back(const lifted_t& lifted)
{
    for (const auto& [unit, corner] : lifted)
        unit->move_to(corner);
}

bool fits(system_t& system, const unit::unit_t& unit, stratum::horizontal_t cell)
{
    const info::unitinf_t* row = unit.record;
    // A unit without a record fits nowhere.
    return row != nullptr && is_rect_passable(system, cell, row->id, row->size, row->type, false, nullptr);
}

// The passable cells within three rings of the candidates, the nearest ring that has any, in
// cell order; the unit's own cell met in the rings when none is passable, else none.
warp_cells_t ring_cells(system_t& system, const unit::unit_t& unit, const warp_cells_t& candidates)
{
    // Shared by all rings and candidates, so a cell is tested once even where squares overlap.
    // Around a single candidate ring 1 tests 9 cells, ring 2 the 16 new ones and ring 3 another
    // 24.
    std::set<std::pair<std::int32_t, std::int32_t>> visited;
    warp_cells_t found;
    bool own = false;
    // Emptiness is checked only between rings, so a ring is finished for all candidates before the
    // search stops.
    for (std::int32_t r = 1; r <= kRingCount && found.empty(); ++r)
        for (const stratum::horizontal_t c : candidates)
            for (std::int32_t z = c.z - r; z <= c.z + r; ++z)
                for (std::int32_t x = c.x - r; x <= c.x + r; ++x) {
                    if (!visited.emplace(z, x).second)
                        continue;
                    if (fits(system, unit, {x, z}))
                        found.push_back({x, z});
                    else if (stratum::horizontal_t{x, z} == unit.position())
                        own = true;
                }
    if (!found.empty()) {
        // Sorting makes the cell drawn later depend on which cells were found, not on the order of
        // the candidates.
        std::sort(found.begin(), found.end(), point_less);
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }
    return own ? warp_cells_t{unit.position()} : warp_cells_t{};
}

// A free room cell outside the rectangle, by the battle's placement pick.
std::optional<stratum::horizontal_t> free_room_cell(system_t& system, const info::unitinf_t& row,
                                                    const stratum::both_edge_t& kept_off)
{
    std::int32_t facing = kMissingFacing;
    return pick_free_cell(system, row, facing, floor_cells(system, &kept_off));
}

stratum::both_edge_t widened(const stratum::both_edge_t& area, std::int32_t margin)
{
    // With margin 3 an x range from 5 to 6 becomes 2 to 9; margin 0 gives the area back unchanged.
    return {{area.lo.x - margin, area.lo.z - margin}, {area.hi.x + margin, area.hi.z + margin}};
}

}  // namespace

warp_cells_t warp_candidates(system_t& system, std::int32_t mode)
{
    warp_cells_t candidates;
    if (mode == kFlaggedTrapMode) {
        if (const std::shared_ptr<unit::ltrap_t> trap = find_flagged_trap(system))
            candidates.push_back(trap->position());
    } else if (mode == kTypeTrapMode) {
        // The index is sorted before it is read, because pick_destination draws by position in
        // this list and a different order would give another cell for the same seed.
        system.lowers.resort();
        for (const auto& entry : system.lowers.entries()) {
            const auto* trap = dynamic_cast<const unit::ltrap_t*>(entry.object.get());
            if (trap != nullptr && trap->record != nullptr && trap->record->type == kWarpTrapType)
                candidates.push_back(trap->position());
        }
    }
    return candidates;
}

void keep_distant_candidates(warp_cells_t& candidates, const stratum::both_edge_t& area)
{
    if (candidates.size() < 2)
        return;
    // The limits are 3 * 2 = 6 and then 3 * 1 = 3. Distances 8, 5 and 2 keep only 8; 5 and 2 keep
    // only 5; 3 and 2 both stay, as neither pass finds one beyond its limit.
    for (const std::int32_t k : {2, 1}) {
        const auto kept = partition_from_both_ends(candidates.begin(), candidates.end(), [&](stratum::horizontal_t c) {
            return corner_distance_chebyshev(c, area) > 3 * k;
        });
        if (kept != candidates.begin()) {
            candidates.erase(kept, candidates.end());
            return;
        }
    }
}

void keep_landing_cells(system_t& system, unit::unit_t& unit, warp_cells_t& candidates)
{
    if (candidates.empty())
        return;
    // Without this the unit's own companions or held partner could block a cell.
    const lifted_t lifted = lift_party(system, unit);
    const auto kept = partition_from_both_ends(candidates.begin(), candidates.end(), [&](stratum::horizontal_t c) {
        // The unit's own cell is accepted without a passability test.
        return c == unit.position() || fits(system, unit, c);
    });
    if (kept != candidates.begin())
        candidates.erase(kept, candidates.end());
    else
        candidates = ring_cells(system, unit, candidates);
    // The ring search needs the party lifted as well, so this comes last. Nothing else restores
    // the positions: a return added between the lift and this call would leave the party off the
    // floor.
    put_back(lifted);
}

stratum::horizontal_t pick_destination(system_t& system, unit::unit_t& unit, const warp_cells_t& candidates)
{
    // A single candidate is taken without a draw, leaving the seed word as it was.
    if (candidates.size() == 1)
        return candidates.front();
    if (candidates.size() > 1) {
        xorshift32_t engine(seed_word(seed_role_t::warp));
        const std::uint32_t r = engine();
        // The engine's state is stored back, so the next warp continues the sequence instead of
        // repeating this draw. A draw of 10 among 4 candidates takes index 10 % 4 = 2.
        seed_word(seed_role_t::warp) = engine.x;
        return candidates[r % candidates.size()];
    }
    if (unit.record == nullptr)
        return unit.position();
    // The wide margin is tried first to get the unit well away; margin 0 only rules out the cells
    // it covers now.
    for (const std::int32_t margin : {kAwayMargin, 0})
        if (const auto cell = free_room_cell(system, *unit.record, widened(unit.area(), margin)))
            return *cell;
    return unit.position();
}

}  // namespace rothmel::battle::logic
