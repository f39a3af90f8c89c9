// The darkening of the battle field: a light with a negative colour in a free slot of the field
// and the working ambient colour scaled down. It fades in over 0.75 s, holds while active, fades
// out over 1.5 s and then gives the slot and the field's own ambient colour back.
#pragma once
#include <cstdint>
#include <memory>

#include "framework/node_families.h"
#include "framework/pre_shared.h"
#include "framework/suicider.h"
#include "platform/gfx/d3d_types.h"

namespace rothmel::core {
class camera_block_t;
}

namespace rothmel::Interface {

class implement_t;

// One channel of the working ambient colour darkened by `current` (0..1), rounded and clamped.
std::uint32_t darken_channel(std::uint32_t channel, double current);
// All three colour channels of an ARGB colour, alpha kept.
std::uint32_t darken_colour(std::uint32_t colour, double current);

class dark_t final : public suicider::node_t,
                     public advancer::node_t,
                     public suicider::has_on_suicide,
                     public enable_pre_shared_from_this<dark_t> {
public:
    dark_t(const pre_shared::self_t<dark_t>& self, implement_t& presentation, double darkness);

    void advance(core::frame_t& frame) override;
    void on_suicide(bool forced) override;
    void step(double dt);

    implement_t& presentation;
    std::int32_t state = 0;
    bool active = true;
    double target;
    double time = 0.0;
    double current = 0.0;
    std::int32_t light_slot = -1;
    D3DLIGHT9 light{};
    bool enabled = true;

private:
    void fade_out_step();
    void apply();
    void apply_light(core::camera_block_t& block);
};

}  // namespace rothmel::Interface
