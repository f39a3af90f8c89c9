/*
 * Builds the ribbon once as plain vertex data and draws it from memory. build_arrow() samples the
 * arc at 31 points, projects each to the screen, steps sideways there by a pixel width and takes
 * both edge points back to the field. The fill therefore holds vertices in pairs, one across from
 * the other, and the index list and outline_of() both rely on that order. arrow_t also has to pass
 * device resets on to its D3DX line.
 */
#include "presentation/hud/arrow.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

#include "framework/camera.h"
#include "framework/core.h"
#include "framework/layer3d.h"
#include "framework/render_param.h"
#include "framework/render_states.h"
#include "framework/shared_records.h"
#include "graphics/device/d3d_application.h"
#include "graphics/device/state_guards.h"
#include "platform/gfx/d3dx_line.h"
#include "presentation/interface/geometry.h"
#include "presentation/interface/screen_figure.h"

namespace rothmel::Interface {
namespace {

constexpr std::int32_t kSamples = 30;
constexpr std::int32_t kArrowLayer = 7;
constexpr std::uint32_t kColourVertexFvf = 0x42;  // position, diffuse colour
constexpr std::uint32_t kBattleArrowColour = 0xFFFF0000;

struct projector_t {
    const camera_view_t& view;
    D3DXVECTOR3 project(const D3DXVECTOR3& p) const
    {
        D3DXVECTOR3 out;
        const D3DXMATRIX identity = GetIdentityMatrix();
        D3DXVec3Project(&out, &p, &view.viewport, &view.projection_matrix, &view.view_matrix, &identity);
        return out;
    }
    D3DXVECTOR3 unproject(const D3DXVECTOR3& p) const
    {
        D3DXVECTOR3 out;
        const D3DXMATRIX identity = GetIdentityMatrix();
        D3DXVec3Unproject(&out, &p, &view.viewport, &view.projection_matrix, &view.view_matrix, &identity);
        return out;
    }
};

// Rises from 0 at the tail to 0.95 at the head sample, then falls from 2.95 to 0 at the tip. With
// the head at 27, sample 28 gives 2.95 * -2 / -3 = 1.97. The two equality tests keep the divisors
// from being zero.
double width_factor(std::int32_t i, std::int32_t head)
{
    if (i <= head)
        return head == 0 ? 0.95 : 0.95 * i / head;
    return head == kSamples ? 2.95 : 2.95 * (i - kSamples) / (head - kSamples);
}

// The pair across the ribbon at a screen point, in the order the flight's direction asks.
void append_pair(std::vector<arrow_vertex_t>& fill, const projector_t& projector, const D3DXVECTOR3& at, double phi,
                 double h, bool along_z, bool forward_z, std::uint32_t colour)
{
    const auto dx = static_cast<float>(h * std::cos(phi)), dy = static_cast<float>(h * std::sin(phi));
    // The depth of the projected centre is kept, so both edge points come back at the same screen
    // depth as the arc.
    D3DXVECTOR3 plus = projector.unproject({at.x + dx, at.y + dy, at.z});
    D3DXVECTOR3 minus = projector.unproject({at.x - dx, at.y - dy, at.z});
    // For a flight mainly along z the order is settled by field x: the smaller x comes first when
    // flying towards +z, the larger otherwise. The triangles' winding, and so the culling, follows
    // from this order.
    if (along_z && plus.x != minus.x && (forward_z ? plus.x > minus.x : plus.x < minus.x))
        std::swap(plus, minus);
    fill.push_back({plus.x, plus.y, plus.z, colour});
    fill.push_back({minus.x, minus.y, minus.z, colour});
}

std::vector<D3DXVECTOR3> outline_of(const std::vector<arrow_vertex_t>& fill)
{
    // Even vertices go to the back and odd ones to the front, which walks down one edge and up the
    // other: 0, 1, 2, 3 becomes 3, 1, 0, 2, and the first point is repeated to close the loop.
    std::deque<D3DXVECTOR3> ring;
    for (std::size_t i = 0; i < fill.size(); ++i) {
        const D3DXVECTOR3 p{fill[i].x, fill[i].y, fill[i].z};
        if (i % 2 == 0)
            ring.push_back(p);
        else
            ring.push_front(p);
    }
    std::vector<D3DXVECTOR3> outline(ring.begin(), ring.end());
    if (!outline.empty())
        outline.push_back(outline.front());
    return outline;
}

}  // namespace

std::uint32_t arrow_fill_colour(std::uint32_t colour) { return (colour & 0xFFFFFFu) | ((colour >> 25) << 24); }

// The mask drops the bit each channel shifts into the one below: 0xFFFF0000 gives 0xFF7F0000, with
// no stray green.
std::uint32_t arrow_outline_colour(std::uint32_t colour) { return ((colour >> 1) & 0x7F7F7Fu) | 0xFF000000u; }

std::int32_t arrow_head_sample(double length, double drop)
{
    const double k = std::atan2(drop, 0.2);
    // A longer flight or a steeper end gives the head fewer samples. With no drop, length 25 gives
    // 2500 / 25 / 30 = 3.3, so m is 3 and the head starts at 27; from length 42 on, m is 1.
    const auto m = std::max(static_cast<std::int32_t>(1.0 / (std::sqrt(k) + 1.0) * 2500.0 / length / 30.0), 1);
    return std::max(kSamples - m, 1);
}

arrow_geometry_t build_arrow(const D3DXVECTOR3& start, const D3DXVECTOR3& end, float height, std::uint32_t fill,
                             const camera_view_t& view, float s)
{
    arrow_geometry_t geometry;
    const D3DXVECTOR3 d{end.x - start.x, end.y - start.y, end.z - start.z};
    // A NaN coordinate makes the length NaN, and the negated comparison below then returns the
    // empty geometry too.
    const double length = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
    // A flight this short has no direction to draw along.
    if (!(length >= kArrowShortest))
        return geometry;
    const bool along_z = std::fabs(d.z) > 3.0f * std::fabs(d.x);
    const bool forward_z = d.z > 0.0f;
    const parabola_t arc = fit_parabola(0.0, 0.0, length / 2.0, d.y * 0.5 + height, length, d.y);
    geometry.head = arrow_head_sample(length, std::fabs(arc.at(length * 30.1 / 30.0) - arc.at(length * 29.9 / 30.0)));
    const projector_t projector{view};
    const auto point = [&](double t) {
        return D3DXVECTOR3{start.x + d.x * static_cast<float>(t), start.y + arc.at(length * t),
                           start.z + d.z * static_cast<float>(t)};
    };
    for (std::int32_t i = 0; i <= kSamples; ++i) {
        const double t = static_cast<double>(i) / kSamples;
        // Points a tenth of a sample before and after give the arc's direction on the screen; at
        // the two ends one of them lies just outside the flight, on the extended parabola.
        const D3DXVECTOR3 before = projector.project(point(t - 0.1 / kSamples));
        const D3DXVECTOR3 at = projector.project(point(t));
        const D3DXVECTOR3 after = projector.project(point(t + 0.1 / kSamples));
        const double phi = std::atan2(after.y - before.y, after.x - before.x) - std::numbers::pi / 2.0;
        const double h = 10.0 * s * (width_factor(i, geometry.head) + 0.05);
        append_pair(geometry.fill, projector, at, phi, h, along_z, forward_z, fill);
        // The head sample gets a second pair for the shoulders. Its 30 matches the falling side of
        // the width there, 10 * (2.95 + 0.05).
        if (i == geometry.head)
            append_pair(geometry.fill, projector, at, phi, 30.0 * s, along_z, forward_z, fill);
    }
    for (std::int32_t j = 0; j <= kSamples; ++j) {
        // 32 pairs leave 31 gaps, and the one between the thin pair and the shoulders has both
        // ends at the same point, so it is skipped: 30 quads, 180 indices.
        if (j == geometry.head)
            continue;
        for (const std::int32_t k : {0, 2, 1, 1, 2, 3})
            geometry.indices.push_back(static_cast<std::uint16_t>(2 * j + k));
    }
    geometry.outline = outline_of(geometry.fill);
    return geometry;
}

arrow_t::arrow_t(std::uint32_t colour, const D3DXVECTOR3& start, const D3DXVECTOR3& end, float height)
    : geometry(build_arrow(start, end, height, arrow_fill_colour(colour), camera_snapshot.view,
                           screen_placement().pixel_scale)),
      back(geometry.fill),
      outline_colour(arrow_outline_colour(colour))
{
    for (arrow_vertex_t& v : back)
        v.colour = outline_colour;
    if (IDirect3DDevice9Ex* device = D3D_Device(); device != nullptr && SUCCEEDED(D3DXCreateLine(device, &line))) {
        line->SetAntialias(true);
        line->SetWidth(1.5f * screen_placement().pixel_scale);
    }
    D3D_AddResetCallback(on_reset, this);
}

arrow_t::~arrow_t()
{
    // Removed first, so a reset cannot reach a released line through this pointer.
    D3D_RemoveResetCallback(on_reset, this);
    if (line != nullptr)
        line->Release();
}

void arrow_t::on_reset(int phase, int, void* context)
{
    auto* arrow = static_cast<arrow_t*>(context);
    if (arrow->line == nullptr)
        return;
    if (phase == 0)
        arrow->line->OnLostDevice();
    else
        arrow->line->OnResetDevice();
}

void arrow_t::render(render::param_t& param)
{
    IDirect3DDevice9Ex* device = D3D_Device();
    if (param.layer != kArrowLayer || device == nullptr || geometry.indices.empty())
        return;
    // Clearing depth alone lets the arrow cover what was drawn earlier, while its own faces still
    // test against each other.
    device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    const auto triangles = static_cast<std::uint32_t>(geometry.indices.size() / 3);
    const auto count = static_cast<std::uint32_t>(geometry.fill.size());
    {
        FvfSaver fvf(kColourVertexFvf);
        BlendStatesGuard blend;
        SaveBlendStates(blend);
        RenderStateSaver blending(D3DRS_ALPHABLENDENABLE, 1u);
        RenderStateSaver alpha_test(D3DRS_ALPHATESTENABLE, 0u);
        RenderStateSaver depth(D3DRS_ZENABLE, 1u);
        RenderStateSaver depth_func(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        RenderStateSaver depth_write(D3DRS_ZWRITEENABLE, 1u);
        RenderStateSaver lighting(D3DRS_LIGHTING, 0u);
        RenderStateSaver fog(D3DRS_FOGENABLE, 0u);
        RenderStateSaver cull(D3DRS_CULLMODE, D3DCULL_CW);
        texture_stage_guard_t unbound_texture(0u);
        stream_source_guard_t unbound_stream;
        device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, count, triangles, geometry.indices.data(), D3DFMT_INDEX16,
                                       back.data(), sizeof(arrow_vertex_t));
        // The back faces go first, in the dark colour, so the half-transparent front blends over
        // them; culling alone picks the side, as both passes share the indices.
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, count, triangles, geometry.indices.data(), D3DFMT_INDEX16,
                                       geometry.fill.data(), sizeof(arrow_vertex_t));
    }
    if (line == nullptr || param.view == nullptr)
        return;
    // With depth off the outline shows whole, even where the ribbon would hide it.
    RenderStateSaver depth(D3DRS_ZENABLE, 0u);
    line->Begin();
    line->DrawTransform(geometry.outline.data(), static_cast<std::uint32_t>(geometry.outline.size()),
                        &param.view->view_projection, outline_colour);
    line->End();
}

std::shared_ptr<arrow_t> make_arrow(core::core_t& core, const D3DXVECTOR3& start, const D3DXVECTOR3& end, float height)
{
    if (core.layer3d == nullptr || core.layer3d->nodes == nullptr)
        return nullptr;
    auto arrow = std::make_shared<arrow_t>(kBattleArrowColour, start, end, height);
    core.layer3d->nodes->add(std::shared_ptr<render::node_t>(arrow));
    return arrow;
}

}  // namespace rothmel::Interface
