// Markings over the 3D floor: the grid of walkable cells, outlines and pulsing boxes on cells,
// rays of cells from a cell or an area, and a textured frame around an area. Each overlay is a
// shared object whose nodes sit (weakly) in the floor's draw and advancer containers: it shows
// while someone holds it. Points are projected once per camera change; lines go through the line
// object, boxes as pre-transformed quads, both depth-tested against the 3D scene (and drawn
// once more faintly without the test).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "dungeon/floor_geometry.h"
#include "framework/node_families.h"
#include "platform/gfx/d3dx_line.h"

namespace rothmel::graphic {
class texture_t;
}

namespace rothmel::stratum {

class floor_t;

namespace implement_t {

template <std::size_t N>
using primitive_t = std::array<D3DXVECTOR3, N>;

// The floor grid's segments: each edge between two walkable cells once, and every outline edge.
std::shared_ptr<std::vector<primitive_t<2>>> build_grid_segments(const floor_t& floor);
// Square outlines (5 points) of the walkable cells from start (excluded) in a direction.
std::vector<primitive_t<5>> build_ray_squares(const floor_t& floor, horizontal_t start, std::int32_t dir);

// Lines of N points per primitive, drawn by two drawers.
class base_line_t : public draw::node_t {
public:
    class drawer_t;

    base_line_t(std::vector<D3DXVECTOR3> points, std::size_t per_primitive, D3DCOLOR colour, std::int32_t key, float width);
    ~base_line_t() override;

    void prepare(draw::context_t&) override;
    void draw(draw::context_t&) override {}
    // Adds the drawers to the floor's container (none: nothing is drawn).
    void attach(draw::container_t* container);
    void draw_pass(D3DCOLOR colour, bool depth_test);

    std::size_t per_primitive() const { return per_primitive_; }
    std::size_t primitive_count() const { return points_.size() / per_primitive_; }
    // The source points of the primitives on screen after the last projection.
    const std::vector<D3DXVECTOR3>& visible() const { return visible_; }
    const std::vector<D3DXVECTOR3>& points() const { return points_; }
    std::array<std::shared_ptr<drawer_t>, 2> drawers;

private:
    static void reset_callback(int phase, int success, void* context);

    ID3DXLine* line_ = nullptr;
    std::int32_t revision_ = 0;
    std::size_t per_primitive_;
    std::vector<D3DXVECTOR3> points_;
    std::vector<D3DXVECTOR3> projected_;
    std::vector<D3DXVECTOR3> visible_;
    D3DCOLOR colour_;
};

class base_line_t::drawer_t final : public draw::node_t {
public:
    drawer_t(base_line_t* owner, std::int32_t key, D3DCOLOR colour, bool depth_test)
        : draw::node_t(key, 1.0f), colour(colour), depth_test(depth_test), owner(owner)
    {
    }
    void draw(draw::context_t&) override { owner->draw_pass(colour, depth_test); }

    D3DCOLOR colour;
    bool depth_test;
    base_line_t* owner;
};

class grid_line_t final : public base_line_t {
public:
    explicit grid_line_t(std::shared_ptr<std::vector<primitive_t<2>>> segments);
    std::shared_ptr<std::vector<primitive_t<2>>> segments;
};

class raw_grid_pts_t final : public base_line_t {
public:
    raw_grid_pts_t(std::vector<horizontal_t> cells, D3DCOLOR colour);
    std::vector<horizontal_t> cells;
    D3DCOLOR colour;
};

class raw_grid_dir_t final : public base_line_t {
public:
    raw_grid_dir_t(const floor_t& floor, horizontal_t start, std::int32_t dir, D3DCOLOR colour);
    horizontal_t start;
    std::int32_t dir;
    D3DCOLOR colour;
};

// Filled squares, pulsing while time runs.
class raw_grid_box_t final : public draw::node_t {
public:
    class drawer_t;

    raw_grid_box_t(std::vector<horizontal_t> cells, D3DCOLOR colour);
    void prepare(draw::context_t&) override;
    void draw(draw::context_t&) override {}
    void attach(draw::container_t* draws, advancer::container_t* advancers);
    // The colour of a pass: alpha scaled for the depth pass (191/255) or the see-through one (64/255).
    D3DCOLOR pass_colour(int pass) const { return colours_[pass]; }
    void draw_pass(int pass, bool depth_test, double factor);

    std::vector<horizontal_t> cells;
    D3DCOLOR colour;
    std::array<std::shared_ptr<drawer_t>, 2> drawers;

private:
    struct vertex_t {
        float x, y, z, rhw;
        D3DCOLOR colour;
    };
    std::int32_t revision_ = 0;
    std::vector<D3DXVECTOR3> points_;
    std::vector<D3DXVECTOR3> projected_;
    std::array<D3DCOLOR, 2> colours_;
    std::vector<vertex_t> vertices_;
    std::vector<std::uint16_t> indices_;
};

class raw_grid_box_t::drawer_t final : public draw::node_t, public advancer::node_t {
public:
    drawer_t(raw_grid_box_t* owner, int pass, std::int32_t key, bool depth_test)
        : draw::node_t(key, 1.0f), pass(pass), depth_test(depth_test), owner(owner)
    {
    }
    void draw(draw::context_t&) override { owner->draw_pass(pass, depth_test, factor); }
    void advance(core::frame_t& frame) override;

    int pass;
    bool depth_test;
    double phase = 0.0;
    double factor = 1.0;
    raw_grid_box_t* owner;
};

struct grid_dir_t {
    std::int32_t dir;
    both_edge_t rect;
    std::vector<std::shared_ptr<raw_grid_dir_t>> rays;
};

struct grid_oblique_t {
    both_edge_t rect;
    std::array<std::shared_ptr<raw_grid_dir_t>, 4> rays;  // NE, SE, SW, NW
};

// Three textured quads around an area: a shadow on the floor, and the frame standing up, once
// depth-tested and once faintly over everything.
class grid_enclosed_t {
public:
    struct vertex_t {
        float x, y, z;
        D3DCOLOR colour;
        float u, v;
    };
    class lo_t;
    class hi_t;

    explicit grid_enclosed_t(const both_edge_t& rect);
    void attach(draw::container_t* container);

    both_edge_t rect;
    std::shared_ptr<graphic::texture_t> texture;
    std::array<vertex_t, 12> vertices{};
    std::shared_ptr<lo_t> lo;
    std::shared_ptr<hi_t> hi;
};

class grid_enclosed_t::lo_t final : public draw::node_t {
public:
    explicit lo_t(grid_enclosed_t* owner) : draw::node_t(static_cast<std::int32_t>(0x8000000Fu), 1.0f), owner(owner) {}
    void draw(draw::context_t&) override;
    grid_enclosed_t* owner;
};

class grid_enclosed_t::hi_t final : public draw::node_t {
public:
    explicit hi_t(grid_enclosed_t* owner) : draw::node_t(16, 1.0f), owner(owner) {}
    void draw(draw::context_t&) override;
    grid_enclosed_t* owner;
};

}  // namespace implement_t

}  // namespace rothmel::stratum
