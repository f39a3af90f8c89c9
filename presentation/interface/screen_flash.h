// A white flash over the whole battle screen: it fades in, holds and fades out, then removes
// itself. Several flashes may overlap; each has its own box.
#pragma once
#include <cstdint>
#include <memory>

#include "framework/node_families.h"
#include "framework/suicider.h"

namespace rothmel::core {
class core_t;
}
namespace rothmel::widget {
class solid_box_t;
}

namespace rothmel::Interface {

inline constexpr std::int32_t kScreenFlashDrawOrder = 0x7FFFFFFC;

class screen_flash_t final : public suicider::node_t, public advancer::node_t {
public:
    screen_flash_t(std::int32_t speed, double fade_out);
    void advance(core::frame_t& frame) override;
    // One step of the given time.
    void step(double dt);

    std::int32_t speed;
    double fade_out;
    std::int32_t state = 0;
    double elapsed = 0.0;
    double phase_length = 0.0;
    std::shared_ptr<widget::solid_box_t> box;

private:
    void set_alpha(double alpha);
};

// Speeds 0, 1 and 2 fade in over 0.1, 0.1 and 0 s and hold 0.3, 0.1 and 0 s (other speeds as
// speed 0); the fade-out takes the given seconds.
std::weak_ptr<screen_flash_t> playScreenFlash(core::core_t& core, std::int32_t speed, double fade_out);

}  // namespace rothmel::Interface
