/*
 * Darkens the screen around a textured hole by drawing one 4 by 4 grid of pre-transformed
 * vertices. The constructor places the resting grid for the size class; each advance whose time
 * runs then moves alpha by the state of the requesters, and the node ends itself once alpha has
 * run out. Drawing writes the current alpha into the vertex colours and uses either the resting
 * grid or a second one shifted by the camera offset.
 */
#include "presentation/hud/scope.h"

#include <algorithm>
#include <cmath>

#include "base/file_names.h"
#include "base/numeric.h"
#include "framework/core.h"
#include "framework/draw_bone.h"
#include "framework/render_states.h"
#include "framework/texture.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/state_guards.h"
#include "presentation/hud/hud_object.h"
#include "presentation/interface/command.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/screen_figure.h"

namespace rothmel::Interface {
namespace {

constexpr std::int32_t kBattlePictures = 17;
constexpr std::uint32_t kScopeColour = 0x60000000;
constexpr std::uint32_t kScreenVertexFvf = 0x144;  // position with rhw, diffuse colour, one texture pair
constexpr double kFadeRate = 3.0;

// Nine cells of two triangles each, 9 * 2 * 3 = 54 indices; vertex numbers run row by row, so the
// first cell uses 0, 1, 5 and 4.
constexpr std::uint16_t kScopeIndices[54] = {
    0, 1, 5,  5,  4,  0, 1, 2,  6,  6,  5,  1,  2,  3,  7,  7,  6,  2,
    4, 5, 9,  9,  8,  4, 5, 6,  10, 10, 9,  5,  6,  7,  11, 11, 10, 6,
    8, 9, 13, 13, 12, 8, 9, 10, 14, 14, 13, 9,  10, 11, 15, 15, 14, 10,
};

// 100.3 becomes 99.5: Direct3D 9 needs the half-pixel shift for the texels of pre-transformed
// vertices to line up with the pixels.
float snapped(float value) { return round_half_even_float(value) - 0.5f; }

}  // namespace

screen_rect_t current_screen_rect()
{
    const screen_placement_t placement = screen_placement();
    const float s = placement.pixel_scale;
    return {placement.origin_x, placement.origin_y, placement.origin_x + 1280.0f * s,
            placement.origin_y + 720.0f * s, s};
}

scope_size_t scope_size(std::int32_t size_class, float scale)
{
    // Classes outside 0 to 4 take the nearest one. Class 2 at scale 1 gives half sizes of 220 and
    // 193.2, so the hole is wider than it is high.
    switch (std::clamp(size_class, 0, 4)) {
    case 0: return {80.0f * scale, 80.0f * scale, 0.43f};
    case 1: return {140.0f * scale, 140.0f * scale, 0.4475f};
    case 2: return {200.0f * scale * 1.1f, 200.0f * scale * 0.966f, 0.465f};
    case 3: return {260.0f * scale * 1.2f, 260.0f * scale * 0.933f, 0.4825f};
    default: return {320.0f * scale * 1.3f, 320.0f * scale * 0.9f, 0.5f};
    }
}

void place_scope_grid(scope_grid_t& grid, const screen_rect_t& screen, const scope_size_t& size, D3DXVECTOR2 offset)
{
    const float cx = (screen.right - screen.left) * 0.5f + screen.left + offset.x;
    const float cy = (screen.bottom - screen.top) * size.centre_y + screen.top + offset.y;
    const float x1 = snapped(cx - size.half_width), x2 = snapped(cx + size.half_width);
    const float y1 = snapped(cy - size.half_height), y2 = snapped(cy + size.half_height);
    // The outer lines move along when the hole passes a screen edge. With left at 0 and x1 at
    // -20.5, the first column gets no width instead of folding back over the hole.
    const float xs[4] = {std::min(x1, screen.left - 0.5f), x1, x2, std::max(x2, screen.right - 0.5f)};
    const float ys[4] = {std::min(y1, screen.top - 0.5f), y1, y2, std::max(y2, screen.bottom - 0.5f)};
    for (std::size_t r = 0; r < 4; ++r) {
        for (std::size_t c = 0; c < 4; ++c) {
            scope_vertex_t& v = grid[r * 4 + c];
            // Both left columns share u 0 and both right ones u 1, and the rows do the same with
            // v. Only the middle cell shows the whole picture; the outer cells stretch its border
            // out to the screen edges. The colour is kept as it was.
            v = {xs[c], ys[r], 0.0f, 1.0f, v.colour, c < 2 ? 0.0f : 1.0f, r < 2 ? 0.0f : 1.0f};
        }
    }
}

scope_t::scope_t(const pre_shared::self_t<scope_t>& self, implement_t& presentation, std::int32_t size_class,
                 bool immediate)
    : draw::node_t(kScopeDrawOrder, 1.0f),
      enable_pre_shared_from_this<scope_t>(self),
      presentation(presentation),
      texture(std::make_shared<graphic::file_texture_t>(
          basic_string_t<char16_t>(CreateFileName(kBattlePictures, u"battle\\hole").c_str()), 1)),
      size(scope_size(size_class, current_screen_rect().scale)),
      alpha(immediate ? 1.0 : 0.0),
      size_class(size_class)
{
    place_scope_grid(vertices, current_screen_rect(), size, {0.0f, 0.0f});
    enter_core(presentation.core, self);
}

void scope_t::advance(core::frame_t& frame)
{
    const step_time_t time = step_time(frame);
    if (time.runs)
        step(time.dt);
}

void scope_t::step(double dt)
{
    // Only the end of the list is trimmed, so a dead requester in front of a living one stays.
    // That is enough, because the list becomes empty exactly when no requester lives.
    while (!targets.empty() && targets.back().expired())
        targets.pop_back();
    if (targets.empty()) {
        // A requester added before alpha reaches 0 turns the fade around from the value it has
        // then.
        alpha -= kFadeRate * dt;
        if (alpha <= 0.0)
            suicide();
        return;
    }
    if (alpha < 1.0)
        alpha = std::min(alpha + kFadeRate * dt, 1.0);
}

void scope_t::draw(draw::context_t& context)
{
    const double f = std::clamp(alpha * context.opacity, 0.0, 1.0);
    // The peak of 0x60 is 96, so f of 0.5 gives 48; below 1/96 the result truncates to 0 and
    // nothing is drawn.
    const auto a = static_cast<std::uint32_t>((kScopeColour >> 24) * f);
    if (a == 0)
        return;
    const std::uint32_t colour = (a << 24) | (kScopeColour & 0xFFFFFF);
    const bool settled = !presentation.is_following();
    // After the camera has settled, a leftover shifted grid keeps this branch in use until the
    // offset is exactly zero. Only then is the copy dropped, so the hole does not jump back early.
    if (!settled || offset_vertices) {
        const D3DXVECTOR2 offset = presentation.followed_screen_offset();
        if (offset.x != 0.0f || offset.y != 0.0f) {
            if (!offset_vertices)
                offset_vertices = std::make_unique<scope_grid_t>(vertices);
            place_scope_grid(*offset_vertices, current_screen_rect(), size, offset);
            draw_grid(*offset_vertices, colour);
            return;
        }
        if (settled)
            offset_vertices.reset();
    }
    draw_grid(vertices, colour);
}

void scope_t::draw_grid(scope_grid_t& grid, std::uint32_t colour)
{
    for (scope_vertex_t& v : grid)
        v.colour = colour;
    IDirect3DDevice9Ex* device = D3D_Device();
    if (device == nullptr)
        return;
    BlendStatesGuard blend;
    SaveBlendStates(blend);
    FvfSaver fvf(kScreenVertexFvf);
    sampler_filter_guard_t filter(D3DTEXF_LINEAR);
    texture_stage_guard_t stage(texture);
    device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 16, 18, kScopeIndices, D3DFMT_INDEX16, grid.data(),
                                   sizeof(scope_vertex_t));
}

}  // namespace rothmel::Interface
