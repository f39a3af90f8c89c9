// What the actions that bring units in share: counts kept within the floor, the cell order of
// sorted cell lists, the engine copy a use draws from, and the NPC spawn they all ask for.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "dungeon/floor_geometry.h"
#include "zentlib/data/table_records.h"
#include "zentlib/data/xorshift.h"

namespace rothmel::battle {
class system_t;
namespace unit {
class npc_unit_t;
}
}  // namespace rothmel::battle

namespace rothmel::battle::logic {

// A count read from a row, kept within 0 and the floor's cell count before a list is sized or a
// loop runs on it: no floor holds more units or places than it has cells.
std::int32_t cap_to_floor_cells(std::int64_t count);

// Cells by row, then column.
inline bool cell_order_less(const stratum::horizontal_t& a, const stratum::horizontal_t& b)
{
    return a.z != b.z ? a.z < b.z : a.x < b.x;
}

// Sorted in that order, each cell once.
void sort_unique_cells(std::vector<stratum::horizontal_t>& cells);

// A copy of the engine for one use's draws; the stored engine moves on by exactly one step.
Xorshift::xorshift_t<64> take_engine_copy(Xorshift::xorshift_t<64>& stored);
xorshift32_t take_engine_copy(std::uint32_t& stored);

// The row's kind parameter n (P0 at byte 32), as an integer or a float.
std::int32_t row_word(const info::skillinf_t& row, std::size_t n);
float row_float(const info::skillinf_t& row, std::size_t n);

// A new NPC of the record at the cell: level mode 1 (the difficulty's offset added) unless a mode
// is given, the use showing it itself unless `shown` asks the battle to, holding the counter.
std::shared_ptr<unit::npc_unit_t> spawn_npc(system_t& system, const info::unitinf_t& record,
                                            stratum::horizontal_t cell, std::int32_t facing, std::int32_t level,
                                            std::int32_t level_mode = 1, bool shown = false,
                                            std::shared_ptr<std::int32_t> counter = nullptr);

}  // namespace rothmel::battle::logic
