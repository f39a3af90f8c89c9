// The minimap blob: the whole map (blocks, rooms, cells with their marks, rooms in cells) as a
// battle save keeps it under "radar". Reading checks every count against the bytes left and the
// generator's own limits before anything is taken.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "dungeon/rogue_map.h"

namespace rothmel::ROGUE {

struct map_parts_t {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::vector<rogue_block_t> blocks;
    std::vector<rogue_room_t> rooms;
    std::int32_t cells_w = 0;
    std::int32_t cells_h = 0;
    std::vector<floor_cell_t> cells;  // state words 0
    std::vector<rogue_room_t> cell_rooms;
};

// The parts of a sound blob, or why it was refused.
std::variant<std::string, map_parts_t> ReadBlob(std::span<const std::uint8_t> blob);

}  // namespace rothmel::ROGUE
