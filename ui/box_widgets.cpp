/*
 * Lays out and draws flat rectangles, gauges and two-colour gradients. prepare turns the rectangle
 * into corners kept in the widget, and only when a revision it watches has moved; draw places a
 * copy of them through the context, colours it and hands it to one shared fan routine. A changed
 * shape therefore shows only once prepare has run, while colour and opacity are worked out at each
 * draw.
 */
#include "ui/box_widgets.h"

#include <algorithm>

#include "graphics/device/state_guards.h"
#include "ui/device_guards.h"

namespace rothmel::widget {
namespace {

// std::clamp needs its lower bound first, and a flipped rectangle passes its edges in descending
// order.
float clamp_between(float value, float a, float b)
{
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

// The split coordinate of a gradient: where colour A ends and the fade to colour B starts.
float split(const rect_t& r, directional_t direction, float band)
{
    // The band is measured from colour B's edge. Going up with top 10, bottom 110 and band 30
    // gives 40: A is solid from 110 to 40, then fades to B at 10. A band longer than the box
    // clamps to A's edge, the same result as NaN.
    const bool whole = std::isnan(band);
    switch (direction) {
    case kUp: return whole ? r.bottom : clamp_between(r.bottom < r.top ? r.top - band : r.top + band, r.top, r.bottom);
    case kRight: return whole ? r.left : clamp_between(r.right < r.left ? r.right + band : r.right - band, r.left, r.right);
    case kDown: return whole ? r.top : clamp_between(r.bottom < r.top ? r.bottom + band : r.bottom - band, r.top, r.bottom);
    case kLeft: return whole ? r.right : clamp_between(r.right < r.left ? r.left - band : r.left + band, r.left, r.right);
    }
    return r.top;
}

}  // namespace

// A fan of n triangles reads n + 2 vertices, so the array must hold 4 for 2 and 6 for 4.
void draw_untextured_fan(const screen_vertex_t* vertices, std::uint32_t triangles)
{
    menu2::scoped_fvf_t fvf(kScreenFvf);
    texture_stage_guard_t stage;
    if (IDirect3DDevice9* device = D3D_Device()) {
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, triangles, vertices, sizeof(screen_vertex_t));
    }
}

solid_box_t::solid_box_t(const rect_t& rect, D3DCOLOR color, double alpha)
{
    this->rect = rect;
    this->color = color;
    this->alpha = alpha;
}

void solid_box_t::prepare(draw::context_t&)
{
    if (shape_seen_.take(shape_revision)) corners_ = rect_corners(rect);
}

void solid_box_t::draw(draw::context_t& context)
{
    const D3DCOLOR c = scale_color(color, alpha, context.opacity);
    if ((c >> 24) == 0) return;
    std::array<screen_vertex_t, 4> vertices{};
    place_vertices(vertices.data(), corners_.data(), vertices.size(), context, context.point_sampling);
    for (screen_vertex_t& v : vertices) v.color = c;
    draw_untextured_fan(vertices.data(), 2);
}

solid_gauge_t::solid_gauge_t(const rect_t& rect, directional_t direction, D3DCOLOR color, double alpha)
    : solid_box_t(rect, color, alpha)
{
    dir = direction;
}

void solid_gauge_t::prepare(draw::context_t&)
{
    // Both revisions are taken before the test; inside the || a new shape would skip the second
    // take and cause another layout next time.
    const bool shaped = shape_seen_.take(shape_revision);
    const bool filled = content_seen_.take(content_revision);
    if (shaped || filled) corners_ = rect_corners(gauge_rect(rect, dir, gauge_ratio(value, minimum, maximum)));
}

gradation_box_t::gradation_box_t(const rect_t& rect, directional_t direction, D3DCOLOR colorA, D3DCOLOR colorB,
                                 double alpha, float band)
    : color_a(colorA), color_b(colorB), alpha(alpha), band(band)
{
    this->rect = rect;
    dir = direction;
}

void gradation_box_t::prepare(draw::context_t&)
{
    if (!shape_seen_.take(shape_revision)) return;
    const float L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    const float m = split(rect, dir, band);
    // The first four points outline the solid part and the last two lie on B's edge; draw colours
    // them by that order.
    switch (dir) {
    case kUp: corners_ = {{{R, m}, {R, B}, {L, B}, {L, m}, {L, T}, {R, T}}}; break;
    case kRight: corners_ = {{{m, B}, {L, B}, {L, T}, {m, T}, {R, T}, {R, B}}}; break;
    case kDown: corners_ = {{{L, m}, {L, T}, {R, T}, {R, m}, {R, B}, {L, B}}}; break;
    case kLeft: corners_ = {{{m, T}, {R, T}, {R, B}, {m, B}, {L, B}, {L, T}}}; break;
    }
}

void gradation_box_t::draw(draw::context_t& context)
{
    const D3DCOLOR a = scale_color(color_a, alpha, context.opacity);
    const D3DCOLOR b = scale_color(color_b, alpha, context.opacity);
    // One transparent end still leaves a visible fade, so both must be transparent to skip.
    if ((a >> 24) == 0 && (b >> 24) == 0) return;
    std::array<screen_vertex_t, 6> vertices{};
    place_vertices(vertices.data(), corners_.data(), vertices.size(), context, context.point_sampling);
    for (std::size_t i = 0; i < vertices.size(); ++i) vertices[i].color = i < 4 ? a : b;
    draw_untextured_fan(vertices.data(), 4);
}

}  // namespace rothmel::widget
