// Traps, plain objects and items laid on the floor: each takes the next object serial and joins
// the floor objects. The battle system answers its floor-object hooks with these.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "dungeon/floor_geometry.h"
#include "zentlib/store/item_container.h"

namespace rothmel::info {
struct unitinf_t;
}

namespace rothmel::battle {

class system_t;

namespace unit {
class lower_t;
class litem_t;
}  // namespace unit

// A trap (unit types 3 to 5 and 12) or a plain object of the record at the cell. Visibility above
// 0 shows a hidden trap; below 0 keeps the record's hiding. None for item records and for cells off
// the grid, which take no serial.
std::shared_ptr<unit::lower_t> add_floor_trap(system_t& system, const info::unitinf_t& record,
                                              stratum::horizontal_t cell, std::int32_t visibility);

// The item lying at the cell; none for an empty item or a cell off the grid.
std::shared_ptr<unit::litem_t> add_floor_item(system_t& system, const item_t& item, stratum::horizontal_t cell);

// The words of the ways a trap leads off the floor (next, skip, exit, exit2, retreat, rescue) and
// their destination codes; none for any other word or code.
std::optional<std::int32_t> trap_destination_code(std::u16string_view word);
std::optional<std::u16string_view> trap_destination_word(std::int32_t code);
// Where the trap of that serial leads when the player leaves by it; false when no trap has it.
bool set_trap_destination(system_t& system, std::uint32_t serial, std::int32_t code);

// The hooks add_floor_trap and add_floor_item of the battle answered by the two above.
void fill_floor_object_hooks(system_t& system);

}  // namespace rothmel::battle
