/*
 * Turns device states into press edges and runs a wait that ends by a press, a time-out or a
 * failed condition. The constructor enters the wait into its core's advancers, inputters and
 * keeper; input() then watches the condition and the presses while advance() runs the clock. The
 * three endings meet in suicide(), and on_suicide() calls the stored callback unless it was
 * cleared or the removal is forced.
 */
#include "presentation/hud/click_wait.h"

#include "framework/core.h"
#include "framework/frame.h"
#include "framework/input_info.h"
#include "input/input_devices.h"
#include "presentation/hud/hud_services.h"

namespace rothmel::Interface {

namespace {

// Bit 0x80 marks a pressed button: 0x80 after 0x00 counts, 0x80 after 0x80 is a held button and
// does not.
bool went_down(std::uint8_t now, std::uint8_t before)
{
    return (now & 0x80) != 0 && (before & 0x80) == 0;
}

bool pad_counts()
{
    return input_info::get_cursor_state() == 0;
}

}  // namespace

bool key_went_down(std::uint32_t virtual_key)
{
    return diApplication != nullptr && diApplication->KeyPressed(virtual_key);
}

bool mouse_went_down(std::size_t button)
{
    return diApplication != nullptr && button < 8 &&
           went_down(diApplication->mouse.buttons[button], diApplication->prev_mouse.buttons[button]);
}

bool pad_went_down(std::size_t button)
{
    return diApplication != nullptr && button < 128 &&
           went_down(diApplication->pad.state.rgbButtons[button], diApplication->prev_pad.state.rgbButtons[button]);
}

bool decide_went_down()
{
    if (key_went_down(0x0D) || key_went_down(0xC3) || mouse_went_down(0))
        return true;
    return (pad_went_down(0) || pad_went_down(3)) && pad_counts();
}

bool cancel_went_down()
{
    if (key_went_down(0x1B) || key_went_down(0x08) || key_went_down(0x20) || mouse_went_down(1))
        return true;
    return (pad_went_down(1) || pad_went_down(2)) && pad_counts();
}

click_wait_t::click_wait_t(const pre_shared::self_t<click_wait_t>& self, core::core_t& core, std::function<void()> done,
                           condition_fn condition, double time_out)
    : inputter::node_t(kModalInputOrder),
      enable_pre_shared_from_this<click_wait_t>(self),
      core_(&core),
      done_(std::move(done)),
      condition_(std::move(condition)),
      time_left_(time_out)
{
    const std::shared_ptr<click_wait_t> owner(self.reference());
    core.advancers.add(std::shared_ptr<advancer::node_t>(owner));
    core.inputters.add(std::shared_ptr<inputter::node_t>(owner));
    core.keeper.adopt(owner);
}

void click_wait_t::end_by_press(core::frame_t& frame, const char16_t* sound)
{
    core_->suppress_input();
    frame.input_enabled = false;
    play_hud_sound(sound);
    // The wait outlives its own removal until the frame ends: the input pass is still in it.
    core_->release_queue.push_back(shared_self());
    suicide();
}

void click_wait_t::input(core::frame_t& frame)
{
    // Tested before input_enabled, so a failed condition ends the wait even when another node has
    // used up the input. Clearing done_ first makes on_suicide return early: this ending runs no
    // callback.
    if (condition_ && !condition_(frame)) {
        done_ = nullptr;
        core_->release_queue.push_back(shared_self());
        suicide();
        return;
    }
    if (!frame.input_enabled)
        return;
    if (is_decide_pressed())
        end_by_press(frame, u"se001");
    else if (is_cancel_pressed())
        end_by_press(frame, u"se002");
}

void click_wait_t::advance(core::frame_t& frame)
{
    // The clock needs a running frame, the ending an advancing one, so a time-out reached in
    // between waits for the next advancing frame.
    if (frame.running)
        time_left_ -= frame.delta;
    if (frame.advancing && time_left_ <= 0.0)
        suicide();
}

void click_wait_t::on_suicide(bool forced)
{
    if (forced || !done_)
        return;
    core_->release_queue.push_back(shared_self());
    // Moved to a local first, so done_ is already empty if the callback leads back here.
    const std::function<void()> done = std::move(done_);
    done_ = nullptr;
    done();
}

}  // namespace rothmel::Interface
