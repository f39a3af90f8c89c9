#include "battle/act/move.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "battle/act/play_context.h"

namespace rothmel::battle::act {

namespace {

constexpr double kDefaultPace = 0.25;
constexpr double kFollowerLead = 0.9999;  // followers arrive just before their leader
constexpr double kSpeedFactors[] = {1.0, 0.49, 0.3233333333333333};
// Just below 0.275 s: the least a unit that keeps its cell occupies its step.
constexpr double kStillLeast = 0.27499999999999997;
constexpr double kStillFloor = 0.375;
constexpr std::int32_t kRunState = 111;
// The largest single-precision value: the sinking has no limit of its own.
constexpr double kNoLimit = 3.4028234663852886e+38;

std::uint32_t facing_of(std::int32_t direction)
{
    return static_cast<std::uint32_t>(direction);
}

}  // namespace

double take_move_pace(const move_t& move)
{
    const bool diagonal = move.direction % 2 != 0;
    double pace = 0.0;
    if (!std::isnan(move.duration)) {
        pace = diagonal ? move.duration / std::sqrt(2.0) : move.duration;
    } else {
        pace = kDefaultPace;
        if (!move.leader && move_rhythm != 0 && (move_rhythm > 0) != diagonal)
            pace = diagonal ? kDefaultPace / std::sqrt(2.0) : kDefaultPace * std::sqrt(2.0);
        if (move.speed_class == 1 || move.speed_class == 2)
            pace *= kSpeedFactors[move.speed_class];
    }
    if (move.leader)
        move_rhythm = diagonal ? 1 : -1;
    else
        pace *= kFollowerLead;
    return pace;
}

void move_t::run(play_context_t& context)
{
    const Interface::interface_t& facade = *context.facade;
    driver::node_ptr node = context.begin_unit_step(unit);
    const double pace = take_move_pace(*this);
    std::shared_ptr<std::int32_t> token;
    if (push_token) {
        token = std::make_shared<std::int32_t>(0);
        node = node->push(facade.push_input_unless_skip(token));
    }
    if (follow_unit != 0)
        node = node->push(facade.follow(follow_unit));
    node = node->push(facade.turn(unit, facing_of(direction), false, false))->push(facade.run(unit, cell, pace));
    if (token)
        node->push(facade.callback(std::move(token)));
}

double still_hold_time(double run_cycle)
{
    return std::min(run_cycle, std::max(run_cycle * 0.5, kStillFloor));
}

void still_t::run(play_context_t& context)
{
    const Interface::interface_t& facade = *context.facade;
    // The order's copies of both tokens go when the run returns; the callbacks drop the last ones.
    const auto hold = std::make_shared<const std::int32_t>(0);
    const auto started = std::make_shared<const std::int32_t>(0);
    const double cycle = facade.motion_time(unit, "RUN2");
    driver::node_ptr node = context.begin_unit_step(unit);
    if (direction != -1)
        node = node->push(facade.turn(unit, facing_of(direction), false, false));
    node->push(facade.callback(started));
    if (run_in_place)
        node->push(facade.motion(unit, kRunState, hold, nullptr, false));
    else
        node->push(facade.wait_watch(hold));
    node->push(facade.wait_time(kStillLeast));
    facade.get_container()
        ->push(facade.wait_watch(started))
        ->push(facade.wait_time(still_hold_time(cycle)))
        ->push(facade.callback(hold));
}

void imm_move_t::body(driver::node_ptr& out, Interface::interface_t& facade, const start_t& start)
{
    start->push(facade.turn(mover, facing_of(direction), false, false))
        ->push(facade.place(mover, cell))
        ->push(facade.subside(mover, kNoLimit));
    // A start that is the container itself has no node to hand on.
    out = std::dynamic_pointer_cast<driver::node_t>(start);
}

}  // namespace rothmel::battle::act
