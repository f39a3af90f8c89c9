// The trajectory arrow: a red ribbon over a parabolic arc from one field point to another, of
// constant on-screen width, widening into a head near its end; half-transparent on its front,
// dark on its back, outlined with an antialiased line. Built once in the screen space of the
// moment it is made; it lives as long as its maker holds it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/node_families.h"
#include "platform/gfx/d3dx_math.h"

class ID3DXLine;

namespace rothmel {
struct camera_view_t;
}
namespace rothmel::core {
class core_t;
}

namespace rothmel::Interface {

inline constexpr float kArrowShortest = 1e-3f;

struct arrow_vertex_t {
    float x, y, z;
    std::uint32_t colour;
};
static_assert(sizeof(arrow_vertex_t) == 16);

struct arrow_geometry_t {
    std::vector<arrow_vertex_t> fill;
    std::vector<std::uint16_t> indices;
    std::vector<D3DXVECTOR3> outline;
    std::int32_t head = 0;  // the sample at which the head's shoulders stand
};

// The sample where the head starts for a flight of length `length` whose arc drops by `drop`
// over the last fifteenth of a step (|y(L·30.1/30) - y(L·29.9/30)|).
std::int32_t arrow_head_sample(double length, double drop);

// The ribbon seen through the view, `s` screen pixels per logical pixel; empty for a flight
// shorter than kArrowShortest.
arrow_geometry_t build_arrow(const D3DXVECTOR3& start, const D3DXVECTOR3& end, float height, std::uint32_t fill,
                             const camera_view_t& view, float s);

class arrow_t final : public render::node_t {
public:
    arrow_t(std::uint32_t colour, const D3DXVECTOR3& start, const D3DXVECTOR3& end, float height);
    ~arrow_t() override;
    arrow_t(const arrow_t&) = delete;
    arrow_t& operator=(const arrow_t&) = delete;

    void render(render::param_t& param) override;

    arrow_geometry_t geometry;
    std::vector<arrow_vertex_t> back;
    std::uint32_t outline_colour;
    ID3DXLine* line = nullptr;

private:
    static void on_reset(int phase, int success, void* context);
};

// The fill colour (alpha halved) and the outline colour (half as bright, opaque) of a colour.
std::uint32_t arrow_fill_colour(std::uint32_t colour);
std::uint32_t arrow_outline_colour(std::uint32_t colour);

// A red arrow in the core's 3D layer (none without one); dropping the reference removes it.
std::shared_ptr<arrow_t> make_arrow(core::core_t& core, const D3DXVECTOR3& start, const D3DXVECTOR3& end,
                                    float height);

}  // namespace rothmel::Interface
