// The battle benchmarks read the demo's tables from the build's staged demo data (demo_data)
// and stand their units in one room.
#pragma once
#include <cstdint>
#include <string>

#include "base/file_names.h"
#include "dungeon/rogue_map.h"
#include "platform/fs.h"

namespace rothmel::battle::bench {

inline void use_demo_data()
{
    static const bool installed = [] {
        const std::string folder = std::string(ROTHMEL_BINARY_DIR) + "/demo/stage";
        platform::SetProgramFolder(std::u16string(folder.begin(), folder.end()));
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
        return true;
    }();
    (void)installed;
}

// A floor of Side x Side cells that is one room but for its walls (a floor layout callback).
template <std::int32_t Side>
void fill_one_room(ROGUE::CRogueMap& map)
{
    map.columns = 1;
    map.rows = 1;
    map.blocks.assign(1, ROGUE::rogue_block_t{});
    map.blocks[0] = {ROGUE::kRoom, 1, 0, {9, 9, 9, 9}, {}};
    map.rooms = {{0, 0, 1, 1}};
    map.cells_w = Side;
    map.cells_h = Side;
    map.cells.assign(static_cast<std::size_t>(Side * Side), ROGUE::floor_cell_t{});
    for (std::int32_t z = 1; z < Side - 1; ++z)
        for (std::int32_t x = 1; x < Side - 1; ++x)
            map.cells[static_cast<std::size_t>(x + z * Side)] = {0, ROGUE::kCellRoom, 1, 1};
    map.cell_rooms = {{1, 1, Side - 2, Side - 2}};
}

}  // namespace rothmel::battle::bench
