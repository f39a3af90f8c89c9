/*
 * Holds the tables of functions through which the 3D layer reaches other subsystems, and forwards
 * calls to them. Each table is a function-local static, built on first use, so registration does
 * not depend on the initialisation order of source files. The forwarders test a slot before
 * calling it and otherwise do nothing or return a fixed answer.
 */
#include "framework/scene_links.h"

namespace rothmel {

std::int32_t effectUpdateMask = -1;
std::uint8_t effect3DFlag = 0;
field_pass_callback_t FieldPassCallback;

effect_link_t& EffectLink()
{
    static effect_link_t link;
    return link;
}

rig2d_link_t& Rig2DLink()
{
    static rig2d_link_t link;
    return link;
}

bool Rig2DRunning()
{
    const auto& running = Rig2DLink().running;
    return running && running();
}

field_link_t& FieldLink()
{
    static field_link_t link;
    return link;
}

void CaptureEffectView()
{
    // The slot is bound by reference, not copied, so a registered function must not replace its
    // own slot while it runs.
    if (const auto& call = EffectLink().capture_view) call();
}

void BindEffectLights()
{
    if (const auto& call = EffectLink().bind_lights) call();
}

void UpdateEffectsThunk(double seconds)
{
    if (const auto& call = EffectLink().update) call(seconds);
}

void DrawEffectLayer(std::int32_t layer, std::int32_t mask)
{
    if (const auto& call = EffectLink().draw_layer) call(layer, mask);
}

void ClearTasks()
{
    if (const auto& call = EffectLink().clear_tasks) call();
}

void ClearEffectViewFlagsIfDirty()
{
    const auto& link = EffectLink();
    // The short-circuit order matters: view_dirty is called only if set, and flags are cleared
    // only after it answers true.
    if (link.view_dirty && link.view_dirty() && link.clear_view_flags) link.clear_view_flags();
}

script_link_t& ScriptLink()
{
    static script_link_t link;
    return link;
}

modal_link_t& ModalLink()
{
    static modal_link_t link;
    return link;
}

void RegisterModalListener(modal_listener_t listener, void* data)
{
    if (const auto& call = ModalLink().register_listener) call(listener, data);
}

bool UnregisterModalListener(modal_listener_t listener, void* data)
{
    const auto& call = ModalLink().unregister_listener;
    return call ? call(listener, data) : false;
}

bool InvokeFieldPass(std::int32_t pass, std::int32_t flag)
{
    // Without a callback the answer is true, unlike UnregisterModalListener, which answers false
    // when its slot is empty.
    if (FieldPassCallback.function == nullptr) return true;
    return FieldPassCallback.function(FieldPassCallback.context, pass, flag);
}

}  // namespace rothmel
