/*
 * Places a panel by the offset bone at its origin and moves it over several frames. move_to()
 * stores the destination as the logical position at once, while step_slide() brings the drawn
 * origin after it and removes the panel if the slide was to vanish.
 */
#include "presentation/hud/drawer.h"

#include <cmath>

#include "framework/frame.h"
#include "presentation/hud/hud_helpers.h"

namespace rothmel::Interface {

widgets_drawer_t::widgets_drawer_t(std::int32_t order, const D3DXVECTOR2& origin) : draw::has_children_t(order, 0.0f)
{
    bone = make_offset_bone(origin);
}

std::shared_ptr<draw::has_children_t> make_widget_group()
{
    return std::make_shared<draw::has_children_t>(0, 0.0f);
}

movable_widgets_drawer_t::movable_widgets_drawer_t(const D3DXVECTOR2& position)
    : widgets_drawer_t(kPanelOrder, position), position(position)
{
}

void movable_widgets_drawer_t::move_to(const D3DXVECTOR2& target, bool immediate, bool vanish)
{
    if (immediate) {
        position = target;
        place_origin(target.x, target.y);
        // A slide of no length: the next advancing step finds distance 0 and removes the panel.
        if (vanish)
            slide_ = slide_t{target.x, target.y, target.x, target.y, true};
        else
            slide_.reset();
        return;
    }
    if (target == position && !vanish)
        return;
    // A running slide keeps its drawn x and y and only gets a new goal, so the panel turns without
    // a jump.
    if (slide_) {
        slide_->to_x = target.x;
        slide_->to_y = target.y;
        slide_->vanish = vanish;
    } else {
        slide_ = slide_t{position.x, position.y, target.x, target.y, vanish};
    }
    position = target;
}

void movable_widgets_drawer_t::step_slide(const core::frame_t& frame)
{
    if (!frame.advancing || !slide_)
        return;
    slide_t& s = *slide_;
    const double dx = s.to_x - s.x;
    const double dy = s.to_y - s.y;
    if (std::sqrt(dx * dx + dy * dy) <= 1.0) {
        place_origin(s.to_x, s.to_y);
        // Copied first, since s refers into the slide that reset() destroys.
        const bool vanish = s.vanish;
        slide_.reset();
        if (vanish)
            suicide();
        return;
    }
    const auto step = [&](double d) {
        // Speed falls with the root of the distance: 100 units at a delta of 0.02 give a step of
        // 10. The minimum prevents overshooting, and copysign restores the direction.
        return std::copysign(std::min(std::fabs(d), std::sqrt(std::fabs(d)) * frame.delta * 50.0), d);
    };
    // The bone is replaced only when a whole coordinate changes; going from 10.2 to 10.7 just
    // updates the slide.
    const double before_x = std::trunc(s.x);
    const double before_y = std::trunc(s.y);
    s.x += step(dx);
    s.y += step(dy);
    if (std::trunc(s.x) != before_x || std::trunc(s.y) != before_y)
        place_origin(s.x, s.y);
}

void movable_widgets_drawer_t::place_origin(double x, double y)
{
    bone = make_offset_bone(D3DXVECTOR2(static_cast<float>(x), static_cast<float>(y)));
}

void has_update_loss_t::set_loss(double value)
{
    if (loss == value)
        return;
    loss = value;
    update_loss();
}

}  // namespace rothmel::Interface
