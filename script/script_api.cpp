// The script interface's frame: the registration in the interface's order of every group's
// functions, the user types, constants and `QuietNaN`, and the few bindings that live with it
// (script variables, includes, the clock and the end-to-end tests' stage switch).
#include "script/script_api.h"
#include "script/host/script_arguments.h"

#include <cstdlib>

#include <tolua++.h>

#include "script/scene/choice_menu.h"
#include "framework/test_stage.h"
#include "script/scene/message_box.h"
#include "script/scene/save_snapshot.h"
#include "script/scene/scene_control_api.h"
#include "script/scene/scene_message_api.h"
#include "script/scene/scene_flow_api.h"
#include "script/scene/message_font_api.h"
#include "script/scene/scene_sound_api.h"
#include "script/scene/scene_effect_api.h"
#include "script/scene/scene_layer_api.h"
#include "script/scene/scene_stage_api.h"
#include "script/scene/scene_replay_api.h"
#include "script/host/script_files.h"
#include "script/bindings/growth_api.h"
#include "script/bindings/party_api.h"
#include "script/bindings/store_api.h"
#include "script/host/script_system.h"
#include "script/host/script_text.h"
#include "script/host/script_variables.h"
#include "script/variable_api.h"
#include "script/host/script_engine.h"
#include "script/script_api_names.h"
#include "script/user_icon_api.h"
#include "script/script_constants.h"
#include "script/system_api.h"
#include "script/host/script_user_types.h"
#include "platform/clock.h"

namespace {

// The check for no object after the last argument refuses surplus ones, and a failed check leaves
// its reason in error for ArgumentError. The other bindings here follow the same pattern.
int BindGetVar(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "GetVar", error);
    const char* name = tolua_tostring(L, 1, nullptr);
    // A null name reads as 0; BindSetVar ignores one.
    tolua_pushnumber(L, name ? GetVar(name) : 0);
    return 1;
}

int BindSetVar(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isnumber(L, 2, 0, &error) ||
        !tolua_isnoobj(L, 3, &error))
        return ArgumentError(L, "SetVar", error);
    const char* name = tolua_tostring(L, 1, nullptr);
    const std::int32_t value = ToIntArgument(tolua_tonumber(L, 2, 0));
    if (name)
        SetVar(name, value);
    return 0;
}

// Failures from a missing script system to an empty path end in false, which _include hands to the
// script as its result; only wrong arguments go to ArgumentError.
bool IncludeScript(const char* name)
{
    if (!GetScriptSystem() || !name)
        return false;
    const std::u16string path = ContainedScriptFilePath(ThreadToWide(name), "_include");
    return !path.empty() && LoadScript(path.c_str());
}

int BindInclude(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "_include", error);
    tolua_pushboolean(L, IncludeScript(tolua_tostring(L, 1, nullptr)) ? 1 : 0);
    return 1;
}

int BindGetTimer(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error))
        return ArgumentError(L, "GetTimer", error);
    tolua_pushnumber(L, GetElapsedSeconds());
    return 1;
}

// The end-to-end tests' stage switch, so that the start script leaves the screen to the stage.
// Registered only while the switch is set: a game started without it has no such function.
int BindGetTestStage(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error))
        return ArgumentError(L, "_GetTestStage", error);
    // Read anew on each call, so the variable may be gone since registration; the script then gets
    // an empty string.
    const char* value = std::getenv(rothmel::test_stage::kSwitch);
    tolua_pushstring(L, value != nullptr ? value : "");
    return 1;
}

// The bindings that live with the frame.
void RegisterFrameFunctions(lua_State* L)
{
    tolua_function(L, "GetVar", BindGetVar);
    tolua_function(L, "SetVar", BindSetVar);
    tolua_function(L, "_include", BindInclude);
    tolua_function(L, "GetTimer", BindGetTimer);
    if (std::getenv(rothmel::test_stage::kSwitch) != nullptr)
        tolua_function(L, "_GetTestStage", BindGetTestStage);
}

}  // namespace

// The order of this list is the order in which the groups are handed to CollectScriptFunctions.
// Groups from the engine's hooks are copied in after the built-in ones, and the hooks' own list
// stays as it is.
std::vector<ScriptRegistrar> ScriptApiRegistrars()
{
    std::vector<ScriptRegistrar> registrars = {
        RegisterFrameFunctions,          RegisterVariableFunctions,     RegisterSceneLayerFunctions,   RegisterStoreFunctions,
        RegisterSceneEffectFunctions,    RegisterSaveSnapshotFunctions, RegisterSceneMessageFunctions,
        RegisterSceneStageFunctions,     RegisterChoiceFunctions,       RegisterSceneReplayFunctions,
        RegisterSceneSoundFunctions,     RegisterMessageBoxFunctions,   RegisterSceneControlFunctions,
        RegisterSceneFlowFunctions,      RegisterMessageFontFunctions,  RegisterSystemFunctions,
        RegisterUserIconFunctions,       rothmel::bindings::RegisterPartyFunctions, rothmel::bindings::RegisterGrowthFunctions,
    };
    const auto& handedIn = GetScriptEngineHooks().script_api_groups;
    registrars.insert(registrars.end(), handedIn.begin(), handedIn.end());
    return registrars;
}

// Fills the Lua state in a fixed sequence: user types first, then four runs of listed names with
// the user icon class, the constants and the NaN between them, and last the functions' own names.
// Moving a step changes the order in which scripts' globals are registered.
ScriptApiRegistration RegisterScriptInterface(lua_State* L, std::span<const ScriptRegistrar> registrars)
{
    ScriptApiRegistration registration;
    tolua_open(L);
    RegisterScriptUserTypes(L);
    // A null name stands for the global table, so the functions become globals. beginmodule and
    // endmodule must pair, as they push and pop that table on the Lua stack.
    tolua_module(L, nullptr, 1);
    tolua_beginmodule(L, nullptr);
    // Collected before the first run because all the runs draw on this one set, whichever group a
    // function came from.
    ScriptFunctionSet functions = CollectScriptFunctions(L, registrars);
    RegisterNamedFunctions(L, ScriptApiNames(ScriptApiRun::Scene), functions, registration.names);
    RegisterUserIconClass(L);
    RegisterNamedFunctions(L, ScriptApiNames(ScriptApiRun::Title), functions, registration.names);
    RegisterScriptConstants(L);
    RegisterNamedFunctions(L, ScriptApiNames(ScriptApiRun::EffectTest), functions, registration.names);
    RegisterQuietNaN(L);
    RegisterNamedFunctions(L, ScriptApiNames(ScriptApiRun::Game), functions, registration.names);
    // Taken before the own names are registered, so it marks where in names the four lists end.
    registration.listed = registration.names.size();
    // The pointers borrow from the keys of functions, so they hold only as long as those entries
    // do.
    std::vector<const char*> ownNames;
    for (const auto& entry : functions)
        ownNames.push_back(entry.first.c_str());
    RegisterNamedFunctions(L, ownNames, functions, registration.names);
    tolua_endmodule(L);
    return registration;
}

int RegisterScriptApi(lua_State* L)
{
    // The returned record is dropped here; a caller that needs the names, or other registrars,
    // calls RegisterScriptInterface itself.
    RegisterScriptInterface(L, ScriptApiRegistrars());
    return 1;
}
