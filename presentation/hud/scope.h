// The scope: the screen darkened around a soft hole near its middle, shown while any of its
// requesters lives. It fades in and out at 3 alpha per second and follows the camera's offset
// while the camera moves toward a followed unit.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/node_families.h"
#include "framework/pre_shared.h"
#include "framework/suicider.h"
#include "platform/gfx/d3dx_math.h"

namespace rothmel::graphic {
class texture_t;
}

namespace rothmel::Interface {

class implement_t;

inline constexpr std::int32_t kScopeDrawOrder = 0x7fff8004;

// The logical screen on the window: its edges in window pixels and the pixels per logical unit.
struct screen_rect_t {
    float left = 0.0f;
    float top = 0.0f;
    float right = 1280.0f;
    float bottom = 720.0f;
    float scale = 1.0f;
};
screen_rect_t current_screen_rect();

struct scope_vertex_t {
    float x, y, z, rhw;
    std::uint32_t colour;
    float u, v;
};
static_assert(sizeof(scope_vertex_t) == 28);
using scope_grid_t = std::array<scope_vertex_t, 16>;

// The hole's half sizes and its centre height (a fraction of the screen) for a size class.
struct scope_size_t {
    float half_width;
    float half_height;
    float centre_y;
};
scope_size_t scope_size(std::int32_t size_class, float scale);
// Places the 4 x 4 grid: the hole's edges snapped to pixel centres, the outer ring at least at
// the screen's edges, moved by the offset.
void place_scope_grid(scope_grid_t& grid, const screen_rect_t& screen, const scope_size_t& size, D3DXVECTOR2 offset);

class scope_t final : public draw::node_t,
                      public advancer::node_t,
                      public suicider::node_t,
                      public enable_pre_shared_from_this<scope_t> {
public:
    scope_t(const pre_shared::self_t<scope_t>& self, implement_t& presentation, std::int32_t size_class,
            bool immediate);

    void advance(core::frame_t& frame) override;
    void draw(draw::context_t& context) override;
    // One step of running time: drops dead requesters, fades toward shown or gone.
    void step(double dt);

    implement_t& presentation;
    std::shared_ptr<graphic::texture_t> texture;
    scope_grid_t vertices{};
    std::unique_ptr<scope_grid_t> offset_vertices;
    scope_size_t size;
    double alpha;
    std::vector<std::weak_ptr<const void>> targets;
    const std::int32_t size_class;

private:
    void draw_grid(scope_grid_t& grid, std::uint32_t colour);
};

}  // namespace rothmel::Interface
