// Floors drawn by hand: two rooms of 3 x 3 cells joined by one straight corridor (also over an
// open field), and two halls of 6 x 6 cells, for tests that need to know every cell.
#pragma once
#include <memory>
#include <vector>

#include "dungeon/floor.h"

namespace rothmel::test {

//   x: 0 1 2 3 4 5 6 7 8 9 10 11
//   z=1  # A A A # # # # B B B  #
//   z=2  # A A A - - - - B B B  #
//   z=3  # A A A # # # # B B B  #
inline void fill_two_rooms(ROGUE::CRogueMap& map)
{
    map.columns = 2;
    map.rows = 1;
    map.blocks.assign(2, ROGUE::rogue_block_t{});
    map.blocks[0] = {ROGUE::kRoom, 1, 0, {9, 9, 3, 9}, {}};
    map.blocks[0].door[ROGUE::kEast] = {4, 2};
    map.blocks[1] = {ROGUE::kRoom, 2, 0, {10, 9, 9, 9}, {}};
    map.blocks[1].door[ROGUE::kWest] = {7, 2};
    map.rooms = {{0, 0, 1, 1}, {1, 0, 1, 1}};
    map.cells_w = 12;
    map.cells_h = 5;
    map.cells.assign(60, ROGUE::floor_cell_t{});
    for (std::int32_t z = 1; z <= 3; ++z)
        for (std::int32_t x = 1; x <= 3; ++x) {
            map.cells[static_cast<std::size_t>(x + z * 12)] = {0, ROGUE::kCellRoom, 1, 1};
            map.cells[static_cast<std::size_t>(x + 7 + z * 12)] = {1, ROGUE::kCellRoom, 2, 1};
        }
    for (std::int32_t x = 4; x <= 7; ++x)
        map.cells[static_cast<std::size_t>(x + 2 * 12)] = {0, ROGUE::kCellPassage, -1, 1};
    map.cell_rooms = {{1, 1, 3, 3}, {8, 1, 3, 3}};
}

// The two rooms, three rows deeper (12 x 8) for an open passage field below them (x 1-10,
// z 5-7), with these cells of the field walled up.
inline void fill_two_rooms_and_field(ROGUE::CRogueMap& map, const std::vector<stratum::horizontal_t>& closed)
{
    constexpr std::int32_t width = 12;
    fill_two_rooms(map);
    map.cells_h = 8;
    map.cells.resize(static_cast<std::size_t>(width * map.cells_h), ROGUE::floor_cell_t{});
    const auto at = [&](std::int32_t x, std::int32_t z) -> ROGUE::floor_cell_t& {
        return map.cells[static_cast<std::size_t>(x + z * width)];
    };
    for (std::int32_t z = 5; z <= 7; ++z)
        for (std::int32_t x = 1; x <= 10; ++x)
            at(x, z) = {0, ROGUE::kCellPassage, -1, 1};
    for (const stratum::horizontal_t p : closed)
        at(p.x, p.z) = ROGUE::floor_cell_t{};
}

// The hand-drawn floor, made with zero seeds.
inline std::unique_ptr<stratum::floor_t> two_rooms()
{
    return std::make_unique<stratum::floor_t>(stratum::seed_words_t{}, nullptr, nullptr, fill_two_rooms);
}

// Two rooms of 6 x 6 cells joined by a corridor along row 3:
//   x: 0 | 1-6 room A | 7-12 corridor | 13-18 room B | 19;  z: 0 | 1-6 | 7
inline void fill_two_halls(ROGUE::CRogueMap& map)
{
    constexpr std::int32_t kWidth = 20, kHeight = 8;
    map.columns = 2;
    map.rows = 1;
    map.blocks.assign(2, ROGUE::rogue_block_t{});
    map.blocks[0] = {ROGUE::kRoom, 1, 0, {9, 9, 3, 9}, {}};
    map.blocks[0].door[ROGUE::kEast] = {7, 3};
    map.blocks[1] = {ROGUE::kRoom, 2, 0, {10, 9, 9, 9}, {}};
    map.blocks[1].door[ROGUE::kWest] = {12, 3};
    map.rooms = {{0, 0, 1, 1}, {1, 0, 1, 1}};
    map.cells_w = kWidth;
    map.cells_h = kHeight;
    map.cells.assign(static_cast<std::size_t>(kWidth * kHeight), ROGUE::floor_cell_t{});
    for (std::int32_t z = 1; z <= 6; ++z)
        for (std::int32_t x = 1; x <= 6; ++x) {
            map.cells[static_cast<std::size_t>(x + z * kWidth)] = {0, ROGUE::kCellRoom, 1, 1};
            map.cells[static_cast<std::size_t>(x + 12 + z * kWidth)] = {1, ROGUE::kCellRoom, 2, 1};
        }
    for (std::int32_t x = 7; x <= 12; ++x)
        map.cells[static_cast<std::size_t>(x + 3 * kWidth)] = {0, ROGUE::kCellPassage, -1, 1};
    map.cell_rooms = {{1, 1, 6, 6}, {13, 1, 6, 6}};
}

// The halls, made with zero seeds.
inline std::unique_ptr<stratum::floor_t> two_halls()
{
    return std::make_unique<stratum::floor_t>(stratum::seed_words_t{}, nullptr, nullptr, fill_two_halls);
}

}  // namespace rothmel::test
