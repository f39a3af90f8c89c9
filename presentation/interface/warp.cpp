/*
 * Moves an actor by swapping its body and running two scale animations side by side. warp_actor
 * does the swap: it hands the old body to a scale_down_t node and starts a warp_scale_up_t node
 * for the new one. A warp_t reaches it through its executor, which warps the actor out when
 * constructed and may warp it back when destroyed. Commands share one executor through the weak
 * pointer in warp_t, so their handles decide when the return happens.
 */
#include "presentation/interface/warp.h"

#include <algorithm>

#include "framework/core.h"
#include "framework/frame.h"
#include "framework/suicider.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/puppet_carry.h"
#include "sound/sound_cache.h"

namespace rothmel::Interface {

namespace {

// Shared by the shrinking and the growing node, so that both end together.
constexpr double kWarpSeconds = 0.2;

// Shrinks the old body to nothing; the body goes with the node.
class scale_down_t final : public advancer::node_t, public suicider::node_t {
public:
    scale_down_t(puppet::puppet_t body, float from_x, float from_y)
        : body_(std::move(body)), base_x_(from_x), base_y_(from_y)
    {
    }
    void advance(core::frame_t& frame) override
    {
        const step_time_t time = step_time(frame);
        if (!time.runs)
            return;
        elapsed_ += time.dt;
        // Ending here, before the scale is computed, keeps the factor above zero: at 0.05 s it is
        // 0.75, and at 0.2 s the node is gone.
        if (elapsed_ >= kWarpSeconds) {
            suicide();
            return;
        }
        const float s = static_cast<float>(1.0 - elapsed_ / kWarpSeconds);
        body_->scale_x = s * base_x_;
        body_->scale_y = s * base_y_;
    }

private:
    puppet::puppet_t body_;
    float base_x_;
    float base_y_;
    double elapsed_ = 0.0;
};

}  // namespace

// Grows the new body from nothing through a scale factor of the actor.
class warp_scale_up_t final : public advancer::node_t, public suicider::node_t, public suicider::has_on_suicide {
public:
    // The actor is held weakly, so a running growth does not keep it alive. The factor is applied
    // at once, so the new body starts at the given size and not at full size.
    warp_scale_up_t(actor_t& actor, float from) : actor_(actor.shared_self()), from_(from), value_(from)
    {
        factor_ = actor.add_scale_factor(from);
        actor.apply_scale();
    }
    void advance(core::frame_t& frame) override
    {
        const step_time_t time = step_time(frame);
        if (!time.runs)
            return;
        elapsed_ += time.dt;
        if (elapsed_ >= kWarpSeconds) {
            suicide();
            return;
        }
        const float s = static_cast<float>(from_ + (1.0 - from_) * elapsed_ / kWarpSeconds);
        if (s == value_)
            return;
        // The factor is shared with the actor, but a new value shows only after apply_scale.
        value_ = *factor_ = s;
        if (const std::shared_ptr<actor_t> actor = actor_.lock())
            actor->apply_scale();
    }
    void on_suicide(bool) override
    {
        // The factor must be released before apply_scale; in the other order the scale would be
        // worked out while this node still held it.
        factor_.reset();
        if (const std::shared_ptr<actor_t> actor = actor_.lock())
            actor->apply_scale();
    }
    float value() const { return value_; }

private:
    std::weak_ptr<actor_t> actor_;
    std::shared_ptr<float> factor_;
    float from_;
    float value_;
    double elapsed_ = 0.0;
};

void warp_actor(actor_t& actor, const D3DXVECTOR3& position, std::int32_t direction, float bias)
{
    implement_t& implement = actor.implement;
    // An interrupted growth: the old body shrinks from the size it had reached.
    const float from_x = actor.puppet ? actor.puppet->scale_x : 1.0f;
    const float from_y = actor.puppet ? actor.puppet->scale_y : 1.0f;
    // Ending a growth makes the actor apply its scale again, so the old body's size has to be read
    // before this.
    if (const std::shared_ptr<warp_scale_up_t> running = actor.warp_scale.lock())
        running->suicide();
    actor_body_t shape = make_actor_shape(implement.core, implement.layer, *actor.record(), actor.base_scale(), 1.0f, true);
    puppet::puppet_t old = actor.puppet;
    if (shape.puppet && old) {
        puppet::implement_t& body = *shape.puppet.runtime;
        carry_place(*old.runtime, body);
        body.add_colour_sources(live_sources(old->colour_sources));
        add_alpha_sources(body, {actor.alpha_token});
    }
    // Without a new body the actor keeps the old one and no animation starts, but it is still
    // moved, turned and given the sound.
    if (shape.puppet) {
        actor.puppet = shape.puppet;
        if (old) {
            auto shrink = std::make_shared<scale_down_t>(old, from_x, from_y);
            implement.core.advancers.add(std::shared_ptr<advancer::node_t>(shrink));
            implement.core.keeper.adopt(std::shared_ptr<suicider::node_t>(shrink));
        }
        auto grow = std::make_shared<warp_scale_up_t>(actor, 0.0f);
        // Kept so that the next warp can find this growth and end it.
        actor.warp_scale = grow;
        implement.core.advancers.add(std::shared_ptr<advancer::node_t>(grow));
        implement.core.keeper.adopt(std::shared_ptr<suicider::node_t>(grow));
    }
    // The actor is moved only after the swap, so the old body, now owned by the shrinking node,
    // stays where it stood.
    actor.set_base_position(position);
    actor.update_position();
    actor.face(direction_angle(direction));
    if (actor.puppet)
        actor.puppet->set_front_bias(actor.record()->front_bias + bias, 1.0f);
    sound::play_system_se(u"sb036", 1.0f, 0.0f, nullptr);
}

std::shared_ptr<warp_t::executor_t> warp_t::execute(actor_t& actor)
{
    if (actor.unit != unit)
        return nullptr;
    // A second command gets the running executor, so the actor is not warped twice.
    if (std::shared_ptr<executor_t> live = executor.lock())
        return live;
    auto made = std::make_shared<executor_t>(actor, destination, returns);
    // Stored weakly: a strong pointer here would put off the return for as long as the warp_t
    // lives.
    executor = made;
    return made;
}

warp_t::executor_t::executor_t(actor_t& actor, std::shared_ptr<const warp_destination_t> destination, bool returns)
    : actor_(actor.shared_self()), destination_(std::move(destination)), returns_(returns)
{
    const warp_destination_t& to = *destination_;
    const floor_extent_t& floor = actor.implement.floor;
    warp_actor(actor, {floor.cell_to_world_x(to.x), 0.0f, floor.cell_to_world_z(to.z)}, to.direction,
               to.direction == 4 ? 0.5f : 2.0f);
}

// Runs when the last command lets go. The return uses the flag copied at construction, so changing
// returns on the warp_t later has no effect on this executor; if the actor is gone nothing
// happens.
warp_t::executor_t::~executor_t()
{
    const std::shared_ptr<actor_t> actor = actor_.lock();
    if (!returns_ || !actor)
        return;
    const warp_destination_t& to = *destination_;
    const floor_extent_t& floor = actor->implement.floor;
    warp_actor(*actor, {floor.cell_to_world_x(to.return_x), 0.0f, floor.cell_to_world_z(to.return_z)},
               to.return_direction, 0.0f);
}

}  // namespace rothmel::Interface
