// How an action lets the battle go on: the player's input closes it unless battles are skipped,
// and holds keep the next orders back until the blow, the hit units, an extra hold time and a
// warp have played.
#include <algorithm>
#include <vector>

#include "app/settings_values.h"
#include "battle/act/action_steps.h"
#include "presentation/hud/overlay_commands.h"

namespace rothmel::battle::act {

namespace {

constexpr std::int32_t kPulseResetMarker = 13;
constexpr double kClosingDelay = 0.2;
constexpr double kWarpAfterHit = 0.1;
constexpr double kWarpBeforeEnd = 0.5;

// Each hold that calls this gets a token of its own, shared between the node that waits and the
// callback that later takes it, so one hold's release is not tied to another's.
std::shared_ptr<std::int32_t> fresh_token() { return std::make_shared<std::int32_t>(0); }

// A stopper that ends once every one of the nodes has played and gone.
std::shared_ptr<driver::stopper_t> stopper_of(const std::vector<driver::node_ptr>& nodes)
{
    // The list must not be empty, as front() is read unchecked. close_action meets this by adding
    // the acting unit's wait first.
    std::shared_ptr<driver::stopper_t> stopper = driver::make_stopper(nodes.front());
    for (auto node = nodes.begin() + 1; node != nodes.end(); ++node)
        stopper->holders.push_back(*node);
    return stopper;
}

void play_closing_input(action_play_t& play)
{
    const Interface::interface_t& facade = play.facade;
    const driver::node_ptr& base = play.timelines.free.base();
    // With skipping off and skill bit 0x10 of byte 77 clear, the closing wait gets its own token,
    // given up 0.2 after the later of anchor_1000 and latest: 1.4 and 1.1 give 1.6. Otherwise the
    // latch takes play.token, so this has to run before close_action moves that token away.
    if (mainSettings.BtlSkipEnable == 0 && !(play.action.skill_byte(77) & 0x10)) {
        auto held = fresh_token();
        base->push(facade.closing_wait(held));
        play.timelines.free.at(std::max(play.clock.anchor_1000, play.clock.latest) + kClosingDelay)
            ->push(facade.callback(std::move(held)));
    } else {
        base->push(facade.closing_latch(play.token));
    }
}

bool strikes_marked_unit_hard(const action_t& action)
{
    // Reads the pointers that sort_targets stored, so the targets must have been sorted by now.
    return std::any_of(action.hard_struck.begin(), action.hard_struck.end(),
                       [](const subject_t* target) { return is_marked(*target); });
}

// The units struck hard stay held until anchor_1000 when it lies beyond the motion's end.
void hold_hard_struck(action_play_t& play, std::vector<driver::node_ptr>& held)
{
    const action_t& action = play.action;
    // When anchor_1000 is not beyond latest, the waits on play.token already reach far enough and
    // no second hold is needed.
    if (action.hard_struck.empty() || !(play.clock.anchor_1000 > play.clock.latest))
        return;
    auto token = fresh_token();
    // These waits go into held as well, which is why this runs before close_action builds the
    // stopper from that list.
    for (const subject_t* target : action.hard_struck)
        held.push_back(play.timelines.action.base()->push(play.facade.unit_wait(target->unit, token)));
    held.push_back(play.timelines.action.at(play.clock.anchor_1000)->push(play.facade.callback(std::move(token))));
}

void hold_extra_time(action_play_t& play)
{
    if (!(play.action.hold_time > 0.0))
        return;
    // The wait sits on the action track while its release is timed on the free track. With latest
    // at 1.2 and a hold time of 2, the token is given up at 3.2. Neither node joins the stopper in
    // context.hold.
    auto token = fresh_token();
    play.timelines.action.base()->push(play.facade.wait_watch(token));
    play.timelines.free.at(play.clock.latest + play.action.hold_time)->push(play.facade.callback(std::move(token)));
}

void hold_warp(action_play_t& play)
{
    if (!play.action.warp)
        return;
    auto token = fresh_token();
    // This wait goes to the front container instead of the action's own tracks.
    play.facade.get_front_container()->push(play.facade.wait_watch(token));
    // The later of two times wins: 0.1 after anchor_1000 or 0.5 before latest. With anchor_1000 at
    // 0.8 and latest at 2.0 the release falls at 1.5; with latest at 1.0 it falls at 0.9.
    const double release = std::max(play.clock.anchor_1000 + kWarpAfterHit, play.clock.latest - kWarpBeforeEnd);
    play.timelines.free.at(release)->push(play.facade.callback(std::move(token)));
}

void hold_combined_attack(action_play_t& play)
{
    const action_t& action = play.action;
    // Only a unit with a bit in the low flag byte and a motion to play sets this hold; otherwise
    // the context's combined_hold stays as it was.
    if (!(action.user.flags & 0xFF) || play.name.view().empty())
        return;
    const motion_clock_t& clock = play.clock;
    // A warp lets go almost at the hit mark. Without one the hold lasts until latest, but at least
    // 0.4 past the mark: latest 1.0 and hit_mark 0.8 give 1.2. The callback pushed there carries
    // no token and serves as the stopper's end point.
    const double at = action.warp ? clock.hit_mark + 0.005 : std::max(clock.latest, clock.hit_mark + 0.4);
    const driver::node_ptr end = play.timelines.action.at(at)->push(play.facade.callback(nullptr));
    play.context.combined_hold = driver::make_stopper(end);
}

}  // namespace

// Order matters here. The closing input and the unit waits copy play.token, and the callback at
// latest then takes it, so nothing after that may use it. The stopper is built once the waits on
// hard-struck units have joined the list; the extra time and the warp are held separately. The
// action track's base is returned to the caller of play.
driver::node_ptr close_action(action_play_t& play)
{
    action_t& action = play.action;
    Interface::interface_t& facade = play.facade;
    if (play.context.combine_latch)
        play.context.flush_combine(play.timelines.free.at(play.clock.latest));
    play_closing_input(play);

    std::vector<driver::node_ptr> held;
    const driver::node_ptr& base = play.timelines.action.base();
    held.push_back(base->push(facade.unit_wait(action.user.unit, play.token)));
    for (const subject_t& target : action.targets)
        held.push_back(base->push(facade.unit_wait(target.unit, play.token)));
    const driver::node_ptr released = play.timelines.action.at(play.clock.latest)->push(facade.callback(std::move(play.token)));
    held.push_back(released);
    hold_combined_attack(play);

    if ((action.skill_byte(82) & 0x08) && strikes_marked_unit_hard(action))
        released->push(Interface::make_radar_pulse_reset_callback(facade, kPulseResetMarker));
    hold_hard_struck(play, held);
    play.context.hold = stopper_of(held);
    hold_extra_time(play);
    hold_warp(play);
    return play.timelines.action.base();
}

}  // namespace rothmel::battle::act
