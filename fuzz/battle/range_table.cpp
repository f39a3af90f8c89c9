// Range tables from untrusted bytes: any tagged document loaded as "btRange", its aliases
// resolved, every record looked up for volumes 0-3 and directions -1 to 9 in both modes, with and
// without companions and extensions, and its offsets placed by every set of range flags on a
// fixed 12 x 8 floor.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/debug_log.h"
#include "battle/battle_system.h"
#include "battle/fuzz_tables.h"
#include "battle/logic/targeting/range_cells.h"
#include "battle/logic/targeting/range_offsets.h"
#include "battle/support/unit_geometry.h"
#include "dungeon/floor.h"
#include "zentlib/data/table_records.h"

namespace {

using namespace rothmel;
using namespace rothmel::battle::logic;

// At most this many range ids are looked up.
constexpr std::size_t kIdsLooked = 48;

std::filesystem::path range_file()
{
    // Every input rewrites the table, so the folder must be this process's alone.
    static const fuzz::own_folder_t own("rothmel_range_table_fuzz");
    static const std::filesystem::path path = [] {
        fuzz::use_program_folder(own.root);
        return own.root / "data" / "btRange.dat";
    }();
    return path;
}

void write_range_file(const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(range_file(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// One room over the west half with a solid column at x = 3, a corridor east along z = 4.
void fill_floor(ROGUE::CRogueMap& map)
{
    map.columns = 1;
    map.rows = 1;
    map.blocks.assign(1, ROGUE::rogue_block_t{ROGUE::kRoom, 1, 0, {9, 9, 9, 9}, {}});
    map.rooms = {{0, 0, 1, 1}};
    map.cells_w = 12;
    map.cells_h = 8;
    map.cells.assign(96, ROGUE::floor_cell_t{});
    for (std::int32_t z = 1; z <= 6; ++z)
        for (std::int32_t x = 1; x <= 5; ++x)
            if (x != 3 || z == 4)
                map.cells[static_cast<std::size_t>(x + z * 12)] = {0, ROGUE::kCellRoom, 1, 1};
    for (std::int32_t x = 6; x <= 10; ++x)
        map.cells[static_cast<std::size_t>(x + 4 * 12)] = {0, ROGUE::kCellPassage, -1, 1};
    map.cell_rooms = {{1, 1, 5, 6}};
}

rothmel::battle::system_t& battle()
{
    static const std::unique_ptr<rothmel::battle::system_t> system = [] {
        auto made = std::make_unique<rothmel::battle::system_t>();
        made->floor_holder.floor =
            std::make_unique<stratum::floor_t>(stratum::seed_words_t{}, nullptr, nullptr, fill_floor);
        return made;
    }();
    return *system;
}

void check_sorted_unique(const range_points_t& points)
{
    if (std::adjacent_find(points.begin(), points.end(),
                           [](auto a, auto b) { return !rothmel::battle::point_less(a, b); }) != points.end())
        std::abort();
}

void place_everywhere(rangeinf_t* record, const range_points_t& offsets)
{
    for (const std::uint32_t flags : {0x0u, 0x200u, 0x800u, 0x900u, 0x8200u, 0x600u, 0x300u, 0x8F00u}) {
        rangeinf_t cut = *record;
        cut.flags = flags;
        using rect_t = stratum::both_edge_t;
        for (const rect_t area : {rect_t{{2, 2}, {3, 3}}, rect_t{{7, 4}, {8, 5}}, rect_t{{4, 3}, {6, 5}}}) {
            for (const std::int32_t link : {0, 1}) {
                const range_points_t cells = range_cells(offsets, &cut, battle(), nullptr, area, link, 1);
                if (cells.size() > offsets.size())
                    std::abort();  // cuts never add cells that were not offsets
            }
        }
    }
}

void look_up(std::int32_t id, const passive_counts_t& extensions)
{
    range_key_t key;
    key.id = id;
    key.extensions = extensions;
    for (std::int32_t volume = 0; volume <= 3; ++volume) {
        for (std::size_t companions = 0; companions <= 3; ++companions) {
            rangeinf_t* record = rangeinf_find_in(load_range_table(), key, volume, companions);
            if (record == nullptr)
                continue;
            for (const std::int32_t mode : {kFullMode, kLineMode}) {
                for (std::int32_t direction = -1; direction <= 9; ++direction) {
                    const range_points_t offsets = range_offsets(record, mode, direction);
                    check_sorted_unique(offsets);
                    if (companions == 0 && volume <= 2)
                        place_everywhere(record, offsets);
                }
                (void)range_offsets_all(record, mode);
            }
        }
    }
    (void)find_range_offsets(id, kLineMode, 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    write_range_file(data, size);
    unload_range_table();
    range_table_t& table = load_range_table();
    auto extension = std::make_unique<info::passiveinf_t>();
    extension->params[0] = 3;
    const passive_counts_t extensions{{extension.get(), 2}};
    const std::vector<std::int32_t> ids(table.ids().begin(), table.ids().end());
    for (std::size_t i = 0; i < ids.size() && i < kIdsLooked; ++i) {
        look_up(ids[i], {});
        look_up(ids[i], extensions);
    }
    unload_range_table();
    return 0;
}
