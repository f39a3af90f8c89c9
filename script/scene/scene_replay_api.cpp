/*
 * Adapts two script calls to the scene's replay and save-point functions: a binding checks its
 * arguments through tolua, reports a mismatch before anything has been changed, and otherwise
 * forwards the call without returning a value to the script.
 */
#include "script/scene/scene_replay_api.h"

#include <tolua++.h>

#include "script/scene/save_point.h"
#include "script/scene/scene_replay.h"
#include "script/host/script_arguments.h"
#include "script/host/script_text.h"

namespace {

int BindInterruptSkip(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isnoobj(L, 1, &error))
        return ArgumentError(L, "InterruptSkip", error);
    RequestReplayStop();
    return 0;
}

int BindSave(lua_State* L)
{
    tolua_Error error;
    if (!tolua_isstring(L, 1, 0, &error) || !tolua_isstring(L, 2, 0, &error) || !tolua_isboolean(L, 3, 1, &error) ||
        !tolua_isnoobj(L, 4, &error))
        return ArgumentError(L, "_save", error);
    const char* title = tolua_tostring(L, 1, nullptr);
    const char* label = tolua_tostring(L, 2, nullptr);
    // The third argument may be left out and then counts as false. The title is widened here,
    // while the label stays narrow.
    ScriptSave(ThreadToWide(title ? title : ""), label ? label : "", tolua_toboolean(L, 3, 0) != 0);
    return 0;
}

}  // namespace

void RegisterSceneReplayFunctions(lua_State* L)
{
    tolua_function(L, "InterruptSkip", BindInterruptSkip);
    tolua_function(L, "_save", BindSave);
}
