/*
 * Plays what a unit shows when a blow lands on it. Each play_reaction takes a node on the free
 * track at anchor_800 less the skill's delay and passes it to react, which queues the HP display
 * and moves the node past it. A subject's react first hangs crash displays off the same node, and
 * its play_reaction then adds the costs. If nothing has counted as a visible reaction by then, a
 * flash and perhaps a hurt voice stand in, and the result is false.
 */
#include "battle/act/reaction.h"

#include <algorithm>

#include "battle/act/pileup_chain.h"
#include "presentation/hud/panel_commands.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::act {
namespace {

constexpr std::size_t kDisplayByte = 81;  // bit 0: the display stands where the unit started
constexpr std::size_t kDelayByte = 83;
constexpr double kAfterDisplay = 0.4;
constexpr double kOwnCrashLead = 0.05;
constexpr double kShortestOwnCrashWait = 1.0 / 60.0;
constexpr std::int32_t kHurtVoice = 14;

std::uint8_t skill_byte(const reaction_scene_t& scene, std::size_t offset)
{
    return scene.skill ? fields::read_at<std::uint8_t>(*scene.skill, offset) : 0;
}

double crash_time(const crash_t& crash)
{
    // The crash holds its pileup weakly; once that is gone, the crash counts as happening at time
    // 0.
    const std::shared_ptr<pileup_t> timing = crash.pileup.lock();
    return timing ? timing->crash_time : 0.0;
}

// Shows the HP a crash cost at time t on the free track; `at` itself is not advanced.
void show_crash(Interface::interface_t& facade, const driver::node_ptr& at, std::int32_t own_unit,
                const crash_t& crash, double t, const stratum::both_edge_t& shown)
{
    // The reacting unit's own crash comes slightly later than the others and never without a wait:
    // t = 0 becomes 0.05, while t = -0.04 gives 0.01 and is raised to 1/60.
    if (crash.unit == own_unit)
        t = std::max(t + kOwnCrashLead, kShortestOwnCrashWait);
    driver::node_ptr track = t > 0.0 ? at->push(facade.wait_time(t)) : at;
    play_hp_change(facade, track, crash.unit, static_cast<std::uint8_t>(crash.flags), crash.to_cells, shown,
                   &crash.damage, 1, 0.0);
}

void push_costs(Interface::interface_t& facade, const driver::node_ptr& at, const subject_t& subject,
                bool& quiet, bool& done)
{
    // An unmarked subject gets no gauge command, yet its mp or tp still clears quiet and so
    // suppresses the flash. The mp callback must be made before quiet is cleared, because it is
    // given the old value.
    const costs_t& costs = *subject.costs;
    const bool marked = subject.flags & 1;
    if (costs.mp.present()) {
        if (marked)
            at->push(Interface::make_show_consumed_callback(facade, costs.mp.first, costs.mp.second, quiet));
        quiet = false;
    }
    if (costs.tp.present()) {
        if (marked)
            at->push(Interface::make_tp_callback(facade, subject.unit, costs.tp.first, costs.tp.second, false));
        quiet = false;
    }
    if (costs.dp.present()) {
        if (marked)
            at->push(Interface::make_change_dp_callback(facade, costs.dp.first, false));
        done = true;
    }
}

bool says_hurt_voice(const subject_t& subject, const reaction_scene_t& scene)
{
    // A counter ignores the sides and speaks on strike_flag alone. Otherwise a missing user counts
    // as having no side bits, so a subject with flags 1 is on the opposite side.
    if (subject.counter_flag)
        return scene.strike_flag;
    const std::int32_t user_flags = scene.user ? scene.user->flags : 0;
    return opposite_sides(user_flags, subject.flags) || scene.strike_flag;
}

}  // namespace

double reaction_delay(const reaction_scene_t& scene, const motion_clock_t& clock)
{
    // The bits are tested from 0x20 up and the first one set wins. With anchor_200 at 0.5 and
    // anchor_800 at 1.3 the span is 0.8, so 0x40 gives 0.4 and the reaction starts at 0.9; 0x20
    // starts it right at anchor_200. Without a skill the delay is 0.
    const std::uint8_t bits = skill_byte(scene, kDelayByte);
    const double span = clock.anchor_800 - clock.anchor_200;
    if (bits & 0x20)
        return span;
    if (bits & 0x40)
        return span * 0.5;
    if (bits & 0x80)
        return span * 0.25;
    return 0.0;
}

float pop_mark_size(std::int32_t strike_class)
{
    switch (strike_class) {
    case 0:
        return 5.0f;
    case 1:
    case 7:
        return 4.0f;
    case 3:
    case 5:
        return 2.0f;
    case 4:
        return 1.0f;
    default:
        return 3.0f;
    }
}

bool opposite_sides(std::int32_t flags, std::int32_t other_flags)
{
    // The low byte alone counts, so flags of 0x0100 are the same as none here.
    return ((flags & 0xFF) == 0) != ((other_flags & 0xFF) == 0);
}

stratum::both_edge_t crash_display_cells(const crash_t& crash)
{
    if (crash.to_cells != crash.from_cells)
        return crash.to_cells;
    // For an unmoved unit at lo (5,3), hi (6,4) and an offset of (1,0), the display goes to lo
    // (4,3), hi (5,4).
    const stratum::horizontal_t back = stratum::dir_offset(crash.direction);
    stratum::both_edge_t shown = crash.to_cells;
    shown.lo.x -= back.x;
    shown.lo.z -= back.z;
    shown.hi.x -= back.x;
    shown.hi.z -= back.z;
    return shown;
}

bool unit_t::play_reaction(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock,
                           const reaction_scene_t& scene)
{
    const double delay = reaction_delay(scene, clock);
    driver::node_ptr at = timelines.free.at(clock.anchor_800 - delay);
    return react(facade, at, scene, delay);
}

bool unit_t::react(Interface::interface_t& facade, driver::node_ptr& at, const reaction_scene_t& scene, double)
{
    // On false the caller's node has not moved, so whatever is pushed next starts at the
    // reaction's own time.
    if (!hp_change && shown_value <= 0.0)
        return false;
    // With marks_at_source the user's cells set the place, but the HP shown are still this unit's.
    const pre_unit_t& place = scene.marks_at_source && scene.user ? *scene.user : *this;
    const stratum::both_edge_t& shown = (skill_byte(scene, kDisplayByte) & 0x01) ? place.cells : place.cells2;
    const std::int32_t style = scene.skill ? (scene.skill->kind_test() ? 1 : 0) : 0;
    driver::node_ptr end = play_hp_change(facade, at, unit, static_cast<std::uint8_t>(flags), shown, shown,
                                          hp_change.get(), style, shown_value);
    at = end->push(facade.wait_time(kAfterDisplay));
    return true;
}

bool subject_t::react(Interface::interface_t& facade, driver::node_ptr& at, const reaction_scene_t& scene,
                      double delay)
{
    // The delay is added back because the node already lies that much before anchor_800; a crash
    // thus shows at anchor_800 plus its own time, however early the reaction starts.
    if (crash)
        show_crash(facade, at, unit, *crash, crash_time(*crash) + delay, crash_display_cells(*crash));
    for (const pileup_t* p : pileup_chain(*this)) {
        if (p->crash)
            show_crash(facade, at, unit, *p->crash, crash_time(*p->crash) + delay, crash_display_cells(*p->crash));
        if (p->crash2)
            show_crash(facade, at, unit, *p->crash2, crash_time(*p->crash2) + delay, p->crash2->from_cells);
    }
    return unit_t::react(facade, at, scene, delay);
}

bool subject_t::play_reaction(Interface::interface_t& facade, timelines_t& timelines, const motion_clock_t& clock,
                              const reaction_scene_t& scene)
{
    const double delay = reaction_delay(scene, clock);
    driver::node_ptr at = timelines.free.at(clock.anchor_800 - delay);
    const bool shown = react(facade, at, scene, delay);
    // A result above 1 counts as a reaction even when no HP were shown.
    bool quiet = result <= 1 && !shown;
    if (costs) {
        bool done = false;
        push_costs(facade, at, *this, quiet, done);
        // A dp cost ends the reaction here, whatever quiet says.
        if (done)
            return true;
    }
    if (!quiet)
        return true;
    if (!counter_flag)
        at = at->push(facade.subject_flash(cells2, unit, pop_mark_size(strike_class)));
    if (says_hurt_voice(*this, scene) && !voiceless) {
        // A voice_owner of 0 falls back to the unit's own sub_id. The voice hangs on the action
        // track at anchor_400, so it does not wait for the flash.
        auto voices = std::make_shared<const std::vector<Interface::voice_request_t>>(
            std::vector<Interface::voice_request_t>{{voice_owner ? voice_owner : sub_id, 0, kHurtVoice}});
        timelines.action.at(clock.anchor_400)->push(facade.speak(voices, {}));
    }
    return false;
}

}  // namespace rothmel::battle::act
