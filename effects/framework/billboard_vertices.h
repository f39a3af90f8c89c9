// A billboard's vertices, inline: the vertex manager's draw builds thousands a frame under one
// view, and calls for each step, with their results through memory, cost as much as the work.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>

#include "effects/framework/billboard.h"
#include "effects/framework/effect_view.h"
#include "graphics/device/texture.h"

namespace billboard_vertices {

// ProjectPoint under a view the caller already holds.
inline bool Project(const EffectView& view, const D3DXVECTOR3& point, projected_point_t& out)
{
    const D3DXVECTOR4 clip = ClipPoint(view, point.x, point.y, point.z);
    if (!(clip.w > 0.0f)) return false;
    out.w = clip.w;
    out.rhw = 1.0f / clip.w;
    out.x = (clip.x * out.rhw + view.OffsetX) * view.HalfWidth;
    out.y = (view.OffsetY - clip.y * out.rhw) * view.HalfHeight;
    out.z = clip.z * out.rhw;
    return true;
}

// The texture coordinates with the image's share of its texture applied.
inline std::array<float, 4> TextureRect(const CBillboard& p)
{
    std::array<float, 4> rect{p.UVRect[0], p.UVRect[1], p.UVRect[2], p.UVRect[3]};
    const D3DTexture* texture = p.Texture;
    if (texture != nullptr && texture->surfaceWidth != 0 && texture->surfaceHeight != 0) {
        const float su = static_cast<float>(texture->imageWidth) / static_cast<float>(texture->surfaceWidth);
        const float sv = static_cast<float>(texture->imageHeight) / static_cast<float>(texture->surfaceHeight);
        rect[0] *= su;
        rect[2] *= su;
        rect[1] *= sv;
        rect[3] *= sv;
    }
    return rect;
}

// A screen quad about an anchor: corner offsets left, right, top, bottom in pixels, turned by the
// particle's rotation; returns 4.
inline int WriteQuad(const CBillboard& p, void* out, const projected_point_t& anchor, const float (&edges)[4],
                     std::uint32_t colour, std::uint32_t specular)
{
    const std::array<float, 4> uv = TextureRect(p);
    auto* vertices = static_cast<EffectScreenVertex*>(out);
    const auto put = [&](EffectScreenVertex& v, float dx, float dy, float u, float tv) {
        v = {anchor.x + dx, anchor.y + dy, anchor.z, anchor.rhw, colour, specular, u, tv};
    };
    // Written out corner by corner, the unturned case apart: the vertices are stored straight from
    // registers, with no corner tables to go through memory.
    if (p.Rotation == 0.0f) {
        put(vertices[0], edges[0], edges[2], uv[0], uv[1]);
        put(vertices[1], edges[1], edges[2], uv[2], uv[1]);
        put(vertices[2], edges[0], edges[3], uv[0], uv[3]);
        put(vertices[3], edges[1], edges[3], uv[2], uv[3]);
        return 4;
    }
    const float c = std::cos(p.Rotation), s = std::sin(p.Rotation);
    const auto turned = [&](EffectScreenVertex& v, float dx, float dy, float u, float tv) {
        put(v, dx * c - dy * s, dx * s + dy * c, u, tv);
    };
    turned(vertices[0], edges[0], edges[2], uv[0], uv[1]);
    turned(vertices[1], edges[1], edges[2], uv[2], uv[1]);
    turned(vertices[2], edges[0], edges[3], uv[0], uv[3]);
    turned(vertices[3], edges[1], edges[3], uv[2], uv[3]);
    return 4;
}

}  // namespace billboard_vertices

inline int CBillboard::BuildVerticesUnder(const EffectView& view, void* out) const
{
    projected_point_t p{};
    if (!billboard_vertices::Project(view, Position, p)) return 0;
    const std::uint32_t colour = DrawColor();
    const std::uint32_t specular = view.Fog.FogEnabled ? FogFactor(view.Fog, p.w, 0) : 0u;
    const float scale = view.PixelScale;
    const float hw = scale * Size[0] * p.rhw;
    const float hh = scale * Size[1] * p.rhw;
    const float edges[4] = {-(Pivot[0] + 1.0f) * hw, (1.0f - Pivot[0]) * hw, -(Pivot[1] + 1.0f) * hh,
                            (1.0f - Pivot[1]) * hh};
    return billboard_vertices::WriteQuad(*this, out, p, edges, colour, specular);
}
