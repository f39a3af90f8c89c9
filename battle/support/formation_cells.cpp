/*
 * Converts between a floor cell and its index counted row by row, each function undoing the other
 * for cells on the floor.
 */
#include "battle/support/formation_cells.h"

#include "dungeon/floor.h"

namespace rothmel::battle {

stratum::horizontal_t formation_cell(const stratum::floor_t* floor, std::uint32_t index)
{
    if (floor == nullptr || floor->width() <= 0 || floor->height() <= 0)
        return {stratum::kMissing, stratum::kMissing};
    // Widened to 64 bits so that width times height cannot overflow.
    const auto width = static_cast<std::uint64_t>(floor->width());
    if (index >= width * static_cast<std::uint64_t>(floor->height()))
        return {stratum::kMissing, stratum::kMissing};
    // On a floor 10 wide, index 23 gives x 3 and z 2; formation_index returns 3 + 2 * 10 = 23.
    return {static_cast<std::int32_t>(index % width), static_cast<std::int32_t>(index / width)};
}

std::optional<std::uint32_t> formation_index(const stratum::floor_t* floor, stratum::horizontal_t cell)
{
    if (floor == nullptr || cell.x < 0 || cell.z < 0 || cell.x >= floor->width() || cell.z >= floor->height())
        return std::nullopt;
    return static_cast<std::uint32_t>(cell.x + cell.z * floor->width());
}

}  // namespace rothmel::battle
