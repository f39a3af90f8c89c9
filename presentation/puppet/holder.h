// The visible body of a puppet: a model, a sprite or an effect behind one set of operations,
// so that motions written once play on every kind.
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "framework/noncopyable.h"
#include "platform/gfx/d3dx_math.h"
#include "presentation/puppet/definition.h"
#include "presentation/puppet/locater.h"

namespace rothmel::render {
struct param_t;
}

namespace rothmel::puppet {

class implement_t;

// Where and how a part is drawn this frame, as the puppet computed it.
struct part_pose_t {
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    float scale_x = 1.0f;
    float scale_y = 1.0f;
    float tilt = 0.0f;   // radians about the facing's sideways axis
    float pivot = 0.0f;  // height of the tilt's pivot at scale 1
    std::uint32_t colour = 0xFFFFFFFFu;
    // A number stands a sprite upright and cuts it at the ground plane; NaN leaves it free.
    float layout_hint = std::numeric_limits<float>::quiet_NaN();
};

// A partner placement: where a puppet drawn with its partner stands, as seen from the eye.
struct partner_pose_t {
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    float scale_x = 1.0f;
    float scale_y = 1.0f;
};

// What a body asks of its puppet while it draws.
class render_owner_t {
public:
    virtual bool has_placement() const = 0;
    // Only asked when has_placement answered true.
    virtual partner_pose_t partner_placement(const D3DXVECTOR3& eye) const = 0;
    // Whether the body's colours are drawn inverted.
    virtual bool check_invert() = 0;

protected:
    ~render_owner_t() = default;
};

class holder_t : noncopyable {
public:
    virtual ~holder_t() = default;

    // Length in seconds of the animation a step names, for the motion compile: for a sprite the
    // first direction variant that exists.
    virtual double variant_length(const name_t& name) const = 0;
    virtual double length(const name_t& name) const = 0;
    // Starts an animation looping, at a random phase when asked.
    virtual bool play(const name_t& name, double rate, bool random_phase) = 0;
    // Starts it looping at `start` seconds.
    virtual bool play_from(const name_t& name, double rate, double start) = 0;
    // Plays it `count` times from `start`, then stops on its last pose.
    virtual bool play_counted(const name_t& name, double rate, double start, std::int32_t count) = 0;
    virtual void stop() = 0;
    // Steps per second the part wants (0: one step a frame).
    virtual std::uint32_t frame_rate() const { return 0; }
    virtual void advance(double dt) = 0;
    // Takes this frame's pose; drawing uses it.
    virtual void place(const part_pose_t&) {}
    // Draws the part in the render layers it belongs to; alpha is the puppet's drawn alpha byte.
    virtual void draw_part(const render::param_t&, std::uint32_t, render_owner_t&) {}
    // Whether the puppet queues motions for this body (an effect plays none).
    virtual bool plays_motions() const { return true; }
    // The facing as drawn (a model turns toward its facing over time).
    virtual float drawn_facing() const { return facing; }
    // An attachment point of the part by name; none for parts without points.
    virtual std::unique_ptr<locater_t> make_locater(const std::string&, const std::weak_ptr<implement_t>&) const
    {
        return nullptr;
    }

    // Whether a sprite body fades into the scene's fog; other bodies are fogged by the device.
    virtual bool fog_fade() const { return true; }
    virtual void set_fog_fade(bool) {}
    // Whether a sprite body draws with the translucent layer instead of the opaque one.
    virtual bool late_pass() const { return false; }
    virtual void set_late_pass(bool) {}

    // A copy of the body in its current pose, without attachments; none for bodies that cannot
    // be copied.
    virtual std::unique_ptr<holder_t> clone() const { return nullptr; }

    bool playing = false;
    float facing = 0.0f;  // radians; written by the presentation layer
    // Called by a model body around its drawing (begin true before, false after) with the render
    // layer; true before the drawing skips it. Set by the puppet that owns the part.
    std::function<bool(bool begin, std::int32_t pass)> render_hook;
};

// A part without a model or sprite: it plays nothing.
class empty_part_t final : public holder_t {
public:
    double variant_length(const name_t&) const override { return 0.0; }
    double length(const name_t&) const override { return 0.0; }
    bool play(const name_t&, double, bool) override { return false; }
    bool play_from(const name_t&, double, double) override { return false; }
    bool play_counted(const name_t&, double, double, std::int32_t) override { return false; }
    void stop() override { playing = false; }
    void advance(double) override {}
};

// Reduces a start position and repeat count by whole lengths, as a counted play and the motion
// compile both do.
void reduce_start(double length, double& start, double& count);

}  // namespace rothmel::puppet
