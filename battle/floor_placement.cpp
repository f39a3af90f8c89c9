/*
 * Turns a request for space into a cell on the floor. Cells are gathered as sorted cell numbers,
 * the kept-off ones are subtracted, and what stays is shuffled; a pick then walks the list from
 * its back until the record's footprint passes. The set operations need sorted lists without
 * duplicates, so nothing may be shuffled before the last subtraction. Draws come from the battle's
 * own engines in a fixed order, so moving or adding one changes what a seed gives. The trap search
 * at the end stands apart and reads only the floor objects.
 */
#include "battle/floor_placement.h"

#include "base/random.h"
#include "battle/battle_system.h"
#include "battle/support/cell_passing.h"
#include "battle/unit/lower.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle {

namespace {

// The limit holds twice: for the list once the kept-off cells are gone, and for each radius tried
// around the player.
constexpr std::size_t kFewestCells = 10;
constexpr std::size_t kExcludedReserve = 100;
constexpr std::int32_t kDirections = 8;
constexpr std::int32_t kSouthEast = 3;
constexpr std::int32_t kBalancedRooms = 3;
constexpr std::int32_t kWarpTrapSubtype = 2;
// The values lie above the largest int32, so they are written as unsigned and cast to compare with
// the signed state number.
constexpr std::int32_t kFirstCodes[] = {static_cast<std::int32_t>(0x80000003u), static_cast<std::int32_t>(0x80000005u),
                                        static_cast<std::int32_t>(0x80000007u)};
constexpr std::int32_t kSecondCode = static_cast<std::int32_t>(0x80000002u);
constexpr std::int32_t kThirdCode = static_cast<std::int32_t>(0x80000001u);

using cell_numbers_t = std::vector<stratum::grid_no>;

bool on_grid(const stratum::floor_t& floor, std::int32_t x, std::int32_t z)
{
    return x >= 0 && z >= 0 && x < floor.width() && z < floor.height();
}

// The rectangle is half open: lo belongs to it, hi does not. Cells off the grid are dropped, so
// callers may pass rectangles that hang over the edge. On a floor 20 wide, cell (3, 2) becomes 3 +
// 2 * 20 = 43. Overlapping rectangles leave duplicates, which the callers remove with sort_unique.
void add_rect_cells(const stratum::floor_t& floor, const stratum::both_edge_t& rect, cell_numbers_t& cells)
{
    for (std::int32_t z = rect.lo.z; z < rect.hi.z; ++z)
        for (std::int32_t x = rect.lo.x; x < rect.hi.x; ++x)
            if (on_grid(floor, x, z))
                cells.push_back(x + z * floor.width());
}

// std::unique drops only equal neighbours, so the sort has to come first.
void sort_unique(cell_numbers_t& cells)
{
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
}

cell_numbers_t candidate_cells(const stratum::floor_t& floor, const placement_request_t& request)
{
    cell_numbers_t cells;
    // rooms_only wins when both flags are set: corridors_only is read in the other branch alone.
    if (request.rooms_only) {
        for (std::int32_t room = 0; room < floor.room_count(); ++room)
            add_rect_cells(floor, floor.room_rect(room), cells);
    } else {
        cells.reserve(static_cast<std::size_t>(floor.width()) * static_cast<std::size_t>(floor.height()));
        for (stratum::grid_no n = 0; n < floor.width() * floor.height(); ++n) {
            const stratum::floor_cell_t& cell = floor.cell(n);
            if (cell.kind != ROGUE::kCellWall && (!request.corridors_only || cell.room < 1))
                cells.push_back(n);
        }
    }
    sort_unique(cells);
    return cells;
}

// The cells a placement keeps off: the rectangle's, the player's room's when asked (room 0 when
// the player stands in none), and the block of nine around every doorway.
cell_numbers_t excluded_cells(system_t& system, const stratum::floor_t& floor, const placement_request_t& request)
{
    cell_numbers_t cells;
    cells.reserve(kExcludedReserve);
    if (request.excluded != nullptr)
        add_rect_cells(floor, *request.excluded, cells);
    // With a single room the player's room is kept in, since taking it out would leave a
    // rooms-only request nothing. Two rooms or more also make room 0 a valid fallback for the -1
    // of a player outside the rooms.
    if (request.exclude_player_room && floor.room_count() >= 2) {
        const std::shared_ptr<unit::player_unit_t> player = system.active_player();
        const std::int32_t room = player ? floor.room_index_at(player->position()).first : -1;
        add_rect_cells(floor, floor.room_rect(std::max(room, 0)), cells);
    }
    for (std::int32_t room = 0; room < floor.room_count(); ++room)
        for (const stratum::grid_no doorway : floor.room_cells(room)) {
            // Back from number to coordinates: 43 on a floor 20 wide is (3, 2), and the half-open
            // block then covers x 2 to 4 and z 1 to 3.
            const std::int32_t x = doorway % floor.width();
            const std::int32_t z = doorway / floor.width();
            add_rect_cells(floor, {{x - 1, z - 1}, {x + 2, z + 2}}, cells);
        }
    sort_unique(cells);
    return cells;
}

// Takes the player's surroundings out of the cells, from the radius down to 0, at the first that
// leaves enough; false when none does. Without a player nothing is taken.
bool keep_away_from_player(system_t& system, const stratum::floor_t& floor, std::int32_t radius, cell_numbers_t& cells)
{
    const std::shared_ptr<unit::player_unit_t> player = system.active_player();
    if (!player)
        return true;
    const stratum::both_edge_t area = player->area();
    // A radius of 2 tries 2, 1 and 0; a negative one starts at 0, where just the player's own area
    // goes. For a player covering one cell, radius 2 takes out a block of 5 by 5. The test for 0
    // at the bottom is what ends the loop.
    for (std::int32_t r = std::max(radius, 0);; --r) {
        cell_numbers_t near;
        add_rect_cells(floor, {{area.lo.x - r, area.lo.z - r}, {area.hi.x + r, area.hi.z + r}}, near);
        sort_unique(near);
        cell_numbers_t left;
        std::set_difference(cells.begin(), cells.end(), near.begin(), near.end(), std::back_inserter(left));
        // The caller's list is replaced only on success; after false it is as it was.
        if (left.size() >= kFewestCells) {
            cells = std::move(left);
            return true;
        }
        if (r == 0)
            return false;
    }
}

cell_numbers_t covered_cells(const system_t& system, const stratum::floor_t& floor)
{
    cell_numbers_t cells;
    for (const auto& [serial, unit] : system.units)
        if (unit)
            add_rect_cells(floor, unit->area(), cells);
    sort_unique(cells);
    return cells;
}

// Rows that may not stand beside a doorway: traps and objects, and rows marked so.
bool keeps_off_entrances(const info::unitinf_t& record)
{
    const bool trap_type = record.type == 3 || record.type == 4 || record.type == 5 || record.type == 12;
    return trap_type || (fields::unit_flag_byte(record, 70) & 0x02u) != 0;
}

// Units (our tables' types 0 and 1) walk, so they keep off each other; the other types pass by
// their own kind.
std::int32_t movement_kind(const info::unitinf_t& record) { return record.type <= 1 ? kMoveWalk : record.type; }

// By the record's footprint, as the placed unit is checked: a square of size 0 would pass over
// the items and traps already lying there.
bool passes_at(system_t& system, const info::unitinf_t& record, stratum::horizontal_t cell)
{
    return is_rect_passable(system, cell, record.id, footprint_side(record), movement_kind(record),
                            keeps_off_entrances(record), nullptr);
}

// The first cell from the back that the filter keeps and the record may stand on.
template <class Filter>
std::optional<stratum::horizontal_t> first_passing(system_t& system, const info::unitinf_t& record,
                                                   const cell_numbers_t& cells, Filter keeps)
{
    const stratum::floor_t& floor = *system.floor();
    // placement_cells puts the cells under units in front, so walking from the back tries the free
    // ones first. The filter runs before the footprint check, and the floor must exist, which both
    // callers test beforehand.
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
        const stratum::horizontal_t cell{*it % floor.width(), *it / floor.width()};
        if (keeps(*it) && passes_at(system, record, cell))
            return cell;
    }
    return std::nullopt;
}

// How full each room is for the record: units for a unit record (type 1), floor objects for
// object records (types 3 to 12); nothing counts for the others.
std::vector<std::int32_t> room_counts(system_t& system, const stratum::floor_t& floor, const info::unitinf_t& record)
{
    // One counter for each room. Cells in no room, such as corridors, are not counted; without the
    // range test they would index outside the vector.
    std::vector<std::int32_t> counts(static_cast<std::size_t>(floor.room_count()), 0);
    const auto count = [&](stratum::grid_no n) {
        const std::int32_t room = floor.room_of_cell(n);
        if (room >= 0 && room < floor.room_count())
            ++counts[static_cast<std::size_t>(room)];
    };
    if (record.type == 1) {
        for (const auto& [serial, unit] : system.units)
            if (unit)
                count(stratum::to_grid_no(unit->position()));
    } else if (record.type >= 3 && record.type <= 12) {
        for (const unit::lower_cell_index_t::entry_t& entry : system.lowers.entries())
            count(entry.cell);
    }
    return counts;
}

bool has_code(const unit::ltrap_t& trap, std::int32_t code) { return trap.state.no == code; }

}  // namespace

cell_numbers_t placement_cells(system_t& system, const placement_request_t& request)
{
    const stratum::floor_t* floor = system.floor();
    if (floor == nullptr)
        return {};
    const cell_numbers_t candidates = candidate_cells(*floor, request);
    const cell_numbers_t kept_off = excluded_cells(system, *floor, request);
    cell_numbers_t cells;
    std::set_difference(candidates.begin(), candidates.end(), kept_off.begin(), kept_off.end(), std::back_inserter(cells));
    if (cells.size() < kFewestCells)
        return {};
    // Radius 0 skips this step altogether, so the player's own cell may stay in the list. Any
    // other value, a negative one too, takes out at least the player's area.
    if (request.radius != 0 && !keep_away_from_player(system, *floor, request.radius, cells))
        return {};
    const cell_numbers_t covered = covered_cells(system, *floor);
    // The predicate is true for covered cells, so they gather in front and free_part marks the
    // first free one. The two parts are shuffled apart to keep that split.
    const auto free_part = partition_from_both_ends(cells.begin(), cells.end(), [&covered](stratum::grid_no n) {
        return std::binary_search(covered.begin(), covered.end(), n);
    });
    // The shuffles draw from the copy, as often as the cell count asks, while the shared engine
    // moves one step. What is drawn from it later therefore does not depend on how many cells the
    // floor had.
    Xorshift::xorshift_t<64> copy = system.rng_locate;
    system.rng_locate.discard(1);
    shuffle_range(copy, cells.begin(), free_part);
    shuffle_range(copy, free_part, cells.end());
    return cells;
}

std::optional<stratum::horizontal_t> pick_free_cell(system_t& system, const info::unitinf_t& record,
                                                    std::int32_t& facing, const cell_numbers_t& cells)
{
    // Values outside 0 to 7 count as missing. The draw comes before the floor test, so it is made
    // even when no cell can be found.
    if (facing < 0 || facing >= kDirections)
        facing = static_cast<std::int32_t>(random_index(system.rng_locate, kDirections));
    if (system.floor() == nullptr)
        return std::nullopt;
    return first_passing(system, record, cells, [](stratum::grid_no) { return true; });
}

bool choose_placement(system_t& system, const info::unitinf_t& record, stratum::horizontal_t& position,
                      std::int32_t& facing, const cell_numbers_t& cells, double balance)
{
    if (facing < 0 || facing >= kDirections)
        facing = static_cast<std::int32_t>(random_index(system.rng_locate, kDirections));
    // Both coordinates must be given. With one of them missing the position counts as not given,
    // and both are overwritten on success.
    if (position.x != stratum::kMissing && position.z != stratum::kMissing)
        return true;
    const stratum::floor_t* floor = system.floor();
    if (floor == nullptr)
        return false;
    // The room count is tested first, so the reloc engine is not asked on floors with fewer than
    // three rooms. It also ensures that min_element has something to point at.
    if (floor->room_count() >= kBalancedRooms && engine_chance(system.rng_reloc, balance)) {
        const std::vector<std::int32_t> counts = room_counts(system, *floor, record);
        const std::int32_t fewest = *std::min_element(counts.begin(), counts.end());
        // With counts 2, 0 and 1 only the cells of the middle room are kept. When nothing is
        // counted for the record, every room ties at 0 and the filter merely leaves out cells
        // outside the rooms. If no kept cell passes, the plain pick below tries the whole list.
        const std::optional<stratum::horizontal_t> cell = first_passing(system, record, cells, [&](stratum::grid_no n) {
            const std::int32_t room = floor->room_of_cell(n);
            return room >= 0 && counts[static_cast<std::size_t>(room)] <= fewest;
        });
        if (cell) {
            position = *cell;
            return true;
        }
    }
    // The facing is already in range here, so pick_free_cell draws no second one.
    const std::optional<stratum::horizontal_t> cell = pick_free_cell(system, record, facing, cells);
    if (!cell)
        return false;
    position = *cell;
    return true;
}

bool place_on_floor(system_t& system, const info::unitinf_t& record, stratum::horizontal_t& position,
                    std::int32_t& facing, std::int32_t radius, bool exclude_player_room, double balance)
{
    if (facing < 0 || facing >= kDirections) {
        // The low bit of the draw gives 3 + 0 = 3 or 3 + 2 = 5. Either way the facing is settled
        // before choose_placement, which then leaves it alone.
        if ((fields::unit_flag_byte(record, 73) & 0x01u) != 0)
            facing = kSouthEast + 2 * static_cast<std::int32_t>(system.rng_locate.next() & 1u);
        else
            facing = static_cast<std::int32_t>(random_index(system.rng_locate, kDirections));
    }
    // Leaving here, before the cells are made, spares the placement engine the step that
    // placement_cells would take.
    if (position.x != stratum::kMissing && position.z != stratum::kMissing)
        return true;
    const cell_numbers_t cells = placement_cells(system, {radius, exclude_player_room, false, true, nullptr});
    return choose_placement(system, record, position, facing, cells, balance);
}

std::shared_ptr<unit::ltrap_t> find_flagged_trap(system_t& system)
{
    std::shared_ptr<unit::ltrap_t> second;
    std::shared_ptr<unit::ltrap_t> third;
    // The order of the entries decides which trap wins, so they are put in order before the walk.
    system.lowers.resort();
    for (const auto& entry : system.lowers.entries()) {
        auto trap = std::dynamic_pointer_cast<unit::ltrap_t>(entry.object);
        if (!trap || trap->record == nullptr || trap->record->word_20 != kWarpTrapSubtype)
            continue;
        // A code of the first group ends the search at once. The other two are only remembered,
        // each later match replacing the earlier, and kSecondCode beats kThirdCode wherever the
        // two traps stand in the order.
        if (std::ranges::any_of(kFirstCodes, [&trap](std::int32_t code) { return has_code(*trap, code); }))
            return trap;
        if (has_code(*trap, kSecondCode))
            second = trap;
        else if (has_code(*trap, kThirdCode))
            third = trap;
    }
    return second ? second : third;
}

}  // namespace rothmel::battle
