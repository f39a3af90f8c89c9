/*
 * Builds a menu frame from four images and draws it, over a blur of what lies behind when that is
 * wanted. Layout turns the content size, corner sizes and margins into quads grouped by image,
 * with the content's top left at 0,0 and the border outside it. Draw places and colours copies of
 * those groups, from the fill up to the corners. A new size, scale or inset therefore reaches the
 * quads only when Layout runs again.
 */
#include "ui/frame_appearance.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "app/startup.h"
#include "ui/bokeh.h"
#include "ui/device_guards.h"
#include "ui/frame_definition.h"

namespace rothmel::menu2 {
namespace {

float HalfOf(const menu_image_ref& image, bool width)
{
    if (!image) return 0;
    return static_cast<float>(width ? image->width : image->height) / 2;
}

}  // namespace

CFrameAppearance::CFrameAppearance() : scale_(static_cast<float>(uiScale)) {}

D3DRECTF CFrameAppearance::GetContentRect(const draw_param_t& param) const
{
    return param.Apply(D3DRECTF{0, 0, width_, height_});
}

CStandardFrameAppearance::CStandardFrameAppearance()
{
    for (int i = 0; i < 4; ++i) images_[static_cast<std::size_t>(i)] = GetFrameImage(i);
}

// The object's own value wins. A 0 in the definition counts as not given and comes back as kUnset,
// which tells the callers to use half an image instead.
std::pair<std::int32_t, std::int32_t> CStandardFrameAppearance::GetCornerSize() const
{
    const frame_definition_t& definition = GetMainFrameDefinition();
    const auto pick = [](std::int32_t own, std::int32_t defined) {
        if (own != kUnset) return own;
        return defined != 0 ? defined : kUnset;
    };
    return {pick(corner_width, definition[kCornerWidth]), pick(corner_height, definition[kCornerHeight])};
}

// A margin is how far the fill reaches past the content: corner size less inset, scaled. Corner
// width 16, inset 4 and scale 1.5 give 18 on the right but 17 on the left, where one pixel comes
// off whatever the scale. An inset larger than the corner makes the margin negative and pulls the
// fill inside the content.
CStandardFrameAppearance::margins_t CStandardFrameAppearance::GetMargins() const
{
    const frame_definition_t& definition = GetMainFrameDefinition();
    const auto [cwSet, chSet] = GetCornerSize();
    const menu_image_ref& corners = images_[kFrameCorners];
    const float cw = cwSet != kUnset ? static_cast<float>(cwSet) : HalfOf(corners ? corners : images_[kFrameSides], true);
    const float ch = chSet != kUnset ? static_cast<float>(chSet) : HalfOf(corners ? corners : images_[kFrameTopBottom], false);
    const auto inset = [](std::int32_t own, std::int32_t defined) {
        return static_cast<float>(own != kUnset ? own : defined);
    };
    margins_t m{(cw - inset(inset_left, definition[kInsetLeft])) * scale_,
                (ch - inset(inset_top, definition[kInsetTop])) * scale_,
                (cw - inset(inset_right, definition[kInsetRight])) * scale_,
                (ch - inset(inset_bottom, definition[kInsetBottom])) * scale_};
    m.left -= 1;
    m.top -= 1;
    return m;
}

D3DRECTF CStandardFrameAppearance::GetOuterRect(const draw_param_t& param) const
{
    const margins_t m = GetMargins();
    return param.Apply(D3DRECTF{-m.left, -m.top, width_ + m.right, height_ + m.bottom});
}

// Each call must append exactly four vertices, in order around the quad, because DrawGroup divides
// the count by four. DrawGroup also overwrites the white.
void CStandardFrameAppearance::AddQuad(int image, float left, float top, float right, float bottom, float u0, float v0,
                                       float u1, float v1)
{
    const float l = PixelEdge(left);
    const float t = PixelEdge(top);
    const float r = PixelEdge(right);
    const float b = PixelEdge(bottom);
    auto& quads = quads_[static_cast<std::size_t>(image)];
    for (const appearance_vertex_t& v : {appearance_vertex_t{l, t, 0, 1, 0xFFFFFFFF, u0, v0},
                                         appearance_vertex_t{r, t, 0, 1, 0xFFFFFFFF, u1, v0},
                                         appearance_vertex_t{r, b, 0, 1, 0xFFFFFFFF, u1, v1},
                                         appearance_vertex_t{l, b, 0, 1, 0xFFFFFFFF, u0, v1}}) {
        quads.push_back(v);
    }
}

void CStandardFrameAppearance::Layout()
{
    for (auto& group : quads_) group.clear();
    const float W = std::round(width_);
    const float H = std::round(height_);
    const float s = scale_;
    const auto [cwSet, chSet] = GetCornerSize();
    // The size is copied by init-capture because a C++17 lambda cannot capture a structured
    // binding directly.
    const auto cornerWidth = [&, cwSet = cwSet](const menu_image_ref& image) {
        return cwSet != kUnset ? static_cast<float>(cwSet) : HalfOf(image, true);
    };
    const auto cornerHeight = [&, chSet = chSet](const menu_image_ref& image) {
        return chSet != kUnset ? static_cast<float>(chSet) : HalfOf(image, false);
    };
    if (const menu_image_ref& fill = images_[kFrameFill]) {
        const margins_t m = GetMargins();
        const float qw = W + m.left + m.right;
        const float qh = H + m.top + m.bottom;
        if (qw > 0 && qh > 0) {
            // Texture coordinates past 1 repeat the fill: 240 pixels at scale 1.5 with an image 64
            // wide give 240 / 96 = 2.5 tiles.
            AddQuad(kFrameFill, -m.left, -m.top, -m.left + qw, -m.top + qh, 0, 0,
                    qw / (s * static_cast<float>(fill->width)), qh / (s * static_cast<float>(fill->height)));
        }
    }
    if (const menu_image_ref& sides = images_[kFrameSides]; sides && H > 0) {
        // One image holds both sides: its leftmost c pixels make the left strip, its rightmost c
        // the right. With c 8 and width 32, u runs from 0 to 0.25 and from 0.75 to 1. Down the
        // strip the image repeats, 4 times for H 200 and an image 50 high.
        const float c = cornerWidth(sides);
        const float w = static_cast<float>(sides->width);
        const float v1 = H / static_cast<float>(sides->height);
        AddQuad(kFrameSides, -c * s, 0, 0, H, 0, 0, c / w, v1);
        AddQuad(kFrameSides, W, 0, W + c * s, H, 1 - c / w, 0, 1, v1);
    }
    if (const menu_image_ref& edges = images_[kFrameTopBottom]; edges && W > 0) {
        const float c = cornerHeight(edges);
        const float h = static_cast<float>(edges->height);
        const float u1 = W / static_cast<float>(edges->width);
        AddQuad(kFrameTopBottom, 0, -c * s, W, 0, 0, 0, u1, c / h);
        AddQuad(kFrameTopBottom, 0, H, W, H + c * s, 0, 1 - c / h, u1, 1);
    }
    if (const menu_image_ref& corners = images_[kFrameCorners]) {
        const float cw = cornerWidth(corners);
        const float ch = cornerHeight(corners);
        const float uw = cw / static_cast<float>(corners->width);
        const float vh = ch / static_cast<float>(corners->height);
        AddQuad(kFrameCorners, -cw * s, -ch * s, 0, 0, 0, 0, uw, vh);
        AddQuad(kFrameCorners, W, -ch * s, W + cw * s, 0, 1 - uw, 0, 1, vh);
        AddQuad(kFrameCorners, -cw * s, H, 0, H + ch * s, 0, 1 - vh, uw, 1);
        AddQuad(kFrameCorners, W, H, W + cw * s, H + ch * s, 1 - uw, 1 - vh, 1, 1);
    }
}

void CStandardFrameAppearance::DrawGroup(int image, D3DCOLOR colour, const draw_param_t& param) const
{
    const auto& group = quads_[static_cast<std::size_t>(image)];
    const menu_image_ref& picture = images_[static_cast<std::size_t>(image)];
    if (group.empty() || !picture) return;
    // The stored group serves every draw until the next Layout; placing it directly would add one
    // draw's transform to the last.
    std::vector<appearance_vertex_t> placed = group;
    for (appearance_vertex_t& v : placed) {
        const D3DXVECTOR2 p = param.Apply(v.x, v.y);
        v.x = p.x;
        v.y = p.y;
        v.colour = colour;
    }
    scoped_texture_t texture(picture->texture->texture);
    DrawQuads(placed.data(), static_cast<std::uint32_t>(placed.size() / 4));
}

void CStandardFrameAppearance::Draw(const draw_param_t& param)
{
    // Fill and edge coordinates can run past 1 and repeat only under wrap addressing.
    scoped_address_u_t addressU(D3DTADDRESS_WRAP);
    scoped_address_v_t addressV(D3DTADDRESS_WRAP);
    const float alpha = alpha_ != 1.0f ? param.alpha * alpha_ : param.alpha;
    // The blur must come before the quads, or it would pick up the frame itself. With no fill or
    // no alpha the rectangle stays empty, and draw_bokeh is still called with it.
    if (blur_wanted && !no_blur && !mask) {
        blur_rect_ = {};
        const auto& fill = quads_[kFrameFill];
        if (!fill.empty() && alpha > 0) {
            float left = FLT_MAX, top = FLT_MAX, right = -FLT_MAX, bottom = -FLT_MAX;
            for (const appearance_vertex_t& v : fill) {
                const D3DXVECTOR2 p = param.Apply(v.x, v.y);
                left = std::min(left, p.x);
                top = std::min(top, p.y);
                right = std::max(right, p.x);
                bottom = std::max(bottom, p.y);
            }
            // Rounding outwards keeps partly covered pixels: 10.4 to 50.2 becomes 10 to 51, with
            // 51 exclusive.
            blur_rect_ = {static_cast<std::int32_t>(std::floor(left)), static_cast<std::int32_t>(std::floor(top)),
                          static_cast<std::int32_t>(std::ceil(right)), static_cast<std::int32_t>(std::ceil(bottom))};
        }
        draw_bokeh(blur_, blur_rect_, alpha);
    }
    const D3DCOLOR colour = AlphaToVertexColour(alpha);
    DrawGroup(kFrameFill, colour, param);
    // Set after the fill is drawn, so the fill keeps the filter already in force. The border uses
    // point sampling only when both scales multiply to exactly 1, as 2 and 0.5 do.
    scoped_filter_t filter(param.scale * scale_ != 1.0f ? D3DTEXF_LINEAR : D3DTEXF_POINT);
    DrawGroup(kFrameSides, colour, param);
    DrawGroup(kFrameTopBottom, colour, param);
    DrawGroup(kFrameCorners, colour, param);
}

}  // namespace rothmel::menu2
