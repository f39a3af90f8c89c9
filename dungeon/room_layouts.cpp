/*
 * Turns a layout id and four seed words into a finished random floor. A record comes from the
 * table, or the built-in default stands in, and it is checked before the generator sees it. Two
 * engines start from the same seed words: a local copy settles the record and the room count, then
 * the global one drives the map's three steps. A refused record and a failed step throw the same
 * exception and differ in their log line.
 */
#include "dungeon/room_layouts.h"

#include <algorithm>
#include <stdexcept>

#include "base/debug_log.h"
#include "zentlib/data/log_lines.h"
#include "zentlib/data/tables.h"

namespace rothmel::stratum {

const roominf_t kDefaultRoominf{0, 5, 5, 1, 1, 2, 2, 9, 9, 10, 10, 13, 13, 6, 6, 21, 15};

namespace {

constexpr std::uint32_t kFirstSpecificId = 1000;

[[noreturn]] void fail(const char* step)
{
    DebugPrintf("CreateRogueMap: %s error.", step);
    throw std::domain_error("rouge map error.");
}

// The cell-span a room needs must fit into the narrowest block, or the span draw never ends.
bool span_fits(std::int32_t block_min, std::int32_t block_max, std::int32_t room_cells_min)
{
    // Example: blocks of 9 to 13 cells with a room minimum of 6 compare min(6, 9) with 9 - 4 = 5
    // and are refused, while a block minimum of 10 passes. With equal block sizes the cap at
    // widest - 4 lets every room minimum pass.
    const std::int32_t narrowest = std::max(7, block_min);
    const std::int32_t widest = std::max(block_max, narrowest);
    return std::min(std::max(3, room_cells_min), widest - 4) <= narrowest - 4;
}

}  // namespace

const roominf_t* find_roominf(std::uint32_t id, seeded_engine_t& engine)
{
    // The searches below need the table sorted by id, which also puts the ids under 1000 in front
    // of the split.
    const roominf_t* first = tables::btRoom.begin();
    const roominf_t* last = tables::btRoom.end();
    const roominf_t* split =
        std::find_if(first, last, [](const roominf_t& r) { return r.id >= kFirstSpecificId; });
    auto id_less = [](const roominf_t& r, std::uint32_t value) { return r.id < value; };
    if (id >= kFirstSpecificId) {
        const roominf_t* found = std::lower_bound(split, last, id, id_less);
        return found != last && found->id == id ? found : nullptr;
    }
    if (first == split)
        return nullptr;
    // With ids 1, 3, 3 and 7, id 3 draws one of its two records, id 5 gets 7, and id 9 falls back
    // to the last one, 7.
    const roominf_t* lower = std::lower_bound(first, split, id, id_less);
    const roominf_t* upper = std::upper_bound(first, split, id, [](std::uint32_t value, const roominf_t& r) { return value < r.id; });
    if (lower != upper)
        return lower + random_index(engine, static_cast<std::uint32_t>(upper - lower));
    return lower != split ? lower : split - 1;
}

std::optional<std::string> roominf_fault(const roominf_t& r)
{
    using ROGUE::kMaxBlocksPerAxis;
    if (r.columns < 1 || r.rows < 1 || r.columns > kMaxBlocksPerAxis || r.rows > kMaxBlocksPerAxis)
        return "block grid outside 1..32";
    if (r.room_min_w < 1 || r.room_min_h < 1 || r.room_min_w > r.room_max_w || r.room_min_h > r.room_max_h ||
        r.room_max_w > kMaxBlocksPerAxis || r.room_max_h > kMaxBlocksPerAxis)
        return "room size in blocks not 1 <= min <= max <= 32";
    // The grid is at most 32 by 32 by now, so the product stays small.
    if (r.rooms_min < 1 || r.rooms_min > r.rooms_max || r.rooms_max > r.columns * r.rows)
        return "room count not 1 <= min <= max <= blocks";
    if (r.block_min_w < 1 || r.block_min_h < 1 || r.block_min_w > r.block_max_w || r.block_min_h > r.block_max_h)
        return "block size in cells not 1 <= min <= max";
    // 32 columns of blocks up to 31 cells give 32 * (31 + 1) = 1024 and just pass.
    if (std::int64_t{r.columns} * (std::max(7, r.block_max_w) + 1) > ROGUE::kMaxCellsPerAxis ||
        std::int64_t{r.rows} * (std::max(7, r.block_max_h) + 1) > ROGUE::kMaxCellsPerAxis)
        return "cell grid above 1024 per side";
    if (r.room_cells_min_w < 1 || r.room_cells_min_h < 1 || !span_fits(r.block_min_w, r.block_max_w, r.room_cells_min_w) ||
        !span_fits(r.block_min_h, r.block_max_h, r.room_cells_min_h))
        return "smallest room in cells does not fit the smallest block";
    if (r.field_w < 1 || r.field_h < 1 || r.field_w > ROGUE::kMaxOpenField || r.field_h > ROGUE::kMaxOpenField)
        return "open field outside 1..256";
    return std::nullopt;
}

void CreateRogueMap(ROGUE::CRogueMap& map, std::uint32_t id, const seed_words_t& seeds)
{
    seeded_engine_t copy(seeds);
    const roominf_t* found = find_roominf(id, copy);
    const roominf_t& r = found != nullptr ? *found : kDefaultRoominf;
    if (const auto fault = roominf_fault(r)) {
        LOG::logstream& log = LOG::get_stream();
        log << "btRoom: layout " << r.id << " refused: " << fault->c_str();
        log_endl(log);
        throw std::domain_error("rouge map error.");
    }
    const std::int32_t n = r.rooms_min != r.rooms_max ? uniform_int(copy, std::min(r.rooms_min, r.rooms_max),
                                                                   std::max(r.rooms_min, r.rooms_max))
                                                      : r.rooms_min;
    // Restarts the global engine at the seed words, so the draws made on the copy do not shift the
    // generator's sequence. The state it held before is overwritten.
    xorshift128State = seeds;
    if (!map.SplitRect(n, n, r.columns, r.rows, r.room_min_w, r.room_min_h, r.room_max_w, r.room_max_h))
        fail("SplitRect");
    if (!map.SetPass())
        fail("SetPass");
    if (!map.SetTip(r.block_min_w, r.block_min_h, r.block_max_w, r.block_max_h, r.room_cells_min_w, r.room_cells_min_h))
        fail("SetTip");
}

}  // namespace rothmel::stratum
