/*
 * Leaves fading copies of an actor's puppet behind it. When its countdown runs out, blur_t::step
 * clones the puppet into a fade object and registers that for frame steps and for keeping. From
 * then on the fade no longer depends on the command: it writes its look into two sources shared
 * with the copy, and after 0.3 s lets go of them and ends itself.
 */
#include "presentation/interface/afterimage.h"

#include <algorithm>

#include "framework/core.h"
#include "framework/frame.h"
#include "framework/suicider.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/implement.h"

namespace rothmel::Interface {

namespace {

constexpr double kFadeSeconds = 0.3;

// One afterimage: it holds the copy and its two sources, and removes itself when faded.
class afterimage_fade_t final : public advancer::node_t, public suicider::node_t {
public:
    explicit afterimage_fade_t(puppet::puppet_t copy)
        : copy_(std::move(copy)),
          alpha_(copy_->add_alpha_source(1.0)),
          colour_(std::make_shared<puppet::colour_source_t>(puppet::colour_source_t{1.0f, 1.0f, 1.0f, 1.0f}))
    {
        copy_->add_colour_sources({colour_});
        apply(0.0);
    }

    void advance(core::frame_t& frame) override
    {
        const step_time_t time = step_time(frame);
        if (!time.runs || !copy_)
            return;
        elapsed_ += time.dt;
        if (elapsed_ < kFadeSeconds) {
            apply(elapsed_ / kFadeSeconds);
            return;
        }
        apply(1.0);
        alpha_.reset();
        colour_.reset();
        copy_ = {};
        // Comes last, since this object may be released by it.
        suicide();
    }

private:
    void apply(double a)
    {
        const afterimage_look_t look = afterimage_look(a);
        *alpha_ = look.alpha;
        *colour_ = look.colour;
    }

    puppet::puppet_t copy_;
    std::shared_ptr<double> alpha_;
    std::shared_ptr<puppet::colour_source_t> colour_;
    double elapsed_ = 0.0;
};

}  // namespace

afterimage_look_t afterimage_look(double a)
{
    // Halfway, at a = 0.5, grey is 88, so red and green are 88 / 255, about 0.345, and alpha is
    // 0.375.
    const double grey = std::clamp(128.0 - 80.0 * a, 48.0, 128.0);
    const float v = static_cast<float>(static_cast<int>(grey)) / 255.0f;
    return {0.75 - 0.75 * a, {v, v, 1.0f, 1.0f}};
}

void blur_t::step(actor_t& actor, double dt)
{
    countdown_ -= dt;
    if (countdown_ > 0.0)
        return;
    if (watched_.expired()) {
        finish();
        return;
    }
    // Adding keeps the overshoot: -0.01 becomes 0.015, so the average rate holds. A long step
    // still leaves one copy, and the next steps catch up.
    countdown_ += kInterval;
    if (!actor.puppet)
        return;
    puppet::puppet_t copy = actor.puppet.clone();
    if (!copy)
        return;
    auto fade = std::make_shared<afterimage_fade_t>(std::move(copy));
    implement->core.advancers.add(std::shared_ptr<advancer::node_t>(fade));
    implement->core.keeper.adopt(std::shared_ptr<suicider::node_t>(fade));
}

}  // namespace rothmel::Interface
