// The DP panel: up to three stacked bars (the fullest in front, largest; the full ones behind it
// shifted right and down and smaller) and a percentage. It stands between the player's panel and
// the valets' while any valet panel exists.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "framework/pre_shared.h"
#include "presentation/hud/drawer.h"
#include "presentation/hud/rolling_counter.h"
#include "ui/image_box.h"
#include "ui/text_widgets.h"

namespace rothmel::core {
class core_t;
}

namespace rothmel::Interface {

class dp_drawer_t final : public movable_widgets_drawer_t, public has_update_loss_t {
public:
    static constexpr D3DXVECTOR2 kShownAt{0.0f, 50.0f};
    static constexpr D3DXVECTOR2 kHiddenAt{-300.0f, 50.0f};

    struct layer_t {
        std::shared_ptr<widget::image_box_t> image;
        std::array<std::shared_ptr<widget::image_gauge_t>, 3> segments;
    };

    // maximum: the party's DP maximum; the bars split it in three.
    dp_drawer_t(const pre_shared::self_t<dp_drawer_t>& self, core::core_t& core, double loss, std::int32_t maximum);

    void advance(core::frame_t& frame) override;
    void update_loss() override { refresh(); }

    void set_dp(std::int32_t value, bool immediate);
    void refresh();
    void show(bool immediate);
    void hide(bool immediate);
    bool registered() const { return owner != nullptr; }

    rolling_counter_t dp;
    std::int32_t maximum;
    std::int32_t per_bar;        // at least 1
    std::int32_t percent_base;   // tuning value 42; 0 counts as 100
    std::shared_ptr<widget::image_box_t> frame_image;
    std::array<layer_t, 3> layers;
    std::shared_ptr<widget::image_text_t> percentage;
    double hide_timer = 0.0;  // -1: shown without a time limit
};

}  // namespace rothmel::Interface
