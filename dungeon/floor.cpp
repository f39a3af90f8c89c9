/*
 * Turns a filled map into a floor that can be queried, deriving room rectangles, doorways,
 * corridors and routes from its cells. A cell's number is x + z * width. Cells store room numbers
 * from 1, while the floor's methods take and return room indices from 0, with -1 for no room.
 * build_floor() and build_room_floor() choose how the map is filled and put the floor into a
 * holder that accepts one at a time.
 */
#include "dungeon/floor.h"

#include <algorithm>
#include <functional>

#include "base/log_stream.h"
#include "dungeon/room_layouts.h"
#include "graphics/device/d3d_application.h"
#include "zentlib/data/log_lines.h"
#include "zentlib/data/tuning_values.h"

namespace rothmel::stratum {

namespace {

// Shared fallbacks for lookups out of range, so that accessors can return references; an outside
// cell reads as a wall.
const floor_cell_t kOutsideCell{-1, ROGUE::kCellWall, -1, 0, 0, {0, 0}};
const std::vector<grid_no> kNoCells;

void map_reset_callback(int phase, int success, void* context)
{
    auto* map = static_cast<ROGUE::CRogueMap*>(context);
    // Phase 0 releases the minimap; another phase rebuilds it with the stored cell size and mask
    // setting, provided the reset succeeded and a cell size is set. The mask is redrawn only if
    // InitMinimap() succeeds.
    if (phase == 0) {
        map->ReleaseMinimap();
        return;
    }
    if (success != 0 && map->cell_size > 0 && map->InitMinimap(map->cell_size, map->has_mask))
        map->RedrawMask();
}

}  // namespace

floor_t::floor_t(const seed_words_t&, draw::container_t* draw_nodes, advancer::container_t* advancers, floor_fill_t fill)
    : map_(std::make_unique<ROGUE::CRogueMap>()), draw_nodes_(draw_nodes), advancers_(advancers)
{
    if (!fill)
        throw std::bad_function_call();
    fill(*map_);
    width_ = map_->cells_w;
    height_ = map_->cells_h;
    count_ = width_ * height_;
    // to_grid_no() is given no width, so the size has to be published before build_rooms()
    // converts points into cell numbers.
    set_current_floor_size(width_, height_);
    build_rooms();
    trace_corridors();
    build_route_graph();
    // The callback receives the raw map pointer, which stays the same for the floor's lifetime
    // because map_ owns the map on the heap.
    D3D_AddResetCallback(map_reset_callback, map_.get());
    map_->InitMinimap(0, true);
}

// Runs before the members are destroyed, so the callback is gone before the map is. Function and
// pointer must match the registered pair.
floor_t::~floor_t() { D3D_RemoveResetCallback(map_reset_callback, map_.get()); }

void floor_t::build_rooms()
{
    room_count_ = static_cast<std::int32_t>(map_->rooms.size());
    room_rects_.assign(static_cast<std::size_t>(room_count_), both_edge_t{});
    room_exits_.assign(static_cast<std::size_t>(room_count_), {});
    std::vector<bool> seen(static_cast<std::size_t>(room_count_), false);
    for (std::int32_t z = 0; z < height_; ++z) {
        for (std::int32_t x = 0; x < width_; ++x) {
            const std::int32_t n = map_->cells[static_cast<std::size_t>(x + z * width_)].room;
            if (n < 1 || n > room_count_)
                continue;
            both_edge_t& r = room_rects_[static_cast<std::size_t>(n - 1)];
            // The first cell sets the rectangle outright; merging it into the zeroed default would
            // drag the low corner to 0. The high corner is exclusive: cells (3,4) and (5,6) give
            // lo (3,4) and hi (6,7). A room without cells keeps the default rectangle.
            if (!seen[static_cast<std::size_t>(n - 1)]) {
                r = {{x, z}, {x + 1, z + 1}};
                seen[static_cast<std::size_t>(n - 1)] = true;
                continue;
            }
            r = {{std::min(r.lo.x, x), std::min(r.lo.z, z)}, {std::max(r.hi.x, x + 1), std::max(r.hi.z, z + 1)}};
        }
    }
    for (std::int32_t n = 1; n <= room_count_; ++n) {
        std::vector<ROGUE::rogue_point_t> points;
        map_->CollectRoomEdgePoints(n, points);
        std::vector<grid_no>& exits = room_exits_[static_cast<std::size_t>(n - 1)];
        for (const auto& p : points)
            exits.push_back(to_grid_no(p.x, p.y));
        std::sort(exits.begin(), exits.end(), grid_less{});
        // Drops points that have no cell number; the rest stay sorted.
        exits.erase(std::remove(exits.begin(), exits.end(), -1), exits.end());
    }
}

std::pair<std::int32_t, grid_no> floor_t::room_index_at(horizontal_t p) const
{
    const grid_no n = to_grid_no(p);
    return {room_of_cell(n), n};
}

std::int32_t floor_t::room_of_cell(grid_no n) const
{
    // The unsigned subtraction folds both range checks into one: room 1 becomes 0, while 0 and -1
    // wrap to huge values and yield -1.
    const std::uint32_t index = static_cast<std::uint32_t>(cell(n).room) - 1u;
    return index < static_cast<std::uint32_t>(room_count_) ? static_cast<std::int32_t>(index) : -1;
}

both_edge_t floor_t::room_rect(std::int32_t room) const
{
    return static_cast<std::uint32_t>(room) < room_rects_.size() ? room_rects_[static_cast<std::size_t>(room)] : both_edge_t{};
}

const std::vector<grid_no>& floor_t::room_cells(std::int32_t room) const
{
    // Returns the edge points gathered by build_rooms(), not every cell of the room. A negative
    // index wraps to a huge value and gets the empty list.
    return static_cast<std::uint32_t>(room) < room_exits_.size() ? room_exits_[static_cast<std::size_t>(room)] : kNoCells;
}

const floor_cell_t& floor_t::cell(grid_no n) const
{
    const auto u = static_cast<std::uint32_t>(n);
    return u < static_cast<std::uint32_t>(count_) && u < map_->cells.size() ? map_->cells[u] : kOutsideCell;
}

// Unlike cell(), this has no fallback: n must be a valid cell number.
floor_cell_t& floor_t::cell_ref(grid_no n) { return map_->cells[static_cast<std::size_t>(n)]; }

void floor_t::print_grid() const
{
    map_->Dump();
    LOG::logstream& log = LOG::get_stream();
    log << u"grid        (" << width_ << u',' << height_ << u')';
    log_endl(log);
    for (std::int32_t z = 0; z < height_; ++z) {
        log << u"        ";
        for (std::int32_t x = 0; x < width_; ++x) {
            const grid_no n = x + z * width_;
            const floor_cell_t& c = cell(n);
            // Walls are tested first, so X marks a non-wall cell whose flags are 0. Rooms print
            // their index, so room number 1 appears as 0.
            if (c.kind == ROGUE::kCellWall)
                log << u'#';
            else if (c.flags == 0)
                log << u'X';
            else if (c.room > 0)
                log << room_of_cell(n);
            else
                log << u' ';
        }
        log_endl(log);
    }
}

bool build_floor(floor_holder_t& holder, const seed_words_t& seeds, draw::container_t* draw_nodes,
                 advancer::container_t* advancers, std::int32_t mode, std::uint32_t id, std::int32_t* size_out)
{
    floor_fill_t fill;
    if (mode == 0) {
        if (size_out != nullptr)
            size_out[0] = size_out[1] = 0;
        // Captured by value, as the fill runs later, inside the floor_t constructor.
        fill = [id, seeds](ROGUE::CRogueMap& map) { CreateRogueMap(map, id, seeds); };
    } else {
        seeded_engine_t copy(seeds);
        // The lookup and the size draws share one engine, so their order matters: lookup, then
        // height, then width. Reordering them would change the floor that given seeds produce. If
        // no layout is found, the default size stays, in mode 2 as well.
        const roominf_t* r = find_roominf(id, copy);
        std::int32_t w = kDefaultRoominf.field_w, h = kDefaultRoominf.field_h;
        if (r != nullptr && mode == 1) {
            w = r->field_w;
            h = r->field_h;
        } else if (r != nullptr && mode == 2) {
            h = uniform_int(copy, config::tuning_int(88, 10), config::tuning_int(90, 20));
            w = uniform_int(copy, config::tuning_int(87, 10), config::tuning_int(89, 20));
        }
        w = std::clamp(w, 1, ROGUE::kMaxOpenField);
        h = std::clamp(h, 1, ROGUE::kMaxOpenField);
        if (size_out != nullptr) {
            size_out[0] = w;
            size_out[1] = h;
        }
        fill = [w, h](ROGUE::CRogueMap& map) { map.BuildOpenField(w, h); };
    }
    // size_out has already been written here, even when the holder is occupied and the result is
    // false.
    if (holder.floor)
        return false;
    // The holder is assigned after construction completes, so an exception from the fill leaves it
    // empty.
    holder.floor = std::make_unique<floor_t>(seeds, draw_nodes, advancers, std::move(fill));
    return true;
}

bool build_room_floor(floor_holder_t& holder, const seed_words_t& seeds, draw::container_t* draw_nodes,
                      advancer::container_t* advancers, std::int32_t width, std::int32_t height)
{
    if (holder.floor)
        return false;
    const std::int32_t w = std::clamp(width, 1, ROGUE::kMaxOpenField);
    const std::int32_t h = std::clamp(height, 1, ROGUE::kMaxOpenField);
    holder.floor = std::make_unique<floor_t>(seeds, draw_nodes, advancers,
                                             [w, h](ROGUE::CRogueMap& map) { map.BuildOpenField(w, h); });
    return true;
}

}  // namespace rothmel::stratum
