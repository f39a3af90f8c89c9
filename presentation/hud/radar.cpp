/*
 * Draws actor markers and spreading pulse rings over the minimap. Stepping only moves the clocks;
 * draw lets the map draw itself, reads back where it stands, rebuilds all quads and sends them in
 * one indexed call. Actors are cached as weak references sorted by kind, and the list is renewed
 * when the presentation's actor revision changes. Once a second the marker pass may start pulses,
 * which the ring pass draws until they are one second old. Mode 1 hides the radar, 2 is the corner
 * view and 3 the full view.
 */
#include "presentation/hud/radar.h"

#include <algorithm>
#include <cmath>

#include "base/file_names.h"
#include "base/numeric.h"
#include "dungeon/rogue_map.h"
#include "framework/render_states.h"
#include "framework/texture.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/state_guards.h"
#include "presentation/hud/hud_object.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/cockpit.h"
#include "presentation/interface/command.h"
#include "presentation/interface/implement.h"

namespace rothmel::Interface {
namespace {

constexpr std::int32_t kBattlePictures = 17;
// Has to describe the same layout as radar_vertex_t, whose size is the stride in render.
constexpr std::uint32_t kScreenVertexFvf = 0x144;
constexpr std::int32_t kCornerCellId = 73;
constexpr std::int32_t kFullFractionId = 74;
constexpr std::int32_t kFullLimitId = 75;

struct atlas_corners_t {
    float u0, v0, u1, v1;
};

// The texture is split into four equal quarters, one picture in each; the default branch serves
// the wide cell.
atlas_corners_t atlas(radar_cell_t cell)
{
    switch (cell) {
    case radar_cell_t::ring: return {0.0f, 0.0f, 0.5f, 0.5f};
    case radar_cell_t::marker: return {0.5f, 0.0f, 1.0f, 0.5f};
    case radar_cell_t::small: return {0.0f, 0.5f, 0.5f, 1.0f};
    default: return {0.5f, 0.5f, 1.0f, 1.0f};
    }
}

std::uint32_t scaled_alpha(std::uint32_t colour, double factor)
{
    // The clamp keeps the product within one byte, so the shift cannot lose bits. 0xffffffff at
    // 0.5 gives 127.5, cut to 127, which is 0x7fffffff.
    const double a = std::clamp(std::trunc(static_cast<double>(colour >> 24) * factor), 0.0, 255.0);
    return (static_cast<std::uint32_t>(a) << 24) | (colour & 0xFFFFFFu);
}

// Floor x to a column, floor z to a row (the z axis runs the other way).
float world_to_cell(float world, std::int32_t cells, bool flip)
{
    // A cell is 5 world units wide and world 0 falls on index cells / 2. With 10 cells, world 5
    // gives column 6, or row 3 when flipped (9 - 6).
    const float cell = static_cast<float>(cells) * 0.5f + world / 5.0f;
    return flip ? static_cast<float>(cells - 1) - cell : cell;
}

// An actor that has gone counts as kind 0, so sorting a list with expired entries still works.
std::int32_t kind_of(const std::weak_ptr<actor_t>& actor)
{
    const std::shared_ptr<actor_t> live = actor.lock();
    return live ? live->marker.kind : 0;
}

// A live token left after dropping the expired ones from the end.
bool hidden_from_radar(actor_t& actor)
{
    // Only the end of the list is cleaned. An expired token below a live one stays until it
    // becomes the last, which does not change the answer: whatever is left means the last token is
    // alive.
    std::vector<std::weak_ptr<const void>>& tokens = actor.marker.hide_tokens;
    while (!tokens.empty() && tokens.back().expired())
        tokens.pop_back();
    return !tokens.empty();
}

}  // namespace

// Indexed by marker kind; entries not set here keep their defaults. The table is static because
// each pulse keeps a pointer to its style.
const std::array<radar_marker_style_t, kRadarKinds>& radar_marker_styles()
{
    static const std::array<radar_marker_style_t, kRadarKinds> styles = [] {
        std::array<radar_marker_style_t, kRadarKinds> table{};
        table[1] = {0xff00ff00, 1.25f, 4, radar_cell_t::marker, false, true};
        table[2] = {0xffffc000, 0.75f, 0, radar_cell_t::small, false, true};
        table[3] = {0xff00ff00, 0.75f, 0, radar_cell_t::small, false, true};
        table[4] = {0xff00ff00, 0.75f, 0, radar_cell_t::wide, false, true};
        table[8] = {0xffff0000, 0.75f, kRadarUnlimited, radar_cell_t::marker, false, true};
        table[10] = {0xffff0000, 2.0f, 0, radar_cell_t::marker, false, true};
        table[11] = {0xffff0000, 3.0f, 0, radar_cell_t::marker, false, true};
        table[13] = {0xffffffff, 1.25f, 4, radar_cell_t::marker, true, true};
        return table;
    }();
    return styles;
}

float radar_full_scale(std::int32_t columns, std::int32_t rows, float fraction, float limit)
{
    if (columns <= 0 || rows <= 0)
        return 0.0f;
    const float across = 1280.0f / static_cast<float>(columns) * fraction;
    const float down = 720.0f / static_cast<float>(rows) * fraction;
    return round_half_even_float(std::min({across, down, limit}));
}

radar_t::radar_t(const pre_shared::self_t<radar_t>& self, implement_t& presentation)
    : draw::node_t(kRadarDrawOrder, 1.0f),
      enable_pre_shared_from_this<radar_t>(self),
      presentation(presentation),
      corner_cell(static_cast<float>(presentation.tuning_value(kCornerCellId, 5.0))),
      full_limit(static_cast<float>(presentation.tuning_value(kFullLimitId, 8.0))),
      full_fraction(static_cast<float>(presentation.tuning_value(kFullFractionId, 0.75))),
      texture(std::make_shared<graphic::file_texture_t>(
          basic_string_t<char16_t>(CreateFileName(kBattlePictures, u"battle\\radar").c_str()), 1))
{
    // Entering the core comes last, when all members are ready to be stepped and drawn.
    enter_core(presentation.core, self);
}

// Mode 0 is taken as 2. The scale is worked out only when the mode changes, from the floor size of
// that moment; modes other than 2 and 3 keep the old one.
void radar_t::set_mode(std::int32_t requested)
{
    const std::int32_t next = requested == 0 ? 2 : requested;
    if (next == mode)
        return;
    const std::int32_t old = mode;
    mode = next;
    if (mode == 2)
        scale = corner_cell;
    else if (mode == 3)
        scale = radar_full_scale(presentation.floor.width, presentation.floor.height, full_fraction, full_limit);
    // In mode 1 the radar does not draw the map, so its mask is redrawn when that mode is left.
    if (old == 1 && presentation.minimap != nullptr)
        presentation.minimap->RedrawMask();
}

// Gives the kind its full number of pulses again; rings already running are not touched.
void radar_t::reset_pulses(std::int32_t kind)
{
    if (kind >= 0 && kind < kRadarKinds)
        pulse_counts[static_cast<std::size_t>(kind)] = 0;
}

void radar_t::advance(core::frame_t& frame)
{
    const step_time_t t = step_time(frame);
    if (t.runs)
        step(t.dt);
}

void radar_t::step(double dt)
{
    // Suspension freezes the clock, the pulse timer and the ages together, so rings go on where
    // they stopped.
    if (suspended)
        return;
    pulse_timer += dt;
    // Ages also grow while mode 1 hides the radar; rings that expire meanwhile are removed by the
    // next build.
    for (radar_pulse_t& pulse : pulses)
        pulse.age += dt;
    clock += dt;
}

void radar_t::draw(draw::context_t&)
{
    ROGUE::CRogueMap* map = presentation.minimap;
    // A floor without cells has no map to place markers on.
    if (suspended || mode == 1 || map == nullptr || !(scale > 0.0f))
        return;
    // The map is drawn before its placement is read, so the markers line up with the picture just
    // drawn.
    map->DrawMinimap(mode == 3, scale);
    build(frame_of(*map));
    render();
}

radar_frame_t radar_t::frame_of(const ROGUE::CRogueMap& map) const
{
    const auto [screen_w, screen_h] = D3D_BackBufferSize();
    const float f = map.centred ? 2.0f : 1.0f;
    radar_frame_t frame;
    frame.full = map.centred;
    // Half the free space is left on each side of a centred map, while a corner map gets all of it
    // in front and so sits at the bottom right. On a 1280 wide buffer, a map 400 wide starts at
    // 440 or at 880.
    frame.x0 = (static_cast<float>(screen_w) - map.draw_width) / f;
    frame.y0 = (static_cast<float>(screen_h) - map.draw_height) / f;
    frame.cell = static_cast<float>(map.cell_size) * map.draw_scale;
    return frame;
}

// Gives the screen point of a world position with the same arithmetic as the markers. It returns
// false and leaves centre untouched when the radar is hidden or the map has no positive draw
// scale.
bool radar_t::marker_centre(const D3DXVECTOR3& position, D3DXVECTOR2& centre) const
{
    const ROGUE::CRogueMap* map = presentation.minimap;
    if (mode == 1 || map == nullptr || !(map->draw_scale > 0.0f))
        return false;
    centre = centre_of(position, frame_of(*map));
    return true;
}

void radar_t::build(const radar_frame_t& frame)
{
    if (refresh_due || actor_generation != presentation.actor_revision) {
        refresh_due = false;
        refresh_actors();
    }
    // The timer returns to 0 and drops any excess, so a long gap between draws yields one tick,
    // not several.
    const bool tick = pulse_timer >= 1.0;
    if (tick)
        pulse_timer = 0.0;
    vertices.clear();
    indices.clear();
    // Markers go first because this pass may start pulses, and the ring pass then draws them in
    // the same frame at age 0.
    add_markers(frame, tick);
    add_rings(frame);
}

void radar_t::refresh_actors()
{
    actor_generation = presentation.actor_revision;
    actors.clear();
    actors.reserve(presentation.actors.size());
    for (const auto& [id, actor] : presentation.actors)
        actors.push_back(actor);
    // Higher kinds come later in the vertex list and so are drawn after lower ones. The stable
    // sort keeps actors of one kind in the order of the presentation's map, so their overlap does
    // not change between refreshes.
    std::stable_sort(actors.begin(), actors.end(),
                     [](const auto& a, const auto& b) { return kind_of(a) < kind_of(b); });
}

D3DXVECTOR2 radar_t::centre_of(const D3DXVECTOR3& position, const radar_frame_t& frame) const
{
    const float column = world_to_cell(position.x, presentation.floor.width, false);
    const float row = world_to_cell(position.z, presentation.floor.height, true);
    // The added 0.5 moves from the cell's index to its middle. Column 6 with 8-pixel cells and x0
    // at 100 gives 152.
    return {(column + 0.5f) * frame.cell + frame.x0, (row + 0.5f) * frame.cell + frame.y0};
}

void radar_t::add_markers(const radar_frame_t& frame, bool tick)
{
    const auto& styles = radar_marker_styles();
    for (const std::weak_ptr<actor_t>& weak : actors) {
        const std::shared_ptr<actor_t> actor = weak.lock();
        if (!actor || !actor->marker.visible || hidden_from_radar(*actor))
            continue;
        const std::int32_t kind = actor->marker.kind;
        // Kinds outside the table have no style and are skipped like the unstyled ones.
        if (kind < 0 || kind >= kRadarKinds || !styles[static_cast<std::size_t>(kind)].drawn)
            continue;
        const radar_marker_style_t& style = styles[static_cast<std::size_t>(kind)];
        const D3DXVECTOR3 position = actor->position();
        const D3DXVECTOR2 c = centre_of(position, frame);
        // The absolute cosine makes a blinking marker peak about every 1.05 s, as it repeats after
        // pi / 3.
        const std::uint32_t colour =
            style.blink ? scaled_alpha(style.colour, std::fabs(std::cos(3.0 * clock))) : style.colour;
        // This is half the side of the quad: size 1.25 on 8-pixel cells gives 7.25, rounded to 7,
        // so the marker is 14 pixels wide.
        const float h = round_half_even_float(style.size * 0.725f * frame.cell);
        add_quad(c.x - h, c.y - h, c.x + h, c.y + h, colour, style.cell);
        std::int32_t& count = pulse_counts[static_cast<std::size_t>(kind)];
        // The count belongs to the kind, not to the actor: two visible actors of a kind with limit
        // 4 use it up in two ticks. An unlimited kind is not counted at all.
        if (tick && style.pulse_limit != 0 && count < style.pulse_limit) {
            if (style.pulse_limit != kRadarUnlimited)
                ++count;
            pulses.push_back({actor, 0.0, position, &style});
        }
    }
}

void radar_t::add_rings(const radar_frame_t& frame)
{
    for (auto pulse = pulses.begin(); pulse != pulses.end();) {
        if (pulse->age >= 1.0) {
            pulse = pulses.erase(pulse);
            continue;
        }
        // A ring follows its actor while that lives and then finishes at the last known position.
        if (const std::shared_ptr<actor_t> actor = pulse->actor.lock())
            pulse->position = actor->position();
        const double t = pulse->age;
        // Alpha falls from 192 towards 32, with 152 at half a second. Pulses of age 1 or more were
        // removed above, so the value cannot go negative.
        const auto alpha = static_cast<std::uint32_t>(std::trunc(192.0 - 160.0 * t * t));
        const std::uint32_t colour = (alpha << 24) | (pulse->style->colour & 0xFFFFFFu);
        // The ring's width grows from 1.1 to nearly 4.5 cells times the style's size. At 0.5 s,
        // size 1.25 and 8-pixel cells, the half width is 2.8 * 1.25 * 0.5 * 8 = 14.
        const float s = (static_cast<float>(t) * 3.4f + 1.1f) * pulse->style->size;
        const float h = s * 0.5f * frame.cell;
        const D3DXVECTOR2 c = centre_of(pulse->position, frame);
        const auto far_edge = [&](float v) { return frame.full ? std::ceil(v) : std::floor(v); };
        // The edges are snapped to whole pixels and moved by half a pixel, since Direct3D 9 puts
        // pixel centres on whole coordinates. The far edges round up in the full view and down in
        // the corner view.
        add_quad(std::floor(c.x - h) - 0.5f, std::floor(c.y - h) - 0.5f, far_edge(c.x + h) - 0.5f,
                 far_edge(c.y + h) - 0.5f, colour, radar_cell_t::ring);
        ++pulse;
    }
}

void radar_t::add_quad(float l, float t, float r, float b, std::uint32_t colour, radar_cell_t cell)
{
    // The base index must be taken before the four vertices are added. Indices have 16 bits, so
    // one frame can hold at most 16384 quads.
    const auto n = static_cast<std::uint16_t>(vertices.size());
    // Corners are numbered left top, right top, left bottom, right bottom. The two triangles wind
    // in opposite directions, so render has to keep culling off or half of each quad would vanish.
    for (const std::uint16_t i : {0, 1, 3, 0, 2, 3})
        indices.push_back(static_cast<std::uint16_t>(n + i));
    const atlas_corners_t a = atlas(cell);
    vertices.push_back({l, t, 0.0f, 1.0f, colour, a.u0, a.v0});
    vertices.push_back({r, t, 0.0f, 1.0f, colour, a.u1, a.v0});
    vertices.push_back({l, b, 0.0f, 1.0f, colour, a.u0, a.v1});
    vertices.push_back({r, b, 0.0f, 1.0f, colour, a.u1, a.v1});
}

void radar_t::render()
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr || vertices.empty())
        return;
    // The guards must be named locals: they have to last until the draw call below, and a
    // temporary would end at once.
    FvfSaver fvf(kScreenVertexFvf);
    sampler_filter_guard_t filter(D3DTEXF_LINEAR);
    RenderStateSaver alpha_test(D3DRS_ALPHATESTENABLE, 0u);
    RenderStateSaver blend(D3DRS_ALPHABLENDENABLE, 1u);
    RenderStateSaver cull(D3DRS_CULLMODE, D3DCULL_NONE);
    SamplerStateSaver mip(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    SamplerStateSaver address_u(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    SamplerStateSaver address_v(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    texture_stage_guard_t stage(texture);
    // The UP draw call reads straight from the two vectors and leaves stream 0 and the index
    // buffer unset on the device, so later drawing has to bind its own.
    device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<std::uint32_t>(vertices.size()),
                                   static_cast<std::uint32_t>(indices.size() / 3), indices.data(), D3DFMT_INDEX16,
                                   vertices.data(), sizeof(radar_vertex_t));
}

// The radar is made on the first call, whatever the mode, even for the hidden one, and is kept
// from then on.
void cockpit_t::set_radar_mode(std::int32_t mode)
{
    if (!radar)
        radar = make_pre_shared<radar_t>(*owner);
    radar->set_mode(mode);
}

}  // namespace rothmel::Interface
