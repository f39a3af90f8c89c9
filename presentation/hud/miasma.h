// The miasma haze: a full-screen picture whose opacity follows the level the battle sets, rolling
// toward it at a fifth of the gauges' pace. Made on the first request, it stays for the battle.
#pragma once
#include <cstdint>
#include <memory>

#include "framework/node_families.h"
#include "framework/pre_shared.h"
#include "framework/suicider.h"

namespace rothmel::core {
class core_t;
}
namespace rothmel::widget {
class image_box_t;
}

namespace rothmel::Interface {

class implement_t;

// The alpha (0..255) of a level: levels past the configured count, and negative ones, take the
// last level; the count and the alphas come from the tuning values (`tuning(id, fallback)`).
std::int32_t miasma_alpha(implement_t& presentation, std::int32_t level);

class miasma_t final : public suicider::node_t,
                       public advancer::node_t,
                       public enable_pre_shared_from_this<miasma_t> {
public:
    miasma_t(const pre_shared::self_t<miasma_t>& self, implement_t& presentation);

    void advance(core::frame_t& frame) override;
    void set_level(std::int32_t level, bool immediate);
    void step(double dt);

    implement_t& presentation;
    std::int32_t target = static_cast<std::int32_t>(0x80000000u);
    double shown;
    bool rolling = false;
    bool dirty = false;
    std::shared_ptr<widget::image_box_t> image;

private:
    void apply();
};

}  // namespace rothmel::Interface
