/*
 * Turns a length, a range, a position and a page fraction into rectangles for hit tests and
 * textured quads for drawing. GetRect and Layout both measure across and along the bar and leave
 * the turn and the origin to Place. Layout fills vertices_ and quads_, and Draw sends a
 * transformed copy of them, so a change shows only once Layout has run again.
 */
#include "ui/scroll_bar_appearance.h"

#include <algorithm>
#include <cmath>

#include "ui/device_guards.h"

namespace rothmel::menu2 {
namespace {

// Half side used when there is no picture: GetRect still returns a bar of some width, while Layout
// makes no quads.
constexpr float kMissingHalfSide = 16.0f;

}  // namespace

CStandardScrollBarAppearance::CStandardScrollBarAppearance(bool horizontal)
    : horizontal_(horizontal), image_(GetFrameImage(kGridMarks))
{
}

float CStandardScrollBarAppearance::HalfWidth() const
{
    return image_ ? static_cast<float>(image_->width) / 2 : kMissingHalfSide;
}

float CStandardScrollBarAppearance::HalfHeight() const
{
    return image_ ? static_cast<float>(image_->height) / 2 : kMissingHalfSide;
}

float CStandardScrollBarAppearance::ThumbStart() const
{
    // An empty range would divide by zero in the next step.
    if (!HasThumb()) return 0;
    // The thumb travels only the length it does not cover. With length 200, page 0.25, range 0 to
    // 100 and position 50 it starts at 50 * 150 / 100 = 75 and ends at 125. The position is not
    // clamped here.
    return static_cast<float>(position_ - minimum_) * (length_ - length_ * page_) / static_cast<float>(maximum_ - minimum_);
}

D3DRECTF CStandardScrollBarAppearance::Place(float acrossFrom, float acrossTo, float alongFrom, float alongTo) const
{
    // Vertical bars run down the y axis; horizontal ones are turned by -90 degrees: (x, y) -> (y, -x).
    D3DRECTF r = horizontal_ ? D3DRECTF{alongFrom, -acrossTo, alongTo, -acrossFrom}
                             : D3DRECTF{acrossFrom, alongFrom, acrossTo, alongTo};
    // Sorting keeps left <= right and top <= bottom even if the ends come in reversed. The origin
    // is added after the turn, so it is not turned itself.
    r = {std::min(r.left, r.right) + origin_x_, std::min(r.top, r.bottom) + origin_y_,
         std::max(r.left, r.right) + origin_x_, std::max(r.top, r.bottom) + origin_y_};
    return r;
}

D3DRECTF CStandardScrollBarAppearance::GetRect(part_t part, const draw_param_t& param) const
{
    const float hw = HalfWidth();
    const float hh = HalfHeight();
    const float across0 = -hw * left_factor;
    const float across1 = hw * right_factor;
    const float s = ThumbStart();
    const float thumbEnd = s + length_ * page_;
    const float trackStart = -hh * start_factor;
    const float trackEnd = length_ + hh * end_factor;
    D3DRECTF r{};
    switch (part) {
    case kThumb:
        if (!HasThumb()) return {};
        r = Place(across0, across1, s - hh * start_factor, thumbEnd + hh * end_factor);
        break;
    case kTrack: r = Place(across0, across1, trackStart, trackEnd); break;
    // Ends where the thumb's start cap begins, so it has no length at the minimum position.
    case kBeforeThumb: r = Place(across0, across1, trackStart, s - start_factor * hh); break;
    case kAfterThumb: r = Place(across0, across1, thumbEnd + hh * end_factor, trackEnd); break;
    }
    return param.Apply(r);
}

void CStandardScrollBarAppearance::Layout()
{
    // Reset before the early return: without a picture Draw finds no quads and never touches
    // image_.
    quads_ = 0;
    if (!image_ || image_->texture->texture == nullptr) return;
    const float hw = HalfWidth();
    const float hh = HalfHeight();
    const float across0 = -hw * left_factor;
    const float across1 = hw * right_factor;
    // The picture may fill only part of its surface: 48 texels on a surface 64 wide give 0.75.
    const float u_unit = static_cast<float>(image_->width) / static_cast<float>(image_->texture->surfaceWidth);
    const float v_unit = static_cast<float>(image_->height) / static_cast<float>(image_->texture->surfaceHeight);
    const auto add = [&](float along0, float along1, float u0, float v0, float u1, float v1) {
        // Empty stretches add no quad, so the vertices stay packed. Two pieces of three quads are
        // the most, which fills the 24 vertices.
        if (along1 <= along0) return;
        const D3DRECTF r = Place(across0, across1, along0, along1);
        appearance_vertex_t* v = &vertices_[quads_ * 4];
        // A turned bar shows the same picture turned: texture corners follow the bar's axis.
        const bool turn = horizontal_;
        const D3DXVECTOR2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        const D3DXVECTOR2 points[4] = {
            turn ? D3DXVECTOR2{r.left, r.bottom} : D3DXVECTOR2{r.left, r.top},
            turn ? D3DXVECTOR2{r.left, r.top} : D3DXVECTOR2{r.right, r.top},
            turn ? D3DXVECTOR2{r.right, r.top} : D3DXVECTOR2{r.right, r.bottom},
            turn ? D3DXVECTOR2{r.right, r.bottom} : D3DXVECTOR2{r.left, r.bottom},
        };
        for (int i = 0; i < 4; ++i) v[i] = {points[i].x, points[i].y, 0, 1, 0xFFFFFFFF, uv[i].x, uv[i].y};
        ++quads_;
    };
    // A piece of a column of the picture's top half: its start cap, its body stretched along the
    // bar, its end cap (the arrows of the bottom half are the buttons').
    const auto piece = [&](std::size_t column, float from, float to) {
        const float u0 = static_cast<float>(column) * u_unit / 4, u1 = u0 + u_unit / 4;
        add(from - hh * start_factor, from, u0, 0, u1, v_unit / 8);
        add(from, to, u0, v_unit / 8, u1, 3 * v_unit / 8);
        add(to, to + hh * end_factor, u0, 3 * v_unit / 8, u1, v_unit / 2);
    };
    // The track goes in first so that the thumb is drawn over it.
    piece(kTrackColumn, 0, length_);
    const float thumbLength = std::round(length_ * page_);
    if (thumbLength > 0 && HasThumb()) {
        const float s = ThumbStart();
        piece(kThumbColumn, s, s + thumbLength);
    }
}

void CStandardScrollBarAppearance::Draw(const draw_param_t& param)
{
    if (quads_ == 0 || param.alpha <= 0) return;
    // Placing a copy keeps the laid out vertices untouched; otherwise each Draw would transform
    // them again.
    std::array<appearance_vertex_t, 24> placed = vertices_;
    const D3DCOLOR colour = AlphaToVertexColour(param.alpha);
    for (std::uint32_t i = 0; i < quads_ * 4; ++i) {
        const D3DXVECTOR2 p = param.Apply(placed[i].x, placed[i].y);
        placed[i].x = p.x;
        placed[i].y = p.y;
        placed[i].colour = colour;
    }
    scoped_texture_t texture(image_->texture->texture);
    DrawQuads(placed.data(), quads_);
}

}  // namespace rothmel::menu2
