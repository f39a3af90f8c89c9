/*
 * Flies a puppet between two points: one kind goes once along an arc, the other goes out in a
 * straight line and comes back on an arc. The make functions build a flight and register it; from
 * then on advance passes running time to the step of the kind. When its time is up, a flight
 * empties its shape and ends itself.
 */
#include "presentation/interface/fly.h"

#include <bit>
#include <cfloat>

#include "framework/core.h"
#include "presentation/interface/actor_table.h"
#include "presentation/interface/command.h"
#include "presentation/interface/implement.h"

namespace rothmel::Interface {

namespace {

constexpr std::int32_t kSpriteGroup = 'S';
constexpr std::int32_t kModelGroup = 'M';
constexpr double kBallReturnFactor = 1.5;

// A flight time too small to divide by, or none at all, ends the flight in its first frame.
double flight_seconds(std::uint32_t bits)
{
    const float seconds = std::bit_cast<float>(bits);
    return seconds >= FLT_MIN ? seconds : FLT_MIN;
}

parabola_t arc(float y0, float y1, float rise)
{
    // The rise counts from the midpoint of the two ends: from 0 to 2 with a rise of 3, the arc
    // passes height 4 halfway.
    const float middle = y0 == y1 ? y0 : (y0 + y1) * 0.5f;
    return fit_parabola(0.0, y0, 0.5, middle + rise, 1.0, y1);
}

// The ball is larger for units of the size the flags name.
float ball_scale(implement_t& implement, std::uint32_t flags, float scale)
{
    const std::uint32_t first = flags & 0xFFu, second = (flags >> 8) & 0xFFu;
    double factor = 1.0;
    // The low byte wins when both match: flags 0x0404 use value 117, 0x0400 use 118, and 0 leaves
    // the scale unchanged.
    if (first & 0x0Cu)
        factor = implement.tuning_value(117, 1.0);
    else if (second & 0x0Cu)
        factor = implement.tuning_value(118, 1.0);
    return static_cast<float>(factor) * scale;
}

// The ball's model climbs out of the mesh folder and back in: the file layer takes it resolved.
std::string ball_model_name()
{
    std::string resolved;
    normalise_below_mesh(kFlyBallShape, resolved);
    return resolved;
}

template <class T>
std::shared_ptr<T> start_flight(implement_t& implement, std::shared_ptr<T> flight)
{
    // Two registrations: the advancers drive the flight frame by frame, and the keeper adopts it
    // as a node that ends by its own suicide call.
    implement.core.advancers.add(std::shared_ptr<advancer::node_t>(flight));
    implement.core.keeper.adopt(std::shared_ptr<suicider::node_t>(flight));
    return flight;
}

}  // namespace

// The arc's end heights come from the derived class, since one kind flies the arc from position to
// target and the other from target to position.
flight_t::flight_t(const fly_request_t& request, float y0, float y1)
    : from(request.position),
      to(request.target),
      duration(flight_seconds(request.first_value)),
      height(arc(y0, y1, std::bit_cast<float>(request.second_value)))
{
}

void flight_t::advance(core::frame_t& frame)
{
    const step_time_t time = step_time(frame);
    if (time.runs)
        step(time.dt);
}

void flight_t::place_on_arc(const D3DXVECTOR3& a, const D3DXVECTOR3& b, double u)
{
    D3DXVECTOR3 at = lerp3(a, b, static_cast<float>(u));
    // The straight line supplies x and z only; its height is replaced by the arc's.
    at.y = height.at(u);
    place(at);
}

void flight_t::place(const D3DXVECTOR3& at)
{
    // A flight whose puppet could not be made still runs out its time, just without anything to
    // move.
    if (shape)
        shape->base_position = at;
}

fly_appearance_t::fly_appearance_t(implement_t& implement, const fly_request_t& request, std::string_view motion)
    : flight_t(request, request.position.y, request.target.y),
      size(fit_parabola(0.0, 1.0, 0.5, 1.25, 1.0, 1.0))
{
    shape = puppet::puppet_t::make(implement.core, implement.layer, kSpriteGroup, puppet::name_t(kFlyItemShape),
                                   request.scale, false);
    if (!shape)
        return;
    this->motion = shape.request_motion(puppet::name_t(motion), 0, false);
    place(from);
    set_size(0.0);
}

void fly_appearance_t::set_size(double u)
{
    if (!shape)
        return;
    shape->scale_x = size.at(u);
    shape->scale_y = shape->scale_x;
}

void fly_appearance_t::step(double dt)
{
    elapsed += dt;
    if (elapsed < duration) {
        const double u = elapsed / duration;
        place_on_arc(from, to, u);
        set_size(u);
        return;
    }
    place(to);
    set_size(1.0);
    shape = {};
    motion.reset();
    suicide();
}

fly_temari_t::fly_temari_t(implement_t& implement, const fly_request_t& request, std::uint32_t flags)
    : flight_t(request, request.target.y, request.position.y)
{
    shape = puppet::puppet_t::make(implement.core, implement.layer, kModelGroup, puppet::name_t(ball_model_name().c_str()),
                                   ball_scale(implement, flags, request.scale), false);
    place(from);
}

void fly_temari_t::step(double dt)
{
    elapsed += dt;
    if (outbound) {
        if (elapsed < duration) {
            place(lerp3(from, to, static_cast<float>(elapsed / duration)));
            return;
        }
        // The overshoot is carried into the return leg, so it must be taken off before the
        // duration grows. With 0.4 s out and 0.5 s elapsed, 0.1 s remains of a 0.6 s return, and
        // the ball is placed a sixth of the way back in this same step.
        elapsed -= duration;
        outbound = false;
        duration *= kBallReturnFactor;
    }
    if (elapsed < duration) {
        place_on_arc(to, from, elapsed / duration);
        return;
    }
    shape = {};
    suicide();
}

std::shared_ptr<fly_appearance_t> make_fly_appearance(implement_t& implement, const fly_request_t& request,
                                                      std::string_view motion)
{
    return start_flight(implement, std::make_shared<fly_appearance_t>(implement, request, motion));
}

std::shared_ptr<fly_temari_t> make_fly_temari(implement_t& implement, const fly_request_t& request,
                                              std::uint32_t flags)
{
    return start_flight(implement, std::make_shared<fly_temari_t>(implement, request, flags));
}

}  // namespace rothmel::Interface
