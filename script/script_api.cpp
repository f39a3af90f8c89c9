// The script interface as far as the engine offers it so far: the script-variable and include
// functions that the game's scripts call, registered as the generated bindings will be, through
// the binding run time with its argument checks and messages.
#include "script/script_api.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <tolua++.h>

#include "script/choice_menu.h"
#include "framework/test_stage.h"
#include "script/message_box.h"
#include "script/save_snapshot.h"
#include "script/scene_control_api.h"
#include "script/scene_message_api.h"
#include "script/scene_sound_api.h"
#include "script/scene_effect_api.h"
#include "script/scene_layer_api.h"
#include "script/scene_stage_api.h"
#include "script/scene_replay_api.h"
#include "script/script_files.h"
#include "script/store_api.h"
#include "script/script_system.h"
#include "script/script_text.h"
#include "script/script_variables.h"

std::u16string LuaWide(lua_State* L, int index)
{
    const char* text = tolua_tostring(L, index, nullptr);
    return text != nullptr ? ThreadToWide(text) : std::u16string();
}

std::string LuaNarrow(lua_State* L, int index)
{
    const char* text = tolua_tostring(L, index, nullptr);
    return text != nullptr ? std::string(text) : std::string();
}

int ArgumentError(lua_State* L, const char* function, tolua_Error& error)
{
    char message[128];
    std::snprintf(message, sizeof message, "#ferror in function '%s'.", function);
    tolua_error(L, message, &error);
    return 0;
}

std::int32_t ToIntArgument(double value)
{
    if (!std::isfinite(value))
        return INT32_MIN;
    const double t = std::trunc(value);
    if (t < -2147483648.0 || t > 2147483647.0)
        return INT32_MIN;
    return static_cast<std::int32_t>(t);
}

std::int32_t SaturateToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

namespace {

int BindGetVar(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isnoobj(L, 2, &error))
        return ArgumentError(L, "GetVar", error);
    const char* name = tolua_tostring(L, 1, nullptr);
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

// The end-to-end tests' stage switch, so that the start script leaves the screen to the stage.
int BindGetTestStage(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error))
        return ArgumentError(L, "_GetTestStage", error);
    const char* value = std::getenv(rothmel::test_stage::kSwitch);
    tolua_pushstring(L, value != nullptr ? value : "");
    return 1;
}

}  // namespace

int RegisterScriptApi(lua_State* L)
{
    tolua_open(L);
    tolua_module(L, nullptr, 1);
    tolua_beginmodule(L, nullptr);
    tolua_function(L, "GetVar", BindGetVar);
    tolua_function(L, "SetVar", BindSetVar);
    tolua_function(L, "_include", BindInclude);
    tolua_function(L, "_GetTestStage", BindGetTestStage);
    RegisterSceneLayerFunctions(L);
    RegisterStoreFunctions(L);
    RegisterSceneEffectFunctions(L);
    RegisterSaveSnapshotFunctions(L);
    RegisterSceneMessageFunctions(L);
    RegisterSceneStageFunctions(L);
    RegisterChoiceFunctions(L);
    RegisterSceneReplayFunctions(L);
    RegisterSceneSoundFunctions(L);
    RegisterMessageBoxFunctions(L);
    RegisterSceneControlFunctions(L);
    tolua_endmodule(L);
    return 1;
}
