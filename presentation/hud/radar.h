// The battle radar: the floor's minimap in the bottom-right corner or large in the middle, with
// one coloured marker per visible actor and short pulse rings that expand from some of them. It
// reads the presentation's actors every frame; nothing pushes positions into it.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "framework/node_families.h"
#include "framework/pre_shared.h"
#include "platform/gfx/d3dx_math.h"

namespace rothmel::graphic {
class texture_t;
}
namespace rothmel::ROGUE {
class CRogueMap;
}

namespace rothmel::Interface {

class implement_t;
class actor_t;

inline constexpr std::int32_t kRadarDrawOrder = 0x7fff8009;
inline constexpr std::int32_t kRadarKinds = 14;
inline constexpr std::int32_t kRadarUnlimited = 0x7fffffff;

enum class radar_cell_t { ring, marker, small, wide };

struct radar_marker_style_t {
    std::uint32_t colour = 0;
    float size = 0.0f;  // in cells
    std::int32_t pulse_limit = 0;
    radar_cell_t cell = radar_cell_t::marker;
    bool blink = false;
    bool drawn = false;
};
// Indexed by marker kind; kinds without a style are never drawn.
const std::array<radar_marker_style_t, kRadarKinds>& radar_marker_styles();

struct radar_vertex_t {
    float x, y, z, rhw;
    std::uint32_t colour;
    float u, v;
};
static_assert(sizeof(radar_vertex_t) == 28);

struct radar_pulse_t {
    std::weak_ptr<actor_t> actor;
    double age = 0.0;
    D3DXVECTOR3 position;
    const radar_marker_style_t* style = nullptr;
};

// Where the map lies this frame: its top-left corner in window pixels and the pixels per cell.
struct radar_frame_t {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float cell = 0.0f;
    bool full = false;
};

// The full map's pixels per cell: the smallest of the two fractions of the screen and the limit,
// rounded half to even; 0 for a floor without cells.
float radar_full_scale(std::int32_t columns, std::int32_t rows, float fraction, float limit);

class radar_t final : public draw::node_t, public advancer::node_t, public enable_pre_shared_from_this<radar_t> {
public:
    radar_t(const pre_shared::self_t<radar_t>& self, implement_t& presentation);

    void advance(core::frame_t& frame) override;
    void draw(draw::context_t& context) override;
    // Mode 0 means 2; 1 off, 2 corner map, 3 full map. Leaving mode 1 repaints the map.
    void set_mode(std::int32_t requested);
    void step(double dt);
    // The kind pulses again up to its limit; kinds outside the table change nothing.
    void reset_pulses(std::int32_t kind);
    // The actors, the pulse tick, the markers and the rings of a frame into the vectors.
    void build(const radar_frame_t& frame);
    // A marker's centre in window pixels where the map was last drawn; false before the map has
    // been drawn in a showing mode.
    bool marker_centre(const D3DXVECTOR3& position, D3DXVECTOR2& centre) const;

    implement_t& presentation;
    bool suspended = false;
    std::int32_t mode = 1;
    float scale = 0.0f;
    double pulse_timer = 10.0;
    double clock = 0.0;
    float corner_cell;
    float full_limit;
    float full_fraction;
    std::array<std::int32_t, kRadarKinds> pulse_counts{};
    std::shared_ptr<graphic::texture_t> texture;
    std::int32_t actor_generation = 0;
    // Set when the actors are to be gathered afresh at the next advance whatever their revision.
    bool refresh_due = false;
    std::vector<std::weak_ptr<actor_t>> actors;
    std::deque<radar_pulse_t> pulses;
    std::vector<radar_vertex_t> vertices;
    std::vector<std::uint16_t> indices;

private:
    radar_frame_t frame_of(const ROGUE::CRogueMap& map) const;
    void refresh_actors();
    void add_markers(const radar_frame_t& frame, bool tick);
    void add_rings(const radar_frame_t& frame);
    D3DXVECTOR2 centre_of(const D3DXVECTOR3& position, const radar_frame_t& frame) const;
    void add_quad(float l, float t, float r, float b, std::uint32_t colour, radar_cell_t cell);
    void render();
};

}  // namespace rothmel::Interface
