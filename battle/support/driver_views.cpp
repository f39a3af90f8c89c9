// The driver's views over the field: the battle log view by the wheel and the log keys, the help
// pages by F2, and the radar's mode by the radar keys and the middle button.
#include <memory>

#include "battle/keys/binding_queries.h"
#include "battle/keys/key_states.h"
#include "battle/resume_point.h"
#include "battle/support/battle_main.h"
#include "framework/input_info.h"
#include "presentation/hud/log_history.h"
#include "presentation/hud/manual.h"
#include "presentation/hud/radar.h"
#include "presentation/interface/cockpit.h"
#include "presentation/interface/facade.h"
#include "presentation/interface/implement.h"
#include "zentlib/store/game_store.h"

namespace rothmel::battle {

namespace {

// These four are positions in bindings->entries, so they must match the order of the key table.
constexpr std::size_t kRadarBackEntry = 8;
constexpr std::size_t kRadarForwardEntry = 9;
constexpr std::size_t kLogBackEntry = 10;
constexpr std::size_t kLogForwardEntry = 11;
constexpr std::uint32_t kHelpKey = 0x71;
constexpr std::uint32_t kRadarModeVariable = 5;
constexpr std::int32_t kRadarModes = 3;
constexpr std::int32_t kDefaultRadarMode = 2;
constexpr std::int32_t kMiddlePointerButton = 2;

Interface::cockpit_t* cockpit_of(Interface::interface_t* presentation)
{
    return presentation != nullptr ? presentation->implement().cockpit.get() : nullptr;
}

}  // namespace

// Steps through modes 1 to 3 as a ring. Forward from 3 gives 3 % 3 + 1 = 1, and back from 1 gives
// 3. A stored value outside the range counts as 2, so 0 goes forward to 3 and back to 1. Only the
// sign of the step matters, and 0 would go back, so the caller filters it out.
std::int32_t next_radar_mode(std::int32_t stored, std::int32_t step)
{
    const std::int32_t mode = stored >= 1 && stored <= kRadarModes ? stored : kDefaultRadarMode;
    if (step > 0)
        return mode % kRadarModes + 1;
    return mode == 1 ? kRadarModes : mode - 1;
}

// Registers an opened menu as a box the driver waits for. A menu that is already gone changes
// nothing and answers false. While the box is listed, buffer_presses discards presses.
bool main_t::push_menu(driver_input_t& in, const std::weak_ptr<void>& menu)
{
    if (menu.expired())
        return false;
    message_boxes.push_back(menu);
    accept_input(in, true);
    swallow_next = true;
    return true;
}

// Needs ready but not in_control, so the log can be opened even without an active player.
void main_t::step_log_view(driver_input_t& in)
{
    Interface::cockpit_t* cockpit = cockpit_of(presentation);
    if (!ready || !in.available || cockpit == nullptr)
        return;
    // A pending request opens the log with step -1, without looking at wheel or keys.
    std::int32_t step = -1;
    if (!log_view_request) {
        step = 0;
        // Several notches in one frame are one step of their sign.
        const std::int64_t wheel = in.devices != nullptr ? in.devices->wheel_total : wheel_base;
        if (wheel != wheel_base) {
            // A growing wheel total steps back. From 10 to 13 the step is -1 and the base becomes
            // 13; a log-forward press in the same frame brings it to 0, so nothing opens, yet the
            // notches are spent.
            step += wheel > wheel_base ? -1 : 1;
            wheel_base = wheel;
        }
        const device_permissions_t all = device_permissions(true);
        step -= binding_pressed(bindings->entries[kLogBackEntry], all) ? 1 : 0;
        step += binding_pressed(bindings->entries[kLogForwardEntry], all) ? 1 : 0;
    }
    if (step == 0)
        return;
    mouse_latch = false;
    // Cleared only here, so a request made while the driver was not ready waits for a later step.
    log_view_request = false;
    push_menu(in, cockpit->open_log_history(step, nullptr));
}

// The help key wins over the radar: when it is pressed, the radar keys are not read in that step.
void main_t::step_help_and_radar(driver_input_t& in)
{
    Interface::cockpit_t* cockpit = cockpit_of(presentation);
    if (!in_control || !undecided || !in.available || cockpit == nullptr)
        return;
    if (key_pressed(kHelpKey)) {
        mouse_latch = false;
        push_menu(in, cockpit->open_manual(nullptr));
        return;
    }
    const device_permissions_t all = device_permissions(true);
    // The middle button steps forward like the second radar key; pressed together they add up.
    const std::int32_t step = (pointer_pressed(kMiddlePointerButton) ? 1 : 0) +
                              (binding_pressed(bindings->entries[kRadarForwardEntry], all) ? 1 : 0) -
                              (binding_pressed(bindings->entries[kRadarBackEntry], all) ? 1 : 0);
    if (step == 0)
        return;
    // The mode shown and the stored one are separate: the next mode comes from the stored
    // variable, while this value only serves to tell whether the display really changed.
    const std::int32_t before = cockpit->radar ? cockpit->radar->mode : 1;
    const std::int32_t mode = next_radar_mode(get_ivalue(kRadarModeVariable), step);
    set_ivalue(kRadarModeVariable, mode);
    cockpit->set_radar_mode(mode);
    // If the cockpit shows the same mode as before, the input is not taken and no resume point is
    // stored, though the variable already holds the new mode.
    if ((cockpit->radar ? cockpit->radar->mode : 1) == before)
        return;
    accept_input(in, true);
    mark_resume_point_due();
    // Stored at once, because input() has already passed its own storing of due resume points in
    // this step.
    store_due_resume_point();
    swallow_next = true;
}

}  // namespace rothmel::battle
