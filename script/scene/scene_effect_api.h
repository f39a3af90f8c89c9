// The scene commands of the script interface that build animation pages (_effect), set rule
// transitions (_trans) and copy the screen into a layer (_capture). The operations are plain
// functions beside their bindings.
#pragma once
#include <cstdint>
#include <string_view>

#include <lua.hpp>

void RegisterSceneEffectFunctions(lua_State* L);

// _effect: appends one item of the type to the queued page (1000 as duration or easing: 0;
// durations are 0 while "AdvEffectEnable" is off); type 0 hands the queued page to the entry
// whose name begins with name (empty: the last entry), mode trunc(x) (x below 1: 0).
void ScriptEffect(std::int32_t type, double x, double y, double a, double r, double g, double b,
                  std::u16string_view name, double duration, double easing);
// Drops the items queued by _effect and not yet handed to an entry (a scene reset).
void ClearQueuedEffectPage();
// _trans: the entry's rule picture trans\<rule>; smooth above 0 draws through the effect
// "transition" when shaders can be used, 0 is a hard-edged wipe, below 0 a mask.
void ScriptTransition(std::u16string_view name, std::u16string_view rule, double smooth);
// _capture: draws the scene and copies the back buffer (or the source layer) into the layer
// name ("BG"); an interval above 0 refreshes it that often.
void ScriptCapture(std::u16string_view name, std::u16string_view source, std::int32_t order, double scale,
                   double interval);
