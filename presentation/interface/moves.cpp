/*
 * Moves actors over frames by commands whose step() adds up time and calls finish() at the end.
 * The moves to a cell, the lift and the toss compute the position from the share of time elapsed,
 * so rounding does not pile up; the fall integrates in fixed steps instead. A horizontal move
 * leaves its unused time in actor.carry_time, and the next one spends it on starting, so a chain
 * of moves keeps its pace. Runs also request a motion and let it outlive them for a moment to
 * bridge to the next run.
 */
#include "presentation/interface/moves.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/numeric.h"
#include "framework/core.h"
#include "framework/core_companions.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/actor_table.h"
#include "presentation/interface/implement.h"
#include "presentation/puppet/puppet.h"

namespace rothmel::Interface {

namespace {

// The least speed allowed. At speed 0 the step size in fall_t::step would be 0 and its loop would
// not end.
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr double kGravity = 9.80665;
// Steps of a split frame sum a little short of a round time (fifteen sixtieths make
// 0.24999999999999997): a move that short of its end by no more than this has arrived, or a
// leader would trail its followers, who lead it by a ten-thousandth, by one step.
constexpr double kStepSumSlack = 1e-9;

void smoke_puff(const D3DXVECTOR3& at, float size)
{
    // Without a linked smoke function the puff is logged and dropped, and the move goes on.
    const auto& spawn = puppet::Links().smoke_puff;
    if (!spawn) {
        puppet::log_missing_link("smoke");
        return;
    }
    const float position[3] = {at.x, at.y, at.z};
    spawn(position, size);
}

}  // namespace

// The goal is taken from the floor here, so implement must not be null. The start point is read
// only when the move begins, as the actor may still travel until then.
horizontal_move_t::horizontal_move_t(implement_t* implement, unit_id_t unit, std::int32_t cell_x,
                                     std::int32_t cell_z, double duration, double exponent)
    : sustained_actor_command_t(implement, unit),
      duration(duration),
      release_time(std::fabs(duration) * 0.5),
      cell_x_(cell_x),
      cell_z_(cell_z),
      goal_(implement->floor.cell_centre(cell_x, cell_z)),
      exponent_(exponent)
{
}

void horizontal_move_t::on_actor_start(actor_t& actor)
{
    // The actor gets the token as a weak pointer in its list, so it stops counting when the move
    // finishes and resets its own.
    busy_token_ = node_pool::make_shared<int>(0);
    while (!actor.busy_tokens.empty() && actor.busy_tokens.back().expired())
        actor.busy_tokens.pop_back();
    actor.busy_tokens.push_back(busy_token_);
    actor.set_cell(cell_x_, cell_z_);
    start_ = actor.base_position();
    // A negative duration is a time per cell: -0.2 over a distance of 3 cells becomes 0.6 s. If
    // the actor is already at the goal it becomes 0, and the first step finishes the move.
    if (duration < 0.0) {
        const double dx = goal_.x - start_.x, dz = goal_.z - start_.z;
        duration = -duration * (std::sqrt(dx * dx + dz * dz) / kCellSize);
    }
    // The release falls 0.1 s before the end, or at half time for moves shorter than 0.2 s: 1.0 s
    // gives 0.9 and 0.1 s gives 0.05. The next_below bound keeps it under the duration.
    release_time = std::min(next_below(duration), std::max(duration - 0.1, duration * 0.5));
    if (actor.carry_time > 0.0) {
        const double carried = actor.carry_time;
        // Cleared before the step, because that step may finish the move and store a new
        // remainder. At most 1/30 s of the old time is spent.
        actor.carry_time = 0.0;
        step(actor, std::min(1.0 / 30.0, carried));
        implement->core.repeat_step = true;
    }
}

void horizontal_move_t::step(actor_t& actor, double dt)
{
    elapsed += dt;
    const double f = duration > 0.0 ? std::min(elapsed / duration, 1.0) : 1.0;
    const double e = exponent_ == 1.0 ? f : std::pow(f, exponent_);  // runs are linear: spare the pow
    // Only x and z are changed; the height stays as the actor has it, so that a lift or toss can
    // work at the same time.
    D3DXVECTOR3 at = actor.base_position();
    at.x = start_.x == goal_.x ? start_.x : static_cast<float>(start_.x + (goal_.x - start_.x) * e);
    at.z = start_.z == goal_.z ? start_.z : static_cast<float>(start_.z + (goal_.z - start_.z) * e);
    actor.set_base_position(at);
    if (elapsed >= release_time) {
        implement->core.add_advance_booster(std::max(duration - elapsed, 0.0) + 0.2);
        // Infinity makes sure the booster is added once per move. It covers the rest of the move
        // and 0.2 s more: 0.3 s when 0.1 s is left.
        release_time = std::numeric_limits<double>::infinity();
    }
    if (elapsed < duration - kStepSumSlack)
        return;
    // The overshoot is handed on: a move of 0.25 s that ends at 0.26 leaves 0.01 for the next. The
    // maximum keeps a larger remainder that is already there.
    actor.carry_time = std::max(actor.carry_time, elapsed - duration);
    finish();
}

void horizontal_move_t::on_actor_finish(actor_t*)
{
    busy_token_.reset();
}

// The minus sign selects the time per cell in the base class. A negative argument is raised to 0
// first, or it would arrive there as a positive whole duration.
run_t::run_t(implement_t* implement, unit_id_t unit, std::int32_t cell_x, std::int32_t cell_z,
             double seconds_per_cell)
    : horizontal_move_t(implement, unit, cell_x, cell_z, -std::max(seconds_per_cell, 0.0), 1.0)
{
}

void run_t::on_actor_start(actor_t& actor)
{
    // Has to come first: it turns the duration into a whole time, used below, and the carried time
    // may already finish the run, in which case no motion is started.
    horizontal_move_t::on_actor_start(actor);
    if (finished || !actor.puppet)
        return;
    const state_motion_t motion = motion_of_state(kRunState);
    const puppet::name_t& name = motion_name_of_state(kRunState);
    puppet::implement_t& body = *actor.puppet.runtime;
    if ((actor.record()->actor_flags & kFlagDirectRun) && (!body.player || !body.player->direct)) {
        const double length = body.motion_length(name);
        // Played directly, the motion lasts no longer than the run. request_ stays empty on this
        // path, so on_actor_finish has nothing to prolong.
        if (length < 10.0 && body.play_motion(name, motion.face, motion.face_flag, std::min(length, duration)).ok) {
            actor.motion_holds.clear();
            return;
        }
    }
    request_ = body.request_motion(name, motion.face, motion.face_flag, nullptr, kRunState, false, false);
    // The holds of earlier motions are let go only after the new request has been made, so there
    // is no gap between the two.
    actor.motion_holds.clear();
}

void run_t::on_actor_finish(actor_t* actor)
{
    if (request_) {
        auto hold = node_pool::make_shared<general::unsell_t>(0.1, std::move(request_));
        // Pinned: the keeper holds it, and its advance touches nothing of it after it leaves.
        implement->core.advancers.enter_pinned(std::shared_ptr<advancer::node_t>(hold));
        implement->core.keeper.adopt(hold);
    }
    horizontal_move_t::on_actor_finish(actor);
}

// Negative seconds become 0, so they are not taken as a time per cell; the actor then reaches the
// goal in the first step.
fly_t::fly_t(implement_t* implement, unit_id_t unit, std::int32_t cell_x, std::int32_t cell_z, double seconds)
    : horizontal_move_t(implement, unit, cell_x, cell_z, std::max(seconds, 0.0), 1.0)
{
}

launch_t::launch_t(implement_t* implement, unit_id_t unit, double speed)
    : sustained_actor_command_t(implement, unit), speed_(std::max(speed, kEpsilon))
{
}

void launch_t::step(actor_t& actor, double dt)
{
    // About 0.155 s at speed 1 and half of that at speed 2, since elapsed_ already contains the
    // speed.
    const double duration = 0.1 * std::sqrt(60.0 / 25.0);
    elapsed_ += speed_ * dt;
    const double e = std::min(elapsed_ / duration, 1.0);
    D3DXVECTOR3 at = actor.base_position();
    at.y = static_cast<float>(60.0 * e);
    actor.set_base_position(at);
    if (elapsed_ >= duration)
        finish();
}

// The parabola passes through 0 at 1, the height at 1.5 and 0 at 2. A portion of 1 brings the
// actor back down, while 0.5 ends the toss at the peak.
toss_t::toss_t(implement_t* implement, unit_id_t unit, float height, double portion, double duration)
    : sustained_actor_command_t(implement, unit),
      curve_(fit_parabola(1.0, 0.0, 1.5, height, 2.0, 0.0)),
      portion_(portion),
      duration_(duration)
{
}

void toss_t::step(actor_t& actor, double dt)
{
    elapsed_ += dt;
    const double f = duration_ > 0.0 ? std::min(elapsed_ / duration_, 1.0) : 1.0;
    D3DXVECTOR3 at = actor.base_position();
    // The curve is fitted over [1, 2]; its own shift is 0 there.
    at.y = curve_.at(f * portion_ + 1.0);
    actor.set_base_position(at);
    if (elapsed_ >= duration_)
        finish();
}

fall_t::fall_t(implement_t* implement, unit_id_t unit, double speed, float floor_height)
    : sustained_actor_command_t(implement, unit), speed_(std::max(speed, kEpsilon)), floor_(floor_height)
{
}

void fall_t::step(actor_t& actor, double dt)
{
    // Both the step size and the accumulated time scale with the speed, so there are 120 steps a
    // second at any speed and any frame rate. Speed changes the gain per step: at speed 1 the
    // velocity grows by about 0.082, and two steps fall about 0.245.
    const double h = speed_ / 120.0;
    D3DXVECTOR3 at = actor.base_position();
    double y = at.y;
    // An actor already at or below the floor finishes at once and is not lifted to it.
    bool done = y <= floor_;
    accumulator_ += speed_ * dt;
    while (!done && accumulator_ >= h) {
        accumulator_ -= h;
        velocity_ += h * kGravity;
        y -= velocity_;
        if (y <= floor_) {
            y = floor_;
            done = true;
        }
    }
    at.y = static_cast<float>(y);
    actor.set_base_position(at);
    on_height(actor, at.y);
    if (done)
        finish();
}

void drop_t::on_height(actor_t& actor, float height)
{
    // token_ also serves as the flag that the override is in place, so it is added once, on the
    // first step at height 0 or below. The body holds it weakly, and it expires when the drop
    // finishes.
    if (height > 0.0f || token_ || !actor.puppet)
        return;
    puppet::implement_t& body = *actor.puppet.runtime;
    token_ = std::make_shared<float>(0.0f);
    if (!body.front_bias_overrides)
        body.front_bias_overrides = std::make_unique<std::vector<std::weak_ptr<float>>>();
    body.front_bias_overrides->push_back(token_);
    body.update_front_bias();
}

move2_t::move2_t(implement_t* implement, unit_id_t unit, std::int32_t cell_x, std::int32_t cell_z, double duration,
                 float hop, bool smoke, std::int32_t direction)
    : sustained_actor_command_t(implement, unit),
      goal_(implement->floor.cell_centre(cell_x, cell_z)),
      duration_(duration),
      hop_(hop > 0.0f),
      curve_(hop_curve(hop)),
      smoke_(smoke),
      direction_(direction)
{
}

void move2_t::step(actor_t& actor, double dt)
{
    // The start is read in the first step, just before time is added. A direction of -1 means no
    // turn; others are faced both here and on arrival.
    if (!begun_) {
        begun_ = true;
        if (direction_ != -1)
            actor.face(direction_angle(direction_));
        start_ = actor.base_position();
        if (smoke_ && hop_)
            smoke_puff(start_, 6.0f);
    }
    elapsed_ += dt;
    if (elapsed_ < duration_) {
        const double f = duration_ == 0.0 ? 1.0 : duration_ < 0.0 ? 0.0 : elapsed_ / duration_;
        D3DXVECTOR3 at = lerp3(start_, goal_, static_cast<float>(f));
        if (hop_) {
            at.y += curve_.at(f);
        } else if (smoke_) {
            smoke_clock_ += dt;
            // The clock starts at 0.025, so the first step that takes time already raises smoke. A
            // step gives one puff at most, and the puffs shrink from 6 toward 1: a quarter of the
            // way gives 3.5.
            if (smoke_clock_ > 0.025) {
                smoke_clock_ -= 0.025;
                smoke_puff(at, static_cast<float>(6.0 - 5.0 * std::sqrt(f)));
            }
        }
        actor.set_base_position(at);
        return;
    }
    if (smoke_ && hop_)
        smoke_puff(goal_, 6.0f);
    // Set to the goal itself, so neither the hop curve nor rounding leaves an offset.
    actor.set_base_position(goal_);
    if (direction_ != -1)
        actor.face(direction_angle(direction_));
    finish();
}

hiscale_t::hiscale_t(implement_t* implement, unit_id_t unit, const std::weak_ptr<const void>& watched, float height,
                     float scale)
    : sustained_actor_command_t(implement, unit), watched_(watched), root_height_(std::sqrt(height)), scale_(scale)
{
}

void hiscale_t::step(actor_t& actor, double)
{
    // The value stays 1 once the watched object is gone, so the last step restores the normal size
    // before finishing.
    float value = 1.0f;
    const bool alive = !watched_.expired();
    if (alive && scale_ != 1.0f) {
        // Growth follows the square root of the height: with height 60 and scale 1.5, an actor at
        // 15 has f = 0.5 and a factor of 1.25. A height of 0 gives the full scale and avoids the
        // division.
        const float f = root_height_ == 0.0f ? 1.0f : std::sqrt(actor.base_position().y) / root_height_;
        value = 1.0f + (scale_ - 1.0f) * f;
    }
    if (actor.size_factor != value) {
        actor.size_factor = value;
        actor.apply_scale();
    }
    if (!alive)
        finish();
}

}  // namespace rothmel::Interface
