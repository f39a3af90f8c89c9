// The MP panel (a zig-zag row of pips and a number), the TP number and the floor number.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/pre_shared.h"
#include "presentation/hud/drawer.h"
#include "presentation/hud/rolling_counter.h"
#include "ui/image_box.h"
#include "ui/text_widgets.h"

namespace rothmel::core {
class core_t;
}

namespace rothmel::Interface {

// The panel has room for this many pips; a larger maximum shows this many.
inline constexpr std::int32_t kMostMpPips = 20;

// Where pip i stands on the MP panel: two rows, 11 pixels apart across, 12 down.
D3DXVECTOR2 mp_pip_position(std::int32_t index);

class mp_drawer_t final : public widgets_drawer_t, public has_update_loss_t, public advancer::node_t {
public:
    mp_drawer_t(const pre_shared::self_t<mp_drawer_t>& self, core::core_t& core, std::int32_t value,
                std::int32_t maximum, bool build_now);

    void advance(core::frame_t& frame) override;
    void update_loss() override;

    // Stores the clamped pair and sets the counter; true when the pair differs from the stored.
    bool set_mp(std::int32_t value, std::int32_t maximum, bool immediate);
    void refresh();
    // A pip image growing fourfold and fading out over 0.75 s at the position.
    void mp_flash(const D3DXVECTOR2& at, core::core_t& core);

    std::shared_ptr<widget::image_box_t> frame_image;
    std::vector<std::shared_ptr<widget::image_box_t>> pips;
    std::int32_t current = 0;
    std::int32_t maximum = 0;
    std::shared_ptr<widget::image_text_t> number;
    rolling_counter_t mp;
};

class tp_drawer_t final : public widgets_drawer_t, public advancer::node_t, public has_update_loss_t {
public:
    tp_drawer_t(const pre_shared::self_t<tp_drawer_t>& self, core::core_t& core, std::int32_t value,
                std::int32_t maximum, bool build_now);

    void advance(core::frame_t& frame) override;
    void update_loss() override { refresh(); }

    // The value clamped into 0..maximum (a value above a negative maximum gives that maximum)
    // rolls; true when the target changed.
    bool set_tp(std::int32_t value, std::int32_t maximum);
    void refresh();

    std::shared_ptr<widget::image_box_t> frame_image;
    std::shared_ptr<widget::image_text_t> number;
    rolling_counter_t tp;
};

class floor_drawer_t final : public widgets_drawer_t {
public:
    floor_drawer_t(const pre_shared::self_t<floor_drawer_t>& self, core::core_t& core, std::int32_t floor,
                   bool build_now);

    std::shared_ptr<widget::image_box_t> frame_image;
    std::shared_ptr<widget::image_text_t> number;
    std::int32_t floor;
};

}  // namespace rothmel::Interface
