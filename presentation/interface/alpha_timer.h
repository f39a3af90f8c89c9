// A timed dimming of an actor: its alpha moves from 1 to a value, stays there and comes back to 1,
// then the modifier goes away.
#pragma once
#include <memory>

#include "framework/node_families.h"
#include "framework/suicider.h"

namespace rothmel::Interface {

// A clamped linear interpolation from a to b over [start, end] at t (b when start = end).
double clamped_lerp(double a, double b, double start, double end, double t);

class alpha_timer_t final : public suicider::node_t, public advancer::node_t {
public:
    alpha_timer_t(std::shared_ptr<double> level, double to, double total, double fade_in, double fade_out);
    void advance(core::frame_t& frame) override;
    void step(double dt);

    std::shared_ptr<double> level;
    double from;
    double to;
    double t = 0.0;
    double total;
    double fade_in_end;
    double fade_out_start;
};

}  // namespace rothmel::Interface
