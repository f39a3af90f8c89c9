/*
 * Lights the scene through one device slot per light, for as long as the caller's token lives.
 * Each light is a node that the core advances: it scales the requested colours up, rests at full
 * strength, and scales them down once the token has expired. It then removes itself, which
 * switches its slot off for reuse.
 */
#include <algorithm>
#include <cmath>

#include "framework/camera.h"
#include "framework/core.h"
#include "framework/frame.h"
#include "framework/suicider.h"
#include "presentation/interface/implement.h"

namespace rothmel::Interface {

namespace {

D3DCOLORVALUE scaled(const D3DCOLORVALUE& colour, float f)
{
    return {colour.r * f, colour.g * f, colour.b * f, colour.a * f};
}

// A light in one of the device slots that fades in, stays while its token lives, and fades out.
class light_t final : public advancer::node_t, public suicider::node_t, public suicider::has_on_suicide {
public:
    // phase_ is -1 while fading in, 0 at full strength and 1 while fading out; without a fade-in
    // time it starts at 0. The block is held by plain pointer and must outlive the light.
    light_t(core::camera_block_t* block, std::int32_t index, const std::shared_ptr<const void>& token,
            const D3DLIGHT9& light, double fade_in, double fade_out)
        : block_(block), index_(index), token_(token), requested_(light), working_(light), fade_in_(fade_in),
          fade_out_(fade_out), phase_(fade_in > 0.0 ? -1 : 0)
    {
        // Darkened before the slot is switched on, or the light would flash at full strength
        // first.
        if (phase_ < 0)
            apply(0.0f);
        // A negative index means no slot was free: the light runs its course without touching the
        // block.
        if (index_ >= 0) {
            block_->set_light(static_cast<std::uint32_t>(index_), working_);
            block_->current_setting.lightEnabled[static_cast<std::size_t>(index_)] = 1;
        }
    }

    void advance(core::frame_t& frame) override
    {
        const step_time_t time = step_time(frame);
        if (!time.runs)
            return;
        if (!token_.expired()) {
            if (phase_ >= 0)
                return;
            elapsed_ += time.dt;
            if (elapsed_ >= fade_in_) {
                phase_ = 0;
                working_ = requested_;
            } else {
                apply(static_cast<float>(elapsed_ / fade_in_));
            }
        } else {
            if (phase_ != 1) {
                // The fade-out starts from the colours reached. A light released at 0.4 of its
                // fade-in goes down from 0.4, and is at 0.2 halfway through.
                requested_ = working_;
                elapsed_ = 0.0;
                phase_ = 1;
            }
            elapsed_ += time.dt;
            // Tested before the division below, so a fade-out time of 0 ends the light here and
            // never divides by zero.
            if (elapsed_ >= fade_out_) {
                suicide();
                return;
            }
            apply(static_cast<float>(1.0 - elapsed_ / fade_out_));
        }
        if (index_ >= 0)
            block_->set_light(static_cast<std::uint32_t>(index_), working_);
    }

    void on_suicide(bool) override
    {
        if (index_ >= 0 && index_ < 8)
            block_->current_setting.lightEnabled[static_cast<std::size_t>(index_)] = 0;
    }

private:
    void apply(float f)
    {
        // Scaled from the requested colours, not the working ones, so the factors of successive
        // frames do not multiply up.
        working_.Diffuse = scaled(requested_.Diffuse, f);
        working_.Specular = scaled(requested_.Specular, f);
        working_.Ambient = scaled(requested_.Ambient, f);
    }

    core::camera_block_t* block_;
    std::int32_t index_;
    std::weak_ptr<const void> token_;
    D3DLIGHT9 requested_;
    D3DLIGHT9 working_;
    double fade_in_;
    double fade_out_;
    double elapsed_ = 0.0;
    std::int32_t phase_;
};

}  // namespace

void implement_t::light(const std::shared_ptr<const void>& token, const D3DLIGHT9& light, double fade_in,
                        double fade_out)
{
    core::camera_block_t* block = camera();
    if (!token || block == nullptr)
        return;
    // The node keeps only a weak reference to the token, so the caller's references alone decide
    // when the fade-out begins.
    auto node = std::make_shared<light_t>(block, block->find_free_light(), token, light, fade_in, fade_out);
    core.advancers.add(std::shared_ptr<advancer::node_t>(node));
    core.keeper.adopt(std::shared_ptr<suicider::node_t>(node));
}

}  // namespace rothmel::Interface
