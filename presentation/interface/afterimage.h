// Afterimages: while a watched object lives, the actor's body is copied in its current pose every
// 0.025 s and each copy fades from a pale blue at three quarters alpha to a darker blue over
// 0.3 s, on its own, also after the command has ended.
#pragma once
#include <array>
#include <memory>

#include "presentation/interface/command.h"

namespace rothmel::Interface {

// The look of an afterimage a of the way through its fade (0 to 1).
struct afterimage_look_t {
    double alpha;
    std::array<float, 4> colour;  // red, green, blue, alpha
};
afterimage_look_t afterimage_look(double a);

class blur_t final : public sustained_actor_command_t {
public:
    static constexpr double kInterval = 0.025;

    blur_t(implement_t* implement, unit_id_t unit, std::weak_ptr<const void> watched)
        : sustained_actor_command_t(implement, unit), watched_(std::move(watched))
    {
    }

private:
    void step(actor_t& actor, double dt) override;

    std::weak_ptr<const void> watched_;
    // The smallest positive double, so that the first step already leaves an afterimage.
    double countdown_ = 2.2250738585072014e-308;
};

}  // namespace rothmel::Interface
