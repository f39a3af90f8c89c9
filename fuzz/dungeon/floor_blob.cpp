// Minimap blobs from untrusted bytes: restored over a built floor, then every query, mark and
// the blob writer run over whatever was taken. The bytes are also tried as a battle state
// document, whose "stratum" member says how a saved floor is built again.
#include <vector>

#include "base/debug_log.h"
#include "dungeon/floor.h"
#include "dungeon/state_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace rothmel;
    debugLogEnabled = 0;
    const std::vector<std::uint8_t> bytes(data, data + size);
    document_value_t state;
    const std::uint8_t* cursor = bytes.data();
    if (!bytes.empty())
        parse_tagged_document(state, cursor, bytes.data() + bytes.size(), false);
    if (const document_object_t* members = state.as_object())
        stratum::read_stratum(*members);
    stratum::floor_t floor(stratum::seed_words_t{1, 2, 3, 4}, nullptr, nullptr,
                           [](ROGUE::CRogueMap& map) { map.BuildOpenField(6, 4); });
    if (!floor.restore_map({data, size}))
        return 0;
    volatile std::int32_t sink = 0;
    for (stratum::grid_no n = -1; n <= floor.width() * floor.height(); ++n)
        sink = sink + floor.cell(n).kind + floor.room_of_cell(n);
    for (std::int32_t n = 0; n <= static_cast<std::int32_t>(floor.map().rooms.size()) + 1; ++n) {
        std::vector<ROGUE::rogue_point_t> points;
        floor.map().CollectRoomEdgePoints(n, points);
        floor.enter_room(n - 1);
    }
    floor.mark_seen({1, 1}, 3);
    floor.mark_all_cells();
    sink = sink + static_cast<std::int32_t>(floor.minimap_blob().size());
    return 0;
}
