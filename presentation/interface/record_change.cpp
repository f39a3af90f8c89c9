// An actor taking another record: a new puppet that goes on where the old one stood, as the old
// one looked, with what held it, while the actor itself (its commands, tokens and lookups) stays.
#include "graphics/model/d3d_object.h"
#include "presentation/interface/actor.h"
#include "presentation/interface/actor_table.h"
#include "presentation/interface/decoration_hooks.h"
#include "presentation/interface/implement.h"
#include "presentation/interface/puppet_carry.h"

namespace rothmel::Interface {

namespace {

// What the old puppet showed beyond its place: front bias, accessories and every live colour,
// brightness and alpha value.
void carry_look(puppet::implement_t& from, puppet::implement_t& to)
{
    to.set_front_bias(from.front_bias_default, from.partner_pull);
    for (const std::shared_ptr<puppet::accessory_t>& accessory : from.accessories) {
        if (!accessory || accessory->model == nullptr)
            continue;
        accessory->model->AddRef();  // the new puppet takes a reference of its own
        to.attach_accessory(accessory->slot, accessory->model);
    }
    to.add_colour_sources(live_sources(from.colour_sources));
    to.add_brightness_sources(live_sources(from.brightness_sources));
    add_alpha_sources(to, live_sources(from.alpha_sources));
    to.update_modifiers();
}

}  // namespace

void actor_t::change_record(std::int32_t record_id, float size, float alpha, std::int32_t kind)
{
    const bool same = record_ != nullptr && record_id_ == record_id && base_scale_ == size;
    if (same) {
        alpha_token = alpha == 1.0f || !puppet ? nullptr : puppet->add_alpha_source(alpha);
    } else {
        const actorinf_t* record = find_actor_record(record_id);
        if (record == nullptr)
            return;
        rebuild_shape(*record, size, alpha);
    }
    display_kind = kind != 0 ? kind : unit_kind_;
    if (const auto& changed = decoration_hooks().record_changed)
        changed(*this, !same);
}

void actor_t::rebuild_shape(const actorinf_t& record, float size, float alpha)
{
    actor_body_t shape = make_actor_shape(implement.core, implement.layer, record, size, alpha, fast_turn_);
    const bool carried = shape.puppet && puppet;
    if (carried) {
        carry_place(*puppet.runtime, *shape.puppet.runtime);
        carry_look(*puppet.runtime, *shape.puppet.runtime);
    }
    puppet = std::move(shape.puppet);
    alpha_token = std::move(shape.alpha);
    record_ = &record;
    record_id_ = record.id;
    base_scale_ = size;
    extent_factor_ = size / unit_scale_;
    if (!puppet)
        return;
    if (!carried) {
        update_position();
        face(facing);
    }
    hand_holds_over();
    restart_passives();
    dress_puppet(record);
    apply_scale();
    puppet->refresh(0.0);
}

void actor_t::hand_holds_over()
{
    const auto holds = holds_.lock();
    if (!holds)
        return;
    holds->update();
    for (auto& [token, held] : holds->entries) {
        if (token.expired())
            continue;
        held.inverted = std::make_shared<const bool>(held.stop);
        puppet->add_invert_source(held.inverted);
        if (held.stop)
            held.freeze = request_state_motion(4);
    }
}

void actor_t::restart_passives()
{
    if (!passives_)
        return;
    for (auto& [state, request] : *passives_)
        if (request)
            request = request_state_motion(state);
}

}  // namespace rothmel::Interface
