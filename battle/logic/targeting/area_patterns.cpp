// The patterns that make one entry of an area: the whole reach (or the cells holding chosen
// objects), the neighbourhoods of the companions in reach, and one reachable cell drawn from the
// use's roll.
#include <algorithm>

#include "battle/battle_system.h"
#include "battle/logic/targeting/collect_targets.h"
#include "battle/logic/targeting/pattern_cells.h"
#include "battle/logic/targeting/range_offsets.h"
#include "battle/logic/targeting/target_stages.h"
#include "battle/logic/targeting/target_tests.h"
#include "battle/logic/targeting/unit_range_cells.h"
#include "battle/support/valet_chain_walks.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::logic {
namespace {

using stratum::horizontal_t;

constexpr std::uint8_t kPatternOwnObjectRows = 0x04;  // byte 78
constexpr std::uint8_t kCompanionsSparePlayer = 0x02;  // byte 72

// Takes the second list by value, so sorting it for the binary search leaves the caller's list
// alone. An empty list removes every cell.
void keep_cells_in(range_points_t& cells, range_points_t kept)
{
    sort_unique_points(kept);
    std::erase_if(cells, [&](horizontal_t c) { return !point_binary_search(kept, c); });
}

void append_area_entry(target_walk_t& walk)
{
    // The entry gets its own copy of the cells, beside the units found in them.
    walk.record.entries.push_back({walk.aim, walk.record.cells, walk_units_in(walk, walk.record.cells, false)});
}

// A preview with the line test shows only what the basic attack could reach that way.
void keep_cells_the_attack_reaches(target_walk_t& walk)
{
    range_points_t attack = unit_attack_cells(walk.user, walk.direction);
    // rect_touches_cells searches the list in sorted order.
    sort_unique_points(attack);
    std::erase_if(walk.record.cells, [&](horizontal_t c) {
        return !rect_touches_cells(walk.user, cell_rect(c), walk.line_test, attack);
    });
}

void whole_area_entry(target_walk_t& walk)
{
    if (walk.preview && walk.line_test)
        keep_cells_the_attack_reaches(walk);
    // Each id narrows what the one before it left, so with several ids a cell stays only if it is
    // among the cells of all of them.
    if (walk.pattern == kRangeObjects)
        for_each_chosen_object(walk, kPatternOwnObjectRows, [&](std::int32_t id) {
            keep_cells_in(walk.record.cells, object_cells(*walk.user.owner, id));
        });
    append_area_entry(walk);
}

void companion_entry(target_walk_t& walk)
{
    range_points_t corners;
    chain_collect_positions(*walk.user.owner, corners);
    // Only companions whose position lies in reach count. The neighbourhoods laid around them next
    // are not cut back to the reach, so the entry may cover cells outside it.
    keep_cells_in(walk.record.cells, std::move(corners));
    walk.record.cells = neighbourhood_cells(walk.record.cells);
    std::vector<std::shared_ptr<unit::unit_t>> units = walk_units_in(walk, walk.record.cells, true);
    // remove_flagged_units only gives the new end of the list; the erase does the shortening.
    if (fields::read_at<std::uint8_t>(walk.skill, 72) & kCompanionsSparePlayer)
        units.erase(remove_flagged_units(units), units.end());
    walk.record.entries.push_back({walk.aim, walk.record.cells, std::move(units)});
}

// The reachable cells under the units (objects only when no other unit stands in reach).
range_points_t occupied_cells(const target_walk_t& walk, bool objects_too)
{
    // Must already be sorted for the binary search below, which random_cell_entry sees to.
    const range_points_t& reach = walk.record.cells;
    range_points_t cells;
    // A unit partly in reach adds only its cells inside it. Cells may repeat here, and the caller
    // removes the duplicates.
    for (const auto& unit : walk_units_in(walk, reach, false))
        if (objects_too || !unit->free_target())
            for (const horizontal_t c : rect_cells(unit->area()))
                if (point_binary_search(reach, c))
                    cells.push_back(c);
    return cells;
}

void random_cell_entry(target_walk_t& walk)
{
    range_points_t& cells = walk.record.cells;
    // Sorting fixes which cell a rolled index means, whatever order the reach was laid in, and
    // dropping duplicates lets each cell count once.
    sort_unique_points(cells);
    // With fewer than two cells there is nothing to choose between, so the units are not looked
    // up.
    if (walk.pattern == kPatternRandomUnitCell && cells.size() >= 2) {
        range_points_t occupied = occupied_cells(walk, false);
        if (occupied.empty())
            occupied = occupied_cells(walk, true);
        // When nobody stands in reach, the draw falls back to all reachable cells.
        if (!occupied.empty()) {
            sort_unique_points(occupied);
            cells = std::move(occupied);
        }
    }
    // A single cell is used without consulting the roll. With three cells, the pick is an index
    // from 0 to 2.
    if (cells.size() >= 2)
        cells = {cells[skill_roll_pick(walk.roll, static_cast<std::uint32_t>(cells.size()))]};
    // The aim moves to the chosen cell. With no cell it keeps its earlier value, and an entry with
    // no cells is still appended.
    if (!cells.empty())
        walk.aim = cell_rect(cells.front());
    append_area_entry(walk);
}

}  // namespace

// False means the pattern is not one of these and the walk was left unchanged, so the caller can
// try other patterns.
bool area_pattern_entries(target_walk_t& walk)
{
    switch (walk.pattern) {
    case kRangeOpenFloor:
    case kRangeObjects:
        whole_area_entry(walk);
        return true;
    case kPatternCompanions:
        companion_entry(walk);
        return true;
    case kPatternRandomCell:
    case kPatternRandomUnitCell:
        random_cell_entry(walk);
        return true;
    default:
        return false;
    }
}

}  // namespace rothmel::battle::logic
