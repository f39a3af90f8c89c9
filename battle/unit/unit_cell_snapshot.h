// Which units moved during a turn step: the cells of the battle's units taken before they act,
// compared with where they stand afterwards. Action code that moves a unit itself lists it as
// displaced, so that its visibility is looked at again even when it ends on the cell it left.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "battle/battle_system.h"
#include "battle/support/displaced_units.h"

namespace rothmel::battle::unit {

struct unit_cell_entry_t {
    std::weak_ptr<unit_t> unit;
    std::int32_t cell = -1;
};

struct unit_cell_snapshot_t {
    // The battle's units_revision the entries were read at; 0 for a fresh snapshot.
    std::uint32_t revision = 0;
    std::vector<unit_cell_entry_t> entries;
    // The battle's move journal and the mark from which its moves are still to be read; none
    // when some unit's moves go to another battle's journal (every entry is read then).
    const unit_move_journal_t* journal = nullptr;
    std::uint64_t moves_mark = 0;
    // The floor size the cells were numbered for: a new size renumbers every cell.
    stratum::floor_size_t numbering{};
    // Each entry's place in `entries` by its unit.
    std::unordered_map<const unit_t*, std::size_t> slots;
};

// By serial, so that units moved in one step are handled in the same order on every run.
struct serial_less_t {
    bool operator()(const std::shared_ptr<unit_t>& a, const std::shared_ptr<unit_t>& b) const;
};

struct moved_units_t {
    // Each moved unit with the cell it left.
    std::map<std::shared_ptr<unit_t>, std::int32_t, serial_less_t> old_cells;
    // Some unit came from the displaced-unit list.
    bool displaced = false;
};

// The unit's cell number; -1 off the floor.
std::int32_t unit_cell(const unit_t& unit);

// Empties the displaced-unit list; reads the units again only when the battle's unit map changed
// since the snapshot was taken. Later reads look only at the units the battle's journal says
// moved.
void refresh_unit_cell_snapshot(unit_cell_snapshot_t& snapshot, const system_t& system);
unit_cell_snapshot_t take_unit_cell_snapshot(const system_t& system);

// The living units whose cell changed (the snapshot then holds their new cells), and the living
// displaced units at their current cells; empties the displaced-unit list.
moved_units_t collect_moved_units(unit_cell_snapshot_t& snapshot);

}  // namespace rothmel::battle::unit
