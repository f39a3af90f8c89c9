/*
 * Fills the hook tables through which lower layers drive the effects without depending on this
 * code. The link entries are lambdas without captures, so they look up the view and the tasks when
 * called, not at install time.
 */
#include "effects/effect_services.h"

#include "effects/framework/effect_task.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/screen_effects.h"
#include "effects/scene_view_api.h"
#include "framework/scene_links.h"
#include "script/host/script_engine.h"

namespace {

// The scene-view functions join the script interface of every new Lua state at their place in
// its order.
void AddSceneViewFunctions()
{
    ScriptEngineHooks& hooks = GetScriptEngineHooks();
    // The group is appended, so the order of installs sets its place and a second install would
    // add it twice.
    hooks.script_api_groups.push_back(RegisterSceneViewFunctions);
}

}  // namespace

void InstallEffectServices()
{
    AddSceneViewFunctions();
    rothmel::effect_link_t& link = rothmel::EffectLink();
    link.capture_view = [] { EffectView::Capture(); };
    link.bind_lights = [] { efEffect::CLight::BindAll(); };
    link.update = [](double seconds) { UpdateEffects(seconds); };
    link.draw_layer = [](std::int32_t layer, std::int32_t mask) {
        DrawEffectLayer(layer, static_cast<std::uint32_t>(mask));
    };
    link.clear_tasks = [] { ClearTasks(); };
    link.view_dirty = [] { return EffectView::Instance().Valid; };
    link.clear_view_flags = [] { EffectView::Instance().Valid = false; };
}
