/*
 * Finds which of a battle's units changed cell between two moments. A refresh records unit cells
 * and empties the displaced-unit list; a later collect compares them with the present cells,
 * through the move journal or by reading all entries, then adds the living displaced units.
 * Collecting writes the new cells back, so the next collect measures from there. The displaced
 * list is not part of the snapshot, so anything listed before a refresh is lost.
 */
#include "battle/unit/unit_cell_snapshot.h"

#include "battle/unit/unit.h"

namespace rothmel::battle::unit {

namespace {

void note_if_moved(moved_units_t& moved, unit_cell_entry_t& entry, const std::shared_ptr<unit_t>& unit)
{
    const std::int32_t cell = unit_cell(*unit);
    if (cell != entry.cell) {
        moved.old_cells[unit] = entry.cell;
        entry.cell = cell;
    }
}

void read_every_entry(moved_units_t& moved, unit_cell_snapshot_t& snapshot)
{
    for (unit_cell_entry_t& entry : snapshot.entries)
        if (const std::shared_ptr<unit_t> unit = entry.unit.lock())
            note_if_moved(moved, entry, unit);
}

void read_journal(moved_units_t& moved, unit_cell_snapshot_t& snapshot)
{
    std::vector<std::shared_ptr<unit_t>> movers;
    const stratum::floor_size_t& numbering = stratum::current_floor_size;
    const bool renumbered = numbering.width != snapshot.numbering.width || numbering.height != snapshot.numbering.height;
    snapshot.numbering = numbering;
    // A resized floor can change a unit's cell number without any move in the journal, so the
    // journal is used only while the numbering is the same and moved_since succeeds.
    if (renumbered || !snapshot.journal->moved_since(snapshot.moves_mark, movers)) {
        read_every_entry(moved, snapshot);
        return;
    }
    for (const std::shared_ptr<unit_t>& unit : movers) {
        const auto slot = snapshot.slots.find(unit.get());
        if (slot == snapshot.slots.end())
            continue;
        unit_cell_entry_t& entry = snapshot.entries[slot->second];
        // Slots are keyed by bare address. Should a new unit take the address of a dead one, the
        // expired entry locks to null and the mover is skipped.
        if (entry.unit.lock() == unit)
            note_if_moved(moved, entry, unit);
    }
}

}  // namespace

bool serial_less_t::operator()(const std::shared_ptr<unit_t>& a, const std::shared_ptr<unit_t>& b) const
{
    return a->serial < b->serial;
}

std::int32_t unit_cell(const unit_t& unit) { return stratum::to_grid_no(unit.position()); }

void refresh_unit_cell_snapshot(unit_cell_snapshot_t& snapshot, const system_t& system)
{
    displaced_units().clear();
    // Returning here keeps the recorded cells and the mark, so moves since the last collect are
    // still reported by the next one.
    if (snapshot.revision == system.units_revision)
        return;
    snapshot.revision = system.units_revision;
    snapshot.entries.clear();
    snapshot.slots.clear();
    snapshot.entries.reserve(system.units.size());
    // A single unit owned elsewhere is enough to give up the journal for the whole snapshot.
    bool one_journal = true;
    for (const auto& [serial, unit] : system.units) {
        snapshot.slots[unit.get()] = snapshot.entries.size();
        snapshot.entries.push_back({unit, unit_cell(*unit)});
        one_journal = one_journal && unit->owner == &system;
    }
    snapshot.journal = one_journal ? &system.unit_moves : nullptr;
    snapshot.moves_mark = system.unit_moves.mark();
    snapshot.numbering = stratum::current_floor_size;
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
    if (snapshot.journal != nullptr) {
        read_journal(moved, snapshot);
        snapshot.moves_mark = snapshot.journal->mark();
    } else {
        read_every_entry(moved, snapshot);
    }
    for (const std::weak_ptr<unit_t>& weak : displaced_units())
        if (const std::shared_ptr<unit_t> unit = weak.lock()) {
            // try_emplace keeps a cell already recorded: a displaced unit that went from 12 to 15
            // stays at 12, while one that ended back on 12 is entered with 12.
            moved.old_cells.try_emplace(unit, unit_cell(*unit));
            moved.displaced = true;
        }
    displaced_units().clear();
    return moved;
}

}  // namespace rothmel::battle::unit
