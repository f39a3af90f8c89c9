/*
 * Draws a menu's cursor bar as one flat quad whose alpha follows the advanced time. Layout stores
 * the quad in the item's own coordinates, Advance only adds time, and Draw places and colours a
 * copy, so a pulse step needs no new layout.
 */
#include "ui/cursor_appearance.h"

#include <algorithm>
#include <cmath>

#include "ui/device_guards.h"

namespace rothmel::menu2 {
namespace {

constexpr std::uint32_t kBarFvf = 0x44;

}  // namespace

D3DCOLOR CStandardCursorAppearance::colour() const
{
    // An index outside the table gives 0, whose zero alpha makes Draw return early.
    if (colour_index < 0 || colour_index >= static_cast<std::int32_t>(kColours.size())) return 0;
    return kColours[static_cast<std::size_t>(colour_index)];
}

void CStandardCursorAppearance::Restart()
{
    elapsed_ = 0;
    for (vertex_t& v : vertices_) v.colour = colour();
}

void CStandardCursorAppearance::Advance(double seconds)
{
    elapsed_ += seconds;
}

void CStandardCursorAppearance::Layout()
{
    // Only the width is widened: width 99.6 and widen 2 give -2.5 to 101.5.
    const float left = -0.5f - widen;
    const float right = std::round(width_) - 0.5f + widen;
    const float bottom = std::round(height_) - 0.5f;
    const D3DCOLOR c = colour();
    vertices_ = {{{left, -0.5f, 0, 1, c}, {right, -0.5f, 0, 1, c}, {right, bottom, 0, 1, c}, {left, bottom, 0, 1, c}}};
}

std::uint32_t CStandardCursorAppearance::PulseAlpha() const
{
    const std::uint32_t a = colour() >> 24;
    if (steady) return a;
    // With alpha 255, 0.5 seconds gives 255 * |cos 1.0| = 138; the bar fades out near 0.785
    // seconds and is full again near 1.571.
    const double pulsed = std::round(static_cast<double>(a) * std::fabs(std::cos(2.0 * elapsed_)));
    return static_cast<std::uint32_t>(std::clamp(pulsed, 0.0, 255.0));
}

void CStandardCursorAppearance::Draw(const draw_param_t& param)
{
    if (param.alpha <= 0 || (colour() >> 24) == 0) return;
    const std::uint32_t alpha = PulseAlpha();
    if (alpha == 0) return;
    const D3DCOLOR pulsed = ScaleVertexColour(alpha << 24 | (colour() & 0x00FFFFFFu), param.alpha);
    std::array<vertex_t, 4> placed = vertices_;
    for (vertex_t& v : placed) {
        const D3DXVECTOR2 p = param.Apply(v.x, v.y);
        v.x = p.x;
        v.y = p.y;
        v.colour = pulsed;
    }
    scoped_dest_blend_t blend(destination_blend);
    scoped_fvf_t fvf(kBarFvf);
    scoped_texture_t texture(nullptr);
    if (IDirect3DDevice9* device = D3D_Device()) {
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, placed.data(), sizeof(vertex_t));
    }
}

}  // namespace rothmel::menu2
