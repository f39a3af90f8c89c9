/*
 * Starts a catalogue effect for a puppet's request and wraps it in a body that owns it, from
 * registration to deletion.
 */
#include "game/catalogue_body.h"

#include "effects/catalogue/play_effect.h"

catalogue_body_t::catalogue_body_t(CEffect* effect) : effect_(effect)
{
    // The destructor deletes the effect, so the task must outlive its own finish until then.
    effect_->Flags |= kTaskKeepAfterFinish;
    effect_->RegisterTask(kRegisterSlot);
}

catalogue_body_t::~catalogue_body_t()
{
    effect_->UnregisterTask();
    delete effect_;
}

std::unique_ptr<rothmel::puppet::effect_body_t> PlayPuppetEffect(const rothmel::puppet::effect_request_t& request)
{
    EffectRequest r;
    r.number = request.number;
    r.position = request.position;
    r.target = request.target;
    r.angle = request.yaw;
    r.scale = request.scale;
    r.variant = static_cast<std::uint32_t>(request.params[0]);
    r.param1 = IntegerParam(request.params[1]);
    r.param2 = IntegerParam(request.params[2]);
    // Effects on the screen's layer run in the actor group, by the interface's rules.
    const bool found = ActorEffectFlag;
    // The flag is global: it is raised for this one call and then put back, and one already set
    // stays set.
    ActorEffectFlag = found || request.screen_layer;
    CEffect* effect = PlayEffect(r);
    ActorEffectFlag = found;
    if (effect == nullptr) return nullptr;
    return std::make_unique<catalogue_body_t>(effect);
}
