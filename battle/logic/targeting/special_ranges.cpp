/*
 * Fills the walk's record with the reachable cells of ranges that follow the floor, the party, the
 * formation or floor objects. special_range_cells picks the source by range id, replaces the
 * record's cells and marks the reach undirected; the object range also sets the aim, to one
 * central cell. An id it does not handle leaves the record untouched, so the caller can try
 * another way.
 */
#include <algorithm>
#include <memory>

#include "battle/battle_system.h"
#include "battle/logic/targeting/collect_targets.h"
#include "battle/logic/targeting/range_offsets.h"
#include "battle/logic/targeting/sphere_centre.h"
#include "battle/logic/targeting/target_stages.h"
#include "battle/logic/targeting/target_tests.h"
#include "battle/support/formation_cells.h"
#include "battle/support/unit_geometry.h"
#include "battle/support/valet_chain_walks.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"
#include "dungeon/floor.h"
#include "zentlib/data/record_fields.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/dungeon_record.h"

namespace rothmel::battle::logic {
namespace {

using stratum::horizontal_t;

constexpr std::int32_t kObjectPassive = 164;
constexpr std::int32_t kGuardianPassive = 131;
constexpr std::uint8_t kSkillOwnObjectRows = 0x08;

std::vector<horizontal_t> open_floor_cells(const stratum::floor_t* floor)
{
    std::vector<horizontal_t> cells;
    if (floor == nullptr)
        return cells;
    // Rows run outside and columns inside, which leaves the cells in the row order that
    // remove_area_cells searches.
    for (std::int32_t z = 0; z < floor->height(); ++z)
        for (std::int32_t x = 0; x < floor->width(); ++x)
            if (floor->cell(x + z * floor->width()).flags != 0)
                cells.push_back({x, z});
    return cells;
}

void remove_area_cells(std::vector<horizontal_t>& cells, const stratum::both_edge_t& area)
{
    for (const horizontal_t c : rect_cells(area)) {
        // The list must already be sorted by point_less, or the search misses cells. An area cell
        // that is not listed gives an empty range and erases nothing.
        const auto [first, last] = std::equal_range(cells.begin(), cells.end(), c, point_less);
        cells.erase(first, last);
    }
}

// The party's low corners: the active player's first for the party range, then the chain's.
std::vector<horizontal_t> party_cells(system_t& system, bool with_player, bool living_only)
{
    std::vector<horizontal_t> cells;
    if (with_player)
        if (const std::shared_ptr<unit::player_unit_t> player = system.active_player())
            cells.push_back(player->area().lo);
    chain_for_each(system, [&](unit::unit_t& unit) {
        // With living_only, a chain unit below 1 HP or with passive 131 is left out; the player
        // added above is not put to this test.
        if (!living_only || (unit.stored_hp() >= 1.0 && !unit.has_passive(kGuardianPassive)))
            cells.push_back(unit.area().lo);
    });
    sort_unique_points(cells);
    return cells;
}

// The cells of the remembered formation that lie on the floor, sorted by rows.
std::vector<horizontal_t> formation_cells(system_t& system)
{
    std::vector<horizontal_t> cells;
    for (const auto& [number, place] : remembered_formation(dungeon_instance().get()))
        if (const horizontal_t cell = formation_cell(system.floor(), place.first); cell.x != stratum::kMissing)
            cells.push_back(cell);
    sort_unique_points(cells);
    return cells;
}

std::vector<horizontal_t> chosen_object_cells(target_walk_t& walk)
{
    std::vector<horizontal_t> cells;
    for_each_chosen_object(walk, kSkillOwnObjectRows, [&](std::int32_t id) {
        const std::vector<horizontal_t> found = object_cells(*walk.user.owner, id);
        cells.insert(cells.end(), found.begin(), found.end());
    });
    return cells;
}

void aim_at_objects(target_walk_t& walk)
{
    // Without a centre nothing is written: aim, cells and flag keep what they held, though
    // special_range_cells still reports the range as handled.
    if (const std::optional<horizontal_t> centre = sphere_centre_cell(chosen_object_cells(walk))) {
        walk.aim = cell_rect(*centre);
        walk.record.cells = {*centre};
        walk.record.undirected = 1;
    }
}

}  // namespace

std::vector<horizontal_t> object_cells(system_t& system, std::int32_t id)
{
    std::vector<horizontal_t> cells;
    for (const auto& object : system.lowers.objects_where([id](unit::lower_t& lower) { return lower.race() == id; }))
        cells.push_back(object->area().lo);
    return cells;
}

void for_each_chosen_object(target_walk_t& walk, std::uint8_t own_rows_bit, const std::function<void(std::int32_t)>& use)
{
    if (fields::read_at<std::uint8_t>(walk.skill, 78) & own_rows_bit) {
        const auto [first, last] = find_passiveinf_range(walk.skill.id);
        for (const info::passiveinf_t* row = first; row != last; ++row)
            if (fields::passive_param(*row, 0) == 0 && fields::passive_param(*row, 2) == 1)
                use(fields::passive_param(*row, 1));
        // Returning here keeps the two sources apart: when the skill has the bit but none of its
        // rows match, no object is used and the user's passives are not tried.
        return;
    }
    walk.user.for_each_passive(kObjectPassive, [&](const info::passiveinf_t& row) {
        // Parameter 0 must be the skill's id here, where the skill's own rows need 0. In both
        // sources parameter 2 must be 1 and parameter 1 is the object id.
        if (fields::passive_param(row, 0) == walk.skill.id && fields::passive_param(row, 2) == 1)
            use(fields::passive_param(row, 1));
        return false;
    });
}

bool special_range_cells(target_walk_t& walk)
{
    // The walk's user must have an owner, since the reference is taken before the range id is
    // looked at.
    system_t& system = *walk.user.owner;
    std::vector<horizontal_t>& cells = walk.record.cells;
    switch (walk.key.id) {
    case kRangeOpenFloor:
    case kRangeOpenFloorButUser:
        cells = open_floor_cells(system.floor());
        if (walk.key.id == kRangeOpenFloorButUser)
            remove_area_cells(cells, walk.user.area());
        break;
    case kRangeFormation:
        cells = formation_cells(system);
        break;
    case kRangeChain:
    case kRangePartyCells:
        cells = party_cells(system, walk.key.id == kRangePartyCells, false);
        break;
    case kRangeLivingChain:
        cells = party_cells(system, false, true);
        break;
    case kRangeObjects:
        aim_at_objects(walk);
        // Returns past the shared flag below because aim_at_objects sets it itself, and only when
        // it found a centre.
        return true;
    default:
        return false;
    }
    walk.record.undirected = 1;
    return true;
}

}  // namespace rothmel::battle::logic
