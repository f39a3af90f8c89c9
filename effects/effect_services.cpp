#include "effects/effect_services.h"

#include "effects/framework/effect_task.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/screen_effects.h"
#include "effects/scene_view_api.h"
#include "framework/scene_links.h"
#include "script/host/script_engine.h"

namespace {

// The scene-view functions join the script interface of every new Lua state, after the
// functions registered so far.
void AddSceneViewFunctions()
{
    ScriptEngineHooks& hooks = GetScriptEngineHooks();
    hooks.register_script_api = [earlier = std::move(hooks.register_script_api)](lua_State* L) {
        if (earlier) earlier(L);
        RegisterSceneViewFunctions(L);
    };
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
