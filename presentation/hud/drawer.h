// What the HUD's fixed panels share: a panel is a group of widgets in the core's 2D tree around
// its own origin; movable panels slide to their places (and may vanish on arrival); panels that
// show values take the loss overlay's opacity factor.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "framework/draw_bone.h"
#include "framework/node_families.h"
#include "framework/suicider.h"

namespace rothmel::core {
struct frame_t;
}

namespace rothmel::Interface {

inline constexpr std::int32_t kPanelOrder = 0x7fff800e;
inline constexpr std::int32_t kMpPanelOrder = 0x7fff800d;
inline constexpr std::int32_t kCaptionOrder = 0x7fff800a;

class widgets_drawer_t : public draw::has_children_t {
public:
    widgets_drawer_t(std::int32_t order, const D3DXVECTOR2& origin);

    // Widgets draw in the order they were added; the panel keeps its own references.
    template <class Widget>
    const std::shared_ptr<Widget>& add(const std::shared_ptr<Widget>& widget)
    {
        if (widget)
            children.enter(std::shared_ptr<draw::node_t>(widget));
        return widget;
    }
};

// A panel's child group with its own draw list.
std::shared_ptr<draw::has_children_t> make_widget_group();

class movable_widgets_drawer_t : public widgets_drawer_t, public advancer::node_t, public suicider::node_t {
public:
    explicit movable_widgets_drawer_t(const D3DXVECTOR2& position);

    // Immediate: there at once (with vanish, the panel goes at its next advance). Otherwise the
    // panel slides from where it is drawn now, the logical position being the target at once.
    void move_to(const D3DXVECTOR2& target, bool immediate, bool vanish);
    bool sliding() const { return slide_.has_value(); }

    D3DXVECTOR2 position;  // where the panel stands or is going

protected:
    // The slide's step of one frame; removes the panel when a vanishing slide arrives, so
    // nothing of the panel may be touched after it.
    void step_slide(const core::frame_t& frame);

private:
    struct slide_t {
        double x, y;
        double to_x, to_y;
        bool vanish;
    };
    void place_origin(double x, double y);

    std::optional<slide_t> slide_;
};

class has_update_loss_t {
public:
    virtual ~has_update_loss_t() = default;
    // Re-applies the loss factor to the panel's value widgets.
    virtual void update_loss() = 0;
    // Changes the factor and re-applies it only when it differs.
    void set_loss(double value);

    double loss = 1.0;
};

}  // namespace rothmel::Interface
