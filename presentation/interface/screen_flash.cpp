/*
 * Drives a white full-screen box through a small state machine: set up, fade in, hold, fade out,
 * then self-removal. playScreenFlash hands the box to the core's draw list and the flash to its
 * advancers and keeper; from then on advance passes frame time to step, which moves the state and
 * sets the opacity.
 */
#include "presentation/interface/screen_flash.h"

#include <algorithm>

#include "framework/core.h"
#include "presentation/interface/command.h"
#include "ui/box_widgets.h"

namespace rothmel::Interface {
namespace {

constexpr double kFadeIn[] = {0.1, 0.1, 0.0};
constexpr double kHold[] = {0.3, 0.1, 0.0};

// Speeds outside 0 to 2 take slot 0, so the tables are never read out of range.
std::size_t speed_index(std::int32_t speed)
{
    return speed >= 0 && speed <= 2 ? static_cast<std::size_t>(speed) : 0;
}

}  // namespace

screen_flash_t::screen_flash_t(std::int32_t speed, double fade_out)
    : speed(speed),
      fade_out(fade_out),
      box(std::make_shared<widget::solid_box_t>(widget::rect_t{0.0f, 0.0f, 1280.0f, 720.0f}, 0xFFFFFFFF, 0.0))
{
    box->order = kScreenFlashDrawOrder;
}

void screen_flash_t::advance(core::frame_t& frame)
{
    const step_time_t time = step_time(frame);
    if (time.runs)
        step(time.dt);
}

void screen_flash_t::set_alpha(double alpha)
{
    box->set_alpha(alpha);
}

void screen_flash_t::step(double dt)
{
    elapsed += dt;
    // The first step drops its own dt, so a long frame cannot swallow part of the fade-in.
    if (state == 0) {
        phase_length = kFadeIn[speed_index(speed)];
        elapsed = 0.0;
        state = 1;
    }
    if (state == 1) {
        // The zero test avoids dividing by zero; at speed 2 one step passes through states 1 and 2
        // and begins the fade-out at full opacity.
        set_alpha(phase_length > 0.0 ? std::clamp(elapsed / phase_length, 0.0, 1.0) : 1.0);
        if (elapsed < phase_length)
            return;
        state = 2;
        // Time past the end of a phase is not carried into the next.
        elapsed = 0.0;
        phase_length = kHold[speed_index(speed)];
    }
    if (state == 2) {
        if (elapsed < phase_length)
            return;
        phase_length = fade_out;
        elapsed = 0.0;
        state = 3;
    }
    if (state == 3) {
        set_alpha(phase_length > 0.0 ? std::clamp(1.0 - elapsed / phase_length, 0.0, 1.0) : 0.0);
        if (elapsed < phase_length)
            return;
        state = 4;
        elapsed = 0.0;
    }
    suicide();
}

std::weak_ptr<screen_flash_t> playScreenFlash(core::core_t& core, std::int32_t speed, double fade_out)
{
    auto flash = std::make_shared<screen_flash_t>(speed, fade_out);
    core.draw_nodes.add(std::shared_ptr<draw::node_t>(flash->box));
    core.advancers.add(std::shared_ptr<advancer::node_t>(flash));
    core.keeper.adopt(std::shared_ptr<suicider::node_t>(flash));
    return flash;
}

}  // namespace rothmel::Interface
