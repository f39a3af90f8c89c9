// The visibility fader of an actor: hide and show requests that live as long as their owners,
// ordered by priority; the front request decides the opacity the actor moves toward. The fader
// goes away by itself once no request is left and the actor is opaque again.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>

#include "framework/node_families.h"

namespace rothmel::Interface {

class actor_t;

// At once (kind 0, the flag), a duration (kind 1, seconds) or nothing said (any other kind).
struct fade_timing_t {
    double seconds = 0.0;
    bool at_once = false;
    std::uint8_t kind = 2;

    static fade_timing_t instant() { return {0.0, true, 0}; }
    static fade_timing_t duration(double value) { return {value, false, 1}; }
    static fade_timing_t unset() { return {}; }
    bool is_instant() const;
};

struct fade_request_t {
    std::weak_ptr<const void> owner;
    std::int32_t priority = 0;
    bool hides = false;
    double target = 1.0;
    fade_timing_t fade_in;
    fade_timing_t fade_out;
};

class fader_t final : public advancer::node_t {
public:
    explicit fader_t(const std::shared_ptr<actor_t>& actor);

    void push(const std::weak_ptr<const void>& owner, std::int32_t priority, bool hides, const fade_timing_t& fade_in,
              const fade_timing_t& fade_out, double target);
    void advance(core::frame_t& frame) override;
    // One step of the given time.
    void step(double dt);
    // Whether the front live request hides the actor.
    bool front_hides();

    std::shared_ptr<double> alpha_modifier;
    std::deque<fade_request_t> requests;
    fade_timing_t restore_timing = {0.0, false, 0};

private:
    bool instant() const;
    double fade_time() const;

    std::weak_ptr<actor_t> actor_;
};

}  // namespace rothmel::Interface
