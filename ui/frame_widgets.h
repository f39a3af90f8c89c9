// Widgets that place a menu frame or a balloon around a rectangle: the rectangle goes through the
// drawing transform to whole pixels, and they lay out again when the transform's scale or
// translation changes, without any setter call.
#pragma once
#include <memory>

#include "app/process.h"
#include "ui/balloon.h"
#include "ui/frame_appearance.h"
#include "ui/widget_base.h"

namespace rothmel::widget {

// The rectangle in whole pixels under the last transform seen.
struct pixel_rect_t {
    float width = 0, height = 0, x = 0, y = 0;
};

class transform_follower_t {
public:
    // True when the transform's scale or translation moved since the last call (or on the first).
    bool moved(const bone_t& bone);
    pixel_rect_t place(const rect_t& rect) const;

private:
    bool seen_ = false;
    D3DXVECTOR3 scale_{1, 1, 1};
    D3DXVECTOR3 translation_{0, 0, 0};
};

class frame_box_t : public draw::node_t, public writable_rect_t<frame_box_t>, public writable_alpha_t<frame_box_t> {
public:
    frame_box_t(const rect_t& rect, double alpha, std::shared_ptr<menu2::CFrameAppearance> appearance);

    void prepare(draw::context_t& context) override;
    void draw(draw::context_t& context) override;

    const pixel_rect_t& pixels() const { return pixels_; }
    const std::shared_ptr<menu2::CFrameAppearance>& appearance() const { return appearance_; }

private:
    pixel_rect_t pixels_;
    std::shared_ptr<menu2::CFrameAppearance> appearance_;
    transform_follower_t transform_;
    laid_out_t shape_seen_{shape_revision};
};

class balloon_box_t : public draw::node_t, public writable_rect_t<balloon_box_t>, public writable_alpha_t<balloon_box_t> {
public:
    static constexpr std::int32_t kBackdropMargin = 12;

    // Without the picture "balloon" the box has no balloon and draws nothing.
    balloon_box_t(const rect_t& rect, double alpha);
    ~balloon_box_t() override;
    balloon_box_t(const balloon_box_t&) = delete;
    balloon_box_t& operator=(const balloon_box_t&) = delete;

    balloon_box_t& set_backdrop(bool on);

    void prepare(draw::context_t& context) override;
    void draw(draw::context_t& context) override;

    menu2::CBalloon* balloon() const { return balloon_; }
    const RECT& backdrop_rect() const { return backdrop_rect_; }

private:
    pixel_rect_t pixels_;
    menu2::CBalloon* balloon_;
    RECT backdrop_rect_{};
    std::shared_ptr<CVirtual> backdrop_;
    bool backdrop_on_ = false;
    transform_follower_t transform_;
    laid_out_t shape_seen_{shape_revision};
};

}  // namespace rothmel::widget
