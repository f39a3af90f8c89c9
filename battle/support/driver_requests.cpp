// What the driver serves besides the player's keys: the skills the player's skills queued to
// follow them or handed over, the turn's reports of captures, youkon and kotodama, the NPCs kept
// awake and the upkeep of each step in control.
#include <limits>

#include "base/debug_log.h"
#include <memory>
#include <utility>

#include "battle/act/actor_orders.h"
#include "battle/battle_reports.h"
#include "battle/battle_system.h"
#include "battle/logic/turn/player_commands.h"
#include "battle/resume_point.h"
#include "battle/support/after_action.h"
#include "battle/support/battle_main.h"
#include "battle/logic/actions/valet_entries.h"
#include "battle/support/moved_unit_notices.h"
#include "battle/support/order_makers.h"
#include "battle/unit/player_moves.h"
#include "battle/unit/unit_cell_snapshot.h"
#include "battle/unit/npc_unit.h"
#include "battle/unit/player_unit.h"
#include "battle/unit/skill_use.h"
#include "framework/core.h"
#include "framework/driver.h"
#include "presentation/interface/facade.h"

namespace rothmel::battle {

namespace {

constexpr double kBoostSeconds = 0.1;
constexpr double kConditionRefreshSeconds = 0.25;

unit::skill_use_t plain_use(const info::skillinf_t* skill)
{
    return unit::skill_use_t(skill, 0, 0, std::weak_ptr<unit::object_t>{}, 0);
}

}  // namespace

// Follow-ups go first: through the short circuit, handovers are looked at only when
// serve_follow_ups answers false. A true answer may also mean that a request is still waiting for
// the driver to be free. In both cases input() skips the companion's arrival and the catch-up for
// this step.
bool main_t::serve_requests(driver_input_t& in) { return serve_follow_ups(in) || serve_handovers(in); }

bool main_t::serve_follow_ups(driver_input_t& in)
{
    if (system->ensuite_queue.empty())
        return false;
    // The queue is left untouched while the driver is busy, and true keeps the handovers behind
    // it.
    if (is_busy())
        return true;
    const std::shared_ptr<unit::player_unit_t> player = system->active_player();
    if (!player) {
        // Without an active player nobody can perform the follow-ups, so they are dropped rather
        // than kept for a later player. The false answer lets the handovers have their turn.
        system->ensuite_queue.clear();
        return false;
    }
    run_follow_up_skills(*player, in, system->ensuite_queue);
    return true;
}

bool main_t::serve_handovers(driver_input_t& in)
{
    // At most one handover is used per step. With a skill-less entry on top of two usable ones,
    // the first is popped and dropped, the second is used, and the third stays on the heap for a
    // later step. Entries popped while there is no active player are dropped too.
    while (!system->handover_heap.empty()) {
        if (is_busy())
            return true;
        const handover_entry_t entry = *system->pop_handover();
        const std::shared_ptr<unit::player_unit_t> player = system->active_player();
        if (entry.skill == nullptr || !player)
            continue;
        unit::skill_use_t use(entry.skill, entry.word, 0, std::weak_ptr<unit::object_t>{}, 0);
        use_skill_now(*player, in, use);
        return true;
    }
    return false;
}

// Performs the whole queue in one step and plays the result as a single order list. The last entry
// is run as the player's action turn, the ones before it as plain skill uses, each with its own
// turn count. Three entries with skills make three count_turn calls here: one before the loop and
// one for each of the first two.
void main_t::run_follow_up_skills(unit::player_unit_t& player, driver_input_t& in, std::deque<ensuite_entry_t>& queue)
{
    // Taken whole: a follow-up that queues itself again runs once a step, never forever.
    std::deque<ensuite_entry_t> batch;
    batch.swap(queue);
    mouse_latch = false;
    hooks.count_turn.call(*system);
    bool save_after = false;
    act::order_list_t orders;
    while (!batch.empty()) {
        const ensuite_entry_t entry = batch.front();
        batch.pop_front();
        // Read before the skill is tested, so an entry without a skill can still ask for the
        // resume point.
        save_after = save_after || entry.first;
        if (entry.skill == nullptr)
            continue;
        unit::skill_use_t use = plain_use(entry.skill);
        act::order_list_t part;
        // The entry has already been popped, so an empty batch means that this is the last one.
        if (batch.empty()) {
            hooks.player_action_turn.call(*system, part, player, use);
        } else {
            hooks.count_turn.call(*system);
            logic::perform_skill_use(part, player, use, nullptr, nullptr, false);
        }
        orders.insert(orders.end(), part.begin(), part.end());
    }
    command_taken_flag() = 1;
    if (play)
        play(orders);
    last_action = kLastSkill;
    post_phase = kGatherPhase;
    if (save_after)
        mark_resume_point_due();
    accept_input(in, false);
    if (core != nullptr)
        core->add_advance_booster(kBoostSeconds);
}

void main_t::run_event_reports(const driver_input_t& in)
{
    if (presentation == nullptr)
        return;
    using report_t = std::shared_ptr<const void> (*)(system_t&, Interface::interface_t&);
    // Permission is asked again before each report, since the one before may have put a token into
    // message_boxes. A refusal ends the loop, and the next step starts again from the captures.
    for (const report_t report : {&report_captures, &report_youkon, &report_kotodama}) {
        if (!confirm_allowed(in))
            return;
        // The report's callbacks hold the token: the driver waits until the last has played.
        if (std::shared_ptr<const void> token = report(*system, *presentation))
            message_boxes.push_back(std::const_pointer_cast<void>(token));
    }
}

void main_t::step_awake_units()
{
    act::order_list_t orders;
    for (const std::shared_ptr<unit::npc_unit_t>& npc : system->units_to_wake.snapshot())
        npc->turn_step(orders, false, nullptr);
    if (!orders.empty() && play)
        play(orders);
}

void main_t::keep_up_in_control(const driver_input_t& in)
{
    system->pending_held.reset();
    step_watchers_in_phase_one();
    refresh_conditions(in.delta);
}

// Lets the NPCs that watch the player react once after phase1_flag was raised.
void main_t::step_watchers_in_phase_one()
{
    if (!system->phase1_flag)
        return;
    // Cleared before the phase and the player are checked, so a flag raised for another phase is
    // used up without effect instead of firing later.
    system->phase1_flag = false;
    const std::shared_ptr<unit::player_unit_t> player = system->active_player();
    if (system->current_turn_pair().phase != 1 || !player)
        return;
    act::order_list_t orders;
    notify_npc_watchers(*system, orders, *player);
    if (orders.empty())
        return;
    // Reached only when a watcher produced orders. The player's own current cell is passed as the
    // destination, and the orders made here join the same list.
    unit::move_player_with_orders(orders, *player, unit::unit_cell(*player), player->sight(), false, false);
    if (play)
        play(orders);
}

void main_t::serve_companion_arrival()
{
    act::order_list_t orders;
    if (logic::enter_pending_successor(*system, orders) == nullptr || orders.empty())
        return;
    DebugPrintf("battle: a companion arrives to take the place of one who left");
    if (play)
        play(orders);
}

// Pushes the condition icons and auras of the visible living units once per counted turn, after a
// short stay in control. The step that sees a new count only sets the timer to 0. With steps of
// 0.1 s the next three bring it to 0.1, 0.2 and 0.3, and the third passes 0.25 and refreshes.
void main_t::refresh_conditions(double delta)
{
    if (condition_refresh_mark != system->turn.counted) {
        condition_refresh_mark = system->turn.counted;
        condition_refresh_timer = 0.0;
        return;
    }
    condition_refresh_timer += delta;
    if (!(condition_refresh_timer > kConditionRefreshSeconds))
        return;
    // Adding a finite delta to minus infinity leaves it there, so the refresh cannot repeat until
    // turn.counted changes and the timer restarts from 0. This happens before the presentation is
    // tested, so a turn without one is also done.
    condition_refresh_timer = -std::numeric_limits<double>::infinity();
    if (presentation == nullptr)
        return;
    for (const auto& [serial, unit] : system->units)
        if (unit && unit->stored_hp() >= 1.0 && !unit->is_hidden())
            presentation->get_container()->push(act::actor_condition_command(
                *presentation, static_cast<std::int32_t>(serial), condition_icons_of(*unit), condition_auras_of(*unit)));
}

}  // namespace rothmel::battle
