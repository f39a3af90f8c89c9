/*
 * Builds the battle's driver, connects it to the battle through hooks, and decides when the player
 * may act. Readiness rests on three things: the current turn pair equals the acknowledged one,
 * nothing keeps the driver busy, and the input lock has run out. If the pairs differ while the
 * driver is not busy, the after-action pipeline is due instead. Notice boxes join message_boxes,
 * and a live box there blocks both input and the pipeline. end_driver releases bindings and floor
 * markers before the driver removes itself.
 */
#include "battle/support/battle_main.h"

#include "battle/support/after_action.h"
#include <algorithm>
#include <cmath>

#include "base/debug_log.h"
#include "battle/battle_floor.h"
#include "battle/battle_system.h"
#include "battle/support/order_stamp.h"
#include "battle/text/battle_message.h"
#include "battle/support/unit_step.h"
#include "battle/text/battle_texts.h"
#include "battle/unit/turn_advance.h"
#include "framework/core.h"
#include "framework/driver.h"
#include "platform/clock.h"
#include "presentation/hud/hud_services.h"
#include "presentation/hud/log_commands.h"
#include "presentation/hud/message_boxes.h"
#include "presentation/interface/facade.h"

namespace rothmel::battle {

namespace {

constexpr std::int32_t kShortTextGroup = 0;
constexpr std::uint32_t kMonsterFloorType = 1;
constexpr std::int32_t kMonsterFloorMessage = 6;

bool container_empty(const std::shared_ptr<driver::container_t>& container)
{
    // A container that does not exist counts as empty, so it does not hold the driver busy.
    return !container || container->engine->is_empty();
}

}  // namespace

// input_point aliases the system's acknowledged_turn, so the pipeline's write there is seen at
// once. The system therefore has to outlive the driver.
main_t::main_t(const pre_shared::self_t<main_t>& self, system_t& system, core::core_t* core,
               Interface::interface_t* presentation)
    : enable_pre_shared_from_this<main_t>(self), system(&system), core(core), presentation(presentation),
      input_point(&system.acknowledged_turn)
{
    // The lambda captures the presentation pointer and not the driver, so a copy of play does not
    // depend on the driver's lifetime.
    if (presentation != nullptr)
        play = [presentation](const act::order_list_t& orders) { act::play_orders(presentation, orders); };
}

main_t::~main_t() { drop_bindings(); }

std::shared_ptr<main_t> make_battle_main(system_t& system, core::core_t* core, Interface::interface_t* presentation)
{
    std::shared_ptr<main_t> driver = make_pre_shared<main_t>(system, core, presentation);
    driver->hooks.advance_turn.set(unit::advance_turn);
    driver->hooks.count_turn.set(unit::count_turn);
    driver->hooks.player_action_turn.set(unit::use_turn);
    install_after_action(*driver);
    if (open_camp_link())
        driver->open_camp.set(open_camp_link());
    main_t* self = driver.get();
    // A raw pointer is enough here because the hook is a member of the driver it points to.
    driver->hooks.post_command_step.set([self](std::int32_t kind, bool with_sound) {
        self->note_turn_started(kind);
        if (with_sound)
            Interface::play_hud_sound(u"se001");
    });
    system_t* battle = &system;
    driver->hooks.unit_step.set([battle](unit::unit_t& unit, act::order_list_t& orders, std::int32_t direction) {
        step_unit_one_cell(*battle, unit, orders, direction);
    });
    return driver;
}

std::shared_ptr<main_t> start_battle_driver(system_t& system, core::core_t& core, Interface::interface_t& presentation)
{
    std::shared_ptr<main_t> driver = make_battle_main(system, &core, &presentation);
    driver->bindings = &key_bindings_instance();
    core.inputters.add(driver);
    core.keeper.adopt(driver);
    driver->add_debug_lines();
    DebugPrintf("battle: the driver takes the player's input");
    driver->show_monster_floor_notice();
    return driver;
}

void main_t::show_monster_floor_notice()
{
    if (core == nullptr || floor_type(system->floor_state.word) != kMonsterFloorType)
        return;
    const std::u16string text = bttext_plain_text(kMonsterFloorMessage, 0).text;
    // A missing text ends the notice before anything reaches the log or a box.
    if (text.empty())
        return;
    const basic_string_t<char16_t> line(text);
    if (presentation != nullptr)
        presentation->get_container()->push(Interface::make_log_callback(*presentation, order_stamp(), line));
    std::weak_ptr<Interface::notice_msgbox_t> box = Interface::notice_msgbox_t::create(*core, line, nullptr, 0.0f);
    if (!box.expired())
        message_boxes.push_back(box);
    DebugPrintf("battle: a monster floor's notice is shown");
}

bool main_t::is_busy()
{
    // Only the newest end is trimmed. A closed box beneath a live one may stay, since the live one
    // means busy anyway; when that one closes, the same loop removes both.
    while (!message_boxes.empty() && message_boxes.back().expired())
        message_boxes.pop_back();
    const bool playing = presentation != nullptr && (!container_empty(presentation->get_front_container()) ||
                                                     !container_empty(presentation->get_container()));
    // A child run over the battle, or another process on top, holds the driver until it is back.
    const bool held = core != nullptr && (core->child_run_suspends() || core->still_waiting_for_top());
    return playing || !message_boxes.empty() || held;
}

bool main_t::ready_for_input()
{
    // The lock has to be strictly past; its initial lowest value means no lock.
    return system->current_turn_pair() == *input_point && !is_busy() && GetElapsedSeconds() > input_lock_until;
}

bool main_t::accepting_input() { return in_control || ready_for_input(); }

// With the driver not busy, a differing pair means the pipeline is due and an equal one leaves
// only the lock between the player and input.
bool main_t::pipeline_pending() { return !(system->current_turn_pair() == *input_point) && !is_busy(); }

void main_t::lock_input(double seconds)
{
    if (std::isnan(seconds))
        return;
    // A new lock can extend the current one but not shorten it: with a lock until 10.0, asking for
    // 0.5 seconds at 9.0 gives 9.5 and the lock stays at 10.0.
    input_lock_until = std::max(input_lock_until, GetElapsedSeconds() + seconds);
}

bool main_t::confirm_allowed(const driver_input_t& in) { return in.focused && in.active && ready_for_input(); }

void main_t::show_notice(std::int32_t text_id)
{
    if (core == nullptr)
        return;
    const bttext_entry_t* entry = bttext_get(kShortTextGroup, text_id);
    // An unknown text id still opens a box, with empty text.
    const basic_string_t<char16_t> text = entry != nullptr ? bttext_wide_text(entry) : basic_string_t<char16_t>();
    std::weak_ptr<Interface::notice_msgbox_t> box = Interface::notice_msgbox_t::create(*core, text, nullptr, 0.0f);
    if (!box.expired())
        message_boxes.push_back(box);
}

void main_t::end_driver()
{
    if (ended)
        return;
    // Set before the teardown, so a second call returns at once. The destructor calls
    // drop_bindings again, which therefore has to cope with bindings already dropped.
    ended = true;
    DebugPrintf("battle: the driver ends");
    drop_bindings();
    direction_guide.clear();
    grid_overlay.clear();
    attack_preview.marker.reset();
    hover.marker.reset();
    drop_hover_markers();
    suicide();
}

// The limit itself is included: a press from 10.0 is still fresh at 10.2 but not at 10.4. Buffers
// start at the lowest double, so an unused one does not pass as fresh.
bool replay_fresh(double time) { return GetElapsedSeconds() - time <= kReplaySeconds; }

double fast_forward_factor(bool skip_enabled, main_t* driver)
{
    constexpr double kFastForward = 5.0;
    // Normal speed needs all four conditions. With skipping on, without a driver, after its end or
    // while it is not ready, the factor is 5.
    if (!skip_enabled && driver != nullptr && !driver->ended && driver->ready_for_input())
        return 1.0;
    return kFastForward;
}

std::uint8_t& command_taken_flag()
{
    // One flag serves the whole process and not one driver; callers set and clear it through the
    // returned reference.
    static std::uint8_t taken = 0;
    return taken;
}

}  // namespace rothmel::battle
