// Where the battle puts a unit when no cell is given: the rooms' cells that may take it, in the
// shuffled order the picks take them from, and the pick itself; and the trap a warp aims for by
// its target code.
#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "dungeon/floor_geometry.h"

namespace rothmel::info {
struct unitinf_t;
}

namespace rothmel::battle {

class system_t;

namespace unit {
class ltrap_t;
}

// Moves the elements that pass to the front: walking from the front, an element that fails is
// swapped with the nearest passing element found walking from the back. Not stable, but the same
// order on every machine, which the seeded picks after it rely on.
template <class Iterator, class Predicate>
Iterator partition_from_both_ends(Iterator first, Iterator last, Predicate passes)
{
    for (;;) {
        while (first != last && passes(*first))
            ++first;
        if (first == last)
            return first;
        --last;
        while (first != last && !passes(*last))
            --last;
        if (first == last)
            return first;
        std::iter_swap(first, last);
        ++first;
    }
}

// Which cells a placement may take: the rooms' cells or the walkable ones (corridors only: those
// outside every room), less the excluded rectangle's, the player's room's (with two rooms or
// more) and the cells around each room's doorways; then, radius by radius from the given one
// down, less the cells that near to the player while 10 or more stay.
struct placement_request_t {
    std::int32_t radius = 0;
    bool exclude_player_room = false;
    bool corridors_only = false;
    bool rooms_only = true;
    const stratum::both_edge_t* excluded = nullptr;
};

// The cells a request leaves, as cell numbers: the cells under a unit first, then the free ones,
// each part shuffled with a copy of the placement engine, which moves on by one step. Empty, and
// the engine left alone, when fewer than 10 cells are left.
std::vector<stratum::grid_no> placement_cells(system_t& system, const placement_request_t& request);

// The rooms' cells less the rectangle's (placement_cells with rooms only and no radius).
inline std::vector<stratum::grid_no> floor_cells(system_t& system, const stratum::both_edge_t* excluded)
{
    return placement_cells(system, {0, false, false, true, excluded});
}

// A cell for the record among the cell numbers, taken from the back: the first where the record's
// shape passes. A missing facing (8 or more) is drawn from the placement engine first, also when
// no cell passes.
std::optional<stratum::horizontal_t> pick_free_cell(system_t& system, const info::unitinf_t& record,
                                                    std::int32_t& facing, const std::vector<stratum::grid_no>& cells);

// A position for the record: a missing facing is drawn first; a given position stays. With three
// rooms or more and a passed balance chance (on the reloc engine), the emptiest room's cells are
// tried first: units count for unit records, floor objects for object records. Else the first
// cell from the back that passes. False, the position unchanged, when none passes.
bool choose_placement(system_t& system, const info::unitinf_t& record, stratum::horizontal_t& position,
                      std::int32_t& facing, const std::vector<stratum::grid_no>& cells, double balance);

// choose_placement over the rooms' cells at the radius from the player; a record that faces down
// (byte 73 bit 0x01) faces south-east or south-west when no facing is given.
bool place_on_floor(system_t& system, const info::unitinf_t& record, stratum::horizontal_t& position,
                    std::int32_t& facing, std::int32_t radius, bool exclude_player_room, double balance);

// The trap of subtype 2 a warp aims for: the first in floor-object order with target code
// 0x80000003, 0x80000005 or 0x80000007; else the last with 0x80000002; else the last with
// 0x80000001; else none.
std::shared_ptr<unit::ltrap_t> find_flagged_trap(system_t& system);

}  // namespace rothmel::battle
