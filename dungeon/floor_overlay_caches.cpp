// The floor's overlay requests: each kind is kept weakly, so that an equal request while the
// first overlay is held gets the same object, and a dropped one is built anew.
#include "dungeon/floor.h"
#include "dungeon/floor_overlays.h"

namespace rothmel::stratum {

namespace {

using namespace implement_t;

constexpr std::uint32_t kBoxColour = 0x80ff4000u;
constexpr std::uint32_t kRayColour = 0xffff8000u;
constexpr std::uint32_t kDiagonalColour = 0xffffff00u;

// The first live entry that matches, dropping expired ones on the way; else a new one.
template <class T, class Matches, class Make>
std::shared_ptr<T> cached(std::vector<std::weak_ptr<T>>& cache, Matches matches, Make make)
{
    // Expired entries are only dropped as far as the search gets, since a match returns at once.
    // The new object is stored weakly, so the caller must keep the returned pointer for later
    // requests to find it.
    for (auto it = cache.begin(); it != cache.end();) {
        std::shared_ptr<T> live = it->lock();
        if (!live) {
            // erase returns the entry after the removed one, so the loop continues without
            // advancing.
            it = cache.erase(it);
            continue;
        }
        if (matches(*live))
            return live;
        ++it;
    }
    std::shared_ptr<T> made = make();
    cache.push_back(made);
    return made;
}

template <class Line>
std::shared_ptr<Line> attached(std::shared_ptr<Line> line, draw::container_t* draws)
{
    // The line node and its drawers are registered separately, the node here and the drawers in
    // attach. With no container the line is still built and returned, just not registered.
    if (draws != nullptr)
        draws->add(std::shared_ptr<draw::node_t>(line));
    line->attach(draws);
    return line;
}

}  // namespace

const std::shared_ptr<std::vector<primitive_t<2>>>& floor_t::grid_segments()
{
    // Unlike the overlays, the segments are held strongly: once built, they outlive any grid line
    // made from them and serve the next one.
    if (!segments_)
        segments_ = build_grid_segments(*this);
    return segments_;
}

std::shared_ptr<grid_line_t> floor_t::grid_lines()
{
    if (auto live = grid_line_.lock())
        return live;
    auto made = attached(std::make_shared<grid_line_t>(grid_segments()), draw_nodes_);
    grid_line_ = made;
    return made;
}

std::shared_ptr<raw_grid_pts_t> floor_t::cell_outlines(std::vector<horizontal_t> cells, std::uint32_t colour)
{
    // Lists are compared element by element, so the same cells in another order count as a
    // different request. The lambdas may capture the parameters by reference because they only run
    // inside this call.
    return cached(
        cell_outlines_, [&](const raw_grid_pts_t& o) { return o.colour == colour && o.cells == cells; },
        [&] { return attached(std::make_shared<raw_grid_pts_t>(cells, colour), draw_nodes_); });
}

std::shared_ptr<raw_grid_box_t> floor_t::cell_boxes(std::vector<horizontal_t> cells)
{
    return cached(cell_boxes_, [&](const raw_grid_box_t& b) { return b.cells == cells; }, [&] {
        auto box = std::make_shared<raw_grid_box_t>(cells, kBoxColour);
        if (draw_nodes_ != nullptr)
            draw_nodes_->add(std::shared_ptr<draw::node_t>(box));
        // Boxes do not go through attached() because their drawers must also join the advancers,
        // which drive the pulsing alpha.
        box->attach(draw_nodes_, advancers_);
        return box;
    });
}

std::shared_ptr<raw_grid_dir_t> floor_t::direction_ray(horizontal_t start, std::int32_t dir, std::uint32_t colour)
{
    return cached(
        direction_ray_,
        [&](const raw_grid_dir_t& r) { return r.colour == colour && r.dir == dir && r.start == start; },
        [&] { return attached(std::make_shared<raw_grid_dir_t>(*this, start, dir, colour), draw_nodes_); });
}

std::shared_ptr<grid_dir_t> floor_t::direction_rays(std::int32_t dir, const both_edge_t& rect)
{
    return cached(direction_rays_, [&](const grid_dir_t& g) { return g.dir == dir && g.rect == rect; }, [&] {
        auto rays = std::make_shared<grid_dir_t>(grid_dir_t{dir, rect, {}});
        // Each ray comes from the direction_ray cache, so overlapping rectangles share rays with
        // equal start, direction and colour. The returned object holds them strongly and so keeps
        // them alive.
        auto ray = [&](std::int32_t x, std::int32_t z) { rays->rays.push_back(direction_ray({x, z}, dir, kRayColour)); };
        const auto [x0, z0] = rect.lo;
        const auto [x1, z1] = rect.hi;
        // A straight direction starts one ray from each cell along the side it leaves by; a
        // diagonal one starts a single ray from its corner. For lo (2, 3) and hi (5, 6), direction
        // 0 starts at (2, 3), (3, 3) and (4, 3), and direction 3 starts at (4, 5). The upper bound
        // is exclusive, hence the - 1. Any other direction gives an object with no rays, which is
        // cached as well.
        switch (dir) {
        case 0:
            for (std::int32_t x = x0; x < x1; ++x) ray(x, z0);
            break;
        case 2:
            for (std::int32_t z = z0; z < z1; ++z) ray(x1 - 1, z);
            break;
        case 4:
            for (std::int32_t x = x0; x < x1; ++x) ray(x, z1 - 1);
            break;
        case 6:
            for (std::int32_t z = z0; z < z1; ++z) ray(x0, z);
            break;
        case 1:
            ray(x1 - 1, z0);
            break;
        case 3:
            ray(x1 - 1, z1 - 1);
            break;
        case 5:
            ray(x0, z1 - 1);
            break;
        case 7:
            ray(x0, z0);
            break;
        default:
            break;
        }
        return rays;
    });
}

std::shared_ptr<grid_oblique_t> floor_t::diagonal_rays(const both_edge_t& rect)
{
    return cached(diagonal_rays_, [&](const grid_oblique_t& g) { return g.rect == rect; }, [&] {
        const auto [x0, z0] = rect.lo;
        const auto [x1, z1] = rect.hi;
        // The corners are those direction_rays uses for 1, 3, 5 and 7, but the colour differs, so
        // these rays are separate cache entries.
        return std::make_shared<grid_oblique_t>(grid_oblique_t{
            rect,
            {direction_ray({x1 - 1, z0}, 1, kDiagonalColour), direction_ray({x1 - 1, z1 - 1}, 3, kDiagonalColour),
             direction_ray({x0, z1 - 1}, 5, kDiagonalColour), direction_ray({x0, z0}, 7, kDiagonalColour)}});
    });
}

std::shared_ptr<grid_enclosed_t> floor_t::area_frame(const both_edge_t& rect)
{
    if (const auto found = area_frames_.find(rect); found != area_frames_.end())
        if (auto live = found->second.lock())
            return live;
    auto made = std::make_shared<grid_enclosed_t>(rect);
    made->attach(draw_nodes_);
    // Assignment replaces an expired entry for the same rectangle. The sweep after it clears other
    // dead rectangles and keeps this one, since made still holds the frame.
    area_frames_[rect] = made;
    std::erase_if(area_frames_, [](const auto& entry) { return entry.second.expired(); });
    return made;
}

}  // namespace rothmel::stratum
