// What the acting unit does before and during its blow: it shows itself with its conditions,
// turns to its facing, plays the cue effect of the skill and then its motion.
#include "battle/act/action_steps.h"
#include "presentation/interface/fader.h"

namespace rothmel::battle::act {

namespace {

constexpr std::int32_t kCueSingly = 10;
constexpr std::int32_t kCueSinglyAlternate = 11;
constexpr std::int32_t kCueRaceOperation = 8;
constexpr double kAfterMoveSettle = 0.3;
constexpr double kAfterCue = 0.75;

// The cue effect of the skill: 10, 11, or 0 for none.
std::int32_t cue_singly(const action_t& action)
{
    // Cue 10 goes before 11, and bit 0x02 of byte 85 blocks only 11. With the other two bytes
    // clear, a byte 85 of 0x05 gives 10, 0x01 gives 11 and 0x03 gives 0.
    if ((action.skill_byte(85) & 0x04) || (action.skill_byte(84) & 0x01))
        return kCueSingly;
    if (((action.skill_byte(85) & 0x01) || (action.skill_byte(81) & 0x10)) && !(action.skill_byte(85) & 0x02))
        return kCueSinglyAlternate;
    return 0;
}

bool plays_cue(const action_play_t& play)
{
    const action_t& action = play.action;
    // No cue for a throw, for a motion with an exclusive part, for a skill with bit 0x08 in byte
    // 86, or while the context has a combine latch. It runs before time_action, so it can rely on
    // play.motion but not on the clock.
    return !action.thrown && (!play.motion || !play.motion->has_exclusive_part) && !(action.skill_byte(86) & 0x08) &&
           !play.context.combine_latch;
}

void play_cue(action_play_t& play)
{
    const action_t& action = play.action;
    const std::int32_t id = cue_singly(action);
    if (id == 0)
        return;
    const driver::node_ptr& base = play.timelines.free.base();
    // Hung on the same base as the effect, so the operation and the effect run side by side. It
    // belongs to cue 11 alone.
    if (id == kCueSinglyAlternate && (action.skill_byte(80) & 0x80) && !is_quiet(action.user))
        base->push(race_operation(play.facade, action.user.sub_id, kCueRaceOperation));
    base->push(play.facade.singly(id, action.user.cells, action.user.unit, action.user.cells));
    // Moves both tracks on, so that the motion and the clock's times count from behind the cue. A
    // skill without a cue returns earlier and costs no time.
    advance_tracks(play.timelines, play.facade, kAfterCue);
}

}  // namespace

void show_user(action_play_t& play)
{
    user_t& user = play.action.user;
    const driver::node_ptr& base = play.timelines.free.base();
    if (user.hidden)
        base->push(play.facade.show(user.unit, play.token, Interface::fade_timing_t::unset(),
                                    Interface::fade_timing_t::unset(), 0));
    if (user.conditions_changed) {
        // Cleared as the icons are queued, so the change is shown once; this step therefore alters
        // the action's own unit record.
        user.conditions_changed = 0;
        base->push(play.facade.actor_condition(user.unit, user.condition_icons, user.condition_auras));
    }
}

void play_stance(action_play_t& play)
{
    const action_t& action = play.action;
    // A bare throw neither turns the unit nor waits for it to settle, but the cue below is still
    // considered.
    if (action.motion_id != kBareThrowMotion) {
        play.timelines.free.base()->push(
            play.facade.turn(action.user.unit, static_cast<std::uint32_t>(action.user.facing), !is_marked(action.user), false));
        // The pause needs both a move and the row's flag; it comes after the turn, so the turn
        // itself is not delayed.
        if (action.user.moved && unit_row_flag(action.user.row, 70, 0x08))
            advance_tracks(play.timelines, play.facade, kAfterMoveSettle);
    }
    if (plays_cue(play))
        play_cue(play);
}

void play_user_motion(action_play_t& play)
{
    // The name is set by time_action, so this must run after it. Units without a motion name push
    // nothing.
    if (play.name.view().empty())
        return;
    const action_t& action = play.action;
    const Interface::interface_t& facade = play.facade;
    const driver::node_ptr& base = play.timelines.action.base();
    const std::string name(play.name.view());
    const bool strong = action.strike_level >= 2;
    const pre_motion_t* walk = play.clock.pre_motion.get();
    // Without a lead-in the motion starts at once and is given the clock's latest as its time, or
    // 0.0 when the step flag is set.
    if (!walk) {
        base->push(facade.play_motion(action.user.unit, name, play.mode, strong,
                                      play.clock.step_flag ? 0.0 : play.clock.latest, nullptr));
        return;
    }
    // The lead-in gets walk->start as its time and the main motion waits just as long. With start
    // 0.4 and length 0.9 the main motion begins at 0.4 and is given 0.9, or 0.0 with the step
    // flag. An unnamed lead-in is not played, yet the wait remains, which keeps the main motion on
    // the clock's schedule.
    if (!walk->name.view().empty())
        base->push(facade.play_motion(action.user.unit, std::string(walk->name.view()), walk->mode, false, walk->start,
                                      nullptr));
    base->push(facade.wait_time(walk->start))
        ->push(facade.play_motion(action.user.unit, name, play.mode, strong, play.clock.step_flag ? 0.0 : walk->length,
                                  nullptr));
}

}  // namespace rothmel::battle::act
