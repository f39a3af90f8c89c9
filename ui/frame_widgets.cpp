/*
 * Draws two kinds of box, a frame appearance and a balloon, at whole-pixel places under the scale
 * and translation of the current bone. Both split the work: prepare recomputes the pixel rectangle
 * only after a change of bone or shape, and draw uses what the last prepare stored, so prepare has
 * to run first. The opacity is worked out in each draw and needs no new layout.
 */
#include "ui/frame_widgets.h"

#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "ui/bokeh.h"
#include "ui/menu_state_guards.h"

namespace rothmel::widget {

// Reports a change and records it in the same call, so a second call with the same bone returns
// false. The first bone that decomposes counts as a change; one that does not leaves the old
// placement in force.
bool transform_follower_t::moved(const bone_t& bone)
{
    const draw::decomposed_bone_t parts = draw::decompose_bone(bone ? bone : GetIdentityBone());
    if (!parts.ok) return false;
    if (seen_ && parts.scale == scale_ && parts.translation == translation_) return false;
    seen_ = true;
    scale_ = parts.scale;
    translation_ = parts.translation;
    return true;
}

// Size and position are rounded separately. With left 10, right 20, scale 1.26 and translation 3,
// the width 12.6 becomes 13 and x 15.6 becomes 16.
pixel_rect_t transform_follower_t::place(const rect_t& rect) const
{
    return {round_half_even_float((rect.right - rect.left) * scale_.x),
            round_half_even_float((rect.bottom - rect.top) * scale_.y),
            round_half_even_float(scale_.x * rect.left + translation_.x),
            round_half_even_float(scale_.y * rect.top + translation_.y)};
}

frame_box_t::frame_box_t(const rect_t& rect, double alpha, std::shared_ptr<menu2::CFrameAppearance> appearance)
    : appearance_(std::move(appearance))
{
    // The parameters hide the members of the same name, hence this->.
    this->rect = rect;
    this->alpha = alpha;
}

void frame_box_t::prepare(draw::context_t& context)
{
    // Comes before the revision test, because a moved bone needs a new layout even when
    // shape_revision is unchanged.
    if (transform_.moved(context.bone)) shape_seen_.force();
    if (!shape_seen_.take(shape_revision)) return;
    pixels_ = transform_.place(rect);
    if (appearance_) appearance_->SetSize(pixels_.width, pixels_.height);
}

void frame_box_t::draw(draw::context_t& context)
{
    const auto a = static_cast<float>(std::min(1.0, alpha * context.opacity));
    if (a <= 0 || !appearance_) return;
    appearance_->SetAlpha(a);
    // A named local, so that the guard lasts until the drawing below is over.
    menu2::Menu2DStateGuard states(false);
    menu2::DrawAppearance(*appearance_, menu2::draw_param_t(pixels_.x, pixels_.y));
}

// Starts with no size; prepare gives it one. The balloon is owned here and released in the
// destructor, and the other methods allow for a null one.
balloon_box_t::balloon_box_t(const rect_t& rect, double alpha)
    : balloon_(menu2::CBalloon::CreateWithSize(0, 0, 0, 0, nullptr, nullptr,
                                               menu2::CBalloon::kCentred | menu2::CBalloon::kOwnerDrawn))
{
    this->rect = rect;
    this->alpha = alpha;
    if (balloon_ != nullptr) balloon_->tail_hidden = 1;
}

balloon_box_t::~balloon_box_t()
{
    if (balloon_ != nullptr) balloon_->Destroy();
}

balloon_box_t& balloon_box_t::set_backdrop(bool on)
{
    // Turning it off drops the backdrop's resources at once. Its rectangle is set only past the
    // revision test in prepare, which is why shape_revision is passed along.
    if (detail::store(backdrop_on_, on, shape_revision) && !on) backdrop_.reset();
    return *this;
}

void balloon_box_t::prepare(draw::context_t& context)
{
    if (transform_.moved(context.bone)) shape_seen_.force();
    if (!shape_seen_.take(shape_revision)) return;
    pixels_ = transform_.place(rect);
    if (balloon_ == nullptr) return;
    const auto cx = static_cast<std::int32_t>(round_half_even_float(pixels_.width * 0.5f + pixels_.x));
    const auto cy = static_cast<std::int32_t>(round_half_even_float(pixels_.height * 0.5f + pixels_.y));
    const std::int32_t tailCells = (balloon_->flags & menu2::CBalloon::kCentred) != 0 ? 2 : 3;
    // Adds the balloon's cells around the content. For 100 x 40 pixels and cells of 8 x 8, a
    // centred balloon becomes 116 x 56, any other 116 x 64.
    balloon_->rect = {0, 0, static_cast<std::int32_t>(pixels_.width) + 2 * balloon_->cell_width(),
                      static_cast<std::int32_t>(pixels_.height) + tailCells * balloon_->cell_height()};
    balloon_->anchor = {cx, cy};
    balloon_->tail_hidden = 1;
    // Takes no arguments, so rect, anchor and tail_hidden have to be set before it.
    balloon_->Position();
    if (backdrop_on_) {
        const auto hw = static_cast<std::int32_t>(pixels_.width * 0.5f + kBackdropMargin);
        const auto hh = static_cast<std::int32_t>(pixels_.height * 0.5f + kBackdropMargin);
        backdrop_rect_ = {cx - hw, cy - hh, cx + hw, cy + hh};
    }
}

void balloon_box_t::draw(draw::context_t& context)
{
    const double a = std::min(1.0, alpha * context.opacity);
    if (a <= 0 || balloon_ == nullptr) return;
    // Drawn first, so that it lies under the balloon.
    if (backdrop_on_) menu2::draw_bokeh(backdrop_, backdrop_rect_, static_cast<float>(a));
    // The flag is lifted for this one Draw call and has to be put back afterwards.
    balloon_->flags &= ~menu2::CBalloon::kOwnerDrawn;
    // Opacity goes in the top byte over white: 0.5 gives 127, so 0x7FFFFFFF. The cap at 1.0 above
    // keeps the value within the byte.
    balloon_->colour = static_cast<D3DCOLOR>(std::trunc(a * 255.0)) << 24 | 0x00FFFFFFu;
    balloon_->Draw();
    balloon_->flags |= menu2::CBalloon::kOwnerDrawn;
}

}  // namespace rothmel::widget
