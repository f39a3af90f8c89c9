// The driver's step, once a frame: the key table on the input layer, presses kept while busy,
// the acknowledged turn, the end checks, the developers' typed words, then the player's command.
#include "base/debug_log.h"
#include "battle/battle_system.h"
#include "battle/debug/debug_words.h"
#include "battle/keys/binding_queries.h"
#include "battle/keys/key_states.h"
#include "battle/resume_point.h"
#include "battle/support/battle_main.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/skill_use.h"
#include "framework/frame.h"
#include "platform/clock.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle {

namespace {

// The fourth pointer button faces like the facing key.
constexpr std::int32_t kFacingPointerButton = 4;

}  // namespace

// Runs one frame in a fixed order: bindings and presses first, then queued requests and reports,
// the end checks, the player's command, and last the views. The helpers share the local
// driver_input_t, so one that takes the input can hold back those after it.
void main_t::input(core::frame_t& frame)
{
    if (ended || core == nullptr)
        return;
    // Fetched on the first step and kept. It must be set before register_bindings, which
    // dereferences it.
    if (bindings == nullptr)
        bindings = &key_bindings_instance();
    driver_input_t in{frame.input, frame.active, frame.on_top, frame.on_top && frame.running, frame.input_enabled,
                      frame.delta};
    register_bindings(in);
    buffer_presses(in);
    const bool served = serve_requests(in);
    if (!served)
        serve_companion_arrival();
    if (!served && in.active)
        catch_up_after_action();
    run_event_reports(in);
    // Refreshes ready, in_control and undecided, so the tests below see this step's state and not
    // the last one's. It may also end the driver, hence the check right after.
    end_checks(in);
    if (ended)
        return;
    update_field_cursor(in);
    if (in_control)
        keep_up_in_control(in);
    // A result of -1 means undecided. Any other value ends the driver, but only once the player
    // has control again.
    if (in_control && result_section().get().result != -1) {
        end_driver();
        return;
    }
    if (debug_step(*this, in))
        return;
    read_held_bindings();
    update_range_preview();
    if (in_control && !system->units_to_wake.empty())
        step_awake_units();
    // Accepting a command takes control away; the preview hides for a command taken in control.
    const bool had_control = in_control;
    const field_command_t command = read_command(in);
    bool accepted = command.kind != 0 && do_command(in, command);
    // The quick command is replayed even when a command was just accepted. use_quick_command
    // stands left of the ||, so the short circuit cannot skip it, and an earlier acceptance is
    // kept.
    if (const std::int32_t quick = replay_quick_command(in); quick != 0)
        accepted = use_quick_command(in, quick) || accepted;
    // A due resume point is stored only in control and in a step that accepted no command;
    // otherwise it stays due.
    if (!accepted && in_control)
        store_due_resume_point();
    if (!accepted)
        face_by_direction_keys(in);
    if (const facing_result_t facing = read_facing(); facing.value != -1)
        face(facing.value, facing.from_pointer);
    refresh_hover_markers();
    replay_menu_presses(in);
    step_log_view(in);
    step_help_and_radar(in);
    update_grid_overlay();
    update_direction_guide();
    update_attack_preview(accepted && had_control);
    show_range_preview();
    // Changes the helpers made to in.available reach the frame through this line.
    frame.input_enabled = in.available;
}

// Keeps three input bindings registered while the battle is on top and active. A handle of 0 means
// not registered. If only dir_handle_2 is 0, the tables are filled again but just the diagonals
// are registered.
void main_t::register_bindings(const driver_input_t& in)
{
    if (!in.topmost || !in.active) {
        drop_bindings();
        return;
    }
    if (binding_handle != 0 && dir_handle_1 != 0 && dir_handle_2 != 0)
        return;
    // Keys changed in the camp take effect when the battle comes back on top.
    link_shared_keys(*bindings);
    // Registration receives pointers to these members, so they are filled first and must stay in
    // place as long as the handles are in use.
    const binding_descriptor_t& fast = bindings->entries[kFastForwardEntry].binding;
    fast_forward_ = {fast.key, fast.pad};
    const direction_table_t& keys = bindings->directions[0];
    directions_ = {keys[0], keys[1], keys[2], keys[3]};
    const direction_table_t& second = bindings->directions[1];
    diagonals_ = {second[0], second[1], second[2], second[3]};
    if (binding_handle == 0)
        binding_handle = RegisterInputBinding(fastForwardBindings, &fast_forward_);
    if (dir_handle_1 == 0)
        dir_handle_1 = RegisterInputBinding(directionBindings, &directions_);
    if (dir_handle_2 == 0)
        dir_handle_2 = RegisterInputBinding(diagonalBindings, &diagonals_);
}

void main_t::drop_bindings()
{
    if (binding_handle != 0)
        UnregisterInputBinding(fastForwardBindings, binding_handle);
    if (dir_handle_1 != 0)
        UnregisterInputBinding(directionBindings, dir_handle_1);
    if (dir_handle_2 != 0)
        UnregisterInputBinding(diagonalBindings, dir_handle_2);
    // Zeroed handles make the next register_bindings call read the key table afresh.
    binding_handle = 0;
    dir_handle_1 = 0;
    dir_handle_2 = 0;
}

// Remembers presses so that one made while the driver is busy can still act later. An open message
// box throws them away, while an inactive frame merely adds none and keeps those already held.
void main_t::buffer_presses(const driver_input_t& in)
{
    if (!message_boxes.empty()) {
        clear_buffers();
        return;
    }
    if (!in.active)
        return;
    // Set when a menu or a radar change took the input; it lasts until the driver is no longer
    // busy.
    if (swallow_next && !is_busy())
        swallow_next = false;
    if (binding_pressed(bindings->entries[kConfirmEntry], device_permissions(true))) {
        // The time is stored with the press, and a newer confirm replaces the older one.
        buf_confirm = {GetElapsedSeconds(), {true, 0}};
        buffered_any = true;
    }
    buffer_step_press(in);
    buffer_click();
    buffer_menu_presses();
}

void main_t::clear_buffers()
{
    if (!buffered_any)
        return;
    // Each buffer has its own empty value: -1 for the direction and the cell, 0 for slots and
    // commands, a default press for the rest.
    buf_confirm.press = {};
    buf_step.direction = -1;
    buf_click.cell = -1;
    buf_menu.press = {};
    buf_shortcut.slot = 0;
    buf_shortcut.on_release = 0;
    buf_quick.command = 0;
    buf_quick.on_release = 0;
    buffered_any = false;
}

void main_t::read_held_bindings()
{
    const device_permissions_t all = device_permissions(true);
    // Must be computed before the press query below, which counts the pointer button's press only
    // while facing is held.
    facing_held = binding_held(bindings->entries[kFacingEntry], all, false) || pointer_down(kFacingPointerButton);
    facing_press = query_binding(bindings->entries[kFacingTapEntry], all,
                                 facing_held && pointer_pressed(kFacingPointerButton));
    diagonal_held = binding_held(bindings->entries[kDiagonalEntry], all, false);
}

}  // namespace rothmel::battle
