/*
 * Turns a picture, or a rectangle of it, into a textured quad, and builds buttons from three such
 * quads. SetImage and SetPosition store the source and place, Layout turns them into vertices, and
 * Draw transforms a copy of those, so Layout has to run after a change before Draw shows it. A
 * button picks one of its layers by state, while its rectangle and hit test depend on layer 0
 * alone.
 */
#include "ui/image_appearance.h"

#include <cfloat>

#include "ui/device_guards.h"

namespace rothmel::menu2 {

void CImageAppearance::SetImage(menu_image_ref image, const std::optional<D3DRECTF>& source)
{
    image_ = std::move(image);
    u_factor_ = 0;
    v_factor_ = 0;
    if (image_) {
        const D3DTexture& texture = *image_->texture;
        // Source rectangles are in picture pixels; these factors turn them into coordinates on the
        // surface, and FLT_MIN keeps a zero size from dividing by zero.
        u_factor_ = 1.0f / std::max(static_cast<float>(texture.surfaceWidth), FLT_MIN);
        v_factor_ = 1.0f / std::max(static_cast<float>(texture.surfaceHeight), FLT_MIN);
    }
    whole_ = !source.has_value();
    source_ = source.value_or(image_ ? D3DRECTF{0, 0, static_cast<float>(image_->width), static_cast<float>(image_->height)}
                                     : D3DRECTF{});
    dirty = true;
}

void CImageAppearance::SetPosition(float x, float y)
{
    Change(x_, x);
    Change(y_, y);
}

void CImageAppearance::Layout()
{
    if (!image_) return;
    const float left = PixelEdge(x_);
    const float top = PixelEdge(y_);
    // Measured from the already aligned left edge, so the drawn width does not vary with the
    // fraction in x_.
    const float right = PixelEdge(left + (source_.right - source_.left));
    const float bottom = PixelEdge(top + (source_.bottom - source_.top));
    const float u0 = source_.left * u_factor_;
    const float v0 = source_.top * v_factor_;
    const float u1 = source_.right * u_factor_;
    const float v1 = source_.bottom * v_factor_;
    vertices_ = {{{left, top, 0, 1, 0xFFFFFFFF, u0, v0},
                  {right, top, 0, 1, 0xFFFFFFFF, u1, v0},
                  {right, bottom, 0, 1, 0xFFFFFFFF, u1, v1},
                  {left, bottom, 0, 1, 0xFFFFFFFF, u0, v1}}};
}

void CImageAppearance::Draw(const draw_param_t& param)
{
    if (!image_ || param.alpha <= 0) return;
    // The stored vertices stay untransformed, so each draw starts from the same layout with its
    // own transform and alpha.
    std::array<appearance_vertex_t, 4> placed = vertices_;
    const D3DCOLOR colour = AlphaToVertexColour(param.alpha);
    for (appearance_vertex_t& v : placed) {
        const D3DXVECTOR2 p = param.Apply(v.x, v.y);
        v.x = p.x;
        v.y = p.y;
        v.colour = colour;
    }
    scoped_texture_t texture(image_->texture->texture);
    DrawQuads(placed.data(), 1);
}

void CButtonAppearance::Draw(const draw_param_t& param)
{
    DrawAppearance(layers_[static_cast<std::size_t>(state_)], param);
}

D3DRECTF CButtonAppearance::GetRect(const draw_param_t& param) const
{
    // Layer 0 serves in every state, so the clickable area does not shift along with the offset
    // layers.
    const CImageAppearance& first = layers_[0];
    const D3DXVECTOR2 p = first.position();
    const D3DRECTF& s = first.source();
    return param.Apply(D3DRECTF{p.x, p.y, p.x + (s.right - s.left), p.y + (s.bottom - s.top)});
}

bool CButtonAppearance::HitTest(float x, float y, const draw_param_t& param) const
{
    return RectContains(GetRect(param), x, y);
}

CStandardButtonAppearance::CStandardButtonAppearance(int direction)
{
    SetDirection(direction);
}

void CStandardButtonAppearance::SetDirection(int direction)
{
    if (direction >= 0 && direction <= 3) direction_ = direction;
    const bool sideways = direction_ == 1 || direction_ == 3;
    menu_image_ref image = GetFrameImage(sideways ? kFrameSideArrows : kGridMarks);
    if (!image) return;
    const auto W = static_cast<std::int32_t>(image->width);
    const auto H = static_cast<std::int32_t>(image->height);
    const auto rect = [](std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
        return D3DRECTF{static_cast<float>(l), static_cast<float>(t), static_cast<float>(r), static_cast<float>(b)};
    };
    D3DRECTF source{};
    switch (direction_) {
    // The sheet is cut in halves with a 1-pixel margin: for a 64 by 64 picture this is (33, 33,
    // 63, 63), a 30 by 30 arrow placed at -15, -15.
    case 0: source = rect(W / 2 + 1, H / 2 + 1, W - 1, H - 1); break;
    case 2: source = rect(1, H / 2 + 1, W / 2 - 1, H - 1); break;
    case 1: source = rect(1, 1, W / 2 - 1, H - 1); break;
    default: source = rect(W / 2 + 1, 1, W - 1, H - 1); break;
    }
    // Centres the arrow on the origin; layers 1 and 2 are then shifted from there.
    const float x = -(source.right - source.left) / 2;
    const float y = -(source.bottom - source.top) / 2;
    const D3DXVECTOR2 offsets[3] = {{0, 0}, {1, 2}, {-1, -2}};
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        layers_[i].SetImage(image, source);
        layers_[i].SetPosition(x + offsets[i].x, y + offsets[i].y);
    }
}

}  // namespace rothmel::menu2
