// The floor's side of the minimap: marks fed by the battle, the cached blob, and restoring a
// saved blob into the map.
#include <variant>

#include "base/log_stream.h"
#include "dungeon/floor.h"
#include "dungeon/minimap_blob.h"
#include "zentlib/data/log_lines.h"

namespace rothmel::stratum {

namespace {
constexpr std::int32_t kMarkSeen = 0x01;
constexpr std::int32_t kMarkRevealed = 0x04;
}  // namespace

void floor_t::mark_seen(horizontal_t p, std::int32_t radius)
{
    // A point outside the floor yields -1 and is ignored, but the revealed rectangle around a
    // valid point may still reach past the floor's edge.
    const grid_no n = to_grid_no(p);
    if (n == -1 || static_cast<std::size_t>(n) >= map_->cells.size())
        return;
    floor_cell_t& c = cell_ref(n);
    const std::int32_t before = c.marks;
    c.marks |= kMarkSeen;
    map_->RevealRect(p.x - radius, p.z - radius, p.x + radius, p.z + radius);
    // The cell is read again after the reveal and compared with its earlier marks, so seeing a
    // known cell again does not force the blob to be rebuilt.
    if (!blob_stale_ && cell_ref(n).marks != before)
        blob_stale_ = true;
}

void floor_t::mark_seen_cell(grid_no n, std::int32_t radius) { mark_seen(grid_point(n), radius); }

void floor_t::mark_seen_list(std::span<const grid_no> cells)
{
    // A single cell takes the mark_seen path, which does not redraw the mask; longer lists redraw
    // it once after the loop.
    if (cells.size() == 1) {
        mark_seen_cell(cells.front(), 0);
        return;
    }
    for (const grid_no n : cells) {
        if (n == -1 || static_cast<std::uint32_t>(n) >= map_->cells.size())
            continue;
        const std::int32_t before = cell_ref(n).marks;
        cell_ref(n).marks |= kMarkSeen;
        const horizontal_t p = grid_point(n);
        map_->RevealRect(p.x, p.z, p.x, p.z);
        if (!blob_stale_ && cell_ref(n).marks != before)
            blob_stale_ = true;
    }
    map_->RedrawMask();
}

void floor_t::enter_room(std::int32_t room)
{
    if (room == current_room_)
        return;
    // Stored before the -1 test so that leaving a room is remembered; coming back to the same room
    // then reveals it again.
    current_room_ = room;
    if (room == -1)
        return;
    const both_edge_t rect = room_rect(room);
    std::vector<std::int32_t> before;
    // The marks are only worth comparing while the blob is current. When it is already stale, both
    // snapshots of the room are skipped.
    const bool compare = !blob_stale_;
    auto marks_in_rect = [&] {
        std::vector<std::int32_t> marks;
        for (std::int32_t z = rect.lo.z; z < rect.hi.z; ++z)
            for (std::int32_t x = rect.lo.x; x < rect.hi.x; ++x)
                marks.push_back(std::int32_t{cell(to_grid_no(x, z)).marks});
        return marks;
    };
    if (compare)
        before = marks_in_rect();
    std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Room indices count from zero here, with -1 for no room, while RoomBounds is given the index
    // plus one: room 0 asks for 1.
    if (map_->RoomBounds(room + 1, x0, y0, x1, y1))
        map_->RevealRect(x0, y0, x1, y1);
    if (compare && marks_in_rect() != before)
        blob_stale_ = true;
}

void floor_t::mark_all_cells()
{
    for (floor_cell_t& c : map_->cells)
        c.marks |= kMarkRevealed;
    map_->RedrawMask();
}

void floor_t::reset_minimap()
{
    for (floor_cell_t& c : map_->cells)
        c.marks = 0;
    if (map_->mask != nullptr)
        map_->mask->ColorFill(nullptr, 0);
    blob_.clear();
    blob_stale_ = true;
    // Without this, entering the room that was current before the reset would return early in
    // enter_room and reveal nothing.
    current_room_ = -1;
}

const std::vector<std::uint8_t>& floor_t::minimap_blob()
{
    // The blob is rebuilt lazily, on the first request after a change. The caller gets a reference
    // to the member, so its contents change with a later rebuild or reset.
    if (blob_stale_) {
        blob_.clear();
        map_->WriteBlob(blob_);
        blob_stale_ = false;
    }
    return blob_;
}

bool floor_t::restore_map(std::span<const std::uint8_t> blob)
{
    // The whole blob is parsed before the map is touched, so a refused one leaves every map field
    // as it was.
    auto read = ROGUE::ReadBlob(blob);
    if (auto* fault = std::get_if<std::string>(&read)) {
        LOG::logstream& log = LOG::get_stream();
        log << "restore_map: minimap blob refused (" << fault->c_str() << "); the generated map stays";
        log_endl(log);
        return false;
    }
    ROGUE::map_parts_t& parts = std::get<ROGUE::map_parts_t>(read);
    ROGUE::CRogueMap& m = *map_;
    m.columns = parts.columns;
    m.rows = parts.rows;
    m.blocks = std::move(parts.blocks);
    m.rooms = std::move(parts.rooms);
    // Has to be worked out before the next two lines overwrite the old dimensions.
    const bool resized = m.cells_w != parts.cells_w || m.cells_h != parts.cells_h;
    m.cells_w = parts.cells_w;
    m.cells_h = parts.cells_h;
    m.cells = std::move(parts.cells);
    m.cell_rooms = std::move(parts.cell_rooms);
    width_ = m.cells_w;
    height_ = m.cells_h;
    count_ = width_ * height_;
    // The global size must follow the restored map, because to_grid_no and grid_point do their
    // arithmetic with it.
    set_current_floor_size(width_, height_);
    if (resized && m.cell_size > 0)
        m.InitMinimap(m.cell_size, m.has_mask);
    m.RedrawMask();
    return true;
}

}  // namespace rothmel::stratum
