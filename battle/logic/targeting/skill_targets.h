// What one use of a skill reaches and hits, handed as one value to skill execution, the AI and
// the command screens: the target entries (an aimed rectangle, the cells the effect covers
// there, the units standing in them), the reachable cells and three flags.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "dungeon/floor_geometry.h"

namespace rothmel::battle::unit {
class unit_t;
}

namespace rothmel::battle::logic {

struct target_entry_t {
    stratum::both_edge_t area;
    std::vector<stratum::horizontal_t> cells;
    // Kept alive until the record is dropped.
    std::vector<std::shared_ptr<unit::unit_t>> units;
};

struct skill_targets_t {
    std::vector<target_entry_t> entries;
    std::vector<stratum::horizontal_t> cells;
    std::uint8_t single_aim = 0;     // the range picked one target itself
    std::uint8_t cut_at_closed = 0;  // reach cut at the first closed cell
    std::uint8_t undirected = 0;     // the reach does not depend on the direction
};

// The centre of the entry's aimed rectangle, which the aim of a use measures from.
stratum::float_point_t record_area_center(const target_entry_t& entry);

// Appends an entry aimed at the rectangle, covering its cells; the second with its units.
void add_area_entry(skill_targets_t& record, const stratum::both_edge_t& rect);
void add_unit_entry(skill_targets_t& record, const stratum::both_edge_t& rect,
                    std::vector<std::shared_ptr<unit::unit_t>> units);

// Takes over a record about to be dropped (the target's old entries go).
void skill_targets_assign(skill_targets_t& target, skill_targets_t&& source);

}  // namespace rothmel::battle::logic
