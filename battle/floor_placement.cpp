#include "battle/floor_placement.h"

#include "base/random.h"
#include "battle/battle_system.h"
#include "battle/support/cell_passing.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle {

namespace {

constexpr std::size_t kFewestCells = 10;
constexpr std::int32_t kDirections = 8;
constexpr std::int32_t kWarpTrapSubtype = 2;
constexpr std::int32_t kFirstCodes[] = {static_cast<std::int32_t>(0x80000003u), static_cast<std::int32_t>(0x80000005u),
                                        static_cast<std::int32_t>(0x80000007u)};
constexpr std::int32_t kSecondCode = static_cast<std::int32_t>(0x80000002u);
constexpr std::int32_t kThirdCode = static_cast<std::int32_t>(0x80000001u);

using cell_numbers_t = std::vector<stratum::grid_no>;

bool on_grid(const stratum::floor_t& floor, std::int32_t x, std::int32_t z)
{
    return x >= 0 && z >= 0 && x < floor.width() && z < floor.height();
}

void add_rect_cells(const stratum::floor_t& floor, const stratum::both_edge_t& rect, cell_numbers_t& cells)
{
    for (std::int32_t z = rect.lo.z; z < rect.hi.z; ++z)
        for (std::int32_t x = rect.lo.x; x < rect.hi.x; ++x)
            if (on_grid(floor, x, z))
                cells.push_back(x + z * floor.width());
}

void sort_unique(cell_numbers_t& cells)
{
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
}

// The cells a placement keeps off: the rectangle's, and the block of nine around every doorway.
cell_numbers_t excluded_cells(const stratum::floor_t& floor, const stratum::both_edge_t* excluded)
{
    cell_numbers_t cells;
    if (excluded != nullptr)
        add_rect_cells(floor, *excluded, cells);
    for (std::int32_t room = 0; room < floor.room_count(); ++room)
        for (const stratum::grid_no doorway : floor.room_cells(room)) {
            const std::int32_t x = doorway % floor.width();
            const std::int32_t z = doorway / floor.width();
            add_rect_cells(floor, {{x - 1, z - 1}, {x + 2, z + 2}}, cells);
        }
    sort_unique(cells);
    return cells;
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

bool has_code(const unit::ltrap_t& trap, std::int32_t code) { return trap.state.no == code; }

}  // namespace

cell_numbers_t floor_cells(system_t& system, const stratum::both_edge_t* excluded)
{
    const stratum::floor_t* floor = system.floor();
    if (floor == nullptr)
        return {};
    cell_numbers_t candidates;
    for (std::int32_t room = 0; room < floor->room_count(); ++room)
        add_rect_cells(*floor, floor->room_rect(room), candidates);
    sort_unique(candidates);
    const cell_numbers_t kept_off = excluded_cells(*floor, excluded);
    cell_numbers_t cells;
    std::set_difference(candidates.begin(), candidates.end(), kept_off.begin(), kept_off.end(), std::back_inserter(cells));
    if (cells.size() < kFewestCells)
        return {};
    const cell_numbers_t covered = covered_cells(system, *floor);
    const auto free_part = partition_from_both_ends(cells.begin(), cells.end(), [&covered](stratum::grid_no n) {
        return std::binary_search(covered.begin(), covered.end(), n);
    });
    Xorshift::xorshift_t<64> copy = system.rng_locate;
    system.rng_locate.discard(1);
    shuffle_range(copy, cells.begin(), free_part);
    shuffle_range(copy, free_part, cells.end());
    return cells;
}

std::optional<stratum::horizontal_t> pick_free_cell(system_t& system, const info::unitinf_t& record,
                                                    std::int32_t& facing, const cell_numbers_t& cells)
{
    if (facing < 0 || facing >= kDirections)
        facing = static_cast<std::int32_t>(random_index(system.rng_locate, kDirections));
    const stratum::floor_t* floor = system.floor();
    if (floor == nullptr)
        return std::nullopt;
    const bool entrance = keeps_off_entrances(record);
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
        const stratum::horizontal_t cell{*it % floor->width(), *it / floor->width()};
        if (is_rect_passable(system, cell, record.id, record.size, record.type, entrance, nullptr))
            return cell;
    }
    return std::nullopt;
}

std::shared_ptr<unit::ltrap_t> find_flagged_trap(system_t& system)
{
    std::shared_ptr<unit::ltrap_t> second;
    std::shared_ptr<unit::ltrap_t> third;
    system.lowers.resort();
    for (const auto& entry : system.lowers.entries()) {
        auto trap = std::dynamic_pointer_cast<unit::ltrap_t>(entry.object);
        if (!trap || trap->record == nullptr || trap->record->word_20 != kWarpTrapSubtype)
            continue;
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
