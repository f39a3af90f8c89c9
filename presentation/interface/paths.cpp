/*
 * Moves actors and puppets along timed paths, one command class for each kind of path.
 * Constructors turn cells into world points and clean the timings; the start position is read when
 * the command starts or first steps, so it is where the actor stands by then. Each later step adds
 * its time to a clock, places the body between two points, and on running out sets the exact end
 * point before calling finish. Hops are parabolas laid over the straight line, and swap_t drives
 * the puppet's base position directly instead of going through the actor.
 */
#include "presentation/interface/paths.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/frame.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/implement.h"
#include "presentation/puppet/puppet.h"

namespace rothmel::Interface {

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr double kTiny = std::numeric_limits<double>::min();
constexpr float kPi = 3.14159265f;

// Turns NaN, zero and negative times into the smallest normal positive double, so that they can be
// divided by and run out on the first step of any ordinary length.
double at_least_tiny(double value)
{
    return std::isnan(value) || value < kTiny ? kTiny : value;
}

D3DXVECTOR3 world_of(const floor_extent_t& floor, double x, double z)
{
    return {floor.cell_to_world_x(x), 0.0f, floor.cell_to_world_z(z)};
}

D3DXVECTOR3 raised(D3DXVECTOR3 at, float height)
{
    at.y += height;
    return at;
}

}  // namespace

// The curve is fitted from duration_, not the raw argument, which works because duration_ is
// declared before curve_. It is 0 at both ends and reaches hop at half time: with hop 2 and
// duration 0.4 the height is 1.5 at 0.1 and 2 at 0.2.
stepback_t::stepback_t(implement_t* implement, unit_id_t unit, float x, float z, float final_angle, float hop,
                       double duration)
    : sustained_actor_command_t(implement, unit),
      goal_(world_of(implement->floor, x, z)),
      final_angle_(final_angle),
      duration_(std::max(duration, kEpsilon)),
      curve_(fit_parabola(0.0, 0.0, duration_ / 2, hop, duration_, 0.0))
{
}

void stepback_t::step(actor_t& actor, double dt)
{
    if (!begun_) {
        begun_ = true;
        start_ = actor.base_position();
        // Start minus goal points against the movement, so the actor keeps facing away from where
        // it is going.
        actor.face(facing_angle(start_.x - goal_.x, start_.z - goal_.z));
    }
    elapsed_ += dt;
    if (elapsed_ < duration_) {
        actor.set_base_position(
            raised(lerp3(start_, goal_, static_cast<float>(elapsed_ / duration_)), curve_.at(elapsed_)));
        return;
    }
    actor.set_base_position(goal_);
    actor.face(final_angle_);
    finish();
}

step_t::step_t(implement_t* implement, unit_id_t unit, const step_params_t& params)
    : sustained_actor_command_t(implement, unit), params_(params)
{
    // The quarter turn makes angle 0 point towards lower z: from base cell (3, 5) at distance 1
    // the middle is (3, 4), and an angle of half pi gives (4, 5). The vector's y holds the z cell.
    const D3DXVECTOR2 middle = params.middle ? *params.middle
                                             : D3DXVECTOR2(std::cos(params.angle - kPi / 2) * params.distance + params.x,
                                                           std::sin(params.angle - kPi / 2) * params.distance + params.z);
    middle_ = world_of(implement->floor, middle.x, middle.y);
    back_ = world_of(implement->floor, params.x, params.z);
    params_.out_time = at_least_tiny(params.out_time);
    params_.back_time = std::isnan(params.back_time) ? 0.1 : at_least_tiny(params.back_time);
    params_.hold = at_least_tiny(params.hold);
    params_.hop_out = std::isnan(params.hop_out) ? 0.0f : std::max(params.hop_out, 0.0f);
    // Reads the cleaned hop_out, not the raw parameter, so a NaN there cannot spread: an outward
    // hop of 0.4 gives a default return hop of 0.3.
    params_.hop_back = std::isnan(params.hop_back) ? 0.75f * params_.hop_out : std::max(params.hop_back, 0.0f);
    out_curve_ = hop_curve(params_.hop_out);
    back_curve_ = hop_curve(params_.hop_back);
}

// Runs in two phases divided by hold, which counts down from the first step and covers both the
// way out and the wait. With out_time 0.2 and hold 0.5 the actor waits about 0.3 at the middle
// before the return starts.
void step_t::step(actor_t& actor, double dt)
{
    if (!begun_) {
        begun_ = true;
        if (params_.warp)
            executor_ = params_.warp->execute(actor);
        start_ = actor.base_position();
        // Takes the height of the base cell, so it must come before back_ is replaced by the end
        // cell.
        middle_.y = (start_.y + back_.y) / 2;
        if (params_.end_x != kMissingCell && params_.end_z != kMissingCell)
            back_ = implement->floor.cell_centre(params_.end_x, params_.end_z);
    }
    params_.hold -= dt;
    if (params_.hold > 0.0) {
        if (out_elapsed_ >= params_.out_time)
            return;
        out_elapsed_ += dt;
        if (out_elapsed_ < params_.out_time) {
            // The square root makes a fast start that slows down: a quarter of the time covers
            // half the way. The hop is read at the same eased fraction.
            const float f = static_cast<float>(std::sqrt(out_elapsed_ / params_.out_time));
            actor.set_base_position(raised(lerp3(start_, middle_, f), out_curve_.at(f)));
        } else {
            actor.set_base_position(middle_);
        }
        return;
    }
    back_elapsed_ += dt;
    if (back_elapsed_ < params_.back_time) {
        const double s = back_elapsed_ / params_.back_time;
        // Smoothstep, slow at both ends: a quarter of the time gives about 0.16 of the way. The
        // hop follows the plain time fraction s instead.
        const float g = static_cast<float>(3 * s * s - 2 * s * s * s);
        actor.set_base_position(raised(lerp3(middle_, back_, g), back_curve_.at(s)));
        return;
    }
    actor.set_base_position(back_);
    executor_.reset();
    if (params_.end_x != kMissingCell && params_.end_direction != -1)
        actor.face(direction_angle(params_.end_direction));
    finish();
}

// Durations become running end times: 0.2, 0.1 and 0.3 give 0.2, 0.3 and 0.6. The actor is then on
// the first leg until 0.2, rests until 0.3, and is halfway along the second leg at 0.45.
recipro_t::recipro_t(implement_t* implement, unit_id_t unit, float x1, float z1, std::int32_t x2, std::int32_t z2,
                     double d1, double d2, double d3)
    : sustained_actor_command_t(implement, unit),
      first_(world_of(implement->floor, x1, z1)),
      second_(implement->floor.cell_centre(x2, z2)),
      t1_(d1),
      t2_(d1 + d2),
      t3_(d1 + d2 + d3)
{
}

void recipro_t::step(actor_t& actor, double dt)
{
    if (!begun_) {
        begun_ = true;
        start_ = actor.base_position();
    }
    elapsed_ += dt;
    if (elapsed_ < t1_) {
        actor.set_base_position(lerp3(start_, first_, static_cast<float>(t1_ == 0.0 ? 1.0 : elapsed_ / t1_)));
    } else if (elapsed_ < t2_) {
        actor.set_base_position(first_);
    } else if (elapsed_ < t3_) {
        actor.set_base_position(lerp3(first_, second_, static_cast<float>((elapsed_ - t2_) / (t3_ - t2_))));
    } else {
        actor.set_base_position(second_);
        finish();
    }
}

dynamic_t::dynamic_t(implement_t* implement, unit_id_t unit, unit_id_t other, std::int32_t point, float hop,
                     double duration)
    : sustained_actor_command_t(implement, unit), hop_(hop), duration_(duration)
{
    // The other unit is looked up once, here. If it is not found, both members stay empty and
    // on_actor_start falls back to the actor's own place.
    if (const std::shared_ptr<actor_t> actor = implement->find_actor(other)) {
        other_ = actor;
        if (actor->puppet)
            other_point_ = actor->puppet->make_locater(point);
    }
}

// The curve runs over the path fraction from 0 to 1 and gives absolute heights, not an addition to
// the line: start height, end height plus hop halfway, end height.
void dynamic_t::fit(const D3DXVECTOR3& end)
{
    curve_ = fit_parabola(0.0, start_.y, 0.5, end.y + hop_, 1.0, end.y);
}

void dynamic_t::on_actor_start(actor_t& actor)
{
    start_ = actor.base_position();
    if (actor.puppet)
        own_point_ = actor.puppet->make_locater(0);
    // Prefers the attachment point, then the other actor's base, then standing still. Without a
    // point the target read here is kept for the whole move.
    if (other_point_)
        target_ = other_point_->position();
    else if (const std::shared_ptr<actor_t> other = other_.lock())
        target_ = other->base_position();
    else
        target_ = start_;
    fit(target_ + offset_);
}

void dynamic_t::step(actor_t& actor, double dt)
{
    bool changed = false;
    if (other_point_) {
        const D3DXVECTOR3 target = other_point_->position();
        changed = changed || !(target == target_);
        target_ = target;
    }
    if (own_point_) {
        // Leads from the own attachment point to the base, so adding it to the target puts the
        // point, not the base, on the target. With the point 1.2 above the base and a target
        // height of 1.5, the base ends at 0.3.
        const D3DXVECTOR3 offset = actor.base_position() - own_point_->position();
        changed = changed || !(offset == offset_);
        offset_ = offset;
    }
    const D3DXVECTOR3 end = target_ + offset_;
    // The curve depends on the end point, so it is fitted again only when target or offset has
    // moved.
    if (changed)
        fit(end);
    elapsed_ += dt;
    if (elapsed_ < duration_) {
        const float f = static_cast<float>(std::min(elapsed_ / duration_, 1.0));
        D3DXVECTOR3 at = lerp3(start_, end, f);
        at.y = curve_.at(f);
        actor.set_base_position(at);
        return;
    }
    actor.set_base_position(end);
    finish();
}

swap_t::swap_t(implement_t* implement, unit_id_t unit, bool arriving, float cx, float cz, float px, float pz,
               const std::weak_ptr<const void>& watched, double duration)
    : sustained_command_t(implement),
      unit_(unit),
      watched_(watched),
      cx_(cx),
      cz_(cz),
      px_(px),
      pz_(pz),
      radius_(std::hypot(px - cx, pz - cz)),
      duration_(at_least_tiny(duration))
{
    advancer::node_t::set_priority(1);
    float angle = std::atan2(pz - cz, px - cx);
    if (angle >= kPi)
        angle -= 2 * kPi;
    // Both directions turn by minus pi and have (px, pz) as the visible end. With centre (2, 2)
    // and point (3, 2), arriving runs from (1, 2) through (2, 3) to (3, 2), and leaving runs from
    // (3, 2) through (2, 1) towards (1, 2).
    from_angle_ = arriving ? angle + kPi : angle;
    to_angle_ = arriving ? angle : angle - kPi;
    from_alpha_ = arriving ? 0.0 : 1.0;
    to_alpha_ = arriving ? 1.0 : 0.0;
}

void swap_t::advance_command(core::frame_t& frame)
{
    const step_time_t time = own_time(frame);
    // Waiting does not use up the duration, since elapsed_ is untouched until the watched object
    // is gone. An empty weak pointer counts as expired, so the movement then starts at once.
    if (finished || !time.runs || !watched_.expired())
        return;
    if (!begun_) {
        begun_ = true;
        // Looked up when the movement begins, not at construction. Without an actor or puppet the
        // command still runs out its time and finishes.
        if (const std::shared_ptr<actor_t> actor = implement->find_actor(unit_); actor && actor->puppet) {
            actor_ = actor;
            alpha_ = actor->puppet->add_alpha_source(from_alpha_);
        }
    }
    const std::shared_ptr<actor_t> actor = actor_.lock();
    elapsed_ += time.dt;
    if (elapsed_ < duration_) {
        const double t = elapsed_ / duration_;
        if (alpha_)
            *alpha_ = from_alpha_ + (to_alpha_ - from_alpha_) * t;
        const double angle = from_angle_ + (to_angle_ - from_angle_) * t;
        if (actor && actor->puppet)
            actor->puppet->base_position = world_of(implement->floor, cx_ + radius_ * std::cos(angle),
                                                    cz_ + radius_ * std::sin(angle));
        return;
    }
    if (alpha_)
        *alpha_ = to_alpha_;
    if (actor && actor->puppet)
        actor->puppet->base_position = world_of(implement->floor, px_, pz_);
    finish();
}

}  // namespace rothmel::Interface
