// The script interface as far as the engine offers it so far: the script-variable and include
// functions that the game's scripts call, registered as the generated bindings will be, through
// the binding run time with its argument checks and messages.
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
#include "script/scene/scene_sound_api.h"
#include "script/scene/scene_effect_api.h"
#include "script/scene/scene_layer_api.h"
#include "script/scene/scene_stage_api.h"
#include "script/scene/scene_replay_api.h"
#include "script/host/script_files.h"
#include "script/bindings/store_api.h"
#include "script/host/script_system.h"
#include "script/host/script_text.h"
#include "script/host/script_variables.h"
#include "script/variable_api.h"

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
    RegisterVariableFunctions(L);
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
