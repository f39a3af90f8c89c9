#include "battle/unit/unit_cell_snapshot.h"

#include "battle/unit/unit.h"

namespace rothmel::battle::unit {

bool serial_less_t::operator()(const std::shared_ptr<unit_t>& a, const std::shared_ptr<unit_t>& b) const
{
    return a->serial < b->serial;
}

std::int32_t unit_cell(const unit_t& unit) { return stratum::to_grid_no(unit.position()); }

void refresh_unit_cell_snapshot(unit_cell_snapshot_t& snapshot, const system_t& system)
{
    displaced_units().clear();
    if (snapshot.revision == system.units_revision)
        return;
    snapshot.revision = system.units_revision;
    snapshot.entries.clear();
    snapshot.entries.reserve(system.units.size());
    for (const auto& [serial, unit] : system.units)
        snapshot.entries.push_back({unit, unit_cell(*unit)});
}

unit_cell_snapshot_t take_unit_cell_snapshot(const system_t& system)
{
    unit_cell_snapshot_t snapshot;
    refresh_unit_cell_snapshot(snapshot, system);
    return snapshot;
}

moved_units_t collect_moved_units(unit_cell_snapshot_t& snapshot)
{
    moved_units_t moved;
    for (unit_cell_entry_t& entry : snapshot.entries) {
        const std::shared_ptr<unit_t> unit = entry.unit.lock();
        if (!unit)
            continue;
        const std::int32_t cell = unit_cell(*unit);
        if (cell != entry.cell) {
            moved.old_cells[unit] = entry.cell;
            entry.cell = cell;
        }
    }
    for (const std::weak_ptr<unit_t>& weak : displaced_units())
        if (const std::shared_ptr<unit_t> unit = weak.lock()) {
            moved.old_cells.try_emplace(unit, unit_cell(*unit));
            moved.displaced = true;
        }
    displaced_units().clear();
    return moved;
}

}  // namespace rothmel::battle::unit
