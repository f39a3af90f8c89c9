/*
 * Keeps a queue of guides and drives each one's fade from the clock. set_operation_guide hides
 * what is shown and may append a new guide; step_operation_guides then advances, draws and finally
 * drops them once per call. Scripts reach the queue through the Bind functions, which check their
 * arguments first, and InstallOperationGuide connects the script, scene and reset hooks.
 */
#include "presentation/hud/operation_guide.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include <tolua++.h>

#include "base/numeric.h"
#include "framework/input_bindings.h"
#include "platform/clock.h"
#include "presentation/hud/key_texts.h"
#include "script/host/script_arguments.h"
#include "script/host/script_engine.h"
#include "script/host/script_text.h"
#include "script/scene/scene_process.h"
#include "zentlib/store/game_reset.h"

namespace rothmel::Interface {

namespace {

constexpr double kInstantFade = 1.0 / 60.0;
constexpr double kFastForwardRate = 5.0;

void hide(manual_draw_t& guide, double fade_time)
{
    guide.shown = false;
    // The rate is alpha per second, so a fade of 0.5 seconds gives 2. Short times take the other
    // branch, which also keeps a zero time out of the division.
    if (fade_time > kInstantFade) {
        guide.fading = true;
        guide.fade_rate = 1.0 / fade_time;
    } else {
        // Neither shown nor fading, the guide is dropped at its next step without being drawn
        // again.
        guide.fading = false;
        guide.fade_rate = DBL_MAX;
        guide.fade_alpha = 0.0;
    }
    // NaN makes the next step restart the clock, so time from before the hide does not count
    // toward the fade.
    guide.last_time = std::numeric_limits<double>::quiet_NaN();
}

void step_fade(manual_draw_t& guide, double dt)
{
    const double step = dt * guide.fade_rate;
    if (guide.shown) {
        guide.fade_alpha += step;
        if (guide.fade_alpha >= 1.0) {
            guide.fade_alpha = 1.0;
            guide.fading = false;
        }
    } else {
        // Starts from the current alpha, so a guide hidden halfway through its fade-in goes down
        // from there without a jump.
        guide.fade_alpha -= step;
        if (guide.fade_alpha <= 0.0) {
            guide.fade_alpha = 0.0;
            guide.fading = false;
        }
    }
    guide.apply_opacity();
}

int BindSetOperationGuide(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isboolean(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "_BTL_SetOperationGuide", error);
    set_operation_guide(tolua_toboolean(L, 1, 0) != 0, tolua_tonumber(L, 2, 0));
    return 0;
}

int BindIsOperationGuide(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error))
        return ArgumentError(L, "BTL_IsOperationGuide", error);
    tolua_pushboolean(L, is_operation_guide() ? 1 : 0);
    return 1;
}

int BindGetInputKeyText(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnumber(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error) || !tolua_isboolean(L, 3, 0, &error) ||
        !tolua_isboolean(L, 4, 0, &error) || !tolua_isnoobj(L, 5, &error))
        return ArgumentError(L, "_BTL_GetInputKeyText", error);
    const std::optional<std::u16string> text =
        input_key_text(ToIntArgument(tolua_tonumber(L, 1, 0)), ToIntArgument(tolua_tonumber(L, 2, 0)),
                       tolua_toboolean(L, 3, 0) != 0, tolua_toboolean(L, 4, 0) != 0);
    // A missing text reaches the script as nil, which keeps it distinct from an empty string.
    if (!text) {
        lua_pushnil(L);
        return 1;
    }
    const std::string narrow = WideToThread(*text);
    lua_pushlstring(L, narrow.data(), narrow.size());
    return 1;
}

}  // namespace

std::deque<std::shared_ptr<manual_draw_t>>& operation_guides()
{
    static std::deque<std::shared_ptr<manual_draw_t>> guides;
    return guides;
}

void set_operation_guide(bool show, double fade_time)
{
    auto& guides = operation_guides();
    std::erase(guides, nullptr);
    // Runs before the new guide is appended, as it would otherwise hide that one too. Only shown
    // guides are touched, so one already fading out keeps its own rate.
    for (const std::shared_ptr<manual_draw_t>& guide : guides) {
        if (guide->shown)
            hide(*guide, fade_time);
    }
    if (show)
        guides.push_back(std::make_shared<manual_draw_t>(NAN, fade_time));
}

void reset_manual_draws()
{
    set_operation_guide(false, 0.0);
}

bool is_operation_guide()
{
    auto& guides = operation_guides();
    std::erase(guides, nullptr);
    for (const std::shared_ptr<manual_draw_t>& guide : guides) {
        // A guide that is still fading out no longer counts, although it is still drawn.
        if (guide->shown)
            return true;
    }
    return false;
}

bool operation_guide_step(manual_draw_t& guide, double now, bool fast_forward)
{
    if (std::isnan(guide.last_time))
        guide.last_time = next_below(now);
    // With fast-forward, 0.1 seconds count as 0.5, so a one-second fade moves alpha by 0.5.
    const double dt = (now - guide.last_time) * (fast_forward ? kFastForwardRate : 1.0);
    guide.last_time = now;
    if (guide.fading && dt > 0.0)
        step_fade(guide, dt);
    if (!guide.shown && !guide.fading)
        return true;
    guide.draw_table();
    return false;
}

void step_operation_guides()
{
    auto& guides = operation_guides();
    // Clock and fast-forward are read once so that all guides in this pass step by the same
    // moment.
    const double now = GetElapsedSeconds();
    const bool fast = QueryInputBinding();
    for (auto it = guides.begin(); it != guides.end();) {
        // The null test must come first, as the step dereferences the entry. erase() returns the
        // next entry, so the iterator advances only when nothing was dropped.
        if (*it == nullptr || operation_guide_step(**it, now, fast))
            it = guides.erase(it);
        else
            ++it;
    }
}

void RegisterOperationGuideFunctions(lua_State* L)
{
    tolua_function(L, "_BTL_SetOperationGuide", BindSetOperationGuide);
    tolua_function(L, "BTL_IsOperationGuide", BindIsOperationGuide);
    tolua_function(L, "_BTL_GetInputKeyText", BindGetInputKeyText);
}

void FillGuideResetHooks(reset_hooks_t& hooks)
{
    hooks.restart_hud_draws = reset_manual_draws;
    hooks.clear_operation_guide = [] { operation_guides().clear(); };
}

void InstallOperationGuide()
{
    // This appends to a list, so a second call would register the group twice; the drawer and the
    // reset hooks are merely assigned again.
    GetScriptEngineHooks().script_api_groups.push_back(RegisterOperationGuideFunctions);
    SceneOverlayDrawer() = step_operation_guides;
    FillGuideResetHooks(reset_hooks());
}

}  // namespace rothmel::Interface
