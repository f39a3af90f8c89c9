/*
 * Does the arithmetic the 2D widgets share before they draw: fading a colour, measuring and
 * cutting a gauge, and turning corners into screen vertices. The ratio from gauge_ratio fits
 * gauge_rect, whose result rect_corners turns into the four points place_vertices can transform.
 * Nothing here keeps state.
 */
#include "ui/widget_base.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "framework/shared_records.h"

namespace rothmel::widget {

D3DCOLOR scale_color(D3DCOLOR color, double widgetAlpha, double drawAlpha)
{
    const double a = widgetAlpha * drawAlpha;
    if (a == 1.0) return color;
    // At half strength an alpha of 255 gives 127.5 and is cut to 127; a NaN product becomes 0,
    // since converting NaN to an integer is undefined.
    const double scaled = std::trunc(static_cast<double>(color >> 24) * a);
    const auto alpha = static_cast<D3DCOLOR>(std::clamp(std::isnan(scaled) ? 0.0 : scaled, 0.0, 255.0));
    return alpha << 24 | (color & 0x00FFFFFFu);
}

double gauge_ratio(double value, double minimum, double maximum)
{
    if (maximum == minimum) return 1.0;
    return (value - minimum) / (maximum - minimum);
}

rect_t gauge_rect(const rect_t& full, directional_t direction, double r)
{
    rect_t part = full;
    if (r <= 0) {
        part.right = part.left;
        part.bottom = part.top;
        return part;
    }
    if (r >= 1) return part;
    const auto f = static_cast<float>(r);
    // Growth starts at the edge opposite the named one: with top 0, bottom 100, kUp and r 0.25,
    // the top becomes 100 - 100 * 0.25 = 75.
    switch (direction) {
    case kUp: part.top = full.bottom + (full.top - full.bottom) * f; break;
    case kRight: part.right = full.left + (full.right - full.left) * f; break;
    case kDown: part.bottom = full.top + (full.bottom - full.top) * f; break;
    case kLeft: part.left = full.right + (full.left - full.right) * f; break;
    }
    return part;
}

std::array<D3DXVECTOR2, 4> rect_corners(const rect_t& r)
{
    return {D3DXVECTOR2(r.left, r.top), D3DXVECTOR2(r.right, r.top), D3DXVECTOR2(r.right, r.bottom),
            D3DXVECTOR2(r.left, r.bottom)};
}

template <class Vertex>
void place_vertices(Vertex* vertices, const D3DXVECTOR2* corners, std::size_t count, const draw::context_t& context,
                    bool snap)
{
    const bool identity = !context.bone || context.bone == GetIdentityBone();
    for (std::size_t i = 0; i < count; ++i) {
        D3DXVECTOR3 p(corners[i].x, corners[i].y, 0.0f);
        if (!identity) D3DXVec3TransformCoord(&p, &p, context.bone.get());
        if (snap) {
            p.x = round_half_even_float(p.x);
            p.y = round_half_even_float(p.y);
        }
        // Direct3D 9 puts pixel centres at whole coordinates, so this shift lines texels up with
        // pixels; it has to follow the rounding, which would undo it.
        vertices[i].x = p.x - 0.5f;
        vertices[i].y = p.y - 0.5f;
        vertices[i].z = 0.0f;
        vertices[i].rhw = 1.0f;
    }
}

template void place_vertices<screen_vertex_t>(screen_vertex_t*, const D3DXVECTOR2*, std::size_t,
                                              const draw::context_t&, bool);
template void place_vertices<textured_vertex_t>(textured_vertex_t*, const D3DXVECTOR2*, std::size_t,
                                                const draw::context_t&, bool);

}  // namespace rothmel::widget
