// A wait on a core until the player decides or cancels (keyboard, mouse or pad), a time-out runs
// out or a keep-waiting condition fails. Decide and cancel answer with "se001" and "se002" and
// use up the press so that no other node reacts to it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/node_families.h"
#include "framework/pre_shared.h"
#include "framework/suicider.h"

namespace rothmel::core {
class core_t;
struct frame_t;
}  // namespace rothmel::core

namespace rothmel::Interface {

inline constexpr std::int32_t kModalInputOrder = static_cast<std::int32_t>(0x80000003u);

// Whether a key, mouse button or pad button went down this frame.
bool key_went_down(std::uint32_t virtual_key);
bool mouse_went_down(std::size_t button);
bool pad_went_down(std::size_t button);
// Enter, 0xC3 or mouse button 0; pad buttons 0 and 3 only while no input cursor runs.
bool decide_went_down();
// Escape, Backspace, Space or mouse button 1; pad buttons 1 and 2 only while no input cursor runs.
bool cancel_went_down();

class click_wait_t : public suicider::node_t,
                     public suicider::has_on_suicide,
                     public inputter::node_t,
                     public advancer::node_t,
                     public enable_pre_shared_from_this<click_wait_t> {
public:
    using condition_fn = std::function<bool(core::frame_t&)>;

    click_wait_t(const pre_shared::self_t<click_wait_t>& self, core::core_t& core, std::function<void()> done,
                 condition_fn condition, double time_out);

    void input(core::frame_t& frame) override;
    void advance(core::frame_t& frame) override;
    void on_suicide(bool forced) override;

    virtual bool is_decide_pressed() { return decide_went_down(); }
    virtual bool is_cancel_pressed() { return cancel_went_down(); }

    double time_left() const { return time_left_; }

protected:
    core::core_t* core_;

private:
    void end_by_press(core::frame_t& frame, const char16_t* sound);

    std::function<void()> done_;
    condition_fn condition_;
    double time_left_;
};

}  // namespace rothmel::Interface
