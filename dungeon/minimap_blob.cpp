/*
 * Turns a map into a flat run of bytes and back. WriteBlob walks the members in one fixed order
 * and ReadBlob takes them in the same order, so a field added, dropped or moved in one has to
 * change in the other, together with the byte sizes below. The reader's cursor only moves forward
 * and does not guard itself, which is why ReadBlob asks has() before each group of reads. Parts
 * are gathered in a local map_parts_t, so a refusal hands back a reason and no half-filled map.
 */
#include "dungeon/minimap_blob.h"



namespace rothmel::ROGUE {

namespace {

constexpr std::int32_t kBlobVersion = 1;
// Fifteen 4-byte words: kind, room and mark, four sides, then four door points of two words each.
constexpr std::size_t kBlockBytes = 60;
constexpr std::size_t kRoomBytes = 16;
// Three words, one flag byte, the marks word and 8 filler bytes: 12 + 1 + 4 + 8 = 25.
constexpr std::size_t kCellBytes = 25;

// Low byte first on any machine, so 258 goes out as 2, 1, 0, 0. The cast to unsigned makes the
// shift plain for negative values such as room -1.
void put(std::vector<std::uint8_t>& out, std::int32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
}

void put_room(std::vector<std::uint8_t>& out, const rogue_room_t& r)
{
    for (const std::int32_t v : {r.x, r.y, r.w, r.h})
        put(out, v);
}

class reader_t {
public:
    explicit reader_t(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Dividing the bytes left, instead of multiplying count by each, means a huge count cannot
    // overflow and pass. With 100 bytes left, 6 rooms of 16 fit (100 / 16 = 6) and 7 do not.
    bool has(std::size_t count, std::size_t each) const { return each == 0 || count <= (bytes_.size() - at_) / each; }
    std::int32_t word()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(bytes_[at_ + static_cast<std::size_t>(i)]) << (8 * i);
        at_ += 4;
        return static_cast<std::int32_t>(v);
    }
    std::uint8_t byte() { return bytes_[at_++]; }
    void skip(std::size_t n) { at_ += n; }
    // Braces evaluate left to right, so the four words land in x, y, w, h order; a call with
    // parentheses would not promise that.
    rogue_room_t room() { return {word(), word(), word(), word()}; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

bool sound_side(std::int32_t side) { return side == 0 || side == 2 || side == 3 || side == 9 || side == 10; }

std::string check_blocks(const map_parts_t& m)
{
    const auto room_count = static_cast<std::int32_t>(m.rooms.size());
    for (const rogue_block_t& b : m.blocks) {
        // Room numbers start at 1, so room_count itself is a valid number.
        if (b.kind < kSolid || b.kind > kRoom || b.room < -1 || b.room > room_count)
            return "a block of unknown kind or room";
        for (const std::int32_t side : b.side)
            if (!sound_side(side))
                return "a block side of unknown kind";
    }
    // The origin is known not to be negative by the time the extents are compared, and subtracting
    // it from the grid size avoids the overflow that r.x + r.w could hit.
    for (const rogue_room_t& r : m.rooms)
        if (r.x < 0 || r.y < 0 || r.w < 1 || r.h < 1 || r.w > m.columns - r.x || r.h > m.rows - r.y)
            return "a room outside the block grid";
    return {};
}

}  // namespace

void CRogueMap::WriteBlob(std::vector<std::uint8_t>& out) const
{
    put(out, kBlobVersion);
    put(out, columns);
    put(out, rows);
    put(out, static_cast<std::int32_t>(blocks.size()));
    for (const rogue_block_t& b : blocks) {
        for (const std::int32_t v : {b.kind, b.room, b.mark})
            put(out, v);
        for (const std::int32_t v : b.side)
            put(out, v);
        for (const rogue_point_t& p : b.door) {
            put(out, p.x);
            put(out, p.y);
        }
    }
    put(out, static_cast<std::int32_t>(rooms.size()));
    for (const rogue_room_t& r : rooms)
        put_room(out, r);
    put(out, cells_w);
    put(out, cells_h);
    put(out, static_cast<std::int32_t>(cells.size()));
    for (const floor_cell_t& c : cells) {
        put(out, c.block);
        put(out, c.kind);
        put(out, c.room);
        out.push_back(c.flags);
        put(out, c.marks);
        // Keeps each cell at kCellBytes; ReadBlob skips the same 8 bytes.
        out.insert(out.end(), 8, 0);
    }
    put(out, static_cast<std::int32_t>(cell_rooms.size()));
    for (const rogue_room_t& r : cell_rooms)
        put_room(out, r);
}

std::variant<std::string, map_parts_t> ReadBlob(std::span<const std::uint8_t> blob)
{
    reader_t in(blob);
    map_parts_t m;
    if (!in.has(4, 4))
        return "shorter than its header";
    in.word();  // version, not checked
    m.columns = in.word();
    m.rows = in.word();
    const std::int32_t n = in.word();
    // The axis limits are tested before the product, so columns * rows is only formed from bounded
    // values.
    if (m.columns < 1 || m.rows < 1 || m.columns > kMaxBlocksPerAxis || m.rows > kMaxBlocksPerAxis || n != m.columns * m.rows)
        return "block grid size not sound";
    if (!in.has(static_cast<std::size_t>(n), kBlockBytes))
        return "blocks run past the end";
    m.blocks.resize(static_cast<std::size_t>(n));
    for (rogue_block_t& b : m.blocks) {
        b.kind = in.word();
        b.room = in.word();
        b.mark = in.word();
        for (std::int32_t& side : b.side)
            side = in.word();
        for (rogue_point_t& p : b.door)
            p = {in.word(), in.word()};
    }
    if (!in.has(1, 4))
        return "room count missing";
    const std::int32_t room_count = in.word();
    if (room_count < 0 || room_count > n || !in.has(static_cast<std::size_t>(room_count), kRoomBytes))
        return "room count not sound";
    for (std::int32_t i = 0; i < room_count; ++i)
        m.rooms.push_back(in.room());
    // Runs once the rooms are in, because a block's room number can only be judged against their
    // count.
    if (auto fault = check_blocks(m); !fault.empty())
        return fault;
    if (!in.has(3, 4))
        return "cell grid size missing";
    m.cells_w = in.word();
    m.cells_h = in.word();
    const std::int32_t c = in.word();
    if (m.cells_w < 1 || m.cells_h < 1 || m.cells_w > kMaxCellsPerAxis || m.cells_h > kMaxCellsPerAxis ||
        c != m.cells_w * m.cells_h)
        return "cell grid size not sound";
    if (!in.has(static_cast<std::size_t>(c), kCellBytes))
        return "cells run past the end";
    m.cells.resize(static_cast<std::size_t>(c));
    for (floor_cell_t& cell : m.cells) {
        cell.block = in.word();
        cell.kind = in.word();
        cell.room = in.word();
        cell.flags = in.byte();
        cell.marks = in.word();
        in.skip(8);
        if (cell.kind < kCellWall || cell.kind > kCellRoom || cell.room < -1 || cell.room > room_count)
            return "a cell of unknown kind or room";
    }
    if (!in.has(1, 4))
        return "cell room count missing";
    const std::int32_t cell_room_count = in.word();
    if (cell_room_count < 0 || cell_room_count > n || !in.has(static_cast<std::size_t>(cell_room_count), kRoomBytes))
        return "cell room count not sound";
    for (std::int32_t i = 0; i < cell_room_count; ++i)
        m.cell_rooms.push_back(in.room());
    return m;
}

}  // namespace rothmel::ROGUE
