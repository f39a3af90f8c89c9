// Where each step of a batch starts: moves of different units side by side, a unit's own steps in
// series, actions behind the work of everyone involved, all through the holds the action playback
// sets; the batch's end returns the camera and releases the combine latch.
#include "battle/act/play_context.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "battle/act/unit_records.h"

namespace rothmel::battle::act {

namespace {

// Wait put before an action that directly follows a move step.
constexpr double kActionAfterMoveDelay = 0.25;

// The running work of the unit and of the previous unit of the group (0: none) in one container.
driver::node_ptr step_tail(const Interface::interface_t& facade, std::int32_t unit, std::int32_t previous, bool front)
{
    if (previous == 0)
        return front ? facade.collect_actor_commands_front(unit) : facade.collect_actor_commands(unit);
    std::vector<std::int32_t> units{unit, previous};
    return front ? facade.collect_actors_commands_front(std::move(units))
                 : facade.collect_actors_commands(std::move(units));
}

}  // namespace

play_context_t::play_context_t(Interface::interface_t* facade) : facade(facade) {}

// Work still pending at the end of the batch is flushed here, so the facade must outlive the
// context whenever a regard or a latch is left. The facade is not touched when neither is.
play_context_t::~play_context_t()
{
    if (regard_pending)
        flush_regard(facade->get_front_container()->collect());
    if (combine_latch)
        flush_combine(facade->get_front_container()->collect());
}

// `repeated` and `previous` describe the group being left, so they are taken before its fields are
// overwritten. A move after a move has no previous unit, which lets different units move side by
// side; an action, or a move after an action, gets the unit of the step before. For example, moves
// of 3, 4 and 3 make only the last one repeated, and an action of 5 then gets 3 as previous.
group_opening_t play_context_t::open_group(std::int32_t kind, std::int32_t unit, std::int32_t combination)
{
    group_opening_t opening;
    opening.repeated = kind == 1 && group_units.contains(unit);
    opening.previous = group_kind == kind && kind != 2 ? 0 : group_unit;
    group_unit = unit;
    group_kind = kind;
    group_combination = combination;
    // Only an action step sets this again, so a move leaves nothing for a later action to join.
    group_end.reset();
    if (kind == 1)
        group_units.insert(unit);
    else
        group_units.clear();
    return opening;
}

driver::node_ptr play_context_t::begin_unit_step(std::int32_t unit)
{
    last_step = 1;
    const group_opening_t opening = open_group(1, unit, 0);
    // A unit's first move in the run waits in the front container for its earlier work. A repeated
    // move, or one with `mirror_unit` set, starts directly on the collected front work instead.
    if (!opening.repeated && mirror_unit == 0) {
        const driver::node_ptr commands = step_tail(*facade, unit, opening.previous, false);
        driver::node_ptr start = facade->get_front_container()->push(facade->wait_watch(commands));
        return end_step(start, unit, false, false);
    }
    mirror_unit = 0;
    driver::node_ptr start = step_tail(*facade, unit, opening.previous, true);
    return end_step(start, unit, false, false);
}

driver::node_ptr play_context_t::begin_action_step(std::int32_t unit, const std::vector<subject_t>& targets,
                                                   std::int32_t combination, bool combined)
{
    std::vector<std::int32_t> target_units(targets.size());
    std::transform(targets.begin(), targets.end(), target_units.begin(),
                   [](const subject_t& target) { return target.unit; });
    return begin_action_step(unit, target_units, combination, combined);
}

driver::node_ptr play_context_t::begin_action_step(std::int32_t unit, const std::vector<std::int32_t>& target_units,
                                                   std::int32_t combination, bool combined)
{
    // Kept because the next line overwrites it, while the delay after a move is decided further
    // down.
    const std::int32_t old = last_step;
    last_step = 2;
    driver::node_ptr start;
    // An action with the same nonzero combination as the action before starts at that action's
    // node. This must come before `open_group`, which clears `group_end` and replaces the
    // combination. If the node is already gone, `lock` gives null and the step starts like an
    // unjoined one.
    if (combination != 0 && combination == group_combination && group_kind == 2)
        start = group_end.lock();
    const group_opening_t opening = open_group(2, unit, combination);
    const bool joined = start != nullptr;
    if (!joined) {
        // A combined action waits for the acting unit alone; otherwise the previous unit and all
        // targets are included.
        if (combined) {
            start = facade->collect_actor_commands(unit);
        } else {
            std::vector<std::int32_t> involved{unit};
            if (opening.previous != 0)
                involved.push_back(opening.previous);
            involved.insert(involved.end(), target_units.begin(), target_units.end());
            if (mirror_unit != 0) {
                start = facade->collect_actors_commands_front(std::move(involved));
            } else {
                const driver::node_ptr commands = facade->collect_actors_commands(std::move(involved));
                start = facade->get_front_container()->push(facade->wait_watch(commands));
            }
        }
    }
    if (old == 1)
        start = start->push(facade->wait_time(kActionAfterMoveDelay));
    mirror_unit = 0;
    // Must be stored before `end_step`, which may replace `start` with a stopper and then moves it
    // away. Later joined actions therefore start from the node ahead of the hold.
    group_end = start;
    return end_step(start, unit, joined, combined);
}

driver::node_ptr play_context_t::end_step(driver::node_ptr& node, std::int32_t unit, bool joined, bool combined)
{
    if (!joined) {
        // A combined step prefers `combined_hold` but falls back to `hold` when that is empty.
        const driver::node_ptr& h = combined && combined_hold ? combined_hold : hold;
        if (h) {
            std::shared_ptr<driver::stopper_t> stopper = driver::make_stopper(node);
            node->push(h);
            // The stopper goes behind the hold and becomes the step's node, so whatever the caller
            // pushes next comes after the hold.
            h->push(stopper);
            node = std::move(stopper);
        }
    }
    // Copied before the return, which moves from the caller's pointer.
    tracks[unit] = node;
    return std::move(node);
}

bool play_context_t::flush_regard(const driver::node_ptr& tail)
{
    if (!regard_pending)
        return false;
    // Cleared first, so that neither a later call nor the destructor sends the camera again.
    regard_pending = false;
    const stratum::both_edge_t area{{regard_area.low_x, regard_area.low_z}, {regard_area.high_x, regard_area.high_z}};
    tail->push(facade->end_follow())->push(facade->dash_to_rect(area, std::numeric_limits<float>::quiet_NaN()));
    return true;
}

void play_context_t::add_combine(const driver::node_ptr& tail, std::int32_t unit,
                                 const std::shared_ptr<const void>& combine)
{
    // Closes the previous combine even when the new record is null, so each record gets a latch of
    // its own.
    flush_combine(tail);
    if (!combine)
        return;
    if (!combine_latch)
        combine_latch = std::make_shared<std::int32_t>(0);
    // The record and a copy of the latch stay with the unit's actor command until it runs.
    std::shared_ptr<const void> latch = combine_latch;
    std::shared_ptr<const void> record = combine;
    // The lambda is mutable because it empties its own captures: record and latch copy are let go
    // when the callback runs, not when the command object is destroyed.
    tail->push(Interface::make_actor_callback(&facade->implement(), unit,
                                              [record, latch](Interface::actor_t&) mutable {
                                                  record.reset();
                                                  latch.reset();
                                              }));
    combine_seen = true;
}

bool play_context_t::flush_combine(const driver::node_ptr& tail)
{
    if (!combine_latch)
        return false;
    tail->push(facade->callback(std::move(combine_latch)));
    // `std::move` alone does not promise an empty member; the reset does, and the destructor
    // relies on it to avoid a second flush.
    combine_latch.reset();
    return true;
}

}  // namespace rothmel::battle::act
