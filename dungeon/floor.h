// The floor object of a battle: owns the generated map, publishes its size as the current floor
// size, and answers cells, rooms, doorways, routes and the minimap marks.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "dungeon/floor_geometry.h"
#include "dungeon/rogue_map.h"
#include "dungeon/seed_words.h"
#include "zentlib/data/table_records.h"

namespace rothmel {
namespace draw {
class container_t;
}
namespace advancer {
class container_t;
}
}  // namespace rothmel

namespace rothmel::stratum {

using ROGUE::floor_cell_t;
class field_scene_t;

namespace implement_t {
template <std::size_t N>
using primitive_t = std::array<D3DXVECTOR3, N>;
class grid_line_t;
class raw_grid_pts_t;
class raw_grid_dir_t;
class raw_grid_box_t;
struct grid_dir_t;
struct grid_oblique_t;
class grid_enclosed_t;
}  // namespace implement_t

// A corridor from a doorway of room_a to the doorway of room_b (-1: a dead end).
struct corridor_t {
    std::int32_t room_a = -1;
    std::int32_t room_b = -1;
    grid_no cell_a = -1;
    grid_no cell_b = -1;
    std::vector<grid_no> path;   // walking order from cell_a
    std::vector<grid_no> cells;  // the same, ascending (unsigned)
};

// Ordered by room_b, then room_a, both unsigned.
struct corridor_key_less {
    bool operator()(const std::pair<std::int32_t, std::int32_t>& a, const std::pair<std::int32_t, std::int32_t>& b) const;
};
using corridor_map_t = std::multimap<std::pair<std::int32_t, std::int32_t>, corridor_t, corridor_key_less>;

struct route_edge_t {
    std::int32_t cost = 0;
    const std::vector<grid_no>* path = nullptr;  // the corridor's sorted cells, or none
};
using route_graph_t = std::map<grid_no, std::map<grid_no, route_edge_t, grid_less>, grid_less>;

namespace route_graph {
void add_edge(route_graph_t& graph, grid_no a, grid_no b, route_edge_t edge);
}

using floor_fill_t = std::function<void(ROGUE::CRogueMap&)>;

class floor_t {
public:
    // Fills the map (an empty fill throws std::bad_function_call; a failing generator's
    // exception passes through) and builds rooms, doorways, corridors, routes and the minimap.
    floor_t(const seed_words_t& seeds, draw::container_t* draw_nodes, advancer::container_t* advancers, floor_fill_t fill);
    floor_t(const floor_t&) = delete;
    floor_t& operator=(const floor_t&) = delete;
    ~floor_t();

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    std::int32_t room_count() const { return room_count_; }
    const ROGUE::CRogueMap& map() const { return *map_; }
    // The map the battle radar draws from and marks.
    ROGUE::CRogueMap& map() { return *map_; }
    const fieldinf_t& field() const { return field_; }

    // {room index or -1, cell number or -1}.
    std::pair<std::int32_t, grid_no> room_index_at(horizontal_t p) const;
    std::int32_t room_of_cell(grid_no n) const;
    both_edge_t room_rect(std::int32_t room) const;
    const std::vector<grid_no>& room_cells(std::int32_t room) const;
    const floor_cell_t& cell(grid_no n) const;
    const corridor_map_t& corridors() const { return corridors_; }
    const route_graph_t& route_graph() const { return route_graph_; }

    // Doorway cells to walk through from one cell to another; empty when cut off.
    std::vector<grid_no> find_route(grid_no from, grid_no to, std::span<const grid_no> blocked) const;

    // Places the floor's models into the scene (dungeon/scenery.h); true when all could be.
    bool build_scenery(field_scene_t& scene, const seed_words_t& seeds, std::int32_t mode, std::string_view path);

    // Overlays over the 3D floor (dungeon/floor_overlays.h); equal requests share one overlay
    // while it is held.
    std::shared_ptr<implement_t::grid_line_t> grid_lines();
    std::shared_ptr<implement_t::raw_grid_pts_t> cell_outlines(std::vector<horizontal_t> cells, std::uint32_t colour);
    std::shared_ptr<implement_t::raw_grid_box_t> cell_boxes(std::vector<horizontal_t> cells);
    std::shared_ptr<implement_t::raw_grid_dir_t> direction_ray(horizontal_t start, std::int32_t dir, std::uint32_t colour);
    std::shared_ptr<implement_t::grid_dir_t> direction_rays(std::int32_t dir, const both_edge_t& rect);
    std::shared_ptr<implement_t::grid_oblique_t> diagonal_rays(const both_edge_t& rect);
    std::shared_ptr<implement_t::grid_enclosed_t> area_frame(const both_edge_t& rect);
    // The floor's grid segments, built once.
    const std::shared_ptr<std::vector<implement_t::primitive_t<2>>>& grid_segments();

    // The map dump and the cell grid on the log.
    void print_grid() const;

    // Minimap feeding (dungeon/floor_minimap.cpp).
    void mark_seen(horizontal_t p, std::int32_t radius);
    void mark_seen_cell(grid_no n, std::int32_t radius);
    void mark_seen_list(std::span<const grid_no> cells);
    void enter_room(std::int32_t room);
    void mark_all_cells();
    void reset_minimap();
    // The saved minimap blob: cached until the marks change.
    const std::vector<std::uint8_t>& minimap_blob();
    // Takes a saved blob's map when every count in it is sound; else logs and keeps the map.
    bool restore_map(std::span<const std::uint8_t> blob);
    bool blob_stale() const { return blob_stale_; }
    // The minimap on screen: centred, or in the bottom-right corner; with 8-pixel cells, size / 8
    // screen pixels a cell at the 720-line screen.
    void draw_minimap(bool centred, float size) { map_->DrawMinimap(centred, size); }
    std::int32_t current_room() const { return current_room_; }

private:
    void build_rooms();
    void trace_corridors();
    void build_route_graph();
    floor_cell_t& cell_ref(grid_no n);

    std::unique_ptr<ROGUE::CRogueMap> map_;
    fieldinf_t field_{};
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t count_ = 0;
    std::int32_t room_count_ = 0;
    std::vector<both_edge_t> room_rects_;
    std::vector<std::vector<grid_no>> room_exits_;
    corridor_map_t corridors_;
    route_graph_t route_graph_;
    std::int32_t current_room_ = -1;
    bool blob_stale_ = true;
    std::vector<std::uint8_t> blob_;
    std::shared_ptr<std::vector<implement_t::primitive_t<2>>> segments_;
    std::weak_ptr<implement_t::grid_line_t> grid_line_;
    std::vector<std::weak_ptr<implement_t::grid_oblique_t>> diagonal_rays_;
    std::vector<std::weak_ptr<implement_t::raw_grid_pts_t>> cell_outlines_;
    std::vector<std::weak_ptr<implement_t::raw_grid_box_t>> cell_boxes_;
    std::vector<std::weak_ptr<implement_t::raw_grid_dir_t>> direction_ray_;
    std::vector<std::weak_ptr<implement_t::grid_dir_t>> direction_rays_;
    std::map<both_edge_t, std::weak_ptr<implement_t::grid_enclosed_t>> area_frames_;
    draw::container_t* draw_nodes_;
    advancer::container_t* advancers_;
};

// Where a battle keeps its one floor object.
struct floor_holder_t {
    std::unique_ptr<floor_t> floor;
};

// Builds the battle's floor: mode 0 a random floor of layout id; mode 1 the layout's open
// field; mode 2 an open field drawn from the tuning values; other modes the default field.
// size_out gets the open field's size ({0, 0} for mode 0). False when the holder has a floor.
bool build_floor(floor_holder_t& holder, const seed_words_t& seeds, draw::container_t* draw_nodes,
                 advancer::container_t* advancers, std::int32_t mode, std::uint32_t id, std::int32_t* size_out);
// Builds a floor of one room of width x height cells (each side clamped to 1..kMaxOpenField).
// False when the holder has a floor.
bool build_room_floor(floor_holder_t& holder, const seed_words_t& seeds, draw::container_t* draw_nodes,
                      advancer::container_t* advancers, std::int32_t width, std::int32_t height);

}  // namespace rothmel::stratum
